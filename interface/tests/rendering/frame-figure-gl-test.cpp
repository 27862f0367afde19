// The frame benchmark's figure of the geometry module's points, lines and planes, drawn with the
// drawings each context keeps and afresh: the same pictures, the same picks after either, and each
// context's drawings made in it and gone with its data.
#include "frame-figure.h"
#include "gl-fixture.h"
#include "interface/interface.h"
#include "rendering/geometry-cache.h"
#include "rendering/gl-render-node.h"

#include <GL/gl.h>

#include <set>

namespace ui::test {
namespace {

using namespace frame_figure;

constexpr int kObjects = 100;

class FrameFigureTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(DELoadModule(L"geometry3", nullptr, KX3DE_GEOMETRY3_FOLDER), 0);
        ASSERT_EQ(InitModule(), 0);
        ASSERT_TRUE(registerFigureClasses());
        gl = std::make_unique<OffscreenGL>(kWidth, kHeight);
        ASSERT_TRUE(gl->ready);
        drawing = std::make_unique<FigureDocument>(kObjects);
    }

    void TearDown() override
    {
        gl.reset();
        drawing.reset();
        EngineTest::TearDown();
    }

    static de::GeometryCache& cache() { return *de::gGLContextDataMap.getContextData()->geometry; }

    std::vector<unsigned char> frame(bool kept = true)
    {
        cache().enabled = kept;
        DERenderDocumentWorkspace request = wholeView(&drawing->box);
        EXPECT_TRUE(de::renderWorkspaceNode(&request));
        cache().enabled = true;
        return gl->picture();
    }

    // The picks in the pointer's window of 5 x 5 pixels at (x, y).
    std::vector<DEPickInfo> pick(int x, int y)
    {
        std::vector<DEPickInfo> entries(200);
        DEPickVector picks{};
        picks.nMax = static_cast<int>(entries.size());
        picks.entries = entries.data();
        picks.pointerX = x;
        picks.pointerY = y;
        DERenderDocumentWorkspace request = wholeView(&drawing->box, &picks);
        request.clipX = x - 2;
        request.clipY = y - 2;
        request.clipWidth = request.clipHeight = 5;
        EXPECT_TRUE(de::renderWorkspaceNode(&request));
        entries.resize(static_cast<std::size_t>(std::max(picks.n, 0)));
        return entries;
    }

    // The lists a frame draws besides the context's own.
    std::set<GLuint> keptLists()
    {
        const GLuint base = de::gGLContextDataMap.getContextData()->listBase;
        gl::startRecording();
        frame();
        std::set<GLuint> lists;
        for (const gl::Call& c : gl::named(gl::stopRecording(), "glCallList"))
            if (c.args[0] < base || c.args[0] >= base + de::kContextListCount)
                lists.insert(static_cast<GLuint>(c.args[0]));
        return lists;
    }

    std::unique_ptr<OffscreenGL> gl;
    std::unique_ptr<FigureDocument> drawing;
};

TEST_F(FrameFigureTest, KeptDrawingsDrawTheBenchmarkFigureAsFreshFramesDo)
{
    const auto fresh = frame(false);
    for (int n = 1; n <= 3; ++n)
        EXPECT_LE(pixelsApart(frame(), fresh), kRoundingPixels) << "frame " << n;
    // Every point, line and plane draws from its lists, one for each pass that draws it; the
    // only vertices left are those of the view's frame.
    gl::startRecording();
    frame();
    const auto calls = gl::stopRecording();
    EXPECT_EQ(gl::named(calls, "glBegin").size(), gl::named(calls, "glBegin", GL_LINE_LOOP).size());
    EXPECT_LE(gl::named(calls, "glCallList").size(), 3u * (2 * kObjects + kObjects / 10));
}

// Frames from kept drawings leave no state behind that changes what a pick finds.
TEST_F(FrameFigureTest, PicksAfterFramesFromKeptDrawingsFindWhatTheyFindWithoutThem)
{
    auto pickGrid = [&] {
        std::vector<std::vector<DEPickInfo>> grid;
        for (int y = 60; y < kHeight; y += 120)
            for (int x = 50; x < kWidth; x += 100)
                grid.push_back(pick(x, y));
        return grid;
    };
    frame(false);
    const auto fresh = pickGrid();
    for (int n = 0; n < 2; ++n)
        frame();
    ASSERT_GT(cache().size(), 0u);
    const auto kept = pickGrid();
    ASSERT_EQ(kept.size(), fresh.size());
    std::size_t found = 0;
    for (std::size_t at = 0; at < fresh.size(); ++at) {
        ASSERT_EQ(kept[at].size(), fresh[at].size()) << "place " << at;
        for (std::size_t i = 0; i < fresh[at].size(); ++i) {
            EXPECT_EQ(kept[at][i].kind, fresh[at][i].kind) << "place " << at << " #" << i;
            EXPECT_EQ(kept[at][i].objects[0], fresh[at][i].objects[0]) << "place " << at << " #" << i;
            EXPECT_EQ(kept[at][i].depth, fresh[at][i].depth) << "place " << at << " #" << i;
        }
        found += fresh[at].size();
    }
    // Beyond the empty space that ends every pick, the grid finds points, lines and planes.
    EXPECT_GT(found, 2u * 5 * 8);
}

TEST_F(FrameFigureTest, EachContextDrawsFromItsOwnListsAndLosesThemWithItsData)
{
    for (int n = 0; n < 2; ++n)
        frame();
    const auto firstPicture = gl->picture();
    const std::set<GLuint> firstLists = keptLists();
    ASSERT_FALSE(firstLists.empty());

    OffscreenGL second(kWidth, kHeight);
    ASSERT_TRUE(second.ready);
    for (int n = 0; n < 2; ++n)
        frame();
    const std::set<GLuint> secondLists = keptLists();
    EXPECT_EQ(pixelsApart(second.picture(), firstPicture), 0);

    // The first context goes, as a closed window's does: its lists go with its data.
    ASSERT_TRUE(gl->makeCurrent());
    de::releaseGLContextData();
    for (GLuint list : firstLists)
        EXPECT_FALSE(glIsList(list)) << list;
    // The second draws on from its own lists.
    ASSERT_TRUE(second.makeCurrent());
    for (GLuint list : secondLists)
        EXPECT_TRUE(glIsList(list)) << list;
    EXPECT_EQ(keptLists(), secondLists);
    EXPECT_EQ(pixelsApart(second.picture(), firstPicture), 0);
    // Drawn again, the first context makes its data and lists afresh.
    ASSERT_TRUE(gl->makeCurrent());
    for (int n = 0; n < 2; ++n)
        frame();
    EXPECT_FALSE(keptLists().empty());
    EXPECT_EQ(pixelsApart(gl->picture(), firstPicture), 0);
}

} // namespace
} // namespace ui::test
