// The image of a quadric by a projective transformation. A sphere's image is rebuilt as the
// sphere about the image of its centre through the image of one of its points, which is the
// true image only for similitudes. Any other quadric maps its frame: its points and directions
// by the matrix itself, unscaled, and a plane quadric's plane, which a frame column holds as
// coefficients, as the plane through its mapped point and directions.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-metrics.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric-constructions.h"
#include "quadrics/quadric-measures.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"
#include "transformations/transformation-images.h"

namespace mk {

namespace quadric_detail {

// out := M·x for the column-major matrix M of leading dimension ld.
template <class R>
void mapByMatrix(const R* matrix, int ld, const R* x, R* out)
{
    for (int r = 0; r < 4; ++r) {
        out[r] = R(0);
        for (int c = 0; c < 4; ++c)
            out[r] += matrix[r + c * ld] * x[c];
    }
}

} // namespace quadric_detail

template <class R>
bool QuadraticSystemsT<R>::apply(const Quadric3& source, const R* matrix, int ld, Quadric3& destination,
                                 int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (source.kind == kSphere) {
        R C[4], B[4], on[4];
        if (!conic_detail::affinePoint(source.frame[3], on, precision))
            return false;
        on[0] += source.parameters[0];
        quadric_detail::mapByMatrix(matrix, ld, source.frame[3], C);
        quadric_detail::mapByMatrix(matrix, ld, on, B);
        Point3 centre, point;
        storePoint(C, centre);
        storePoint(B, point);
        return sphereByCenterAndPoint(centre, point, destination, precision) == 1;
    }
    Quadric3 image = source;
    for (int j = 0; j < 4; ++j)
        quadric_detail::mapByMatrix(matrix, ld, source.frame[j], image.frame[j]);
    bool defined = true;
    if (source.kind == kPlane) {
        R work[4 * 3 + 3];
        defined = BLA::cbasis(4, image.frame[0], 4, image.frame[3], 1, work, precision) == 3;
    } else if (source.kind == kCone) {
        for (int k = 0; k < 2 && defined; ++k) {
            Plane3 bound, mapped;
            defined = quadric_detail::planeOfCoefficients(source.bounds[k], bound, precision)
                && ProjectiveTransformationsT<R>::apply(bound, matrix, ld, mapped, precision);
            BLA::copy(4, mapped.coefficients, 1, image.bounds[k], 1);
        }
    }
    image.deriveBounds = false;
    defined = defined && image.updateSecondaryFields(precision);
    destination = image;
    return defined;
}

} // namespace mk
