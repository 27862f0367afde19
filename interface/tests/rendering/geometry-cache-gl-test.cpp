// The drawings a context keeps of a 3D view's objects: frames drawn from them against frames drawn
// afresh, what makes an object drawn afresh again, what is never kept, and what goes when it is
// no longer drawn.
#include "de-test/text-interface-double.h"
#include "frame-figure.h"
#include "rendering/geometry-cache.h"
#include "rendering/render-fixture.h"

#include <GL/gl.h>

namespace ui::test {
namespace {

using frame_figure::pixelsApart;

constexpr DERGBA kRed = {200, 30, 30, 255};
constexpr DERGBA kBlue = {40, 60, 200, 255};

DEGraphicAttributes pointAttributes(int style, DERGBA colour)
{
    DEGraphicAttributes a{};
    a.mask = 1 | 2 | 4;
    a.pointStyle = style;
    a.size = 0.25;
    a.pointColor = colour;
    return a;
}

DEGraphicAttributes curveAttributes(int style, DERGBA colour)
{
    DEGraphicAttributes a{};
    a.mask = 8 | 16 | 32;
    a.curveStyle = style;
    a.curveWidth = 0.12;
    a.curveColor = colour;
    return a;
}

DEGraphicAttributes patternAttributes(int style, double thickness)
{
    DEGraphicAttributes a = surfaceAttributes(kBlue);
    a.surfaceStyle = style;
    a.surfaceThickness = thickness;
    return a;
}

// A segment across the view at height y, its texture running along it; flag 3 puts arrowheads on.
void sendSegment(DEGraphicDevice& d, double y, int flag = 0)
{
    if (d.mkDevice.flags & 2)
        sendPrimitive(d, 2, {{{-4.5, y, 0, 1}, {0, 0}}, {{4.5, y, 0, 1}, {9, 0}, flag}});
}

void sendTriangle(DEGraphicDevice& d, double x0, double y0, double side, double z)
{
    if (d.mkDevice.flags & 4)
        sendPrimitive(d, 3, {{{x0, y0, z, 1}, {0, 0}}, {{x0 + side, y0, z, 1}, {side, 0}},
                             {{x0, y0 + side, z, 1}, {0, side}}});
}

// A conic arc of one piece, as the kernel streams one: the completing vertex carries the piece.
void sendArc(DEGraphicDevice& d)
{
    if (!(d.mkDevice.flags & 2))
        return;
    const double piece[9] = {-4.5, -4.5, 0, -3.5, -3.0, 0, -2.5, -4.5, 0};
    const double lengths[2] = {0, 3};
    const MKGraphicDevice& mk = d.mkDevice;
    const MKGraphicDeviceData records[] = {
        {1, 10, 0, nullptr, nullptr}, {3, 1, 0, piece, lengths}, {2, 0, 0, nullptr, nullptr}};
    for (const MKGraphicDeviceData& r : records)
        mk.process(mk.context, &r);
}

class GeometryCacheTest : public RenderNodeTest {
protected:
    void SetUp() override
    {
        RenderNodeTest::SetUp();
        view = make3DView(10, 10, {1, 2});
    }

    static de::GeometryCache& cache() { return *de::gGLContextDataMap.getContextData()->geometry; }
    // The list of the unit tube that fresh segments are drawn with.
    static double unitTube() { return de::gGLContextDataMap.getContextData()->listBase + 8; }

    // The view fills a box of 200 x 200 pixels: 20 pixels a cm.
    std::vector<unsigned char> frame()
    {
        DEBoxHierarchy box{20, 0, 200, 200, view, nullptr, nullptr, nullptr};
        DERenderDocumentWorkspace r = request(&box);
        EXPECT_TRUE(de::renderWorkspaceNode(&r));
        return gl->picture();
    }

    std::vector<unsigned char> freshFrame()
    {
        cache().enabled = false;
        auto picture = frame();
        cache().enabled = true;
        return picture;
    }

    // A drawing of every kind of primitive the device draws, in every style that draws
    // differently, part of it behind a square that shows it faded.
    void makeFigure()
    {
        for (int style : {2, 3, 1})
            makeDrawable({pointAttributes(style, kRed), 3, [style](DEGraphicDevice& d) {
                              if (d.mkDevice.flags & 1)
                                  sendPrimitive(d, 1, {{{-5.0 + style * 1.5, 4.2, 0, 1}}});
                          }});
        for (int style : {1, 2, 3, 4})
            makeDrawable({curveAttributes(style, kRed), 3, [style](DEGraphicDevice& d) { sendSegment(d, 4 - style, style == 1 ? 3 : 0); }});
        sDEObject* greyed = makeDrawable({curveAttributes(1, kRed), 3, [](DEGraphicDevice& d) { sendSegment(d, -0.6); }});
        DESetObjectStateBits(greyed, 16, 16);
        // A colour of alpha 0 draws nothing, plain or patterned.
        makeDrawable({curveAttributes(1, {0, 200, 0, 0}), 3, [](DEGraphicDevice& d) { sendSegment(d, -1.2); }});
        makeDrawable({patternAttributes(1, 0.1), 3, [](DEGraphicDevice& d) { sendTriangle(d, -4.5, -4, 2.5, -1); }});
        makeDrawable({patternAttributes(3, 0), 3, [](DEGraphicDevice& d) { sendTriangle(d, -1.5, -4, 2.5, -1); }});
        DEGraphicAttributes stippled = patternAttributes(1, 0);
        stippled.layer = 2;
        makeDrawable({stippled, 3, [](DEGraphicDevice& d) { sendTriangle(d, 1.5, -2.5, 2, 1); }});
        makeDrawable({patternAttributes(1, 0), 3, [](DEGraphicDevice& d) {
                          if (d.mkDevice.flags & 4)
                              sendPrimitive(d, 9, {{{2.5, -4, 0, 0.8}}, {{0, 0, 0, 0}}});
                      }});
        makeDrawable({curveAttributes(2, kBlue), 3, [](DEGraphicDevice& d) { sendArc(d); }});
        makeDrawable({curveAttributes(1, kBlue), 3, [](DEGraphicDevice& d) {
                          if (d.mkDevice.flags & 2)
                              sendPrimitive(d, 13, {{{0.5, -4.8, 0, 1}, {0, 0}}, {{1.5, -4.2, 0, 1}, {1, 0}},
                                                    {{3.5, -4.8, 0, 1}, {3, 0}, 1}});
                      }});
        // In front of the right half of the segments: what lies behind it shows faded.
        makeDrawable({surfaceAttributes({250, 250, 120, 255}), 3, [](DEGraphicDevice& d) { sendSquare(d, 2, 0); }});
    }

    sDEObject* view = nullptr;
};

TEST_F(GeometryCacheTest, FramesFromKeptDrawingsShowWhatFreshFramesShow)
{
    makeFigure();
    const auto fresh = freshFrame();
    // The first frame records, the second compiles, the third draws what the second compiled.
    for (int n = 1; n <= 3; ++n)
        EXPECT_LE(pixelsApart(frame(), fresh), frame_figure::kRoundingPixels) << "frame " << n;
    EXPECT_GT(cache().size(), 0u);
    // A frame from kept drawings issues their lists and no vertex but those of the view's frame.
    gl::startRecording();
    frame();
    const auto calls = gl::stopRecording();
    EXPECT_EQ(gl::named(calls, "glBegin").size(), gl::named(calls, "glBegin", GL_LINE_LOOP).size());
    EXPECT_FALSE(gl::named(calls, "glCallList").empty());
    EXPECT_LE(pixelsApart(gl->picture(), fresh), frame_figure::kRoundingPixels);
}

TEST_F(GeometryCacheTest, AnObjectIsDrawnAfreshWhenItsValueLookOrStateChanges)
{
    double y = 1;
    sDEObject* segment = makeDrawable({curveAttributes(1, kRed), 3, [&y](DEGraphicDevice& d) { sendSegment(d, y); }});
    makeDrawable({pointAttributes(2, kBlue), 3, [](DEGraphicDevice& d) {
                      if (d.mkDevice.flags & 1)
                          sendPrimitive(d, 1, {{{0, -2, 0, 1}}});
                  }});
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"value", [&] { y = -3; }},
        {"colour", [&] { drawables()[segment].attributes.curveColor = kBlue; }},
        {"style", [&] { drawables()[segment].attributes.curveStyle = 2; }},
        {"width", [&] { drawables()[segment].attributes.curveWidth = 0.3; }},
        {"hidden", [&] { DESetObjectStateBits(segment, 256, 256); }},
    };
    for (const Change& c : changes) {
        for (int n = 0; n < 3; ++n)
            frame();
        const auto before = gl->picture();
        c.apply();
        const auto after = frame();
        EXPECT_GT(pixelsApart(after, before), 0) << c.what;
        EXPECT_LE(pixelsApart(after, freshFrame()), frame_figure::kRoundingPixels) << c.what;
    }
}

TEST_F(GeometryCacheTest, HighlightedTextedAndEverChangingObjectsAreNotKept)
{
    double y = 0;
    makeDrawable({curveAttributes(1, kRed), 3, [&y](DEGraphicDevice& d) { sendSegment(d, y += 0.1); }});
    sDEObject* highlighted = makeDrawable({curveAttributes(1, kRed), 3, [](DEGraphicDevice& d) { sendSegment(d, 2); }});
    DESetObjectStateBits(highlighted, 8, 8);
    registerTextInterfaceDouble();
    sTKHandle* text = textInterface().makeText(20, 10);
    double anchor[4] = {0, -2, 0, 1};
    // A text between two segments: drawn in its place, the segments before and after it.
    makeDrawable({curveAttributes(1, kBlue), 3, [&](DEGraphicDevice& d) {
                      sendSegment(d, -1);
                      DETextGraphicDeviceData t{text, anchor, 0, 0, true, nullptr, nullptr};
                      d.textProcess(d.data, &t);
                      sendSegment(d, -3);
                  }});
    for (int n = 0; n < 3; ++n)
        frame();
    EXPECT_EQ(cache().size(), 0u);
    gl::startRecording();
    frame();
    const auto calls = gl::stopRecording();
    std::string order;
    for (const gl::Call& c : calls)
        if (c.name == "glRasterPos3d")
            order += "text ";
        else if (c.name == "glCallList" && c.args[0] == unitTube())
            order += "tube ";
    // Two passes draw curves and texts, the newest object first: the texted object draws its
    // first segment, its text and its second segment, then come the two other segments.
    EXPECT_EQ(order, "tube text tube tube tube tube text tube tube tube ");
}

TEST_F(GeometryCacheTest, DrawingsOfObjectsNoLongerDrawnGo)
{
    std::vector<sDEObject*> segments;
    DEGraphicAttributes onLayer1 = curveAttributes(1, kRed);
    onLayer1.layer = 1;
    for (double y : {-2.0, 0.0, 2.0})
        segments.push_back(makeDrawable({onLayer1, 3, [y](DEGraphicDevice& d) { sendSegment(d, y); }}));
    for (int n = 0; n < 2; ++n)
        frame();
    // Two passes draw curves: each segment keeps a drawing in both.
    EXPECT_EQ(cache().size(), 6u);
    DEDestroyObject(segments[0]);
    DESetObjectStateBits(segments[1], 256, 256);
    frame();
    EXPECT_EQ(cache().size(), 2u);
    // The drawings of a view no longer drawn go once other views have been drawn long enough;
    // this one shows none of the segments.
    sDEObject* other = make3DView(10, 10, {3});
    DEBoxHierarchy otherBox{20, 0, 200, 200, other, nullptr, nullptr, nullptr};
    DERenderDocumentWorkspace r = request(&otherBox);
    // Each drawing of it uses its three passes.
    for (unsigned long used = 3; used < de::GeometryCache::kUnusedPasses; used += 3)
        ASSERT_TRUE(de::renderWorkspaceNode(&r));
    EXPECT_EQ(cache().size(), 2u);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    EXPECT_EQ(cache().size(), 0u);
}

} // namespace
} // namespace ui::test
