#include "conics/polynomials.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/real-traits.h"

namespace mk {

namespace {

// The base-2 exponent of x as frexp gives it, and the smallest int for 0.
template <class R>
int exponentOf(R x)
{
    if (x == R(0))
        return INT_MIN;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent;
}

template <class R>
void setRoot(R* root, R u, R v)
{
    root[0] = u;
    root[1] = v;
}

} // namespace

// The coefficients are scaled by a power of two, which keeps every bit, so that their products
// neither overflow nor underflow. Where a root comes from the unscaled coefficients, the scale
// does not show in its ratio either.
template <class R>
int PolynomialsT<R>::polyRoots2(R const& a, R const& b, R const& c, R* r1, R* r2, int precision)
{
    using Traits = RealTraits<R>;
    if (!r1 || !r2)
        return -1;
    const int scale = std::max({exponentOf(a), exponentOf(b), exponentOf(c)});
    if (scale == INT_MIN)
        return 0;
    const R A = std::ldexp(a, -scale), B = std::ldexp(b, -scale), C = std::ldexp(c, -scale);

    const R P = A * C, Q = B * B;
    if (P == R(0) || exponentOf(P) < -precision) {
        // One root is 0 or at infinity; the other is read off the linear part.
        if (!Traits::isZero(A, precision)) {
            setRoot(r1, R(0), R(1));
            if (B == R(0))
                return 1;
            setRoot(r2, R(2) * b, -a);
            return 2;
        }
        if (!Traits::isZero(C, precision)) {
            setRoot(r1, R(1), R(0));
            if (B == R(0))
                return 1;
            setRoot(r2, -c, R(2) * b);
            return 2;
        }
        setRoot(r1, R(1), R(0));
        setRoot(r2, R(0), R(1));
        return 2;
    }

    const R q = -P / Q;
    if (B != R(0) && (q == R(0) || exponentOf(q) < -2)) {
        // The formula would lose the small root y = A·root of y² + 2B·y + P = 0 to cancellation;
        // Newton's method keeps it, and the other root is P over it.
        constexpr int kBits = Traits::MANTISSA_SIZE - 2;
        R y = q / R(2), next = y;
        for (int step = 0; step < 200; ++step) {
            next = (y * y - P) / (R(2) * (y + B));
            const R ay = std::fabs(y), an = std::fabs(next);
            if (ay == R(0) && an == R(0))
                break;
            // Equal magnitudes have the smallest exponent, which stops the steps too.
            const int change = exponentOf(ay - an);
            if (change + kBits < exponentOf(ay) && change + kBits < exponentOf(an))
                break;
            y = next;
        }
        const R z = P / next;
        if (std::fabs(C) > std::fabs(A)) {
            setRoot(r1, C, next);
            setRoot(r2, C, z);
        } else {
            setRoot(r1, next, A);
            setRoot(r2, z, A);
        }
        return 2;
    }

    const R D = Q - P;
    if (Traits::isZero(D, precision)) {
        setRoot(r1, -b, a);
        return 1;
    }
    if (D < R(0))
        return 0;
    const R s = std::sqrt(D);
    if (std::fabs(C) > std::fabs(A)) {
        setRoot(r1, C, -B - s);
        setRoot(r2, C, -B + s);
    } else {
        setRoot(r1, -B - s, A);
        setRoot(r2, -B + s, A);
    }
    return 2;
}

template struct PolynomialsT<double>;

} // namespace mk
