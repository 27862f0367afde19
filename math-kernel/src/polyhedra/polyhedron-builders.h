// Prisms and pyramids over a polygon, axis-parallel boxes and flat polyhedra (the two sides of a
// polygon), built on a DCEL. A prism or pyramid starts over the two-corner polygon P0, P(n−1) and
// takes the corners P1 … P(n−2) in by splitting the base (and top) edge that ends at P(n−1) and
// then the side face holding the new corners: the new face takes the part toward P(n−1). The
// net's face order is therefore the sides from P(n−2)P(n−1) down to P1P2, the caps, then the
// sides over P(n−1)P0 and P0P1. Normals point out of the solid when the base turns
// counter-clockwise seen from the tip of the prism's vector or from the apex.
#pragma once

#include <cmath>
#include <vector>

#include "algebra/linear-algebra.h"
#include "linear/point.h"
#include "nets/net-measures.h"
#include "nets/net.h"
#include "polyhedra/dcel.h"
#include "polyhedra/polyhedron.h"

namespace mk {

template <class R, class RT>
class PolyhedronT<R, RT>::PolyhedronProcessor : public DCELProcessor {
public:
    using Side = typename DCELProcessor::Side;
    using Vector3 = LinearAlgebra::Vector3T<R>;

    // Each frees what was built before and, when it fails, what it built.
    // 1; 0 for n < 3 or no points; -1 out of memory; -2 a point at infinity; -3 no normal (the
    // points on one line).
    int createFlatPolyhedron(int n, Point3 const* const* points, bool convex, int eps);
    // 1; 0 for n < 3 or an argument missing; the flat polyhedron's code for a zero vector; -1 out
    // of memory; -3 the first or last corner at infinity; -4 a later step failed; -6 no normal.
    int createPrism(int n, Point3 const* const* base, Vector3 const* vector, bool convex, int eps);
    // As the prism, with -3 for an apex at infinity too, and the flat polyhedron when the apex is
    // a corner of the base.
    int createPyramid(int n, Point3 const* const* base, Point3 const* apex, bool convex, int eps);
    // -1 a corner missing; 0 a corner at infinity; -100 fewer than two coordinates differ; else
    // the prism's or, for a rectangle, the flat polyhedron's code.
    int createXYZBox(Point3 const* const* corners, int eps);

    // The nets of the builders with their net kind, reference face and stored volume.
    static int prismNet(int n, Point3 const* const* base, Vector3 const& vector, bool convex, Net& net, int eps);
    static int pyramidNet(int n, Point3 const* const* base, Point3 const& apex, bool convex, Net& net, int eps);
    static int boxNet(Point3 const& a, Point3 const& b, Net& net, int eps);

private:
    // The edge from U to W becomes U to M; the edge from M to W that is made is returned, null
    // when it cannot be.
    DCEL_Edge* splitEdge(DCEL_Edge* e, DCEL_Vertex* M);
    // The face is cut by a new edge from its corner `from` to its corner `to`; the new face takes
    // the part after `to` in the walk, and lies on the new edge's side 1. False when it cannot be.
    bool splitFace(DCEL_Face* S, DCEL_Vertex* from, DCEL_Vertex* to);
    bool formNormals(int eps);
    // The net of a built DCEL: its kind from the solid's, 1 when the vertices span a plane.
    int netOf(Net& net, int solidKind, int eps);
};

namespace polyhedron_detail {

// The point divided by its weight; false when the weight is zero.
template <class R, class RT>
bool finite(const typename LinearSystemsT<R>::Point3* p, R* out, int eps)
{
    if (!p || RT::isZero(p->w, eps))
        return false;
    out[0] = p->x / p->w;
    out[1] = p->y / p->w;
    out[2] = p->z / p->w;
    return true;
}

} // namespace polyhedron_detail

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::createFlatPolyhedron(int n, Point3 const* const* points, bool convex,
                                                                  int eps)
{
    this->clear();
    if (n < 3 || !points)
        return 0;
    std::vector<R> corners(3 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!polyhedron_detail::finite<R, RT>(points[i], corners.data() + 3 * i, eps))
            return points[i] ? -2 : 0;
    DCEL_Face* F0 = this->newFace(convex);
    DCEL_Face* F1 = this->newFace(convex);
    std::vector<DCEL_Edge*> ring(static_cast<std::size_t>(n));
    std::vector<DCEL_Vertex*> Q(static_cast<std::size_t>(n));
    bool allocated = F0 && F1;
    for (auto& e : ring)
        allocated = (e = this->newEdge()) && allocated;
    for (int i = 0; i < n; ++i)
        allocated = (Q[static_cast<std::size_t>(i)] = this->newVertex(corners.data() + 3 * i)) && allocated;
    if (!allocated) {
        this->clear();
        return -1;
    }
    const auto count = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < count; ++i) {
        DCEL_Edge* e = ring[i];
        e->vertex[0] = Q[i];
        e->vertex[1] = Q[(i + 1) % count];
        e->link[0] = ring[(i + count - 1) % count];
        e->link[1] = ring[(i + 1) % count];
        e->face[0] = F0;
        e->face[1] = F1;
        Q[i]->edge = e;
    }
    F0->edge = F1->edge = ring[0];
    if (!formNormals(eps)) {
        this->clear();
        return -3;
    }
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::createPrism(int n, Point3 const* const* base, Vector3 const* vector,
                                                         bool convex, int eps)
{
    this->clear();
    if (n < 3 || !base || !vector)
        return 0;
    const R v[3] = {vector->x, vector->y, vector->z};
    if (RT::isZero(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), eps))
        return createFlatPolyhedron(n, base, convex, eps);
    R first[3], last[3];
    if (!polyhedron_detail::finite<R, RT>(base[0], first, eps) ||
        !polyhedron_detail::finite<R, RT>(base[n - 1], last, eps))
        return -3;
    auto moved = [&v](R const* p, R* out) {
        for (int k = 0; k < 3; ++k)
            out[k] = p[k] + v[k];
        return out;
    };
    R up[3];
    DCEL_Face* Sa = this->newFace(true);
    DCEL_Face* Sb = this->newFace(true);
    DCEL_Face* B = this->newFace(convex);
    DCEL_Face* T = this->newFace(convex);
    DCEL_Edge* e[6];
    bool allocated = Sa && Sb && B && T;
    for (auto& edge : e)
        allocated = (edge = this->newEdge()) && allocated;
    DCEL_Vertex* Q0 = this->newVertex(first);
    DCEL_Vertex* Q1 = this->newVertex(moved(first, up));
    DCEL_Vertex* Q2 = this->newVertex(last);
    DCEL_Vertex* Q3 = this->newVertex(moved(last, up));
    if (!allocated || !Q0 || !Q1 || !Q2 || !Q3) {
        this->clear();
        return -1;
    }
    struct Row {
        DCEL_Vertex* from;
        DCEL_Vertex* to;
        int link0, link1;
        DCEL_Face* face0;
        DCEL_Face* face1;
    };
    const Row rows[6] = {
        {Q0, Q2, 2, 4, Sa, B}, {Q1, Q3, 5, 3, T, Sa}, {Q0, Q1, 4, 1, Sb, Sa},
        {Q2, Q3, 0, 5, Sa, Sb}, {Q2, Q0, 3, 0, Sb, B}, {Q3, Q1, 1, 2, T, Sb},
    };
    for (int i = 0; i < 6; ++i) {
        e[i]->vertex[0] = rows[i].from;
        e[i]->vertex[1] = rows[i].to;
        e[i]->link[0] = e[rows[i].link0];
        e[i]->link[1] = e[rows[i].link1];
        e[i]->face[0] = rows[i].face0;
        e[i]->face[1] = rows[i].face1;
    }
    Sa->edge = e[0];
    Sb->edge = e[2];
    B->edge = e[0];
    T->edge = e[5];
    Q0->edge = e[0];
    Q1->edge = e[1];
    Q2->edge = e[3];
    Q3->edge = e[1];

    DCEL_Edge* bottom = e[0];
    DCEL_Edge* top = e[1];
    for (int i = 1; i <= n - 2; ++i) {
        R corner[3];
        DCEL_Vertex* M = polyhedron_detail::finite<R, RT>(base[i], corner, eps) ? this->newVertex(corner) : nullptr;
        DCEL_Vertex* Mv = M ? this->newVertex(moved(corner, up)) : nullptr;
        DCEL_Edge* nextBottom = Mv ? splitEdge(bottom, M) : nullptr;
        DCEL_Edge* nextTop = nextBottom ? splitEdge(top, Mv) : nullptr;
        if (!nextTop || !splitFace(nextBottom->face[0], M, Mv)) {
            this->clear();
            return -4;
        }
        bottom = nextBottom;
        top = nextTop;
    }
    if (!formNormals(eps)) {
        this->clear();
        return -6;
    }
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::createPyramid(int n, Point3 const* const* base, Point3 const* apex,
                                                           bool convex, int eps)
{
    this->clear();
    if (n < 3 || !base || !apex)
        return 0;
    for (int i = 0; i < n; ++i)
        if (base[i] && LinearSystemsT<R>::arePointsEqual(*apex, *base[i], eps))
            return createFlatPolyhedron(n, base, convex, eps);
    R first[3], last[3], top[3];
    if (!polyhedron_detail::finite<R, RT>(base[0], first, eps) ||
        !polyhedron_detail::finite<R, RT>(base[n - 1], last, eps) || !polyhedron_detail::finite<R, RT>(apex, top, eps))
        return -3;
    DCEL_Face* F0 = this->newFace(true);
    DCEL_Face* F1 = this->newFace(true);
    DCEL_Face* B = this->newFace(convex);
    DCEL_Edge* e[4];
    bool allocated = F0 && F1 && B;
    for (auto& edge : e)
        allocated = (edge = this->newEdge()) && allocated;
    DCEL_Vertex* Q0 = this->newVertex(first);
    DCEL_Vertex* Q1 = this->newVertex(last);
    DCEL_Vertex* Q2 = this->newVertex(top);
    if (!allocated || !Q0 || !Q1 || !Q2) {
        this->clear();
        return -1;
    }
    struct Row {
        DCEL_Vertex* from;
        DCEL_Vertex* to;
        int link0, link1;
        DCEL_Face* face0;
        DCEL_Face* face1;
    };
    const Row rows[4] = {
        {Q0, Q1, 1, 3, F0, B}, {Q0, Q2, 3, 2, F1, F0}, {Q1, Q2, 0, 1, F0, F1}, {Q1, Q0, 2, 0, F1, B},
    };
    for (int i = 0; i < 4; ++i) {
        e[i]->vertex[0] = rows[i].from;
        e[i]->vertex[1] = rows[i].to;
        e[i]->link[0] = e[rows[i].link0];
        e[i]->link[1] = e[rows[i].link1];
        e[i]->face[0] = rows[i].face0;
        e[i]->face[1] = rows[i].face1;
    }
    F0->edge = e[0];
    F1->edge = e[1];
    B->edge = e[0];
    Q0->edge = e[0];
    Q1->edge = e[0];
    Q2->edge = e[1];

    DCEL_Edge* bottom = e[0];
    for (int i = 1; i <= n - 2; ++i) {
        R corner[3];
        DCEL_Vertex* M = polyhedron_detail::finite<R, RT>(base[i], corner, eps) ? this->newVertex(corner) : nullptr;
        DCEL_Edge* nextBottom = M ? splitEdge(bottom, M) : nullptr;
        if (!nextBottom || !splitFace(nextBottom->face[0], M, Q2)) {
            this->clear();
            return -4;
        }
        bottom = nextBottom;
    }
    if (!formNormals(eps)) {
        this->clear();
        return -6;
    }
    return 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::createXYZBox(Point3 const* const* corners, int eps)
{
    this->clear();
    if (!corners || !corners[0] || !corners[1])
        return -1;
    R A[3], B[3];
    if (!polyhedron_detail::finite<R, RT>(corners[0], A, eps) || !polyhedron_detail::finite<R, RT>(corners[1], B, eps))
        return 0;
    const R d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    int zeros = 0;
    for (R x : d)
        zeros += RT::isZero(x, eps) ? 1 : 0;
    // The corner A plus the steps along the axes named by the offsets (x, y, z order).
    Point3 P[4];
    Point3 const* pointers[4] = {&P[0], &P[1], &P[2], &P[3]};
    auto set = [&A](Point3& p, R dx, R dy, R dz) {
        p.x = A[0] + dx;
        p.y = A[1] + dy;
        p.z = A[2] + dz;
        p.w = R(1);
    };
    if (zeros == 0) {
        set(P[0], 0, 0, 0);
        set(P[1], d[0], 0, 0);
        set(P[2], d[0], d[1], 0);
        set(P[3], 0, d[1], 0);
        Vector3 up;
        up.x = up.y = R(0);
        up.z = d[2];
        return createPrism(4, pointers, &up, true, eps);
    }
    if (zeros == 1) {
        // The rectangle in the plane of the two axes that differ, taken in cyclic order from the
        // axis after the one that does not.
        int zero = 0;
        while (!RT::isZero(d[zero], eps))
            ++zero;
        const int i = (zero + 1) % 3, j = (zero + 2) % 3;
        R step[4][3] = {};
        step[1][i] = d[i];
        step[2][i] = d[i];
        step[2][j] = d[j];
        step[3][j] = d[j];
        for (int k = 0; k < 4; ++k)
            set(P[k], step[k][0], step[k][1], step[k][2]);
        return createFlatPolyhedron(4, pointers, true, eps);
    }
    return -100;
}

template <class R, class RT>
typename PolyhedronT<R, RT>::DCEL_Edge* PolyhedronT<R, RT>::PolyhedronProcessor::splitEdge(DCEL_Edge* e,
                                                                                          DCEL_Vertex* M)
{
    Side before{};
    if (!e || !M || !this->predecessor({e, 0}, before))
        return nullptr;
    DCEL_Edge* N = this->newEdge();
    if (!N)
        return nullptr;
    DCEL_Vertex* W = e->vertex[1];
    N->vertex[0] = M;
    N->vertex[1] = W;
    N->face[0] = e->face[0];
    N->face[1] = e->face[1];
    N->link[0] = e;
    N->link[1] = e->link[1];
    e->vertex[1] = M;
    e->link[1] = N;
    before.edge->link[before.side] = N;
    if (W->edge == e)
        W->edge = N;
    M->edge = e;
    return N;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::PolyhedronProcessor::splitFace(DCEL_Face* S, DCEL_Vertex* from, DCEL_Vertex* to)
{
    std::vector<Side> w;
    if (!S || this->walk(S, w) != 0)
        return false;
    const std::size_t k = w.size();
    std::size_t at = k, until = k;
    for (std::size_t j = 0; j < k; ++j) {
        if (w[j].corner() == to)
            at = j;
        if (w[j].corner() == from)
            until = j;
    }
    if (at == k || until == k || at == until)
        return false;
    DCEL_Face* F = this->newFace(true);
    DCEL_Edge* N = F ? this->newEdge() : nullptr;
    if (!N)
        return false;
    const Side a = w[at], c = w[until];
    N->vertex[0] = from;
    N->vertex[1] = to;
    N->face[0] = S;
    N->face[1] = F;
    N->link[0] = w[(until + 1) % k].edge;
    N->link[1] = w[(at + 1) % k].edge;
    for (std::size_t j = (at + 1) % k;; j = (j + 1) % k) {
        w[j].edge->face[w[j].side] = F;
        if (S->edge == w[j].edge)
            S->edge = N;
        if (j == until)
            break;
    }
    a.edge->link[a.side] = N;
    c.edge->link[c.side] = N;
    F->edge = N;
    return true;
}

// The normal at the first edge of a walk is the face's own only where the corner is convex: a
// non-convex face whose walk starts at a reflex corner would get the opposite one, and with it
// a mirrored frame and an inward normal among outward ones. Its walk decides instead.
template <class R, class RT>
bool PolyhedronT<R, RT>::PolyhedronProcessor::formNormals(int eps)
{
    for (DCEL_Face* f = this->faces; f; f = f->next) {
        if (!this->formNormal(f, eps))
            return false;
        R area[3];
        if (!f->convex && this->areaVector(f, area) && polyhedron_detail::dot3(area, f->normal) > R(0))
            for (R& x : f->normal)
                x = -x;
    }
    return true;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::netOf(Net& net, int solidKind, int eps)
{
    const bool flat = this->isFlat(eps);
    const int translated = this->translateToNet(&net, eps);
    if (translated != 1) {
        net.clear();
        return translated == 0 ? 0 : -1;
    }
    return flat ? kFlat : solidKind;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::prismNet(int n, Point3 const* const* base, Vector3 const& vector,
                                                      bool convex, Net& net, int eps)
{
    net.clear();
    PolyhedronProcessor builder;
    if (builder.createPrism(n, base, &vector, convex, eps) != 1)
        return -1;
    const int kind = builder.netOf(net, convex ? kConvexSolid : kSolid, eps);
    if (kind > 0) {
        NetsT<R>::setReferenceFaceFromPoints(&net, n, base, eps);
        NetsT<R>::computeGeometricVolume(&net, 1, n, base, &vector, eps);
    }
    return kind;
}

template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::pyramidNet(int n, Point3 const* const* base, Point3 const& apex,
                                                        bool convex, Net& net, int eps)
{
    net.clear();
    PolyhedronProcessor builder;
    if (builder.createPyramid(n, base, &apex, convex, eps) != 1)
        return -1;
    const int kind = builder.netOf(net, n == 3 ? kTetrahedron : convex ? kConvexSolid : kSolid, eps);
    if (kind > 0) {
        NetsT<R>::setReferenceFaceFromPoints(&net, n, base, eps);
        NetsT<R>::computeGeometricVolume(&net, 0, n, base, &apex, eps);
    }
    return kind;
}

// The reference face is the box's face at the lower z; its volume is not stored.
template <class R, class RT>
int PolyhedronT<R, RT>::PolyhedronProcessor::boxNet(Point3 const& a, Point3 const& b, Net& net, int eps)
{
    net.clear();
    PolyhedronProcessor builder;
    Point3 const* corners[2] = {&a, &b};
    const int built = builder.createXYZBox(corners, eps);
    if (built != 1)
        return built < 0 ? -1 : 0;
    const int kind = builder.netOf(net, kBox, eps);
    if (kind > 0) {
        const R lower = std::fmin(a.z / a.w, b.z / b.w);
        const R plane[4] = {R(0), R(0), R(-1), lower};
        net.setReferenceFace(plane, eps);
    }
    return kind;
}

} // namespace mk
