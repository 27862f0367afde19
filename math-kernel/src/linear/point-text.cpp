// The text of points: a finite point is written divided by its weight, so that the same point
// gives the same text whatever its scale; a point at infinity is written as stored. A point read
// back is scaled to unit length.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-text-forms.h"
#include "linear/linear-text.h"
#include "linear/point.h"

namespace mk {

namespace {

// x holds the n coordinates, weight last. The weight is inverted once and multiplied in, so the
// digits are those of x·(1/w), which can differ from x/w in the last place. The stored numbers
// are checked too: an infinite weight would otherwise write the finite text of another point.
void writePoint(std::wostream& out, int n, const double* x)
{
    KernelText::requireFinite(n, x);
    const double w = x[n - 1];
    if (Traits::isZero(w, Epsilon)) {
        KernelText::serialize(out, n, x, 1);
        return;
    }
    const double f = 1 / w;
    out << L'(';
    for (int i = 0; i + 1 < n; ++i) {
        KernelText::serialize(out, x[i] * f);
        out << L',';
    }
    out << L"1)";
}

} // namespace

void writeKernelText(std::wostream& out, const LinearSystems::Point1& point)
{
    const double x[] = {point.x, point.w};
    writePoint(out, 2, x);
}

void writeKernelText(std::wostream& out, const LinearSystems::Point2& point)
{
    const double x[] = {point.x, point.y, point.w};
    writePoint(out, 3, x);
}

void writeKernelText(std::wostream& out, const LinearSystems::Point3& point)
{
    const double x[] = {point.x, point.y, point.z, point.w};
    writePoint(out, 4, x);
}

bool readKernelText(TextReader& reader, LinearSystems::Point1& point, int precision)
{
    double* const fields[] = {&point.x, &point.w};
    return readUnitTuple(reader, 2, [&](int i) -> double& { return *fields[i]; }, precision);
}

bool readKernelText(TextReader& reader, LinearSystems::Point2& point, int precision)
{
    double* const fields[] = {&point.x, &point.y, &point.w};
    return readUnitTuple(reader, 3, [&](int i) -> double& { return *fields[i]; }, precision);
}

bool readKernelText(TextReader& reader, LinearSystems::Point3& point, int precision)
{
    double* const fields[] = {&point.x, &point.y, &point.z, &point.w};
    return readUnitTuple(reader, 4, [&](int i) -> double& { return *fields[i]; }, precision);
}

} // namespace mk

MK_EXPORT int MKSerializePoint1(const sMKPoint1* point, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(point), out); });
}

MK_EXPORT int MKSerializePoint2(const sMKPoint2* point, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(point), out); });
}

MK_EXPORT int MKSerializePoint3(const sMKPoint3* point, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(point), out); });
}

MK_EXPORT int MKParsePoint1(sMKPoint1* point, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(point), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParsePoint2(sMKPoint2* point, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(point), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParsePoint3(sMKPoint3* point, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(point), text, end, mk::Epsilon); });
}
