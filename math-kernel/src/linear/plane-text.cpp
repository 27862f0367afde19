// The text of a plane: its coefficients (a, b, c, d). A plane read back is scaled to unit length
// and rebuilds its spanning points and charts.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-text-forms.h"
#include "linear/linear-text.h"
#include "linear/plane3.h"

namespace mk {

void writeKernelText(std::wostream& out, const LinearSystems::Plane3& plane)
{
    KernelText::serialize(out, 4, plane.coefficients, 1);
}

bool readKernelText(TextReader& reader, LinearSystems::Plane3& plane, int precision)
{
    return readUnitTuple(reader, 4, [&](int i) -> double& { return plane.coefficients[i]; }, precision)
        && plane.update(LinearSystems::kUpdateFromCoefficients, precision);
}

} // namespace mk

MK_EXPORT int MKSerializePlane3(const sMKPlane3* plane, sMKOutStream* out)
{
    return mk::flat::status([&] { return mk::serializeLSObject(mk::in(plane), out); });
}

MK_EXPORT int MKParsePlane3(sMKPlane3* plane, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] { return mk::parseLSObject(mk::out(plane), text, end, mk::Epsilon); });
}
