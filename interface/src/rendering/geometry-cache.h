// The drawings an OpenGL context keeps of the objects its 3D views show: for each view and pass,
// each object's display list with the primitive stream and look it was compiled from. A frame
// draws an object from its list while the object streams the same records with the same
// attributes and state bits, so that an unchanged object costs one call instead of its solids'
// geometry; any change in its value, style, clipping or highlight shows in what it streams or in
// its look, and it is drawn afresh. The lists belong to the context: the cache is part of the
// context's data and goes with it.
#ifndef KX3DE_INTERFACE_GEOMETRY_CACHE_H
#define KX3DE_INTERFACE_GEOMETRY_CACHE_H

#include "rendering/gl-graphic-device.h"
#include "rendering/primitive-recording.h"

#include <GL/gl.h>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace de {

// One object's drawing in one pass of a view.
struct KeptDrawing {
    KeptDrawing() = default;
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;
    ~KeptDrawing();

    // Whether the device, about to draw recording, would draw what this drawing holds.
    bool draws(const PrimitiveRecording& recording, const DEGraphicDevice& device) const;
    void dropLists();

    PrimitiveRecording recording;
    DEGraphicAttributes attributes{};
    int state = 0;
    // The stream as the recording leaves it, restored when the list is drawn instead.
    DEGraphicDeviceToGL::StreamState after{};
    // None until the same stream came twice in a row.
    std::vector<DEGraphicDeviceToGL::ListRun> runs;
    unsigned walk = 0;
};

// The drawings of one pass of one view. Each walk of the view's objects meets the drawings it
// draws; those it did not meet belong to objects gone, hidden or changed, and go when it ends.
class GeometryCachePass {
public:
    void beginWalk() { ++walk; }
    void endWalk();
    // The drawing of object, made when there is none, met by the current walk.
    KeptDrawing& drawing(sDEObject* object);
    // How many of its drawings are display lists.
    std::size_t lists() const;
    // A stream recorded for comparison, its storage reused from one object to the next.
    PrimitiveRecording scratch;

private:
    std::unordered_map<sDEObject*, KeptDrawing> drawings;
    unsigned walk = 0;
};

class GeometryCache {
public:
    // The drawings of a view in the pass with the given rendering mode. The passes of views not
    // drawn while kUnusedPasses other passes were go: their views are gone or out of sight.
    GeometryCachePass& pass(sDEObject* view, int renderingMode);
    // How many drawings hold display lists.
    std::size_t size() const;

    static constexpr unsigned long kUnusedPasses = 256;

    // Off, every object is drawn as it streams; tests compare the two pictures.
    bool enabled = true;

private:
    struct UsedPass {
        GeometryCachePass pass;
        unsigned long lastUse = 0;
    };
    std::map<std::pair<sDEObject*, int>, UsedPass> passes;
    unsigned long uses = 0;
};

} // namespace de

#endif
