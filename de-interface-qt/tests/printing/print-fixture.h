// A print-object double over the document window's recording document: it cuts the layout's
// area into tiles of the size it is given, paints each tile in the colour the test gave the
// layout's page or view (grey for none), and fills bitmaps the same way, whole or tile by tile.
#ifndef KX3DE_INTERFACE_QT_TESTS_PRINT_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_PRINT_FIXTURE_H

#include "document/document-fixture.h"

#include <map>
#include <vector>

namespace deqt::test {

// One print object's settings and progress. The init record is copied as it came, so its layout
// pointer still leads to the caller's record; read the layout member, which is a copy of its own.
struct PrintJob {
    DEPrintInit init{};
    DEDocumentWorkspaceLayout layout{};
    int width = 0, height = 0, tile = 0;
    int columns = 0, rows = 0, next = 0;
    int state = 0;
    sDEObject* bitmap = nullptr;
    std::vector<unsigned> pixels;
};

class PrintTest : public DocumentTest {
protected:
    static constexpr unsigned kGrey = 0xFF808080;

    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<id::print>(de::id::object));
        answer(id::print, de::id::create_rep, [this](sDEObject* object, void* data) {
            auto* init = static_cast<DEPrintInit*>(data);
            PrintJob job;
            job.init = *init;
            job.layout = *init->layout;
            // The copy is kept after the message has ended, so it lets go of the caller's boxes.
            job.layout.boxes = nullptr;
            job.width = init->width > 0 ? init->width : init->layout->width;
            job.height = init->height > 0 ? init->height : init->layout->height;
            // A scale of zero or less gives tile 0, and then columns and rows stay 0 and the job
            // has no tiles.
            job.tile = init->scale > 0 ? init->tileSize / init->scale : 0;
            if (job.tile > 0) {
                // Rounds up so that a partial tile at the edge counts: 1275 wide in tiles of 512
                // is (1275 + 511) / 512 = 3 columns.
                job.columns = (job.width + job.tile - 1) / job.tile;
                job.rows = (job.height + job.tile - 1) / job.tile;
            }
            jobs[object] = job;
            // This copy is taken before any tile is drawn; later progress shows in jobs and not
            // here.
            created.push_back(job);
            return scripted().bases.at(id::print)(object, de::id::create_rep, data);
        });
        answer(id::print, id::get_print_state, [this](sDEObject* object, void* data) {
            PrintJob& job = jobs[object];
            auto* state = static_cast<DEPrintStateData*>(data);
            state->total = job.columns * job.rows;
            state->index = job.next;
            // Once the tiles are used up the state is 1, at once for a job that has none.
            state->state = job.next < state->total ? job.state : 1;
            return 0;
        });
        answer(id::print, id::print_next_tile, [this](sDEObject* object, void* data) { return nextTile(jobs[object], data); });
        answer(id::print, id::print_to_bitmap, [this](sDEObject* object, void* data) {
            PrintJob& job = jobs[object];
            auto* request = static_cast<DEPrintBitmapData*>(data);
            DEBitmapData bitmap{job.width, job.height, 0, 0, nullptr};
            if (DEProcessMessage(request->bitmap, de::id::allocate_bitmap_data, &bitmap) != 1)
                return -1;
            job.bitmap = request->bitmap;
            // Without singleBlock the bitmap is just remembered, and later print_next_tile
            // messages paint into it; with it, the loop below draws the tiles that remain.
            if (!request->singleBlock)
                return 0;
            while (job.next < job.columns * job.rows)
                nextTile(job, nullptr);
            return 1;
        });
        answer(id::print, id::print_text, [this](sDEObject* object, void*) {
            texts.push_back(jobs[object]);
            return 0;
        });
    }

    unsigned colorOf(const PrintJob& job) const
    {
        auto found = colors.find(job.layout.page ? job.layout.page : job.layout.view);
        return found == colors.end() ? kGrey : found->second;
    }

    int nextTile(PrintJob& job, void* data)
    {
        // Tiles run down each column before the next one starts: with 4 rows, tile 5 is column 1,
        // row 1. The division needs a job with at least one row.
        const int column = job.next / job.rows;
        const int row = job.next % job.rows;
        ++job.next;
        const int x = column * job.tile, y = row * job.tile;
        // Tiles at the right and bottom edges are cut to the area: at width 1275 the third column
        // starts at 1024 and is 251 wide.
        const int w = std::min(job.tile, job.width - x), h = std::min(job.tile, job.height - y);
        const unsigned color = colorOf(job);
        // The tile handed out points into this buffer, so it holds until the job's next tile
        // overwrites it.
        job.pixels.assign(std::size_t(w) * std::size_t(h), color);
        if (auto* tile = static_cast<DEPrintNextData*>(data))
            *tile = DEPrintNextData{job.pixels.data(), w, h, x, y};
        if (job.bitmap) {
            DEBitmapData bitmap{};
            DEProcessMessage(job.bitmap, de::id::get_bitmap_data, &bitmap);
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) {
                    // Four bytes a pixel, rows without padding. The colour is 0xAARRGGBB and is
                    // stored as red, green, blue, with the alpha byte set to opaque whatever the
                    // colour says.
                    unsigned char* p = bitmap.pixels + (std::size_t(j) * std::size_t(bitmap.width) + std::size_t(i)) * 4;
                    p[0] = (color >> 16) & 0xFF;
                    p[1] = (color >> 8) & 0xFF;
                    p[2] = color & 0xFF;
                    p[3] = 0xFF;
                }
        }
        ++tilesDrawn;
        return 1;
    }

    std::map<sDEObject*, PrintJob> jobs;
    std::vector<PrintJob> created;
    std::vector<PrintJob> texts;
    std::map<sDEObject*, unsigned> colors;
    int tilesDrawn = 0;
};

} // namespace deqt::test

#endif
