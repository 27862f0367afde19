/*
 * Keeps one recording for each class id and supplies the line and plane snapshot functions that
 * kinds can put in theirs. A snapshot owns its handle, its companion subset and sometimes a vertex
 * array, until a destroy function releases them. Mapping first makes sure that the target has its
 * handles, then writes the images into them. Clipping is done on subsets held in Temporaries, so a
 * snapshot keeps its full extent and can be drawn again with another clip.
 */
#include "kinds/recording.h"

#include "helpers/vertex-array-utils.h"
#include "kinds/kinds.h"
#include "kinds/vertex-markers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace g3::kind {

namespace {

std::vector<const Recording*>& registered()
{
    // Created on first use, so registration works in whatever order files are initialised. It
    // holds addresses, not copies, so each recording must outlive the list.
    static std::vector<const Recording*> list;
    return list;
}

// These are the types for which drawPlaneSnapshot asks for a bounding box.
bool isPolygonType(int type)
{
    return type == DE_SUBPLANE_TRIANGLE || type == DE_SUBPLANE_CONVEX_POLYGON || type == DE_SUBPLANE_POLYGON;
}

} // namespace

void addRecording(const Recording& recording)
{
    // Registering a class id again replaces its entry in place, so an id occurs once and the order
    // stays.
    auto& list = registered();
    auto found = std::ranges::find(list, recording.classId, &Recording::classId);
    if (found != list.end())
        *found = &recording;
    else
        list.push_back(&recording);
}

const Recording* recordingOf(int classId)
{
    const auto& list = registered();
    auto found = std::ranges::find(list, classId, &Recording::classId);
    return found == list.end() ? nullptr : *found;
}

// A view of the list itself, which a later addRecording can invalidate by making the vector grow.
std::span<const Recording* const> recordings()
{
    return registered();
}

bool registerKind(int classId, int baseId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc,
                  const Recording& recording)
{
    // The recording is added first and stays in the list even if registering the class then fails.
    addRecording(recording);
    return registerKind(classId, baseId, repBytes, proc, baseProc);
}

// Temporaries are made on demand, so each may still be null.
Temporaries::~Temporaries()
{
    if (line)
        mk.DestroyLineSubset3(line);
    if (conic)
        mk.DestroyConicSubset3(conic);
    if (plane)
        mk.DestroyPlaneSubset3(plane);
    if (quadric)
        mk.DestroyQuadricSubset3(quadric);
    for (sMKPoint3* p : points)
        if (p)
            mk.DestroyPoint3(p);
}

bool Temporaries::circlePoints()
{
    // Taken by reference so that the new point lands in the array. If one fails, those already
    // made are left to the destructor.
    for (sMKPoint3*& p : points)
        if (!get(p, &DEMathKernel::CreatePoint3, "p != 0"))
            return false;
    return true;
}

bool ensureVertices(Snapshot& s)
{
    // Zeroed memory gives an empty array, count 0 and no points, which the copying and mapping
    // functions start from. An existing array is kept.
    if (!s.vertices)
        s.vertices = static_cast<VertexArray*>(std::calloc(1, sizeof(VertexArray)));
    return !G3_FAILS(s.vertices != nullptr, "zoo != 0");
}

void destroyVertices(Snapshot& s)
{
    if (!s.vertices)
        return;
    // The points go before the block that lists them. Clearing the pointer afterwards lets the
    // function be called twice.
    clearVertexArray(s.vertices->count, s.vertices->points);
    std::free(s.vertices);
    s.vertices = nullptr;
}

bool copyVertices(Snapshot& s, int count, sMKPoint3* const* points)
{
    return ensureVertices(s) && copyVertexArray(s.vertices->count, s.vertices->points, count, points);
}

bool statusOk(int status)
{
    return !G3_FAILS(status >= 0, "status >= 0");
}

// Turns a kernel status into a drawing answer: 0 or any positive value becomes 0, a negative one
// -1.
int discretized(int status)
{
    return G3_FAILS(status >= 0, "s >= 0") ? -1 : 0;
}

// A stand-alone answer for recordings with nothing to write; the text is left untouched.
bool writeNothing(Temporaries&, const Snapshot&, int, std::wstring&)
{
    return false;
}

// The reading counterpart: it consumes nothing, so the text position does not move.
bool readNothing(Temporaries&, Snapshot&, int, const wchar_t*&)
{
    return false;
}

void destroyLineSnapshot(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyLine3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyLineSubset3);
    destroyVertices(s);
}

int mapLineSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    // A line without its subset cannot be mapped.
    if (!from.companion || !ensurePair(mk, to, line3Handle, lineSubset3Handle))
        return -1;
    if (!statusOk(mk.GetLineImage3(t, as<sMKLine3>(from.handle), as<sMKLine3>(to.handle)))
        || mk.CopyLineSubset3(as<sMKLineSubset3>(from.companion), as<sMKLineSubset3>(to.companion)) < 0)
        return -1;
    if (!from.vertices)
        return 1;
    // Receives the lowest status among the mapped points, so a single failed point makes the whole
    // snapshot fail.
    int lowest = 0;
    if (!ensureVertices(to)
        || !mapVertexArray(mk, t, to.vertices->count, to.vertices->points, from.vertices->count, from.vertices->points,
                           &lowest))
        return -1;
    return statusOk(lowest) ? 1 : -1;
}

// The clipped line, then the ends inside the view as points when the device draws points.
int drawLineSnapshot(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    sMKLineSubset3* clipped = t.get(t.line, &DEMathKernel::CreateLineSubset3, "tempLineSubset3 != 0");
    if (!clipped)
        return -1;
    // Clipping changes the subset it is given, so it works on a copy and s keeps the unclipped
    // one.
    int status = t.mk.CopyLineSubset3(as<sMKLineSubset3>(s.companion), clipped);
    if (status >= 0)
        status = t.mk.ClipLineSubset3(clipped, as<sMKLine3>(s.handle), dev.curveClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    if (discretized(t.mk.DiscretizeGraphicLine3(clipped, as<sMKLine3>(s.handle), &dev.mkDevice)) < 0)
        return -1;
    if ((dev.mkDevice.flags & 1) && s.vertices && s.vertices->count > 0)
        drawVertexMarkers(t.mk, dev, std::vector<sMKPoint3*>(s.vertices->points, s.vertices->points + s.vertices->count));
    return 0;
}

void destroyPlaneSnapshot(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyPlane3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyPlaneSubset3);
    // The type described the subset just destroyed; left in place, it could steer drawing for a
    // later one.
    s.subplaneType = 0;
}

int mapPlaneSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!from.companion || !ensurePair(mk, to, plane3Handle, planeSubset3Handle))
        return -1;
    if (mk.CopyPlaneSubset3(as<sMKPlaneSubset3>(from.companion), as<sMKPlaneSubset3>(to.companion)) < 0)
        return -1;
    // The type travels with the copied subset, as drawing chooses its path by it.
    to.subplaneType = from.subplaneType;
    return statusOk(mk.GetPlaneImage3(t, as<sMKPlane3>(from.handle), as<sMKPlane3>(to.handle))) ? 1 : -1;
}

// A polygon well inside the view draws unclipped; anything else is clipped, regions bounded by
// lines as curves, whole planes and half planes as surfaces.
int drawPlaneSnapshot(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    auto* plane = as<sMKPlane3>(s.handle);
    auto* subset = as<sMKPlaneSubset3>(s.companion);
    if (isPolygonType(s.subplaneType)) {
        double lo[3], hi[3];
        if (G3_FAILS(t.mk.GetSubplaneXYZBoundingBox(plane, subset, lo, hi) == 1, "s==1"))
            return -1;
        // All six bounds must be strictly within 60: a polygon reaching 59.9 is drawn directly,
        // one reaching 60 is clipped.
        const bool inside = std::ranges::all_of(lo, [](double v) { return std::abs(v) < 60; })
                            && std::ranges::all_of(hi, [](double v) { return std::abs(v) < 60; });
        if (inside)
            return discretized(t.mk.DiscretizeGraphicPlane3(subset, plane, &dev.mkDevice));
    }
    sMKPlaneSubset3* clipped = t.get(t.plane, &DEMathKernel::CreatePlaneSubset3, "tempPlaneSubset3 != 0");
    if (!clipped)
        return -1;
    // A range test that depends on the order of the codes from sector to polygon.
    const bool curveClipped = s.subplaneType >= DE_SUBPLANE_SECTOR && s.subplaneType <= DE_SUBPLANE_POLYGON;
    // The copy overwrites whatever an earlier snapshot left in the shared temporary.
    int status = t.mk.CopyPlaneSubset3(subset, clipped);
    if (status >= 0)
        status = t.mk.ClipPlaneSubset3(clipped, plane, curveClipped ? dev.curveClip : dev.surfaceClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    return discretized(t.mk.DiscretizeGraphicPlane3(clipped, plane, &dev.mkDevice));
}

} // namespace g3::kind
