// The convex hull of space points, built incrementally on a DCEL: a first triangle (a flat hull,
// two faces back to back), then one point at a time. A point the hull sees gets a cone of new
// faces over the horizon between the faces it sees and those it lies behind; faces in whose
// plane it lies are replaced as if seen, and the coplanar faces of the cone are merged back into
// one. A point in the plane of a still flat hull rebuilds the polygon by a planar quickhull.
//
// Once the hull is a solid, each point still to come is kept on one face it sees
// (pending-points.h). When its turn comes, the faces it sees or lies in the plane of are found
// by a walk from that face over their neighbours, and only the records they cover are touched;
// when a face goes, its points look for another among the new faces. The answer is the one the
// scan over every face gives: where a point lies so near a face's plane that rounding could put
// a face the walk does not reach among those it sees, the point is classified by the scan.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "nets/net.h"
#include "polyhedra/dcel.h"
#include "polyhedra/pending-points.h"
#include "polyhedra/polyhedron.h"

namespace mk {

template <class R, class RT>
class PolyhedronT<R, RT>::ConvexHullProcessor : public DCELProcessor {
public:
    using Side = typename DCELProcessor::Side;

    // Face marks: behind the point, in its plane, seeing it; edge marks: on the horizon, not;
    // the mark of everything the final flood fill reaches.
    static constexpr int kBehind = 1;
    static constexpr int kInPlane = 2;
    static constexpr int kSeen = 3;
    static constexpr int kHorizon = 4;
    static constexpr int kNotHorizon = 5;
    static constexpr int kKept = 6;

    // The hull of the points as a net: 1 flat, 2 a solid of exactly four points, 4 any other
    // solid; 0 for fewer than three points not on one line; -1 for a point at infinity, a null
    // point or a failure. The reference face is the one in the plane of the first three points,
    // else face 0.
    static int computeNet(int n, Point3 const* const* points, Net& net, int eps);

    // Appends a finite point; false when the array cannot grow.
    bool addPoint(R const* point);
    R const* point(int i) const { return points.get() + 3 * i; }

    // 1 with the first triangle built and next the first point still to insert; 0 when no three
    // points span a triangle; -1 out of memory; -3 no normal.
    int prepareTopologyTriangle(int& next, int eps);
    // 1 the hull changed, 0 the point is inside or on it, negative on failure. Classifies the
    // point against every face.
    int insertPoint(R const* p, int eps);
    // Inserts the points from next on, then those the first triangle passed over, with the
    // answers insertPoint gives point by point: the first negative one, else 1.
    int insertRemaining(int next, int eps);

    // The indices, other than a and b, strictly right of the line from a to b: 1, 0 for no
    // indices, -1 for a or b out of range, -2 out of memory.
    static int CH2_rightSplit(int n, R const* xy, int eps, const std::vector<int>& indices, int a, int b,
                              std::vector<int>& out);
    // Appends the hull chain from a (included) to b (excluded) over the indices right of a→b: 1,
    // else negative with the hull emptied. An explicit stack, as the chain can be as deep as the
    // points are many.
    static int CH2_qHull(int n, R const* xy, int eps, const std::vector<int>& indices, int a, int b,
                         std::vector<int>& hull);

    // Marks the edge, its faces and vertices with the tag and goes on through its links: 0 for
    // a null edge, else 1.
    static int expandEdgeFlag(DCEL_Edge* edge, int tag);

    int count = 0;
    int capacity = 0;
    std::unique_ptr<R[]> points;
    // 1 while the hull is planar.
    int flat = 0;
    // Points the triangle's scan passed over that lie beyond its first corner on the line of its
    // first edge: nothing else would bring them into the hull.
    std::vector<int> passedOver;

private:
    // The new vertex, the horizon walk, the cone and the coplanar merge; the records replaced are
    // left for the caller to delete.
    int extend(R const* p, DCEL_Edge* first, bool inPlane, int eps);
    int walkHorizon(DCEL_Edge* first);
    int buildCone(DCEL_Vertex* P, int eps);
    int mergeCoplanar(DCEL_Vertex* P, int eps);
    int mergeAcross(DCEL_Edge* e);
    // Deletes whatever the flood fill from the new vertex does not reach.
    void destroyUnreached();
    int planarStage(R const* p, int eps);
    int planarHull(R const* p, int eps);

    // The points still to come on the faces they see (see the head of this file); k numbers the
    // points in insertion order.
    void startPending(int first, int eps);
    void stopPending();
    int abandonPending();
    int insertPending(int k, int eps);
    // The faces the k-th point sees or lies in the plane of, by a walk from the face it is on:
    // false when the walk passes a face whose plane the point lies too near to be sure of the
    // faces the walk does not reach.
    bool walkSeenFaces(int k, int eps);
    // Every face classified, as insertPoint does: 1 some face sees the point, 0 none, 2 the
    // point is in the plane of every face.
    int scanSeenFaces(R const* p, int eps);
    // The sign of d under the tolerance rule at precision eps, given limit = 2^-eps: the rule
    // itself is asked only about values near the limit, as it takes the exponent apart.
    static int signOf(R d, R limit, int eps)
    {
        return d >= limit ? 1 : d <= -limit ? -1 : RT::sign(d, eps);
    }
    // From the plane of the face, of the k-th point in insertion order; as insertPoint measures.
    R distance(const DCEL_Face* f, int k) const;
    // A face's plane as distance measures it, copied out of the records for the many points
    // placed on one of a few faces.
    struct Plane {
        R normal[3];
        R origin[3];
        int slot;
    };
    // Appends the plane of a face that has a slot; false when the face has no first corner.
    bool addPlane(const DCEL_Face* f, std::vector<Plane>& planes) const;
    // Puts the k-th point on the first of the planes' faces that it sees, trying them from start
    // on (which then names that plane), or marks it inside or in doubt. Inlined into the loops over
    // a face's points: of points in a ball most are placed ten times or so before they are found
    // inside, and the call was a tenth of their cost.
    [[gnu::always_inline]] inline void placePending(int k, const std::vector<Plane>& planes, std::size_t& start,
                                                    int eps);
    bool placeOnNewFaces(int eps);
    void deleteReplaced();

    // The point indices in insertion order.
    std::vector<int> order;
    using PendingPoints = polyhedron_detail::PendingPoints<DCEL_Face, R>;
    PendingPoints pending;
    bool listing = false;
    // Set for good when the faces seen from a point are not a disc with one horizon: the scan
    // and the flood fill then decide alone.
    bool listingAbandoned = false;
    // A point nearer a face's plane than this, behind it, is in doubt: far above the tolerance
    // and the rounding of a distance, far below the distances between the points of a large set.
    R doubt = R(0);
    // 2^-eps for the eps of the points being inserted.
    R limit = R(0);
    // The diagonal of the points' bounding box.
    R diameter = R(0);

    // One insertion: the faces replaced (seen, or in the plane), the edges inside them and
    // their corners; each horizon edge in walk order; the faces and edges the coplanar merge
    // emptied.
    std::vector<DCEL_Face*> replacedFaces;
    std::vector<DCEL_Edge*> innerEdges;
    std::vector<DCEL_Vertex*> innerCorners;
    std::vector<Side> horizon;
    std::vector<DCEL_Face*> mergedFaces;
    std::vector<DCEL_Edge*> mergedEdges;
    std::vector<Side> scratchWalk;
    // The walks of the replaced faces, one after the other, and where each ends.
    std::vector<Side> replacedWalks;
    std::vector<std::size_t> walkEnds;
    std::vector<Plane> conePlanes;
    std::vector<DCEL_Vertex*> doomedCorners;
};

template <class R, class RT>
bool PolyhedronT<R, RT>::ConvexHullProcessor::addPoint(R const* p)
{
    if (count == capacity) {
        // Steps of 32 points, as many more steps each time as there are: a growth by a fixed step
        // would copy the array as often as it has steps, quadratic in the point count.
        const int step = capacity > 32 ? capacity : 32;
        if (capacity > std::numeric_limits<int>::max() / 3 - step)
            return false;
        const int grown = capacity + step;
        std::unique_ptr<R[]> more(new (std::nothrow) R[static_cast<std::size_t>(3 * grown)]);
        if (!more)
            return false;
        if (count > 0)
            std::copy(points.get(), points.get() + 3 * count, more.get());
        points = std::move(more);
        capacity = grown;
    }
    std::copy(p, p + 3, points.get() + 3 * count);
    ++count;
    return true;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::computeNet(int n, Point3 const* const* input, Net& net, int eps)
{
    net.clear();
    if (n >= 1 && !input)
        return -1;
    ConvexHullProcessor hull;
    for (int i = 0; i < n; ++i) {
        const Point3* p = input[i];
        if (!p || RT::isZero(p->w, eps))
            return -1;
        const R x[3] = {p->x / p->w, p->y / p->w, p->z / p->w};
        if (!hull.addPoint(x))
            return -1;
    }
    bool flat = false;
    if (hull.count > 3) {
        // pproject3 rewrites the points it is given.
        std::vector<R> rows;
        rows.reserve(4 * static_cast<std::size_t>(hull.count));
        for (int i = 0; i < hull.count; ++i)
            rows.insert(rows.end(), {hull.point(i)[0], hull.point(i)[1], hull.point(i)[2], R(1)});
        R centre[3], axis1[3], axis2[3];
        flat = BasicLinearAlgebraT<R>::pproject3(hull.count, rows.data(), 4, centre, axis1, axis2, eps) == 1;
    }
    int next = 0;
    const int prepared = hull.prepareTopologyTriangle(next, eps);
    if (prepared <= 0)
        return prepared < 0 ? -1 : 0;
    if (hull.isEmpty())
        return -1;
    if (hull.insertRemaining(next, eps) < 0)
        return -1;
    flat = flat || hull.flat == 1;
    const int translated = hull.translateToNet(&net, eps);
    if (translated != 1) {
        net.clear();
        return translated == 0 ? 0 : -1;
    }
    if (NetsT<R>::setReferenceFaceFromPoints(&net, n, input, eps) < 0)
        net.referenceFace = net.faceCount() > 0 ? 0 : -1;
    return flat ? kFlat : n == 4 ? kTetrahedron : kConvexSolid;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::prepareTopologyTriangle(int& next, int eps)
{
    using namespace polyhedron_detail;
    next = 0;
    this->clear();
    passedOver.clear();
    if (!points || count < 3)
        return 0;
    auto length = [](R const* d) { return std::sqrt(dot3(d, d)); };
    const R* A = point(0);
    int b = -1, c = -1;
    std::vector<int> passed;
    for (int i = 1; i < count && c < 0; ++i) {
        const R* P = point(i);
        R pa[3];
        difference3(P, A, pa);
        if (b < 0) {
            if (RT::isZero(length(pa), eps))
                passed.push_back(i);
            else
                b = i;
            continue;
        }
        R pb[3], ba[3], cross[3];
        difference3(P, point(b), pb);
        difference3(point(b), A, ba);
        if (RT::isZero(length(pa), eps) || RT::isZero(length(pb), eps)) {
            passed.push_back(i);
            continue;
        }
        BasicLinearAlgebraT<R>::cross3(ba, 1, pa, 1, cross, 1);
        if (RT::sign(cross[0], eps) != 0 || RT::sign(cross[1], eps) != 0 || RT::sign(cross[2], eps) != 0) {
            c = i;
        } else if (dot3(pa, pa) > dot3(ba, ba)) {
            passed.push_back(b);
            b = i;
        } else {
            passed.push_back(i);
        }
    }
    if (c < 0)
        return 0;
    next = c + 1;
    // A point behind A on the line AB lies outside the triangle and everything built on it.
    R ba[3];
    difference3(point(b), A, ba);
    for (int i : passed) {
        R pa[3];
        difference3(point(i), A, pa);
        if (RT::sign(dot3(pa, ba), eps) < 0)
            passedOver.push_back(i);
    }
    std::sort(passedOver.begin(), passedOver.end());

    DCEL_Vertex* va = this->newVertex(A);
    DCEL_Vertex* vb = this->newVertex(point(b));
    DCEL_Vertex* vc = this->newVertex(point(c));
    DCEL_Edge* e0 = this->newEdge();
    DCEL_Edge* e1 = this->newEdge();
    DCEL_Edge* e2 = this->newEdge();
    DCEL_Face* F0 = this->newFace(true);
    DCEL_Face* F1 = this->newFace(true);
    if (!va || !vb || !vc || !e0 || !e1 || !e2 || !F0 || !F1) {
        this->clear();
        return -1;
    }
    auto set = [F0, F1](DCEL_Edge* e, DCEL_Vertex* from, DCEL_Vertex* to, DCEL_Edge* l0, DCEL_Edge* l1) {
        e->vertex[0] = from;
        e->vertex[1] = to;
        e->link[0] = l0;
        e->link[1] = l1;
        e->face[0] = F0;
        e->face[1] = F1;
    };
    set(e0, va, vb, e2, e1);
    set(e1, vb, vc, e0, e2);
    set(e2, vc, va, e1, e0);
    va->edge = vb->edge = e0;
    vc->edge = e1;
    F0->edge = F1->edge = e0;
    if (!this->formNormal(F0, eps) || !this->formNormal(F1, eps)) {
        this->clear();
        return -3;
    }
    flat = 1;
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::insertPoint(R const* p, int eps)
{
    using namespace polyhedron_detail;
    if (this->isEmpty() || !p)
        return -1;
    if (!this->faces)
        return planarStage(p, eps);
    const int scanned = scanSeenFaces(p, eps);
    if (scanned < 0)
        return scanned;
    if (scanned == 2)
        return planarStage(p, eps);
    if (scanned == 0)
        return 0;
    const bool inPlane =
        std::any_of(replacedFaces.begin(), replacedFaces.end(), [](const DCEL_Face* f) { return f->mark == kInPlane; });

    DCEL_Edge* first = nullptr;
    for (DCEL_Edge* e = this->edges; e; e = e->next) {
        if (!e->face[0] || !e->face[1])
            return -21;
        const int m0 = e->face[0]->mark, m1 = e->face[1]->mark;
        const bool horizon = m0 != m1 && (m0 == kBehind || m1 == kBehind);
        e->mark = horizon ? kHorizon : kNotHorizon;
        if (horizon && !first)
            first = e;
    }
    if (!first)
        return -22;
    if (const int failed = extend(p, first, inPlane, eps))
        return failed;
    destroyUnreached();
    flat = 0;
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::extend(R const* p, DCEL_Edge* first, bool inPlane, int eps)
{
    DCEL_Vertex* P = this->newVertex(p);
    if (!P)
        return -23;
    mergedFaces.clear();
    mergedEdges.clear();
    if (const int failed = walkHorizon(first))
        return failed;
    if (const int failed = buildCone(P, eps))
        return failed;
    if (inPlane)
        if (const int failed = mergeCoplanar(P, eps))
            return failed;
    return 0;
}

// Marks left by earlier insertions that kept records locally must not pass for the flood's tag.
template <class R, class RT>
void PolyhedronT<R, RT>::ConvexHullProcessor::destroyUnreached()
{
    for (DCEL_Vertex* v = this->vertices; v; v = v->next)
        v->mark = 0;
    for (DCEL_Edge* e = this->edges; e; e = e->next)
        if (e->mark == kKept)
            e->mark = kNotHorizon;
    for (DCEL_Face* f = this->faces; f; f = f->next)
        if (f->mark == kKept)
            f->mark = kBehind;
    expandEdgeFlag(this->vertices->edge, kKept);
    this->destroyUnmarked(kKept);
}

// Around each horizon edge's corner on its free side, through the faces to be replaced, to the
// next horizon edge; the edges passed on the way are cut loose at that corner, so that the final
// flood fill no longer reaches them.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::walkHorizon(DCEL_Edge* first)
{
    horizon.clear();
    DCEL_Edge* h = first;
    for (long guard = 0; guard <= this->edgeCount; ++guard) {
        if (h->mark != kHorizon)
            return -31;
        if (!h->face[0] || !h->face[1])
            return -32;
        const int s = h->face[1]->mark == kBehind ? 0 : 1;
        DCEL_Vertex* X = h->vertex[s];
        DCEL_Edge* following = nullptr;
        DCEL_Edge* at = h->link[s];
        for (long turn = 0; !following; ++turn) {
            if (!at)
                return -33;
            if (at == h || turn > this->edgeCount)
                return -34;
            if (at->mark == kHorizon) {
                following = at;
                break;
            }
            const int t = at->sideAt(X);
            if (t < 0)
                return -33;
            DCEL_Edge* after = at->link[t];
            at->vertex[t] = nullptr;
            at->link[t] = nullptr;
            at->face[t] = nullptr;
            at = after;
        }
        h->face[s]->edge = nullptr;
        h->face[s] = nullptr;
        if (X)
            X->edge = h;
        h->link[s] = following;
        horizon.push_back({h, s});
        h = following;
        if (h == first)
            return 0;
    }
    return -34;
}

// One triangle per horizon edge, with the new point; cone edge i lies between the faces of
// horizon edges i − 1 and i, the first one between the last face and the first.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::buildCone(DCEL_Vertex* P, int eps)
{
    DCEL_Edge* c0 = this->newEdge();
    if (!c0)
        return -41;
    c0->vertex[1] = P;
    P->edge = c0;
    DCEL_Edge* c = c0;
    for (std::size_t i = 0; i < horizon.size(); ++i) {
        DCEL_Edge* h = horizon[i].edge;
        const int s = horizon[i].side;
        DCEL_Face* F = this->newFace(true);
        if (!F)
            return -42;
        DCEL_Edge* following = i + 1 == horizon.size() ? c0 : this->newEdge();
        if (!following)
            return -43;
        c->vertex[0] = h->vertex[1 - s];
        c->link[0] = h;
        c->face[0] = F;
        F->edge = c;
        h->link[s] = following;
        h->face[s] = F;
        following->vertex[1] = P;
        following->link[1] = c;
        following->face[1] = F;
        if (!this->formNormal(F, eps))
            return -44;
        c = following;
    }
    return 0;
}

// Two faces meeting at e are one face: face 1 takes face 0's boundary, and the walks and the
// rotations about e's ends skip e.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::mergeAcross(DCEL_Edge* e)
{
    DCEL_Face* kept = e->face[1];
    DCEL_Face* dropped = e->face[0];
    if (!kept || !dropped || kept == dropped)
        return -56;
    Side beforeKept{}, beforeDropped{};
    std::vector<Side> droppedWalk;
    if (!this->predecessor({e, 1}, beforeKept) || !this->predecessor({e, 0}, beforeDropped) ||
        this->walk(dropped, droppedWalk) != 0)
        return -55;
    beforeKept.edge->link[beforeKept.side] = e->link[0];
    beforeDropped.edge->link[beforeDropped.side] = e->link[1];
    for (const Side& s : droppedWalk)
        if (s.edge != e)
            s.edge->face[s.side] = kept;
    for (int i = 0; i < 2; ++i)
        if (e->vertex[i] && e->vertex[i]->edge == e)
            e->vertex[i]->edge = e->link[i];
    if (kept->edge == e)
        kept->edge = e->link[1];
    dropped->edge = nullptr;
    mergedFaces.push_back(dropped);
    mergedEdges.push_back(e);
    for (int i = 0; i < 2; ++i) {
        e->vertex[i] = nullptr;
        e->link[i] = nullptr;
        e->face[i] = nullptr;
    }
    return 0;
}

// Around the new point: two neighbouring faces of the cone that lie in one plane become one.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::mergeCoplanar(DCEL_Vertex* P, int eps)
{
    using namespace polyhedron_detail;
    DCEL_Edge* e = P->edge;
    if (!e)
        return -51;
    const DCEL_Edge* start = nullptr;
    for (long guard = 0; guard <= this->edgeCount; ++guard) {
        const int s = e->sideAt(P);
        if (s < 0 || !e->link[s])
            return -52;
        DCEL_Edge* n = e->link[s];
        DCEL_Face* G = e->face[1 - s];
        if (!G)
            return -53;
        const int ns = n->sideAt(P);
        const DCEL_Vertex* far = ns < 0 ? nullptr : n->vertex[1 - ns];
        if (!far)
            return -54;
        R d[3];
        difference3(far->point, P->point, d);
        if (RT::sign(dot3(G->normal, d), eps) == 0) {
            if (const int failed = mergeAcross(e))
                return failed;
        } else if (!start) {
            start = e;
        }
        e = n;
        if (e == start)
            return 0;
    }
    return -55;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::scanSeenFaces(R const* p, int eps)
{
    using namespace polyhedron_detail;
    replacedFaces.clear();
    bool seen = false, allInPlane = true;
    const R nonzero = std::ldexp(R(1), -eps);
    for (DCEL_Face* f = this->faces; f; f = f->next) {
        if (!f->edge)
            return -11;
        const DCEL_Vertex* V = f->edge->vertex[0];
        if (!V)
            return -12;
        R d[3];
        difference3(p, V->point, d);
        const int s = signOf(dot3(f->normal, d), nonzero, eps);
        f->mark = s > 0 ? kSeen : s < 0 ? kBehind : kInPlane;
        if (s >= 0)
            replacedFaces.push_back(f);
        seen = seen || s > 0;
        allInPlane = allInPlane && s == 0;
    }
    return allInPlane ? 2 : seen ? 1 : 0;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::insertRemaining(int next, int eps)
{
    order.clear();
    for (int i = next; i < count; ++i)
        order.push_back(i);
    order.insert(order.end(), passedOver.begin(), passedOver.end());
    pending.assign(order, points.get());
    R low[3], high[3];
    for (int k = 0; k < 3; ++k)
        low[k] = high[k] = count > 0 ? point(0)[k] : R(0);
    for (int i = 1; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::fmin(low[k], point(i)[k]);
            high[k] = std::fmax(high[k], point(i)[k]);
        }
    diameter = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    doubt = std::fmax(std::ldexp(diameter, -32), std::ldexp(R(1), 8 - eps));
    limit = std::ldexp(R(1), -eps);
    listingAbandoned = false;
    stopPending();

    const int n = static_cast<int>(order.size());
    for (int k = 0; k < n; ++k) {
        const int code = listing ? insertPending(k, eps) : insertPoint(point(order[static_cast<std::size_t>(k)]), eps);
        if (code < 0) {
            stopPending();
            return code;
        }
        if (!listing && !listingAbandoned && flat == 0 && this->faces && k + 1 < n)
            startPending(k + 1, eps);
    }
    stopPending();
    return 1;
}

template <class R, class RT>
R PolyhedronT<R, RT>::ConvexHullProcessor::distance(const DCEL_Face* f, int k) const
{
    R d[3];
    polyhedron_detail::difference3(pending.point(k), f->edge->vertex[0]->point, d);
    return polyhedron_detail::dot3(f->normal, d);
}

template <class R, class RT>
bool PolyhedronT<R, RT>::ConvexHullProcessor::addPlane(const DCEL_Face* f, std::vector<Plane>& planes) const
{
    if (!f->edge || !f->edge->vertex[0])
        return false;
    Plane plane;
    for (int i = 0; i < 3; ++i) {
        plane.normal[i] = f->normal[i];
        plane.origin[i] = f->edge->vertex[0]->point[i];
    }
    plane.slot = f->conflicts;
    planes.push_back(plane);
    return true;
}

// A point behind every face but near one of their planes may, by rounding, see a face that no
// walk from a face it sees would reach: it is put in doubt, not inside.
template <class R, class RT>
void PolyhedronT<R, RT>::ConvexHullProcessor::placePending(int k, const std::vector<Plane>& planes, std::size_t& start,
                                                            int eps)
{
    using namespace polyhedron_detail;
    R const* p = pending.point(k);
    bool near = false;
    std::size_t at = start < planes.size() ? start : 0;
    for (std::size_t tried = 0; tried < planes.size(); ++tried) {
        const Plane& plane = planes[at];
        R d[3];
        difference3(p, plane.origin, d);
        const R distance = dot3(plane.normal, d);
        if (signOf(distance, limit, eps) > 0) {
            pending.put(k, plane.slot);
            start = at;
            return;
        }
        near = near || !(distance < -doubt);
        if (++at == planes.size())
            at = 0;
    }
    pending.set(k, near ? PendingPoints::State::kInDoubt : PendingPoints::State::kInside);
}

// Every pending point against every face, once, when the hull has just become a solid.
template <class R, class RT>
void PolyhedronT<R, RT>::ConvexHullProcessor::startPending(int first, int eps)
{
    const int n = static_cast<int>(order.size());
    pending.reset(n, first);
    for (DCEL_Edge* e = this->edges; e; e = e->next)
        if (e->face[0] == e->face[1]) {
            listingAbandoned = true;
            return;
        }
    std::vector<Plane> all;
    for (DCEL_Face* f = this->faces; f; f = f->next) {
        f->conflicts = pending.newSlot(f);
        if (!addPlane(f, all)) {
            listingAbandoned = true;
            return;
        }
    }
    std::size_t start = 0;
    for (int k = first; k < n; ++k)
        placePending(k, all, start, eps);
    listing = true;
}

template <class R, class RT>
void PolyhedronT<R, RT>::ConvexHullProcessor::stopPending()
{
    pending.clear();
    listing = false;
}

// When the faces a point replaces are not a disc, or a record is broken, the flood fill settles
// this point and the scan every later one.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::abandonPending()
{
    stopPending();
    listingAbandoned = true;
    destroyUnreached();
    flat = 0;
    return 1;
}

// The seeing faces are connected through faces that see the point or hold it in their plane,
// unless rounding moves a face the point nearly lies in the plane of: so a walk from the point's
// face, through those faces, that meets no face within doubt behind the point has found them all.
template <class R, class RT>
bool PolyhedronT<R, RT>::ConvexHullProcessor::walkSeenFaces(int k, int eps)
{
    replacedFaces.clear();
    const int slot = pending.slot(k);
    if (slot < 0)
        return false;
    DCEL_Face* from = pending.face(slot);
    if (!from || !from->edge || !from->edge->vertex[0] || signOf(distance(from, k), limit, eps) <= 0)
        return false;
    pending.startVisits();
    pending.firstVisit(slot);
    from->mark = kSeen;
    replacedFaces.push_back(from);
    replacedWalks.clear();
    walkEnds.clear();
    for (std::size_t i = 0; i < replacedFaces.size(); ++i) {
        if (this->walk(replacedFaces[i], scratchWalk) != 0)
            return false;
        replacedWalks.insert(replacedWalks.end(), scratchWalk.begin(), scratchWalk.end());
        walkEnds.push_back(replacedWalks.size());
        for (const Side& side : scratchWalk) {
            DCEL_Face* g = side.edge->face[1 - side.side];
            if (!g || g->conflicts < 0 || !g->edge || !g->edge->vertex[0])
                return false;
            if (!pending.firstVisit(g->conflicts))
                continue;
            const R d = distance(g, k);
            const int s = signOf(d, limit, eps);
            if (s < 0 && !(d < -doubt))
                return false;
            g->mark = s > 0 ? kSeen : s < 0 ? kBehind : kInPlane;
            if (s >= 0)
                replacedFaces.push_back(g);
        }
    }
    return true;
}

// insertPoint with the faces the point sees found from its face, the horizon found around them,
// and only the records they cover deleted.
template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::insertPending(int k, int eps)
{
    using State = typename PendingPoints::State;
    R const* p = point(order[static_cast<std::size_t>(k)]);
    if (pending.state(k) == State::kInside) {
        pending.set(k, State::kSettled);
        return 0;
    }
    const bool walked = walkSeenFaces(k, eps);
    if (!walked) {
        const int scanned = scanSeenFaces(p, eps);
        if (scanned < 0) {
            stopPending();
            listingAbandoned = true;
            return insertPoint(p, eps);
        }
        if (scanned == 2) {
            stopPending();
            return planarStage(p, eps);
        }
        if (scanned == 0) {
            pending.set(k, State::kSettled);
            return 0;
        }
    }
    const bool inPlane =
        std::any_of(replacedFaces.begin(), replacedFaces.end(), [](const DCEL_Face* f) { return f->mark == kInPlane; });

    // The horizon: the edges between a replaced face and one that is not, which lies behind.
    innerEdges.clear();
    innerCorners.clear();
    DCEL_Edge* first = nullptr;
    std::size_t horizonEdges = 0;
    for (std::size_t i = 0; i < replacedFaces.size(); ++i) {
        DCEL_Face* f = replacedFaces[i];
        const Side *begin = nullptr, *end = nullptr;
        if (walked) {
            begin = replacedWalks.data() + (i > 0 ? walkEnds[i - 1] : 0);
            end = replacedWalks.data() + walkEnds[i];
        } else if (this->walk(f, scratchWalk) == 0) {
            begin = scratchWalk.data();
            end = begin + scratchWalk.size();
        } else {
            stopPending();
            listingAbandoned = true;
            return insertPoint(p, eps);
        }
        for (const Side* side = begin; side != end; ++side) {
            DCEL_Edge* e = side->edge;
            DCEL_Face* g = e->face[1 - side->side];
            if (!g || g == f) {
                stopPending();
                listingAbandoned = true;
                return insertPoint(p, eps);
            }
            innerCorners.push_back(e->vertex[side->side]);
            if (g->mark == kSeen || g->mark == kInPlane) {
                e->mark = kNotHorizon;
                if (side->side == 0)
                    innerEdges.push_back(e);
            } else {
                e->mark = kHorizon;
                g->mark = kBehind;
                ++horizonEdges;
                if (!first || e->serial > first->serial)
                    first = e;
            }
        }
    }
    if (!first)
        return -22;
    if (const int failed = extend(p, first, inPlane, eps))
        return failed;

    // One horizon through distinct corners: the replaced faces form a disc, and what the flood
    // fill would delete is exactly what they cover. A merge that leaves the new vertex with one
    // edge or none (its point within the tolerance of one plane) makes an edge with one face on
    // both sides, which the flood fill treats on its own.
    bool disc = horizon.size() == horizonEdges && mergedEdges.size() + 1 < horizon.size();
    for (const Side& h : horizon)
        const_cast<DCEL_Vertex*>(h.corner())->mark = 0;
    for (const Side& h : horizon) {
        DCEL_Vertex* X = const_cast<DCEL_Vertex*>(h.corner());
        disc = disc && X->mark != kKept;
        X->mark = kKept;
    }
    pending.set(k, State::kSettled);
    if (!disc || !placeOnNewFaces(eps))
        return abandonPending();
    deleteReplaced();
    flat = 0;
    return 1;
}

// A point on a replaced face that lies outside the grown hull sees one of the new faces: the
// segment from it to the replaced face leaves the hull through a new face, as what lies beyond
// the replaced face's plane is covered by the new faces alone.
template <class R, class RT>
bool PolyhedronT<R, RT>::ConvexHullProcessor::placeOnNewFaces(int eps)
{
    conePlanes.clear();
    for (const Side& h : horizon) {
        DCEL_Face* F = h.edge->face[h.side];
        if (!F)
            return false;
        if (F->conflicts < 0) {
            F->conflicts = pending.newSlot(F);
            if (!addPlane(F, conePlanes))
                return false;
        }
    }
    // The points of one face lie near each other, and often see the same new face.
    std::size_t start = 0;
    for (DCEL_Face* f : replacedFaces)
        pending.release(f->conflicts, [&](int q) { placePending(q, conePlanes, start, eps); });
    return true;
}

// What the flood fill would delete: the replaced faces, the edges inside them, their corners off
// the horizon, and what the merge emptied.
template <class R, class RT>
void PolyhedronT<R, RT>::ConvexHullProcessor::deleteReplaced()
{
    for (DCEL_Vertex* v : innerCorners)
        v->mark = 0;
    for (const Side& h : horizon)
        h.edge->vertex[0]->mark = h.edge->vertex[1]->mark = kKept;
    doomedCorners.clear();
    for (DCEL_Vertex* v : innerCorners)
        if (v->mark == 0) {
            v->mark = kKept + 1;
            doomedCorners.push_back(v);
        }
    for (DCEL_Face* f : replacedFaces)
        this->deleteFace(f);
    for (DCEL_Face* f : mergedFaces)
        this->deleteFace(f);
    for (DCEL_Edge* e : innerEdges)
        this->deleteEdge(e);
    for (DCEL_Edge* e : mergedEdges)
        this->deleteEdge(e);
    for (DCEL_Vertex* v : doomedCorners)
        this->deleteVertex(v);
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::expandEdgeFlag(DCEL_Edge* edge, int tag)
{
    if (!edge)
        return 0;
    std::vector<DCEL_Edge*> pending{edge};
    while (!pending.empty()) {
        DCEL_Edge* e = pending.back();
        pending.pop_back();
        if (!e || e->mark == tag)
            continue;
        e->mark = tag;
        for (int i = 0; i < 2; ++i) {
            if (e->face[i])
                e->face[i]->mark = tag;
            if (e->vertex[i])
                e->vertex[i]->mark = tag;
            pending.push_back(e->link[i]);
        }
    }
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::planarStage(R const* p, int eps)
{
    const int result = planarHull(p, eps);
    flat = 1;
    return result;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::planarHull(R const* p, int eps)
{
    using namespace polyhedron_detail;
    using BLA = BasicLinearAlgebraT<R>;
    if (!this->vertices)
        return -101;
    std::vector<R> pts;
    try {
        for (const DCEL_Vertex* v = this->vertices; v; v = v->next)
            pts.insert(pts.end(), v->point, v->point + 3);
        pts.insert(pts.end(), p, p + 3);
    } catch (const std::bad_alloc&) {
        return -102;
    }
    const int m = static_cast<int>(pts.size() / 3);
    if (!this->faces)
        return -104;
    const R* O = pts.data();
    const R* n = this->faces->normal;
    R e1[3], e2[3];
    bool framed = false;
    for (int j = 1; j < m && !framed; ++j) {
        difference3(pts.data() + 3 * j, O, e1);
        if (RT::isZero(std::sqrt(dot3(e1, e1)), eps))
            continue;
        BLA::cross3(n, 1, e1, 1, e2, 1);
        BLA::normalize(3, e1, 1, eps);
        BLA::normalize(3, e2, 1, eps);
        framed = true;
    }
    if (!framed)
        return -104;
    std::vector<R> xy;
    std::vector<int> all;
    try {
        xy.resize(2 * static_cast<std::size_t>(m));
        all.resize(static_cast<std::size_t>(m));
    } catch (const std::bad_alloc&) {
        return -103;
    }
    int low = 0, high = 0;
    for (int j = 0; j < m; ++j) {
        R d[3];
        difference3(pts.data() + 3 * j, O, d);
        R* q = xy.data() + 2 * j;
        q[0] = dot3(e1, d);
        q[1] = dot3(e2, d);
        const R* l = xy.data() + 2 * low;
        const R* h = xy.data() + 2 * high;
        if (q[1] < l[1] || (q[1] == l[1] && q[0] > l[0]))
            low = j;
        if (q[1] > h[1] || (q[1] == h[1] && q[0] < h[0]))
            high = j;
    }
    std::iota(all.begin(), all.end(), 0);

    std::vector<int> part, hull;
    int code = 1;
    if (CH2_rightSplit(m, xy.data(), eps, all, low, high, part) != 1)
        code = -4;
    else if (CH2_qHull(m, xy.data(), eps, part, low, high, hull) != 1)
        code = -5;
    else if (CH2_rightSplit(m, xy.data(), eps, all, high, low, part) != 1)
        code = -6;
    else if (CH2_qHull(m, xy.data(), eps, part, high, low, hull) != 1)
        code = -7;
    if (code != 1 || hull.size() < 3) {
        std::fprintf(stderr, "ConvexHull3D::CH2_computeConvexHull2D()=%d (err=-106)\n", code);
        return -106;
    }

    // The polygon, counter-clockwise about n, as the two sides of a flat polyhedron.
    this->clear();
    auto fail = [this] {
        std::fputs("ConvexHull3D::Compute2D(): fatal error -105\n", stderr);
        this->clear();
        return -105;
    };
    DCEL_Face* Fa = this->newFace(true);
    DCEL_Face* Fb = this->newFace(true);
    if (!Fa || !Fb)
        return fail();
    const std::size_t k = hull.size();
    std::vector<DCEL_Edge*> ring(k);
    std::vector<DCEL_Vertex*> corners(k);
    for (std::size_t i = 0; i < k; ++i) {
        corners[i] = this->newVertex(pts.data() + 3 * hull[i]);
        ring[i] = this->newEdge();
        if (!corners[i] || !ring[i])
            return fail();
        corners[i]->edge = ring[i];
    }
    for (std::size_t i = 0; i < k; ++i) {
        DCEL_Edge* e = ring[i];
        e->vertex[0] = corners[i];
        e->vertex[1] = corners[(i + 1) % k];
        e->link[0] = ring[(i + k - 1) % k];
        e->link[1] = ring[(i + 1) % k];
        e->face[0] = Fa;
        e->face[1] = Fb;
    }
    Fa->edge = Fb->edge = ring[0];
    if (!this->formNormal(Fa, eps) || !this->formNormal(Fb, eps))
        return fail();
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::CH2_rightSplit(int n, R const* xy, int eps,
                                                             const std::vector<int>& indices, int a, int b,
                                                             std::vector<int>& out)
{
    out.clear();
    if (indices.empty())
        return 0;
    if (a < 0 || a >= n || b < 0 || b >= n)
        return -1;
    auto unit = [xy, eps](int from, int to, R* d) {
        d[0] = xy[2 * to] - xy[2 * from];
        d[1] = xy[2 * to + 1] - xy[2 * from + 1];
        BasicLinearAlgebraT<R>::normalize(2, d, 1, eps);
    };
    R d[2];
    unit(a, b, d);
    try {
        for (int i : indices) {
            if (i == a || i == b)
                continue;
            R q[2];
            unit(a, i, q);
            if (RT::sign(d[0] * q[1] - q[0] * d[1], eps) < 0)
                out.push_back(i);
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return -2;
    }
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::ConvexHullProcessor::CH2_qHull(int n, R const* xy, int eps, const std::vector<int>& indices,
                                                        int a, int b, std::vector<int>& hull)
{
    // A failure below the first split is reported as the failure of its branch.
    struct Chain {
        std::vector<int> indices;
        int a;
        int b;
        int branch;
    };
    std::vector<Chain> pending;
    auto fail = [&hull](int code) {
        hull.clear();
        return code;
    };
    try {
        pending.push_back({indices, a, b, 0});
        while (!pending.empty()) {
            Chain chain = std::move(pending.back());
            pending.pop_back();
            if (chain.indices.empty()) {
                hull.push_back(chain.a);
                continue;
            }
            if (chain.a < 0 || chain.a >= n || chain.b < 0 || chain.b >= n)
                return fail(chain.branch ? chain.branch : -3);
            const R* A = xy + 2 * chain.a;
            const R* B = xy + 2 * chain.b;
            R w[2] = {B[1] - A[1], A[0] - B[0]};
            BasicLinearAlgebraT<R>::normalize(2, w, 1, eps);
            int c = -1;
            R farthest = R(0);
            for (int i : chain.indices) {
                if (i == chain.a || i == chain.b)
                    continue;
                const R* Q = xy + 2 * i;
                const R along = w[0] * (Q[0] - A[0]) + w[1] * (Q[1] - A[1]);
                if (c < 0 || along > farthest) {
                    c = i;
                    farthest = along;
                }
            }
            if (c < 0)
                return fail(chain.branch ? chain.branch : -3);
            if (c >= n)
                return fail(chain.branch ? chain.branch : -4);
            std::vector<int> toC, fromC;
            CH2_rightSplit(n, xy, eps, chain.indices, chain.a, c, toC);
            CH2_rightSplit(n, xy, eps, chain.indices, c, chain.b, fromC);
            pending.push_back({std::move(fromC), c, chain.b, chain.branch ? chain.branch : -7});
            pending.push_back({std::move(toC), chain.a, c, chain.branch ? chain.branch : -5});
        }
    } catch (const std::bad_alloc&) {
        return fail(-4);
    }
    return 1;
}

} // namespace mk
