// The net view, the text view and the lights of a 3D view on a real context: what they draw,
// read back as pixels, and what their selection passes store in a pick vector. The net is a
// scripted stand-in of the geometry module's polyhedral net over a kernel net of our own making.
#include "de-test/text-interface-double.h"
#include "de/de-geometry-records.h"
#include "rendering/net-view-rendering.h"
#include "rendering/render-fixture.h"

#include <GL/gl.h>

#include <memory>

namespace ui::test {
namespace {

using Rgb = std::array<int, 3>;

// A framebuffer of its own size for views larger than the fixture's.
class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height)
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
        framebuffer->bind();
        glViewport(0, 0, width, height);
    }

    // Draws (or picks) the box through the traversal.
    bool render(DEBoxHierarchy* box, DEPickVector* pv = nullptr, int x = 0, int y = 0, int size = 0, int flags = 0)
    {
        DERenderDocumentWorkspace r{};
        r.box = box;
        r.zoom = 1;
        r.clipX = pv ? x - size / 2 : 0;
        r.clipY = pv ? y - size / 2 : 0;
        r.clipWidth = pv ? size : width;
        r.clipHeight = pv ? size : height;
        r.height = height;
        r.pickVector = pv;
        r.flags = flags;
        const bool drawn = de::renderWorkspaceNode(&r);
        if (!pv) {
            pixels.resize(static_cast<size_t>(width) * height * 4);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        return drawn;
    }

    // y counted from the top.
    Rgb at(int x, int y) const
    {
        const unsigned char* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    int count(Rgb colour) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += at(x, y) == colour;
        return n;
    }

    // The box of the pixels unlike the background inside the view's frame: left, top, right,
    // bottom.
    std::array<int, 4> inked(Rgb background) const
    {
        std::array<int, 4> box{width, height, -1, -1};
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x)
                if (at(x, y) != background)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }

    int width, height;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::vector<unsigned char> pixels;
};

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kRed = {255, 0, 0};

class NetViewTest : public RenderNodeTest {
protected:
    void SetUp() override
    {
        RenderNodeTest::SetUp();
        mk = DEGetMathKernelInstance();
        ASSERT_NE(mk, nullptr);
        answer(cls::polynet3, geometry::get_polynet3_info, [this](sDEObject* object, void* data) {
            auto* info = static_cast<DEPolynet3Info*>(data);
            info->handle = kernelNets.at(object);
            return 1;
        });
        answer(cls::polynet3, de::id::get_graphic_attributes, [](sDEObject*, void* data) {
            auto* a = static_cast<DEGraphicAttributes*>(data);
            a->surfaceColors[0] = DERGBA{255, 0, 0, 255};
            a->curveColor = DERGBA{0, 0, 0, 255};
            return 1;
        });
    }

    void TearDown() override
    {
        for (auto& [object, net] : kernelNets)
            mk->DestroyNet3(net);
        RenderNodeTest::TearDown();
    }

    // A defined net of the box from the origin to the corner.
    sDEObject* boxNet(double x, double y, double z)
    {
        sMKPoint3* a = mk->CreatePoint3();
        sMKPoint3* b = mk->CreatePoint3();
        const double origin[4] = {0, 0, 0, 1}, corner[4] = {x, y, z, 1};
        mk->SetPointDoubleCoordinates3(origin, a);
        mk->SetPointDoubleCoordinates3(corner, b);
        sMKNet3* net = mk->CreateNet3();
        EXPECT_EQ(mk->GetXYZBoxByTwoPoints3(a, b, net), 3);
        mk->DestroyPoint3(a);
        mk->DestroyPoint3(b);
        sDEObject* object = make(cls::polynet3);
        DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
        kernelNets[object] = net;
        return object;
    }

    sDEObject* netView(double width, double height, sDEObject* net)
    {
        sDEObject* view = make(id::gnetview3);
        DEViewValues values{width, height, 0, 0, false};
        DEProcessMessage(view, id::set_view_values, &values);
        if (net)
            DESetAttribute(view, id::target_polynet, 1, &net);
        return view;
    }

    const DEMathKernel* mk = nullptr;
    std::map<sDEObject*, sMKNet3*> kernelNets;
};

TEST_F(NetViewTest, ABoxNetIsFilledAndCentredInItsView)
{
    sDEObject* net = boxNet(1, 1, 1);
    sDEObject* view = netView(8, 6, net);
    Canvas canvas(400, 300);
    DEBoxHierarchy box{0, 0, 400, 300, view, nullptr, nullptr, nullptr};
    ASSERT_TRUE(canvas.render(&box));
    // Inside the view's frame, which takes its outermost pixels.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{398, 1}, std::pair{1, 298}, std::pair{398, 298}})
        EXPECT_EQ(canvas.at(x, y), kWhite) << x << "," << y;
    const int red = canvas.count(kRed);
    EXPECT_GE(red, 11000);
    EXPECT_LE(red, 14000);
    const auto inked = canvas.inked(kWhite);
    EXPECT_NEAR((inked[0] + inked[2]) / 2.0, 199.5, 3);
    EXPECT_NEAR((inked[1] + inked[3]) / 2.0, 149.5, 3);
}

TEST_F(NetViewTest, ALongNetLiesAlongTheLongerSideOfItsView)
{
    sDEObject* net = boxNet(1, 1, 6);
    for (auto [w, h] : {std::pair{16.0, 6.0}, std::pair{6.0, 16.0}}) {
        Canvas canvas(static_cast<int>(w * 20), static_cast<int>(h * 20));
        DEBoxHierarchy box{0, 0, canvas.width, canvas.height, netView(w, h, net), nullptr, nullptr, nullptr};
        ASSERT_TRUE(canvas.render(&box));
        const auto inked = canvas.inked(kWhite);
        const int width = inked[2] - inked[0], height = inked[3] - inked[1];
        EXPECT_EQ(width > height, w > h) << w << " x " << h << ": " << width << " x " << height;
    }
}

TEST_F(NetViewTest, APickOnAFaceTakesTheNetAndABlankViewPicksNothing)
{
    sDEObject* net = boxNet(1, 1, 1);
    sDEObject* view = netView(8, 6, net);
    Canvas canvas(400, 300);
    DEBoxHierarchy box{0, 0, 400, 300, view, nullptr, nullptr, nullptr};
    DEPickVector pv = pickVector(10);
    ASSERT_TRUE(canvas.render(&box, &pv, 200, 150, 3));
    ASSERT_EQ(pv.n, 1);
    EXPECT_EQ(pv.entries[0].kind, 21);
    EXPECT_EQ(pv.entries[0].objects[0], net);

    pv = pickVector(10);
    canvas.render(&box, &pv, 5, 5, 3);
    EXPECT_EQ(pv.n, 0);

    // Without a net, or with one that is not defined, there is nothing to show, and no failure.
    sDEObject* empty = netView(8, 6, nullptr);
    DEGLRenderView rv{&box, 1, nullptr, 0};
    EXPECT_EQ(DEProcessMessage(empty, id::glrender_view, &rv), 0);
    DESetObjectStateBits(net, DE_STATE_DEFINED, 0);
    EXPECT_EQ(DEProcessMessage(view, id::glrender_view, &rv), 0);
    EXPECT_EQ(DEProcessMessage(view, id::glrender_view, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/gnetview3", L"rv != 0"));
}

TEST_F(NetViewTest, SegmentsHaveRoundEndsAndNoLengthDrawsNothing)
{
    const double p0[2] = {0, 0}, p1[2] = {1, 0};
    gl::startRecording();
    de::glRender2DSegment(p0, p1, 0.05, 8);
    auto calls = gl::stopRecording();
    ASSERT_EQ(gl::named(calls, "glBegin").size(), 3u);
    // A quad, then two fans of a centre and 17 rim vertices.
    EXPECT_EQ(gl::named(calls, "glVertex2d").size(), 4u + 2 * 18);
    gl::startRecording();
    de::glRender2DSegment(p0, p0, 0.05, 8);
    EXPECT_TRUE(gl::stopRecording().empty());
}

class TextViewTest : public RenderNodeTest {
protected:
    void SetUp() override
    {
        RenderNodeTest::SetUp();
        registerTextInterfaceDouble();
        textInterface().plainInk = de::testing::Rgba{255, 0, 0, 255};
        view = make(id::tview);
        DEViewValues values{4, 2, 0, 0, false};
        DEProcessMessage(view, id::set_view_values, &values);
        text = make(de::id::engine_class_2161);
        DESetAttribute(view, id::in_text, 1, &text);
        sTKHandle* handle = nullptr;
        ASSERT_EQ(DEProcessMessage(text, de::id::get_text_handle, &handle), 1);
        textInterface().text(handle)->width = 150;
        textInterface().text(handle)->height = 40;
    }

    // 50 pixels a cm.
    DEBoxHierarchy box() { return {0, 0, 200, 100, view, nullptr, nullptr, nullptr}; }

    sDEObject* view = nullptr;
    sDEObject* text = nullptr;
};

TEST_F(TextViewTest, TheTextIsInkedFromTheTopOfTheViewAndTheRestShowsTheBackground)
{
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    // Inside the view's frame, which takes its outermost pixels.
    for (int y : {1, 20, 39})
        EXPECT_EQ(pixel(100, y), (std::array<int, 4>{255, 0, 0, 255})) << y;
    for (int y : {40, 70, 98})
        EXPECT_EQ(pixel(100, y), (std::array<int, 4>{255, 255, 255, 255})) << y;

    // Texts left to the printer's device: the background only.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    r = request(&b, 8);
    gl::startRecording();
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    EXPECT_TRUE(gl::named(gl::stopRecording(), "glDrawPixels").empty());
    EXPECT_EQ(pixel(100, 20), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(TextViewTest, APickAsksForTheElementUnderThePointerAndTakesItsObject)
{
    std::vector<sDEObject*> inputs;
    for (int i = 0; i < 8; ++i)
        inputs.push_back(make(cls::recorded_object));
    DESetAttribute(text, de::id::in_objects, static_cast<int>(inputs.size()), inputs.data());
    textInterface().pickedElement = 7;
    DEBoxHierarchy b = box();
    DEPickVector pv = pickAt(&b, 30, 12);
    ASSERT_FALSE(textInterface().picks.empty());
    EXPECT_EQ(textInterface().picks.back().x, 30);
    EXPECT_EQ(textInterface().picks.back().y, 12);
    ASSERT_EQ(pv.n, 1);
    EXPECT_EQ(pv.entries[0].kind, 28);
    EXPECT_EQ(pv.entries[0].objects[0], inputs[7]);

    // An element that names no input and no member of the document picks nothing.
    textInterface().pickedElement = 99999;
    pv = pickAt(&b, 30, 12);
    EXPECT_EQ(pv.n, 0);
}

// A view drawn into a box a whole number of pixels wide lays its text out in every one of them.
// A tooltip's view is as wide as its text measured in pixels, one unit a pixel: a single pixel
// fewer wraps the last word onto a second line that the box, one line high, cuts away. A
// document's text view, in cm, gets its box's whole width at every zoom the same way.
TEST_F(TextViewTest, TheTextIsLaidOutInTheWholeBoxItIsDrawnIn)
{
    constexpr double kPixelsPerCm = 96 / 2.54;
    struct Case {
        const char* what;
        double pixelsPerUnit;
        double zoom;
        int lineHeight;
    };
    const Case cases[] = {
        {"tooltip", 1, 1, 14},
        {"tooltip in a larger font", 1, 1, 17},
        {"text view at 50 %", kPixelsPerCm / 2, 0.5, 7},
        {"text view at 100 %", kPixelsPerCm, 1, 14},
        {"text view at 150 %", kPixelsPerCm * 1.5, 1.5, 21},
        {"text view at 200 %", kPixelsPerCm * 2, 2, 28},
        {"text view at 400 %", kPixelsPerCm * 4, 4, 56},
    };
    Canvas canvas(400, 80);
    sTKHandle* handle = nullptr;
    ASSERT_EQ(DEProcessMessage(text, de::id::get_text_handle, &handle), 1);
    de::testing::FakeText& measured = *textInterface().text(handle);
    // Only the sizes handed to the text kernel count here, not the pixels.
    textInterface().answers[de::id::tk_get_bitmap] = 0;
    int failures = 0;
    for (const Case& c : cases) {
        // Every width a tooltip's text can measure: it is laid out in at most 300 pixels.
        for (int width = 1; width <= 300; ++width) {
            measured.width = width;
            measured.height = c.lineHeight;
            DEViewValues values{width / c.pixelsPerUnit, c.lineHeight / c.pixelsPerUnit, 0, 0, false};
            DEProcessMessage(view, id::set_view_values, &values);
            // How much of the box the window shows changes the projection too.
            for (int shown : {400, width / 2 + 1}) {
                DEBoxHierarchy b{0, 10, width, c.lineHeight, view, nullptr, nullptr, nullptr};
                DERenderDocumentWorkspace r{};
                r.box = &b;
                r.zoom = c.zoom;
                r.clipWidth = shown;
                r.clipHeight = canvas.height;
                r.height = canvas.height;
                textInterface().layoutWidths.clear();
                textInterface().renders.clear();
                ASSERT_TRUE(de::renderWorkspaceNode(&r));
                ASSERT_EQ(textInterface().layoutWidths.size(), 1u);
                ASSERT_EQ(textInterface().renders.size(), 1u);
                const DETKRenderText& drawn = textInterface().renders[0];
                const bool whole = textInterface().layoutWidths[0] == width && drawn.clipWidth == width
                                   && drawn.clipHeight == c.lineHeight;
                EXPECT_TRUE(whole) << c.what << ": a text " << width << " x " << c.lineHeight << " with " << shown
                                   << " pixels shown is laid out in "
                                   << textInterface().layoutWidths[0] << " and drawn in " << drawn.clipWidth
                                   << " x " << drawn.clipHeight;
                failures += !whole;
                if (failures > 10)
                    FAIL() << "and more";
            }
        }
    }
}

TEST_F(TextViewTest, AViewWithoutATextHasNothingToShowAndKeepsItsFont)
{
    sDEObject* bare = make(id::tview);
    DETViewInfo info{};
    EXPECT_EQ(DEProcessMessage(bare, id::get_tview_info, &info), 0);
    EXPECT_EQ(DEProcessMessage(view, id::get_tview_info, &info), 1);
    EXPECT_EQ(info.text, text);
    DEBoxHierarchy b{0, 0, 200, 100, bare, nullptr, nullptr, nullptr};
    DERenderDocumentWorkspace r = request(&b);
    EXPECT_TRUE(de::renderWorkspaceNode(&r));

    const DEFontInfo font{L"Serif", 14, 2};
    EXPECT_EQ(DEProcessMessage(view, id::set_default_font, const_cast<DEFontInfo*>(&font)), 1);
    const DEFontInfo noFamily{nullptr, 20, 0};
    EXPECT_EQ(DEProcessMessage(view, id::set_default_font, const_cast<DEFontInfo*>(&noFamily)), 0);
    DEProcessMessage(view, id::get_tview_info, &info);
    EXPECT_EQ(std::wstring(info.font.family), L"Serif");
    EXPECT_EQ(info.font.point, 14);
    EXPECT_EQ(info.font.style, 2);
}

class LightsTest : public RenderNodeTest {};

TEST_F(LightsTest, BlackLightsOfTheViewDrawALitPlaneDarker)
{
    sDEObject* view = make3DView(10, 10);
    makeDrawable({surfaceAttributes({200, 200, 200, 255}), 3, [](DEGraphicDevice& d) { sendSquare(d, 0, 3); }});
    DEBoxHierarchy b{0, 0, 100, 100, view, nullptr, nullptr, nullptr};
    auto meanOfPlane = [&] {
        DERenderDocumentWorkspace r = request(&b);
        EXPECT_TRUE(de::renderWorkspaceNode(&r));
        double sum = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 30; x < 70; ++x) {
                const auto p = pixel(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (40 * 40 * 3);
    };
    const double lit = meanOfPlane();
    for (const wchar_t* key : {L"default_main_light", L"default_frontal_light"}) {
        sDEObject* light = make(id::light, view);
        name(light, key);
    }
    const double dark = meanOfPlane();
    EXPECT_LT(dark, lit - 20) << lit;
}

} // namespace
} // namespace ui::test
