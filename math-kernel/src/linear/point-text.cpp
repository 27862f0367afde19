// The text of points: a finite point is written divided by its weight, so that the same point
// gives the same text whatever its scale; a point at infinity is written as stored. A point read
// back is scaled to unit length.
//
// Scaling on reading and dividing on writing each round, so the quotients of a point that was
// read need not read back as that point, and a document saved, opened and saved again differed
// in the last digits of its positions. The writer therefore writes, among the tuples a few units
// in the last place about the quotients, the nearest whose text reads back as the stored point;
// what such a text reads as is written with the same text again. A point no nearby text reads
// back as (one computed rather than read) is written as the point its quotients read back as.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-text-forms.h"
#include "linear/linear-text.h"
#include "linear/point.h"

namespace mk {

namespace {

// The units in the last place the writer looks on either side of each quotient.
constexpr int kReach = 2;
constexpr int kChoices = 2 * kReach + 1;
// Coordinates before the weight, at most.
constexpr int kCoordinates = 3;

// The number the text of x reads back as: the text is not always x's exactly.
double readBack(double x)
{
    std::wstring text;
    KernelText::append(text, x);
    double value = x;
    TextReader(text.c_str()).number(value);
    return value;
}

// The quotients x·(1/w) of the n − 1 coordinates; the weight is inverted once and multiplied in,
// so the digits are those of x·(1/w), which can differ from x/w in the last place.
void quotients(int n, const double* x, double* q)
{
    const double f = 1 / x[n - 1];
    for (int i = 0; i + 1 < n; ++i)
        q[i] = x[i] * f;
}

// Choice c of a quotient is c units in the last place away from it: 0, −1, +1, −2, +2.
int offsetOf(int c)
{
    return c % 2 ? -(c + 1) / 2 : c / 2;
}

double stepped(double x, int ulps)
{
    for (; ulps > 0; --ulps)
        x = std::nextafter(x, std::numeric_limits<double>::infinity());
    for (; ulps < 0; ++ulps)
        x = std::nextafter(x, -std::numeric_limits<double>::infinity());
    return x;
}

// Whether the tuple (values, 1) reads as the point x of n numbers.
bool readsAs(int n, const double* values, const double* x)
{
    double y[kCoordinates + 1];
    std::copy_n(values, n - 1, y);
    y[n - 1] = 1;
    return scaleAsRead(n, y, Epsilon) && std::equal(y, y + n, x);
}

// Replaces the quotients q of the point x by the nearest tuple of choices whose text reads back
// as x (the fewest units in the last place in all, then the lowest choices); false, with q
// unchanged, when none does.
bool settle(int n, const double* x, double* q)
{
    const int m = n - 1;
    double values[kCoordinates];
    for (int i = 0; i < m; ++i)
        values[i] = readBack(q[i]);
    if (readsAs(n, values, x))
        return true;
    double candidates[kCoordinates][kChoices], read[kCoordinates][kChoices];
    int combinations = 1;
    for (int i = 0; i < m; ++i) {
        combinations *= kChoices;
        for (int c = 0; c < kChoices; ++c) {
            candidates[i][c] = stepped(q[i], offsetOf(c));
            read[i][c] = c == 0 ? values[i] : readBack(candidates[i][c]);
        }
    }
    for (int distance = 1; distance <= m * kReach; ++distance)
        for (int k = 0; k < combinations; ++k) {
            int choice[kCoordinates];
            int d = 0;
            for (int i = 0, rest = k; i < m; ++i, rest /= kChoices) {
                choice[i] = rest % kChoices;
                d += (choice[i] + 1) / 2;
                values[i] = read[i][choice[i]];
            }
            if (d != distance || !readsAs(n, values, x))
                continue;
            for (int i = 0; i < m; ++i)
                q[i] = candidates[i][choice[i]];
            return true;
        }
    return false;
}

// x holds the n coordinates, weight last. The stored numbers are checked first: an infinite
// weight would otherwise write the finite text of another point.
void writePoint(std::wostream& out, int n, const double* x)
{
    KernelText::requireFinite(n, x);
    if (Traits::isZero(x[n - 1], Epsilon)) {
        KernelText::serialize(out, n, x, 1);
        return;
    }
    double q[kCoordinates];
    quotients(n, x, q);
    if (!settle(n, x, q)) {
        double y[kCoordinates + 1], r[kCoordinates];
        for (int i = 0; i + 1 < n; ++i)
            y[i] = readBack(q[i]);
        y[n - 1] = 1;
        if (scaleAsRead(n, y, Epsilon) && !Traits::isZero(y[n - 1], Epsilon)) {
            quotients(n, y, r);
            if (settle(n, y, r))
                std::copy_n(r, n - 1, q);
        }
    }
    out << L'(';
    for (int i = 0; i + 1 < n; ++i) {
        KernelText::serialize(out, q[i]);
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
