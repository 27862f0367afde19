// The inversion of points in space, and the images of circles, lines, planes and spheres by it.
#include "conics/conic3.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using QS = mk::QuadraticSystems;

namespace {

// Passed as the precision of every routine below, since the exported functions take none from
// their callers.
constexpr int p = mk::Epsilon;

// Casts the centre, the parameter and the source before the image, so a bad handle stops the
// call before anything is written.
template <class SourceHandle, class ImageHandle, class Routine>
int inversionImage(const sMKPoint3* centre, const sMKReal* parameter, const SourceHandle* source, ImageHandle* image,
                   Routine routine)
{
    // The routine's own int is handed on as the answer.
    return mk::flat::status([&] {
        const auto& c = mk::in(centre);
        const auto& k = mk::in(parameter);
        const auto& from = mk::in(source);
        // The image is cast in the argument list, which is evaluated only after the three
        // declarations above are complete.
        return routine(c, k.value, from, mk::out(image), p);
    });
}

} // namespace

// Does not go through inversionImage because the routine answers yes or no instead of a count,
// hence truth in place of status.
MK_EXPORT int MKGetPointImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKPoint3* source, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& c = mk::in(centre);
        const auto& k = mk::in(parameter);
        const auto& x = mk::in(source);
        return QS::pointImageByInversion(c, k.value, x, mk::out(out), p);
    });
}

// The routine answers 0 when the source is not a circle, or when the three inverted points lie on
// a line and so give no circle.
MK_EXPORT int MKGetCircleImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKConic3* source, sMKConic3* image)
{
    return inversionImage(centre, parameter, source, image, QS::circleImageByInversion);
}

// The image is a conic because a line that misses the centre inverts to a circle; for a line
// through the centre the routine answers 0.
MK_EXPORT int MKGetLineImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKLine3* source, sMKConic3* image)
{
    return inversionImage(centre, parameter, source, image, QS::lineImageByInversion);
}

MK_EXPORT int MKGetPlaneImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKPlane3* source, sMKQuadric3* image)
{
    return inversionImage(centre, parameter, source, image, QS::planeImageByInversion);
}

// The routine reads only the centre and radius of the source and does not check its kind.
MK_EXPORT int MKGetSphereImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKQuadric3* source, sMKQuadric3* image)
{
    return inversionImage(centre, parameter, source, image, QS::sphereImageByInversion);
}
