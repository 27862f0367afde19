// The locus of a point: a sub-graph that copies the relations between a driver (a free point on a
// segment) and a tracer so that they can be evaluated without touching the document, and an
// adaptive sampler that evaluates the tracer for driver parameters t in [0, 1] and draws the
// sampled curve. Library code: no locus class is registered and nothing calls it yet.
// Sampled points carry flags: 0x1 undefined (or a break in the curve), then one bit per side of
// the box the point lies beyond; a point with any flag is a problem point.
#ifndef KX3DE_GEOMETRY3_LOCUS1D_H
#define KX3DE_GEOMETRY3_LOCUS1D_H

#include "de/de.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace g3::locus {

enum LocusFlag {
    undefinedPoint = 0x1,
    xBelow = 0x2,
    xAbove = 0x4,
    yAbove = 0x8,
    yBelow = 0x10,
    zBelow = 0x20,
    zAbove = 0x40,
    anyProblem = 0x7f
};

struct LocusPoint {
    double x, y, z, w;
    double t;
    int flags;
    // The segment from this point to the next needs no more refinement.
    int done;
};

constexpr int locusBlockSize = 500;

// A block of sampled points; pushing into a full block does nothing. status: 1 the refinement
// converged or was not asked for, 0 it stopped early.
struct LocusBlock {
    LocusPoint points[locusBlockSize];
    int count;
    int status;
};

struct FreeBlock {
    void operator()(LocusBlock* block) const { std::free(block); }
};
using LocusBlockPtr = std::unique_ptr<LocusBlock, FreeBlock>;

// 1 with a finite point in out (w 1), 0 when the tracer has no point for t.
using LocusFunction = int (*)(double t, double out[4], void* data);

// True when neither point is undefined and they are within half a unit of s (half a pixel when s
// is pixels per unit).
bool LPEqual(const LocusPoint& a, const LocusPoint& b, double s);
// 1 when a lies between b and c and the three are straight to within half a unit of s.
int LPCollinear(const LocusPoint& a, const LocusPoint& b, const LocusPoint& c, double s);
// The squared distance from p to the line through a and b (0 when a = b) into out; answers 1.
int proj(const LocusPoint& p, const LocusPoint& a, const LocusPoint& b, double& out);
void pushPoint(LocusBlock& block, const LocusPoint& p);

class MKLocus1D {
public:
    void setFunction(LocusFunction function, void* data);
    // A new block of the curve sampled at count parameters, refined when asked until every piece
    // is straight to within half a unit of s; null when a block cannot be allocated.
    LocusBlockPtr discretize(int count, bool refine, double s, const double boxMin[3], const double boxMax[3],
                             LocusFunction function, void* data) const;
    // Samples once with the stored function, then draws the curve and its ends and breaks into
    // the device: 1, 0 when no block could be made.
    int discretize(const MKGraphicDevice& device);
    const LocusBlock* points() const { return points_.get(); }

private:
    LocusBlockPtr points_;
    LocusFunction function_ = nullptr;
    void* data_ = nullptr;
};

// The copies of the relations between a driver and a tracer, owned by a locus object.
class DELocusGraph {
public:
    DELocusGraph() = default;
    DELocusGraph(const DELocusGraph&) = delete;
    DELocusGraph& operator=(const DELocusGraph&) = delete;
    ~DELocusGraph();

    static bool isDriverCandidate(sDEObject* o);
    static bool isDrivenByDriver(sDEObject* o, sDEObject* driver);
    static bool isTracerCandidate(sDEObject* o);

    // 1 built, 0 the tracer does not depend on the driver, -1 the driver is the tracer or no
    // driver, or copying failed (the graph is then cleared).
    int init(sDEObject* locus, sDEObject* driver, sDEObject* tracer);
    int operate();
    int updateInputs();
    void clear();

    sDEObject* driver() const { return driver_; }
    sDEObject* tracer() const { return tracer_; }
    const std::vector<sDEObject*>& relations() const { return relations_; }

private:
    sDEObject* copyOf(sDEObject* original) const;

    sDEObject* owner_ = nullptr;
    sDECloneTable* cloneTable_ = nullptr;
    sDEObject* driver_ = nullptr;
    sDEObject* tracer_ = nullptr;
    std::vector<sDEObject*> relations_;
    // Originals and their copies, in the order they were copied.
    std::vector<std::pair<sDEObject*, sDEObject*>> copies_;
    std::vector<sDEObject*> fixedObjects_;
    std::vector<sDEObject*> movingObjects_;
};

// Evaluates the tracer's copy for driver parameter t: the graph is the context.
int LocusOfPoint3_function(double t, double out[4], void* graph);
void getLocus1DFromDELocus(MKLocus1D& sampler, DELocusGraph& graph);

} // namespace g3::locus

#endif
