// The constructions of transformations from points, vectors, lines and planes. Points at
// infinity, zero factors and degenerate figures leave a map undefined; everything is decided
// by the tolerance rule at the given precision.
#pragma once

#include <cmath>

#include "linear/line3.h"
#include "linear/plane3.h"
#include "transformations/projective-transformation.h"

namespace mk {

template <class R>
bool ProjectiveTransformationsT<R>::translationByVector(const Vector2& v, ProjectiveTransformation2& out, int)
{
    setIdentity(3, out.matrix);
    // Entries 6 and 7 are rows 0 and 1 of the last column, the one multiplied by a point's weight.
    out.matrix[6] = v.x;
    out.matrix[7] = v.y;
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::translationByVector(const Vector3& v, ProjectiveTransformation3& out, int)
{
    setIdentity(4, out.matrix);
    // With four rows the last column starts at 12; entry 15 keeps the 1 of the identity.
    out.matrix[12] = v.x;
    out.matrix[13] = v.y;
    out.matrix[14] = v.z;
    return true;
}

// Works for both dimensions on coordinates with the weight last. The identity is written first, so
// a refusal leaves a usable matrix behind.
template <class R>
bool ProjectiveTransformationsT<R>::translationByTwoPoints(int n, const R* from, const R* to, R* matrix, int precision)
{
    setIdentity(n, matrix);
    const R wFrom = from[n - 1], wTo = to[n - 1];
    const R weights = wFrom * wTo;
    if (Traits::isZero(weights, precision))
        return false;
    // This is to/wTo − from/wFrom over one denominator. From (2, 2) with weight 2, the point (1,
    // 1), to (3, 5) with weight 1, the first entry is (3·2 − 2·1)/2 = 2 and the second (5·2 −
    // 2·1)/2 = 4.
    for (int i = 0; i + 1 < n; ++i)
        matrix[i + (n - 1) * n] = (to[i] * wFrom - from[i] * wTo) / weights;
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::translationByTwoPoints(const Point2& from, const Point2& to,
                                                           ProjectiveTransformation2& out, int precision)
{
    R a[3], b[3];
    coordinates(from, a);
    coordinates(to, b);
    return translationByTwoPoints(3, a, b, out.matrix, precision);
}

template <class R>
bool ProjectiveTransformationsT<R>::translationByTwoPoints(const Point3& from, const Point3& to,
                                                           ProjectiveTransformation3& out, int precision)
{
    R a[4], b[4];
    coordinates(from, a);
    coordinates(to, b);
    return translationByTwoPoints(4, a, b, out.matrix, precision);
}

// x ↦ c + k·(x − c).
template <class R>
bool ProjectiveTransformationsT<R>::dilationByCenterAndFactor(int n, const R* center, R factor, R* matrix,
                                                              int precision)
{
    // A zero factor would send every finite point to the centre and leave no inverse.
    if (Traits::isZero(factor, precision))
        return false;
    R c[4];
    BLA::copy(n, center, 1, c, 1);
    // Divides the weight out, so c[i] below are plain coordinates; a centre at infinity fails
    // here, before the matrix is touched.
    if (!BLA::hnormalize(n, c, 1, precision))
        return false;
    setIdentity(n, matrix);
    for (int i = 0; i + 1 < n; ++i) {
        // The last column (1 − k)·c keeps the centre fixed: for k = 3 and c = (1, 2) it is (−2,
        // −4), and 3·1 − 2 = 1, 3·2 − 4 = 2.
        matrix[i + (n - 1) * n] = (R(1) - factor) * c[i];
        matrix[i + i * n] *= factor;
    }
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::dilationByCenterAndFactor(const Point2& center, R factor,
                                                              ProjectiveTransformation2& out, int precision)
{
    R c[3];
    coordinates(center, c);
    return dilationByCenterAndFactor(3, c, factor, out.matrix, precision);
}

template <class R>
bool ProjectiveTransformationsT<R>::dilationByCenterAndFactor(const Point3& center, R factor,
                                                              ProjectiveTransformation3& out, int precision)
{
    R c[4];
    coordinates(center, c);
    return dilationByCenterAndFactor(4, c, factor, out.matrix, precision);
}

// This is the dilation of factor −1 written out, x ↦ 2·c − x: with centre (1, 2, 3) the origin
// goes to (2, 4, 6).
template <class R>
bool ProjectiveTransformationsT<R>::pointReflectionByCenter(const Point3& center, ProjectiveTransformation3& out,
                                                            int precision)
{
    R c[4];
    coordinates(center, c);
    if (!BLA::hnormalize(4, c, 1, precision))
        return false;
    setIdentity(4, out.matrix);
    for (int i = 0; i < 3; ++i) {
        out.matrix[i + 4 * i] = R(-1);
        out.matrix[i + 12] = R(2) * c[i];
    }
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::planeReflectionByPlane(const Plane3& plane, ProjectiveTransformation3& out,
                                                           int precision)
{
    R n[4];
    BLA::copy(4, plane.coefficients, 1, n, 1);
    // Only the three normal components are measured; a plane with none, the plane at infinity, has
    // no reflection.
    const R length = std::sqrt(dot3(n, n));
    if (Traits::isZero(length, precision))
        return false;
    // The offset n[3] is divided as well, otherwise the plane itself would move. Coefficients (0,
    // 0, 2, −2), the plane z = 1, become (0, 0, 1, −1); then m[10] = −1 and m[14] = 2, so z = 3
    // goes to −1.
    for (R& x : n)
        x /= length;
    R* m = out.matrix;
    // No identity is written beforehand, so this loop and the line after it must set all sixteen
    // entries.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            m[r + 4 * c] = (r == c ? R(1) : R(0)) - R(2) * n[r] * n[c];
        m[3 + 4 * c] = R(0);
        m[c + 12] = R(-2) * n[3] * n[c];
    }
    m[15] = R(1);
    return true;
}

// Expects u of unit length and writes nine packed numbers, column by column. For u = (0, 0, 1),
// cos 0 and sin 1 the first column is (0, 1, 0): x turns onto y, counter-clockwise seen from the
// tip of u.
template <class R>
void ProjectiveTransformationsT<R>::rotationBlock(const R* u, R cos, R sin, R* block)
{
    // [u]× column by column.
    const R cross[9] = {R(0), u[2], -u[1], -u[2], R(0), u[0], u[1], -u[0], R(0)};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            block[r + 3 * c] = (r == c ? cos : R(0)) + (R(1) - cos) * u[r] * u[c] + sin * cross[r + 3 * c];
}

// Reads only three coordinates of point, so its weight must already be 1. For the half-turn about
// the vertical axis through (1, 2, 0), the block gives (−1, −2, 0) and the last column becomes (2,
// 4, 0).
template <class R>
void ProjectiveTransformationsT<R>::setAffineMap(const R* block, const R* point, R* matrix)
{
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            matrix[r + 4 * c] = block[r + 3 * c];
        matrix[3 + 4 * c] = R(0);
    }
    R image[3];
    // The leading dimension is 3 because block is packed, unlike the 4 × 4 matrix being filled.
    transform(3, block, 3, point, image);
    for (int r = 0; r < 3; ++r)
        matrix[r + 12] = point[r] - image[r];
    matrix[15] = R(1);
}

template <class R>
bool ProjectiveTransformationsT<R>::lineReflectionByAxis(const Line3& axis, ProjectiveTransformation3& out,
                                                         int precision)
{
    R u[3], p[4], block[9];
    if (!LinearSystemsT<R>::axisFrame(axis, u, p, precision))
        return false;
    // A line reflection is a half-turn about the line; passing cos −1 and sin 0 directly avoids
    // the rounding of a computed sine of π.
    rotationBlock(u, R(-1), R(0), block);
    setAffineMap(block, p, out.matrix);
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::rotationByAxisAndAngle(const Line3& axis, R angle, ProjectiveTransformation3& out,
                                                           int precision)
{
    R u[3], p[4], block[9];
    if (!LinearSystemsT<R>::axisFrame(axis, u, p, precision))
        return false;
    // std::cos and std::sin take radians, while the angle arrives in degrees.
    const R theta = angle * Traits::DEG_TO_RAD;
    rotationBlock(u, std::cos(theta), std::sin(theta), block);
    setAffineMap(block, p, out.matrix);
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::rotationByAxisAndPoints(const Line3& axis, const Point3& from, const Point3& to,
                                                            ProjectiveTransformation3& out, int precision)
{
    R u[3], p[4];
    if (!LinearSystemsT<R>::axisFrame(axis, u, p, precision))
        return false;
    R a[4], b[4];
    coordinates(from, a);
    coordinates(to, b);
    if (!BLA::hnormalize(4, a, 1, precision) || !BLA::hnormalize(4, b, 1, precision))
        return false;
    // The components of a − p and b − p across the axis.
    R va[3], vb[3];
    for (int i = 0; i < 3; ++i) {
        va[i] = a[i] - p[i];
        vb[i] = b[i] - p[i];
    }
    // Taking away the part along u leaves the directions across the axis; u must be a unit vector
    // for the subtraction to be exact.
    const R alongA = dot3(u, va), alongB = dot3(u, vb);
    for (int i = 0; i < 3; ++i) {
        va[i] -= alongA * u[i];
        vb[i] -= alongB * u[i];
    }
    // Fails when either point lies on the axis, since nothing is left to turn.
    if (!BLA::normalize(3, va, 1, precision) || !BLA::normalize(3, vb, 1, precision))
        return false;
    R normal[3];
    // va and normal are perpendicular unit vectors across the axis, so the coordinates of vb on
    // them are the cosine and the signed sine. With u = (0, 0, 1), va = (1, 0, 0) and vb = (0, 1,
    // 0), normal is (0, 1, 0), giving cos 0 and sin 1. No angle is computed, and the sign of the
    // sine keeps the sense of the turn.
    BLA::cross3(u, 1, va, 1, normal, 1);
    const R cos = dot3(va, vb), sin = dot3(normal, vb);
    R block[9];
    rotationBlock(u, cos, sin, block);
    setAffineMap(block, p, out.matrix);
    return true;
}

// The rotation is built from Householder reflections, each keeping what the earlier ones
// matched; an odd count is made even with the reflection in the target triangle's plane, which
// keeps both target edges, so the similitude never mirrors.
template <class R>
bool ProjectiveTransformationsT<R>::similitudeByTwoTriangles(const Point3* const* from, const Point3* const* to,
                                                             ProjectiveTransformation3& out, int precision)
{
    R A[3][4], B[3][4];
    for (int k = 0; k < 3; ++k) {
        coordinates(*from[k], A[k]);
        coordinates(*to[k], B[k]);
        if (!BLA::hnormalize(4, A[k], 1, precision) || !BLA::hnormalize(4, B[k], 1, precision))
            return false;
    }
    R e1[3], f1[3], e2[3], f2[3];
    for (int i = 0; i < 3; ++i) {
        e1[i] = A[1][i] - A[0][i];
        f1[i] = B[1][i] - B[0][i];
        e2[i] = A[2][i] - A[0][i];
        f2[i] = B[2][i] - B[0][i];
    }
    // The lengths must be taken before the edges are normalised below, as the scale comes from
    // them alone; the third target point need not be hit, only its half-plane.
    const R lengthE = std::sqrt(dot3(e1, e1)), lengthF = std::sqrt(dot3(f1, f1));
    if (Traits::isZero(lengthE, precision) || Traits::isZero(lengthF, precision))
        return false;
    const R scale = lengthF / lengthE;
    BLA::normalize(3, e1, 1, precision);
    BLA::normalize(3, f1, 1, precision);
    // Makes each second edge perpendicular to its first, so both triangles end as pairs of
    // perpendicular unit vectors. A triangle with its points on one line fails the normalisation
    // that follows.
    const R alongE = dot3(e1, e2), alongF = dot3(f1, f2);
    for (int i = 0; i < 3; ++i) {
        e2[i] -= alongE * e1[i];
        f2[i] -= alongF * f1[i];
    }
    if (!BLA::normalize(3, e2, 1, precision) || !BLA::normalize(3, f2, 1, precision))
        return false;

    R rotation[9]; // column-major
    setIdentity(3, rotation);
    int reflections = 0;
    // rotation := (I − 2·h·hᵀ/|h|²)·rotation, unless |h|² is zero.
    auto reflect = [&](const R* h) {
        // A zero h means the two directions already agree; the step is skipped and not counted,
        // which keeps the parity test below right.
        const R squared = dot3(h, h);
        if (Traits::isZero(squared, precision))
            return false;
        for (int c = 0; c < 3; ++c) {
            R* column = rotation + 3 * c;
            const R f = R(2) * dot3(h, column) / squared;
            for (int r = 0; r < 3; ++r)
                column[r] -= f * h[r];
        }
        ++reflections;
        return true;
    };
    R h[3];
    // The reflection along the difference of two unit vectors swaps them, so this one carries e1
    // onto f1.
    for (int i = 0; i < 3; ++i)
        h[i] = e1[i] - f1[i];
    reflect(h);
    // e2 must first pass through the reflection already made. The result and f2 are both
    // perpendicular to f1, so their difference is too, and the second reflection leaves f1 in
    // place.
    transform(3, rotation, 3, e2, h);
    for (int i = 0; i < 3; ++i)
        h[i] -= f2[i];
    reflect(h);
    // One reflection alone would mirror. With e1 = f1 = (1, 0, 0), e2 = (0, 1, 0) and f2 = (0, 0,
    // 1), the first is skipped and the second swaps y and z; adding the reflection along f1 × f2
    // gives a quarter turn about x.
    if (reflections % 2 != 0) {
        BLA::cross3(f1, 1, f2, 1, h, 1);
        if (!reflect(h))
            return false;
    }

    R* m = out.matrix;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            m[r + 4 * c] = scale * rotation[r + 3 * c];
        m[3 + 4 * c] = R(0);
    }
    R image[3];
    // Runs after the scaled block is in place and reads it inside the 4 × 4 matrix, hence leading
    // dimension 4. The last column then makes up the difference, so from[0] lands on to[0].
    transform(3, m, 4, A[0], image);
    for (int r = 0; r < 3; ++r)
        m[r + 12] = B[0][r] - image[r];
    m[15] = R(1);
    return true;
}

// With Q the inverse of the matrix of columns p2, p3, p1, Q·p4 = λ gives the weights that make
// the fourth point the unit point.
template <class R>
bool ProjectiveTransformationsT<R>::transfoByFourPoints(const Point2& p1, const Point2& p2, const Point2& p3,
                                                        const Point2& p4, ProjectiveTransformation2& out, int precision)
{
    R lu[9];
    coordinates(p2, lu);
    coordinates(p3, lu + 3);
    coordinates(p1, lu + 6);
    int pivots[3];
    // Fails when p1, p2 and p3 lie on one line; out is still untouched then.
    if (!BLA::getrf(3, lu, 3, pivots, precision))
        return false;
    // q is the output matrix itself, so a refusal from here on leaves it partly written. Solving
    // against the identity in place turns it into the inverse.
    R* q = out.matrix;
    setIdentity(3, q);
    BLA::getrs('N', 3, 3, lu, 3, pivots, q, 3);

    R x[3], lambda[3];
    coordinates(p4, x);
    transform(3, q, 3, x, lambda);
    // Scaling the weights to unit length makes the zero tests below independent of how p4 was
    // scaled.
    if (!BLA::normalize(3, lambda, 1, precision))
        return false;
    for (int r = 0; r < 3; ++r) {
        // A zero weight means p4 lies on the line through two of the other points.
        if (Traits::isZero(lambda[r], precision))
            return false;
        const R inverse = R(1) / lambda[r];
        // Dividing row r by its weight evens out the image of p4 and only rescales the images of
        // p1, p2 and p3. If q is the identity and p4 is (2, 4, 4), the weights are 1/3, 2/3, 2/3,
        // the rows are multiplied by 3, 1.5, 1.5, and p4 goes to (6, 6, 6), the same point as (1,
        // 1, 1).
        for (int c = 0; c < 3; ++c)
            q[r + 3 * c] *= inverse;
    }
    return true;
}

} // namespace mk
