/*
 * Drives an engine print object whose rendering goes to an offscreen context. The context is made
 * first and the print object only if that succeeded, so a print object implies a context and the
 * methods need to test only the former. Calls that render make the context current and let it go
 * afterwards; asking the state and printing text do without it.
 */
#include "printing/offscreen-print.h"

#include "ids/ids.h"
#include "printing/qgl-offscreen-context.h"
#include "utils/failure.h"

#include <algorithm>

namespace deqt {

OffscreenPrint::OffscreenPrint(DEPrintInit init, QWidget* shareWidget)
    : mContext(QGLOffscreenContext::createOffscreenContext(kContextSize, kContextSize, shareWidget))
{
    // On this way out the print object stays null and the calls below answer -1.
    if (!mContext || !init.document)
        return;
    // A square tile has to fit both ways: a context of 1024 by 768 would give tiles of 768.
    mTileSize = std::min(mContext->width(), mContext->height());
    init.tileSize = mTileSize;
    mPrint = DECreateObject(id::print, init.document, &init);
}

OffscreenPrint::~OffscreenPrint()
{
    // Rendering data can be released only while its context is current, so this comes before the
    // reset.
    if (mContext && mContext->makeCurrent()) {
        DEProcessClassMessage(id::document, id::glrelease_context_data, nullptr);
        mContext->doneCurrent();
    }
    mContext.reset();
    if (mPrint)
        DEDestroyObject(mPrint);
}

int OffscreenPrint::state(DEPrintStateData* state) const
{
    state->state = -1;
    return mPrint ? DEProcessMessage(mPrint, id::get_print_state, state) : -1;
}

int OffscreenPrint::printToBitmap(sDEObject* bitmap, bool singleBlock)
{
    if (!mPrint || !mContext->makeCurrent())
        return -1;
    DEPrintBitmapData data{bitmap, singleBlock};
    const int status = DEProcessMessage(mPrint, id::print_to_bitmap, &data);
    mContext->doneCurrent();
    return status;
}

int OffscreenPrint::nextTile(DEPrintNextData* tile)
{
    if (!mPrint || !mContext->makeCurrent())
        return -1;
    const int status = DEProcessMessage(mPrint, id::print_next_tile, tile);
    mContext->doneCurrent();
    return status;
}

int OffscreenPrint::printText()
{
    return mPrint ? DEProcessMessage(mPrint, id::print_text, nullptr) : -1;
}

int OffscreenPrint::renderRemainingTiles(const std::function<bool(int, int)>& progress,
                                         const std::function<void(const DEPrintNextData&)>& tileDone)
{
    DEPrintStateData s{};
    state(&s);
    // The state is read again after each tile. Without a print object it is -1 from the start, so
    // the loop is skipped and -1 is answered.
    while (s.state == 0) {
        if (progress && !progress(s.index, s.total))
            return -1;
        DEPrintNextData tile{};
        const int status = nextTile(&tile);
        if (DQ_FAILS(status >= 0, "status >= 0"))
            return -1;
        if (tileDone)
            tileDone(tile);
        state(&s);
    }
    return s.state;
}

QImage tileImage(const DEPrintNextData& tile)
{
    // The image does not copy the pixels: it is good only while the tile's memory lives, and a
    // caller that keeps it longer needs a copy. A line is 4 bytes a pixel, so 256 pixels take 1024
    // bytes.
    if (!tile.pixels || tile.width <= 0 || tile.height <= 0)
        return {};
    // The words are the picture's pixels as they are: no channel is swapped.
    return QImage(reinterpret_cast<const uchar*>(tile.pixels), tile.width, tile.height, tile.width * 4,
                  QImage::Format_RGB32);
}

} // namespace deqt
