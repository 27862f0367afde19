// Conic and quadric records built in code as the constructions will leave them, from points
// chosen on a known curve or surface, and the checks the conic tests share.
#pragma once

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "algebra/basic-linear-algebra.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/conic-forms.h"
#include "conics/quadratic-systems.h"
#include "linear/linear-test-support.h"
#include "quadrics/quadric3.h"

namespace conic_test {

using QS = mk::QuadraticSystems;
using BLA = mk::BasicLinearAlgebra;
using Conic2 = QS::Conic2;
using Conic3 = QS::Conic3;
using Quadric3 = QS::Quadric3;
using linear_test::p;

using Vec3 = std::array<double, 3>;
using Vec4 = std::array<double, 4>;
using Matrix3 = std::array<std::array<double, 3>, 3>;
using Matrix4 = std::array<std::array<double, 4>, 4>;

template <std::size_t n, std::size_t m>
double form(const std::array<std::array<double, n>, n>& s, const std::array<double, m>& x,
            const std::array<double, m>& y)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            sum += x[i] * s[i][j] * y[j];
    return sum;
}

// The plane conic of matrix M (full and symmetric) through the points P0, P1, P2 of it. Only
// the upper triangle of the record's matrices is filled, as constructions may leave them.
inline Conic2 conic2(int kind, const std::array<Vec3, 3>& frame, const Matrix3& M)
{
    Conic2 conic{};
    conic.kind = kind;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            conic.frame[k][i] = frame[k][i];
    conic.coefficients[0] = form(M, frame[0], frame[1]);
    conic.coefficients[1] = form(M, frame[0], frame[2]);
    conic.coefficients[2] = form(M, frame[1], frame[2]);
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            conic.matrix[i][j] = M[i][j];
    auto& D = conic.dualMatrix;
    D[0][0] = M[1][1] * M[2][2] - M[1][2] * M[1][2];
    D[1][1] = M[0][0] * M[2][2] - M[0][2] * M[0][2];
    D[2][2] = M[0][0] * M[1][1] - M[0][1] * M[0][1];
    D[0][1] = M[0][2] * M[1][2] - M[2][2] * M[0][1];
    D[0][2] = M[0][1] * M[1][2] - M[1][1] * M[0][2];
    D[1][2] = M[0][1] * M[0][2] - M[1][2] * M[0][0];
    return conic;
}

// The unit circle of the plane through (1, 0), (0, 1) and (−1, 0).
inline Conic2 unitCircle2()
{
    return conic2(QS::kProperConic, {{{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}});
}

// The space conic through P0, P1, P2 with the numbers (a, b, c), completed as constructions
// complete it: matrix, adjugate, frame factors and a unit normal.
inline Conic3 conic3(int kind, const std::array<Vec4, 3>& frame, double a, double b, double c)
{
    Conic3 conic{};
    conic.kind = kind;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            conic.frame[k][i] = frame[k][i];
    conic.coefficients[0] = a;
    conic.coefficients[1] = b;
    conic.coefficients[2] = c;
    conic.matrix[0][1] = a;
    conic.matrix[0][2] = b;
    conic.matrix[1][2] = c;
    auto& D = conic.dualMatrix;
    D[0][0] = -c * c;
    D[1][1] = -b * b;
    D[2][2] = -a * a;
    D[0][1] = b * c;
    D[0][2] = a * c;
    D[1][2] = a * b;
    double N[4], work[15];
    EXPECT_EQ(BLA::cbasis(4, conic.frame[0], 4, N, 1, work, p), 3);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            conic.frameLU[k][i] = frame[k][i];
    for (int i = 0; i < 4; ++i)
        conic.frameLU[3][i] = N[i];
    EXPECT_TRUE(BLA::getrf(4, conic.frameLU[0], 4, conic.framePivots, p));
    const double n = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    for (int i = 0; i < 3; ++i)
        conic.normal[i] = N[i] / n;
    return conic;
}

// The section of the quadric S (4 × 4, full and symmetric) through three of its points, which
// span the section's plane.
inline Conic3 section(const std::array<Vec4, 3>& frame, const Matrix4& S)
{
    return conic3(QS::kProperConic, frame, form(S, frame[0], frame[1]), form(S, frame[0], frame[2]),
                  form(S, frame[1], frame[2]));
}

// x² + y² = r²·w² about (cx, cy), cut by any plane.
inline Matrix4 circularCylinder(double cx, double cy, double r)
{
    return {{{1, 0, 0, -cx}, {0, 1, 0, -cy}, {0, 0, 0, 0}, {-cx, -cy, 0, cx * cx + cy * cy - r * r}}};
}

// The circle of radius r about (cx, cy, h) in the plane z = h, with P0 at angle 0, P1 at a
// quarter turn and P2 at half a turn.
inline Conic3 circle3(double cx, double cy, double h, double r)
{
    return section({{{cx + r, cy, h, 1}, {cx, cy + r, h, 1}, {cx - r, cy, h, 1}}}, circularCylinder(cx, cy, r));
}

// x²/A² + y²/B² = w², cut by any plane.
inline Matrix4 ellipticCylinder(double A, double B)
{
    return {{{1 / (A * A), 0, 0, 0}, {0, 1 / (B * B), 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}};
}

// The ellipse with semi-axes A along x and B along y about the origin of the plane z = 0,
// through (A, 0), (0, B) and (−A, 0).
inline Conic3 ellipse3(double A, double B)
{
    return section({{{A, 0, 0, 1}, {0, B, 0, 1}, {-A, 0, 0, 1}}}, ellipticCylinder(A, B));
}

// The parabola y = x² of the plane z = 0, through (0, 0), (1, 1) and (−1, 1).
inline Conic3 parabola3()
{
    const Matrix4 S = {{{1, 0, 0, 0}, {0, 0, 0, -0.5}, {0, 0, 0, 0}, {0, -0.5, 0, 0}}};
    return section({{{0, 0, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}}}, S);
}

// The hyperbola x² − y² = 1 of the plane z = 0, through (1, 0), (5/4, 3/4) and (−1, 0).
inline Conic3 hyperbola3()
{
    const Matrix4 S = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}};
    return section({{{1, 0, 0, 1}, {1.25, 0.75, 0, 1}, {-1, 0, 0, 1}}}, S);
}

// The unit circle of the plane x + y + z = 0 about the origin, where that plane cuts the unit
// sphere, its frame points given with the weights 2, −1 and 0.5.
inline Conic3 tiltedCircle3()
{
    const double s = 1 / std::sqrt(2.0);
    const Matrix4 sphere = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, -1}}};
    return section({{{2 * s, -2 * s, 0, 2}, {0, -s, s, -1}, {-0.5 * s, 0, 0.5 * s, 0.5}}}, sphere);
}

// The lines x = 0 and y = 0 of the plane z = 0, crossing at the origin P0.
inline Conic3 linePair3()
{
    return conic3(QS::kLinePair, {{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}}, 0, 0, 1);
}

// The x axis counted twice, P2 completing the frame of the plane z = 0.
inline Conic3 doubleLine3()
{
    return conic3(QS::kDoubleLine, {{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}}, 0, 0, 0);
}

// The sphere of radius r about c, completed as its construction completes it.
inline Quadric3 sphere(const Vec3& c, double r)
{
    Quadric3 quadric{};
    quadric.kind = QS::kSphere;
    for (int i = 0; i < 3; ++i) {
        quadric.frame[i][i] = r;
        quadric.frame[3][i] = c[i];
    }
    quadric.frame[3][3] = 1;
    quadric.parameters[0] = r;
    for (int i = 0; i < 3; ++i) {
        quadric.matrix[i][i] = 1;
        quadric.matrix[3][i] = quadric.matrix[i][3] = -c[i];
    }
    quadric.matrix[3][3] = c[0] * c[0] + c[1] * c[1] + c[2] * c[2] - r * r;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            quadric.frameLU[j][i] = quadric.frame[j][i];
    EXPECT_TRUE(BLA::getrf(4, quadric.frameLU[0], 4, quadric.framePivots, p));
    return quadric;
}

template <std::size_t n>
std::array<double, n> affine(const std::array<double, n>& x)
{
    std::array<double, n> out{};
    for (std::size_t i = 0; i < n; ++i)
        out[i] = x[i] / x[n - 1];
    return out;
}

template <std::size_t n>
::testing::AssertionResult sameAffinePoint(const std::array<double, n>& actual, const std::array<double, n>& expected,
                                           double tolerance = 1e-9)
{
    const auto a = affine(actual);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (!(std::fabs(a[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "coordinate " << i << " is " << a[i] << ", not " << expected[i];
    return ::testing::AssertionSuccess();
}

// Every point of the conic's edges lies on the circle of that centre and radius in the plane
// through the centre with that normal, and the conic is oriented by the normal.
inline ::testing::AssertionResult isCircle(const Conic3& conic, const Vec3& centre, double radius, const Vec3& normal)
{
    if (conic.kind != QS::kProperConic)
        return ::testing::AssertionFailure() << "kind " << conic.kind;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(conic.normal[k] - normal[static_cast<std::size_t>(k)]) > 1e-12)
            return ::testing::AssertionFailure() << "normal " << conic.normal[0] << ", " << conic.normal[1] << ", "
                                                 << conic.normal[2];
    for (int edge = 0; edge < 2; ++edge)
        for (double t = -1; t <= 1; t += 0.125) {
            double x[4];
            if (!conic.getPointOnCurve(edge, t, x, p))
                return ::testing::AssertionFailure() << "no point at edge " << edge << ", t " << t;
            double offset[3], along = 0, distance = 0;
            for (int i = 0; i < 3; ++i) {
                offset[i] = x[i] / x[3] - centre[static_cast<std::size_t>(i)];
                along += offset[i] * normal[static_cast<std::size_t>(i)];
                distance += offset[i] * offset[i];
            }
            if (std::fabs(along) > 1e-9 || std::fabs(std::sqrt(distance) - radius) > 1e-9)
                return ::testing::AssertionFailure() << "edge " << edge << ", t " << t << " lies " << along
                                                     << " off the plane, " << std::sqrt(distance) << " from the centre";
        }
    return ::testing::AssertionSuccess();
}

// On the line P0P1 of a space conic's frame: no component along P2 or off the plane.
inline bool onFrameLine(const Conic3& conic, const Vec4& x)
{
    double z[4];
    mk::conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, x.data(), z);
    const double size = std::hypot(z[0], z[1], z[2]);
    return std::fabs(z[2]) <= 1e-12 * size && std::fabs(z[3]) <= 1e-12 * size;
}

} // namespace conic_test
