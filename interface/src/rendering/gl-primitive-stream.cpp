// The kernel's primitive stream into OpenGL: the device buffers the vertices of the open
// primitive and draws it once complete, in the style, colour and size the object's attributes
// (or the defaults) give, with the highlights of its state bits.
#include "rendering/gl-graphic-device.h"

#include "helpers/failure.h"
#include "rendering/bezier-rendering.h"
#include "rendering/gl-base-utils.h"
#include "rendering/gl-math.h"
#include "rendering/strip-generators.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace de {

namespace {

using glmath::isZero;

// The slot count is how many vertices are buffered before a draw. The dimension decides which
// group of attributes resolve reads and how many texture coordinates receive keeps.
struct PrimitiveShape {
    int slots;
    int dimension;
};

// Vertices per primitive and dimension (0 point, 1 curve, 2 surface) of kinds 0 to 13; a kind
// above is one vertex of dimension 0.
constexpr PrimitiveShape kShapes[14] = {{1, 0}, {1, 0}, {2, 1}, {3, 2},  {3, 1}, {4, 2}, {4, 1},
                                        {9, 2}, {10, 2}, {2, 2}, {1, 1}, {2, 2}, {3, 2}, {2, 1}};

// Kinds outside the table, negative ones included, fall back to one slot, so receive still has a
// valid modulo; draw then drops them.
PrimitiveShape shapeOf(int kind)
{
    return kind >= 0 && kind < 14 ? kShapes[kind] : PrimitiveShape{1, 0};
}

// Divides by the weight unless it is zero; answers whether it was not.
bool normalize(double* p)
{
    // A zero weight leaves all four numbers untouched, so a caller that ignores the answer goes on
    // with the raw x, y and z. Otherwise (2, 4, 6, 2) becomes (1, 2, 3, 1), and a second call
    // changes nothing.
    if (isZero(p[3], 40))
        return false;
    for (int i = 0; i < 3; ++i)
        p[i] /= p[3];
    p[3] = 1;
    return true;
}

void setColour(DERGBA c)
{
    glColor4ub(c.r, c.g, c.b, c.a);
}

double length3(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// b - a at unit length into out; false when it has none.
bool unitDirection(const double* a, const double* b, double* out)
{
    // When the points coincide, out keeps its old contents, so the answer has to be tested before
    // out is used.
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l = length3(d);
    if (isZero(l, 40))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = d[i] / l;
    return true;
}

// Scales v in place to length 1; a zero vector is left as it is and answers false.
bool unit(double* v)
{
    const double l = length3(v);
    if (isZero(l, 40))
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= l;
    return true;
}

// out must not be the same array as a or b: out[0] is written while a[0] and b[0] are still to be
// read.
void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Leaves the texture state as it found it on every way out of a textured step.
class TextureScope {
public:
    // The context data is borrowed and has to outlive the scope.
    TextureScope(const GLContextData* data, int texture) : data(data), texture(texture)
    {
        data->enableTexture(texture);
    }
    ~TextureScope() { data->disableTexture(texture); }
    // A copy would disable the texture a second time when it is destroyed.
    TextureScope(const TextureScope&) = delete;
    TextureScope& operator=(const TextureScope&) = delete;

private:
    const GLContextData* data;
    int texture;
};

} // namespace

void DEGraphicDeviceToGL::mkProcess(void* data, const MKGraphicDeviceData* record)
{
    auto* dev = static_cast<DEGraphicDeviceToGL*>(data);
    if (UI_FAILS(dev != nullptr, "dev != 0") || !record)
        return;
    dev->receive(*record);
}

// Kind 1 opens a primitive, kind 3 adds a vertex and kind 2 closes it. Vertices rely on the slot
// count, dimension and begin index that the opening record sets.
void DEGraphicDeviceToGL::receive(const MKGraphicDeviceData& record)
{
    switch (record.kind) {
    case 1: {
        mActivePrimitive = record.type;
        mBeginIndex = record.data;
        mVertexCount = 0;
        // The Bezier cases pass this length by address, so it carries over from one completed
        // group of vertices to the next until another primitive opens.
        mRunningLength = 0;
        const PrimitiveShape shape = shapeOf(record.type);
        mSlotCount = shape.slots;
        mDimension = shape.dimension;
        return;
    }
    case 2:
        if (UI_FAILS(mActivePrimitive != MK_NO_PRIMITIVE, "dev->mActivePrimitive != MK_NO_PRIMITIVE"))
            return;
        mActivePrimitive = MK_NO_PRIMITIVE;
        return;
    case 3: {
        if (mSlotCount < 1)
            return;
        // The counter wraps over the slots: a triangle primitive fills 0, 1, 2 and then 0, 1, 2
        // again, drawing after each third vertex. The test above keeps the modulo from dividing by
        // zero.
        const int slot = mVertexCount % mSlotCount;
        ++mVertexCount;
        Vertex& v = mVertices[slot];
        v.flag = record.type;
        // A record without a point becomes four zeros, a vertex of weight 0, which normalize later
        // refuses.
        if (record.point)
            std::memcpy(v.point, record.point, sizeof v.point);
        else
            std::memset(v.point, 0, sizeof v.point);
        v.texCoord[0] = mDimension >= 1 && record.texture ? record.texture[0] : 0;
        v.texCoord[1] = mDimension == 2 && record.texture ? record.texture[1] : 0;
        if (slot + 1 < mSlotCount)
            return;
        // Arcs need the whole arrays of the record, not just the four numbers copied into the
        // slot. The pointer is borrowed and is valid for this one call, so it is cleared straight
        // after.
        mCompleting = &record;
        draw(record.type);
        mCompleting = nullptr;
        return;
    }
    default:
        return;
    }
}

// Fills look for the current dimension from the object's attributes where their mask bit is set,
// else from the defaults. It answers false, meaning nothing to draw, when the rendering mode
// switches this dimension off or the style is 0.
bool DEGraphicDeviceToGL::resolve(Look& look)
{
    // Both highlight lights go off first, so that those of the previous primitive do not stay on
    // for this one.
    glDisable(GL_LIGHT2);
    glDisable(GL_LIGHT3);
    const DEGraphicAttributes& a = attributes;
    const bool hidden = mRenderingMode & kHiddenPart;
    const bool slow = state & (4 | 32);
    const bool fast = state & 8;
    const bool greyed = state & 16;
    // Only colours the object gives fade in the hidden-part pass; the defaults keep their alpha.
    auto faded = [&](DERGBA c) {
        if (hidden)
            c.a = 0x40;
        return c;
    };
    // Points open no texture scope, so -1 remains for them; the other two dimensions replace it.
    look.texture = -1;
    if (mDimension == 0) {
        if (mRenderingMode & kNoPoints)
            return false;
        look.style = (a.mask & 1) ? a.pointStyle : mDefaults.pointStyle;
        if (look.style == 0)
            return false;
        if (greyed)
            setColour({204, 204, 204, 255});
        else
            setColour((a.mask & 4) ? faded(a.pointColor) : mDefaults.pointColor);
        const double s = (a.mask & 2) ? a.size : mDefaults.size;
        // Fast is tested first and wins when both kinds of bit are set. With s = 0.1 and a beat of
        // 0.5, fast gives 1.2 * 0.1 + 0.02 = 0.14 and slow gives 1.1 * 0.1 + 0.01 = 0.12. The
        // added constant keeps a marker of size 0 visible while it is highlighted.
        if (fast)
            look.size = (1 + 0.4 * triangularBeat(2.0)) * s + 0.02;
        else if (slow)
            look.size = (1 + 0.2 * triangularBeat(0.5)) * s + 0.01;
        else
            look.size = s;
    } else if (mDimension == 1) {
        if (mRenderingMode & kNoCurves)
            return false;
        look.style = (a.mask & 8) ? a.curveStyle : mDefaults.curveStyle;
        if (look.style == 0)
            return false;
        setColour((a.mask & 32) ? faded(a.curveColor) : mDefaults.curveColor);
        look.size = (a.mask & 16) ? a.curveWidth : mDefaults.curveWidth;
        // A curve shows grey by its texture, which overrides the one of its style, while its
        // colour and width stay as they were.
        look.texture = greyed ? 6 : look.style == 3 ? 1 : look.style == 4 ? 3 : look.style == 2 ? 2 : 0;
    } else {
        if (mRenderingMode & kNoSurfaces)
            return false;
        look.style = (a.mask & 128) ? a.surfaceStyle : mDefaults.surfaceStyle;
        if (look.style == 0)
            return false;
        // A colour count outside the record would read past its colours or divide by zero.
        const int count = a.surfaceColorCount < 1 ? 0 : a.surfaceColorCount > 8 ? 8 : a.surfaceColorCount;
        if ((a.mask & 512) && count > 0)
            setColour(a.surfaceColors[((mBeginIndex % count) + count) % count]);
        else
            setColour(mDefaults.surfaceColors[0]);
        look.size = (a.mask & 256) ? a.surfaceThickness : mDefaults.surfaceThickness;
        const bool patterned = look.style >= 2 && look.style <= 7;
        // Styles 2 to 7 use textures 8 to 13, or 16 to 21 when slow; other styles use 7, 15 when
        // slow and 14 when fast. A patterned surface that is fast keeps its ordinary texture.
        if (greyed)
            look.texture = 7;
        else if (slow)
            look.texture = patterned ? 14 + look.style : 15;
        else
            look.texture = patterned ? 6 + look.style : fast ? 14 : 7;
        // Surfaces leave here, before the lights: their highlight comes from the texture chosen
        // above.
        return true;
    }
    if (slow)
        glEnable(GL_LIGHT3);
    if (fast)
        glEnable(GL_LIGHT2);
    return true;
}

void DEGraphicDeviceToGL::draw(int vertexFlag)
{
    // These kinds return before resolve, so they leave colour and lights untouched.
    if (mActivePrimitive == 0 || mActivePrimitive == 5 || mActivePrimitive > 13 || mActivePrimitive < 0)
        return;
    Look look{};
    if (!resolve(look))
        return;
    Vertex* v = mVertices;
    switch (mActivePrimitive) {
    case 1:
        drawPointMarker(look);
        return;
    case 2:
        drawSegment(look, vertexFlag);
        return;
    case 3: {
        // The answers are ignored: a vertex of weight 0 is drawn at its raw x, y and z.
        for (int i = 0; i < 3; ++i)
            normalize(v[i].point);
        TextureScope texture(glData, look.texture);
        setHighlightedTextureOffset(state);
        glRenderTriangle(v[0].point, v[1].point, v[2].point, look.size, true, true, v[0].texCoord, v[1].texCoord,
                         v[2].texCoord);
        return;
    }
    case 4: {
        for (int i = 0; i < 3; ++i)
            normalize(v[i].point);
        TextureScope texture(glData, look.texture);
        // The vertices arrive as start, end, middle, and the middle one fills both inner controls.
        // For (0,0,0), (2,0,0), (1,1,0) the controls are (0,0,0), (1,1,0), (1,1,0), (2,0,0).
        double controls[12];
        for (int i = 0; i < 3; ++i) {
            controls[i] = v[0].point[i];
            controls[3 + i] = v[2].point[i];
            controls[6 + i] = v[2].point[i];
            controls[9 + i] = v[1].point[i];
        }
        generateBezierCubicCylinder(controls, 1, look.size, true, true, v[0].texCoord[0], v[2].texCoord[0]);
        return;
    }
    case 6: {
        double controls[12];
        for (int i = 0; i < 4; ++i) {
            normalize(v[i].point);
            // Drops the weight: the slots hold four numbers a vertex, the curve takes three.
            std::memcpy(controls + 3 * i, v[i].point, 3 * sizeof(double));
        }
        TextureScope texture(glData, look.texture);
        glRenderBezierCubicCurve(controls, look.size, 3, true, true, &mRunningLength, 12);
        return;
    }
    case 7:
    case 8: {
        // Slots 0 to 3 hold the boundary curve. Kind 7 then has one point and four quadric rows in
        // slots 5 to 8; kind 8 has two more vertices, passed with their weights as they came, and
        // its rows in slots 6 to 9.
        const int normalized = mActivePrimitive == 7 ? 5 : 4;
        for (int i = 0; i < normalized; ++i)
            normalize(v[i].point);
        double controls[12], quadric[16];
        for (int i = 0; i < 4; ++i)
            std::memcpy(controls + 3 * i, v[i].point, 3 * sizeof(double));
        const int firstQuadric = mActivePrimitive == 7 ? 5 : 6;
        // Each row is four coefficients, not a point, so these slots must stay out of the division
        // above.
        for (int i = 0; i < 4; ++i)
            std::memcpy(quadric + 4 * i, v[firstQuadric + i].point, 4 * sizeof(double));
        TextureScope texture(glData, look.texture);
        setHighlightedTextureOffset(state);
        if (mActivePrimitive == 7)
            glRenderBezierHalfConeSurface(controls, v[4].point, quadric, look.size, &mRunningLength, true, true, 15);
        else
            glRenderBezierFrustumSurface(controls, v[4].point, v[5].point, quadric, look.size, &mRunningLength, true,
                                         true, 12);
        return;
    }
    case 9:
        drawSphere(look);
        return;
    case 10:
    case 11:
    case 12:
        // The record is needed here because one arc record carries several pieces; without it
        // nothing is drawn.
        if (mCompleting)
            drawConicArc(look, *mCompleting);
        return;
    case 13:
        drawPolylineStep(look);
        return;
    default:
        return;
    }
}

void DEGraphicDeviceToGL::drawPointMarker(const Look& look)
{
    double* p = mVertices[0].point;
    // A point at infinity has no marker.
    if (!normalize(p))
        return;
    glPushMatrix();
    glTranslated(p[0], p[1], p[2]);
    glScaled(look.size, look.size, look.size);
    glData->callDisplayList(look.style == 2 ? 0 : look.style == 3 ? 2 : 1);
    glPopMatrix();
    // Called after the pop, because the padlock is placed at p in the figure's coordinates, not in
    // the scaled ones of the marker. normalize has already divided p in its slot.
    drawPadlock(p);
}

void DEGraphicDeviceToGL::drawPadlock(const double* p)
{
    if (!(state & 64) || !padlockBitmap)
        return;
    DEBitmapData bitmap{};
    if (DEProcessMessage(padlockBitmap, id::get_bitmap_data, &bitmap) != 1 || !bitmap.pixels)
        return;
    GLint viewport[4];
    double projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const double W = viewport[2], H = viewport[3];
    // Half the viewport width times the projection's x scale gives pixels per unit. With W = 800
    // and a scale of 0.07 that is 28, and z = 0.988, which snaps to 1; a z of 1.5 lies in no range
    // and stays.
    double z = W * projection[0] * 0.5 * 0.035277777777777776;
    // Whole and simple zooms draw the bitmap without resampling blur.
    constexpr double kSnaps[][3] = {{0.249, 0.251, 0.25}, {0.49, 0.51, 0.5}, {0.9, 1.1, 1.0},
                                    {1.9, 2.1, 2.0},      {2.9, 3.1, 3.0},   {3.9, 4.1, 4.0}};
    for (const auto& snap : kSnaps)
        if (z >= snap[0] && z <= snap[1]) {
            z = snap[2];
            break;
        }
    // Selection mode records hits for geometry but not for glDrawPixels, so a quad covering the
    // same area takes the place of the bitmap.
    if (mRenderingMode & kSelection) {
        double modelView[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        const auto eye = glmath::multiply(modelView, p);
        auto c = glmath::multiply(projection, eye.data());
        if (!isZero(c[3], 40))
            for (int i = 0; i < 3; ++i)
                c[i] /= c[3];
        // Normalized coordinates span 2 across W pixels, so 16 bitmap pixels at z = 1 and W = 800
        // make 0.04. The quad lies left of and above the point with a gap of two bitmap pixels, as
        // the drawn bitmap does.
        const double dx = 2 * bitmap.width * z / W, dy = 2 * bitmap.height * z / H;
        const double x0 = c[0] - dx - 4 * z / W, y0 = c[1] + 4 * z / H;
        // With both matrices at identity the corners are taken as normalized coordinates, and c[2]
        // keeps the point's own depth.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glBegin(GL_QUADS);
        glVertex3d(x0, y0, c[2]);
        glVertex3d(x0 + dx, y0, c[2]);
        glVertex3d(x0 + dx, y0 + dy, c[2]);
        glVertex3d(x0, y0 + dy, c[2]);
        glEnd();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        return;
    }
    glRasterPos3d(p[0], p[1], p[2]);
    // An empty bitmap moves the raster position by pixels. Unlike a new glRasterPos, this keeps it
    // valid even when the shifted corner falls outside the viewport.
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>((-2 - bitmap.width) * z), static_cast<GLfloat>((bitmap.height + 2) * z),
             nullptr);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // The hidden-part pass runs with blending on and the others without, so the earlier setting is
    // remembered.
    const bool blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    // Discards fully transparent pixels, which would otherwise still write depth.
    glAlphaFunc(GL_NOTEQUAL, 0);
    GLfloat zoom[2];
    glGetFloatv(GL_ZOOM_X, &zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &zoom[1]);
    const float alphaScale = (mRenderingMode & kHiddenPart) ? 0.2f : glIsEnabled(GL_POLYGON_STIPPLE) ? 0.4f : 1.0f;
    glPixelTransferf(GL_ALPHA_SCALE, alphaScale);
    // glDrawPixels starts at the bottom row; the negative y zoom makes it go downwards, so the
    // first row of pixels ends up on top.
    glPixelZoom(static_cast<GLfloat>(z), static_cast<GLfloat>(-z));
    glDrawPixels(bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels);
    glPixelZoom(zoom[0], zoom[1]);
    glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    if (!blending)
        glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DEGraphicDeviceToGL::drawSegment(const Look& look, int vertexFlag)
{
    double* a = mVertices[0].point;
    double* b = mVertices[1].point;
    normalize(a);
    normalize(b);
    const double w = look.size;
    double p0[3] = {a[0], a[1], a[2]};
    double p1[3] = {b[0], b[1], b[2]};
    double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    double L = length3(d);
    // Bit 2 of the last vertex's flag puts an arrowhead at the end, bit 1 at the start. The
    // hidden-part pass draws none, and a segment without length has no direction for one.
    if ((vertexFlag & 3) && !(mRenderingMode & kHiddenPart) && !isZero(L, 40)) {
        const double u[3] = {d[0] / L, d[1] / L, d[2] / L};
        if (vertexFlag & 2) {
            glRenderConicArrowHead(p1, u, 3 * w, 6 * w, 12, true);
            for (int i = 0; i < 3; ++i)
                p1[i] -= 6 * w * u[i];
            L -= 6 * w;
        }
        if (vertexFlag & 1) {
            const double back[3] = {-u[0], -u[1], -u[2]};
            glRenderConicArrowHead(p0, back, 3 * w, 6 * w, 12, true);
            for (int i = 0; i < 3; ++i)
                p0[i] += 6 * w * u[i];
            L -= 6 * w;
        }
        // d has to match the shortened ends, because it becomes the tube's axis below.
        for (int i = 0; i < 3; ++i)
            d[i] = p1[i] - p0[i];
    }
    // Heads can use up the whole segment: length 1, width 0.1 and two heads give 1 - 1.2 = -0.2,
    // and no tube is drawn. Coincident end points stop here too.
    if (L <= 0)
        return;
    TextureScope texture(glData, look.texture);
    // The unit tube along x goes onto the segment by the reflection that maps x onto it, which
    // keeps the frame right-handed and well conditioned in every direction.
    const double s = d[0] < 0 ? -1 : 1;
    const double dp[3] = {s * d[0], s * d[1], s * d[2]};
    const double h[3] = {dp[0] + L, dp[1], dp[2]};
    const double k = L * (L + dp[0]);
    const double c1[3] = {-h[0] * (h[1] / k), 1 - h[1] * (h[1] / k), -h[2] * (h[1] / k)};
    const double c2[3] = {-h[0] * (h[2] / k), -h[1] * (h[2] / k), 1 - h[2] * (h[2] / k)};
    // Columns are the axis at full length, two cross directions of length w, and the start point.
    // For d = (0,0,2), L is 2 and k is 4, so c1 = (0,1,0) and c2 = (-1,0,0).
    const double frame[16] = {d[0],          d[1],          d[2],          0, s * w * c1[0], s * w * c1[1],
                              s * w * c1[2], 0,             w * c2[0],     w * c2[1],     w * c2[2],
                              0,             p0[0],         p0[1],         p0[2],         1};
    glPushMatrix();
    glMultMatrixd(frame);
    const double t1 = mVertices[0].texCoord[0], t2 = mVertices[1].texCoord[0];
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glScaled(t2 - t1, 1, 1);
    glTranslated(t1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glData->callDisplayList(8);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DEGraphicDeviceToGL::drawSphere(const Look& look)
{
    // The fourth number of slot 0 is the radius, not a weight, so this vertex must not be
    // normalized.
    const double* sphere = mVertices[0].point;
    const double* clip = mVertices[1].point;
    const double r = sphere[3];
    TextureScope texture(glData, look.texture);
    setHighlightedTextureOffset(state);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    // True means the sphere is already drawn; otherwise a ready-made unit sphere follows. Culling
    // is restored before either way out.
    const bool clipped = glRenderBigSphere(sphere, r, clip, clip[3], 40, 24, true, true);
    if (culling)
        glEnable(GL_CULL_FACE);
    if (clipped)
        return;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Texture coordinates grow with the radius, so the pattern is not stretched on a large sphere.
    glScaled(r, r, r);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(sphere[0], sphere[1], sphere[2]);
    glScaled(r, r, r);
    // The list number goes up at each doubling of the radius: 3 takes list 5, and 8 or more takes
    // list 7.
    glData->callDisplayList(r < 1 ? 3 : r < 2 ? 4 : r < 4 ? 5 : r < 8 ? 6 : 7);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DEGraphicDeviceToGL::drawConicArc(const Look& look, const MKGraphicDeviceData& arc)
{
    // For arcs the record's type is the number of pieces. Each piece takes nine numbers of point,
    // three points in all, and two of texture.
    const int pieces = arc.type;
    if (pieces < 1 || !arc.point || !arc.texture)
        return;
    TextureScope texture(glData, look.texture);
    const int kind = mActivePrimitive;
    if (kind != 10)
        setHighlightedTextureOffset(state);
    double apex[4] = {};
    double plane[4] = {};
    if (kind == 11) {
        std::memcpy(apex, mVertices[0].point, sizeof apex);
        if (!normalize(apex))
            return;
    } else if (kind == 12) {
        std::memcpy(apex, mVertices[0].point, sizeof apex);
        const double* q = mVertices[1].point;
        // The length runs over all four numbers, so dividing by it scales the whole plane
        // equation.
        const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (isZero(l, 40))
            return;
        for (int i = 0; i < 4; ++i)
            plane[i] = q[i] / l;
    }
    const double* A = arc.point;
    double a[3], b[3], c[3], e[3];
    if (!unitDirection(A, A + 3, a) || !unitDirection(A + 3, A + 6, b))
        return;
    // The first two legs give the arc's plane: legs along x and y make c = (0,0,1) and e =
    // (0,1,0). Points in a line leave c zero, and nothing is drawn.
    cross(a, b, c);
    if (!unit(c))
        return;
    cross(c, a, e);
    for (int k = 0; k < pieces; ++k) {
        const double* piece = arc.point + 9 * k;
        const double* end = piece + 6;
        const double tA = arc.texture[2 * k], tC = arc.texture[2 * k + 1];
        double bk[3], e2[3];
        if (!unitDirection(piece + 3, end, bk))
            return;
        cross(c, bk, e2);
        if (kind == 10)
            generateConicSegment(piece, end, c, e, e2, 3, look.size, true, true, tA, tC);
        else if (kind == 11)
            generateConeTriangle(apex, piece, end, c, e, e2, a, bk, look.size, true, true, tA, tC);
        else
            generateFrustumQuadrangle(apex, plane, piece, end, c, e, e2, look.size, true, true, tA, tC);
        // The end direction of a piece becomes the start direction of the next, so neighbouring
        // pieces meet without a seam.
        std::memcpy(e, e2, sizeof e);
        std::memcpy(a, bk, sizeof a);
    }
}

void DEGraphicDeviceToGL::drawPolylineStep(const Look& look)
{
    Vertex* v = mVertices;
    // Two slots mean the first step of a polyline. From then on there are three, two kept points
    // and one new vertex, and each new vertex triggers a step.
    if (mSlotCount == 2) {
        std::memset(mPolylineNormal, 0, sizeof mPolylineNormal);
        std::memset(mPolylineSide, 0, sizeof mPolylineSide);
        mSlotCount = 3;
        // A polyline that ends at its second vertex has no point to look ahead to, so the end
        // point is passed twice.
        if (v[1].flag == 1) {
            TextureScope texture(glData, look.texture);
            generatePolylineSegment(v[0].point, v[1].point, v[1].point, mPolylineNormal, mPolylineSide, 3, look.size,
                                    true, true, true, &v[0].texCoord[0]);
        }
        return;
    }
    int drawn = 0;
    {
        TextureScope texture(glData, look.texture);
        drawn = generatePolylineSegment(v[0].point, v[1].point, v[2].point, mPolylineNormal, mPolylineSide, 3,
                                        look.size, true, true, v[2].flag != 0, &v[0].texCoord[0]);
    }
    // Where nothing was drawn the start point stays, and the next step tries again from it towards
    // a later vertex.
    if (drawn)
        std::memcpy(v[0].point, v[1].point, sizeof v[0].point);
    std::memcpy(v[1].point, v[2].point, sizeof v[1].point);
    // Brings the counter back to slot 2: after the third vertex it is 3, becomes 5, and 5 % 3 = 2;
    // the next step goes from 6 to 8, again 2.
    mVertexCount += 2;
}

} // namespace de
