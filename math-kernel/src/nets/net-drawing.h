// Drawing a net: per face, its filled triangles, its edges as segments and its corners as points,
// at the vertices' current positions. Within a net a glued pair of edges and a corner shared by
// several faces are sent once, by a choice that depends on the records' storage addresses only.
// Nothing is allocated: the points are handed over by pointer into the vertices.
#pragma once

#include <cmath>
#include <functional>

#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "nets/face.h"
#include "nets/net.h"

namespace mk {

namespace nets_detail {

// The vertex mark of a net edge without twin, the border of the net.
inline constexpr int kBorderEdgeMark = 8;

} // namespace nets_detail

template <class R>
void NetsT<R>::Face::discretizeGraphic(MKGraphicDevice const* device, bool shared, bool) const
{
    GraphicStream stream(device);
    if (stream.wants(GraphicStream::kSurfaces)) {
        // Texture coordinates: the position projected onto the coordinate plane most nearly
        // parallel to the face, the lower axis winning a tie.
        const R* normal = mapping.rotation[2];
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(normal[i]) > std::fabs(normal[k]))
                k = i;
        stream.begin(kTrianglePrimitives, tag);
        for (const Triangle& t : triangles)
            for (int corner : t.vertices) {
                const R* position = vertices[static_cast<std::size_t>(corner)].position;
                const R texture[2] = {position[(k + 1) % 3], position[(k + 2) % 3]};
                stream.vertex(position, texture);
            }
        stream.end();
    }
    if (stream.wants(GraphicStream::kCurves)) {
        stream.begin(kLinePrimitives);
        for (const auto& e : edges) {
            if (shared && e->twin && std::less<const Edge*>()(e->twin, e))
                continue;
            const int mark = e->twin ? 0 : nets_detail::kBorderEdgeMark;
            const Vertex& from = e->start();
            const Vertex& to = e->end();
            const R atStart[2] = {R(0), R(0)};
            const R atEnd[2] = {std::hypot(from.uv[0] - to.uv[0], from.uv[1] - to.uv[1]) * mapping.scale, R(0)};
            stream.vertex(from.position, atStart, mark);
            stream.vertex(to.position, atEnd, mark);
        }
        stream.end();
    }
    if (stream.wants(GraphicStream::kPoints)) {
        stream.begin(kPointPrimitives);
        const R none[2] = {R(0), R(0)};
        for (const auto& e : edges) {
            const Vertex& v = e->start();
            if (v.auxiliary)
                continue;
            // The faces around the corner, reached through the twins both ways; the walks end at
            // the border or back at e, as twin and next are one-to-one.
            bool first = true;
            auto before = [&v](const Edge* g) { return std::less<const Vertex*>()(&g->start(), &v); };
            if (shared) {
                for (const Edge* g = e->twin ? e->twin->next : nullptr; first && g && g != e;
                     g = g->twin ? g->twin->next : nullptr)
                    first = !before(g);
                for (const Edge* g = e->previous->twin; first && g && g != e; g = g->previous->twin)
                    first = !before(g);
            }
            if (first)
                stream.vertex(v.position, none);
        }
        stream.end();
    }
}

template <class R>
void NetsT<R>::Net::discretizeGraphic(MKGraphicDevice const* device) const
{
    for (const auto& f : faces)
        f->discretizeGraphic(device, true, false);
}

} // namespace mk
