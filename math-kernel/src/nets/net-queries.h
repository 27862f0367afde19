// Reading a net: its vertices, edges and faces as points, segments and plane polygons, its
// distinct corners, and the corner or edge nearest to given points. Corners are told apart by
// the gluing, not by their coordinates; auxiliary vertices are never corners.
#pragma once

#include <cmath>
#include <vector>

#include "nets/face.h"
#include "nets/net.h"
#include "nets/placement.h"
#include "plane-subsets/plane-subsets.h"

namespace mk {

namespace nets_detail {

// The Euclidean distance of two homogeneous points, each divided by its weight.
template <class R>
R affineDistance(R const* p, R const* q)
{
    R sum = R(0);
    for (int k = 0; k < 3; ++k) {
        const R d = p[k] / p[3] - q[k] / q[3];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace nets_detail

template <class R>
bool NetsT<R>::Face::getEdge(int i, R* start, int startStride, R* end, int endStride) const
{
    const Edge* e = edge(i);
    if (!e || !e->next)
        return false;
    for (int k = 0; k < 4; ++k) {
        start[k * startStride] = e->start().position[k];
        end[k * endStride] = e->end().position[k];
    }
    return true;
}

template <class R>
bool NetsT<R>::Net::getVertex(int index, int vertex, R* out, int stride) const
{
    const Face* f = face(index);
    return f && f->getVertex(vertex, out, stride);
}

template <class R>
bool NetsT<R>::Net::getEdge(int index, int edge, R* start, int startStride, R* end, int endStride) const
{
    const Face* f = face(index);
    return f && f->getEdge(edge, start, startStride, end, endStride);
}

template <class R>
bool NetsT<R>::Net::getFace(int index, Plane3& plane, PolygonalSurfaceSubset& subset, int* kind,
                            MKRegularPolygonSymbol* symbol, int precision) const
{
    if (kind)
        *kind = 0;
    if (symbol)
        *symbol = {0, 0};
    const Face* f = face(index);
    if (!kind || !f || f->edges.empty())
        return false;
    // The corners in ring order, which after a cut is no longer the order of the edges.
    const std::size_t n = f->edges.size();
    std::vector<Point3> corners(n);
    std::vector<Point3 const*> pointers(n);
    const Edge* e = f->edges.front();
    for (std::size_t i = 0; i < n; ++i, e = e->next) {
        if (!e)
            return false;
        const R* position = e->start().position;
        corners[i].x = position[0];
        corners[i].y = position[1];
        corners[i].z = position[2];
        corners[i].w = position[3];
        pointers[i] = &corners[i];
    }
    const int code = PlaneSubsetsT<R>::polygonByNPoints(static_cast<int>(n), pointers.data(), plane, subset, symbol,
                                                        precision);
    if (code <= 0)
        return false;
    *kind = code;
    return true;
}

// Around the corner where an edge starts, the neighbours' edges that start there too are reached
// by twin then next one way and by previous then twin the other way. The walks end, as twin and
// next are one-to-one: back at the edge, or at the border.
template <class R>
int NetsT<R>::Net::getUniqueVertices(int n, Point3* const* points) const
{
    auto seenBefore = [](const Edge* e) {
        for (const Edge* g = e->twin ? e->twin->next : nullptr; g; g = g->twin ? g->twin->next : nullptr) {
            if (g == e)
                return false;
            if (g->face->visited)
                return true;
        }
        for (const Edge* g = e->previous ? e->previous->twin : nullptr; g && g != e;
             g = g->previous ? g->previous->twin : nullptr)
            if (g->face->visited)
                return true;
        return false;
    };
    int count = 0;
    for (const auto& f : faces) {
        for (const auto& e : f->edges) {
            if (seenBefore(e))
                continue;
            if (count < n && points) {
                const R* position = e->start().position;
                Point3& out = *points[count];
                out.x = position[0];
                out.y = position[1];
                out.z = position[2];
                out.w = position[3];
            }
            ++count;
        }
        f->visited = true;
    }
    for (const auto& f : faces)
        f->visited = false;
    return count;
}

template <class R>
bool NetsT<R>::Face::getNearestVertex(R const* point, R& best, sMKNetElement& element, int precision) const
{
    bool found = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        if (v.auxiliary || Traits::isZero(point[3] * v.position[3], precision))
            continue;
        const R d = nets_detail::affineDistance(point, v.position);
        // Near ties keep the earlier vertex.
        if (Traits::sign(d - best, precision) < 0) {
            best = d;
            element = {index, static_cast<int>(i)};
            found = true;
        }
    }
    return found;
}

template <class R>
bool NetsT<R>::Face::getNearestEdge(R const* a, R const* b, R& best, sMKNetElement& element, int precision) const
{
    bool found = false;
    for (const auto& e : edges) {
        if (!e->next)
            continue;
        const R* s = e->start().position;
        const R* t = e->end().position;
        if (Traits::isZero(a[3] * s[3], precision) || Traits::isZero(b[3] * t[3], precision) ||
            Traits::isZero(a[3] * t[3], precision) || Traits::isZero(b[3] * s[3], precision))
            continue;
        const R along = nets_detail::affineDistance(s, a) + nets_detail::affineDistance(t, b);
        const R against = nets_detail::affineDistance(t, a) + nets_detail::affineDistance(s, b);
        if (Traits::sign(along - best, precision) < 0 || Traits::sign(against - best, precision) < 0) {
            best = against < along ? against : along;
            element = {index, e->index};
            found = true;
        }
    }
    return found;
}

template <class R>
bool NetsT<R>::Net::getNearestVertex(R const* point, sMKNetElement& element, int precision) const
{
    R best = Traits::LARGEST_POSITIVE;
    bool found = false;
    for (const auto& f : faces)
        found = f->getNearestVertex(point, best, element, precision) || found;
    return found;
}

template <class R>
bool NetsT<R>::Net::getNearestEdge(R const* a, R const* b, sMKNetElement& element, int precision) const
{
    R best = Traits::LARGEST_POSITIVE;
    bool found = false;
    for (const auto& f : faces)
        found = f->getNearestEdge(a, b, best, element, precision) || found;
    return found;
}

} // namespace mk
