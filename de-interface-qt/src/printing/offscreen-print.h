// One run of the engine's print object over an offscreen context: the context and the print
// object live exactly as long as this, every call that renders runs with the context current, and
// the document's rendering data of the context is released before the context goes.
#ifndef KX3DE_INTERFACE_QT_OFFSCREEN_PRINT_H
#define KX3DE_INTERFACE_QT_OFFSCREEN_PRINT_H

#include "de/de.h"

#include <QImage>

#include <functional>
#include <memory>

class QWidget;

namespace deqt {

class QGLOffscreenContext;

class OffscreenPrint {
public:
    static constexpr int kContextSize = 1024;

    // The print object is made under init's document with the context's smaller side as its tile
    // size; init's tile size is filled in.
    OffscreenPrint(DEPrintInit init, QWidget* shareWidget);
    ~OffscreenPrint();
    OffscreenPrint(const OffscreenPrint&) = delete;
    OffscreenPrint& operator=(const OffscreenPrint&) = delete;

    // Both the context and the print object exist.
    bool valid() const { return mPrint != nullptr; }
    int tileSize() const { return mTileSize; }

    // The answers of the print object; -1 without one. The state is preset to -1.
    int state(DEPrintStateData* state) const;
    int printToBitmap(sDEObject* bitmap, bool singleBlock);
    int nextTile(DEPrintNextData* tile);
    int printText();

    // Renders tile after tile while the state is 0. Before each, progress (done, total) is asked
    // whether to go on. Answers the last state, or -1 when stopped or a tile failed.
    int renderRemainingTiles(const std::function<bool(int, int)>& progress, const std::function<void(const DEPrintNextData&)>& tileDone);

private:
    std::unique_ptr<QGLOffscreenContext> mContext;
    sDEObject* mPrint = nullptr;
    int mTileSize = 0;
};

// The tile's 0xAARRGGBB words as a picture, over the tile's memory.
QImage tileImage(const DEPrintNextData& tile);

} // namespace deqt

#endif
