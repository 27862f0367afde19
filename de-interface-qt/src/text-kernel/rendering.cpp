/*
 * Measures, draws and picks in a text by way of a render device. Measuring borrows the device's
 * painter for one pass, brings margins, font and contents up to date and lays the text out at the
 * given width or at one it finds itself. Drawing first measures in a pass of its own and then
 * draws in a second. Picking uses the layout that the other two left in the text's RichText, so
 * measuring at another width also moves what is picked.
 */
#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/render-device.h"
#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "utils/failure.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace deqt {

namespace {

// The painter of one pass, given back however the pass ends.
class Pass {
public:
    explicit Pass(RenderDevice& device)
        : device_(device)
        , painter_(device.getPainter())
    {
    }
    // The release also follows when getPainter() gave null, so a device has to bear it then.
    ~Pass() { device_.releasePainter(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // Null unless the painter is there and active.
    QPainter* painter() const { return painter_ && painter_->isActive() ? painter_ : nullptr; }

private:
    RenderDevice& device_;
    QPainter* painter_;
};

// The integer square root of a product of sizes, which may exceed 32 bits for a long text.
int rootOf(std::uint64_t n)
{
    // A product of 100000 by 100000 is cut to UINT_MAX and gives a root of about 65535, where a
    // plain conversion would wrap round.
    return RichText::qt_int_sqrt(static_cast<unsigned>(std::min<std::uint64_t>(n, UINT_MAX)));
}

// A width near the square root of 5/3 of the text's area, never wider than 80 'x' characters.
void layoutAtAutomaticWidth(RichText& rt, QPainter* painter)
{
    const int most = 80 * painter->fontMetrics().horizontalAdvance(u'x');
    rt.layout(painter, most);
    const std::uint64_t used = std::uint64_t(std::max(rt.usedWidth(), 0));
    if (used == 0)
        return;
    // A text 600 wide and 20 high gives the root of 20000, which is 141.
    const int w1 = rootOf(std::uint64_t(std::max(rt.usedHeight(), 0)) * used * 5 / 3);
    rt.layout(painter, std::min(w1, most));
    // Breaking lines at words can make the text higher than planned. With w1 at 141 a height of 85
    // or more fails the test; a layout 140 wide and 100 high is then done again at the root of
    // 28000, which is 167.
    if (std::int64_t(w1) * 3 < std::int64_t(rt.usedHeight()) * 5) {
        const int w2 = rootOf(2 * std::uint64_t(std::max(rt.usedHeight(), 0)) * std::uint64_t(std::max(rt.usedWidth(), 0)));
        rt.layout(painter, std::min(w2, most));
    }
}

} // namespace

int TKIGetTextBoundingRect(sTKHandle* handle, sTKRenderDevice* target, int* width, int* height)
{
    Text* text = Text::valid(handle);
    if (!width || !height || !text)
        return -1;
    RichText& rt = *text->richText;
    // Without a device nothing is laid out or updated: the sizes are those of the last layout.
    if (!target) {
        *width = rt.usedWidth();
        *height = rt.usedHeight();
        return 1;
    }
    auto& device = *static_cast<RenderDevice*>(target);
    Pass pass(device);
    QPainter* painter = pass.painter();
    if (!painter)
        return -1;
    // A stale text is emptied before margins and font change, so that these changes do not work on
    // old contents.
    if (!text->uptodate)
        rt.setText(QString());
    const bool margins = rt.styleSheet->fixStyleSheetMargins(device.fontZoom(), painter->font());
    if (margins || painter->font() != rt.formatFont)
        rt.setFormatFont(painter->font());
    text->update();
    // The width is read as well as written: a positive one is the width to lay out at, zero or
    // less asks for the automatic width. The height is only written.
    const int w = *width;
    if (w > 0) {
        const QPaintDevice* paintDevice = painter->device();
        // A printer's layout depends on the page it prints, so it is never kept.
        if (!paintDevice || paintDevice->devType() == QInternal::Printer) {
            rt.layoutWidth = -1;
            rt.layout(painter, w);
        } else if (rt.layoutWidth < 0 || (w != rt.layoutWidth && w != rt.usedWidth())) {
            // The used width counts as the same layout: a text laid out at 300 that uses 280 is
            // not laid out again when the caller comes back with the 280 it was given.
            rt.layoutWidth = w;
            rt.layout(painter, w);
        }
    } else {
        layoutAtAutomaticWidth(rt, painter);
    }
    *width = rt.usedWidth();
    *height = rt.usedHeight();
    return 1;
}

int TKIRenderText(sTKHandle* handle, sTKRenderDevice* target, int x, int y, int clipX, int clipY, int clipWidth, int clipHeight,
                  bool cursor)
{
    if (!target)
        return -1;
    int width = clipWidth;
    int height = clipHeight;
    // Measuring ends its pass before the one below begins, so the device never has two at once.
    // The clip width serves as layout width, and copies are passed because the call overwrites
    // them.
    const int measured = TKIGetTextBoundingRect(handle, target, &width, &height);
    if (measured != 1)
        return measured;
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    Pass pass(*static_cast<RenderDevice*>(target));
    QPainter* painter = pass.painter();
    if (!painter)
        return -1;
    text->updateCursor();
    text->richText->draw(painter, x, y, QRect(clipX, clipY, clipWidth, clipHeight), cursor);
    return 1;
}

int TKIPickTextElement(sTKHandle* handle, int x, int y, int* element, int* facet, int* internalID)
{
    if (DQ_FAILS(handle != nullptr && facet != nullptr && internalID != nullptr, "text != 0 && facet != 0 && internalID != 0"))
        return -1;
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    if (DQ_FAILS(text->richText != nullptr, "rt != 0"))
        return -1;
    *facet = 0;
    *internalID = -1;
    int paragraph = 0;
    int index = 0;
    // Picking takes the layout last measured or drawn as it is.
    if (!text->richText->pickCharIndex(x, y, true, &paragraph, &index))
        return 0;
    const QString name = text->richText->anchorNameAt(paragraph, index);
    tk::Attributes attributes;
    int picked = 0;
    if (name.isEmpty() || !tk::resolveAttributes(name, attributes) || !tk::toDecimal(attributes.value(QStringLiteral("index")), &picked))
        return 0;
    // The results are filled in step by step: element and facet may be set although the answer is
    // 0, while internalID stays -1 unless it is 1.
    if (element)
        *element = picked;
    *facet = DEGetStringIndex(toWide(attributes.value(QStringLiteral("facet"))).c_str(), 1);
    if (*facet == 0)
        return 0;
    int kxid = 0;
    if (!tk::toDecimal(attributes.value(QStringLiteral("kxid")), &kxid))
        return 0;
    *internalID = kxid;
    return 1;
}

int TKIModifyAnchorStyle(sTKHandle* handle, int anchorId, int style, unsigned value)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    // The anchor is to be looked for in the present contents, hence the update first.
    text->update();
    return text->richText->modifyAnchorStyle(anchorId, style, value);
}

} // namespace deqt
