// The plane a·x + b·y + c·z + d·w = 0, kept as its coefficients, three spanning points
// P0, P1, P2 and the matrices of its charts: X·xToY gives the weights Y of a space point X on
// the spanning points, and T = Y·yToT, Y = T·tToY turn them into a parameter that survives a
// rescaling of a spanning point.
#pragma once

#include <cmath>
#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "curves/surface.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
class LinearSystemsT<R>::Plane3 : public Object, public Surface {
public:
    R coefficients[4];
    R points[3][4];
    R xToY[4][3];
    R yToT[3][3];
    R tToY[3][3];

    // Derives the representations named by the mask (UpdateBits) from the one just set. True
    // when every step that ran succeeded; a failed step still writes its fields.
    bool update(int mask, int precision);
    void setTo(const Plane3& from) { *this = from; }

    const SurfaceTopology& getTopology() const override { return *gPlaneTopology; }
    // The index is read as unsigned, so a negative face is not enabled.
    bool isFaceEnabled(int face) const override { return static_cast<unsigned>(face) < 3u; }

    bool getPointOnSurface(int face, double const& u, double const& v, double* point, int p) const override;
    bool getTexPointOnSurface(int face, double const& u, double const& v, double* point, double* texture,
                              int p) const override;
    bool pickPointOnSurface(sMKPickingRay* ray, int& face, double& u, double& v, int p) const override;
    bool getPointParameter(double const* point, int& face, double& u, double& v, int p) const override;
    void clipPolygonal(double const* clip, PolygonalSurfaceSubset& subset, int p) const override;
    void discretizePolygonGraphic3(int face, double const* a, double const* b, double const* c,
                                   MKGraphicDevice const* device, int edgeFlags, int p) const override;
    void discretizePolygonGraphic4(int face, double const* a, double const* b, double const* c, double const* d,
                                   MKGraphicDevice const* device, int edgeFlags, int p) const override;

private:
    using BLA = BasicLinearAlgebraT<R>;

    bool setPointsFromCoefficients(int precision);
    bool setCoefficientsFromPoints(int precision);
    void orientNormal(int precision);
    bool setXToY(int precision);
    void setCharts(int precision);
};

template <class R>
bool LinearSystemsT<R>::Plane3::update(int mask, int precision)
{
    bool ok = true;
    if (mask & kPointsFromCoefficients)
        ok = setPointsFromCoefficients(precision) && ok;
    if (mask & kNonNegativeWeights)
        for (R* point : points)
            makeWeightNonNegative(4, point);
    if (mask & kCoefficientsFromPoints)
        ok = setCoefficientsFromPoints(precision) && ok;
    if (mask & kXToY)
        ok = setXToY(precision) && ok;
    if (mask & kYToT)
        setCharts(precision);
    return ok;
}

template <class R>
bool LinearSystemsT<R>::Plane3::setPointsFromCoefficients(int precision)
{
    const R* c = coefficients;
    const int k = largestMagnitude(4, c);
    for (R* point : points)
        for (int i = 0; i < 4; ++i)
            point[i] = R(0);
    // Each point has c_k at j and −c_j at k, so it lies on the plane; zero coefficients still
    // write their (zero) points.
    constexpr int order[4] = {3, 0, 1, 2};
    int next = 0;
    for (int j : order) {
        if (j == k)
            continue;
        points[next][k] = -c[j];
        points[next][j] = c[k];
        ++next;
    }
    return !Traits::isZero(c[k], precision);
}

template <class R>
bool LinearSystemsT<R>::Plane3::setCoefficientsFromPoints(int precision)
{
    R work[4 * 3 + 3];
    if (BLA::cbasis(4, points[0], 4, coefficients, 1, work, precision) != 3)
        return false;
    orientNormal(precision);
    return true;
}

// The normal follows the right-hand rule of P0, P1, P2; a point at infinity stands for its
// direction. The sign is left as cbasis gave it when it cannot be decided.
template <class R>
void LinearSystemsT<R>::Plane3::orientNormal(int precision)
{
    const R* p0 = points[0];
    R e[2][3];
    for (int i = 1; i <= 2; ++i) {
        const R* pi = points[i];
        if (Traits::isZero(pi[3], precision)) {
            BLA::copy(3, pi, 1, e[i - 1], 1);
            continue;
        }
        const R weights = p0[3] * pi[3];
        if (Traits::isZero(weights, precision))
            return;
        const R scale = R(1) / weights;
        for (int j = 0; j < 3; ++j)
            e[i - 1][j] = (p0[3] * pi[j] - pi[3] * p0[j]) * scale;
    }
    R normal[3];
    BLA::cross3(e[0], 1, e[1], 1, normal, 1);
    const R turn = coefficients[0] * normal[0] + coefficients[1] * normal[1] + coefficients[2] * normal[2];
    if (Traits::sign(turn, precision) < 0)
        for (R& c : coefficients)
            c = -c;
}

// xToY is the first three columns of the inverse of M = (P0; P1; P2; coefficients), so that
// (s0·P0 + s1·P1 + s2·P2)·xToY = (s0, s1, s2).
template <class R>
bool LinearSystemsT<R>::Plane3::setXToY(int precision)
{
    // M·Q = L·U by elimination with column exchanges: at step k the pivot is the largest entry
    // of row k among columns k..3, the first on ties. column[j] is the column of M now at j.
    R lu[4][4];
    for (int i = 0; i < 3; ++i)
        BLA::copy(4, points[i], 1, lu[i], 1);
    BLA::copy(4, coefficients, 1, lu[3], 1);
    int column[4] = {0, 1, 2, 3};
    bool regular = true;
    for (int k = 0; k < 4; ++k) {
        int pivot = k;
        for (int j = k + 1; j < 4; ++j)
            if (std::fabs(lu[k][j]) > std::fabs(lu[k][pivot]))
                pivot = j;
        if (pivot != k) {
            for (R* row : lu)
                std::swap(row[k], row[pivot]);
            std::swap(column[k], column[pivot]);
        }
        // A singular M leaves xToY at the identity part whatever the rest of the elimination
        // would give, so the elimination need not go on.
        if (Traits::isZero(lu[k][k], precision)) {
            regular = false;
            break;
        }
        for (int i = k + 1; i < 4; ++i) {
            const R factor = lu[i][k] / lu[k][k];
            lu[i][k] = factor;
            for (int j = k + 1; j < 4; ++j)
                lu[i][j] -= factor * lu[k][j];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            xToY[r][c] = r == c ? R(1) : R(0);
    if (!regular)
        return false;

    // Column c of M⁻¹ is x with M·x = e_c: L·w = e_c, U·z = w, x[column[j]] = z[j].
    for (int c = 0; c < 3; ++c) {
        R z[4];
        for (int i = 0; i < 4; ++i) {
            z[i] = i == c ? R(1) : R(0);
            for (int j = 0; j < i; ++j)
                z[i] -= lu[i][j] * z[j];
        }
        for (int i = 3; i >= 0; --i) {
            for (int j = i + 1; j < 4; ++j)
                z[i] -= lu[i][j] * z[j];
            z[i] /= lu[i][i];
        }
        for (int j = 0; j < 4; ++j)
            xToY[column[j]][c] = z[j];
    }
    return true;
}

// T = Y·yToT makes the last T coordinate the weight of the space point when some spanning
// point is finite; the others measure in units fixed by the spanning points (the difference of
// two finite ones, the unit direction of one at infinity).
template <class R>
void LinearSystemsT<R>::Plane3::setCharts(int precision)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            yToT[i][j] = R(0);
            tToY[i][j] = R(0);
        }
    bool atInfinity[3];
    int infiniteCount = 0;
    for (int i = 0; i < 3; ++i) {
        atInfinity[i] = isAtInfinity(4, points[i], precision);
        infiniteCount += atInfinity[i] ? 1 : 0;
    }
    auto w = [this](int i) { return points[i][3]; };
    auto n = [this](int i) { return norm3(points[i]); };

    switch (infiniteCount) {
    case 0:
        yToT[0][2] = w(0);
        yToT[1][0] = yToT[1][2] = w(1);
        yToT[2][1] = yToT[2][2] = w(2);
        tToY[0][0] = tToY[1][0] = -w(1) * w(2);
        tToY[2][0] = w(1) * w(2);
        tToY[0][1] = w(0) * w(2);
        tToY[1][2] = w(0) * w(1);
        break;
    case 1: {
        const int f = atInfinity[0] ? 0 : atInfinity[1] ? 1 : 2;
        const int i1 = (f + 1) % 3, i2 = (f + 2) % 3;
        yToT[f][1] = n(f);
        yToT[i1][2] = w(i1);
        yToT[i2][0] = yToT[i2][2] = w(i2);
        tToY[0][i1] = -R(1) / w(i1);
        tToY[0][i2] = R(1) / w(i2);
        tToY[1][f] = R(1) / n(f);
        tToY[2][i1] = R(1) / w(i1);
        break;
    }
    case 2: {
        const int g = !atInfinity[0] ? 0 : !atInfinity[1] ? 1 : 2;
        const int i1 = (g + 1) % 3, i2 = (g + 2) % 3;
        yToT[g][2] = w(g);
        yToT[i1][0] = n(i1);
        yToT[i2][1] = n(i2);
        tToY[0][i1] = R(1) / n(i1);
        tToY[1][i2] = R(1) / n(i2);
        tToY[2][g] = R(1) / w(g);
        break;
    }
    default:
        for (int i = 0; i < 3; ++i)
            yToT[i][i] = tToY[i][i] = R(1);
        break;
    }
}

template <class R>
bool LinearSystemsT<R>::arePlanesEqual(const Plane3& p, const Plane3& q, int precision)
{
    return areProportional(4, p.coefficients, q.coefficients, precision);
}

} // namespace mk
