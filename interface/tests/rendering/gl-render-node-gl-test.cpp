// Workspace traversal and 3D views on a real context: page grids counted through the recording
// layer and seen by reading pixels back, frames and size handles, the selection pass into pick
// vectors, and the objects a 3D view collects and the order it draws them in.
#include "rendering/render-fixture.h"

#include <GL/gl.h>

namespace ui::test {
namespace {

// Red, green and blue bytes that a grid line reads back as, with lighting and blending leaving
// them unchanged.
constexpr std::array<int, 3> kGrid = {204, 204, 224};

TEST_F(RenderNodeTest, APageGetsAGridLineEveryHalfUnitUpToItsWidth)
{
    // Lines stand at 0, 0.5, 1 and so on while they still fit. Width 21.0 gives 42 steps plus the
    // line at 0, so 43; 21.2 has room for the same 42 steps; 0.4 has only the line at 0.
    struct Case {
        double width;
        int verticalLines;
    };
    for (Case c : {Case{21.0, 43}, Case{21.2, 43}, Case{0.4, 1}}) {
        sDEObject* page = makePage(c.width, 2.0);
        DEBoxHierarchy box{10, 10, 210, 20, page, nullptr, nullptr, nullptr};
        DERenderDocumentWorkspace r = request(&box);
        // Recording brackets the traversal alone, so calls made while building the page are not
        // counted.
        gl::startRecording();
        EXPECT_TRUE(de::renderWorkspaceNode(&r));
        const auto calls = gl::stopRecording();
        int vertical = 0;
        double lastX = -1;
        const auto vertices = gl::named(calls, "glVertex2d");
        // Vertices come in pairs, one pair for each line. Equal x at both ends makes a line
        // vertical, and a start at y = 0 singles out those running from the page's edge.
        for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
            if (vertices[i].args[0] == vertices[i + 1].args[0] && vertices[i].args[1] == 0) {
                ++vertical;
                lastX = vertices[i].args[0];
            }
        EXPECT_EQ(vertical, c.verticalLines) << c.width;
        // The count alone would not notice lines spaced wrongly; this checks that the last one
        // stays on the page, such as x = 21.0 on a width of 21.2.
        EXPECT_LE(lastX, c.width) << c.width;
        DEDestroyObject(page);
    }
}

TEST_F(RenderNodeTest, GridLinesShowInTheirColourInsideThePage)
{
    // 10 pixels a unit: a line every 5 pixels from the page's left edge at x = 20.
    sDEObject* page = makePage(21.0, 15.0);
    DEBoxHierarchy box{20, 20, 210, 150, page, nullptr, nullptr, nullptr};
    DERenderDocumentWorkspace r = request(&box, 4);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    // 52 is not a multiple of 5, so a horizontal line at the same spacing would not cover the row
    // being sampled.
    const int row = 20 + 52;
    // Inner lines only: k = 0 and k = 42 would fall on the page's edges at x = 20 and x = 230,
    // where the frame is.
    for (int k = 1; k <= 41; ++k) {
        const int x = 20 + 5 * k;
        auto rgb = [&](int column) {
            auto p = pixel(column, row);
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // A line lying exactly between two pixel columns may be rasterised into either, so both
        // are accepted. For k = 1 these are columns 24 and 25.
        EXPECT_TRUE(rgb(x - 1) == kGrid || rgb(x) == kGrid) << "line " << k;
        // Two columns on is clear of both neighbours: for the line at 25 this reads 27, while the
        // next line can only land in 29 or 30.
        EXPECT_EQ(rgb(x + 2), (std::array<int, 3>{255, 255, 255})) << "between lines " << k << " and " << k + 1;
    }
    // The frame in black on the page's edge, the shadow below it.
    EXPECT_EQ(pixel(20, row)[0], 0);
    // The page covers rows 20 to 169, so row 170 is the first one below it.
    EXPECT_EQ(pixel(100, 20 + 150)[0], 0);
}

TEST_F(RenderNodeTest, FlagsLeaveOutTheGridAndTheFrame)
{
    sDEObject* page = makePage(21.0, 15.0);
    DEBoxHierarchy box{20, 20, 210, 150, page, nullptr, nullptr, nullptr};
    // Column 20 is the frame's place and 25, 30 and 100 are grid positions, as each is a multiple
    // of 5 away from 20. Either one still being drawn would show in the pixels below. The blue
    // byte is 0.96 * 255 = 244.8, rounded to 245.
    DERenderDocumentWorkspace r = request(&box, 1 | 16);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    // The page's own colour (1, 1, 0.96) everywhere, its edge included.
    for (int x : {20, 25, 30, 100})
        EXPECT_EQ(pixel(x, 72), (std::array<int, 4>{255, 255, 245, 255})) << x;
}

TEST_F(RenderNodeTest, SizeHandlesStandOutFromTheirViewsBackground)
{
    // Inverting 128 gives 127, which could not be told from the background, hence the separate
    // case with a black fill.
    struct Case {
        int background;
        int fill;
    };
    // Mid-grey has no contrasting inverse: black. White's inverse is black, black's white.
    for (Case c : {Case{128, 0}, Case{255, 0}, Case{0, 255}}) {
        sDEObject* view = make(id::view);
        sDEObject* colour = make(de::id::color);
        const std::wstring grey = std::to_wstring(c.background);
        ASSERT_EQ(parseElement(colour, de::id::value, (grey + L" " + grey + L" " + grey).c_str()), 1);
        DESetAttribute(view, id::background_color, 1, &colour);
        // The second argument is the handle's only link to the view, so the background colour has
        // to be found through it.
        sDEObject* handle = make(id::size_handle, view);
        DEBoxHierarchy box{30, 30, 10, 10, handle, nullptr, nullptr, nullptr};
        DERenderDocumentWorkspace r = request(&box);
        // Grey differs from both possible fills, so a handle that was not drawn, or one drawn too
        // large, shows up in the pixels.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(de::renderWorkspaceNode(&r));
        EXPECT_EQ(pixel(35, 35), (std::array<int, 4>{c.fill, c.fill, c.fill, 255})) << c.background;
        // Nothing outside the handle's box.
        EXPECT_EQ(pixel(45, 35)[0], 128);
        DEDestroyObject(view);
    }
}

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

// Two squares facing the viewer in a 10 x 10 cm view: a red one at z = 1 reaching 2 cm from the
// centre, and a blue one behind it at z = -1 reaching 3 cm. The blue one therefore shows as a ring
// around the red.
class GView3Test : public RenderNodeTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before any object is made.
        RenderNodeTest::SetUp();
        view = make3DView(10, 10);
        near = makeDrawable({surfaceAttributes({200, 0, 0, 255}), 3, [](DEGraphicDevice& d) { sendSquare(d, 1, 2); }});
        far = makeDrawable({surfaceAttributes({0, 0, 200, 255}), 3, [](DEGraphicDevice& d) { sendSquare(d, -1, 3); }});
    }

    // The view fills a box of 100 x 100 pixels at (50, 50): 10 pixels a cm.
    DEBoxHierarchy box() { return {50, 50, 100, 100, view, nullptr, nullptr, nullptr}; }

    sDEObject* view = nullptr;
    sDEObject* near = nullptr;
    sDEObject* far = nullptr;
};

TEST_F(GView3Test, ASelectionPassPutsTheNearerSurfaceFirst)
{
    // Called directly, the view finds the pick window's projection already set.
    DEPickVector pv = pickVector(200);
    // The window is 3 pixels wide from 99, so its centre is at 100.5, while the view's centre is
    // at 50 + 50 = 100.
    glViewport(99, 99, 3, 3);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    de::glConcatPartialView(99, 99, 3, 3, 50, 50, 100, 100);
    // Scales the view's 10 cm to a width of 1, after the partial view has narrowed the projection
    // to the pick window. Both must be in the projection matrix before the view is called.
    glScaled(1.0 / 10, 1.0 / 10, 1);
    glMatrixMode(GL_MODELVIEW);
    DEGLRenderView rv{nullptr, 1, &pv, 0};
    ASSERT_TRUE(de::renderGView3(view, &rv));
    // Stops the test here if there are fewer entries, since the lines below index the first two
    // and the last.
    ASSERT_GE(pv.n, 3);
    EXPECT_EQ(pv.entries[0].kind, 5);
    EXPECT_EQ(pv.entries[0].objects[0], near);
    EXPECT_EQ(pv.entries[1].kind, 5);
    EXPECT_EQ(pv.entries[1].objects[0], far);
    EXPECT_LT(pv.entries[0].depth, pv.entries[1].depth);
    // The entry for empty space closes the list, behind the surfaces.
    EXPECT_EQ(pv.entries[pv.n - 1].kind, 30);
    // The ray runs through the pick window's centre, half a pixel off the view's, into the screen.
    EXPECT_TRUE(pv.hasRay);
    // Half a pixel at 10 pixels a cm is 0.05 cm.
    EXPECT_NEAR(pv.origin[0], 0.05, 1e-6);
    EXPECT_NEAR(pv.origin[1], 0.05, 1e-6);
    EXPECT_NEAR(pv.direction[2], -1.0, 1e-6);
}

TEST_F(GView3Test, PicksThroughTheTraversalFindWhatLiesUnderThePointer)
{
    DEBoxHierarchy b = box();
    // Distances from the centre at 100 decide the result: x = 75 is 2.5 cm away, past the near
    // square's 2 cm but within the far one's 3; (55, 55) is 4.5 cm away on both axes and misses
    // both.
    struct Case {
        int x, y;
        std::vector<sDEObject*> surfaces;
    };
    // The near square spans 2 cm around the centre, the far one 3 cm.
    for (const Case& c : {Case{100, 100, {near, far}}, Case{75, 100, {far}}, Case{55, 55, {}}}) {
        const DEPickVector pv = pickAt(&b, c.x, c.y);
        // Keeping only kind 5 drops the empty-space entry. Comparing whole vectors also checks the
        // order, nearer first, and that no surface is listed twice.
        std::vector<sDEObject*> kind5;
        for (int i = 0; i < pv.n; ++i)
            if (pv.entries[i].kind == 5)
                kind5.push_back(pv.entries[i].objects[0]);
        EXPECT_EQ(kind5, c.surfaces) << c.x << ", " << c.y;
    }
}

TEST_F(GView3Test, ObjectsTheViewDoesNotShowAreNeverPicked)
{
    // Two different reasons to be left out, one for each square: a layer the view does not show,
    // and state bit 1024. Both squares lie under the pointer, so only the empty-space entry may
    // remain.
    drawables()[near].attributes.layer = 2;
    DESetObjectStateBits(far, 1024, 1024);
    DEBoxHierarchy b = box();
    const DEPickVector pv = pickAt(&b, 100, 100);
    ASSERT_EQ(pv.n, 1);
    EXPECT_EQ(pv.entries[0].kind, 30);
}

TEST_F(GView3Test, ALargeCapacityPicksThroughABufferOfItsOwn)
{
    DEBoxHierarchy b = box();
    // Two surfaces with ten records each, plus one for empty space, make 2 * 10 + 1 = 21.
    const DEPickVector pv = pickAt(&b, 100, 100, 300);
    // Ten records for each surface and the empty space.
    EXPECT_EQ(pv.n, 21);
    EXPECT_EQ(pv.entries[0].objects[0], near);
}

TEST_F(GView3Test, AViewDrawsItsSurfacesWithTheNearerInFront)
{
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b, 4);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    // Lit, each keeps its hue.
    const auto centre = pixel(100, 100);
    // Lighting changes the exact values, so the test compares channels with a margin. If the far
    // square were painted over the near one, blue would win here.
    EXPECT_GT(centre[0], centre[2] + 60);
    // 2.5 cm from the centre only the far square is present.
    const auto ring = pixel(75, 100);
    EXPECT_GT(ring[2], ring[0] + 60);
    // The view's white background outside both squares.
    EXPECT_EQ(pixel(55, 55), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(GView3Test, AViewWithoutProjectionDrawsNothing)
{
    DEClearAttribute(view, id::projection);
    DEGView3Info info{};
    // The view itself answers 0 when asked for its 3D information, and the traversal below then
    // returns false without reporting an error.
    EXPECT_EQ(DEProcessMessage(view, id::get_gview3_info, &info), 0);
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b, 4);
    gl::startRecording();
    EXPECT_FALSE(de::renderWorkspaceNode(&r));
    const auto calls = gl::stopRecording();
    EXPECT_TRUE(gl::named(calls, "glColor4ub").empty());
    EXPECT_TRUE(console.errors().empty());
}

// The objects a view sends render to, in order.
std::vector<sDEObject*> rendered()
{
    // The log keeps growing until forgetReceived is called, so callers clear it before the
    // rendering they want to examine. Repeats are kept: an object drawn in three passes appears
    // three times.
    std::vector<sDEObject*> order;
    for (const Received& r : scripted().received)
        if (r.message == de::id::render)
            order.push_back(r.object);
    return order;
}

TEST_F(GView3Test, ObjectsWithoutAnIdComeFirstThenByIdInEveryPass)
{
    // The fixture's squares would otherwise appear in the order as well.
    DEDestroyObject(near);
    DEDestroyObject(far);
    sDEObject* twelve = makeDrawable({surfaceAttributes({1, 1, 1, 255}), 3, {}});
    sDEObject* none = make(cls::drawable);
    drawables()[none] = {surfaceAttributes({1, 1, 1, 255}), 3, {}};
    sDEObject* five = makeDrawable({surfaceAttributes({1, 1, 1, 255}), 3, {}});
    // Objects are created as twelve, none, five, and ids are given in the order 12, 5. Neither
    // matches the expected order, so creation order cannot pass for sorting.
    DEAssignSpecificID(twelve, 12);
    DEAssignSpecificID(five, 5);
    forgetReceived();
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    const std::vector<sDEObject*> pass = {none, five, twelve};
    std::vector<sDEObject*> three;
    // The whole list is gone through once for each of three passes, giving nine entries, rather
    // than each object being drawn three times in a row.
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), pass.begin(), pass.end());
    EXPECT_EQ(rendered(), three);
}

TEST_F(GView3Test, OnlyGeometricObjectsOfTheDocumentAreCollected)
{
    sDEObject* plain = make(cls::recorded_object);
    sDEObject* style = make(de::id::engine_class_2067);
    sDEObject* hidden = makeDrawable({surfaceAttributes({1, 1, 1, 255}), 3, {}});
    DESetObjectStateBits(hidden, 256, 256);
    sDEObject* hiddenButMarked = makeDrawable({surfaceAttributes({1, 1, 1, 255}), 3, {}});
    // Bit 256 hides an object from drawing, but bit 8 set along with it brings it back.
    DESetObjectStateBits(hiddenButMarked, 256 | 8, 256 | 8);
    forgetReceived();
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b);
    ASSERT_TRUE(de::renderWorkspaceNode(&r));
    const auto drawn = rendered();
    // Counts regardless of position; 3 means once in each pass.
    auto count = [&](sDEObject* o) { return std::count(drawn.begin(), drawn.end(), o); };
    EXPECT_EQ(count(plain), 0);
    EXPECT_EQ(count(style), 0);
    EXPECT_EQ(count(hidden), 0);
    EXPECT_EQ(count(hiddenButMarked), 3);
    EXPECT_EQ(count(near), 3);
    // Picking never names a hidden object.
    forgetReceived();
    gl::startRecording();
    pickAt(&b, 100, 100);
    const auto names = gl::named(gl::stopRecording(), "glLoadName");
    // One name each for near and far. The marked object is drawn above but gets no name here, so
    // bit 8 does not make a hidden object pickable.
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(GView3Test, AViewWithoutLayersReportsEachObjectAndDrawsNothing)
{
    DEClearAttribute(view, id::layers);
    DEBoxHierarchy b = box();
    DERenderDocumentWorkspace r = request(&b);
    forgetReceived();
    // The traversal still succeeds, unlike for a view without projection, which fails silently;
    // here the failed condition goes to the console instead.
    EXPECT_TRUE(de::renderWorkspaceNode(&r));
    EXPECT_TRUE(rendered().empty());
    EXPECT_TRUE(console.reported(L"src/gl-render-node", L"out->mDevice->nblayers>0"));
}

TEST_F(GView3Test, APickSkipsAViewBeingMovedButADrawingDoesNot)
{
    // Bit 4 stays set for both halves of the test, so the pick and the drawing meet the view in
    // the same state.
    DESetObjectStateBits(view, 4, 4);
    DEBoxHierarchy b = box();
    forgetReceived();
    pickAt(&b, 100, 100);
    EXPECT_TRUE(receivedBy(view, id::glrender_view).empty());
    DERenderDocumentWorkspace r = request(&b);
    EXPECT_TRUE(de::renderWorkspaceNode(&r));
}

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

constexpr int kScriptedView = 7140;

// Views here only record the message and return a prepared answer, so these tests see which boxes
// the traversal visits and how it combines the results, without any 3D drawing.
class TraversalTest : public RenderNodeTest {
protected:
    void SetUp() override
    {
        RenderNodeTest::SetUp();
        ASSERT_TRUE(registerScripted<kScriptedView>(id::view));
        // The answer is looked up when the message arrives, so views made later are covered too;
        // one without an entry answers 0.
        answer(kScriptedView, id::glrender_view, [this](sDEObject* o, void*) { return answers[o]; });
    }

    // An answer of 0 or 1 counts as success in the traversal, and -1 as failure.
    sDEObject* scriptedView(int answer)
    {
        sDEObject* v = make(kScriptedView);
        DEViewValues values{10, 10, 0, 0, false};
        DEProcessMessage(v, id::set_view_values, &values);
        answers[v] = answer;
        return v;
    }

    bool drew(sDEObject* v) { return !receivedBy(v, id::glrender_view).empty(); }

    std::map<sDEObject*, int> answers;
};

TEST_F(TraversalTest, BoxesOutsideTheClipStillLeadToTheirChildrenAndSiblings)
{
    sDEObject* outside = scriptedView(0);
    sDEObject* child = scriptedView(1);
    sDEObject* sibling = scriptedView(0);
    // Child positions are relative to the parent: -300 + 300 = 0 puts this box back inside the
    // window. Boxes are declared last to first because each one points to its sibling and child.
    DEBoxHierarchy childBox{300, 0, 20, 20, child, nullptr, nullptr, nullptr};
    DEBoxHierarchy siblingBox{10, 10, 20, 20, sibling, nullptr, nullptr, nullptr};
    // Outside the window, its child placed back into it.
    DEBoxHierarchy outsideBox{-300, 10, 20, 20, outside, &siblingBox, &childBox, nullptr};
    DERenderDocumentWorkspace r = request(&outsideBox);
    EXPECT_TRUE(de::renderWorkspaceNode(&r));
    EXPECT_FALSE(drew(outside));
    EXPECT_TRUE(drew(child));
    EXPECT_TRUE(drew(sibling));
}

TEST_F(TraversalTest, AFailedViewMarksTheAnswerAndTheRestIsStillDrawn)
{
    sDEObject* failing = scriptedView(-1);
    sDEObject* next = scriptedView(0);
    DEBoxHierarchy nextBox{40, 10, 20, 20, next, nullptr, nullptr, nullptr};
    DEBoxHierarchy failingBox{10, 10, 20, 20, failing, &nextBox, nullptr, nullptr};
    DERenderDocumentWorkspace r = request(&failingBox);
    // One failure is enough to make the whole result false, even though the view after it
    // succeeds.
    EXPECT_FALSE(de::renderWorkspaceNode(&r));
    EXPECT_TRUE(drew(next));
    // A null request is answered with false.
    EXPECT_FALSE(de::renderWorkspaceNode(nullptr));
}

TEST_F(TraversalTest, ABoxNeverPickedEndsThePick)
{
    sDEObject* first = scriptedView(0);
    sDEObject* never = scriptedView(0);
    sDEObject* after = scriptedView(0);
    DESetObjectStateBits(never, 1024, 1024);
    DEBoxHierarchy afterBox{10, 10, 20, 20, after, nullptr, nullptr, nullptr};
    // All three boxes cover the same area, so the pointer at (20, 20) is inside each of them. Only
    // the position in the sibling chain decides which are reached: first is visited, never stops
    // the pick, and after is not tried.
    DEBoxHierarchy neverBox{10, 10, 20, 20, never, &afterBox, nullptr, nullptr};
    DEBoxHierarchy firstBox{10, 10, 20, 20, first, &neverBox, nullptr, nullptr};
    pickAt(&firstBox, 20, 20);
    EXPECT_TRUE(drew(first));
    EXPECT_FALSE(drew(never));
    EXPECT_FALSE(drew(after));
    // Drawing goes on past it.
    DERenderDocumentWorkspace r = request(&firstBox);
    EXPECT_TRUE(de::renderWorkspaceNode(&r));
    // The pick left no message for this view, so one found now must come from the drawing.
    EXPECT_TRUE(drew(after));
}

TEST_F(TraversalTest, WithFlag2OnlyBoxesMarkedForItGetFrames)
{
    sDEObject* plain = scriptedView(0);
    sDEObject* marked = scriptedView(0);
    DESetObjectStateBits(marked, 512, 512);
    DEBoxHierarchy markedBox{100, 20, 40, 40, marked, nullptr, nullptr, nullptr};
    DEBoxHierarchy plainBox{20, 20, 40, 40, plain, &markedBox, nullptr, nullptr};
    // The scripted views paint nothing, so on a white ground any black pixel comes from a frame.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DERenderDocumentWorkspace r = request(&plainBox, 2);
    EXPECT_TRUE(de::renderWorkspaceNode(&r));
    // The frames run along each box's first row.
    EXPECT_EQ(pixel(40, 20)[0], 255);
    // Column 120 is the middle of the marked box, which spans 100 to 140, and row 20 is its first
    // row.
    EXPECT_EQ(pixel(120, 20)[0], 0);
}

} // namespace
} // namespace ui::test
