/*
 * Checks how the engine's bitmap and colour objects become Qt images, icons and cursors. Tests
 * build bitmap objects through the fixture, whose bitmaps map holds the pixel bytes behind each
 * object, and read single pixels of the result. Changing that map after a conversion shows whether
 * a later call converts again or returns a cached result. Icons and colour cursors are cached, so
 * the order of calls within those tests is part of what they check.
 */
#include "interface-qt-fixture.h"

#include "interface-qt/pictures.h"

namespace deqt::test {
namespace {

using PicturesTest = LibraryTest;

// Straight means that the colour is not multiplied by alpha: with alpha 40, a red of 10 would
// otherwise be stored as 10 * 40 / 255, about 2.
TEST_F(PicturesTest, BitmapPixelsBecomeStraightArgb)
{
    sDEObject* b = bitmap(2, 1, {10, 20, 30, 40});
    // Pixels are four bytes each, red first, so byte 4 is the red of the second pixel. It tells
    // the two pixels apart.
    bitmaps[b].pixels[4] = 255;
    const QImage image = convertDEBitmapToImage(b);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 40));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 40);
    EXPECT_EQ(qRed(image.pixel(1, 0)), 255);
    EXPECT_FALSE(convertDEBitmapToPixmap(b).isNull());
}

TEST_F(PicturesTest, NoBitmapOrNoPixelsGiveANullPicture)
{
    EXPECT_TRUE(convertDEBitmapToImage(nullptr).isNull());
    // This object is of the bitmap class but has no entry in the bitmaps map, so asking for its
    // pixels fails. That gives a null picture and a console report, while the 0 by 0 bitmap below
    // is null because it has no area.
    sDEObject* unknown = DECreateObject(kTestBitmapClass, application, nullptr);
    EXPECT_TRUE(convertDEBitmapToImage(unknown).isNull());
    EXPECT_TRUE(console.reported(L"src/QtUtils", L"status >= 0"));
    sDEObject* empty = bitmap(0, 0, {0, 0, 0, 0});
    EXPECT_TRUE(convertDEBitmapToPixmap(empty).isNull());
}

TEST_F(PicturesTest, ColourSwatchesHaveAGrayFrameAroundTheColour)
{
    sDEObject* red = DECreateObject(de::id::color, application, nullptr);
    DEElement value{de::id::value, L"200 10 20"};
    ASSERT_EQ(DEProcessMessage(red, de::id::parse_element, &value), 1);
    // At 12 by 12 the frame runs through rows and columns 0 and 11, so the two opposite corners
    // are gray and the middle has the colour.
    const QImage swatch = makePixmapFromColor(red, 12, 12).toImage();
    EXPECT_EQ(QColor(swatch.pixel(0, 0)), QColor(Qt::gray));
    EXPECT_EQ(QColor(swatch.pixel(11, 11)), QColor(Qt::gray));
    EXPECT_EQ(QColor(swatch.pixel(6, 6)), QColor(200, 10, 20));

    // Without a colour object the frame stays and the inside is hatched in red.
    const QImage none = makePixmapFromColor(nullptr, 12, 12).toImage();
    EXPECT_EQ(QColor(none.pixel(0, 0)), QColor(Qt::gray));
    bool red_hatch = false;
    // The diagonal from 1 to 10 stays inside the frame. One red pixel on it is enough, so the test
    // does not depend on the exact pattern of the hatch.
    for (int x = 1; x < 11; ++x)
        red_hatch = red_hatch || QColor(none.pixel(x, x)) == QColor(Qt::red);
    EXPECT_TRUE(red_hatch);
}

TEST_F(PicturesTest, IconsAreCachedByBitmapIdWithTheFirstOverlay)
{
    sDEObject* tool = bitmap(4, 4, {0, 0, 255, 255}, L"tool_picture");
    sDEObject* arrow = bitmap(2, 2, {255, 0, 0, 255});
    sDEObject* otherArrow = bitmap(2, 2, {0, 255, 0, 255});
    // The 2 by 2 arrow covers the top left corner of the 4 by 4 picture, so pixel 0,0 is the
    // arrow's red and pixel 3,3 the tool's blue.
    const QImage first = getIcon(tool, arrow).pixmap(4, 4).toImage();
    EXPECT_EQ(QColor(first.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(first.pixel(3, 3)), QColor(0, 0, 255));
    // Still red and not green: the cache knows whether there is an overlay, but not which one. The
    // icon without overlay is a separate entry and stays blue.
    const QImage second = getIcon(tool, otherArrow).pixmap(4, 4).toImage();
    EXPECT_EQ(QColor(second.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(getIcon(tool, nullptr).pixmap(4, 4).toImage().pixel(0, 0)), QColor(0, 0, 255));

    // A changed bitmap keeps its cached icon until the cache is emptied.
    bitmaps[tool].pixels.assign(bitmaps[tool].pixels.size(), 255);
    EXPECT_EQ(QColor(getIcon(tool, nullptr).pixmap(4, 4).toImage().pixel(3, 3)), QColor(0, 0, 255));
    clearResourceCache();
    EXPECT_EQ(QColor(getIcon(tool, nullptr).pixmap(4, 4).toImage().pixel(3, 3)), QColor(255, 255, 255));
}

TEST_F(PicturesTest, ABitmapWithoutIdIsNeverCachedAndTakesNoOverlay)
{
    sDEObject* anonymous = bitmap(2, 2, {0, 0, 255, 255});
    sDEObject* arrow = bitmap(2, 2, {255, 0, 0, 255});
    // The rest depends on this: with an id the bitmap would be cached and the change to white
    // below would not show.
    ASSERT_EQ(DEGetID(anonymous), 0);
    EXPECT_EQ(QColor(getIcon(anonymous, arrow).pixmap(2, 2).toImage().pixel(0, 0)), QColor(0, 0, 255));
    bitmaps[anonymous].pixels.assign(bitmaps[anonymous].pixels.size(), 255);
    EXPECT_EQ(QColor(getIcon(anonymous, nullptr).pixmap(2, 2).toImage().pixel(0, 0)), QColor(255, 255, 255));
}

// Both a null and an object of another class give an empty icon, each with its own failed
// condition reported on the console.
TEST_F(PicturesTest, IconsOfWhatIsNoBitmapAreEmpty)
{
    EXPECT_TRUE(getIcon(nullptr, nullptr).isNull());
    EXPECT_TRUE(console.reported(L"src/QtUtils", L"bitmap!=0"));
    EXPECT_TRUE(getIcon(string(L"no picture"), nullptr).isNull());
    EXPECT_TRUE(console.reported(L"src/QtUtils", L"DEIsA(bitmap,DE_C_BITMAP)>0"));
}

TEST_F(PicturesTest, CursorsByKind)
{
    EXPECT_EQ(getCursor(2, application).shape(), Qt::CrossCursor);
    EXPECT_EQ(getCursor(16, application).shape(), Qt::BusyCursor);
    // Kinds without a cursor of their own, negative ones included, fall back to the arrow.
    EXPECT_EQ(getCursor(25, application).shape(), Qt::ArrowCursor);
    EXPECT_EQ(getCursor(-3, application).shape(), Qt::ArrowCursor);

    // A colour cursor from the owner's members; a missing hot spot is the picture's centre.
    bitmap(16, 16, {0, 0, 0, 255}, L"pen_cursor_16_bitmap");
    // A class whose objects answer 3 when asked for their integer value, to serve as the hot spot
    // member. The number is a constant expression because it is a template argument.
    constexpr int kNumberClass = 9103;
    ASSERT_TRUE(registerScripted<kNumberClass>(de::id::object));
    answer(kNumberClass, de::id::get_int_value, [](sDEObject*, void* data) {
        *static_cast<int*>(data) = 3;
        return 1;
    });
    ASSERT_NE(keyed(kNumberClass, L"pen_cursor_16_hotspot_x"), nullptr);
    const QCursor pen = getCursor(DE_CURSOR_PEN, application);
    EXPECT_EQ(pen.shape(), Qt::BitmapCursor);
    // Only the x member exists, so x is its 3 and y is the middle of the 16 rows, 8.
    EXPECT_EQ(pen.hotSpot(), QPoint(3, 8));
    EXPECT_EQ(pen.pixmap().size(), QSize(16, 16));

    // Made once: later changes to the members do not reach the cached cursor.
    bitmaps.clear();
    EXPECT_EQ(getCursor(DE_CURSOR_PEN, application).shape(), Qt::BitmapCursor);
    // Without its picture a colour cursor is the arrow.
    EXPECT_EQ(getCursor(DE_CURSOR_PANNING, application).shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace deqt::test
