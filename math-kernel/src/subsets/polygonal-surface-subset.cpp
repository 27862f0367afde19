/*
 * Builds, copies and frees the per-face triangulations of a surface region, and measures how far a
 * picked point lies from a border edge. Construction and assignment both allow for a face without
 * a processor. The picking callback is called once per edge and carries its best result so far in
 * the context, so the caller must clear found before the first edge.
 */
#include "subsets/polygonal-surface-subset.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "algebra/basic-linear-algebra.h"
#include "curves/surface.h"

namespace mk {

PolygonalSurfaceSubset::PolygonalSurfaceSubset(const SurfaceTopology& topology, int precision)
    : topology(&topology)
    , faceTriangulations(topology.faceCount)
    , precision(precision)
{
    for (auto& face : faceTriangulations) {
        face.reset(new (std::nothrow) Triangulation::TriangulationProcessor(false));
        if (face)
            face->initialize(-1.0, -1.0, 1.0, 1.0, precision);
    }
}

PolygonalSurfaceSubset::~PolygonalSurfaceSubset()
{
    delete[] vertexRecords;
}

PolygonalSurfaceSubset& PolygonalSurfaceSubset::operator=(const PolygonalSurfaceSubset& from)
{
    if (this == &from)
        return *this;
    // Kinds that share this class pass each other's casts; a subset of another topology has
    // another number of faces.
    if (from.topology != topology)
        throw std::invalid_argument("subsets of different topologies");
    const Triangulation::TriangulationProcessor empty(false);
    for (std::size_t i = 0; i < faceTriangulations.size(); ++i) {
        // A face without a processor here stays without one, even if the source has it.
        if (!faceTriangulations[i])
            continue;
        // A face missing in the source is copied as an empty one, so old triangles do not survive.
        const auto* source = from.faceTriangulations[i] ? from.faceTriangulations[i].get() : &empty;
        if (!faceTriangulations[i]->copyFrom(*source))
            throw std::bad_alloc();
    }
    subsetKind = from.subsetKind;
    // The new array is complete before the old one is freed, so a failed allocation leaves the old
    // records and their counts intact.
    VertexRecord* records = from.vertexRecordCount > 0 ? new VertexRecord[from.vertexRecordCount] : nullptr;
    for (int i = 0; i < from.vertexRecordCount; ++i) {
        records[i] = kFreshRecord;
        records[i].type = from.vertexRecords[i].type;
        records[i].face = from.vertexRecords[i].face;
        records[i].u = from.vertexRecords[i].u;
        records[i].v = from.vertexRecords[i].v;
    }
    delete[] vertexRecords;
    vertexRecords = records;
    // The new array has no spare room, so capacity equals count.
    vertexRecordCapacity = vertexRecordCount = from.vertexRecordCount;
    return *this;
}

bool PolygonalSurfaceSubset::pickBorderEdge(Triangulation::BorderEdge const* edge, void* context)
{
    auto* pick = static_cast<PickContext*>(context);
    if (!edge || !pick || !pick->surface)
        return false;
    const int p = pick->precision;
    double A[4];
    double B[4];
    if (!pick->surface->getPointOnSurface(pick->face, edge->start[0], edge->start[1], A, p) ||
        !BasicLinearAlgebra::hnormalize(4, A, 1, p) ||
        !pick->surface->getPointOnSurface(pick->face, edge->end[0], edge->end[1], B, p) ||
        !BasicLinearAlgebra::hnormalize(4, B, 1, p))
        return false;
    // The edge is measured as the straight chord AB in space. With A = (0,0,0), B = (2,0,0) and a
    // hit at (3,1,0), de = 6 and ee = 4, so s = 1.5 is cut to 1 and the distance is √2.
    double de = 0;
    double ee = 0;
    for (int i = 0; i < 3; ++i) {
        de += (pick->hitPoint[i] - A[i]) * (B[i] - A[i]);
        ee += (B[i] - A[i]) * (B[i] - A[i]);
    }
    // Coinciding ends would make the division below one by zero.
    if (ee == 0)
        return false;
    double s = de / ee;
    if (Traits::sign(s, p) < 0)
        s = 0;
    else if (s >= 1)
        s = 1;
    double squared = 0;
    for (int i = 0; i < 3; ++i) {
        double q = (1 - s) * A[i] + s * B[i];
        squared += (q - pick->hitPoint[i]) * (q - pick->hitPoint[i]);
    }
    double distance = std::sqrt(squared);
    // While found is false bestDistance is not read; on a tie the earlier edge stays.
    if (pick->found && distance >= pick->bestDistance)
        return true;
    pick->found = true;
    pick->bestDistance = distance;
    pick->bestEdgeId = edge->edgeId;
    return true;
}

} // namespace mk
