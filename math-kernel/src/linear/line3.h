// The space line, kept as its Plücker coordinates, two spanning points A and B and the
// matrices of its charts: X·xToY gives the weights Y of a space point X on A and B, and
// T = Y·yToT, Y = T·tToY turn them into a parameter that survives a rescaling of A or B.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "curves/curve.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
class LinearSystemsT<R>::Line3 : public Object, public Curve {
public:
    // (d, m): d = B.w·a − A.w·b, m = b × a for A = (a, A.w), B = (b, B.w); unit length.
    R plucker[6];
    R points[2][4];
    R xToY[4][2];
    R yToT[2][2];
    R tToY[2][2];

    // Derives the representations named by the mask (UpdateBits) from the one just set. True
    // when every step that ran succeeded; a failed step still writes its fields.
    bool update(int mask, int precision);
    void setTo(const Line3& from) { *this = from; }

    const CurveTopology& getTopology() const override { return *gLineTopology; }
    // The index is read as unsigned, so a negative edge is not enabled.
    bool isEdgeEnabled(int edge) const override { return static_cast<unsigned>(edge) < 2u; }

    bool getPointOnCurve(int edge, double const& t, double* point, int p) const override;
    bool pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const override;
    bool getPointParameter(double const* point, int& edge, double& t, int p) const override;
    void insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const override;
    void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                              int p) const override;

private:
    using BLA = BasicLinearAlgebraT<R>;

    void setPointsFromPlucker(int precision);
    bool setPluckerFromPoints(int precision);
    void setXToY();
    void setCharts(int precision);
};

template <class R>
bool LinearSystemsT<R>::Line3::update(int mask, int precision)
{
    bool ok = true;
    if (mask & kPointsFromCoefficients)
        setPointsFromPlucker(precision);
    if (mask & kNonNegativeWeights) {
        makeWeightNonNegative(4, points[0]);
        makeWeightNonNegative(4, points[1]);
    }
    if (mask & kCoefficientsFromPoints)
        ok = setPluckerFromPoints(precision) && ok;
    if (mask & kXToY)
        setXToY();
    if (mask & kYToT)
        setCharts(precision);
    return ok;
}

template <class R>
void LinearSystemsT<R>::dualMatrixRows(const R* plucker, R (&rows)[4][4])
{
    const R* d = plucker;
    const R* m = plucker + 3;
    const R dual[4][4] = {
        {R(0), m[2], -m[1], -d[0]},
        {-m[2], R(0), m[0], -d[1]},
        {m[1], -m[0], R(0), -d[2]},
        {d[0], d[1], d[2], R(0)},
    };
    for (int i = 0; i < 4; ++i)
        BasicLinearAlgebraT<R>::copy(4, dual[i], 1, rows[i], 1);
}

template <class R>
bool LinearSystemsT<R>::axisFrame(const Line3& axis, R* direction, R* point, int precision)
{
    BasicLinearAlgebraT<R>::copy(3, axis.plucker, 1, direction, 1);
    if (!BasicLinearAlgebraT<R>::normalize(3, direction, 1, precision))
        return false;
    R rows[4][4];
    dualMatrixRows(axis.plucker, rows);
    BasicLinearAlgebraT<R>::copy(4, rows[largestMagnitude(3, direction)], 1, point, 1);
    return BasicLinearAlgebraT<R>::hnormalize(4, point, 1, precision);
}

template <class R>
void LinearSystemsT<R>::Line3::setPointsFromPlucker(int precision)
{
    const R* d = plucker;
    const R* m = plucker + 3;
    R candidates[4][4];
    dualMatrixRows(plucker, candidates);
    R norms[4];
    for (int i = 0; i < 4; ++i)
        norms[i] = std::sqrt(candidates[i][0] * candidates[i][0] + candidates[i][1] * candidates[i][1] +
                             candidates[i][2] * candidates[i][2] + candidates[i][3] * candidates[i][3]);

    if (!Traits::isZero(norms[3], precision)) {
        // A = the foot of the perpendicular from the origin, B = the direction at infinity.
        R* a = points[0];
        a[0] = m[1] * d[2] - m[2] * d[1];
        a[1] = m[2] * d[0] - m[0] * d[2];
        a[2] = m[0] * d[1] - m[1] * d[0];
        a[3] = -(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        BLA::hnormalize(4, a, 1, precision);
        BLA::copy(4, candidates[3], 1, points[1], 1);
        return;
    }

    // A line at infinity: the two strongest candidates, the earlier one on ties.
    int first = 0, second = -1;
    for (int i = 1; i < 4; ++i) {
        if (norms[i] > norms[first]) {
            second = first;
            first = i;
        } else if (second < 0 || norms[i] > norms[second]) {
            second = i;
        }
    }
    BLA::copy(4, candidates[first], 1, points[0], 1);
    BLA::copy(4, candidates[second], 1, points[1], 1);
}

template <class R>
bool LinearSystemsT<R>::Line3::setPluckerFromPoints(int precision)
{
    const R* a = points[0];
    const R* b = points[1];
    plucker[0] = a[0] * b[3] - a[3] * b[0];
    plucker[1] = a[1] * b[3] - a[3] * b[1];
    plucker[2] = a[2] * b[3] - a[3] * b[2];
    plucker[3] = a[2] * b[1] - a[1] * b[2];
    plucker[4] = a[0] * b[2] - a[2] * b[0];
    plucker[5] = a[1] * b[0] - a[0] * b[1];
    return BLA::normalize(6, plucker, 1, precision);
}

template <class R>
void LinearSystemsT<R>::Line3::setXToY()
{
    const R* d = plucker;
    const R* m = plucker + 3;
    // The primal matrix applied to X: (d·X.w + m × X, −d·X). For X = s0·A + s1·B the rows
    // (L(B)_i, −L(A)_i) give X·xToY proportional to (s0, s1).
    auto primal = [d, m](const R* x, R* out) {
        out[0] = d[0] * x[3] + m[1] * x[2] - m[2] * x[1];
        out[1] = d[1] * x[3] + m[2] * x[0] - m[0] * x[2];
        out[2] = d[2] * x[3] + m[0] * x[1] - m[1] * x[0];
        out[3] = -(d[0] * x[0] + d[1] * x[1] + d[2] * x[2]);
    };
    R la[4], lb[4];
    primal(points[0], la);
    primal(points[1], lb);
    for (int i = 0; i < 4; ++i) {
        xToY[i][0] = lb[i];
        xToY[i][1] = -la[i];
    }
}

template <class R>
void LinearSystemsT<R>::Line3::setCharts(int precision)
{
    const R* a = points[0];
    const R* b = points[1];
    const bool aFinite = !isAtInfinity(4, a, precision);
    const bool bFinite = !isAtInfinity(4, b, precision);
    auto set = [](R (*m)[2], R m00, R m01, R m10, R m11) {
        m[0][0] = m00;
        m[0][1] = m01;
        m[1][0] = m10;
        m[1][1] = m11;
    };
    if (aFinite && bFinite) {
        set(yToT, R(0), a[3], b[3], b[3]);
        set(tToY, -b[3], a[3], b[3], R(0));
    } else if (bFinite) {
        const R na = norm3(a);
        set(yToT, na, R(0), R(0), b[3]);
        set(tToY, b[3], R(0), R(0), na);
    } else if (aFinite) {
        const R nb = norm3(b);
        set(yToT, R(0), a[3], nb, R(0));
        set(tToY, R(0), a[3], nb, R(0));
    } else {
        set(yToT, R(1), R(0), R(0), R(1));
        set(tToY, R(1), R(0), R(0), R(1));
    }
}

template <class R>
bool LinearSystemsT<R>::areLinesEqual(const Line3& p, const Line3& q, int precision)
{
    return areProportional(6, p.plucker, q.plucker, precision);
}

} // namespace mk
