// mk::ProjectiveTransformations: the projective maps of the plane and of space, the
// constructions that fill them from geometric data and the images of points, vectors, lines
// and planes.
//
// A transformation of dimension n (3 in the plane, 4 in space) is an n × n homogeneous matrix
// stored column by column, element (r, c) at index r + c·n; a point p (weight last) maps to
// M·p. The routines that map values take the matrix as a pointer and its leading dimension.
//
// The transformation record is defined in projective-transformation.h with the matrix routines,
// the constructions in transformation-constructions.h, the images in transformation-images.h.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/linear-algebra.h"
#include "core/real-traits.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
struct ProjectiveTransformationsT {
    using Traits = RealTraits<R>;
    using Point2 = typename LinearSystemsT<R>::Point2;
    using Point3 = typename LinearSystemsT<R>::Point3;
    using Line2 = typename LinearSystemsT<R>::Line2;
    using Line3 = typename LinearSystemsT<R>::Line3;
    using Plane3 = typename LinearSystemsT<R>::Plane3;
    using Vector2 = LinearAlgebra::Vector2T<R>;
    using Vector3 = LinearAlgebra::Vector3T<R>;

    template <int n>
    class ProjectiveTransformation;
    using ProjectiveTransformation2 = ProjectiveTransformation<3>;
    using ProjectiveTransformation3 = ProjectiveTransformation<4>;

    // matrix := values scaled to Frobenius norm 1. False, with the matrix unchanged, when the
    // norm is zero; in the plane also false, with the scaled values kept, when the determinant
    // is zero. A singular matrix of space is accepted.
    static bool setMatrix(int n, const R* values, R* matrix, int precision);
    static void setIdentity(int n, R* matrix);
    // matrix := matrix·E for the translation by v (n − 1 components).
    static void concatTranslation(int n, R* matrix, const R* v);
    // matrix := matrix·diag(s, 1) (s has n − 1 components).
    static void concatScale(int n, R* matrix, const R* s);

    // The constructions write the whole matrix, unnormalised, and answer whether the map is
    // defined; when it is not, the matrix is partly written and must not be used. All but the
    // map by four points are affine, with last row (0, …, 0, 1).
    static bool translationByVector(const Vector2& v, ProjectiveTransformation2& out, int precision);
    static bool translationByVector(const Vector3& v, ProjectiveTransformation3& out, int precision);
    // False, with the identity written, when a point is at infinity.
    static bool translationByTwoPoints(const Point2& from, const Point2& to, ProjectiveTransformation2& out,
                                       int precision);
    static bool translationByTwoPoints(const Point3& from, const Point3& to, ProjectiveTransformation3& out,
                                       int precision);
    static bool dilationByCenterAndFactor(const Point2& center, R factor, ProjectiveTransformation2& out,
                                          int precision);
    static bool dilationByCenterAndFactor(const Point3& center, R factor, ProjectiveTransformation3& out,
                                          int precision);
    static bool pointReflectionByCenter(const Point3& center, ProjectiveTransformation3& out, int precision);
    static bool planeReflectionByPlane(const Plane3& plane, ProjectiveTransformation3& out, int precision);
    static bool lineReflectionByAxis(const Line3& axis, ProjectiveTransformation3& out, int precision);
    // Counter-clockwise seen from the tip of the axis direction, the angle in degrees.
    static bool rotationByAxisAndAngle(const Line3& axis, R angle, ProjectiveTransformation3& out, int precision);
    // Turns the half-plane bounded by the axis through from onto the one through to.
    static bool rotationByAxisAndPoints(const Line3& axis, const Point3& from, const Point3& to,
                                        ProjectiveTransformation3& out, int precision);
    // The direct similitude taking from[0] to to[0], from[1] to to[1] and the half-plane of
    // from[2] onto that of to[2].
    static bool similitudeByTwoTriangles(const Point3* const* from, const Point3* const* to,
                                         ProjectiveTransformation3& out, int precision);
    // The projective map sending p1 to (0, 0, 1), p2 to (1, 0, 0), p3 to (0, 1, 0) and p4 to
    // (1, 1, 1), each up to a factor.
    static bool transfoByFourPoints(const Point2& p1, const Point2& p2, const Point2& p3, const Point2& p4,
                                    ProjectiveTransformation2& out, int precision);

    // Images by the matrix with leading dimension ld (3 for a map of the plane, 4 of space). The
    // destination must be distinct from the source; when the image is undefined it holds
    // partial results.
    // The image point scaled to unit length; false, with it unscaled, when it is zero.
    static bool apply(const Point2& source, const R* matrix, int ld, Point2& destination, int precision);
    static bool apply(const Point3& source, const R* matrix, int ld, Point3& destination, int precision);
    // The upper-left 3 × 3 block times the vector: translations do not move vectors.
    static bool apply(const Vector3& source, const R* matrix, int ld, Vector3& destination, int precision);
    static bool apply(const Line2& source, const R* matrix, int ld, Line2& destination, int precision);
    static bool apply(const Line3& source, const R* matrix, int ld, Line3& destination, int precision);
    static bool apply(const Plane3& source, const R* matrix, int ld, Plane3& destination, int precision);

    // y (n) := the upper-left n × n block of the matrix with leading dimension ld, times x:
    // the image of a homogeneous point left unscaled.
    static void transform(int n, const R* matrix, int ld, const R* x, R* y);

private:
    using BLA = BasicLinearAlgebraT<R>;

    static R dot3(const R* x, const R* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; }

    static void coordinates(const Point2& point, R* x);
    static void coordinates(const Point3& point, R* x);

    static bool translationByTwoPoints(int n, const R* from, const R* to, R* matrix, int precision);
    static bool dilationByCenterAndFactor(int n, const R* center, R factor, R* matrix, int precision);

    // block (3 × 3) := cos·I + (1 − cos)·u·uᵀ + sin·[u]×.
    static void rotationBlock(const R* u, R cos, R sin, R* block);
    // matrix := [[block, p − block·p], [0, 1]], the map that fixes the point p.
    static void setAffineMap(const R* block, const R* point, R* matrix);
};

extern template struct ProjectiveTransformationsT<double>;

using ProjectiveTransformations = ProjectiveTransformationsT<double>;

} // namespace mk
