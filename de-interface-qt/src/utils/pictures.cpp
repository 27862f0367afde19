/*
 * Converts the engine's bitmaps and colours into Qt images, pixmaps, icons and cursors. Bitmaps go
 * through one path: the engine is asked for the pixel record, which is copied into a QImage that
 * the other forms are built from. Icons are cached by bitmap id and cursors by type, and these
 * entries stay until clearResourceCache. Failed conversions give an empty result, or the arrow for
 * a cursor.
 */
#include "interface-qt/pictures.h"

#include "ids/ids.h"
#include "utils/failure.h"

#include <QPainter>

#include <map>
#include <string>

namespace deqt {

namespace {

std::map<int, QCursor> g_cursorCache;
std::map<int, QIcon> g_iconCache_noArrow;
// Icons with the overlay drawn in. The key is the bitmap's id alone, so the first overlay used
// with a bitmap stays in its icon until the cache is cleared.
std::map<int, QIcon> g_iconCache_Arrow;

struct ColorCursor {
    DECursorTypes type;
    const wchar_t* name;
};

// The list is included with the macro defined to make one table row per entry; the empty wide
// literal in front turns the joined name into a wide string.
constexpr ColorCursor kColorCursors[] = {
#define DQ_COLOR_CURSOR(type, name) {type, L"" name},
#include "interface-qt/color-cursors.def"
#undef DQ_COLOR_CURSOR
};

// Types 0 to 16 are passed on as Qt::CursorShape values, from the arrow to the busy cursor; other
// types are looked up in the table above.
constexpr int kLastShape = 16;

// The pixels of the bitmap's record as straight (not premultiplied) ARGB.
QImage imageOfBitmapData(const DEBitmapData& data)
{
    if (data.width < 1 || data.height < 1 || !data.pixels)
        return {};
    QImage image(data.width, data.height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // The source is read as four bytes per pixel, red, green, blue, alpha, with no padding between
    // rows: at width 3, the second row starts at byte 12. The target row is fetched by scanLine
    // instead of being computed.
    const unsigned char* source = data.pixels;
    for (int y = 0; y < data.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < data.width; ++x, source += 4)
            line[x] = qRgba(source[0], source[1], source[2], source[3]);
    }
    return image;
}

sDEObject* member(sDEObject* owner, const std::wstring& key)
{
    int id = DEGetStringIndex(key.c_str(), 0);
    return id != 0 && owner ? DEGetMemberByID(owner, id) : nullptr;
}

// -1 when the member is missing or gives no number.
int hotSpot(sDEObject* owner, const std::wstring& key)
{
    sDEObject* number = member(owner, key);
    int value = 0;
    if (!number || DEProcessMessage(number, de::id::get_int_value, &value) < 0)
        return -1;
    return value;
}

// A missing bitmap, a failed query or an empty picture ends in the arrow, so the caller gets a
// usable cursor in each case.
QCursor convertDEBitmapToColorCursor(sDEObject* bitmap, int hotX, int hotY)
{
    if (!bitmap)
        return QCursor(Qt::ArrowCursor);
    DEBitmapData data{};
    int status = DEProcessMessage(bitmap, de::id::get_bitmap_data, &data);
    if (DQ_FAILS(status >= 0, "status >= 0"))
        return QCursor(Qt::ArrowCursor);
    QImage image = imageOfBitmapData(data);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    // Qt centres a hot-spot coordinate of -1.
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

QCursor makeCursor(sDEObject* owner, const wchar_t* name)
{
    // The three members share the name as their prefix: "pen" would read "pen_bitmap",
    // "pen_hotspot_x" and "pen_hotspot_y".
    const std::wstring base = name;
    return convertDEBitmapToColorCursor(member(owner, base + L"_bitmap"), hotSpot(owner, base + L"_hotspot_x"),
                                        hotSpot(owner, base + L"_hotspot_y"));
}

} // namespace

QImage convertDEBitmapToImage(sDEObject* bitmap)
{
    if (!bitmap)
        return {};
    DEBitmapData data{};
    int status = DEProcessMessage(bitmap, de::id::get_bitmap_data, &data);
    if (DQ_FAILS(status >= 0, "status >= 0"))
        return {};
    return imageOfBitmapData(data);
}

QPixmap convertDEBitmapToPixmap(sDEObject* bitmap)
{
    QImage image = convertDEBitmapToImage(bitmap);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap makePixmapFromColor(sDEObject* color, int width, int height)
{
    QPixmap pixmap(width, height);
    // A width or height below 1 gives a null pixmap, on which nothing can be painted.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    QBrush brush;
    if (!color) {
        pixmap.fill(Qt::lightGray);
        brush = QBrush(Qt::red, Qt::DiagCrossPattern);
    } else {
        // An unanswered query leaves black.
        unsigned char rgb[4] = {0, 0, 0, 0};
        DEProcessMessage(color, de::id::get_color_rgb, rgb);
        brush = QBrush(QColor(rgb[0], rgb[1], rgb[2]));
    }
    painter.setPen(Qt::gray);
    painter.setBrush(brush);
    // The outline adds one pixel to the right and bottom, hence the minus 1: for 20 by 10 the
    // rectangle is 19 by 9 and its border lies on the outermost pixels.
    painter.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

QIcon getIcon(sDEObject* bitmap, sDEObject* overlay)
{
    if (DQ_FAILS(bitmap != nullptr, "bitmap!=0"))
        return {};
    if (DQ_FAILS(DEIsA(bitmap, DE_C_BITMAP) > 0, "DEIsA(bitmap,DE_C_BITMAP)>0"))
        return {};
    // A bitmap without a positive id has no key to be cached under, so its icon is built anew on
    // each call and an overlay is not drawn.
    int id = DEGetID(bitmap);
    if (id < 1)
        return QIcon(convertDEBitmapToPixmap(bitmap));
    if (!overlay) {
        auto found = g_iconCache_noArrow.find(id);
        if (found == g_iconCache_noArrow.end())
            found = g_iconCache_noArrow.emplace(id, QIcon(convertDEBitmapToPixmap(bitmap))).first;
        return found->second;
    }
    auto found = g_iconCache_Arrow.find(id);
    if (found == g_iconCache_Arrow.end()) {
        QImage image = convertDEBitmapToImage(bitmap);
        QImage arrow = convertDEBitmapToImage(overlay);
        // The overlay goes in at the top left corner. If it has no pixels the plain picture is
        // used; the painter's scope ends before the image is turned into a pixmap.
        if (!image.isNull() && !arrow.isNull()) {
            QPainter painter(&image);
            painter.drawImage(0, 0, arrow);
        }
        found = g_iconCache_Arrow.emplace(id, QIcon(image.isNull() ? QPixmap() : QPixmap::fromImage(image))).first;
    }
    return found->second;
}

void clearResourceCache()
{
    // Needed when bitmaps change or their ids come to stand for others, as the caches do not
    // notice either. Icons and cursors already handed out are copies and stay valid.
    g_cursorCache.clear();
    g_iconCache_Arrow.clear();
    g_iconCache_noArrow.clear();
}

QCursor getCursor(int type, sDEObject* owner)
{
    if (auto found = g_cursorCache.find(type); found != g_cursorCache.end())
        return found->second;
    QCursor cursor(Qt::ArrowCursor);
    if (type >= 0 && type <= kLastShape) {
        cursor = QCursor(static_cast<Qt::CursorShape>(type));
    } else {
        for (const ColorCursor& c : kColorCursors)
            if (c.type == type)
                cursor = makeCursor(owner, c.name);
    }
    // The arrow kept for an unknown type or a missing bitmap is cached too. The owner is not part
    // of the key: the one given at the first call decides the cursor until the cache is cleared.
    g_cursorCache.emplace(type, cursor);
    return cursor;
}

} // namespace deqt
