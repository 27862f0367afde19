// The exported images of points, vectors, lines and planes.
#include "transformations/transformation-images.h"

#include "core/flat.h"
#include "kx3mk/mk-transformations.h"

using mk::mk_cast;
using mk::mk_ccast;
using PT = mk::ProjectiveTransformations;

namespace {

// Casts the transformation, then the source, then the destination, so a bad handle stops the
// call before anything is written.
template <class Transfo, class Value>
int image(const void* transformation, const void* source, void* destination)
{
    return mk::flat::truth([&] {
        const Transfo* t = mk_ccast<Transfo>(transformation);
        const Value* from = mk_ccast<Value>(source);
        Value* to = mk_cast<Value>(destination);
        return PT::apply(*from, t->matrix, Transfo::dimension, *to, mk::Epsilon);
    });
}

} // namespace

MK_EXPORT int MKGetPointImage2(const sMKTransfo2* transformation, const sMKPoint2* source, sMKPoint2* destination)
{
    return image<PT::ProjectiveTransformation2, PT::Point2>(transformation, source, destination);
}

MK_EXPORT int MKGetPointImage3(const sMKTransfo3* transformation, const sMKPoint3* source, sMKPoint3* destination)
{
    return image<PT::ProjectiveTransformation3, PT::Point3>(transformation, source, destination);
}

MK_EXPORT int MKGetVectorImage3(const sMKTransfo3* transformation, const sMKVector3* source, sMKVector3* destination)
{
    return image<PT::ProjectiveTransformation3, PT::Vector3>(transformation, source, destination);
}

MK_EXPORT int MKGetLineImage2(const sMKTransfo2* transformation, const sMKLine2* source, sMKLine2* destination)
{
    return image<PT::ProjectiveTransformation2, PT::Line2>(transformation, source, destination);
}

MK_EXPORT int MKGetLineImage3(const sMKTransfo3* transformation, const sMKLine3* source, sMKLine3* destination)
{
    return image<PT::ProjectiveTransformation3, PT::Line3>(transformation, source, destination);
}

MK_EXPORT int MKGetPlaneImage3(const sMKTransfo3* transformation, const sMKPlane3* source, sMKPlane3* destination)
{
    return image<PT::ProjectiveTransformation3, PT::Plane3>(transformation, source, destination);
}
