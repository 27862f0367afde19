// The cut of a closed net by a half-space, in three passes. Splitting divides every face along the
// plane, edges, vertices and triangles included, and glues the halves of each crossed edge
// crosswise to the halves of its twin; removal drops the far half of every face and every face
// left empty; capping closes the border left open by one new face in the plane. The passes leave
// a split face's edges and vertices out of polygon order (its ring, by next, is in order), so the
// cut then gives every face it changed again by its corners, with the shape text of those corners:
// the net's text is then the cut net's, and reads back with the same edge numbers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "nets/face-shapes.h"
#include "nets/face.h"
#include "nets/net.h"
#include "nets/placement.h"

namespace mk {

// An edge starting on the plane, with the position of its start along the chord direction. The
// order is by value, then by the edge's address as an unsigned number: fixed but arbitrary.
template <class R>
struct NetsT<R>::SplitVertexInfo {
    R value;
    Edge* edge;

    bool operator<(const SplitVertexInfo& other) const
    {
        if (value != other.value)
            return value < other.value;
        return reinterpret_cast<std::uintptr_t>(edge) < reinterpret_cast<std::uintptr_t>(other.edge);
    }
};

template <class R>
bool NetsT<R>::Vertex::setToSplit(const Vertex& a, const Vertex& b, bool force, int precision)
{
    if (!force && a.splitSide * b.splitSide >= 0)
        return false;
    const R delta = a.splitValue - b.splitValue;
    if (Traits::isZero(delta, precision))
        return false;
    const R ta = -b.splitValue / delta;
    const R tb = a.splitValue / delta;
    R crossing[6];
    for (int k = 0; k < 2; ++k)
        crossing[k] = ta * a.uv[k] + tb * b.uv[k];
    for (int k = 0; k < 4; ++k)
        crossing[2 + k] = ta * a.position[k] + tb * b.position[k];
    for (int k = 0; k < 2; ++k)
        uv[k] = crossing[k];
    for (int k = 0; k < 4; ++k)
        position[k] = crossing[2 + k];
    splitValue = R(0);
    splitSide = 0;
    return true;
}

template <class R>
void NetsT<R>::Face::updateSplitValues(R const* plane, int precision)
{
    for (Vertex& v : vertices) {
        v.splitValue = plane[0] * v.position[0] + plane[1] * v.position[1] + plane[2] * v.position[2] +
            plane[3] * v.position[3];
        v.splitSide = Traits::sign(v.splitValue, precision);
    }
}

template <class R>
bool NetsT<R>::Face::isOnSplitPlane() const
{
    for (const Vertex& v : vertices)
        if (v.splitSide != 0)
            return false;
    return true;
}

namespace nets_detail {

// A new edge of the face after e in its ring, starting at vertex m, with e's angles.
template <class Face, class Edge>
Edge* insertEdgeAfter(Face& face, Edge* e, int m)
{
    Edge* E = face.appendEdge();
    E->face = &face;
    E->vertex = m;
    E->next = e->next;
    E->previous = e;
    E->angle = e->angle;
    E->foldedAngle = e->foldedAngle;
    E->index = static_cast<int>(face.edges.size()) - 1;
    e->next->previous = E;
    e->next = E;
    return E;
}

// Whether the polygon of n corners (u, v) never turns against its own sense, corners in a line
// allowed: the convex builder's fan about the centroid covers it.
template <class R>
bool isConvexRing(std::size_t n, R const* uv, int precision)
{
    auto turn = [&](std::size_t k) {
        const R* a = uv + 2 * k;
        const R* b = uv + 2 * ((k + 1) % n);
        const R* c = uv + 2 * ((k + 2) % n);
        return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
    };
    R area = R(0);
    for (std::size_t k = 0; k < n; ++k) {
        const R* a = uv + 2 * k;
        const R* b = uv + 2 * ((k + 1) % n);
        area += a[0] * b[1] - a[1] * b[0];
    }
    const int sense = area < R(0) ? -1 : 1;
    for (std::size_t k = 0; k < n; ++k)
        if (RealTraits<R>::sign(turn(k), precision) == -sense)
            return false;
    return true;
}

} // namespace nets_detail

template <class R>
void NetsT<R>::Face::split(R const*, int precision)
{
    // The text a polygon's corners give is made before the cut adds to them and renumbers them.
    shapeText.str();
    // Crossed edges: the twin's half is made from its own ends, which gives the crossing in the
    // twin face's plane. Both sides are split or neither, so the gluing stays a pairing.
    const std::size_t present = edges.size();
    for (std::size_t i = 0; i < present; ++i) {
        Edge* e = edges[i];
        Edge* t = e->twin;
        if (!t || !t->face || !e->next || !t->next)
            continue;
        Vertex X, Y;
        if (!X.setToSplit(e->start(), e->end(), false, precision) || !Y.setToSplit(t->start(), t->end(), true, precision))
            continue;
        Face& G = *t->face;
        vertices.push_back(X);
        Edge* E = nets_detail::insertEdgeAfter(*this, e, static_cast<int>(vertices.size()) - 1);
        G.vertices.push_back(Y);
        Edge* E2 = nets_detail::insertEdgeAfter(G, t, static_cast<int>(G.vertices.size()) - 1);
        E->twin = t;
        t->twin = E;
        E2->twin = e;
        e->twin = E2;
    }

    // The chord joins the two corners on the plane farthest apart.
    int v0 = -1;
    for (std::size_t i = 0; i < vertices.size() && v0 < 0; ++i)
        if (vertices[i].splitSide == 0)
            v0 = static_cast<int>(i);
    if (v0 < 0)
        return;
    const R* origin = vertices[static_cast<std::size_t>(v0)].position;
    R farthest = R(0);
    R d[3] = {R(0), R(0), R(0)};
    for (std::size_t i = static_cast<std::size_t>(v0) + 1; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        if (v.splitSide != 0)
            continue;
        const R delta[3] = {origin[0] - v.position[0], origin[1] - v.position[1], origin[2] - v.position[2]};
        const R length = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
        if (length > farthest) {
            farthest = length;
            for (int k = 0; k < 3; ++k)
                d[k] = delta[k];
        }
    }
    if (Traits::isZero(farthest, precision))
        return;
    symbol = {0, 0};
    BasicLinearAlgebraT<R>::normalize(3, d, 1, precision);
    std::set<SplitVertexInfo> onPlane;
    for (const auto& e : edges) {
        const R* p = e->start().position;
        const R value = d[0] * p[0] + d[1] * p[1] + d[2] * p[2];
        // A value that does not compare would break the set's order.
        if (e->start().splitSide == 0 && !std::isnan(value))
            onPlane.insert({value, e});
    }
    if (onPlane.size() == 2) {
        Edge* A = onPlane.begin()->edge;
        Edge* B = std::next(onPlane.begin())->edge;
        if (A->end().splitSide != 0) {
            Edge* beforeA = A->previous;
            Edge* beforeB = B->previous;
            auto chord = [this](int start, Edge* next, Edge* previous) {
                Edge* E = appendEdge();
                E->face = this;
                E->vertex = start;
                E->next = next;
                E->previous = previous;
                E->angle = E->foldedAngle = Traits::PI;
                E->index = static_cast<int>(edges.size()) - 1;
                return E;
            };
            Edge* E1 = chord(B->vertex, A, beforeB);
            Edge* E2 = chord(A->vertex, B, beforeA);
            A->previous = E1;
            beforeB->next = E1;
            B->previous = E2;
            beforeA->next = E2;
            E1->twin = E2;
            E2->twin = E1;
        }
    }

    // Triangles, those appended here included, until each lies on one side of the plane.
    for (std::size_t ti = 0; ti < triangles.size(); ++ti)
        for (int c = 0; c < 3; ++c) {
            const int P = triangles[ti].vertices[c];
            const int Q = triangles[ti].vertices[(c + 1) % 3];
            const int Rr = triangles[ti].vertices[(c + 2) % 3];
            Vertex X;
            if (!X.setToSplit(vertices[static_cast<std::size_t>(P)], vertices[static_cast<std::size_t>(Q)], false,
                              precision))
                continue;
            int m = -1;
            for (std::size_t i = 0; i < vertices.size() && m < 0; ++i)
                if (Traits::isZero(std::hypot(vertices[i].uv[0] - X.uv[0], vertices[i].uv[1] - X.uv[1]), precision))
                    m = static_cast<int>(i);
            if (m < 0) {
                X.auxiliary = true;
                vertices.push_back(X);
                m = static_cast<int>(vertices.size()) - 1;
            }
            if (vertices[static_cast<std::size_t>(P)].splitSide * vertices[static_cast<std::size_t>(Rr)].splitSide < 0) {
                triangles[ti].vertices[c] = m;
                triangles.push_back({{P, m, Rr}});
            } else {
                triangles[ti].vertices[(c + 1) % 3] = m;
                triangles.push_back({{m, Q, Rr}});
            }
        }
}

template <class R>
void NetsT<R>::Face::removeSplitHalf()
{
    shapeText.str();
    std::erase_if(triangles, [this](const Triangle& t) {
        int sum = 0;
        for (int corner : t.vertices)
            sum += vertices[static_cast<std::size_t>(corner)].splitSide;
        return sum <= 0;
    });

    // A ring goes with the side of its first corner off the plane; a ring wholly in the plane goes.
    for (const auto& e : edges)
        e->splitMark = false;
    std::vector<Edge*> ring;
    for (const auto& start : edges) {
        if (start->splitMark)
            continue;
        ring.clear();
        for (Edge* g = start; g && !g->splitMark; g = g->next) {
            g->splitMark = true;
            ring.push_back(g);
        }
        int side = 0;
        for (const Edge* g : ring)
            if ((side = g->start().splitSide) != 0)
                break;
        if (side > 0)
            continue;
        for (Edge* g : ring) {
            if (g->twin && g->twin->twin == g)
                g->twin->twin = nullptr;
            g->twin = nullptr;
            if (g->previous)
                g->previous->next = nullptr;
            if (g->next)
                g->next->previous = nullptr;
            g->face = nullptr;
        }
    }
    std::erase_if(edges, [](const Edge* e) { return e->face == nullptr; });
    for (std::size_t i = 0; i < edges.size(); ++i) {
        edges[i]->index = static_cast<int>(i);
        edges[i]->splitMark = false;
    }

    std::vector<int> renumbered(vertices.size(), -1);
    for (const auto& e : edges)
        renumbered[static_cast<std::size_t>(e->vertex)] = 0;
    for (const Triangle& t : triangles)
        for (int corner : t.vertices)
            renumbered[static_cast<std::size_t>(corner)] = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (renumbered[i] == 0) {
            renumbered[i] = static_cast<int>(kept);
            vertices[kept++] = vertices[i];
        }
    vertices.resize(kept);
    for (const auto& e : edges)
        e->vertex = renumbered[static_cast<std::size_t>(e->vertex)];
    for (Triangle& t : triangles)
        for (int& corner : t.vertices)
            corner = renumbered[static_cast<std::size_t>(corner)];
}

// The ring's corners from edge 0 rebuilt by the convex or the general builder on a face of its
// own, so that a refusal leaves this face as the cut made it; twins and hinge angles go with
// their edges. False, the face unchanged, when the edges do not make one ring or an edge is glued
// within the face.
template <class R>
bool NetsT<R>::Face::setToRing(int precision)
{
    const std::size_t n = edges.size();
    if (n < 3)
        return false;
    Edge* first = edges[0];
    std::vector<Edge*> ring;
    ring.reserve(n);
    for (Edge* e = first; e && ring.size() < n; e = e->next) {
        ring.push_back(e);
        if (e->next == first)
            break;
    }
    if (ring.size() != n || ring.back()->next != first)
        return false;
    std::vector<R> uv(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const Edge* e = ring[k];
        if (e->face != this || e->vertex < 0 || static_cast<std::size_t>(e->vertex) >= vertices.size() ||
            (e->twin && e->twin->face == this))
            return false;
        uv[2 * k] = e->start().uv[0];
        uv[2 * k + 1] = e->start().uv[1];
    }
    // In this face's storage, so that its lists move here whole.
    Face shaped(storage());
    const int count = static_cast<int>(n);
    if (!(nets_detail::isConvexRing(n, uv.data(), precision) ? shaped.setToConvexPolygon(count, uv.data(), precision)
                                                              : shaped.setToGeneralPolygon(count, uv.data(), precision)))
        return false;

    struct Glue {
        Edge* twin;
        R angle;
        R foldedAngle;
    };
    std::vector<Glue> glued(n);
    for (std::size_t k = 0; k < n; ++k)
        glued[k] = {ring[k]->twin, ring[k]->angle, ring[k]->foldedAngle};
    // The old edges go here; their twins are pointed at the new ones below.
    vertices = std::move(shaped.vertices);
    edges = std::move(shaped.edges);
    edgeBlock = std::move(shaped.edgeBlock);
    addedEdges = std::move(shaped.addedEdges);
    triangles = std::move(shaped.triangles);
    shapeText = std::move(shaped.shapeText);
    symbol = shaped.symbol;
    for (std::size_t k = 0; k < n; ++k) {
        Edge& e = *edges[k];
        e.face = this;
        e.twin = glued[k].twin;
        e.angle = glued[k].angle;
        e.foldedAngle = glued[k].foldedAngle;
        if (e.twin)
            e.twin->twin = &e;
    }
    map();
    return true;
}

template <class R>
void NetsT<R>::Net::split(R const* plane, int precision)
{
    volume = R(-1);
    for (const auto& f : faces)
        f->updateSplitValues(plane, precision);
    for (const auto& f : faces)
        f->split(plane, precision);
}

template <class R>
void NetsT<R>::Net::removeSplitHalf()
{
    for (const auto& f : faces)
        f->removeSplitHalf();
    // A face dropped whole leaves its neighbours' edges on the border.
    std::erase_if(faces, [](const FacePointer& f) {
        if (!f->isEmpty())
            return false;
        for (const auto& e : f->edges)
            if (e->twin && e->twin->twin == e)
                e->twin->twin = nullptr;
        return true;
    });
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i]->index = static_cast<int>(i);
}

// The border is walked against the direction of its edges, turning around each corner through
// the glued edges. A border of more than one loop gets no cap: one face cannot close it.
template <class R>
int NetsT<R>::Net::insertSplitFace(int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (faces.empty())
        return -1;
    Edge* first = nullptr;
    std::size_t total = 0;
    int n = 0;
    for (const auto& f : faces)
        for (const auto& e : f->edges) {
            ++total;
            if (!e->twin) {
                first = first ? first : e;
                ++n;
            }
        }
    if (n == 0)
        return -1;

    const auto count = static_cast<std::size_t>(n);
    std::vector<Edge*> border(count);
    std::vector<R> points(4 * count);
    Edge* c = first;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && c == first)
            return -1;
        border[k] = c;
        for (int i = 0; i < 4; ++i)
            points[4 * k + static_cast<std::size_t>(i)] = c->start().position[i];
        Edge* e = c->previous;
        if (!e || !e->twin)
            return -1;
        for (std::size_t steps = 0; e && e->twin; ++steps) {
            if (steps > total)
                return -1;
            e = e->twin->previous;
        }
        if (!e)
            return -1;
        c = e;
    }
    if (c != first)
        return -1;

    R p0[4], p1[4];
    for (int i = 0; i < 4; ++i) {
        p0[i] = points[static_cast<std::size_t>(i)];
        p1[i] = points[4 + static_cast<std::size_t>(i)];
    }
    BLA::hnormalize(4, p0, 1, precision);
    BLA::hnormalize(4, p1, 1, precision);
    R O[3], u[3], v[3];
    if (!BLA::pproject3(n, points.data(), 4, O, u, v, precision))
        return -1;
    R N[3], a[3], b[3], C[3];
    BLA::cross3(u, 1, v, 1, N, 1);
    for (int i = 0; i < 3; ++i) {
        a[i] = p0[i] - O[i];
        b[i] = p1[i] - O[i];
    }
    BLA::cross3(a, 1, b, 1, C, 1);
    // The boundary points are to turn counter-clockwise about the normal.
    if (N[0] * C[0] + N[1] * C[1] + N[2] * C[2] < R(0)) {
        std::swap(u, v);
        for (std::size_t k = 0; k < count; ++k)
            std::swap(points[4 * k], points[4 * k + 1]);
        for (R& x : N)
            x = -x;
    }

    Face& cap = appendFace();
    cap.resize(n + 1, n, n);
    for (std::size_t k = 0; k < count; ++k) {
        Vertex& corner = cap.vertices[k];
        corner.uv[0] = points[4 * k];
        corner.uv[1] = points[4 * k + 1];
        corner.auxiliary = false;
        cap.triangles[k] = {{static_cast<int>(k), static_cast<int>((k + 1) % count), n}};
    }
    Vertex& centre = cap.vertices[count];
    centre.uv[0] = centre.uv[1] = R(0);
    centre.auxiliary = true;
    for (std::size_t k = 0; k < count; ++k) {
        Edge& e = *cap.edges[k];
        e.face = &cap;
        e.vertex = static_cast<int>(k);
        e.index = static_cast<int>(k);
        e.splitMark = false;
        e.previous = cap.edges[(k + count - 1) % count];
        e.next = cap.edges[(k + 1) % count];
        e.twin = border[(k + 1) % count];
        e.twin->twin = &e;
    }
    for (int i = 0; i < 3; ++i) {
        cap.mapping.translation[i] = O[i];
        cap.mapping.rotation[0][i] = u[i];
        cap.mapping.rotation[1][i] = v[i];
        cap.mapping.rotation[2][i] = N[i];
    }
    cap.mapping.scale = R(1);
    cap.map();
    for (const auto& e : cap.edges)
        e->updateAngle();
    // The cap keeps its centre, which the convex builder adds only from five corners on; the
    // corners and edges are the builder's all the same.
    std::vector<R> corners(2 * count);
    for (std::size_t k = 0; k < count; ++k) {
        corners[2 * k] = cap.vertices[k].uv[0];
        corners[2 * k + 1] = cap.vertices[k].uv[1];
    }
    cap.shapeText =
        nets_detail::polygonText(nets_detail::isConvexRing(count, corners.data(), precision) ? L'C' : L'P', n,
                                 corners.data());
    return cap.index;
}

template <class R>
int NetsT<R>::Net::intersectWithHalfSpace(R const* plane, R const* point, int precision)
{
    if (!isClosed())
        return 0;
    if (Traits::isZero(point[3], precision))
        return 0;
    R kept[4] = {point[0] / point[3], point[1] / point[3], point[2] / point[3], R(1)};
    R side[4] = {plane[0], plane[1], plane[2], plane[3]};
    const R value = side[0] * kept[0] + side[1] * kept[1] + side[2] * kept[2] + side[3];
    if (Traits::isZero(value, precision))
        return 0;
    // The kept side is made the positive one.
    if (value < R(0))
        for (R& x : side)
            x = -x;
    // A face the passes changed gained edges or triangles in the split or lost some in the
    // removal; the others keep their shape and their text.
    struct Sizes {
        std::size_t edges;
        std::size_t triangles;
    };
    std::unordered_map<const Face*, Sizes> before;
    for (const auto& f : faces)
        before[f.get()] = {f->edges.size(), f->triangles.size()};
    split(side, precision);
    std::vector<const Face*> grown;
    for (const auto& f : faces)
        if (const Sizes& s = before[f.get()]; f->edges.size() != s.edges || f->triangles.size() != s.triangles)
            grown.push_back(f.get());
    removeSplitHalf();
    for (const auto& f : faces) {
        const Sizes& s = before[f.get()];
        if (std::find(grown.begin(), grown.end(), f.get()) != grown.end() || f->edges.size() != s.edges ||
            f->triangles.size() != s.triangles)
            f->setToRing(precision);
    }
    const int cap = insertSplitFace(precision);
    if (cap >= 0)
        referenceFace = cap < faceCount() ? cap : -1;
    return faces.empty() ? 0 : 1;
}

} // namespace mk
