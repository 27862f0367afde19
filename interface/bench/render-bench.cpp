// Frame time of a 3D view holding N points, N lines and N / 10 planes of the geometry module,
// drawn through the whole pipeline (traversal, three passes, graphic device, primitive stream)
// into an offscreen framebuffer under Mesa's software renderer, against the floor that draws the
// same picture: the OpenGL calls of one frame, recorded, issued again by a bare loop without the
// engine, the document walk or the device. The floor must draw exactly the view's pixels. For
// information, the old floor too: a bare loop drawing as many points, segments and triangles with
// glBegin and glEnd. Warm-up frames are discarded and every frame ends with glFinish, since the
// renderer draws asynchronously. Each run reports the median and 95th percentile frame times, the
// floors' medians, the ratios and the share of the 16.7 ms frame budget, and the median time the
// calling thread spends issuing a frame's calls before it waits for the renderer: the rest of a
// frame is the renderer's own threads rasterising what was issued.
//
// The curved primitives (conic arcs, Bezier curves, cone and frustum sheets, N of each) are timed
// the same way against a floor of their own: the strips their renderers issue, captured once and
// issued again by a bare loop, so that the ratio is what splitting, framing and placing cost.
#include "bench-figures.h"
#include "rendering/bezier-rendering.h"
#include "rendering/gl-context-data.h"
#include "rendering/gl-render-node.h"
#include "rendering/strip-generators.h"

#include "de/de.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The bench's own classes: planes with a surface style, and a lens with a fixed matrix.
constexpr int kStyledPlane = 7300;
constexpr int kFixedLens = 7301;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWarmUp = 5;
constexpr int kFrames = 60;
constexpr double kBudgetMs = 1000.0 / 60.0;
// The figure lies in the cube of half side 5; the view shows 20 x 15 cm.
constexpr double kHalf = 5.0;
// The figure is turned about the x axis, as a user looks at it. Seen square on, a plane faces the
// eye's frontal light and lies inside its highlight: ambient, diffuse and specular together then
// exceed full intensity in every channel and the plane shows white whatever its colour.
constexpr double kTiltDegrees = -60.0;
constexpr double kPi = 3.14159265358979323846;
const DERGBA kPlaneColour = {120, 160, 220, 255};

DEMessageProc planeProc = nullptr;
DEMessageProc lensProc = nullptr;

int styledPlaneProc(sDEObject* object, int messageId, void* data)
{
    const int answer = planeProc(object, messageId, data);
    if (messageId == de::id::get_graphic_attributes && answer == 1) {
        auto* a = static_cast<DEGraphicAttributes*>(data);
        a->mask |= 128 | 512;
        a->surfaceStyle = 1;
        a->surfaceColorCount = 1;
        a->surfaceColors[0] = kPlaneColour;
    }
    return answer;
}

int fixedLensProc(sDEObject* object, int messageId, void* data)
{
    if (messageId == ui::geometry::get_lens_matrix) {
        const double orthographic[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.05, 0, 0, 0, 0, 1};
        std::copy(orthographic, orthographic + 16, static_cast<double*>(data));
        return 1;
    }
    return lensProc(object, messageId, data);
}

struct Figure {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 6>> segments;
    std::vector<double> planeHeights;
};

// Random points, segments across the cube and planes z = c, seeded so every run draws the same.
Figure makeFigure(int n)
{
    std::mt19937 random(12345u + static_cast<unsigned>(n));
    std::uniform_real_distribution<double> inside(-kHalf * 0.9, kHalf * 0.9);
    Figure f;
    for (int i = 0; i < n; ++i)
        f.points.push_back({inside(random), inside(random), inside(random)});
    for (int i = 0; i < n; ++i)
        f.segments.push_back({inside(random), inside(random), inside(random), inside(random), inside(random),
                              inside(random)});
    for (int i = 0; i < std::max(1, n / 10); ++i)
        f.planeHeights.push_back(inside(random));
    return f;
}

sDEObject* kernelObject(int classId, sDEObject* owner, void** handle)
{
    sDEObject* object = DECreateObject(classId, owner, nullptr);
    DEProcessMessage(object, de::id::get_kernel_handle, handle);
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DEAssignID(object);
    return object;
}

// A document whose 3D view shows the figure; answers the view.
sDEObject* makeDocument(sDEObject* document, const Figure& f)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    for (const auto& p : f.points) {
        void* h = nullptr;
        kernelObject(ui::geometry::point3, document, &h);
        const double xyzw[4] = {p[0], p[1], p[2], 1};
        mk->SetPointDoubleCoordinates3(xyzw, static_cast<sMKPoint3*>(h));
    }
    for (const auto& s : f.segments) {
        void* h = nullptr;
        kernelObject(ui::geometry::line3, document, &h);
        sMKPoint3* a = mk->CreatePoint3();
        sMKPoint3* b = mk->CreatePoint3();
        const double xa[4] = {s[0], s[1], s[2], 1};
        const double xb[4] = {s[3], s[4], s[5], 1};
        mk->SetPointDoubleCoordinates3(xa, a);
        mk->SetPointDoubleCoordinates3(xb, b);
        mk->GetLineByTwoPoints3(a, b, static_cast<sMKLine3*>(h));
        mk->DestroyPoint3(a);
        mk->DestroyPoint3(b);
    }
    for (double z : f.planeHeights) {
        void* h = nullptr;
        kernelObject(kStyledPlane, document, &h);
        const double abcd[4] = {0, 0, 1, -z};
        mk->SetPlaneDoubleCoordinates3(abcd, static_cast<sMKPlane3*>(h));
    }
    sDEObject* view = DECreateObject(ui::id::gview3, document, nullptr);
    DEViewValues values{20, 15, 0, 0, false};
    DEProcessMessage(view, ui::id::set_view_values, &values);
    sDEObject* layer = DECreateObject(de::id::layer, document, nullptr);
    DEElement one{de::id::value, L"1"};
    DEProcessMessage(layer, de::id::parse_element, &one);
    DESetAttribute(view, ui::id::layers, 1, &layer);
    const double c = std::cos(kTiltDegrees * kPi / 180), s = std::sin(kTiltDegrees * kPi / 180);
    // Column by column, as OpenGL's glRotated about x would build it.
    const double tilt[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    const double box[16] = {1 / kHalf, 0, 0, 0, 0, 1 / kHalf, 0, 0, 0, 0, 1 / kHalf, 0, 0, 0, 0, 1};
    for (auto [attribute, matrix] : {std::pair{ui::id::projection, tilt}, std::pair{ui::id::clipping, box},
                                     std::pair{ui::id::surface_clipping, box}}) {
        sDEObject* t = DECreateObject(ui::geometry::transfo3, document, nullptr);
        DEProcessMessage(t, ui::geometry::set_transfo3_double_value, const_cast<double*>(matrix));
        DESetAttribute(view, attribute, 1, &t);
    }
    sDEObject* lens = DECreateObject(kFixedLens, document, nullptr);
    DESetAttribute(view, ui::id::optics, 1, &lens);
    return view;
}

// The bare-primitive floor: the same numbers of points, segments and triangles, each in its own
// glBegin and glEnd, with the lighting and depth test the view's passes use.
void drawFloor(const Figure& f)
{
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -7.5, 7.5, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(kTiltDegrees, 1, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glPointSize(4);
    glColor4ub(204, 0, 0, 255);
    for (const auto& p : f.points) {
        glBegin(GL_POINTS);
        glVertex3d(p[0], p[1], p[2]);
        glEnd();
    }
    glColor4ub(153, 187, 153, 255);
    for (const auto& s : f.segments) {
        glBegin(GL_LINES);
        glVertex3d(s[0], s[1], s[2]);
        glVertex3d(s[3], s[4], s[5]);
        glEnd();
    }
    glColor4ub(kPlaneColour.r, kPlaneColour.g, kPlaneColour.b, kPlaneColour.a);
    for (double z : f.planeHeights)
        for (int t = 0; t < 2; ++t) {
            glBegin(GL_TRIANGLES);
            glNormal3d(0, 0, 1);
            glVertex3d(-kHalf, -kHalf, z);
            glVertex3d(t == 0 ? kHalf : kHalf, t == 0 ? -kHalf : kHalf, z);
            glVertex3d(t == 0 ? kHalf : -kHalf, kHalf, z);
            glEnd();
        }
}

struct DrawnPixels {
    // Pixels that are not the white background: both sides must draw the figure.
    int figure = 0;
    // Pixels in the planes' hue, blue above red and green: lit planes must show their colour.
    int planes = 0;
};

std::vector<unsigned char> picture()
{
    std::vector<unsigned char> rgba(4 * kWidth * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

DrawnPixels drawnPixels(const std::vector<unsigned char>& rgba = picture())
{
    DrawnPixels drawn;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        drawn.figure += r != 255 || g != 255 || b != 255;
        drawn.planes += b > r + 8 && b > g + 8;
    }
    return drawn;
}

struct FrameTime {
    double issued;
    double total;
};

FrameTime timeFrame(const std::function<void()>& draw)
{
    using Ms = std::chrono::duration<double, std::milli>;
    const auto start = std::chrono::steady_clock::now();
    draw();
    const auto issued = std::chrono::steady_clock::now();
    glFinish();
    return {Ms(issued - start).count(), Ms(std::chrono::steady_clock::now() - start).count()};
}

double frameMs(const std::function<void()>& draw)
{
    return timeFrame(draw).total;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[index];
}

std::vector<double> frames(const std::function<void()>& draw)
{
    for (int i = 0; i < kWarmUp; ++i)
        frameMs(draw);
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i)
        times.push_back(frameMs(draw));
    return times;
}


// The calls a frame issues, recorded through the OpenGL entry points below: the library is linked
// into the bench, so its calls bind to these, which forward every call and, while recording, keep
// it with its arguments so that a bare loop can issue the same calls again. Queries are not kept:
// they draw nothing. A frame that creates lists or textures cannot be issued again as it was.
bool recording = false;
bool unreplayable = false;
std::vector<std::function<void()>> recorded;
std::size_t recordedBegins = 0;
std::size_t recordedVertices = 0;

template <class F>
F nextGL(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    F f;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

// The number of values a vector parameter holds.
int lightValues(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_FOG_COLOR:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_TEXTURE_ENV_COLOR:
        return 4;
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES:
        return 3;
    default:
        return 1;
    }
}

template <class T>
std::vector<T> copied(const T* values, std::size_t n)
{
    return values ? std::vector<T>(values, values + n) : std::vector<T>{};
}

} // namespace

#define TIVRA_RECORDED(name, params, args)                                                                    \
    extern "C" void name params                                                                                \
    {                                                                                                          \
        static const auto next = nextGL<void(*) params>(#name);                                               \
        if (recording)                                                                                         \
            recorded.push_back([=] { next args; });                                                            \
        next args;                                                                                             \
    }

// Calls whose arrays are copied when they are kept.
#define TIVRA_RECORDED_ARRAY(name, params, T, array, count, args)                                          \
    extern "C" void name params                                                                                \
    {                                                                                                          \
        static const auto next = nextGL<void(*) params>(#name);                                               \
        if (recording)                                                                                         \
            recorded.push_back([=, kept = copied<T>(array, count)] {                                          \
                const T* array = kept.empty() ? nullptr : kept.data();                                         \
                next args;                                                                                     \
            });                                                                                                \
        next args;                                                                                             \
    }

// Calls that make a frame impossible to issue again.
#define TIVRA_UNREPLAYABLE(result, name, params, args)                                                        \
    extern "C" result name params                                                                              \
    {                                                                                                          \
        static const auto next = nextGL<result(*) params>(#name);                                             \
        unreplayable = unreplayable || recording;                                                              \
        return next args;                                                                                      \
    }

extern "C" void glBegin(GLenum mode)
{
    static const auto next = nextGL<void (*)(GLenum)>("glBegin");
    if (recording) {
        ++recordedBegins;
        recorded.push_back([=] { next(mode); });
    }
    next(mode);
}

extern "C" void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    static const auto next = nextGL<void (*)(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    if (recording) {
        ++recordedVertices;
        recorded.push_back([=] { next(x, y, z); });
    }
    next(x, y, z);
}

TIVRA_RECORDED(glEnd, (), ())
TIVRA_RECORDED(glEnable, (GLenum cap), (cap))
TIVRA_RECORDED(glDisable, (GLenum cap), (cap))
TIVRA_RECORDED(glMatrixMode, (GLenum mode), (mode))
TIVRA_RECORDED(glPushMatrix, (), ())
TIVRA_RECORDED(glPopMatrix, (), ())
TIVRA_RECORDED(glLoadIdentity, (), ())
TIVRA_RECORDED(glVertex2i, (GLint x, GLint y), (x, y))
TIVRA_RECORDED(glVertex2d, (GLdouble x, GLdouble y), (x, y))
TIVRA_RECORDED(glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
TIVRA_RECORDED(glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
TIVRA_RECORDED(glRotated, (GLdouble a, GLdouble x, GLdouble y, GLdouble z), (a, x, y, z))
TIVRA_RECORDED(glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
TIVRA_RECORDED(glTexCoord1d, (GLdouble s), (s))
TIVRA_RECORDED(glTexCoord2d, (GLdouble s, GLdouble t), (s, t))
TIVRA_RECORDED(glRasterPos3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
TIVRA_RECORDED(glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))
TIVRA_RECORDED(glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))
TIVRA_RECORDED(glClear, (GLbitfield mask), (mask))
TIVRA_RECORDED(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
TIVRA_RECORDED(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
TIVRA_RECORDED(glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), (l, r, b, t, n, f))
TIVRA_RECORDED(glPixelTransferf, (GLenum pname, GLfloat v), (pname, v))
TIVRA_RECORDED(glPixelStorei, (GLenum pname, GLint v), (pname, v))
TIVRA_RECORDED(glPixelZoom, (GLfloat x, GLfloat y), (x, y))
TIVRA_RECORDED(glTexParameteri, (GLenum target, GLenum pname, GLint v), (target, pname, v))
TIVRA_RECORDED(glTexEnvi, (GLenum target, GLenum pname, GLint v), (target, pname, v))
TIVRA_RECORDED(glBindTexture, (GLenum target, GLuint texture), (target, texture))
TIVRA_RECORDED(glShadeModel, (GLenum mode), (mode))
TIVRA_RECORDED(glLineWidth, (GLfloat width), (width))
TIVRA_RECORDED(glFogf, (GLenum pname, GLfloat v), (pname, v))
TIVRA_RECORDED(glFogi, (GLenum pname, GLint v), (pname, v))
TIVRA_RECORDED(glLightModeli, (GLenum pname, GLint v), (pname, v))
TIVRA_RECORDED(glMaterialf, (GLenum face, GLenum pname, GLfloat v), (face, pname, v))
TIVRA_RECORDED(glDepthMask, (GLboolean flag), (flag))
TIVRA_RECORDED(glDepthFunc, (GLenum func), (func))
TIVRA_RECORDED(glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))
TIVRA_RECORDED(glBlendFunc, (GLenum s, GLenum d), (s, d))
TIVRA_RECORDED(glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
TIVRA_RECORDED(glHint, (GLenum target, GLenum mode), (target, mode))
TIVRA_RECORDED(glCullFace, (GLenum mode), (mode))
TIVRA_RECORDED(glColorMaterial, (GLenum face, GLenum mode), (face, mode))
TIVRA_RECORDED(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
TIVRA_RECORDED(glReadBuffer, (GLenum mode), (mode))
TIVRA_RECORDED(glInitNames, (), ())
TIVRA_RECORDED(glPushName, (GLuint name), (name))
TIVRA_RECORDED(glLoadName, (GLuint name), (name))
TIVRA_RECORDED(glCallList, (GLuint list), (list))
TIVRA_RECORDED_ARRAY(glMultMatrixd, (const GLdouble* m), GLdouble, m, 16, (m))
TIVRA_RECORDED_ARRAY(glVertex4dv, (const GLdouble* v), GLdouble, v, 4, (v))
TIVRA_RECORDED_ARRAY(glVertex2dv, (const GLdouble* v), GLdouble, v, 2, (v))
TIVRA_RECORDED_ARRAY(glTexCoord2dv, (const GLdouble* v), GLdouble, v, 2, (v))
TIVRA_RECORDED_ARRAY(glColor3ubv, (const GLubyte* v), GLubyte, v, 3, (v))
TIVRA_RECORDED_ARRAY(glPolygonStipple, (const GLubyte* mask), GLubyte, mask, 128, (mask))
TIVRA_RECORDED_ARRAY(glLightfv, (GLenum light, GLenum pname, const GLfloat* v), GLfloat, v, lightValues(pname),
                     (light, pname, v))
TIVRA_RECORDED_ARRAY(glMaterialfv, (GLenum face, GLenum pname, const GLfloat* v), GLfloat, v, lightValues(pname),
                     (face, pname, v))
TIVRA_RECORDED_ARRAY(glLightModelfv, (GLenum pname, const GLfloat* v), GLfloat, v, lightValues(pname), (pname, v))
TIVRA_RECORDED_ARRAY(glFogfv, (GLenum pname, const GLfloat* v), GLfloat, v, lightValues(pname), (pname, v))
TIVRA_RECORDED_ARRAY(glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* v), GLfloat, v, lightValues(pname),
                     (target, pname, v))
// Only the raster-position moves without a bitmap and RGBA pixels are kept.
TIVRA_RECORDED_ARRAY(glBitmap,
                     (GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym, const GLubyte* bitmap),
                     GLubyte, bitmap, w == 0 || h == 0 ? 0 : (unreplayable = recording, 0), (w, h, xo, yo, xm, ym, bitmap))
extern "C" void glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const void* pixels)
{
    static const auto next = nextGL<void (*)(GLsizei, GLsizei, GLenum, GLenum, const void*)>("glDrawPixels");
    if (recording && (format != GL_RGBA || type != GL_UNSIGNED_BYTE))
        unreplayable = true;
    else if (recording)
        recorded.push_back(
            [=, kept = copied(static_cast<const GLubyte*>(pixels),
                              static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)] {
                next(w, h, format, type, kept.data());
            });
    next(w, h, format, type, pixels);
}

TIVRA_UNREPLAYABLE(GLuint, glGenLists, (GLsizei range), (range))
TIVRA_UNREPLAYABLE(void, glNewList, (GLuint list, GLenum mode), (list, mode))
TIVRA_UNREPLAYABLE(void, glEndList, (), ())
TIVRA_UNREPLAYABLE(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))
TIVRA_UNREPLAYABLE(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
TIVRA_UNREPLAYABLE(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
TIVRA_UNREPLAYABLE(void, glTexImage1D,
                   (GLenum t, GLint l, GLint i, GLsizei w, GLint b, GLenum f, GLenum ty, const void* p),
                   (t, l, i, w, b, f, ty, p))
TIVRA_UNREPLAYABLE(void, glTexImage2D,
                   (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p),
                   (t, l, i, w, h, b, f, ty, p))

namespace {

struct Recording {
    std::vector<std::function<void()>> calls;
    std::size_t begins = 0;
    std::size_t vertices = 0;
    bool replayable = true;
};

// The calls one drawing issues.
Recording record(const std::function<void()>& draw)
{
    recorded.clear();
    recordedBegins = recordedVertices = 0;
    unreplayable = false;
    recording = true;
    draw();
    recording = false;
    return {std::move(recorded), recordedBegins, recordedVertices, !unreplayable};
}

// The floor of a drawing: its recorded calls issued by a bare loop.
void replay(const Recording& r)
{
    for (const auto& call : r.calls)
        call();
}

void renderView(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Figure figure = makeFigure(n);
    sDEObject* document = DECreateObject(ui::id::document, nullptr, nullptr);
    sDEObject* view = makeDocument(document, figure);
    DEBoxHierarchy box{0, 0, kWidth, kHeight, view, nullptr, nullptr, nullptr};
    DERenderDocumentWorkspace request{};
    request.box = &box;
    request.zoom = 1;
    request.clipWidth = kWidth;
    request.clipHeight = kHeight;
    request.height = kHeight;
    auto drawView = [&] {
        if (!de::renderWorkspaceNode(&request))
            state.SkipWithError("the view was not drawn");
    };
    // The recorded frame follows the warm-up, so that it is a steady one: its lists and textures
    // were made by the frames before.
    for (int i = 0; i < kWarmUp; ++i)
        frameMs(drawView);
    const std::vector<unsigned char> viewPicture = picture();
    const Recording frame = record(drawView);
    glFinish();
    const std::vector<double> floor = frames([&] { replay(frame); });
    const std::vector<unsigned char> floorPicture = picture();
    const std::vector<double> bare = frames([&] { drawFloor(figure); });
    const DrawnPixels viewPixels = drawnPixels(viewPicture);
    const DrawnPixels floorPixels = drawnPixels(floorPicture);
    const DrawnPixels barePixels = drawnPixels(picture());
    if (!frame.replayable)
        state.SkipWithError("the frame cannot be issued again");
    else if (viewPicture != floorPicture)
        state.SkipWithError("the floor drew another picture");
    else if (barePixels.figure == 0 || viewPixels.figure == 0)
        state.SkipWithError("a side drew nothing");
    else if (barePixels.planes == 0 || viewPixels.planes == 0)
        state.SkipWithError("a side drew no plane in its colour");
    std::vector<double> times;
    std::vector<double> issuedTimes;
    for (auto _ : state) {
        const FrameTime t = timeFrame(drawView);
        times.push_back(t.total);
        issuedTimes.push_back(t.issued);
        state.SetIterationTime(t.total / 1000.0);
    }
    DEDestroyObject(document);
    const double p50 = percentile(times, 0.5);
    const double p95 = percentile(times, 0.95);
    const double floorP50 = percentile(floor, 0.5);
    const double bareP50 = percentile(bare, 0.5);
    state.counters["view_pixels"] = viewPixels.figure;
    state.counters["floor_pixels"] = floorPixels.figure;
    state.counters["bare_pixels"] = barePixels.figure;
    state.counters["view_plane_pixels"] = viewPixels.planes;
    state.counters["floor_calls"] = static_cast<double>(frame.calls.size());
    state.counters["p50_ms"] = p50;
    state.counters["p95_ms"] = p95;
    state.counters["issue_p50_ms"] = percentile(issuedTimes, 0.5);
    state.counters["floor_p50_ms"] = floorP50;
    state.counters["p50_over_floor"] = p50 / floorP50;
    state.counters["bare_p50_ms"] = bareP50;
    state.counters["p50_over_bare"] = p50 / bareP50;
    state.counters["p95_over_budget"] = p95 / kBudgetMs;
}

BENCHMARK(renderView)->Arg(10)->Arg(100)->Arg(1000)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// One curved primitive i of n, placed on a grid over the view.
using CurvedDraw = void (*)(int i, int n, double& runningLength);

std::array<double, 3> gridPlace(int i, int n)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const double step = 2 * kHalf / side;
    return {-kHalf + step * (i % side + 0.5), -kHalf + step * (i / side + 0.5), step / 2.5};
}

// A quarter circle of radius r about c in the plane z = c[2] + h.
std::array<double, 12> quarterCircle(const std::array<double, 3>& c, double r, double h = 0)
{
    const double k = 0.5522847498307936 * r;
    return {c[0] + r, c[1], c[2] + h,     c[0] + r, c[1] + k, c[2] + h,
            c[0] + k, c[1] + r, c[2] + h, c[0],     c[1] + r, c[2] + h};
}

void drawConicArc(int i, int n, double& runningLength)
{
    const auto c = gridPlace(i, n);
    const double r = c[2];
    // Eight ring-tube pieces along a half circle, as the device draws an arc of the stream.
    const double axis[3] = {0, 0, 1};
    for (int k = 0; k < 8; ++k) {
        const double a0 = kPi * k / 8, a1 = kPi * (k + 1) / 8;
        const double p0[3] = {c[0] + r * std::cos(a0), c[1] + r * std::sin(a0), 0};
        const double p1[3] = {c[0] + r * std::cos(a1), c[1] + r * std::sin(a1), 0};
        const double b[3] = {std::cos(a0), std::sin(a0), 0}, e[3] = {std::cos(a1), std::sin(a1), 0};
        de::generateConicSegment(p0, p1, axis, b, e, 3, r / 10, true, true, runningLength, runningLength + r * kPi / 8);
        runningLength += r * kPi / 8;
    }
}

void drawBezierCurve(int i, int n, double& runningLength)
{
    const auto c = gridPlace(i, n);
    const auto q = quarterCircle(c, c[2]);
    de::glRenderBezierCubicCurve(q.data(), c[2] / 10, 3, true, true, &runningLength, 12);
}

void drawConeSheet(int i, int n, double& runningLength)
{
    const auto c = gridPlace(i, n);
    const double r = c[2];
    const auto q = quarterCircle({c[0], c[1], 0}, r, r);
    const double apex[3] = {c[0], c[1], 0};
    // (x - cx)^2 + (y - cy)^2 - z^2, upper triangle by rows.
    const double quadric[16] = {1, 0, 0, -c[0], 0, 1, 0, -c[1], 0, 0, -1, 0, 0, 0, 0, c[0] * c[0] + c[1] * c[1]};
    de::glRenderBezierHalfConeSurface(q.data(), apex, quadric, r / 20, &runningLength, true, true, 15);
}

void drawFrustumSheet(int i, int n, double& runningLength)
{
    const auto c = gridPlace(i, n);
    const double r = c[2];
    const auto q = quarterCircle({c[0], c[1], 0}, r);
    const double along[4] = {0, 0, 1, 0}, plane[4] = {0, 0, 1, -r};
    const double quadric[16] = {1, 0, 0, -c[0], 0, 1, 0, -c[1], 0, 0, 0, 0, 0, 0, 0, c[0] * c[0] + c[1] * c[1] - r * r};
    de::glRenderBezierFrustumSurface(q.data(), along, plane, quadric, r / 20, &runningLength, true, true, 12);
}

void setUpCurvedFrame()
{
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalf * 4 / 3, kHalf * 4 / 3, -kHalf, kHalf, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(kTiltDegrees / 2, 1, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColor4ub(kPlaneColour.r, kPlaneColour.g, kPlaneColour.b, kPlaneColour.a);
}

void drawCurved(CurvedDraw draw, int n)
{
    setUpCurvedFrame();
    double runningLength = 0;
    for (int i = 0; i < n; ++i)
        draw(i, n, runningLength);
}

void renderCurved(benchmark::State& state, CurvedDraw draw)
{
    const int n = static_cast<int>(state.range(0));
    const Recording strips = record([&] { drawCurved(draw, n); });
    const std::vector<double> floor = frames([&] { replay(strips); });
    const DrawnPixels floorPixels = drawnPixels();
    for (int i = 0; i < kWarmUp; ++i)
        frameMs([&] { drawCurved(draw, n); });
    const DrawnPixels drawnByRenderer = drawnPixels();
    if (!strips.replayable)
        state.SkipWithError("the drawing cannot be issued again");
    else if (floorPixels.figure == 0 || drawnByRenderer.figure == 0)
        state.SkipWithError("a side drew nothing");
    std::vector<double> times;
    for (auto _ : state) {
        const FrameTime t = timeFrame([&] { drawCurved(draw, n); });
        times.push_back(t.total);
        state.SetIterationTime(t.total / 1000.0);
    }
    const double p50 = percentile(times, 0.5);
    const double floorP50 = percentile(floor, 0.5);
    state.counters["strips"] = static_cast<double>(strips.begins);
    state.counters["vertices"] = static_cast<double>(strips.vertices);
    state.counters["drawn_pixels"] = drawnByRenderer.figure;
    state.counters["floor_pixels"] = floorPixels.figure;
    state.counters["p50_ms"] = p50;
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["floor_p50_ms"] = floorP50;
    state.counters["p50_over_floor"] = p50 / floorP50;
}

void conicArcs(benchmark::State& state)
{
    renderCurved(state, drawConicArc);
}
void bezierCurves(benchmark::State& state)
{
    renderCurved(state, drawBezierCurve);
}
void coneSheets(benchmark::State& state)
{
    renderCurved(state, drawConeSheet);
}
void frustumSheets(benchmark::State& state)
{
    renderCurved(state, drawFrustumSheet);
}

BENCHMARK(conicArcs)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bezierCurves)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(coneSheets)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frustumSheets)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Without a display the bench runs itself again under one of its own.
void needDisplay(char** argv)
{
    if (std::getenv("DISPLAY"))
        return;
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
    for (char** a = argv; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    needDisplay(argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject framebuffer(kWidth, kHeight, fboFormat);
    framebuffer.bind();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    if (!bench::startEngine())
        return 1;
    planeProc = DEGetClassMessageProc(ui::geometry::plane3);
    lensProc = DEGetClassMessageProc(ui::geometry::lens);
    DERegisterClass(kStyledPlane, ui::geometry::plane3, 0, styledPlaneProc);
    DERegisterClass(kFixedLens, ui::geometry::lens, 0, fixedLensProc);

    bench::runBenchmarks(argc, argv, nullptr);
    de::releaseGLContextData();
    DETerminate();
    return 0;
}
