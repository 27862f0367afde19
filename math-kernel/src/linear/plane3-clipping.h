// Clipping of plane subsets to the view box and drawing of the plane's triangles.
#pragma once

#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "linear/plane3.h"
#include "subsets/polygonal-surface-subset.h"
#include "triangulation/triangulation.h"

namespace mk {

namespace plane_clipping {

// A cut only takes triangles away, so a face without an inside triangle has nothing to lose. Such
// faces are passed over: on the charts away from a polygon the box's lines crowd together, where
// a cut can fail, and a failure ends the clipping before the face that holds the polygon.
inline bool holdsInsideTriangle(const Triangulation::TriangulationProcessor& face)
{
    for (const auto* f = face.faceList; f; f = f->next)
        if ((f->flags & Triangulation::kInside) == Triangulation::kInside)
            return true;
    return false;
}

} // namespace plane_clipping

// clip maps a point X to X·clip, the matrix read row by row. In the weights Y of the plane's
// spanning points the clip weight is the linear form N and each slab plane w ± x_j = 0 is a
// linear form L; the visible side of the slab plane is where N·Y and L·Y share their sign, which
// is what a two-line cut of each face keeps. The slab along the normal's dominant axis is left
// out, taking the plane to cross it wherever the other two allow: what lies beyond the box along
// that axis stays in the subset.
template <class R>
void LinearSystemsT<R>::Plane3::clipPolygonal(double const* clip, PolygonalSurfaceSubset& subset, int p) const
{
    using BLA = BasicLinearAlgebraT<R>;
    using Processor = Triangulation::TriangulationProcessor;
    const int k = largestMagnitude(3, coefficients);
    R mapped[3][4];
    for (int s = 0; s < 3; ++s)
        for (int j = 0; j < 4; ++j) {
            mapped[s][j] = R(0);
            for (int i = 0; i < 4; ++i)
                mapped[s][j] += points[s][i] * clip[i * 4 + j];
        }
    R N[3] = {mapped[0][3], mapped[1][3], mapped[2][3]};
    if (!BLA::normalize(3, N, 1, p)) {
        // The whole plane maps to infinity: nothing of it is visible.
        for (auto& face : subset.faceTriangulations)
            if (face)
                face->copyFrom(Processor(face->delaunay));
        return;
    }

    for (int axis = 0; axis < 3; ++axis) {
        if (axis == k)
            continue;
        for (const R side : {R(1), R(-1)}) {
            R L[3];
            for (int s = 0; s < 3; ++s)
                L[s] = mapped[s][3] + side * mapped[s][axis];
            if (!BLA::normalize(3, L, 1, p))
                continue;
            for (std::size_t f = 0; f < subset.faceTriangulations.size() && f < 3; ++f) {
                Processor* face = subset.faceTriangulations[f].get();
                if (!face || !plane_clipping::holdsInsideTriangle(*face))
                    continue;
                const std::size_t f1 = (f + 1) % 3, f2 = (f + 2) % 3;
                R n[4], l[4];
                if (Triangulation::P2_AlgebraicLine2EndPoints(N[f1], N[f2], N[f], face->umax, n[0], n[1], n[2], n[3],
                                                              p) != 1
                    || Triangulation::P2_AlgebraicLine2EndPoints(L[f1], L[f2], L[f], face->umax, l[0], l[1], l[2],
                                                                 l[3], p) != 1
                    || face->processTwoQuads(n[0], n[1], n[2], n[3], l[0], l[1], l[2], l[3],
                                             Triangulation::kChannel1, nullptr, nullptr, p) != 1)
                    return;
            }
        }
    }
}

// Flags: 1, 2 and 4 draw the edges a–b, b–c and c–a; 8, 16 and 32 the corners a, b and c. A
// triangle whose first corner maps behind the eye is drawn reversed, so that all three corners
// get positive weights without turning its orientation over.
template <class R>
void LinearSystemsT<R>::Plane3::discretizePolygonGraphic3(int face, double const* a, double const* b, double const* c,
                                                          MKGraphicDevice const* device, int flags, int p) const
{
    using BLA = BasicLinearAlgebraT<R>;
    if (!isFaceEnabled(face))
        return;
    double const* corners[3] = {a, b, c};
    R X[3][4], T[3][3];
    for (int i = 0; i < 3; ++i) {
        // A corner without a point would leave the primitive half made: draw nothing instead.
        if (!getTexPointOnSurface(face, corners[i][0], corners[i][1], X[i], T[i], p))
            return;
        if (Traits::sign(X[i][3], p) < 0) {
            if (i == 0) {
                std::swap(corners[1], corners[2]);
                auto exchange = [&flags](int first, int second) {
                    const bool hasFirst = (flags & first) != 0, hasSecond = (flags & second) != 0;
                    flags &= ~(first | second);
                    flags |= (hasFirst ? second : 0) | (hasSecond ? first : 0);
                };
                exchange(1, 4);
                exchange(16, 32);
            }
            for (R& x : X[i])
                x = -x;
        }
    }
    for (int i = 0; i < 3; ++i) {
        BLA::hnormalize(4, X[i], 1, p);
        BLA::hnormalize(3, T[i], 1, p);
    }

    GraphicStream stream(device);
    if (stream.wants(GraphicStream::kSurfaces)) {
        stream.begin(kTrianglePrimitives);
        for (int i = 0; i < 3; ++i)
            stream.vertex(X[i], T[i]);
        stream.end();
    }

    if (stream.wants(GraphicStream::kCurves)) {
        stream.begin(kLinePrimitives);
        for (int i = 0; i < 3; ++i) {
            if (!(flags & (1 << i)))
                continue;
            const int j = (i + 1) % 3;
            const R wi = X[i][3], wj = X[j][3];
            R D[3] = {R(0), R(0), R(0)};
            if (!Traits::isZero(wi * wj, p)) {
                for (int m = 0; m < 3; ++m)
                    D[m] = (wi * X[j][m] - wj * X[i][m]) / (wi * wj);
                BLA::normalize(3, D, 1, p);
                if (D[largestMagnitude(3, D)] < R(0))
                    for (R& x : D)
                        x = -x;
            }
            const R positions[2] = {D[0] * X[i][0] + D[1] * X[i][1] + D[2] * X[i][2],
                                    D[0] * X[j][0] + D[1] * X[j][1] + D[2] * X[j][2]};
            stream.vertex(X[i], &positions[0], kTriangleEdgeMark);
            stream.vertex(X[j], &positions[1], kTriangleEdgeMark);
        }
        stream.end();
    }

    if (stream.wants(GraphicStream::kPoints)) {
        bool open = false;
        for (int i = 0; i < 3; ++i) {
            if (!(flags & (8 << i)))
                continue;
            if (!open) {
                stream.begin(kPointPrimitives);
                open = true;
            }
            stream.vertex(X[i], nullptr);
        }
        if (open)
            stream.end();
    }
}

// Faces of a plane are drawn as triangles only.
template <class R>
void LinearSystemsT<R>::Plane3::discretizePolygonGraphic4(int, double const*, double const*, double const*,
                                                          double const*, MKGraphicDevice const*, int, int) const
{
}

} // namespace mk
