// The cuts along lines and the floods that flag which triangles lie inside a region.
// Included only by triangulation.cpp, which instantiates them.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation-records.h"

namespace mk {

// Finds two distinct points on the line a·u + b·v + c = 0. The cases are split by which
// coefficients are zero at precision p, so no division is by one that tests as zero. Returns 0
// when all three are zero, as that is no line.
template <class R, class RT>
int TriangulationT<R, RT>::P2_AlgebraicLine2EndPoints(R const& a, R const& b, R const& c, R const& margin, R& ua,
                                                      R& va, R& ub, R& vb, int p)
{
    int sa = RT::sign(a, p);
    int sb = RT::sign(b, p);
    int sc = RT::sign(c, p);
    if (sa == 0 && sb == 0 && sc == 0)
        return 0;
    if (sa == 0 && sb == 0) {
        // The line at infinity of the chart, placed beyond the rectangle: the whole rectangle is
        // on its left when c > 0 and on its right when c < 0.
        ua = ub = R(1) + margin;
        va = R(0);
        vb = R(1);
        if (sc < 0)
            std::swap(va, vb);
        return 1;
    }
    if (sa == 0) {
        ua = R(0);
        va = -c / b;
        ub = R(1);
        vb = -c / b;
    } else if (sb == 0) {
        ua = -c / a;
        va = R(0);
        ub = -c / a;
        vb = R(1);
    } else if (sc == 0) {
        ua = R(0);
        va = R(0);
        ub = R(1);
        vb = -a / b;
    } else {
        ua = R(0);
        va = -c / b;
        ub = -c / a;
        vb = R(0);
    }
    // The value of the line a quarter turn to the left of the first point decides the direction,
    // so that a·u + b·v + c > 0 lies on the left.
    R left = c + (ua - (vb - va)) * a + (va + (ub - ua)) * b;
    // For a = 1, b = 0, c = -0.5 the points are (0.5, 0) and (0.5, 1). The test point is (-0.5,
    // 0), left is -1, and the swap makes the line run downwards, with u > 0.5 on its left.
    if (RT::sign(left, p) < 0) {
        std::swap(ua, ub);
        std::swap(va, vb);
    }
    return 1;
}

// Gives 1 for a vertex left of the line through P along d, -1 on the right and 0 on the line at
// precision p. With P at the origin and d = (1, 0), the vertex (0.3, 0.2) gives 1.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::sideOfLine(R const* P, R const* d, const DCEL_Vertex* x, int p)
{
    using namespace triangulation_detail;
    const R X[2] = {x->u, x->v};
    R toward[2];
    unitDifference(P, X, toward, p);
    return RT::sign(cross2(d, toward), p);
}

// Walks the boundary loop from borderEdge and inserts a vertex where the line through P and Q
// meets it. Returns 1 even with fewer than two crossings, so callers must look at k2: null means
// the line does not cut through the rectangle. k1 is the crossing met first on the walk, not
// necessarily the one nearer P. A broken loop or a failed insertion gives -1.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::findBorderCrossings(R const* P, R const* Q,
                                                                       insertBorderEdgeIDs* ids, DCEL_Vertex*& k1,
                                                                       DCEL_Vertex*& k2, int p)
{
    k1 = k2 = nullptr;
    // The remembered edge is of use only while it is open; once it has two faces, the list is
    // searched for another.
    if (borderEdge && borderEdge->leftFace && borderEdge->rightFace)
        borderEdge = nullptr;
    for (DCEL_Edge* e = edgeList; e && !borderEdge; e = e->next)
        if (!e->leftFace || !e->rightFace)
            borderEdge = e;
    if (!borderEdge)
        return -1;

    DCEL_Edge* first = borderEdge;
    DCEL_Edge* e = first;
    do {
        if (!e->leftFace == !e->rightFace || !e->origin || !e->destination)
            return -1;
        // Read before a crossing splits e: the walk goes on with the rest of the old boundary.
        DCEL_Edge* next = e->leftFace ? e->destinationNext : e->originNext;
        if (!next)
            return -1;
        const R o[2] = {e->origin->u, e->origin->v};
        const R d[2] = {e->destination->u, e->destination->v};
        int flags = 0;
        R M[2];
        int meet = P2_lineSegmentIntersect(P, Q, o, d, &flags, M, p);
        if (meet < 0)
            return -1;
        if (meet == 1 && flags != 3) {
            DCEL_Vertex* crossing = nullptr;
            if (insertVertex(M[0], M[1], &crossing, p) != 1 || !crossing)
                return -1;
            // A line through a corner meets both sides at that corner.
            if (!k1) {
                k1 = crossing;
            } else if (crossing != k1) {
                // A line that does not run along a side meets the rectangle's boundary in two
                // points at most, so no later edge needs a look.
                k2 = crossing;
                break;
            }
        }
        e = next;
    } while (e != first);

    if (ids) {
        if (k1 && k1->id == -1)
            k1->id = ids->firstId;
        if (k2 && k2->id == -1)
            k2->id = ids->secondId;
    }
    return 1;
}

// Visits faces from start across the edges that cross lets through. enter must refuse null and
// visited faces and mark those it accepts, which keeps a face from being pushed twice and makes
// the flood end. The stack is a member shared by all floods, so neither callback may start
// another.
template <class R, class RT>
template <class Enter, class Cross>
void TriangulationT<R, RT>::TriangulationProcessor::flood(DCEL_Face* start, Enter enter, Cross cross)
{
    // Depth first, as deep as the number of faces crossed: the stack lives on the heap.
    if (!enter(start))
        return;
    std::vector<FloodFrame>& stack = floodStack;
    stack.clear();
    stack.push_back(FloodFrame{start, start->edge, 0});
    while (!stack.empty()) {
        FloodFrame& top = stack.back();
        DCEL_Face* f = top.face;
        DCEL_Edge* e = top.edge;
        int side = e ? sideOf(e, f) : -1;
        if (side < 0 || top.steps >= ringLimit()) {
            stack.pop_back();
            continue;
        }
        DCEL_Edge* next = nextInFace(e, side);
        // The frame is moved on before the push below, because push_back may move the vector's
        // storage and leave top dangling. A null edge means the ring is done, and the frame is
        // popped when it is next on top.
        top.edge = next == f->edge ? nullptr : next;
        ++top.steps;
        if (cross(e)) {
            DCEL_Face* g = otherFace(e, f);
            if (enter(g))
                stack.push_back(FloodFrame{g, g->edge, 0});
        }
    }
}

// Takes the faces from face up to the cut out of the channel's region. On an edge kMark means stop
// here, on a face it means visited, so the caller must set it along the cut and clear it on all
// faces beforehand.
template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::expandHalfSpaceZone(DCEL_Face* face, HalfSpaceMethod method)
{
    int bit = method == kChannel0 ? kInsideChannel0 : method == kChannel1 ? kInsideChannel1 : 0;
    flood(
        face,
        [bit](DCEL_Face* f) {
            if (!f || (f->flags & kMark))
                return false;
            f->flags = (f->flags | kMark) & ~bit;
            return true;
        },
        [](DCEL_Edge* e) {
            if (e->flags & kMark) {
                e->flags &= ~kMark;
                return false;
            }
            // The flood covers both sides of this edge, so it no longer bounds the region; the
            // former-border flag still lets computeInsideZones count it as a polygon edge.
            if (e->flags & kRegionBorder)
                e->flags = (e->flags & ~kRegionBorder) | kFormerBorder;
            return true;
        });
}

// Gives one answer to the whole zone around face, up to the polygon's edges, former ones included.
// A marked face is refused, so the first answer stays and a later call with the other value
// changes nothing there.
template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::expandInsideZone(DCEL_Face* face, bool inside)
{
    flood(
        face,
        [inside](DCEL_Face* f) {
            if (!f || (f->flags & kMark))
                return false;
            f->flags |= kMark;
            f->flags = inside ? (f->flags | kInsideChannel1) : (f->flags & ~kInsideChannel1);
            return true;
        },
        [](DCEL_Edge* e) { return !(e->flags & (kRegionBorder | kFormerBorder)); });
}

// Keeps the part of the region left of the line from P to Q and clears the channel's bit on the
// right. Returns 0 with nothing changed for another method or for P and Q equal at precision p,
// and a negative code for the step that failed; vertices may already have been inserted by then.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processHalfSpace(R const& pu, R const& pv, R const& qu,
                                                                    R const& qv, HalfSpaceMethod method,
                                                                    insertBorderEdgeIDs* ids, int p)
{
    using namespace triangulation_detail;
    if (method != kChannel0 && method != kChannel1)
        return 0;
    if (RT::isZero(qu - pu, p) && RT::isZero(qv - pv, p))
        return 0;
    const int faceBit = method == kChannel0 ? kInsideChannel0 : kInsideChannel1;
    const int lineFlag = method == kChannel0 ? kCutChannel0 : kCutChannel1;
    const R P[2] = {pu, pv};
    const R Q[2] = {qu, qv};
    R d[2];
    unitDifference(P, Q, d, p);

    DCEL_Vertex* k1 = nullptr;
    DCEL_Vertex* k2 = nullptr;
    if (findBorderCrossings(P, Q, ids, k1, k2, p) != 1)
        return -1;

    // Without a second crossing the line leaves the rectangle whole, so the first vertex off the
    // line speaks for all of it. On the left nothing changes; on the right every face loses the
    // bit.
    if (!k2) {
        if (!vertexList)
            return -5;
        int side = 0;
        for (DCEL_Vertex* x = vertexList; x && side == 0; x = x->next)
            side = sideOfLine(P, d, x, p);
        if (side == 0)
            return -6;
        if (side < 0) {
            for (DCEL_Face* f = faceList; f; f = f->next)
                f->flags &= ~faceBit;
            for (DCEL_Edge* e = edgeList; e; e = e->next)
                if (e->flags & kRegionBorder)
                    e->flags = (e->flags & ~kRegionBorder) | kFormerBorder;
        }
        return 1;
    }

    // The flood stops only at this cut's line; marks left by a border-chain walk would stop it
    // anywhere and leave outside faces inside.
    for (DCEL_Edge* e = edgeList; e; e = e->next)
        e->flags &= ~kMark;
    DCEL_Edge* cut = nullptr;
    if (insertEdge(k1, k2, kMark | lineFlag, ids ? ids->edgeId : -1, &cut, 0, p) != 1)
        return -2;
    if (!cut)
        return -3;
    const R o[2] = {cut->origin->u, cut->origin->v};
    const R t1[2] = {cut->destination->u, cut->destination->v};
    R t[2];
    // With d = (1, 0) and a cut running the other way, t = (-1, 0), the product is -1 and the left
    // face of the cut is the one right of the line.
    unitDifference(o, t1, t, p);
    // Flips may have turned the cut edge around, so its own direction decides which side is right.
    DCEL_Face* outside = RT::sign(d[0] * t[0] + d[1] * t[1], p) > 0 ? cut->rightFace : cut->leftFace;

    // Marks left by an earlier flood would make this one stop too soon.
    for (DCEL_Face* f = faceList; f; f = f->next)
        f->flags &= ~kMark;
    if (outside)
        expandHalfSpaceZone(outside, method);
    return 1;
}

// Keeps the region's faces that lie on the same side of both lines and clears the channel's bit on
// the others, so two crossing lines leave two opposite wedges. The first pass stores its answer
// for each face in kMark and the second compares with it. Negative results name the failed step.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processTwoQuads(R const& pu, R const& pv, R const& qu,
                                                                   R const& qv, R const& ru, R const& rv,
                                                                   R const& su, R const& sv, HalfSpaceMethod method,
                                                                   insertBorderEdgeIDs* ids1,
                                                                   insertBorderEdgeIDs* ids2, int p)
{
    using namespace triangulation_detail;
    if (method != kChannel0 && method != kChannel1)
        return 0;
    if ((RT::isZero(qu - pu, p) && RT::isZero(qv - pv, p)) || (RT::isZero(su - ru, p) && RT::isZero(sv - rv, p)))
        return 0;
    const int faceBit = method == kChannel0 ? kInsideChannel0 : kInsideChannel1;
    const int lineFlag = method == kChannel0 ? kCutChannel0 : kCutChannel1;
    const R P[2] = {pu, pv};
    const R Q[2] = {qu, qv};
    const R Rp[2] = {ru, rv};
    const R S[2] = {su, sv};
    R d1[2];
    R d2[2];
    unitDifference(P, Q, d1, p);
    unitDifference(Rp, S, d2, p);

    // The side of a face: that of its corner farthest from the line, 0 when all lie on it. Once
    // the line is an edge no face straddles it, but a crossing with a constrained edge is
    // inserted at a coarser precision than the side test, so a corner on the line may test as
    // lying just off it, on either side.
    auto sideOfFace = [this, p](DCEL_Face* f, R const* origin, R const* d, int& side) {
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s, ringLimit()) != 3)
            return false;
        DCEL_Vertex* farthest = nullptr;
        R distance = R(0);
        for (int k = 0; k < 3; ++k) {
            DCEL_Vertex* corner = walkEnd(e[k], s[k]);
            if (!corner)
                return false;
            const R offset[2] = {corner->u - origin[0], corner->v - origin[1]};
            // d is the same for all three corners, so the products compare as distances whatever
            // its length.
            const R away = std::fabs(cross2(d, offset));
            if (!farthest || away > distance) {
                distance = away;
                farthest = corner;
            }
        }
        side = sideOfLine(origin, d, farthest, p);
        return true;
    };

    DCEL_Vertex* k1 = nullptr;
    DCEL_Vertex* k2 = nullptr;
    if (findBorderCrossings(P, Q, ids1, k1, k2, p) != 1)
        return -1;
    // Without a second crossing no cut is needed; the loop below still finds the side of each
    // face.
    if (k2 && insertEdge(k1, k2, lineFlag, ids1 ? ids1->edgeId : -1, nullptr, 0, p) != 1)
        return -2;
    for (DCEL_Face* f = faceList; f; f = f->next) {
        f->flags &= ~kMark;
        int side = 0;
        if (!sideOfFace(f, P, d1, side))
            return -3;
        // Here kMark means left of the first line, and it must last until the second loop, so the
        // face marks are not cleared in between.
        if (side > 0)
            f->flags |= kMark;
    }

    if (findBorderCrossings(Rp, S, ids2, k1, k2, p) != 1)
        return -4;
    if (k2 && insertEdge(k1, k2, lineFlag, ids2 ? ids2->edgeId : -1, nullptr, 0, p) != 1)
        return -5;
    for (DCEL_Face* f = faceList; f; f = f->next) {
        int second = 0;
        if (!sideOfFace(f, Rp, d2, second))
            return -6;
        int first = (f->flags & kMark) ? 1 : -1;
        // A face left of the first line and right of the second compares 1 with -1 and is dropped;
        // equal signs keep it, as does 0 for the second line.
        if (second == 0 || first == second)
            continue;
        bool hadBit = (f->flags & faceBit) != 0;
        f->flags &= ~faceBit;
        if (!hadBit)
            continue;
        DCEL_Edge* e[3];
        int s[3];
        // The result needs no test: sideOfFace has just walked this face in three steps, and only
        // flags have changed since.
        walkFace(f, nullptr, e, s, ringLimit());
        for (DCEL_Edge* side : e)
            if (side->flags & kRegionBorder)
                side->flags = (side->flags & ~kRegionBorder) | kFormerBorder;
    }
    return 1;
}

// Works out kInsideChannel1 afresh. Zones that touch the rectangle's rim through a plain edge are
// outside, those that touch it only through polygon edges are inside, and each polygon edge
// crossed further in flips the answer. Returns false when the work list refuses an edge, with the
// flags then only partly set.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::computeInsideZones()
{
    using namespace triangulation_detail;
    for (DCEL_Face* f = faceList; f; f = f->next)
        f->flags &= ~(kMark | kInsideChannel1);
    auto isPolygonEdge = [](const DCEL_Edge* e) { return (e->flags & (kRegionBorder | kFormerBorder)) != 0; };
    auto isOpen = [](const DCEL_Edge* e) { return !e->leftFace || !e->rightFace; };
    auto innerFace = [](const DCEL_Edge* e) { return e->leftFace ? e->leftFace : e->rightFace; };

    DCEL_Edge* polygonOnBorder = nullptr;
    DCEL_Edge* polygonInside = nullptr;
    for (DCEL_Edge* e = edgeList; e; e = e->next) {
        if (isOpen(e) && !isPolygonEdge(e))
            expandInsideZone(innerFace(e), false);
        if (isOpen(e) && isPolygonEdge(e) && !polygonOnBorder)
            polygonOnBorder = e;
        if (!isOpen(e) && isPolygonEdge(e) && !polygonInside)
            polygonInside = e;
    }
    // This waits until the outside floods are done, because the first answer for a face stays: a
    // corner triangle with one plain and one polygon edge on the rim remains outside.
    for (DCEL_Edge* e = polygonOnBorder; e; e = e->next)
        if (isOpen(e) && isPolygonEdge(e))
            expandInsideZone(innerFace(e), true);

    // Crossing a polygon edge toggles inside and outside: spread from the edges with one side
    // settled until no such edge is left.
    auto visited = [](const DCEL_Face* f) { return (f->flags & kMark) != 0; };
    WorkList<DCEL_Edge*>& settledOnOneSide = settledScratch;
    // Each round goes one polygon edge deeper. With a ring inside a ring, the first round makes
    // the band between them inside and finds the inner ring unsettled on both sides; the second
    // makes its interior outside. Starting again at nextStart misses nothing, because the polygon
    // edges before it have both sides settled by the end of the round.
    for (DCEL_Edge* start = polygonInside; start;) {
        settledOnOneSide.count = 0;
        DCEL_Edge* nextStart = nullptr;
        for (DCEL_Edge* e = start; e; e = e->next) {
            if (isOpen(e) || !isPolygonEdge(e))
                continue;
            if (visited(e->leftFace) != visited(e->rightFace)) {
                if (!settledOnOneSide.push(e))
                    return false;
            } else if (!visited(e->leftFace) && !nextStart) {
                nextStart = e;
            }
        }
        if (settledOnOneSide.count == 0)
            break;
        bool spread = false;
        for (int i = 0; i < settledOnOneSide.count; ++i) {
            DCEL_Edge* e = settledOnOneSide.items[i];
            // An earlier flood of this round may have settled the other side already, as edges of
            // one ring share a zone.
            if (visited(e->leftFace) == visited(e->rightFace))
                continue;
            spread = true;
            DCEL_Face* settled = visited(e->leftFace) ? e->leftFace : e->rightFace;
            expandInsideZone(otherFace(e, settled), !(settled->flags & kInsideChannel1));
        }
        if (!spread)
            break;
        start = nextStart;
    }
    return true;
}

} // namespace mk
