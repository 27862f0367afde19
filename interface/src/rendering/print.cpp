// Printing, picture export and drag pictures: a print object renders an area of the document's
// workspace in square tiles on the caller's offscreen OpenGL context, reads each tile back,
// averages away the oversampling and hands the tile over or copies it into a bitmap. It also
// draws the texts of the text views onto a device the toolkit gives (the printer's).
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

namespace ui {

namespace {

// Passed to the registration below; process hands it the messages it does not finish itself.
DEMessageProc baseProc = nullptr;

// The request flags of every tile: no grid, white pages, no page frames, and the views show
// their objects whatever the selection and highlight bits say.
constexpr int kTileFlags = 1 | 4 | 16 | 32 | 64 | 128;
constexpr int kSingleObjectFlag = 2;
// Set when a text device is given: the tiles then leave the texts out, and printText draws them on
// that device.
constexpr int kNoTextFlag = 8;
constexpr int kShowAloneLayout = 4;

// One print job. The constructor fixes the area and its tile grid, and each renderNextBlock draws
// one tile and moves on. Sizes are in oversampled pixels, factor times the final ones, unless
// divided by factor. state is 0 while tiles remain, 1 after the last and -1 after a failure.
class DEPrintContext {
public:
    explicit DEPrintContext(const DEPrintInit& init);
    ~DEPrintContext();
    DEPrintContext(const DEPrintContext&) = delete;
    DEPrintContext& operator=(const DEPrintContext&) = delete;

    int renderNextBlock();
    int renderBitmapNextBlock();
    int renderBitmap(sDEObject* bitmap);
    int printText();
    int printTextBox(const DEBoxHierarchy* box, int x, int y);

    // Tiles go down a column before the next column starts: with 3 columns of 2 rows, column 1 and
    // row 1 mean 3 of 6 tiles are done.
    DEPrintStateData stateData() const { return {columns * rows, column * rows + row, state}; }
    // Where the current tile lies in the area, in final pixels.
    int tileX() const { return column * tile / factor; }
    int tileY() const { return row * tile / factor; }
    const std::uint32_t* tilePixels() const { return tileBuffer.data(); }
    // Size in final pixels of the tile rendered last, which is also the row length of tilePixels;
    // tiles at the right and lower border may be smaller.
    int lastWidth() const { return lastTileWidth; }
    int lastHeight() const { return lastTileHeight; }

private:
    void readTile(int width, int height);

    sDEObject* document;
    int state = 0;
    int tile = 0;
    int factor = 1;
    bool topDown = false;
    int columns = 0, rows = 0;
    int column = 0, row = 0;
    DERenderDocumentWorkspace request{};
    std::vector<unsigned char> readBuffer;
    // Sized once in the constructor and refilled by every tile, so a caller must use or copy the
    // pixels before asking for the next one.
    std::vector<std::uint32_t> tileBuffer;
    DEDocumentWorkspaceLayout layout{};
    int lastTileWidth = 0, lastTileHeight = 0;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    float background[4] = {};
    sTKRenderDevice* textDevice = nullptr;
    // The pixels belong to the target bitmap object; the job only writes through the pointer and
    // does not free it.
    DEBitmapData bitmap{};
};

DEPrintContext::DEPrintContext(const DEPrintInit& init)
    : document(init.document), factor(init.factor), topDown(init.topDown), textDevice(init.textDevice)
{
    // A factor below 1, or a tile smaller than the factor, would divide by zero: such a job fails
    // before anything is rendered.
    if (factor < 1 || init.tileSize < factor || !init.layout) {
        state = -1;
        factor = 1;
        return;
    }
    // Rounded down to a multiple of the factor so that every final pixel has a full block of
    // samples: size 1000 at factor 3 gives 999, or 333 final pixels.
    tile = factor * (init.tileSize / factor);
    readBuffer.resize(static_cast<size_t>(tile) * tile * 4);
    tileBuffer.resize(static_cast<size_t>(tile / factor) * (tile / factor));
    layout = *init.layout;
    // The destructor destroys layout.boxes, so the caller's pointer must not stay in the copy; the
    // layout message below fills in the job's own boxes.
    layout.boxes = nullptr;
    for (int i = 0; i < 4; ++i)
        background[i] = init.background[i] / 255.0f;
    areaX = init.x * factor;
    areaY = init.y * factor;
    areaWidth = init.width * factor;
    areaHeight = init.height * factor;
    // Enlarging the layout before the boxes are requested brings the boxes back in oversampled
    // pixels, the unit of the area and the tiles.
    layout.width *= factor;
    layout.height *= factor;
    layout.xResolution *= factor;
    layout.yResolution *= factor;

    request.clipWidth = tile;
    request.clipHeight = tile;
    request.height = tile;
    request.flags = kTileFlags;
    if ((layout.flags & kShowAloneLayout) && (layout.view || layout.page))
        request.flags |= kSingleObjectFlag;
    if (textDevice)
        request.flags |= kNoTextFlag;

    // These messages act on the document itself, so they come only after the arguments have been
    // accepted.
    DEProcessMessage(document, id::reset_document_state, nullptr);
    for (int set : {0, 1}) {
        DEDocumentSetInfo clear{set, 0, nullptr, nullptr};
        DEProcessMessage(document, id::clear_document_set, &clear);
    }
    DEProcessMessage(document, id::get_document_workspace_layout, &layout);
    request.box = layout.boxes;
    request.zoom = layout.zoom * layout.xResolution * 2.54 / 96.0;
    // Without a box the workspace has no size to print.
    if (!layout.boxes) {
        state = -1;
        return;
    }
    const DEBoxHierarchy& root = *layout.boxes;
    // A size of 0 asks for the whole workspace, which is then cut at its border: with a root 1000
    // wide and areaX 300, 1000 becomes 700.
    if (areaWidth == 0)
        areaWidth = root.width;
    if (areaHeight == 0)
        areaHeight = root.height;
    if (areaX + areaWidth > root.width)
        areaWidth = root.width - areaX;
    if (areaY + areaHeight > root.height)
        areaHeight = root.height - areaY;
    if (areaWidth <= 0 || areaHeight <= 0) {
        state = -1;
        return;
    }
    // Rounds up: an area 2499 wide with 999 tiles needs (999 + 2499 - 1) / 999 = 3 columns.
    columns = (tile + areaWidth - 1) / tile;
    rows = (tile + areaHeight - 1) / tile;
}

DEPrintContext::~DEPrintContext()
{
    if (layout.boxes)
        DEDestroyBoxHierarchy(layout.boxes);
}

// Draws and reads back the current tile, then advances. The returned state 1 comes together with
// the last tile, whose pixels are still to be used. Once the state is not 0, further calls return
// it without rendering.
int DEPrintContext::renderNextBlock()
{
    if (state != 0)
        return state;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Shifts the workspace so that the tile's upper left corner falls on the corner of the
    // viewport.
    request.x = -(column * tile + areaX);
    request.y = -(row * tile + areaY);
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    const int rendered = DEProcessMessage(document, id::glrender_document_workspace, &request);
    if (UI_FAILS(rendered >= 0, "rendStat >= 0")) {
        state = -1;
        return -1;
    }
    glFinish();
    // The last column gets what is left: 2499 - 2 * 999 = 501 samples, which at factor 3 are 167
    // final pixels.
    lastTileWidth = (column == columns - 1 ? areaWidth - column * tile : tile) / factor;
    lastTileHeight = (row == rows - 1 ? areaHeight - row * tile : tile) / factor;
    readTile(lastTileWidth, lastTileHeight);
    if (++row >= rows) {
        row = 0;
        if (++column >= columns)
            state = 1;
    }
    return state;
}

// Reads width by height final pixels and averages each block of factor by factor samples into one.
// The result is packed at width pixels per row, also for a narrower tile.
void DEPrintContext::readTile(int width, int height)
{
    const int w = width * factor, h = height * factor;
    // The back buffer cannot be named while a framebuffer object is bound: read its colour.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // The index below expects rows of exactly w * 4 bytes; a larger alignment could pad them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, and a short tile fills the top of the viewport: 300 rows
    // of a 999 tile start at 699. A remainder smaller than the factor gives a size of 0 and
    // nothing to read.
    if (w > 0 && h > 0)
        glReadPixels(0, tile - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer.data());
    const int blockArea = factor * factor;
    for (int y = 0; y < height; ++y) {
        // The rows arrive bottom first, so topDown reverses them.
        const int target = topDown ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const size_t at = static_cast<size_t>(y * factor + dy) * w + x * factor + dx;
                    const unsigned char* p = &readBuffer[at * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            // Integer division rounds down: samples 255, 255, 0, 0 at factor 2 give 510 / 4 = 127.
            for (unsigned& channel : sum)
                channel /= blockArea;
            // Packed with alpha in the highest byte, then red, green and blue.
            tileBuffer[static_cast<size_t>(target) * width + x] = sum[3] << 24 | sum[0] << 16 | sum[1] << 8 | sum[2];
        }
    }
}

// Renders the next tile into the bitmap that renderBitmap attached; without one, or with one of
// another size, it returns -1 and the tile is not used up.
int DEPrintContext::renderBitmapNextBlock()
{
    if (!bitmap.pixels || bitmap.width != areaWidth / factor || bitmap.height != areaHeight / factor)
        return -1;
    // Taken before rendering, because renderNextBlock moves column and row on.
    const int x = tileX(), y = tileY();
    const int r = renderNextBlock();
    if (r == -1 || lastTileHeight == 0)
        return r;
    for (int ty = 0; ty < lastTileHeight; ++ty)
        for (int tx = 0; tx < lastTileWidth; ++tx) {
            const std::uint32_t p = tileBuffer[static_cast<size_t>(ty) * lastTileWidth + tx];
            unsigned char* out = bitmap.pixels + (static_cast<size_t>(y + ty) * bitmap.width + x + tx) * 4;
            // Unpacks the pixel into bytes in the order red, green, blue, alpha.
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out[3] = static_cast<unsigned char>(p >> 24);
        }
    return r;
}

// Starts a bitmap job, possible only before the first tile has been rendered. The target allocates
// its pixels, which are then fetched and checked for size, and the first tile is drawn at once.
int DEPrintContext::renderBitmap(sDEObject* target)
{
    if (!target || state != 0 || column != 0 || row != 0)
        return -1;
    // The layout's resolution was multiplied by the factor, so it is divided out again here.
    DEBitmapData wanted{areaWidth / factor, areaHeight / factor, static_cast<int>(layout.xResolution * 100 / factor),
                        static_cast<int>(layout.yResolution * 100 / factor), nullptr};
    if (DEProcessMessage(target, de::id::allocate_bitmap_data, &wanted) != 1)
        return -1;
    bitmap = DEBitmapData{};
    if (DEProcessMessage(target, de::id::get_bitmap_data, &bitmap) != 1 || bitmap.width != wanted.width
        || bitmap.height != wanted.height) {
        // Forgetting the bitmap makes later calls of renderBitmapNextBlock fail instead of writing
        // into pixels of the wrong size.
        bitmap = DEBitmapData{};
        return -1;
    }
    return renderBitmapNextBlock();
}

int DEPrintContext::printText()
{
    return printTextBox(layout.boxes, 0, 0);
}

// Walks the box tree and draws the text of each text view. x and y are the parent's origin, in the
// layout's enlarged pixels.
int DEPrintContext::printTextBox(const DEBoxHierarchy* box, int x, int y)
{
    if (!box)
        return 1;
    if (box->object && DEIsA(box->object, id::tview) > 0) {
        DETViewInfo info{};
        const int status = DEProcessMessage(box->object, id::get_tview_info, &info);
        if (UI_FAILS(status >= 0, "status >= 0"))
            return -1;
        // A status of 0 draws nothing for this view, but the walk continues.
        if (status > 0) {
            sTKHandle* text = nullptr;
            if (DEProcessMessage(info.text, de::id::get_text_handle, &text) != 1)
                return -1;
            TKSetFont(textDevice, &info.font, layout.zoom);
            TKRenderText(text, textDevice, x + box->x, y + box->y, x + box->x, y + box->y, box->width, box->height,
                         false);
        }
    }
    // A child lies relative to this box, a sibling relative to the same parent.
    printTextBox(box->child, x + box->x, y + box->y);
    printTextBox(box->next, x, y);
    return 1;
}

struct Rep {
    DEPrintContext* context;
};

int process(sDEObject* object, int messageId, void* data)
{
    if (!object)
        return 0;
    auto* rep = static_cast<Rep*>(DEGetRep(object, id::print));
    auto context = [&]() -> DEPrintContext* { return rep ? rep->context : nullptr; };
    switch (messageId) {
    case de::id::create_rep: {
        auto* init = static_cast<const DEPrintInit*>(data);
        if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(init != nullptr, "initData != 0"))
            return -1;
        // The constructor cannot report a failure; it leaves state at -1, which the first request
        // for a tile then returns.
        rep->context = new DEPrintContext(*init);
        break;
    }
    case de::id::destroy_rep:
        if (rep) {
            delete rep->context;
            // Cleared so that a later message finds no context instead of a deleted one.
            rep->context = nullptr;
        }
        break;
    case id::get_print_state: {
        auto* stateData = static_cast<DEPrintStateData*>(data);
        if (UI_FAILS(context() != nullptr, "rep != 0") || UI_FAILS(stateData != nullptr, "stateData != 0"))
            return -1;
        *stateData = context()->stateData();
        return 0;
    }
    case id::print_next_tile: {
        if (UI_FAILS(context() != nullptr, "rep != 0"))
            return -1;
        auto* next = static_cast<DEPrintNextData*>(data);
        // Without a data record the tile goes into the attached bitmap, which is how a
        // single-block job is continued.
        if (!next)
            return context()->renderBitmapNextBlock();
        // The position must be read before the call that renders and advances, the size only after
        // it. The pixel pointer stays the same for the whole job.
        next->x = context()->tileX();
        next->y = context()->tileY();
        next->pixels = context()->tilePixels();
        const int r = context()->renderNextBlock();
        next->width = context()->lastWidth();
        next->height = context()->lastHeight();
        return r;
    }
    case id::print_text:
        if (UI_FAILS(context() != nullptr, "rep != 0"))
            return -1;
        return context()->printText();
    case id::print_to_bitmap: {
        auto* bitmapData = static_cast<const DEPrintBitmapData*>(data);
        if (UI_FAILS(context() != nullptr, "rep != 0") || UI_FAILS(bitmapData != nullptr, "bitmapData != 0"))
            return -1;
        int r = context()->renderBitmap(bitmapData->bitmap);
        // With singleBlock the caller fetches the remaining tiles itself; otherwise the loop runs
        // until the state is 1 or -1.
        if (r != 0 || bitmapData->singleBlock)
            return r;
        while ((r = context()->renderBitmapNextBlock()) == 0) {
        }
        return r;
    }
    default:
        break;
    }
    // Creation and destruction also come here after their own part, so that the base class handles
    // them too.
    return baseProc(object, messageId, data);
}

} // namespace

bool registerPrintClass()
{
    return de::registerClassOnBase(id::print, de::id::object, sizeof(Rep), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
