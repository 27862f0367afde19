// An OpenGL 2.1 compatibility context with a framebuffer of its own, current for each test; the
// recording layer over the library's OpenGL calls; drawable objects of the tests' own, which draw
// what a test scripts through the device they are handed; and 3D views over transformations and a
// lens of the tests' own.
#ifndef KX3DE_INTERFACE_TESTS_GL_FIXTURE_H
#define KX3DE_INTERFACE_TESTS_GL_FIXTURE_H

#include "ids/geometry-ids.h"
#include "interface-fixture.h"
#include "rendering/gl-context-data.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ui::test {

namespace gl {

// One OpenGL call and its arguments as doubles.
struct Call {
    std::string name;
    std::vector<double> args;
};

void startRecording();
std::vector<Call> stopRecording();

inline std::vector<Call> named(const std::vector<Call>& calls, const std::string& name)
{
    std::vector<Call> found;
    for (const Call& c : calls)
        if (c.name == name)
            found.push_back(c);
    return found;
}

} // namespace gl

namespace cls {
constexpr int drawable = 7110;
constexpr int transfo3 = geometry::transfo3;
constexpr int lens = geometry::lens;
} // namespace cls

// What a drawable object answers and draws.
struct Drawable {
    DEGraphicAttributes attributes{};
    int rank = 3;
    std::function<void(DEGraphicDevice&)> draw;
};

inline std::map<sDEObject*, Drawable>& drawables()
{
    static std::map<sDEObject*, Drawable> all;
    return all;
}

// Sends one primitive of the kernel's stream: its begin, its vertices (4 doubles each, with their
// texture coordinates and flags) and its end.
struct StreamVertex {
    std::array<double, 4> point;
    std::array<double, 2> texture{};
    int flag = 0;
};

inline void sendPrimitive(DEGraphicDevice& device, int kind, const std::vector<StreamVertex>& vertices, int index = 0)
{
    const MKGraphicDevice& mk = device.mkDevice;
    const MKGraphicDeviceData begin{1, kind, index, nullptr, nullptr};
    mk.process(mk.context, &begin);
    for (const StreamVertex& v : vertices) {
        const MKGraphicDeviceData vertex{3, v.flag, 0, v.point.data(), v.texture.data()};
        mk.process(mk.context, &vertex);
    }
    const MKGraphicDeviceData end{2, 0, 0, nullptr, nullptr};
    mk.process(mk.context, &end);
}

// A square from -half to half in x and y at height z, as two triangles, when the device draws
// surfaces.
inline void sendSquare(DEGraphicDevice& device, double z, double half)
{
    if (!(device.mkDevice.flags & 4))
        return;
    sendPrimitive(device, 3, {{{-half, -half, z, 1}}, {{half, -half, z, 1}}, {{half, half, z, 1}}});
    sendPrimitive(device, 3, {{{-half, -half, z, 1}}, {{half, half, z, 1}}, {{-half, half, z, 1}}});
}

// The attributes of an opaque surface in one colour.
inline DEGraphicAttributes surfaceAttributes(DERGBA colour, int layer = 1)
{
    DEGraphicAttributes a{};
    a.mask = 128 | 512 | 256;
    a.surfaceStyle = 1;
    a.surfaceColors[0] = colour;
    a.surfaceColorCount = 1;
    a.surfaceThickness = 0;
    a.layer = layer;
    return a;
}

class GLTest : public InterfaceTest {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<cls::drawable>(de::id::geometric_object));
        // Not geometric objects: the view's own transformations and lens draw nothing.
        ASSERT_TRUE(registerScripted<cls::transfo3>(de::id::object));
        ASSERT_TRUE(registerScripted<cls::lens>(de::id::object));
        answer(cls::drawable, de::id::get_graphic_attributes, [](sDEObject* object, void* data) {
            auto* a = static_cast<DEGraphicAttributes*>(data);
            const int mode = a->mode;
            *a = drawables()[object].attributes;
            a->mode = mode;
            return 1;
        });
        answer(cls::drawable, de::id::get_pick_rank, [](sDEObject* object, void*) { return drawables()[object].rank; });
        answer(cls::drawable, de::id::render, [](sDEObject* object, void* data) {
            if (auto& d = drawables()[object]; d.draw)
                d.draw(*static_cast<DEGraphicDevice*>(data));
            return 0;
        });
        answer(cls::transfo3, geometry::get_transfo3_double_value, [](sDEObject*, void* data) {
            std::memcpy(data, identity.data(), sizeof(double) * 16);
            return 1;
        });
        answer(cls::lens, geometry::get_lens_matrix, [this](sDEObject*, void* data) {
            std::memcpy(data, lensMatrix.data(), sizeof(double) * 16);
            return 1;
        });

        QSurfaceFormat format;
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        surface = new QOffscreenSurface;
        surface->setFormat(format);
        surface->create();
        context = new QOpenGLContext;
        context->setFormat(format);
        ASSERT_TRUE(context->create());
        ASSERT_TRUE(context->makeCurrent(surface));
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        framebuffer = new QOpenGLFramebufferObject(kWidth, kHeight, fboFormat);
        ASSERT_TRUE(framebuffer->bind());
        glViewport(0, 0, kWidth, kHeight);
    }

    void TearDown() override
    {
        // What the context keeps goes with it, released while it is current.
        if (context && context->makeCurrent(surface))
            de::releaseGLContextData();
        delete framebuffer;
        if (context)
            context->doneCurrent();
        delete context;
        delete surface;
        drawables().clear();
        InterfaceTest::TearDown();
    }

    // The colour of a pixel, y counted from the top.
    std::array<int, 4> pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    sDEObject* makeDrawable(Drawable d, sDEObject* owner = nullptr)
    {
        sDEObject* object = make(cls::drawable, owner);
        DEAssignID(object);
        drawables()[object] = std::move(d);
        return object;
    }

    sDEObject* makeLayer(int number)
    {
        sDEObject* layer = make(de::id::layer);
        parseElement(layer, de::id::value, std::to_wstring(number).c_str());
        return layer;
    }

    // A 3D view width x height cm showing the layers, with identity transformations and the lens.
    sDEObject* make3DView(double width, double height, std::vector<int> layers = {1})
    {
        sDEObject* view = make(id::gview3);
        DEViewValues values{width, height, 0, 0, false};
        DEProcessMessage(view, id::set_view_values, &values);
        std::vector<sDEObject*> layerObjects;
        for (int number : layers)
            layerObjects.push_back(makeLayer(number));
        DESetAttribute(view, id::layers, static_cast<int>(layerObjects.size()), layerObjects.data());
        for (int attribute : {id::projection, id::clipping, id::surface_clipping}) {
            sDEObject* t = make(cls::transfo3);
            DESetAttribute(view, attribute, 1, &t);
        }
        sDEObject* l = make(cls::lens);
        DESetAttribute(view, id::optics, 1, &l);
        return view;
    }

    static constexpr std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Orthographic: x and y as they are, z from 10 (near) to -10 (far).
    std::array<double, 16> lensMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};

    QOffscreenSurface* surface = nullptr;
    QOpenGLContext* context = nullptr;
    QOpenGLFramebufferObject* framebuffer = nullptr;
};

} // namespace ui::test

#endif
