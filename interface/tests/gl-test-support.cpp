// What the OpenGL tests share: the Qt application their contexts need, made when the tests run and
// not when they are only listed, and a recording layer over the OpenGL calls the library makes.
// The library's objects are linked into the test program, so its calls bind to the definitions
// below, which note the call when recording is on and forward it to OpenGL.
#include "gl-fixture.h"

#include <GL/gl.h>
#include <QGuiApplication>

#include <dlfcn.h>

namespace ui::test::gl {

namespace {

bool recording = false;
std::vector<Call> calls;

void note(const char* name, std::initializer_list<double> args)
{
    if (recording)
        calls.push_back({name, std::vector<double>(args)});
}

template <class F>
F next(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*));
    void* symbol = dlsym(RTLD_NEXT, name);
    F f;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Mesa unmaps its driver when the display closes, and what the driver keeps until then
        // would be reported under whatever library later takes its addresses. Kept mapped, it is
        // reported under its own name, which the leak suppressions cover.
        for (const char* driver : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(driver, RTLD_LAZY | RTLD_NODELETE);
        static int argc = 1;
        static char name[] = "interface-gl-tests";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
    }

private:
    QGuiApplication* app = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

void startRecording()
{
    calls.clear();
    recording = true;
}

std::vector<Call> stopRecording()
{
    recording = false;
    return std::move(calls);
}

} // namespace ui::test::gl

using ui::test::gl::next;
using ui::test::gl::note;

#define FORWARD(name, params, args, ...)                                                                               \
    extern "C" void name params                                                                                        \
    {                                                                                                                  \
        note(#name, {__VA_ARGS__});                                                                                    \
        static const auto f = next<void(*) params>(#name);                                                             \
        f args;                                                                                                        \
    }

FORWARD(glBegin, (GLenum mode), (mode), double(mode))
FORWARD(glEnd, (), ())
FORWARD(glVertex2d, (GLdouble x, GLdouble y), (x, y), x, y)
FORWARD(glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), x, y, z)
FORWARD(glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), x, y, z)
FORWARD(glTexCoord1d, (GLdouble s), (s), s)
FORWARD(glTexCoord2d, (GLdouble s, GLdouble t), (s, t), s, t)
FORWARD(glCallList, (GLuint list), (list), double(list))
FORWARD(glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a), double(r), double(g), double(b),
        double(a))
FORWARD(glEnable, (GLenum cap), (cap), double(cap))
FORWARD(glDisable, (GLenum cap), (cap), double(cap))
FORWARD(glLoadName, (GLuint name), (name), double(name))
FORWARD(glRasterPos3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), x, y, z)
FORWARD(glBitmap,
        (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
         const GLubyte* bitmap),
        (width, height, xorig, yorig, xmove, ymove, bitmap), double(width), double(height), xorig, yorig, xmove, ymove)
FORWARD(glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),
        (width, height, format, type, pixels), double(width), double(height), double(format), double(type))
FORWARD(glPixelTransferf, (GLenum name, GLfloat value), (name, value), double(name), value)
