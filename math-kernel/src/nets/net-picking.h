// Picking the vertices, edges, faces and folding hinges of a net under a ray. A face is picked in
// its own plane: the ray is carried into the face's frame, where the third coordinate is the height
// above the face, and cut with the plane. Distances are in space units, depths along the ray in
// units of its direction's length; the ray's distance and depth are the best found so far and
// carry over from face to face.
#pragma once

#include <cmath>

#include "nets/face.h"
#include "nets/folding-context.h"
#include "nets/folding.h"
#include "nets/net.h"

namespace mk {

// Finds the hinge of the spanning tree by which one face hangs on its parent.
template <class R>
class NetsT<R>::PickFoldingEdgeNEP : public NetEdgeProcessor {
public:
    explicit PickFoldingEdgeNEP(int face)
        : face(face)
    {
    }
    int process(Edge* edge) override
    {
        if (edge->twin && edge->twin->face && edge->twin->face->index == face) {
            hinge = edge;
            return 0;
        }
        return 1;
    }

    int face;
    const Edge* hinge = nullptr;
};

namespace nets_detail {

// The sign of the orientation of the plane triangle p q r, 0 when it is flat at the precision.
template <class R>
int orientation(R const* p, R const* q, R const* r, int precision)
{
    return RealTraits<R>::sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]), precision);
}

} // namespace nets_detail

template <class R>
sMKNetElement NetsT<R>::Face::representative(int vertex) const
{
    sMKNetElement best{index, vertex};
    const Edge* first = nullptr;
    for (const auto& e : edges)
        if (e->vertex == vertex) {
            first = e;
            break;
        }
    if (!first)
        return best;
    for (const Edge* g = first->twin ? first->twin->next : nullptr; g && g != first;
         g = g->twin ? g->twin->next : nullptr)
        if (g->face->index < best.face)
            best = {g->face->index, g->vertex};
    return best;
}

template <class R>
bool NetsT<R>::Face::projectPickingRay(sMKPickingRay const& ray, R* hit, R* direction, R& depth,
                                       int precision) const
{
    if (!ray.origin || !ray.direction)
        return false;
    R o[3], d[3];
    for (int r = 0; r < 3; ++r) {
        o[r] = R(0);
        d[r] = R(0);
        for (int k = 0; k < 3; ++k) {
            o[r] += mapping.rotation[r][k] * (ray.origin[k] - mapping.translation[k]);
            d[r] += mapping.rotation[r][k] * ray.direction[k];
        }
        o[r] /= mapping.scale;
    }
    if (Traits::isZero(d[2], precision))
        return false;
    const R s = -o[2] / d[2];
    hit[0] = o[0] + s * d[0];
    hit[1] = o[1] + s * d[1];
    direction[0] = d[0];
    direction[1] = d[1];
    depth = s * mapping.scale;
    return depth >= R(0);
}

template <class R>
bool NetsT<R>::Face::pickElement(int kind, sMKPickingRay& ray, sMKNetElement& element, bool allFaces,
                                 int precision) const
{
    R hit[2], direction[2], t = R(0);
    if (!projectPickingRay(ray, hit, direction, t, precision))
        return false;
    switch (kind) {
    case 1: {
        bool picked = false;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vertex& v = vertices[i];
            if (v.auxiliary)
                continue;
            const R dist = std::hypot(hit[0] - v.uv[0], hit[1] - v.uv[1]) * mapping.scale;
            if (dist > ray.distance)
                continue;
            ray.distance = dist;
            ray.depth = t;
            element = representative(static_cast<int>(i));
            picked = true;
        }
        return picked;
    }
    case 2: {
        const R depthBefore = ray.depth;
        bool picked = false;
        bool compared = allFaces;
        for (const auto& e : edges) {
            if (!e->next)
                continue;
            const Edge* t2 = e->twin;
            if (allFaces && t2 && t2->face && element.face == t2->face->index && element.element == t2->index)
                continue;
            const R* A = e->start().uv;
            const R* B = e->end().uv;
            const R L = std::hypot(B[0] - A[0], B[1] - A[1]);
            if (Traits::isZero(L, precision))
                continue;
            const R u[2] = {(B[0] - A[0]) / L, (B[1] - A[1]) / L};
            const R w[2] = {hit[0] - A[0], hit[1] - A[1]};
            const R p = u[0] * w[0] + u[1] * w[1];
            if (Traits::sign(p, precision) < 0 || Traits::sign(p - L, precision) > 0)
                continue;
            const R dist = std::fabs(w[0] * u[1] - u[0] * w[1]) * mapping.scale;
            // On one face the first edge over which the hit lies is taken at any distance.
            if (compared && dist >= ray.distance)
                continue;
            compared = true;
            if (t >= depthBefore)
                continue;
            element = {index, e->index};
            ray.distance = dist;
            picked = true;
        }
        if (picked)
            ray.depth = t;
        return picked;
    }
    case 3:
    case 4: {
        if ((kind == 3 && t > ray.depth) || (kind == 4 && t < ray.depth))
            return false;
        for (const Triangle& triangle : triangles) {
            const R* A = vertices[static_cast<std::size_t>(triangle.vertices[0])].uv;
            const R* B = vertices[static_cast<std::size_t>(triangle.vertices[1])].uv;
            const R* C = vertices[static_cast<std::size_t>(triangle.vertices[2])].uv;
            const int o = nets_detail::orientation(A, B, C, precision);
            // A hit on a triangle's side is not inside it.
            if (nets_detail::orientation(hit, B, C, precision) == o && nets_detail::orientation(A, hit, C, precision) == o &&
                nets_detail::orientation(A, B, hit, precision) == o) {
                element = {index, -1};
                ray.depth = t;
                ray.distance = R(0);
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

template <class R>
bool NetsT<R>::Face::pickFoldingEdge(sMKPickingRay& ray, sMKNetFoldingEdge& record, const Edge* hinge,
                                     int precision) const
{
    R hit[2], direction[2], t = R(0);
    if (!projectPickingRay(ray, hit, direction, t, precision))
        return false;
    ray.distance = R(0);
    bool picked = false;
    for (const auto& e : edges) {
        const Edge* twin = e->twin;
        if (!twin || !twin->face || !e->next)
            continue;
        const R* A = e->start().uv;
        const R* B = e->end().uv;
        const R L = std::hypot(B[0] - A[0], B[1] - A[1]);
        if (Traits::isZero(L, precision))
            continue;
        const R u[2] = {(B[0] - A[0]) / L, (B[1] - A[1]) / L};
        const R w[2] = {hit[0] - A[0], hit[1] - A[1]};
        const R dist = std::fabs(u[0] * w[1] - u[1] * w[0]) * mapping.scale;
        // Without a hinge the glued edge farthest from the hit is taken.
        if (hinge ? twin != hinge : ray.distance > dist)
            continue;
        record.face = index;
        record.edge = e->index;
        record.parentFace = twin->face->index;
        record.parentEdge = twin->index;
        record.angle = e->angle;
        record.foldedAngle = e->foldedAngle;
        record.along = (w[0] * u[0] + w[1] * u[1]) / L;
        record.distance = dist;
        for (int k = 0; k < 4; ++k) {
            record.start[k] = e->start().position[k];
            record.end[k] = e->end().position[k];
        }
        for (int k = 0; k < 3; ++k)
            record.normal[k] = twin->face->mapping.rotation[2][k] * twin->face->mapping.scale;
        ray.distance = dist;
        ray.depth = t;
        picked = true;
    }
    return picked;
}

template <class R>
bool NetsT<R>::Net::pickElement(int kind, sMKPickingRay& ray, sMKNetElement& element, int precision) const
{
    bool picked = false;
    for (const auto& f : faces)
        picked = f->pickElement(kind, ray, element, true, precision) || picked;
    return picked;
}

template <class R>
bool NetsT<R>::Net::pickFoldingEdge(sMKPickingRay& ray, sMKNetFoldingEdge& record, int precision) const
{
    if (faces.empty())
        return false;
    sMKNetElement picked{-1, -1};
    if (!pickElement(3, ray, picked, precision))
        return false;
    PickFoldingEdgeNEP finder(picked.face);
    processEdges(face(referenceFace), finder);
    return face(picked.face)->pickFoldingEdge(ray, record, finder.hinge, precision);
}

} // namespace mk
