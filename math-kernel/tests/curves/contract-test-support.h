// What the contract suites know of a curve or surface kind, and the rays, views and drawing
// records they check every kind against. A kind's factory makes its samples and says how far a
// point lies from each, from what the sample was made of rather than from the object's fields,
// so a record that drifts from its own definition is caught.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "curves/curve.h"
#include "curves/surface.h"
#include "curves/topology.h"
#include "kx3mk/mk-graphic-device.h"

namespace contract {

// How far a homogeneous point lies from the object, relative to the point's size: 0 on it.
using Offset = std::function<double(const double* point)>;

struct CurveSample {
    std::string name;
    std::shared_ptr<const mk::Curve> curve;
    std::vector<int> enabledEdges;
    bool atInfinity; // no finite point, so no ray can pick it
    Offset offset;
    // Edges the curve does not have that it still draws when asked: a degenerate conic draws the
    // lines of every edge from 2 to 7.
    std::vector<int> alsoDrawnEdges = {};
};

struct CurveKind {
    std::string name;
    // 3 for a plane curve, which lies in z = 0 and is picked as seen from above; 4 in space.
    int pointSize;
    // Called once the library has started, which builds the shared topologies.
    const mk::CurveTopology& (*topology)();
    // Whether getPointParameter answers; a kind that does not refuses every point.
    bool locatesPoints;
    std::vector<CurveSample> (*samples)();
    // Whether a pick answers the curve's point nearest the ray.
    bool picksNearest = true;
    // Whether drawing waits for the device's curve flag.
    bool heedsCurveFlag = true;
    // Whether points at infinity are located, and arcs through them drawn; a conic's are not,
    // as no ray nor finite piece reaches them.
    bool reachesInfinity = true;
};

struct SurfaceSample {
    std::string name;
    std::shared_ptr<const mk::Surface> surface;
    std::vector<int> enabledFaces;
    bool atInfinity;
    Offset offset;
    // Enabled faces that hold no point of this sample: a quadric enables every face of the
    // topology its kinds share, and has points on its own kind's faces only.
    std::vector<int> refusedFaces = {};
};

// Finds the face and parameters of a point of the surface.
using Locator = bool (*)(const mk::Surface& surface, const double* point, int& face, double& u, double& v);

struct SurfaceKind {
    std::string name;
    const mk::SurfaceTopology& (*topology)();
    std::vector<SurfaceSample> (*samples)();
    // Set for a kind whose getPointParameter refuses every point and whose points are located
    // by a routine of its own; getPointParameter is then checked to refuse.
    Locator locate = nullptr;
    // Whether a pick answers the surface's point nearest the ray; a cone's nappe beyond its apex
    // is never picked.
    bool picksNearest = true;
    // Whether the surface is drawn whole, as its own primitives, by the call for face 0 whose
    // second and third corners have v ≤ 0, and not at all by any other call.
    bool drawnWhole = false;
    // Whether a texture point is written, as (u, v, 1), and answered for every face, even where
    // the point is refused.
    bool texturesEveryFace = false;
    // Whether clipping cuts a subset to the view; a subset of a kind that is not cut stays as it
    // was.
    bool clipsToView = true;
};

inline void PrintTo(const CurveKind& kind, std::ostream* out) { *out << kind.name; }
inline void PrintTo(const SurfaceKind& kind, std::ostream* out) { *out << kind.name; }

inline bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The edges or faces of a topology of `count` that a sample does not enable, and indices no
// topology has: below zero, at and past the count, far out.
inline std::vector<int> disabledParts(int count, const std::vector<int>& enabled)
{
    std::vector<int> out = {-1, -7, INT_MIN, count, count + 1, count + 3, 1 << 30};
    for (int part = 0; part < count; ++part)
        if (!contains(enabled, part))
            out.push_back(part);
    return out;
}

constexpr int p = mk::Epsilon;
constexpr double kOnTolerance = 1e-9;

inline double norm(int n, const double* a)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += a[i] * a[i];
    return std::sqrt(sum);
}

// a and b are the same projective point: non-zero and proportional, whatever the factor's sign.
inline ::testing::AssertionResult samePoint(int n, const double* a, const double* b)
{
    const double na = norm(n, a), nb = norm(n, b);
    if (na == 0 || nb == 0)
        return ::testing::AssertionFailure() << "a zero vector";
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (std::fabs(a[i] * b[j] - a[j] * b[i]) > kOnTolerance * na * nb)
                return ::testing::AssertionFailure() << "not proportional at " << i << ", " << j;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult liesOn(const Offset& offset, int n, const double* point)
{
    const double off = offset(point);
    if (off <= kOnTolerance)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "(";
    for (int i = 0; i < n; ++i)
        failure << (i ? ", " : "") << point[i];
    return failure << ") lies " << off << " off";
}

// The distance from the finite point x (n homogeneous numbers) to the line of the ray; a plane
// point lies in z = 0 and is measured from the vertical through the ray's origin, as a plane
// curve is seen from above. Infinite for a point at infinity.
inline double distanceToRay(int n, const double* x, const double* origin, const double* direction)
{
    const double w = x[n - 1];
    if (std::fabs(w) <= 1e-12 * norm(n, x))
        return INFINITY;
    if (n == 3)
        return std::hypot(x[0] / w - origin[0], x[1] / w - origin[1]);
    double r[3], depth = 0;
    for (int i = 0; i < 3; ++i) {
        r[i] = x[i] / w - origin[i];
        depth += r[i] * direction[i];
    }
    for (int i = 0; i < 3; ++i)
        r[i] -= depth * direction[i];
    return norm(3, r);
}

struct Ray {
    double origin[3];
    double direction[3]; // unit length
};

// Straight down, slanted and level rays, from inside and outside the unit box.
inline std::vector<Ray> rays()
{
    std::vector<Ray> out = {
        {{0, 0, 5}, {0, 0, -1}},
        {{2, 3, 5}, {0, 0, -1}},
        {{-1.5, 0.5, -4}, {0, 0, 1}},
        {{0.3, -2, 0.25}, {0, 0, -1}},
        {{0, 0, 5}, {1, 0, 0}},
        {{-3, 0.5, 0.5}, {0, 1, 0}},
        {{3, -2, 4}, {-1, 0.5, -1}},
        {{-4, 1, -3}, {1, 0.2, 0.7}},
    };
    for (Ray& ray : out) {
        const double length = norm(3, ray.direction);
        for (double& d : ray.direction)
            d /= length;
    }
    return out;
}

// An n × n view matrix read row by row, a point X mapping to X·M (n = 3 for plane curves).
struct View {
    std::string name;
    std::vector<double> matrix;
};

inline std::vector<View> views(int n)
{
    auto identity = [n] {
        std::vector<double> m(static_cast<std::size_t>(n * n), 0.0);
        for (int i = 0; i < n; ++i)
            m[static_cast<std::size_t>(i * n + i)] = 1;
        return m;
    };
    auto at = [n](std::vector<double>& m, int row, int column) -> double& {
        return m[static_cast<std::size_t>(row * n + column)];
    };
    const int w = n - 1;
    std::vector<View> out;
    out.push_back({"identity", identity()});
    // Half the scale and moved: the box −1.5 ≤ x ≤ 2.5, −2.2 ≤ y ≤ 1.8 (and |z| ≤ 2).
    View moved{"scaled and moved", identity()};
    for (int i = 0; i < w; ++i)
        at(moved.matrix, i, i) = 0.5;
    at(moved.matrix, w, 0) = -0.25;
    at(moved.matrix, w, 1) = 0.1;
    out.push_back(moved);
    // The last axis feeds the clip weight: a frustum, with points behind the eye.
    View perspective{"perspective", identity()};
    at(perspective.matrix, w - 1, w) = 0.3;
    out.push_back(perspective);
    // Every point gets clip weight 0: nothing is visible.
    View flat{"flat", identity()};
    at(flat.matrix, w, w) = 0;
    out.push_back(flat);
    return out;
}

// x·M for the n numbers of x.
inline std::array<double, 4> throughView(int n, const double* x, const std::vector<double>& m)
{
    std::array<double, 4> mapped{};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mapped[static_cast<std::size_t>(j)] += x[i] * m[static_cast<std::size_t>(i * n + j)];
    return mapped;
}

enum class Side { kInside, kOutside, kOnTheBorder };

// Where x·M lies against the box |x'_j / w'| ≤ 1: inside or outside by a margin, or too close to
// a border (or mapped to no point at all) to tell.
inline Side sideOfTheBox(int n, const double* x, const std::vector<double>& m)
{
    constexpr double kMargin = 1e-3;
    const std::array<double, 4> mapped = throughView(n, x, m);
    const double size = norm(n, mapped.data());
    if (size <= 1e-12 * norm(n, x))
        return Side::kOnTheBorder;
    const double w = mapped[n - 1];
    if (std::fabs(w) <= 1e-12 * size)
        return Side::kOutside;
    double largest = 0;
    for (int j = 0; j < n - 1; ++j)
        largest = std::fmax(largest, std::fabs(mapped[j] / w));
    if (largest <= 1 - kMargin)
        return Side::kInside;
    if (largest >= 1 + kMargin)
        return Side::kOutside;
    return Side::kOnTheBorder;
}

// Primitive types whose vertices are not all on the curve: cubic control polygons (four points a
// piece, the middle two the control point) and a space conic's pieces, one record of start,
// control point and end (x, y, z each) a piece, kept here as three points of weight 1. A cone
// and a band over a conic send their pieces the same way, after records of their apex and plane
// (kept as no point), and a sphere sends its centre and radius, kept as its six points on the
// axes through its centre, and the sphere clipping it (kept as no point).
constexpr int kBezierCubics = 6;
constexpr int kSphere = 9;
constexpr int kConicPieces = 10;
constexpr int kConeOverConic = 11;
constexpr int kBandOverConic = 12;

inline bool hasConicPieces(int type)
{
    return type == kConicPieces || type == kConeOverConic || type == kBandOverConic;
}

inline bool isControlPoint(int type, std::size_t index)
{
    return (type == kBezierCubics && index % 4 != 0 && index % 4 != 3) || (hasConicPieces(type) && index % 3 == 1);
}

// A graphic device that keeps the points of every vertex it is sent, one list per primitive,
// and notes the first break of the record protocol: a vertex or end outside a primitive, a
// primitive begun inside another, a primitive left open.
struct DrawnPrimitives {
    DrawnPrimitives(int pointSize, int flags) : pointSize(pointSize) { device.flags = flags; }

    ::testing::AssertionResult wellFormed() const
    {
        if (!fault.empty())
            return ::testing::AssertionFailure() << fault;
        if (open)
            return ::testing::AssertionFailure() << "a primitive left open";
        return ::testing::AssertionSuccess();
    }

    std::size_t vertexCount() const
    {
        std::size_t count = 0;
        for (const auto& primitive : primitives)
            count += primitive.size();
        return count;
    }

    int pointSize;
    std::vector<std::vector<std::vector<double>>> primitives;
    std::vector<int> types;
    std::size_t records = 0;
    bool open = false;
    std::string fault;
    MKGraphicDevice device{640, 480, 20.0, 2.0, 0, &DrawnPrimitives::process, this};

private:
    static void process(void* context, const MKGraphicDeviceData* record)
    {
        auto* self = static_cast<DrawnPrimitives*>(context);
        ++self->records;
        const bool opens = record->kind == 1;
        if (opens == self->open && self->fault.empty())
            self->fault = "record " + std::to_string(self->records) + " of kind " + std::to_string(record->kind)
                          + (opens ? " inside a primitive" : " outside a primitive");
        if (record->kind == 1) {
            self->open = true;
            self->primitives.emplace_back();
            self->types.push_back(record->type);
        } else if (record->kind == 2) {
            self->open = false;
        } else if (self->open && hasConicPieces(self->types.back())) {
            for (int k = 0; k < 3 * record->type; ++k)
                self->primitives.back().push_back({record->point[3 * k], record->point[3 * k + 1],
                                                   record->point[3 * k + 2], 1.0});
        } else if (self->open && self->types.back() == kSphere) {
            if (self->primitives.back().empty())
                for (int axis = 0; axis < 3; ++axis)
                    for (double side : {-1.0, 1.0}) {
                        std::vector<double> x = {record->point[0], record->point[1], record->point[2], 1.0};
                        x[static_cast<std::size_t>(axis)] += side * record->point[3];
                        self->primitives.back().push_back(x);
                    }
        } else if (self->open) {
            self->primitives.back().emplace_back(record->point, record->point + self->pointSize);
        }
    }
};

} // namespace contract
