// The text of lines: the plane line's coefficients (a, b, c), the space line's six Plücker
// numbers. A line read back is scaled to unit length and rebuilds its spanning points; the
// space line also its charts.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-text-forms.h"
#include "linear/line2-spanning-points.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-text.h"

namespace mk {

void writeKernelText(std::wostream& out, const LinearSystems::Line2& line)
{
    KernelText::serialize(out, 3, line.coefficients, 1);
}

void writeKernelText(std::wostream& out, const LinearSystems::Line3& line)
{
    KernelText::serialize(out, 6, line.plucker, 1);
}

bool readKernelText(TextReader& reader, LinearSystems::Line2& line, int precision)
{
    if (!readUnitTuple(reader, 3, [&](int i) -> double& { return line.coefficients[i]; }, precision))
        return false;
    setLine2PointsFromCoefficients(line, precision);
    return true;
}

bool readKernelText(TextReader& reader, LinearSystems::Line3& line, int precision)
{
    return readUnitTuple(reader, 6, [&](int i) -> double& { return line.plucker[i]; }, precision)
        && line.update(LinearSystems::kUpdateFromCoefficients, precision);
}

} // namespace mk

MK_EXPORT int MKSerializeLine2(const sMKLine2* line, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(line), out); });
}

MK_EXPORT int MKSerializeLine3(const sMKLine3* line, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(line), out); });
}

MK_EXPORT int MKParseLine2(sMKLine2* line, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(line), text, end, mk::Epsilon); });
}

MK_EXPORT int MKParseLine3(sMKLine3* line, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(line), text, end, mk::Epsilon); });
}
