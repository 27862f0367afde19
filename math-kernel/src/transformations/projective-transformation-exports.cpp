// The exported functions of the Transfo2 and Transfo3 kinds.
#include <array>

#include "core/flat.h"
#include "core/scalar.h"
#include "kx3mk/mk-transformations.h"
#include "text/kernel-text.h"
#include "transformations/projective-transformation.h"
#include "transformations/projective-transformations.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::ProjectiveTransformations;
using Transfo2 = ProjectiveTransformations::ProjectiveTransformation2;
using Transfo3 = ProjectiveTransformations::ProjectiveTransformation3;
using mk::LinearAlgebra::Vector2;
using mk::LinearAlgebra::Vector3;

namespace {

std::array<double, 2> components(const Vector2& v)
{
    return {v.x, v.y};
}

std::array<double, 3> components(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

template <class T>
int getMatrix(const void* transformation, double* matrix)
{
    return mk::flat::status([&] {
        mk::BasicLinearAlgebra::copy(T::dimension * T::dimension, mk_ccast<T>(transformation)->matrix, 1, matrix, 1);
        return 0;
    });
}

template <class T>
int setMatrix(const double* values, void* transformation)
{
    return mk::flat::status([&] {
        T* t = mk_cast<T>(transformation);
        return ProjectiveTransformations::setMatrix(T::dimension, values, t->matrix, mk::Epsilon) ? 0 : -1;
    });
}

template <class T>
int setIdentity(void* transformation)
{
    return mk::flat::status([&] {
        ProjectiveTransformations::setIdentity(T::dimension, mk_cast<T>(transformation)->matrix);
        return 0;
    });
}

template <class T, class Vector>
int concatenate(void* transformation, const void* vector, void (*concat)(int, double*, const double*))
{
    return mk::flat::status([&] {
        T* t = mk_cast<T>(transformation);
        const auto v = components(*mk_ccast<Vector>(vector));
        concat(T::dimension, t->matrix, v.data());
        return 1;
    });
}

// The stream exists before the handle is cast, so a bad handle still hands the sink one
// (empty) text.
template <class T>
int serialize(const void* transformation, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) {
        constexpr int n = T::dimension;
        mk::KernelText::geserialize(stream, n, n, mk_ccast<T>(transformation)->matrix, n);
    });
}

// The numbers go into the matrix as they are read, with no check afterwards, so the precision
// is not read.
template <class T>
int parsePTObject(T* object, wchar_t const* text, wchar_t const** end, int)
{
    constexpr int n = T::dimension;
    return mk::parseText(text, end, [&](mk::TextReader& reader) { return reader.tuples(n, n, object->matrix, n); });
}

// end points at the text before the handle is cast, so a bad handle leaves it there as every
// other failure does.
template <class T>
int parse(void* transformation, wchar_t const* text, wchar_t const** end)
{
    if (end)
        *end = text;
    return mk::flat::status([&] { return parsePTObject(mk_cast<T>(transformation), text, end, mk::Epsilon); });
}

} // namespace

MK_EXPORT sMKTransfo2* MKCreateTransfo2(void)
{
    return mk::flat::create<sMKTransfo2, Transfo2>();
}

MK_EXPORT sMKTransfo3* MKCreateTransfo3(void)
{
    return mk::flat::create<sMKTransfo3, Transfo3>();
}

MK_EXPORT int MKDestroyTransfo2(sMKTransfo2* transformation)
{
    return mk::destroyObject<Transfo2>(transformation);
}

MK_EXPORT int MKDestroyTransfo3(sMKTransfo3* transformation)
{
    return mk::destroyObject<Transfo3>(transformation);
}

MK_EXPORT int MKCopyTransfo2(const sMKTransfo2* source, sMKTransfo2* destination)
{
    return mk::copyObject<Transfo2>(source, destination);
}

MK_EXPORT int MKCopyTransfo3(const sMKTransfo3* source, sMKTransfo3* destination)
{
    return mk::copyObject<Transfo3>(source, destination);
}

MK_EXPORT int MKGetTransfoDoubleMatrix2(const sMKTransfo2* transformation, double* matrix)
{
    return getMatrix<Transfo2>(transformation, matrix);
}

MK_EXPORT int MKGetTransfoDoubleMatrix3(const sMKTransfo3* transformation, double* matrix)
{
    return getMatrix<Transfo3>(transformation, matrix);
}

MK_EXPORT int MKSetTransfoDoubleMatrix2(const double* matrix, sMKTransfo2* transformation)
{
    return setMatrix<Transfo2>(matrix, transformation);
}

MK_EXPORT int MKSetTransfoDoubleMatrix3(const double* matrix, sMKTransfo3* transformation)
{
    return setMatrix<Transfo3>(matrix, transformation);
}

MK_EXPORT int MKSetTransfoToIdentity2(sMKTransfo2* transformation)
{
    return setIdentity<Transfo2>(transformation);
}

MK_EXPORT int MKSetTransfoToIdentity3(sMKTransfo3* transformation)
{
    return setIdentity<Transfo3>(transformation);
}

MK_EXPORT int MKConcatTranslation2(sMKTransfo2* transformation, const sMKVector2* vector)
{
    return concatenate<Transfo2, Vector2>(transformation, vector, ProjectiveTransformations::concatTranslation);
}

MK_EXPORT int MKConcatTranslation3(sMKTransfo3* transformation, const sMKVector3* vector)
{
    return concatenate<Transfo3, Vector3>(transformation, vector, ProjectiveTransformations::concatTranslation);
}

MK_EXPORT int MKConcatScale2(sMKTransfo2* transformation, const sMKVector2* scale)
{
    return concatenate<Transfo2, Vector2>(transformation, scale, ProjectiveTransformations::concatScale);
}

MK_EXPORT int MKConcatScale3(sMKTransfo3* transformation, const sMKVector3* scale)
{
    return concatenate<Transfo3, Vector3>(transformation, scale, ProjectiveTransformations::concatScale);
}

// The plane has no rotation to concatenate: the handles are checked and the matrix is left as
// it is.
MK_EXPORT int MKConcatRotation2(sMKTransfo2* transformation, const sMKReal* angle)
{
    return mk::flat::status([&] {
        mk_cast<Transfo2>(transformation);
        mk_ccast<mk::Real>(angle);
        return 0;
    });
}

MK_EXPORT int MKConcatRotation3(sMKTransfo3* transformation, const sMKReal* angle, const sMKVector3* axis)
{
    return mk::flat::status([&] {
        Transfo3* t = mk_cast<Transfo3>(transformation);
        const double a = mk_ccast<mk::Real>(angle)->value;
        const auto u = components(*mk_ccast<Vector3>(axis));
        return mk::BasicLinearAlgebra::concatRotation(t->matrix, a, u.data(), mk::Epsilon);
    });
}

MK_EXPORT int MKSerializeTransfo2(const sMKTransfo2* transformation, sMKOutStream* out)
{
    return serialize<Transfo2>(transformation, out);
}

MK_EXPORT int MKSerializeTransfo3(const sMKTransfo3* transformation, sMKOutStream* out)
{
    return serialize<Transfo3>(transformation, out);
}

MK_EXPORT int MKParseTransfo2(sMKTransfo2* transformation, const wchar_t* text, const wchar_t** end)
{
    return parse<Transfo2>(transformation, text, end);
}

MK_EXPORT int MKParseTransfo3(sMKTransfo3* transformation, const wchar_t* text, const wchar_t** end)
{
    return parse<Transfo3>(transformation, text, end);
}
