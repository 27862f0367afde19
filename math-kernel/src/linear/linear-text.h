// The text forms of points, lines, planes and the parameters of points on them: a tuple of the
// record's numbers, and after reading, the kind's check, which scales the numbers and rebuilds
// what derives from them. Readers store the numbers as they read them, so a failed text leaves
// what was stored so far.
#pragma once

#include <cmath>
#include <limits>
#include <ostream>

#include "algebra/basic-linear-algebra.h"
#include "linear/linear-parameter-reps.h"
#include "linear/linear-systems.h"
#include "text/kernel-text.h"

namespace mk {

void writeKernelText(std::wostream& out, const LinearSystems::Point1& point);
void writeKernelText(std::wostream& out, const LinearSystems::Point2& point);
void writeKernelText(std::wostream& out, const LinearSystems::Point3& point);
void writeKernelText(std::wostream& out, const LinearSystems::Line2& line);
void writeKernelText(std::wostream& out, const LinearSystems::Line3& line);
void writeKernelText(std::wostream& out, const LinearSystems::Plane3& plane);
void writeKernelText(std::wostream& out, const PointOnLineRep& parameter);
void writeKernelText(std::wostream& out, const PointOnPlaneRep& parameter);
void writeKernelText(std::wostream& out, const LinearSystems::PointInPolygonRep& parameter);

bool readKernelText(TextReader& reader, LinearSystems::Point1& point, int precision);
bool readKernelText(TextReader& reader, LinearSystems::Point2& point, int precision);
bool readKernelText(TextReader& reader, LinearSystems::Point3& point, int precision);
bool readKernelText(TextReader& reader, LinearSystems::Line2& line, int precision);
bool readKernelText(TextReader& reader, LinearSystems::Line3& line, int precision);
bool readKernelText(TextReader& reader, LinearSystems::Plane3& plane, int precision);
bool readKernelText(TextReader& reader, PointOnLineRep& parameter, int precision);
bool readKernelText(TextReader& reader, PointOnPlaneRep& parameter, int precision);
bool readKernelText(TextReader& reader, LinearSystems::PointInPolygonRep& parameter, int precision);

// The numbers of a tuple as a reader stores them: scaled to unit length, or kept when already of
// unit length to within rounding (scaled again they moved by a unit in the last place, and back
// on the next reading, so that a document saved unchanged was never twice the same). False, with
// x unchanged, when the tuple is zero at the precision.
inline bool scaleAsRead(int n, double* x, int precision)
{
    double squares = 0;
    for (int i = 0; i < n; ++i)
        squares += x[i] * x[i];
    if (std::abs(squares - 1) <= 16 * std::numeric_limits<double>::epsilon())
        return true;
    return BasicLinearAlgebra::normalize(n, x, 1, precision);
}

// A tuple of n ≤ 6 numbers into the record, field(i) being its i-th number, then scaled as read;
// a tuple that is zero at the precision fails and stays as read.
template <class Field>
bool readUnitTuple(TextReader& reader, int n, Field&& field, int precision)
{
    if (!reader.tuple(n, [&](int i, double value) { field(i) = value; }))
        return false;
    double x[6];
    for (int i = 0; i < n; ++i)
        x[i] = field(i);
    if (!scaleAsRead(n, x, precision))
        return false;
    for (int i = 0; i < n; ++i)
        field(i) = x[i];
    return true;
}

// The object is cast before the stream exists, so a bad handle never reaches the sink.
template <class T>
int serializeLSObject(const T& object, sMKOutStream* out)
{
    return writeText(out, [&](MKwostream& stream) { writeKernelText(stream, object); });
}

template <class T>
int parseLSObject(T& object, wchar_t const* text, wchar_t const** end, int precision)
{
    return parseText(text, end, [&](TextReader& reader) { return readKernelText(reader, object, precision); });
}

} // namespace mk
