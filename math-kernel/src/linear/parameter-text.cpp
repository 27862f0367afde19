// The text of the parameter kinds: the T coordinates of a point on a space line or a plane, the
// fan sector and weights of a point in a polygon, the (edge, t) and (face, u, v) addresses of
// points on curves and surfaces, and the fraction of a circle arc.
#include <cmath>
#include <climits>

#include "conics/point-on-circle-arc-rep.h"
#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-text-forms.h"
#include "linear/linear-text.h"
#include "linear/point-in-polygon-rep.h"
#include "text/text-integer.h"

namespace mk {

void writeKernelText(std::wostream& out, const PointOnLineRep& parameter)
{
    KernelText::serialize(out, 2, parameter.t, 1);
}

void writeKernelText(std::wostream& out, const PointOnPlaneRep& parameter)
{
    KernelText::serialize(out, 3, parameter.t, 1);
}

// The index is written in number text, as the doubles beside it.
void writeKernelText(std::wostream& out, const LinearSystems::PointInPolygonRep& parameter)
{
    const double numbers[] = {static_cast<double>(parameter.index), parameter.u, parameter.v};
    KernelText::serialize(out, 3, numbers, 1);
}

bool readKernelText(TextReader& reader, PointOnLineRep& parameter, int precision)
{
    return readUnitTuple(reader, 2, [&](int i) -> double& { return parameter.t[i]; }, precision);
}

bool readKernelText(TextReader& reader, PointOnPlaneRep& parameter, int precision)
{
    return readUnitTuple(reader, 3, [&](int i) -> double& { return parameter.t[i]; }, precision);
}

// All or nothing: the index must be an integer up to the precision, and one that fits an int.
bool readKernelText(TextReader& reader, LinearSystems::PointInPolygonRep& parameter, int precision)
{
    double numbers[3];
    if (!reader.tuple(3, [&](int i, double value) { numbers[i] = value; }))
        return false;
    const double index = std::floor(numbers[0] + 0.5);
    if (!Traits::isZero(numbers[0] - index, precision) || index < INT_MIN || index > INT_MAX)
        return false;
    parameter.index = static_cast<int>(index);
    parameter.u = numbers[1];
    parameter.v = numbers[2];
    return true;
}

namespace {

// The edge and the face are ints, written by the stream's integer inserter.
void writeParameter(std::wostream& out, const CurveParameter& parameter)
{
    out << L'(' << parameter.edge << L',';
    KernelText::serialize(out, parameter.t);
    out << L')';
}

void writeParameter(std::wostream& out, const SurfaceParameter& parameter)
{
    out << L'(' << parameter.face << L',';
    KernelText::serialize(out, parameter.u);
    out << L',';
    KernelText::serialize(out, parameter.v);
    out << L')';
}

// A bare number, as a Real's text.
void writeParameter(std::wostream& out, const QuadraticSystems::PointOnCircleArcRep& parameter)
{
    KernelText::serialize(out, parameter.t);
}

// Stored as read; nothing is checked afterwards.
bool readParameter(TextReader& reader, wchar_t const* text, CurveParameter& parameter)
{
    return reader.take(L'(') && readInteger(reader, text, parameter.edge) && reader.take(L',')
        && reader.number(parameter.t) && reader.take(L')');
}

bool readParameter(TextReader& reader, wchar_t const* text, SurfaceParameter& parameter)
{
    return reader.take(L'(') && readInteger(reader, text, parameter.face) && reader.take(L',')
        && reader.number(parameter.u) && reader.take(L',') && reader.number(parameter.v) && reader.take(L')');
}

bool readParameter(TextReader& reader, wchar_t const*, QuadraticSystems::PointOnCircleArcRep& parameter)
{
    return reader.number(parameter.t);
}

// The (edge, t), (face, u, v) and circle-arc kinds read without a precision. LineParameter2, ConicParameter2
// and ConicParameter3 share the curve class and its text.
template <class Handle>
int serializeParameter(const Handle* parameter, sMKOutStream* out)
{
    return flat::status([&] {
        const auto& object = in(parameter);
        return writeText(out, [&](MKwostream& stream) { writeParameter(stream, object); });
    });
}

template <class Handle>
int parseParameter(Handle* parameter, wchar_t const* text, wchar_t const** end)
{
    return flat::status([&] {
        auto& object = out(parameter);
        return parseText(text, end, [&](TextReader& reader) { return readParameter(reader, text, object); });
    });
}

} // namespace

} // namespace mk

MK_EXPORT int MKSerializeLineParameter3(const sMKLineParameter3* parameter, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(parameter), out); });
}

MK_EXPORT int MKSerializePlaneParameter3(const sMKPlaneParameter3* parameter, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(parameter), out); });
}

MK_EXPORT int MKSerializePolygonParameter3(const sMKPolygonParameter3* parameter, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(parameter), out); });
}

MK_EXPORT int MKParseLineParameter3(sMKLineParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(parameter), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParsePlaneParameter3(sMKPlaneParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(parameter), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParsePolygonParameter3(sMKPolygonParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(parameter), text, end, mk::Epsilon); });
}

MK_EXPORT int MKSerializeLineParameter2(const sMKLineParameter2* parameter, sMKOutStream* out)
{
    return mk::serializeParameter(parameter, out);
}

MK_EXPORT int MKSerializeConicParameter2(const sMKConicParameter2* parameter, sMKOutStream* out)
{
    return mk::serializeParameter(parameter, out);
}

MK_EXPORT int MKSerializeConicParameter3(const sMKConicParameter3* parameter, sMKOutStream* out)
{
    return mk::serializeParameter(parameter, out);
}

MK_EXPORT int MKParseLineParameter2(sMKLineParameter2* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::parseParameter(parameter, text, end);
}

MK_EXPORT int MKParseConicParameter2(sMKConicParameter2* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::parseParameter(parameter, text, end);
}

MK_EXPORT int MKParseConicParameter3(sMKConicParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::parseParameter(parameter, text, end);
}

MK_EXPORT int MKSerializeQuadricParameter3(const sMKQuadricParameter3* parameter, sMKOutStream* out)
{
    return mk::serializeParameter(parameter, out);
}

MK_EXPORT int MKParseQuadricParameter3(sMKQuadricParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::parseParameter(parameter, text, end);
}

MK_EXPORT int MKSerializeCircleArcParameter3(const sMKCircleArcParameter3* parameter, sMKOutStream* out)
{
    return mk::serializeParameter(parameter, out);
}

MK_EXPORT int MKParseCircleArcParameter3(sMKCircleArcParameter3* parameter, const wchar_t* text, const wchar_t** end)
{
    return mk::parseParameter(parameter, text, end);
}
