// Records, handles and comparisons shared by the transformation tests.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

#include <gtest/gtest.h>

#include "algebra/basic-linear-algebra.h"
#include "core/scalar.h"
#include "linear/linear-test-support.h"
#include "transformations/projective-transformation.h"

namespace transformation_test {

using namespace linear_test;
using PT = mk::ProjectiveTransformations;
using Transfo2 = PT::ProjectiveTransformation2;
using Transfo3 = PT::ProjectiveTransformation3;
using Vector2 = mk::LinearAlgebra::Vector2;
using Vector3 = mk::LinearAlgebra::Vector3;

// The handle of a value the test owns; the kernel reads const sources through const handles.
template <class Handle>
Handle* handle(const mk::Object& value)
{
    // The handle is made from the address of value, so the value must outlive it. A temporary
    // binds to the const reference too, and its handle would dangle after the full expression. The
    // cast is needed because toHandle is given a mutable Object pointer.
    return mk::toHandle<Handle>(const_cast<mk::Object*>(&value));
}

inline Point2 makePoint(double x, double y, double w) { return point2(x, y, w); }
inline Point3 makePoint(double x, double y, double z, double w) { return point3(x, y, z, w); }

inline mk::Real makeReal(double value)
{
    mk::Real real;
    real.value = value;
    return real;
}

inline Line2 lineThrough(const Point2& a, const Point2& b)
{
    // Each point fills one row of three homogeneous coordinates. Both rows must be in place before
    // cbasis runs, since the line's coefficients are computed from them.
    Line2 line;
    const auto pa = coordinates(a), pb = coordinates(b);
    for (int i = 0; i < 3; ++i) {
        line.points[0][i] = pa[i];
        line.points[1][i] = pb[i];
    }
    double work[8];
    mk::BasicLinearAlgebra::cbasis(3, line.points[0], 3, line.coefficients, 1, work, p);
    return line;
}

inline Line3 lineThrough(const Point3& a, const Point3& b) { return line3(a, b); }

// The line with the given Plücker coordinates (direction first), as the text reader makes it.
inline Line3 lineWithPlucker(std::array<double, 6> plucker)
{
    Line3 line;
    for (int i = 0; i < 6; ++i)
        line.plucker[i] = plucker[i];
    // The coefficients are normalised before update, because kUpdateFromCoefficients takes them as
    // the source for the rest of the record.
    mk::BasicLinearAlgebra::normalize(6, line.plucker, 1, p);
    line.update(LS::kUpdateFromCoefficients, p);
    return line;
}

inline Plane3 planeWithCoefficients(double a, double b, double c, double d)
{
    Plane3 plane;
    plane.coefficients[0] = a;
    plane.coefficients[1] = b;
    plane.coefficients[2] = c;
    plane.coefficients[3] = d;
    mk::BasicLinearAlgebra::normalize(4, plane.coefficients, 1, p);
    plane.update(LS::kUpdateFromCoefficients, p);
    return plane;
}

template <int n>
PT::ProjectiveTransformation<n> makeTransfo(const std::array<double, n * n>& matrix)
{
    // Only the matrix is filled; other members stay as the default constructor leaves them.
    PT::ProjectiveTransformation<n> t;
    for (int i = 0; i < n * n; ++i)
        t.matrix[i] = matrix[i];
    return t;
}

template <int n>
std::array<double, n * n> values(const PT::ProjectiveTransformation<n>& t)
{
    std::array<double, n * n> matrix;
    for (int i = 0; i < n * n; ++i)
        matrix[i] = t.matrix[i];
    return matrix;
}

// M·x for the n × n column-major matrix.
template <std::size_t n>
std::array<double, n> map(const double* matrix, const std::array<double, n>& x)
{
    // The sum starts from the zeroes that the braces give. Column-major means entry (r, c) sits at
    // r + c·n: for n = 3, row 0 of column 2 is matrix[6].
    std::array<double, n> y{};
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            y[r] += matrix[r + c * n] * x[c];
    return y;
}

// Equal up to a non-zero factor, relative to the larger of the two.
template <std::size_t n>
::testing::AssertionResult proportional(const std::array<double, n>& a, const std::array<double, n>& b,
                                        double tolerance = kTolerance)
{
    // For a = (1, 0) and b = (−2, 0) this gives na = 1, nb = 4, dot = −2, so sine2 = 1 − 4/4 = 0:
    // opposite signs count as proportional.
    double na = 0, nb = 0, dot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        na += a[i] * a[i];
        nb += b[i] * b[i];
        dot += a[i] * b[i];
    }
    // Without this test the division by na · nb below would be by zero.
    if (na == 0 || nb == 0)
        return ::testing::AssertionFailure() << "a zero vector";
    // |cos| = 1 for parallel vectors; compare 1 − cos² to the tolerance.
    const double sine2 = 1 - dot * dot / (na * nb);
    // Rounding can push sine2 slightly below zero, hence the absolute value. A NaN fails the
    // comparison and so ends as a failure.
    if (std::fabs(sine2) <= tolerance)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "not proportional:";
    for (std::size_t i = 0; i < n; ++i)
        failure << ' ' << a[i] << '/' << b[i];
    return failure;
}

template <std::size_t n>
::testing::AssertionResult near(const std::array<double, n>& a, const std::array<double, n>& b,
                                double tolerance = kTolerance)
{
    // The bound is nearly absolute for small b and relative for large b: at b = 99 it is 100 times
    // the tolerance. The negated comparison makes a NaN count as a difference.
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance * (1 + std::fabs(b[i])))) {
            auto failure = ::testing::AssertionFailure() << "differ at " << i << ":";
            for (std::size_t j = 0; j < n; ++j)
                failure << ' ' << a[j] << '/' << b[j];
            return failure;
        }
    return ::testing::AssertionSuccess();
}

// Affine points with coordinates in [−5, 5] and weight 1.
class RandomPoints {
public:
    explicit RandomPoints(unsigned seed)
        : engine(seed)
    {
    }

    // Each call advances the shared engine, so an extra draw in a test changes the values that
    // follow it.
    double value() { return uniform(engine); }
    // Goes through makePoint because inside the class the name point2 finds this member, not the
    // free function.
    Point2 point2() { return makePoint(value(), value(), 1); }
    Point3 point3() { return makePoint(value(), value(), value(), 1); }

    template <std::size_t n>
    std::array<double, n> array()
    {
        std::array<double, n> a;
        for (double& x : a)
            x = value();
        return a;
    }

private:
    // The engine's output for a seed is fixed by the standard, but the distribution's is not, so
    // values can differ between standard libraries.
    std::mt19937 engine;
    std::uniform_real_distribution<double> uniform{-5.0, 5.0};
};

} // namespace transformation_test
