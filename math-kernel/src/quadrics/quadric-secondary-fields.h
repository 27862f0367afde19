// The fields of a quadric derived from its kind, frame and numbers, and its barycentre. With A
// the frame (column j is f_j) and D the kind's standard matrix, a point X lies on the surface
// when (A⁻¹·X)ᵀ·D·(A⁻¹·X) = 0, so the surface's matrix is A⁻ᵀ·D·A⁻¹. A cone whose apex lies in
// its base plane is that plane counted twice.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// The cone's base conic through f0, f1, f2 with the cone's numbers, as a working conic with its
// derived fields, and the unit coefficients of its plane; false when f0, f1, f2 span no plane.
template <class R>
bool baseConic(const typename QuadraticSystemsT<R>::Quadric3& cone, typename QuadraticSystemsT<R>::Conic3& conic,
               R* plane, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R frame[3][4];
    BLA::copy(12, cone.frame[0], 1, frame[0], 1);
    if (!conic_forms::planeOfFrame(frame, plane, precision))
        return false;
    const R a = cone.parameters[0], b = cone.parameters[1], c = cone.parameters[2];
    conic = {};
    conic.kind = QuadraticSystemsT<R>::kProperConic;
    BLA::copy(12, frame[0], 1, conic.frame[0], 1);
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
    BLA::copy(12, frame[0], 1, conic.frameLU[0], 1);
    BLA::copy(4, plane, 1, conic.frameLU[3], 1);
    BLA::getrf(4, conic.frameLU[0], 4, conic.framePivots, precision);
    return true;
}

// matrix := A⁻ᵀ·S·A⁻¹ for the symmetric S, by two solves with the factors of Aᵀ; false, with
// matrix untouched, when a pivot of Aᵀ is zero and strict is set. Without strict such a pivot
// only skips its column.
template <class R>
bool transformedMatrix(const R (&frame)[4][4], const R (&S)[4][4], bool strict, R (&matrix)[4][4], int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R transposed[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            transposed[j][i] = frame[i][j];
    int pivots[4];
    if (!BLA::getrf(4, transposed[0], 4, pivots, precision) && strict)
        return false;
    R X[4][4];
    BLA::copy(16, S[0], 1, X[0], 1);
    BLA::getrs('N', 4, 4, transposed[0], 4, pivots, X[0], 4);
    R Y[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            Y[j][i] = X[i][j];
    BLA::getrs('N', 4, 4, transposed[0], 4, pivots, Y[0], 4);
    BLA::copy(16, Y[0], 1, matrix[0], 1);
    return true;
}

// matrix := p·pᵀ, the plane p counted twice.
template <class R>
void planeMatrix(const R* p, R (&matrix)[4][4])
{
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            matrix[j][i] = p[i] * p[j];
}

} // namespace quadric_detail

// A sphere's matrix is rebuilt from its centre and radius after the general product, which
// rounding would leave slightly off the unit diagonal. A cone's bounding planes are its base
// plane and the parallel plane through its apex.
template <class R>
bool QuadraticSystemsT<R>::Quadric3::updateSecondaryFields(int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    bool flat = false;
    switch (kind) {
    case kSphere: {
        const R D[4][4] = {{R(1), R(0), R(0), R(0)}, {R(0), R(1), R(0), R(0)}, {R(0), R(0), R(1), R(0)},
                           {R(0), R(0), R(0), R(-1)}};
        R centre[4];
        R product[4][4];
        if (!conic_detail::affinePoint(frame[3], centre, precision)
            || !quadric_detail::transformedMatrix(frame, D, true, product, precision))
            return false;
        BLA::copy(16, product[0], 1, matrix[0], 1);
        const R r = parameters[0];
        for (int i = 0; i < 3; ++i) {
            matrix[i][i] = R(1);
            matrix[3][i] = matrix[i][3] = -centre[i];
        }
        matrix[3][3] = centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2] - r * r;
        break;
    }
    case kPlane:
        quadric_detail::planeMatrix(frame[3], matrix);
        break;
    case kCone: {
        R base[4], spanning[3][4];
        BLA::copy(12, frame[0], 1, spanning[0], 1);
        if (!conic_forms::planeOfFrame(spanning, base, precision))
            return false;
        if (Traits::isZero(conic_forms::dot(4, base, frame[3]), precision)) {
            Conic3 conic;
            Plane3 plane;
            if (!quadric_detail::baseConic<R>(*this, conic, plane.coefficients, precision)
                || !plane.update(LS::kUpdateFromCoefficients, precision))
                return false;
            quadric_detail::planeMatrix(plane.coefficients, matrix);
            BLA::copy(16, frame[0], 1, frameLU[0], 1);
            for (int i = 0; i < 4; ++i) {
                framePivots[i] = i;
                frameLU[i][i] = R(1);
            }
            flat = true;
            break;
        }
        const R a = parameters[0], b = parameters[1], c = parameters[2];
        const R B[4][4] = {{R(0), a, b, R(0)}, {a, R(0), c, R(0)}, {b, c, R(0), R(0)}, {R(0), R(0), R(0), R(0)}};
        quadric_detail::transformedMatrix(frame, B, false, matrix, precision);
        break;
    }
    default:
        return false;
    }
    if (!flat) {
        BLA::copy(16, frame[0], 1, frameLU[0], 1);
        if (!BLA::getrf(4, frameLU[0], 4, framePivots, precision))
            return false;
    }
    return kind != kCone || !deriveBounds || deriveBoundingPlanes(flat, precision);
}

template <class R>
bool QuadraticSystemsT<R>::Quadric3::deriveBoundingPlanes(bool flat, int precision)
{
    Conic3 conic;
    R base[4];
    Point3 centre;
    if (!quadric_detail::baseConic<R>(*this, conic, base, precision) || !getCenterOfConic3(conic, centre, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(4, base, 1, bounds[0], 1);
    if (flat) {
        BasicLinearAlgebraT<R>::copy(4, base, 1, bounds[1], 1);
        return true;
    }
    Line3 atInfinity;
    const R plucker[6] = {R(0), R(0), R(0), -base[0], -base[1], -base[2]};
    BasicLinearAlgebraT<R>::copy(6, plucker, 1, atInfinity.plucker, 1);
    if (!atInfinity.update(LS::kUpdateFromCoefficients, precision))
        return false;
    Plane3 throughApex;
    BasicLinearAlgebraT<R>::copy(8, atInfinity.points[0], 1, throughApex.points[0], 1);
    BasicLinearAlgebraT<R>::copy(4, frame[3], 1, throughApex.points[2], 1);
    if (!throughApex.update(LS::kUpdateFromPoints, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(4, throughApex.coefficients, 1, bounds[1], 1);
    return true;
}

// A sphere's centre is read off its matrix; a solid cone's centroid lies a quarter of the way
// from its base centre to its apex; a cylinder's halfway between its base centre and where its
// axis meets the second bounding plane. The subset does not change the answer.
template <class R>
bool QuadraticSystemsT<R>::getQuadricBarycenter(const Quadric3& quadric, const PolygonalSurfaceSubset*, Point3& out,
                                                int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R x[4];
    switch (quadric.kind) {
    case kSphere:
        for (int i = 0; i < 3; ++i)
            x[i] = -quadric.matrix[i][3];
        x[3] = R(1);
        break;
    case kCone: {
        Conic3 conic;
        R base[4];
        Point3 found;
        R C[4], A[4];
        if (!quadric_detail::baseConic<R>(quadric, conic, base, precision)
            || !getCenterOfConic3(conic, found, precision))
            return false;
        loadPoint(found, C);
        if (!BLA::hnormalize(4, C, 1, precision))
            return false;
        if (conic_detail::affinePoint(quadric.frame[3], A, precision)) {
            for (int i = 0; i < 3; ++i)
                x[i] = C[i] + (A[i] - C[i]) / R(4);
            x[3] = R(1);
            break;
        }
        Plane3 basePlane, second;
        BLA::copy(4, base, 1, basePlane.coefficients, 1);
        BLA::copy(4, quadric.bounds[1], 1, second.coefficients, 1);
        Point3 baseCentre, apex, meeting;
        storePoint(C, baseCentre);
        BLA::copy(4, quadric.frame[3], 1, A, 1);
        storePoint(A, apex);
        Line3 axis;
        if (!basePlane.update(LS::kUpdateFromCoefficients, precision)
            || !second.update(LS::kUpdateFromCoefficients, precision)
            || !LS::lineByTwoPoints(baseCentre, apex, axis, precision)
            || !LS::pointByLineAndPlane(axis, second, meeting, precision)
            || !LS::middlePoint(baseCentre, meeting, out, precision))
            return false;
        loadPoint(out, x);
        break;
    }
    default:
        return false;
    }
    if (!BLA::normalize(4, x, 1, precision))
        return false;
    storePoint(x, out);
    return true;
}

} // namespace mk
