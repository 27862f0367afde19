/*
 * Writes vectors, matrices and bare arrays of four doubles as text, and parses text into them. For
 * writing, a vector is first gathered into a local array, while a matrix or tuple is passed to
 * KernelText from its own storage. For parsing, parseLAObject gives parseText a callback that
 * calls the readNumbers overload for the object's kind, which tells the reader how many numbers to
 * expect and where they go. Vectors and matrices are filled in place, but the four-number tuple
 * goes through a local buffer.
 */
#include "algebra/linear-algebra.h"
#include "core/flat.h"
#include "core/real-traits.h"
#include "kinds.h"
#include "kx3mk/mk-text.h"
#include "text/kernel-text.h"

#include <algorithm>
#include <stdexcept>

using mk::KernelText;
using mk::TextReader;
using namespace mk::LinearAlgebra;

namespace mk {

namespace {

template <class R>
bool readNumbers(TextReader& reader, Vector2T<R>& v)
{
    return reader.tuple(2, [&](int i, double value) { (i == 0 ? v.x : v.y) = value; });
}

template <class R>
bool readNumbers(TextReader& reader, Vector3T<R>& v)
{
    // x, y and z are separate members, so this table turns the reader's index into a field: i = 2
    // stores into z.
    R* const fields[] = {&v.x, &v.y, &v.z};
    return reader.tuple(3, [&](int i, double value) { *fields[i] = value; });
}

// A matrix text lists the stored elements in storage order, n to an inner tuple: no transpose.
template <class R>
bool readNumbers(TextReader& reader, Matrix2T<R>& matrix)
{
    return reader.tuples(2, 2, matrix.m, 2);
}

template <class R>
bool readNumbers(TextReader& reader, Matrix3T<R>& matrix)
{
    // The fourth number, which opens the second inner tuple, lands in m[3].
    return reader.tuples(3, 3, matrix.m, 3);
}

// Vectors and matrices have no final check, so the precision is not read.
template <class T>
int parseLAObject(T& object, wchar_t const* text, wchar_t const** end, int)
{
    // The overload is chosen by the type of object, so another kind needs its own readNumbers. The
    // old contents are not kept here; a caller who needs them after a failed parse must hold a
    // copy.
    return parseText(text, end, [&](TextReader& reader) { return readNumbers(reader, object); });
}

} // namespace

} // namespace mk

MK_EXPORT int MKSerializeVector2(const sMKVector2* vector, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) {
        const auto& v = mk::in(vector);
        const double xy[] = {v.x, v.y};
        KernelText::serialize(stream, 2, xy, 1);
    });
}

MK_EXPORT int MKSerializeVector3(const sMKVector3* vector, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) {
        const auto& v = mk::in(vector);
        const double xyz[] = {v.x, v.y, v.z};
        KernelText::serialize(stream, 3, xyz, 1);
    });
}

MK_EXPORT int MKSerializeMatrix2(const sMKMatrix2* matrix, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) { KernelText::geserialize(stream, 2, 2, mk::in(matrix).m, 2); });
}

MK_EXPORT int MKSerializeMatrix3(const sMKMatrix3* matrix, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) { KernelText::geserialize(stream, 3, 3, mk::in(matrix).m, 3); });
}

MK_EXPORT int MKParseVector2(sMKVector2* vector, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLAObject(mk::out(vector), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParseVector3(sMKVector3* vector, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLAObject(mk::out(vector), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParseMatrix2(sMKMatrix2* matrix, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLAObject(mk::out(matrix), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParseMatrix3(sMKMatrix3* matrix, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLAObject(mk::out(matrix), text, end, mk::Epsilon); });
}

MK_EXPORT int MKSerializeTuple4(const double* values, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) {
        // The test sits inside the callback so that the exception is raised under writeText, not
        // directly in the exported function.
        if (!values)
            throw std::invalid_argument("no values");
        KernelText::serialize(stream, 4, values, 1);
    });
}

MK_EXPORT int MKParseTuple4(double* values, const wchar_t* text, const wchar_t** end)
{
    // A null array is turned away before parsing starts, so end is not set on this path.
    if (!values)
        return -1;
    // The buffer can stay uninitialised because it is read only after a parse with status 0.
    double read[4];
    const int status = mk::parseText(text, end, [&](TextReader& reader) {
        return reader.tuple(4, [&](int i, double value) { read[i] = value; });
    });
    // A text that fails after two numbers has changed just the buffer, and values keeps its old
    // contents.
    if (status == 0)
        std::copy(read, read + 4, values);
    return status;
}
