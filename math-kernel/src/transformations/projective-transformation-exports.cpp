// The exported functions of the Transfo2 and Transfo3 kinds.
#include <array>

#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-transformations.h"
#include "text/kernel-text.h"
#include "transformations/projective-transformation.h"
#include "transformations/projective-transformations.h"

using mk::ProjectiveTransformations;

namespace {

// The order n of a kind's matrix: 3 in the plane, 4 in space.
template <class Handle>
constexpr int kDimension = mk::ClassOf<Handle>::dimension;

// The two overloads turn a vector handle's fields into a plain array of n − 1 numbers, so
// concatenate can serve both dimensions with one body.
std::array<double, 2> components(const mk::LinearAlgebra::Vector2& v)
{
    return {v.x, v.y};
}

std::array<double, 3> components(const mk::LinearAlgebra::Vector3& v)
{
    return {v.x, v.y, v.z};
}

// Copies 9 or 16 numbers in the stored order, column by column, so the caller's buffer must have
// room for n·n doubles.
template <class Handle>
int getMatrix(const Handle* transformation, double* matrix)
{
    return mk::flat::status([&] {
        constexpr int n = kDimension<Handle>;
        mk::BasicLinearAlgebra::copy(n * n, mk::in(transformation).matrix, 1, matrix, 1);
        return 0;
    });
}

// The record receives the values scaled to Frobenius norm 1, so getMatrix afterwards does not
// return the numbers passed in: a 3 × 3 identity comes back with 1/√3 ≈ 0.577 on its diagonal.
template <class Handle>
int setMatrix(const double* values, Handle* transformation)
{
    return mk::flat::status([&] {
        auto& t = mk::out(transformation);
        return ProjectiveTransformations::setMatrix(kDimension<Handle>, values, t.matrix, mk::Epsilon) ? 0 : -1;
    });
}

// Writes plain ones and zeros, not scaled to norm 1 as setMatrix would leave them.
template <class Handle>
int setIdentity(Handle* transformation)
{
    return mk::flat::status([&] {
        ProjectiveTransformations::setIdentity(kDimension<Handle>, mk::out(transformation).matrix);
        return 0;
    });
}

// Multiplies on the right, so the added map acts on a point before what the matrix already held.
// With a scale by 2 in the matrix, adding the translation (1, 0) sends the origin to (2, 0).
// Success is answered by 1 here, while getMatrix, setMatrix and setIdentity answer 0.
template <class Handle, class VectorHandle>
int concatenate(Handle* transformation, const VectorHandle* vector, void (*concat)(int, double*, const double*))
{
    return mk::flat::status([&] {
        auto& t = mk::out(transformation);
        const auto v = components(mk::in(vector));
        concat(kDimension<Handle>, t.matrix, v.data());
        return 1;
    });
}

// The stream exists before the handle is cast, so a bad handle still hands the sink one
// (empty) text.
template <class Handle>
int serialize(const Handle* transformation, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) {
        constexpr int n = kDimension<Handle>;
        mk::KernelText::geserialize(stream, n, n, mk::in(transformation).matrix, n);
    });
}

// The numbers go into the matrix as they are read, with no check afterwards, so the precision
// is not read.
template <class T>
int parsePTObject(T& object, wchar_t const* text, wchar_t const** end, int)
{
    constexpr int n = T::dimension;
    // Inner tuple i fills the matrix from index i·n, which is column i. The plane text
    // ((1,0,0),(0,1,0),(5,6,1)) is therefore the translation by (5, 6). A text that breaks off in
    // the third tuple has already replaced the first two columns.
    return mk::parseText(text, end, [&](mk::TextReader& reader) { return reader.tuples(n, n, object.matrix, n); });
}

// end points at the text before the handle is cast, so a bad handle leaves it there as every
// other failure does.
template <class Handle>
int parse(Handle* transformation, wchar_t const* text, wchar_t const** end)
{
    if (end)
        *end = text;
    return mk::flat::status([&] { return parsePTObject(mk::out(transformation), text, end, mk::Epsilon); });
}

} // namespace

// The matrix member has no initialiser: fill it with a setter, a construction or a full parse
// before concatenating, since concatenation multiplies what is there.
MK_EXPORT sMKTransfo2* MKCreateTransfo2(void) { return mk::flat::create<sMKTransfo2>(); }
MK_EXPORT sMKTransfo3* MKCreateTransfo3(void) { return mk::flat::create<sMKTransfo3>(); }

MK_EXPORT int MKDestroyTransfo2(sMKTransfo2* transformation) { return mk::flat::destroy(transformation); }
MK_EXPORT int MKDestroyTransfo3(sMKTransfo3* transformation) { return mk::flat::destroy(transformation); }

MK_EXPORT int MKCopyTransfo2(const sMKTransfo2* source, sMKTransfo2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyTransfo3(const sMKTransfo3* source, sMKTransfo3* destination) { return mk::flat::copy(source, destination); }

// Element (r, c) lands at matrix[r + 3·c], so a translation sits in entries 6 and 7.
MK_EXPORT int MKGetTransfoDoubleMatrix2(const sMKTransfo2* transformation, double* matrix)
{
    return getMatrix(transformation, matrix);
}

// Element (r, c) lands at matrix[r + 4·c], so a translation sits in entries 12 to 14.
MK_EXPORT int MKGetTransfoDoubleMatrix3(const sMKTransfo3* transformation, double* matrix)
{
    return getMatrix(transformation, matrix);
}

// −1 does not always mean the record is unchanged: a zero matrix is refused before writing, but a
// singular one is written first. The values 1,0,0, 0,1,0, 0,0,0 answer −1 and leave themselves
// divided by √2 in the record.
MK_EXPORT int MKSetTransfoDoubleMatrix2(const double* matrix, sMKTransfo2* transformation)
{
    return setMatrix(matrix, transformation);
}

// Only a zero norm is refused here: the determinant is not examined in space, so a singular matrix
// answers 0.
MK_EXPORT int MKSetTransfoDoubleMatrix3(const double* matrix, sMKTransfo3* transformation)
{
    return setMatrix(matrix, transformation);
}

MK_EXPORT int MKSetTransfoToIdentity2(sMKTransfo2* transformation)
{
    return setIdentity(transformation);
}

MK_EXPORT int MKSetTransfoToIdentity3(sMKTransfo3* transformation)
{
    return setIdentity(transformation);
}

// Only the last column changes: it gains x times the first column plus y times the second.
MK_EXPORT int MKConcatTranslation2(sMKTransfo2* transformation, const sMKVector2* vector)
{
    return concatenate(transformation, vector, ProjectiveTransformations::concatTranslation);
}

MK_EXPORT int MKConcatTranslation3(sMKTransfo3* transformation, const sMKVector3* vector)
{
    return concatenate(transformation, vector, ProjectiveTransformations::concatTranslation);
}

// Scales the first two columns and leaves the last, so a translation already present keeps its
// size: translation (5, 6) followed by scale (2, 3) sends (1, 1) to (7, 9). A zero component is
// not refused and makes the matrix singular.
MK_EXPORT int MKConcatScale2(sMKTransfo2* transformation, const sMKVector2* scale)
{
    return concatenate(transformation, scale, ProjectiveTransformations::concatScale);
}

MK_EXPORT int MKConcatScale3(sMKTransfo3* transformation, const sMKVector3* scale)
{
    return concatenate(transformation, scale, ProjectiveTransformations::concatScale);
}

// The plane has no rotation to concatenate: the handles are checked and the matrix is left as
// it is.
MK_EXPORT int MKConcatRotation2(sMKTransfo2* transformation, const sMKReal* angle)
{
    return mk::flat::status([&] {
        mk::out(transformation);
        mk::in(angle);
        return 0;
    });
}

// The angle goes on without conversion, and the answer is concatRotation's own int, not the fixed
// 1 of the other concatenations.
MK_EXPORT int MKConcatRotation3(sMKTransfo3* transformation, const sMKReal* angle, const sMKVector3* axis)
{
    return mk::flat::status([&] {
        auto& t = mk::out(transformation);
        const double a = mk::in(angle).value;
        const auto u = components(mk::in(axis));
        return mk::BasicLinearAlgebra::concatRotation(t.matrix, a, u.data(), mk::Epsilon);
    });
}

MK_EXPORT int MKSerializeTransfo2(const sMKTransfo2* transformation, sMKOutStream* out)
{
    return serialize(transformation, out);
}

MK_EXPORT int MKSerializeTransfo3(const sMKTransfo3* transformation, sMKOutStream* out)
{
    return serialize(transformation, out);
}

// Expects three tuples of three numbers; blanks are accepted only before a number, not before a
// bracket or comma.
MK_EXPORT int MKParseTransfo2(sMKTransfo2* transformation, const wchar_t* text, const wchar_t** end)
{
    return parse(transformation, text, end);
}

MK_EXPORT int MKParseTransfo3(sMKTransfo3* transformation, const wchar_t* text, const wchar_t** end)
{
    return parse(transformation, text, end);
}
