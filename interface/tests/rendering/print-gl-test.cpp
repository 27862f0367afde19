// Print jobs on a real context over a test document whose workspace is one box that it paints
// itself: tile sizes and order, the averaging of oversampled pixels, bitmaps and their resolution,
// jobs that cannot run, and texts of text views drawn onto the printer's device.
#include "de-test/text-interface-double.h"
#include "rendering/render-fixture.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>

namespace ui::test {
namespace {

// A scripted document stands behind each print job: one handler supplies the box tree, the other
// draws the requested tile or lets the test's own render function answer. A test sets makeBoxes,
// paint or render, fills a DEPrintInit with init and creates the job with print. Each tile message
// then makes the job ask the document for pixels and hand back a reduced tile. The handlers keep
// the layout and the requests they saw, so tests can check both sides. All jobs of a test share
// the fixture's layout, which init resets and points to.
constexpr int printed_document = 7120;

// The workspace's pixels, from the area's top-left corner, in device pixels.
using Paint = std::function<std::array<unsigned char, 4>(int x, int y)>;

class PrintTest : public RenderNodeTest {
protected:
    void SetUp() override
    {
        RenderNodeTest::SetUp();
        ASSERT_TRUE(registerScripted<printed_document>(de::id::object));
        answer(printed_document, id::get_document_workspace_layout, [this](sDEObject*, void* data) {
            auto* layout = static_cast<DEDocumentWorkspaceLayout*>(data);
            // The copy is taken before boxes is filled in, so seenLayout shows what the job sent
            // and not what the handler added.
            seenLayout = *layout;
            // An empty makeBoxes leaves boxes as it came while the handler still answers 1, which
            // is how a test offers a document without boxes.
            if (makeBoxes)
                layout->boxes = makeBoxes();
            return 1;
        });
        answer(printed_document, id::glrender_document_workspace, [this](sDEObject*, void* data) {
            auto* r = static_cast<DERenderDocumentWorkspace*>(data);
            // Recorded before render runs, so a request whose rendering fails is counted as well.
            requests.push_back(*r);
            if (render)
                return render(r);
            paintTile(*r);
            return 1;
        });
        document = make(printed_document);
    }

    // Paints the tile from the workspace's colours, pixel by pixel.
    void paintTile(const DERenderDocumentWorkspace& r)
    {
        if (!paint)
            return;
        // The cast comes first so that the whole product is computed in size_t and not in int.
        std::vector<unsigned char> rgba(static_cast<size_t>(r.clipWidth) * r.clipHeight * 4);
        for (int row = 0; row < r.clipHeight; ++row)
            for (int x = 0; x < r.clipWidth; ++x) {
                // Row 0 of the drawable is its top; GL counts from the bottom.
                const auto p = paint(x - r.x, row - r.y);
                // The buffer is filled from its last row upwards: with a height of 200, row 0
                // lands in buffer row 199. The index fits the buffer only if r.height equals
                // r.clipHeight.
                std::copy(p.begin(), p.end(), &rgba[(static_cast<size_t>(r.height - 1 - row) * r.clipWidth + x) * 4]);
            }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit equals one pixel of a kWidth by kHeight viewport, so the raster position can be
        // given in pixels. GL transforms that position when it is set, so restoring the projection
        // before glDrawPixels does not move the image. The modelview matrix applies too and is
        // used as it stands.
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glRasterPos2i(0, r.height - r.clipHeight);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(r.clipWidth, r.clipHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

    // Width and height count output pixels, after the reduction by factor. Zero for both leaves
    // the area to the root box: a root of 1200 with factor 2 gives 600 pixels.
    DEPrintInit init(int tile, int factor, int width, int height, bool topDown = true)
    {
        layout = DEDocumentWorkspaceLayout{};
        // 100 / 2.54 is about 39.37 pixels per centimetre, that is 100 per inch.
        layout.xResolution = layout.yResolution = 100 / 2.54;
        layout.zoom = 1;
        const unsigned char white[4] = {255, 255, 255, 255};
        DEPrintInit data{document, &layout, tile, factor, topDown, {}, 0, 0, width, height, nullptr};
        std::copy(white, white + 4, data.background);
        return data;
    }

    // The job receives the address of this call's own copy, which ends with the call, so changes
    // to the caller's DEPrintInit afterwards do not reach the job.
    sDEObject* print(DEPrintInit data) { return make(id::print, nullptr, &data); }

    DEPrintStateData state(sDEObject* job)
    {
        DEPrintStateData s{};
        EXPECT_EQ(DEProcessMessage(job, id::get_print_state, &s), 0);
        return s;
    }

    // The sizes are captured by value and each call builds a new tree, so one function can serve
    // several jobs.
    static std::function<DEBoxHierarchy*()> rootOf(int width, int height)
    {
        return [=] { return DECreateBoxHierarchy(0, 0, width, height, nullptr, nullptr); };
    }

    sDEObject* document = nullptr;
    DEDocumentWorkspaceLayout layout{};
    DEDocumentWorkspaceLayout seenLayout{};
    std::function<DEBoxHierarchy*()> makeBoxes = rootOf(4000, 4000);
    std::function<int(DERenderDocumentWorkspace*)> render;
    Paint paint;
    std::vector<DERenderDocumentWorkspace> requests;
};

TEST_F(PrintTest, TilesAreMultiplesOfTheFactorAndRunDownEachColumnFirst)
{
    // 1000 / 3 gives 333 whole output pixels, and 333 * 3 = 999 device pixels are rendered. The
    // area is 400 wide, so more tiles remain and the answer is 0.
    sDEObject* job = print(init(1000, 3, 400, 100));
    DEPrintNextData next{};
    EXPECT_EQ(DEProcessMessage(job, id::print_next_tile, &next), 0);
    EXPECT_EQ(next.width, 333);
    EXPECT_EQ(requests.back().clipWidth, 999);
    // The layout was asked at the device resolution.
    EXPECT_NEAR(seenLayout.xResolution, 3 * 100 / 2.54, 1e-12);

    // 200 / 2 makes tiles of 100 output pixels, so 300 by 180 needs 3 columns and 2 rows, the
    // lower row being 80 high.
    job = print(init(200, 2, 300, 180));
    EXPECT_EQ(state(job).total, 3 * 2);
    std::vector<std::array<int, 5>> tiles;
    // The last tile comes together with the answer 1, so it is stored before the loop condition
    // sees that answer. The index is read first because printing moves it on.
    for (int r = 0; r == 0;) {
        const int index = state(job).index;
        r = DEProcessMessage(job, id::print_next_tile, &next);
        tiles.push_back({index, next.x, next.y, next.width, next.height});
    }
    const std::vector<std::array<int, 5>> expected = {{0, 0, 0, 100, 100},   {1, 0, 100, 100, 80},
                                                      {2, 100, 0, 100, 100}, {3, 100, 100, 100, 80},
                                                      {4, 200, 0, 100, 100}, {5, 200, 100, 100, 80}};
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(state(job).state, 1);
    // Asking again after the end repeats the answer 1; a failed job would answer -1.
    EXPECT_EQ(DEProcessMessage(job, id::print_next_tile, &next), 1);
    // The last tile starts at output pixel (200, 100), which times the factor 2 is (400, 200), and
    // the origin is moved back by that much.
    EXPECT_EQ(requests.back().x, -400);
    EXPECT_EQ(requests.back().y, -200);
    EXPECT_EQ(requests.back().flags, 1 | 4 | 16 | 32 | 64 | 128);
}

TEST_F(PrintTest, TheLastColumnAndRowAreCutToTheArea)
{
    // Only the sizes matter here, so the renderer reports success without drawing.
    render = [](DERenderDocumentWorkspace*) { return 1; };
    // 1024 / 2 = 512 pixels per tile, which leaves 1000 - 512 = 488 for the second column and 600
    // - 512 = 88 for the second row.
    sDEObject* job = print(init(1024, 2, 1000, 600));
    EXPECT_EQ(state(job).total, 4);
    std::vector<std::pair<int, int>> sizes;
    DEPrintNextData next{};
    for (int r = 0; r == 0;) {
        r = DEProcessMessage(job, id::print_next_tile, &next);
        sizes.emplace_back(next.width, next.height);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{512, 512}, {512, 88}, {488, 512}, {488, 88}}));
}

TEST_F(PrintTest, OversampledPixelsAverageAndRowsComeTopDown)
{
    // At factor 2, four device pixels make one output pixel. The first output pixel gets one red
    // and three black ones, the rest of its row is black, and the next row is blue.
    paint = [](int x, int y) -> std::array<unsigned char, 4> {
        if (x == 0 && y == 0)
            return {255, 0, 0, 255};
        return y < 2 ? std::array<unsigned char, 4>{0, 0, 0, 255} : std::array<unsigned char, 4>{0, 0, 255, 255};
    };
    for (bool topDown : {true, false}) {
        sDEObject* job = print(init(200, 2, 100, 100, topDown));
        DEPrintNextData next{};
        DEProcessMessage(job, id::print_next_tile, &next);
        ASSERT_EQ(next.width, 100);
        // Bottom-up order puts the area's first row last in memory, at 99 * 100 for an area 100
        // rows high.
        const std::uint32_t first = next.pixels[topDown ? 0 : 99 * 100];
        // One red pixel in four gives 255 / 4 = 63.75, which is cut to 63 or 0x3f. Red sits in
        // bits 16 to 23 and blue in the lowest byte.
        EXPECT_EQ(first, 0xff3f0000u) << topDown;
        EXPECT_EQ(next.pixels[topDown ? 1 : 99 * 100 + 1], 0xff000000u);
        EXPECT_EQ(next.pixels[topDown ? 100 : 98 * 100], 0xff0000ffu);
    }
}

TEST_F(PrintTest, ABitmapTakesTheAreaAtTheDeviceResolution)
{
    // The edge at 1100 is output pixel 550 after halving, so it falls between two output pixels
    // and none of them mixes the colours.
    paint = [](int x, int y) -> std::array<unsigned char, 4> {
        return x < 1100 && y < 1100 ? std::array<unsigned char, 4>{255, 0, 0, 255}
                                    : std::array<unsigned char, 4>{0, 0, 255, 255};
    };
    makeBoxes = rootOf(1200, 1200);
    sDEObject* job = print(init(200, 2, 0, 0));
    // Documents keep no bitmaps: these belong to the test.
    sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
    DEPrintBitmapData request{bitmap, false};
    EXPECT_EQ(DEProcessMessage(job, id::print_to_bitmap, &request), 1);
    DEBitmapData data{};
    ASSERT_EQ(DEProcessMessage(bitmap, de::id::get_bitmap_data, &data), 1);
    ASSERT_EQ(data.width, 600);
    ASSERT_EQ(data.height, 600);
    // 39.37 per centimetre is 3937 per metre, the resolution of the output without the
    // oversampling factor.
    EXPECT_EQ(data.hres, 3937);
    auto at = [&](int x, int y) {
        const unsigned char* p = data.pixels + (static_cast<size_t>(y) * data.width + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(549, 549), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(550, 549), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(at(549, 550), (std::array<int, 4>{0, 0, 255, 255}));
    // The lower left corner tells the row order: in a bitmap stored upside down this pixel would
    // be red.
    EXPECT_EQ(at(0, 599), (std::array<int, 4>{0, 0, 255, 255}));

    // One block at a time while tiles remain; a second bitmap cannot start in the middle.
    sDEObject* stepped = print(init(200, 2, 0, 0));
    sDEObject* other = DECreateObject(de::id::bitmap, nullptr, nullptr);
    DEPrintBitmapData single{other, true};
    EXPECT_EQ(DEProcessMessage(stepped, id::print_to_bitmap, &single), 0);
    EXPECT_EQ(state(stepped).index, 1);
    // A null data pointer is accepted here, and the answer is 0 because tiles remain.
    EXPECT_EQ(DEProcessMessage(stepped, id::print_next_tile, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(stepped, id::print_to_bitmap, &single), -1);
    DEDestroyObject(bitmap);
    DEDestroyObject(other);
}

TEST_F(PrintTest, JobsThatCannotRunFailBeforeRendering)
{
    struct Case {
        int tile, factor;
        bool boxes;
    };
    // The cases are a factor of zero, a tile smaller than its factor (3 / 4 leaves no whole output
    // pixel), a negative factor, and valid numbers without boxes.
    for (Case c : {Case{200, 0, true}, Case{3, 4, true}, Case{200, -1, true}, Case{200, 1, false}}) {
        makeBoxes = c.boxes ? rootOf(400, 400) : std::function<DEBoxHierarchy*()>{};
        sDEObject* job = print(init(c.tile, c.factor, 0, 0));
        // The failure already shows in the state after creation, before a tile is asked for.
        EXPECT_EQ(state(job).state, -1) << c.tile << " " << c.factor;
        DEPrintNextData next{};
        EXPECT_EQ(DEProcessMessage(job, id::print_next_tile, &next), -1);
    }
    EXPECT_TRUE(requests.empty());

    // A render that fails ends the job.
    makeBoxes = rootOf(400, 400);
    render = [](DERenderDocumentWorkspace*) { return -1; };
    sDEObject* job = print(init(200, 1, 0, 0));
    DEPrintNextData next{};
    EXPECT_EQ(DEProcessMessage(job, id::print_next_tile, &next), -1);
    EXPECT_EQ(state(job).state, -1);
    EXPECT_TRUE(console.reported(L"src/print", L"rendStat >= 0"));
    // The failed job still answered 0 to the state helper just before, so this -1 comes from the
    // null pointer.
    EXPECT_EQ(DEProcessMessage(job, id::get_print_state, nullptr), -1);
}

TEST_F(PrintTest, TextViewsWithoutATextPrintNothingAndFailNothing)
{
    registerTextInterfaceDouble();
    sDEObject* page = makePage(21, 29.7);
    sDEObject* bare = make(id::tview);
    sDEObject* withText = make(id::tview);
    for (sDEObject* v : {bare, withText}) {
        DEViewValues values{4, 2, 0, 0, false};
        DEProcessMessage(v, id::set_view_values, &values);
    }
    sDEObject* text = make(de::id::engine_class_2161);
    DESetAttribute(withText, id::in_text, 1, &text);
    makeBoxes = [&] {
        DEBoxHierarchy* root = DECreateBoxHierarchy(0, 0, 200, 180, page, nullptr);
        root->child = DECreateBoxHierarchy(10, 10, 100, 50, bare, root);
        root->child->next = DECreateBoxHierarchy(10, 100, 100, 50, withText, root);
        return root;
    };
    // The real box traversal replaces the painted pixels, and its bool becomes the 1 or -1 that
    // the job expects.
    render = [](DERenderDocumentWorkspace* r) { return de::renderWorkspaceNode(r) ? 1 : -1; };
    sDEObject* job = print(init(200, 1, 0, 0));
    DEPrintNextData next{};
    // The root of 200 by 180 fits into a single tile of 200, so the first call is also the last
    // and answers 1.
    EXPECT_EQ(DEProcessMessage(job, id::print_next_tile, &next), 1);

    DEPrintInit withDevice = init(200, 1, 0, 0);
    withDevice.textDevice = TKCreateBitmapDevice(10, 10, nullptr);
    sDEObject* texts = print(withDevice);
    // Cleared so that only what print_text draws is counted below.
    textInterface().renders.clear();
    EXPECT_EQ(DEProcessMessage(texts, id::print_text, nullptr), 1);
    // Of the two views only the one holding a text is drawn. At factor 1 it appears at its box's
    // own position, (10, 100).
    ASSERT_EQ(textInterface().renders.size(), 1u);
    EXPECT_EQ(textInterface().renders[0].x, 10);
    EXPECT_EQ(textInterface().renders[0].y, 100);
    EXPECT_EQ(textInterface().renders[0].clipWidth, 100);
    TKDestroyDevice(withDevice.textDevice);
}

} // namespace
} // namespace ui::test
