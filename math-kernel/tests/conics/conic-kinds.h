// The conic kinds as the contract suites see them. A proper conic knows its points as the zeros
// of the quadratic form it was cut from (and, in space, of its plane); a degenerate one as the
// lines it consists of.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "conics/conic-test-support.h"
#include "curves/contract-test-support.h"
#include "linear/linear-kinds.h"

namespace conic_test {

// |xᵀ·S·x| relative to the sizes of S and x, for the first n numbers of x.
template <std::size_t n>
contract::Offset offsetFromForm(const std::array<std::array<double, n>, n>& S)
{
    double size = 0;
    for (const auto& row : S)
        for (double s : row)
            size += s * s;
    size = std::sqrt(size);
    return [S, size](const double* x) {
        std::array<double, n> y{};
        for (std::size_t i = 0; i < n; ++i)
            y[i] = x[i];
        const double length = contract::norm(static_cast<int>(n), x);
        return length == 0 ? INFINITY : std::fabs(form(S, y, y)) / (size * length * length);
    };
}

inline contract::Offset larger(contract::Offset a, contract::Offset b)
{
    return [a, b](const double* x) { return std::fmax(a(x), b(x)); };
}

inline contract::Offset nearer(contract::Offset a, contract::Offset b)
{
    return [a, b](const double* x) { return std::fmin(a(x), b(x)); };
}

inline std::vector<contract::CurveSample> conic2Samples()
{
    std::vector<contract::CurveSample> out;
    auto proper = [&out](std::string name, const std::array<Vec3, 3>& frame, const Matrix3& M) {
        out.push_back({name, std::make_shared<Conic2>(conic2(QS::kProperConic, frame, M)), {0, 1}, false,
                       offsetFromForm(M)});
    };
    proper("unit circle", {{{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}});
    proper("ellipse 2 by 0.5 about (0.5, -0.25)", {{{2.5, -0.25, 1}, {0.5, 0.25, 1}, {-1.5, -0.25, 1}}},
           {{{0.25, 0, -0.125}, {0, 4, 1}, {-0.125, 1, 0.0625 + 0.25 - 1}}});
    proper("hyperbola x² − y² = 1", {{{1, 0, 1}, {1.25, 0.75, 1}, {-1, 0, 1}}}, {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
    proper("parabola y = x²", {{{0, 0, 1}, {1, 1, 1}, {-1, 1, 1}}}, {{{1, 0, 0}, {0, 0, -0.5}, {0, -0.5, 0}}});
    const std::array<Vec3, 3> frame = {{{0.5, 0.5, 1}, {1.5, 0.5, 1}, {0.5, 1.5, 1}}};
    const auto xLine = linear_test::offsetFromSpan(3, {{0.5, 0.5, 1}, {1, 0, 0}});
    const auto yLine = linear_test::offsetFromSpan(3, {{0.5, 0.5, 1}, {0, 1, 0}});
    out.push_back({"line pair", std::make_shared<Conic2>(conic2(QS::kLinePair, frame, {{{0, 0.5, -0.25}, {0.5, 0, -0.25}, {-0.25, -0.25, 0.25}}})),
                   {2, 3, 4, 5}, false, nearer(xLine, yLine), {6, 7}});
    out.push_back({"double line", std::make_shared<Conic2>(conic2(QS::kDoubleLine, frame, {{{0, 0, 0}, {0, 1, -0.5}, {0, -0.5, 0.25}}})), {6, 7}, false, xLine,
                   {2, 3, 4, 5}});
    return out;
}

inline std::vector<contract::CurveSample> conic3Samples()
{
    std::vector<contract::CurveSample> out;
    auto inPlane = [](double h) { return linear_test::offsetFromPlane({0, 0, 1, -h}); };
    auto proper = [&](std::string name, double h, const std::array<Vec4, 3>& frame, const Matrix4& S) {
        out.push_back({name, std::make_shared<Conic3>(section(frame, S)), {0, 1}, false,
                       larger(offsetFromForm(S), inPlane(h))});
    };
    proper("unit circle", 0, {{{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 0, 0, 1}}}, circularCylinder(0, 0, 1));
    proper("circle of radius 0.75 about (0.5, -0.25, 0.5)", 0.5,
           {{{1.25, -0.25, 0.5, 1}, {0.5, 0.5, 0.5, 1}, {-0.25, -0.25, 0.5, 1}}}, circularCylinder(0.5, -0.25, 0.75));
    proper("ellipse 2 by 1", 0, {{{2, 0, 0, 1}, {0, 1, 0, 1}, {-2, 0, 0, 1}}}, ellipticCylinder(2, 1));
    proper("parabola", 0, {{{0, 0, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}}},
           {{{1, 0, 0, 0}, {0, 0, 0, -0.5}, {0, 0, 0, 0}, {0, -0.5, 0, 0}}});
    proper("hyperbola", 0, {{{1, 0, 0, 1}, {1.25, 0.75, 0, 1}, {-1, 0, 0, 1}}},
           {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}});
    const auto xAxis = linear_test::offsetFromSpan(4, {{0, 0, 0, 1}, {1, 0, 0, 0}});
    const auto yAxis = linear_test::offsetFromSpan(4, {{0, 0, 0, 1}, {0, 1, 0, 0}});
    out.push_back({"line pair", std::make_shared<Conic3>(linePair3()), {2, 3, 4, 5}, false, nearer(xAxis, yAxis), {6, 7}});
    out.push_back({"double line", std::make_shared<Conic3>(doubleLine3()), {6, 7}, false, xAxis, {2, 3, 4, 5}});
    return out;
}

// A conic is picked where the ray meets its plane, not at its point nearest the ray; a plane
// conic's arcs are sent whatever the device's flags; neither locates nor draws through a point
// at infinity.
inline contract::CurveKind conic2Kind()
{
    return {"Conic2", 3, []() -> const mk::CurveTopology& { return *mk::gConicTopology; }, false, conic2Samples,
            false, false, false};
}

inline contract::CurveKind conic3Kind()
{
    return {"Conic3", 4, []() -> const mk::CurveTopology& { return *mk::gConicTopology; }, true, conic3Samples,
            false, true, false};
}

} // namespace conic_test
