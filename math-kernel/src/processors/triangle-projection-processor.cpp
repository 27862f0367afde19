/*
 * Searches each triangle for the weights whose surface point is closest to the target, starting at
 * the centroid and shifting weight between corners in shrinking steps. The best result is carried
 * from triangle to triangle, so one object serves a whole subset.
 */
#include "processors/triangle-projection-processor.h"

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "curves/parameters.h"
#include "curves/surface.h"

namespace mk {

// coordinateCount is declared before storage, so its default of 4 is already set when it sizes the
// buffer. The target is copied, so the caller's array is not needed afterwards.
TriangleProjectionProcessor::TriangleProjectionProcessor(Surface const* surface, SurfaceParameter* result,
                                                         double const* targetPoint, int precision)
    : surface(surface)
    , result(result)
    , precision(precision)
    , storage(2 * static_cast<std::size_t>(coordinateCount))
{
    target = storage.data();
    work = storage.data() + coordinateCount;
    for (int i = 0; i < coordinateCount; ++i)
        target[i] = targetPoint[i];
}

bool TriangleProjectionProcessor::distanceAt(int face, double const* corners, double const* w, double& distance)
{
    double u = w[0] * corners[0] + w[1] * corners[2] + w[2] * corners[4];
    double v = w[0] * corners[1] + w[1] * corners[3] + w[2] * corners[5];
    if (!surface->getPointOnSurface(face, u, v, work, precision))
        return false;
    // A point at infinity counts as very far rather than as a failure, so the search can still
    // move away from it.
    if (!BasicLinearAlgebra::hnormalize(coordinateCount, work, 1, precision)) {
        distance = std::ldexp(1.0, Traits::EXPONENT_LIMIT);
        return true;
    }
    distance = 0;
    // The last coordinate is the weight, 1 on both sides, and is left out.
    for (int i = 0; i + 1 < coordinateCount; ++i)
        distance += (work[i] - target[i]) * (work[i] - target[i]);
    return true;
}

void TriangleProjectionProcessor::process3(Triangle const* triangle, void* data)
{
    if (!triangle || triangle->dimension != 2 || !active)
        return;
    const int face = faceOf(data);
    double const* corners = triangle->corners;
    double w[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    double h = 1.0 / 6;
    double current = 0;
    if (!distanceAt(face, corners, w, current)) {
        active = false;
        return;
    }
    for (int pass = 0; pass < 100 && Traits::sign(h, precision) > 0; ++pass) {
        bool improved = false;
        // Moves 0 to 2 shift h from one corner to the one before it in the cycle, moves 3 to 5
        // shift it back, so the weights keep the sum 1. From the centroid with h = 1/6, move 0
        // gives (1/2, 1/6, 1/3) and move 3 gives (1/6, 1/2, 1/3).
        for (int i = 0; i < 6; ++i) {
            double moved[3] = {w[0], w[1], w[2]};
            int from = i < 3 ? i : i % 3;
            int to = (from + 1) % 3;
            moved[from] += i < 3 ? h : -h;
            moved[to] -= i < 3 ? h : -h;
            // A negative weight would leave the triangle.
            if (Traits::sign(moved[from], precision) < 0 || Traits::sign(moved[to], precision) < 0)
                continue;
            double distance = 0;
            if (!distanceAt(face, corners, moved, distance)) {
                active = false;
                return;
            }
            // An accepted move takes effect at once: the remaining moves of this pass start from
            // it.
            if (distance < current) {
                current = distance;
                w[0] = moved[0];
                w[1] = moved[1];
                w[2] = moved[2];
                improved = true;
            }
        }
        // The step is halved only after a pass in which none of the six moves came closer.
        if (!improved)
            h /= 2;
    }
    // On a tie the earlier triangle stays.
    if (first || current < bestDistance) {
        first = false;
        bestDistance = current;
        if (result) {
            result->face = face;
            result->u = w[0] * corners[0] + w[1] * corners[2] + w[2] * corners[4];
            result->v = w[0] * corners[1] + w[1] * corners[3] + w[2] * corners[5];
        }
    }
}

} // namespace mk
