// mk::Polynomials: real roots of polynomials, each root a homogeneous pair (u, v) standing for
// u/v, so that a root at infinity (v = 0) is a root like any other and the caller never divides
// by a number it has not looked at.
#pragma once

namespace mk {

template <class R>
struct PolynomialsT {
    // The roots of a·u² + 2b·u·v + c·v² = 0 (the factor 2 on b) into r1 and r2, two numbers each:
    // how many were written (0, 1 or 2), -1 when r1 or r2 is null. No root when a, b and c are
    // all exactly zero, one for a double root.
    static int polyRoots2(R const& a, R const& b, R const& c, R* r1, R* r2, int precision);
};

using Polynomials = PolynomialsT<double>;

} // namespace mk
