// The image of a space conic by a projective map. A conic is kept in the frame of three of its
// points, so mapping the frame maps the conic: a point's frame coordinates in the mapped frame
// are those it had in the source frame, and (a, b, c) stay as they are.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "conics/conic-forms.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "transformations/projective-transformations.h"

namespace mk {

template <class R>
bool QuadraticSystemsT<R>::apply(const Conic3& source, const R* matrix, int ld, Conic3& destination, int precision)
{
    using PT = ProjectiveTransformationsT<R>;
    Conic3 image = source;
    for (int k = 0; k < 3; ++k)
        PT::transform(4, matrix, ld, source.frame[k], image.frame[k]);
    // A pair of lines keeps its equation with its frame; a double line has none, and any other
    // kind is no curve.
    if (image.kind != kProperConic && image.kind != kLinePair)
        for (R& x : image.coefficients)
            x = R(0);
    conic_detail::setSymmetricFrameEquation(image, image.coefficients[0], image.coefficients[1],
                                            image.coefficients[2]);
    if (conic_forms::factorFrame(image.frame, image.frameLU, image.framePivots, precision) != 3)
        return false;
    PT::transform(3, matrix, ld, source.normal, image.normal);
    destination = image;
    return true;
}

} // namespace mk
