// The exported images of points, vectors, lines and planes.
#include "transformations/transformation-images.h"

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-transformations.h"

using PT = mk::ProjectiveTransformations;

namespace {

// Casts the transformation, then the source, then the destination, so a bad handle stops the
// call before anything is written.
template <class TransfoHandle, class Handle>
int image(const TransfoHandle* transformation, const Handle* source, Handle* destination)
{
    // The types of from and to pick the overload of apply, and its bool is what truth receives, so
    // an undefined point or a degenerate line or plane gives false even though the destination has
    // been written by then. The transformation's class supplies the leading dimension used to step
    // through t.matrix, while the overload itself fixes the order, 3 or 4.
    return mk::flat::truth([&] {
        const auto& t = mk::in(transformation);
        const auto& from = mk::in(source);
        auto& to = mk::out(destination);
        return PT::apply(from, t.matrix, mk::ClassOf<TransfoHandle>::dimension, to, mk::Epsilon);
    });
}

} // namespace

MK_EXPORT int MKGetPointImage2(const sMKTransfo2* transformation, const sMKPoint2* source, sMKPoint2* destination)
{
    return image(transformation, source, destination);
}

MK_EXPORT int MKGetPointImage3(const sMKTransfo3* transformation, const sMKPoint3* source, sMKPoint3* destination)
{
    return image(transformation, source, destination);
}

// A vector takes the same transformation type as a point in space, but its overload multiplies
// just three coordinates and returns true, so a zero vector is a valid image here.
MK_EXPORT int MKGetVectorImage3(const sMKTransfo3* transformation, const sMKVector3* source, sMKVector3* destination)
{
    return image(transformation, source, destination);
}

MK_EXPORT int MKGetLineImage2(const sMKTransfo2* transformation, const sMKLine2* source, sMKLine2* destination)
{
    return image(transformation, source, destination);
}

MK_EXPORT int MKGetLineImage3(const sMKTransfo3* transformation, const sMKLine3* source, sMKLine3* destination)
{
    return image(transformation, source, destination);
}

MK_EXPORT int MKGetPlaneImage3(const sMKTransfo3* transformation, const sMKPlane3* source, sMKPlane3* destination)
{
    return image(transformation, source, destination);
}
