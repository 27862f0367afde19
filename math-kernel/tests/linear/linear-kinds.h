// The linear kinds as the contract suites see them. Samples are built the ways the kernel builds
// them (constructions through points, setters of coordinates), at infinity and through points at
// infinity included, plus a seeded handful through random points; each knows its points as the
// span of what it was built from.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "curves/contract-test-support.h"
#include "linear/linear-constructions.h"
#include "linear/linear-test-support.h"

namespace linear_test {

using Span = std::vector<std::array<double, 4>>;

// How far x lies from the span of the given points, all of n numbers.
inline contract::Offset offsetFromSpan(int n, Span span)
{
    // Gram–Schmidt once, so that every call only projects.
    Span basis;
    // Each vector is stripped of what it shares with the earlier basis vectors and scaled to unit
    // length, so the basis ends up orthonormal. The projection is measured on the already reduced
    // v, which loses less to rounding.
    for (auto v : span) {
        for (const auto& q : basis) {
            double along = 0;
            for (int i = 0; i < n; ++i)
                along += v[i] * q[i];
            for (int i = 0; i < n; ++i)
                v[i] -= along * q[i];
        }
        const double length = contract::norm(n, v.data());
        EXPECT_GT(length, 1e-6) << "the spanning points are not independent";
        for (double& c : v)
            c /= length;
        basis.push_back(v);
    }
    // The basis is captured by value because the returned function outlives this call. It returns
    // the length of the part of x outside the span divided by the length of x, so the homogeneous
    // scale drops out. For the span (0,1,1), (2,1,1) the direction (1,0,0) gives 0 and (0,1,0)
    // gives 1/√2.
    return [n, basis](const double* x) {
        double r[4] = {};
        for (int i = 0; i < n; ++i)
            r[i] = x[i];
        for (const auto& q : basis) {
            double along = 0;
            for (int i = 0; i < n; ++i)
                along += x[i] * q[i];
            for (int i = 0; i < n; ++i)
                r[i] -= along * q[i];
        }
        const double size = contract::norm(n, x);
        // The zero vector is no point at all but would leave a residue of 0, so it is reported as
        // infinitely far instead of as lying on the span.
        return size == 0 ? INFINITY : contract::norm(n, r) / size;
    };
}

// How far x lies from the plane a·x + b·y + c·z + d·w = 0.
inline contract::Offset offsetFromPlane(std::array<double, 4> plane)
{
    // This is the absolute cosine of the angle between x and the coefficient vector, so it runs
    // from 0 to 1 and ignores the scale of both. For z = 0, that is (0,0,1,0), the point (3,4,0,1)
    // gives 0 and (0,0,1,1) gives 1/√2.
    return [plane](const double* x) {
        const double size = contract::norm(4, x) * contract::norm(4, plane.data());
        return size == 0 ? INFINITY
                         : std::fabs(plane[0] * x[0] + plane[1] * x[1] + plane[2] * x[2] + plane[3] * x[3]) / size;
    };
}

// Random homogeneous points, one in three at infinity; a fixed seed per kind.
class RandomSpan {
public:
    explicit RandomSpan(unsigned seed) : engine(seed) {}

    std::array<double, 4> next(int n)
    {
        std::array<double, 4> x{};
        for (int i = 0; i < n - 1; ++i)
            x[static_cast<std::size_t>(i)] = coordinate(engine);
        // The weight goes into the last of the n numbers, and entries past n stay zero. It is
        // either exactly 0 or at least 0.25, so callers may test for infinity with ==. A weight is
        // drawn only for finite points, so adding or reordering draws shifts the samples that
        // follow.
        x[static_cast<std::size_t>(n - 1)] = third(engine) == 0 ? 0.0 : weight(engine);
        return x;
    }

private:
    std::mt19937 engine;
    std::uniform_real_distribution<double> coordinate{-3.0, 3.0};
    std::uniform_real_distribution<double> weight{0.25, 2.0};
    std::uniform_int_distribution<int> third{0, 2};
};

constexpr int kRandomSamples = 8;

inline Point2 point2(const std::array<double, 4>& x) { return point2(x[0], x[1], x[2]); }
inline Point3 point3(const std::array<double, 4>& x) { return point3(x[0], x[1], x[2], x[3]); }

inline std::vector<contract::CurveSample> line2Samples()
{
    std::vector<contract::CurveSample> out;
    auto add = [&out](std::string name, const Span& span, bool atInfinity) {
        Line2 line;
        EXPECT_TRUE(LS::lineByTwoPoints(point2(span[0]), point2(span[1]), line, p)) << name;
        // The line comes from the kernel's construction while the offset is built from the input
        // points, so a wrong line cannot hide behind its own coefficients.
        out.push_back({name, std::make_shared<Line2>(line), {0, 1}, atInfinity, offsetFromSpan(3, span)});
    };
    add("y = 1", {{0, 1, 1}, {2, 1, 1}}, false);
    add("through a point at infinity", {{1, -1, 2}, {1, 2, 0}}, false);
    add("through a point of negative weight", {{-1, 0.5, -1}, {3, 1, 2}}, false);
    add("at infinity", {{1, 0, 0}, {0, 1, 0}}, true);
    RandomSpan random(2024);
    for (int k = 0; k < kRandomSamples; ++k) {
        const Span span = {random.next(3), random.next(3)};
        // One zero weight still leaves a finite line. It lies at infinity when both are zero,
        // since then each combination of the two points has weight zero too.
        add("random " + std::to_string(k), span, span[0][2] == 0 && span[1][2] == 0);
    }
    return out;
}

inline std::vector<contract::CurveSample> line3Samples()
{
    std::vector<contract::CurveSample> out;
    auto add = [&out](std::string name, const Line3& line, const Span& span, bool atInfinity) {
        out.push_back({name, std::make_shared<Line3>(line), {0, 1}, atInfinity, offsetFromSpan(4, span)});
    };
    auto byPoints = [&add](std::string name, const Span& span, bool atInfinity) {
        Line3 line;
        EXPECT_TRUE(LS::lineByTwoPoints(point3(span[0]), point3(span[1]), line, p)) << name;
        add(name, line, span, atInfinity);
    };
    // The six numbers are the direction followed by the moment. Update derives the points and
    // charts from them, while the span is given by hand and must describe the same line.
    auto byCoordinates = [&add](std::string name, std::array<double, 6> plucker, const Span& span, bool atInfinity) {
        Line3 line;
        std::copy(plucker.begin(), plucker.end(), line.plucker);
        EXPECT_TRUE(line.update(LS::kUpdateFromCoefficients, p)) << name;
        add(name, line, span, atInfinity);
    };
    byCoordinates("x axis by its coordinates", {1, 0, 0, 0, 0, 0}, {{0, 0, 0, 1}, {1, 0, 0, 0}}, false);
    // With a zero direction and the moment (0,0,1) the line holds the directions with z = 0, which
    // (1,0,0,0) and (0,1,0,0) span.
    byCoordinates("at infinity by its coordinates", {0, 0, 0, 0, 0, 1}, {{1, 0, 0, 0}, {0, 1, 0, 0}}, true);
    byPoints("y = 1, z = 0", {{0, 1, 0, 1}, {1, 1, 0, 1}}, false);
    byPoints("vertical", {{0.5, 0.25, 0, 1}, {0.5, 0.25, 1, 1}}, false);
    byPoints("through a point at infinity", {{1, 2, 3, 1}, {1, -2, 0.5, 0}}, false);
    byPoints("through a point of negative weight", {{1, 1, 1, -2}, {0, 3, -1, 1}}, false);
    byPoints("at infinity by two directions", {{1, 1, 0, 0}, {0, 1, 1, 0}}, true);
    RandomSpan random(7102);
    for (int k = 0; k < kRandomSamples; ++k) {
        const Span span = {random.next(4), random.next(4)};
        byPoints("random " + std::to_string(k), span, span[0][3] == 0 && span[1][3] == 0);
    }
    return out;
}

inline std::vector<contract::SurfaceSample> plane3Samples()
{
    std::vector<contract::SurfaceSample> out;
    // The coefficients are the plane's equation already, so the offset is measured against them
    // directly rather than against spanning points.
    auto byCoordinates = [&out](std::string name, std::array<double, 4> c, bool atInfinity) {
        out.push_back(
            {name, std::make_shared<Plane3>(plane3(c[0], c[1], c[2], c[3])), {0, 1, 2}, atInfinity, offsetFromPlane(c)});
    };
    auto byPoints = [&out](std::string name, const Span& span, bool atInfinity) {
        Plane3 plane;
        EXPECT_TRUE(LS::planeByThreePoints(point3(span[0]), point3(span[1]), point3(span[2]), plane, p)) << name;
        out.push_back({name, std::make_shared<Plane3>(plane), {0, 1, 2}, atInfinity, offsetFromSpan(4, span)});
    };
    byCoordinates("z = 0", {0, 0, 1, 0}, false);
    byCoordinates("x + y + z = 1", {1, 1, 1, -1}, false);
    byCoordinates("vertical", {2, 0, 0, -1}, false);
    byCoordinates("z = 2", {0, 0, 1, -2}, false);
    byCoordinates("at infinity by its coordinates", {0, 0, 0, 1}, true);
    // (0,0,5,2) is the point (0,0,2.5) and the other two are the y and x directions, so this is
    // the plane z = 2.5.
    byPoints("through two points at infinity", {{0, 0, 5, 2}, {0, 2, 0, 0}, {3, 0, 0, 0}}, false);
    byPoints("through a point of negative weight", {{1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 2}}, false);
    byPoints("at infinity by three directions", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, true);
    RandomSpan random(20240605);
    for (int k = 0; k < kRandomSamples; ++k) {
        const Span span = {random.next(4), random.next(4), random.next(4)};
        byPoints("random " + std::to_string(k), span, span[0][3] == 0 && span[1][3] == 0 && span[2][3] == 0);
    }
    return out;
}

// The topology is fetched inside a lambda, so the global pointer is read when the kind is used and
// not when it is built. The sample function is likewise handed over uncalled.
inline contract::CurveKind line2Kind()
{
    return {"Line2", 3, []() -> const mk::CurveTopology& { return *mk::gLineTopology; }, false, line2Samples};
}

inline contract::CurveKind line3Kind()
{
    return {"Line3", 4, []() -> const mk::CurveTopology& { return *mk::gLineTopology; }, true, line3Samples};
}

inline contract::SurfaceKind plane3Kind()
{
    return {"Plane3", []() -> const mk::SurfaceTopology& { return *mk::gPlaneTopology; }, plane3Samples};
}

} // namespace linear_test
