#include "rendering/text-view-rendering.h"

#include "helpers/failure.h"
#include "ids/ids.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace de {

namespace {

constexpr int kTextPickKind = 28;
constexpr int kNoTextFlag = 8;

// A device of the text kernel, destroyed with the scope.
class TextDevice {
public:
    TextDevice(int width, int height, unsigned char* background)
        : device(TKCreateBitmapDevice(width, height, background))
    {
    }
    ~TextDevice()
    {
        if (device)
            TKDestroyDevice(device);
    }
    TextDevice(const TextDevice&) = delete;
    TextDevice& operator=(const TextDevice&) = delete;

    sTKRenderDevice* device;
};

// Where the view lies in the viewport, from the projection the traversal set.
struct Placement {
    int viewportWidth, viewportHeight;
    int x0, y0;
    double scale;
    int pickX, pickY;
};

Placement placement(double w, double h)
{
    GLint viewport[4] = {};
    double p[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    const double W = viewport[2], H = viewport[3];
    Placement placed{};
    placed.viewportWidth = viewport[2];
    placed.viewportHeight = viewport[3];
    placed.x0 = static_cast<int>((-0.5 * w * p[0] + p[12]) * W / 2 + W / 2);
    placed.y0 = static_cast<int>(H / 2 - (0.5 * h * p[5] + p[13]) * H / 2);
    placed.scale = W * p[0] / 2;
    placed.pickX = static_cast<int>(-(-0.5 * w * p[0] + p[12]) * W / 2);
    placed.pickY = static_cast<int>((0.5 * h * p[5] + p[13]) * H / 2);
    return placed;
}

// Single-precision roundings in the projection GL keeps, with room to spare, relative to the product.
constexpr double kProjectionError = 8 * std::numeric_limits<float>::epsilon();

// The whole pixels a length of the view covers at the pixel scale. The projection maps the view
// onto its box, a whole number of pixels, but GL hands the scale back from a matrix it keeps in
// single precision, so that whole number comes back a hair on either side; truncated from a hair
// below, it loses the box's last pixel, and a tooltip sized to its text exactly wraps its last word
// onto a line that the box cuts away. A product within those roundings of a whole number is that
// number; any other is truncated.
int wholePixels(double scale, double length)
{
    const double pixels = scale * length;
    const double nearest = std::round(pixels);
    if (std::abs(pixels - nearest) <= kProjectionError * std::abs(pixels))
        return static_cast<int>(nearest);
    return static_cast<int>(pixels);
}

void pickText(sDEObject* view, sDEObject* textObject, sTKHandle* text, const Placement& placed, DEPickVector& pv)
{
    pv.n = 0;
    int element = 0, facet = 0, anchor = 0;
    if (TKPickTextElement(text, placed.pickX, placed.pickY, &element, &facet, &anchor) != 1)
        return;
    sDEObject* picked = DEGetAttributeElement(textObject, de::id::in_objects, element);
    if (!picked)
        if (sDEObject* document = DEGetOwner(view))
            picked = DEGetMemberByID(document, element);
    if (!picked || pv.nMax < 1 || !pv.entries)
        return;
    pv.entries[0] = DEPickInfo{};
    pv.entries[0].kind = kTextPickKind;
    pv.entries[0].objects[0] = picked;
    pv.n = 1;
}

bool drawText(const DETViewInfo& info, sTKHandle* text, const Placement& placed, const DEGLRenderView& rv)
{
    const double w = info.view.values.width, h = info.view.values.height;
    const int wt = wholePixels(placed.scale, w);
    int textWidth = wt, textHeight = 0;
    {
        TextDevice measure(32, 32, nullptr);
        if (!measure.device)
            return false;
        TKSetFont(measure.device, &info.font, rv.zoom);
        if (TKGetTextBoundingRect(text, measure.device, &textWidth, &textHeight) != 1)
            return false;
    }
    const int ht = std::min(wholePixels(placed.scale, h), textHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos3d(0, 0, 0);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const int bw = std::min(placed.viewportWidth, placed.x0 + wt);
    const int bh = std::min(placed.viewportHeight, placed.y0 + ht);
    if (bw <= 0 || bh <= 0)
        return true;
    DERGBA background = info.view.attrValues.color;
    unsigned char bytes[4] = {background.r, background.g, background.b, background.a};
    TextDevice canvas(bw, bh, bytes);
    if (!canvas.device)
        return false;
    TKSetFont(canvas.device, &info.font, rv.zoom);
    TKRenderText(text, canvas.device, placed.x0, placed.y0, placed.x0, placed.y0, wt, ht, false);
    int width = 0, height = 0;
    const unsigned char* pixels = nullptr;
    if (TKGetBitmap(canvas.device, &width, &height, &pixels, nullptr) == 1 && pixels) {
        // An empty bitmap moves the raster position to the viewport's left edge, bh rows below
        // its top, where the picture's lower-left corner goes.
        glBitmap(0, 0, 0, 0, static_cast<float>(-placed.viewportWidth / 2.0),
                 static_cast<float>(placed.viewportHeight / 2.0 - bh), nullptr);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    return true;
}

} // namespace

bool renderTView(sDEObject* view, DEGLRenderView* rv)
{
    if (UI_FAILS(rv != nullptr && view != nullptr, "rv != 0 && view != 0"))
        return false;
    DETViewInfo info{};
    const int status = DEProcessMessage(view, ui::id::get_tview_info, &info);
    if (UI_FAILS(status >= 0, "status >= 0") || status == 0)
        return false;
    sTKHandle* text = nullptr;
    if (DEProcessMessage(info.text, de::id::get_text_handle, &text) != 1 || !text)
        return false;
    const Placement placed = placement(info.view.values.width, info.view.values.height);
    if (rv->pickVector) {
        pickText(view, info.text, text, placed, *rv->pickVector);
        return true;
    }
    const DERGBA& bg = info.view.attrValues.color;
    glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (rv->flags & kNoTextFlag)
        return true;
    return drawText(info, text, placed, *rv);
}

} // namespace de
