// The conic's own text: its kind and three homogeneous points. A degenerate conic keeps its
// frame; a proper conic travels as its elements E0, E1, E2, its points being s²·E0 + 2su·E2 +
// u²·E1, and is fitted again through five of them when read. The tuple is read whole before the
// conic is touched, so a text that is not one leaves it as it was.
#pragma once

#include <climits>
#include <cmath>
#include <ostream>

#include "algebra/basic-linear-algebra.h"
#include "conics/conic-forms.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "text/kernel-text.h"
#include "text/text-reader.h"

namespace mk {

namespace conic_detail {

// The three points of a conic text keep their meaning under a common factor (a proper conic's
// points are quadratic in them). Numbers beyond 2^64 would overflow the products of the fit and
// leave not-a-number in the conic, so they are scaled down by a power of two, exactly; ordinary
// numbers are kept bit for bit.
template <class R>
void bringDownHugeNumbers(R (&numbers)[12])
{
    R largest = R(0);
    for (const R& x : numbers)
        largest = std::fmax(largest, std::fabs(x));
    int exponent = 0;
    std::frexp(largest, &exponent);
    if (exponent <= 64)
        return;
    for (R& x : numbers)
        x = std::ldexp(x, -exponent);
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::Conic3::serialize(std::wostream& out, int precision) const
{
    R numbers[12];
    switch (kind) {
    case kLinePair:
    case kDoubleLine:
        BasicLinearAlgebraT<R>::copy(12, frame[0], 1, numbers, 1);
        break;
    case kProperConic:
        if (!buildElementsFromConic(*this, numbers, precision))
            return true;
        break;
    default:
        return true;
    }
    // What cannot be read back is not written.
    for (const R& x : numbers)
        if (!std::isfinite(x))
            return false;
    out << L'(';
    KernelText::serialize(out, static_cast<double>(kind));
    for (const R& x : numbers) {
        out << L',';
        KernelText::serialize(out, x);
    }
    out << L')';
    return true;
}

// The kind is the first number truncated toward zero; one that no int holds is no conic text.
// The rest rebuilds the conic as far as it can: a step that fails keeps what was written
// before it, and a proper conic whose points make no conic keeps the fit's negative answer as
// its kind.
template <class R>
bool QuadraticSystemsT<R>::Conic3::parse(TextReader& reader, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    double read[13];
    if (!reader.tuple(13, [&](int i, double value) { read[i] = value; }))
        return false;
    const double truncated = std::trunc(read[0]);
    if (!(truncated >= INT_MIN && truncated <= INT_MAX))
        return false;
    kind = static_cast<int>(truncated);
    R numbers[12];
    for (int i = 0; i < 12; ++i)
        numbers[i] = read[i + 1];
    conic_detail::bringDownHugeNumbers(numbers);

    switch (kind) {
    case kLinePair: {
        BLA::copy(12, numbers, 1, frame[0], 1);
        // A point of each line besides the frame's: T1 − 2·T0 on P0P1 and T2 − 2·T0 on P0P2.
        R T0[4], T1[4];
        BLA::copy(4, frame[0], 1, T0, 1);
        BLA::copy(4, frame[1], 1, T1, 1);
        if (!BLA::hnormalize(4, T0, 1, precision) || !BLA::hnormalize(4, T1, 1, precision))
            return true;
        R X[4], Y[4];
        for (int i = 0; i < 4; ++i) {
            X[i] = T1[i] - R(2) * T0[i];
            Y[i] = frame[2][i] - R(2) * T0[i];
        }
        conic_forms::factorFrame(frame, frameLU, framePivots, precision);
        R z[4], w[4], r[3];
        conic_forms::frameCoordinates(frameLU, framePivots, X, z);
        conic_forms::frameCoordinates(frameLU, framePivots, Y, w);
        BLA::cross3(z, 1, w, 1, r, 1);
        if (!BLA::normalize(3, r, 1, precision))
            return true;
        conic_detail::setFrameEquation(*this, z[2] * w[2] * r[2], z[1] * w[1] * r[1], z[0] * w[0] * r[0]);
        return true;
    }
    case kDoubleLine: {
        BLA::copy(12, numbers, 1, frame[0], 1);
        conic_detail::setFrameEquation(*this, R(0), R(0), R(0));
        // A frame that spans no plane has no factors: it is kept where they would stand.
        for (auto& column : frameLU)
            for (R& x : column)
                x = R(0);
        BLA::copy(12, frame[0], 1, frameLU[0], 1);
        R normal4[4], work[4 * 3 + 3];
        if (BLA::cbasis(4, frame[0], 4, normal4, 1, work, precision) == 3)
            conic_forms::factorFrame(frame, frameLU, framePivots, precision);
        return true;
    }
    case kProperConic: {
        // Through points at infinity too: every hyperbola's text has them.
        const int answer = conicThroughElements(numbers, *this, precision);
        if (answer != -2)
            kind = answer;
        return true;
    }
    default:
        return true;
    }
}

} // namespace mk
