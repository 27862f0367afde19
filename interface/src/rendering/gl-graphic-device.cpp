/*
 * Sets up the OpenGL side of one rendering and draws the text that objects hand over. The
 * constructor wires the callbacks, reads the clock and the viewport, and prepares lights and clip
 * transforms, so the context has to be current before it runs. The lights, the glow and the
 * blinking of text all follow the single phase stored there. Text comes in through textProcess,
 * which filters by rendering mode, and goes on to drawText. That measures the text and projects
 * its anchor to normalised device coordinates, then draws either a plain quad for picking or a
 * frame, a leader and a clipped bitmap.
 */
#include "rendering/gl-graphic-device.h"

#include "helpers/failure.h"
#include "rendering/gl-math.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace de {

namespace {

DEGraphicAttributes defaultAttributes()
{
    DEGraphicAttributes d{};
    d.size = 0.1;
    d.pointStyle = 2;
    d.pointColor = {204, 0, 0, 255};
    d.curveWidth = 0.06;
    d.curveStyle = 1;
    d.curveColor = {153, 187, 153, 255};
    d.surfaceThickness = 0.02;
    d.surfaceStyle = 0;
    d.surfaceColors[0] = {102, 102, 204, 255};
    d.surfaceColorCount = 1;
    return d;
}

void setLight(GLenum light, float diffuse, float ambient)
{
    const GLfloat d[4] = {diffuse, diffuse, diffuse, 1};
    const GLfloat a[4] = {ambient, ambient, ambient, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightfv(light, GL_DIFFUSE, d);
    glLightfv(light, GL_AMBIENT, a);
    glLightfv(light, GL_SPECULAR, none);
}

} // namespace

DEGraphicDeviceToGL::DEGraphicDeviceToGL(const double*, const double* curveClipMatrix_,
                                         const double* surfaceClipMatrix_, double scale_, int layerCount,
                                         const int* layerNumbers, int mode)
    : DEGraphicDevice{}
{
    // The qualified names reach the base's callback members, which this class's static functions
    // of the same name hide.
    DEGraphicDevice::textProcess = &DEGraphicDeviceToGL::textProcess;
    DEGraphicDevice::process = &DEGraphicDeviceToGL::process;
    data = this;
    mkDevice.sizeA = 20.0;
    mkDevice.sizeB = 2.0;
    mkDevice.process = &DEGraphicDeviceToGL::mkProcess;
    mkDevice.context = this;
    if (layerCount >= 1 && layerNumbers) {
        // The numbers are copied, and layers points into the copy, so mLayers must not be resized
        // afterwards without setting layers again.
        mLayers.assign(layerNumbers, layerNumbers + layerCount);
        nblayers = layerCount;
        layers = mLayers.data();
    }
    setRenderingMode(mode);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    mkDevice.viewportWidth = viewport[2];
    mkDevice.viewportHeight = viewport[3];
    mDefaults = defaultAttributes();
    // Null without a current context, which isValid() then reports.
    glData = gGLContextDataMap.getContextData();

    const double t = DEGetTimeInMS() / 1000.0;
    // Position in a four-second cycle, in [0, 1): t = 10 s gives 2.5, so 0.5. It has to be set
    // before the lights below, whose levels come from triangularBeat.
    mPhase = std::fmod(t * 0.25, 1.0);
    // The offsets were first written with this value of pi; keeping it keeps the pictures.
    mTextureOffset[0] = 0.025 * std::cos(4 * 3.14159 * t);
    // Twice the frequency of the first offset, so the pair runs through a closed curve twice a
    // second and stays within 0.025 of the origin.
    mTextureOffset[1] = 0.025 * std::sin(8 * 3.14159 * t);
    setLight(GL_LIGHT2, 0.4f, static_cast<float>(0.2 + 0.4 * triangularBeat(2.0)));
    setLight(GL_LIGHT3, 0.0f, static_cast<float>(triangularBeat(0.5)));

    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return;
    curveClip = mk->CreateTransfo3();
    surfaceClip = mk->CreateTransfo3();
    scale = scale_;
    // Only the pointers are stored, so the caller's matrices have to outlive any use of them
    // through the device.
    curveClipMatrix = curveClipMatrix_;
    surfaceClipMatrix = surfaceClipMatrix_;
    if (curveClip && curveClipMatrix)
        mk->SetTransfoDoubleMatrix3(curveClipMatrix, curveClip);
    if (surfaceClip && surfaceClipMatrix)
        mk->SetTransfoDoubleMatrix3(surfaceClipMatrix, surfaceClip);
}

// Frees the two transforms the constructor made. glData stays, because it belongs to the context's
// entry in gGLContextDataMap and serves later devices too.
DEGraphicDeviceToGL::~DEGraphicDeviceToGL()
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return;
    if (curveClip)
        mk->DestroyTransfo3(curveClip);
    if (surfaceClip)
        mk->DestroyTransfo3(surfaceClip);
}

void DEGraphicDeviceToGL::setRenderingMode(int mode)
{
    mRenderingMode = mode;
    // The mode says what to leave out, the kernel's flags what to include, so each bit is
    // inverted: kNoCurves | kNoTexts gives 1 + 0 + 4 = 5. The text, hidden and selection bits have
    // no flag here.
    mkDevice.flags = ((mode & kNoPoints) ? 0 : 1) + ((mode & kNoCurves) ? 0 : 2) + ((mode & kNoSurfaces) ? 0 : 4);
}

double DEGraphicDeviceToGL::triangularBeat(double frequency) const
{
    // mPhase * 4 is the time in seconds within the cycle. At frequency 2 and phase 0.2, x is 1.6
    // and v is 1.2, which folds back to 0.8. The wave joins up where the phase wraps only if four
    // times the frequency is a whole number.
    const double x = frequency * mPhase * 4.0;
    const double v = 2 * std::fmod(x, 1.0);
    return v > 1.0 ? 2 - v : v;
}

void DEGraphicDeviceToGL::setHighlightedTextureOffset(int stateBits) const
{
    if (!(stateBits & 8))
        return;
    // The shift multiplies onto the current texture matrix, so it belongs after enableTexture,
    // which resets that matrix; repeated calls without a reset add up.
    glMatrixMode(GL_TEXTURE);
    glTranslated(mTextureOffset[0], mTextureOffset[1], 0);
    glMatrixMode(GL_MODELVIEW);
}

void DEGraphicDeviceToGL::process(void*, const DEGraphicDeviceData*) {}

bool calculateClipping(int& x, int& y, int& width, int& height, int clipX, int clipY, int clipWidth, int clipHeight)
{
    if (clipWidth < 1 || clipHeight < 1)
        return false;
    // Works on offsets from the clip corner. With x = -5, width 20 and a clip from 0 to 10, the
    // width first loses 5, then is capped at 10, and x becomes 0. On false, x and y are untouched
    // but width or height may already be cut.
    int dx = x - clipX;
    int dy = y - clipY;
    if (dx >= clipWidth)
        return false;
    int room = clipWidth - dx;
    if (dx < 0) {
        width += dx;
        dx = 0;
        room = clipWidth;
    }
    if (width < 1)
        return false;
    width = std::min(width, room);
    if (dy >= clipHeight)
        return false;
    room = clipHeight - dy;
    if (dy < 0) {
        height += dy;
        dy = 0;
        room = clipHeight;
    }
    if (height < 1)
        return false;
    height = std::min(height, room);
    x = clipX + dx;
    y = clipY + dy;
    return true;
}

int DEGraphicDeviceToGL::textProcess(void* data, DETextGraphicDeviceData* text)
{
    // The cast is unchecked, so data must be the device pointer the constructor stored. The result
    // is 0 whether or not anything was drawn.
    auto* dev = static_cast<DEGraphicDeviceToGL*>(data);
    if (UI_FAILS(dev != nullptr, "dev != 0"))
        return 0;
    if ((dev->mRenderingMode & kNoTexts) || !text || !text->text)
        return 0;
    dev->drawText(*text);
    return 0;
}

namespace {

// Switches an anchor's highlight on for the text's drawing and off once it is drawn, or on any
// earlier way out.
class AnchorHighlight {
public:
    AnchorHighlight(sTKHandle* text, int anchor) : text(text), anchor(anchor)
    {
        if (anchor)
            TKModifyAnchorStyle(text, anchor, 3, 1);
    }
    ~AnchorHighlight() { end(); }
    void end()
    {
        if (anchor)
            TKModifyAnchorStyle(text, anchor, 3, 0);
        // Clearing the anchor makes a second call, such as the destructor's, do nothing.
        anchor = 0;
    }
    AnchorHighlight(const AnchorHighlight&) = delete;
    AnchorHighlight& operator=(const AnchorHighlight&) = delete;

private:
    sTKHandle* text;
    int anchor;
};

// Sole owner of a bitmap device, which may be null; destroy() can be called early and again
// without harm.
struct BitmapDevice {
    explicit BitmapDevice(sTKRenderDevice* device) : device(device) {}
    ~BitmapDevice() { destroy(); }
    void destroy()
    {
        if (device)
            TKDestroyDevice(device);
        device = nullptr;
    }
    BitmapDevice(const BitmapDevice&) = delete;
    BitmapDevice& operator=(const BitmapDevice&) = delete;
    sTKRenderDevice* device;
};

// With both matrices at identity, vertices are given directly in normalised device coordinates.
// Each call needs its popIdentities before drawText returns; both leave the modelview matrix
// selected.
void pushIdentities()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popIdentities()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

void DEGraphicDeviceToGL::drawText(DETextGraphicDeviceData& text)
{
    glDisable(GL_LIGHT2);
    glDisable(GL_LIGHT3);
    const bool picking = mRenderingMode & kSelection;
    const bool hidden = mRenderingMode & kHiddenPart;
    double modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int W = viewport[2], H = viewport[3];
    if (W < 1 || H < 1)
        return;

    unsigned char colour[4] = {attributes.textColor.r, attributes.textColor.g, attributes.textColor.b,
                               hidden ? static_cast<unsigned char>(0x40) : attributes.textColor.a};
    // Stippling overrides the alpha of a hidden part as well.
    if (glIsEnabled(GL_POLYGON_STIPPLE))
        colour[3] = 0x20;
    const double fontSize = scale * attributes.size;
    BitmapDevice measure(TKCreateBitmapDevice(16, 16, nullptr));
    if (!measure.device)
        return;
    TKSetFont(measure.device, &attributes.textFont, fontSize);
    const int anchor = !picking && text.anchor && *text.anchor && (state & 8) ? *text.anchor : 0;
    // Switched on before measuring, so that the box is computed for the same style that is drawn.
    AnchorHighlight highlight(text.text, anchor);
    // Laid out 1000 pixels wide at unit zoom, a text keeps its lines as written; an automatic
    // width would break a short label into a block.
    const double layoutWidth = 1000 * fontSize;
    // The range check keeps the conversion to int defined: a font size of 12 gives 12000, while a
    // width below 1 or beyond INT_MAX becomes 0.
    int w = layoutWidth >= 1 && layoutWidth < INT_MAX ? static_cast<int>(layoutWidth) : 0, h = 0;
    TKGetTextBoundingRect(text.text, measure.device, &w, &h);
    measure.destroy();

    // The anchor in normalised device coordinates.
    glmath::Vector4 q{};
    if (text.positionGiven && text.position) {
        const auto eye = glmath::multiply(modelView, text.position);
        q = glmath::multiply(projection, eye.data());
    } else {
        // Without a position the text hangs on the view axis, at the eye depth of the model's
        // origin.
        const double origin[4] = {0, 0, modelView[14], 1};
        q = glmath::multiply(projection, origin);
    }
    // A w below 2^-40 in size is taken as zero and q stays undivided.
    if (!glmath::isZero(q[3], 40))
        for (int i = 0; i < 3; ++i)
            q[i] /= q[3];
    if (!(text.positionGiven && text.position))
        q[2] = 0;
    // The offsets are scaled by the projection but not divided by w, so they keep their size on
    // screen at any depth.
    const double ox = q[0] + text.dx * projection[0];
    const double oy = q[1] + text.dy * projection[5];
    const double oz = q[2] + DE_PICKING_DISTANCE3 * projection[10];
    // The viewport spans 2 units: a text 200 pixels wide in a viewport of 800 gets sx = 0.5.
    const double sx = 2.0 * w / W, sy = 2.0 * h / H;

    if (picking) {
        pushIdentities();
        glBegin(GL_QUADS);
        glVertex3d(ox, oy, oz);
        glVertex3d(ox + sx, oy, oz);
        glVertex3d(ox + sx, oy + sy, oz);
        glVertex3d(ox, oy + sy, oz);
        glEnd();
        if (text.pickedElement && text.anchor) {
            int facet = 0;
            // Passes the negated pixel of the box's left edge and the pixel of its top edge: W =
            // 800, ox = -0.5, H = 600, oy = 0 and h = 20 give -200 and 320.
            TKPickTextElement(text.text, -static_cast<int>(std::trunc(W * (ox + 1) / 2)),
                              static_cast<int>(std::trunc(H * (oy + 1) / 2)) + h, &facet, text.pickedElement,
                              text.anchor);
        }
        popIdentities();
        return;
    }

    pushIdentities();
    // Set at the centre of the viewport, because a raster position outside the view volume is
    // invalid and would suppress the whole bitmap. It is kept in window coordinates, so it
    // survives popIdentities.
    glRasterPos3d(0, 0, oz);
    if (!hidden && (state & (4 | 8))) {
        glColor4ub(colour[0], colour[1], colour[2], 255);
        // 4 / W is two pixels, so the frame stands two pixels clear of the text on each side.
        const double x0 = ox - 4.0 / W, y0 = oy - 4.0 / H, bx = sx + 8.0 / W, by = sy + 8.0 / H;
        glBegin(GL_LINE_STRIP);
        glVertex3d(x0, y0, oz);
        glVertex3d(x0 + bx, y0, oz);
        glVertex3d(x0 + bx, y0 + by, oz);
        glVertex3d(x0, y0 + by, oz);
        glVertex3d(x0, y0, oz);
        glEnd();
        if (text.positionGiven && text.position) {
            // The leader goes to the nearest corner or edge midpoint, each corner before the midpoint
            // of the edge that leaves it.
            const double corners[4][2] = {{x0, y0}, {x0 + bx, y0}, {x0 + bx, y0 + by}, {x0, y0 + by}};
            double best[2] = {corners[0][0], corners[0][1]};
            // Negative means no candidate yet; on equal distances the earlier candidate stays.
            double bestDistance = -1;
            for (int i = 0; i < 4; ++i) {
                const double* c = corners[i];
                const double* next = corners[(i + 1) % 4];
                const double candidates[2][2] = {{c[0], c[1]}, {(c[0] + next[0]) / 2, (c[1] + next[1]) / 2}};
                for (const auto& p : candidates) {
                    const double d = std::hypot(p[0] - q[0], p[1] - q[1]);
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best[0] = p[0];
                        best[1] = p[1];
                    }
                }
            }
            glBegin(GL_LINE_STRIP);
            glVertex3d(q[0], q[1], oz);
            glVertex3d(best[0], best[1], oz);
            glEnd();
        }
    }
    popIdentities();

    // True in the second half of each second: phase 0.2 gives 1.6, phase 0.05 gives 0.4.
    const bool blink = 2 * std::fmod(4 * mPhase, 1.0) > 1.0;
    const int px = static_cast<int>(std::trunc(W * (ox + 1) / 2));
    const int py = static_cast<int>(std::trunc(H * (oy + 1) / 2));
    int x = px, y = py, cw = w, ch = h;
    // Only the visible part gets a bitmap; a text wholly outside the viewport ends here.
    if (!calculateClipping(x, y, cw, ch, 0, 0, W, H))
        return;
    unsigned char background[4] = {255, 255, 255, 0};
    BitmapDevice bitmap(TKCreateBitmapDevice(cw, ch, background));
    if (!bitmap.device)
        return;
    TKSetFont(bitmap.device, &attributes.textFont, fontSize);
    // Offset of the full text within the clipped bitmap, counted from its top left. With py = 590,
    // h = 20 and H = 600, ten rows remain and ey is 600 - 610 = -10, so the upper ten rows fall
    // outside.
    const int ex = px - x, ey = (y + ch) - (py + h);
    TKRenderText(text.text, bitmap.device, ex, ey, ex, ey, w, h, blink);
    highlight.end();
    int bw = 0, bh = 0;
    const unsigned char* pixels = nullptr;
    if (TKGetBitmap(bitmap.device, &bw, &bh, &pixels, colour) != 1 || !pixels)
        return;
    // An empty bitmap draws nothing but moves the raster position by pixels, from the centre to
    // the clipped corner: x = 100 in a width of 800 moves it by -300.
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x - W / 2), static_cast<GLfloat>(y - H / 2), nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    const bool blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0);
    const bool glow = !hidden && (state & (8 | 32));
    if (glow) {
        // Between -0.5 and 0.5, added to red, green and blue alike; alpha has no bias, so the
        // letters keep their shape.
        const GLfloat bias = static_cast<GLfloat>(triangularBeat(2.0) - 0.5);
        glPixelTransferf(GL_RED_BIAS, bias);
        glPixelTransferf(GL_GREEN_BIAS, bias);
        glPixelTransferf(GL_BLUE_BIAS, bias);
    }
    glDrawPixels(bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (glow) {
        // Pixel transfer is context state that also affects texture uploads, so the biases go back
        // to 0.
        glPixelTransferf(GL_RED_BIAS, 0);
        glPixelTransferf(GL_GREEN_BIAS, 0);
        glPixelTransferf(GL_BLUE_BIAS, 0);
    }
    glDisable(GL_ALPHA_TEST);
    if (!blending)
        glDisable(GL_BLEND);
    // The pop has to come while the texture matrix is still selected.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace de
