/*
 * Turns coordinates and equations into live text, and typed text back into coordinates. The
 * writers cap the decimals and take the separators from the object. A typed value passes through
 * setCoordinateField, which checks the name and the object, reads the present triple, replaces one
 * number and has the object approve the triple before it takes it. The triple comes from a reader
 * that the caller supplies, so points and vectors share this path.
 */
#include "kinds/coordinate-fields.h"

#include "helpers/coordinate-text.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

namespace g3::kind {

namespace {

// A double carries about fifteen reliable decimal digits. A requested precision of 20 becomes 15,
// while 4 stays 4.
constexpr int maxDecimals = 15;

// Typed square roots become calls of the expression language: "√(" → "sqrt(" and "√n" →
// "sqrt(n)". False for a sign followed by anything else.
bool rewriteSquareRoots(std::wstring& text)
{
    constexpr wchar_t sign = L'\u221A';
    // Each pass removes the sign it found, so searching again from the same place ends, and it
    // also finds a sign nested in the brackets.
    for (std::size_t at = text.find(sign); at != std::wstring::npos; at = text.find(sign, at)) {
        const wchar_t* after = text.c_str() + at + 1;
        const wchar_t* end = nullptr;
        int value = 0;
        if (*after == L'(') {
            text.replace(at, 1, L"sqrt");
        } else if (*after && !std::iswspace(*after) && DEParseInt(after, &end, &value) == 1) {
            // The closing bracket goes in first: end points into the string as it is now, and the
            // longer replacement would shift or move that text. "√16+1" becomes "√16)+1", then
            // "sqrt(16)+1".
            text.insert(static_cast<std::size_t>(end - text.c_str()), 1, L')');
            text.replace(at, 1, L"sqrt(");
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int coordinateIndex(const wchar_t* name)
{
    if (!name)
        return -1;
    // The comparison is exact, so "X" and "xy" both give -1.
    for (int i = 0; i < 3; ++i) {
        const wchar_t letter[2] = {L"xyz"[i], 0};
        if (std::wcscmp(name, letter) == 0)
            return i;
    }
    return -1;
}

bool isMovable(sDEObject* object)
{
    return DEProcessMessage(object, id::query_set_affine_double_coordinates_target, nullptr) == 1;
}

int writePlaneEquation(sDEObject* object, const DEGetTextField& field, const double* p, bool solveForZ)
{
    // Signs are ignored and a tie favours z: coefficients 1, -2, 2 solve for z.
    const bool zLargest = solveForZ && std::fabs(p[2]) >= std::fabs(p[0]) && std::fabs(p[2]) >= std::fabs(p[1]);
    std::wstring text = L"<ts3ex>";
    de::appendPlaneEquation(text, p, std::min(maxDecimals, field.precision), field.approx, zLargest,
                            de::getDecimalSeparator(object));
    text += L"</ts3ex>";
    write(field.out, text);
    return 1;
}

int writeSphereEquation(sDEObject* object, const DEGetTextField& field, const double* centre, double radius)
{
    std::wstring text = L"<ts3ex>";
    de::appendSphereEquation(text, centre, radius, std::min(maxDecimals, field.precision), field.approx,
                             de::getDecimalSeparator(object));
    text += L"</ts3ex>";
    write(field.out, text);
    return 1;
}

int writeCoordinates(sDEObject* object, const DEGetTextField& field, const double* h)
{
    std::wstring text = L"<ts3ex>(";
    de::appendPointCoordinates(text, h, std::min(maxDecimals, field.precision), field.approx,
                               de::getDecimalSeparator(object), de::getCoordinateSeparator(object), isMovable(object));
    text += L")</ts3ex>";
    write(field.out, text);
    text.clear();
    de::appendInputVarName(text, object);
    write(field.out, text);
    return 1;
}

int writeRealField(DEGetRealField& field, const double* xyz)
{
    // The status is cleared before the name is looked up, so it is 0 for an unknown name too.
    field.status = 0;
    int i = coordinateIndex(field.name);
    if (i < 0)
        return 0;
    return DEGetMathKernelInstance()->SetRealDoubleValue(xyz[i], field.value) < 0 ? -1 : 1;
}

bool typedValue(const wchar_t* typed, double& value)
{
    std::wstring text = typed;
    if (!rewriteSquareRoots(text))
        return false;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKReal* real = mk->CreateReal();
    if (G3_FAILS(real != nullptr, "real != 0"))
        return false;
    // The number is read only after a successful evaluation, and before the real that holds it is
    // destroyed.
    bool evaluated = de::evaluateExpressionToReal(text.c_str(), real) == 1 && mk->GetRealDoubleValue(real, &value) >= 0;
    mk->DestroyReal(real);
    return evaluated;
}

int setTypedCoordinate(sDEObject* object, const DESetTextField& field, double* xyz)
{
    double value = 0;
    if (!typedValue(field.text, value))
        return 0;
    // The name must already have been checked, since an index of -1 would fall outside the array.
    // Typing √9 for y turns (1, 2, 5) into (1, 3, 5).
    xyz[coordinateIndex(field.name)] = value;
    // The question comes first, so a triple that the object refuses is never sent to it.
    return DEProcessMessage(object, id::query_set_affine_double_coordinates_values, xyz) == 1
            && DEProcessMessage(object, id::set_affine_double_coordinates, xyz) == 1
        ? 1
        : 0;
}

int areWithinThreshold(sDEObject* object, const double* xyz)
{
    double threshold = 0;
    if (!de::getEditCoordinatesThresholdValue(object, &threshold))
        return -1;
    for (int i = 0; i < 3; ++i)
        if (xyz[i] < -threshold || xyz[i] > threshold)
            return 0;
    return 1;
}

int getCoordinateField(sDEObject* object, void* data, ReadCoordinates readXyz)
{
    auto* grf = static_cast<DEGetRealField*>(data);
    if (G3_FAILS(grf != nullptr, "grf != 0"))
        return -1;
    constexpr int noValue = 2;
    // An undefined object is a normal answer, 1 with status 2, and not a failure.
    if (!isDefined(object)) {
        grf->status = noValue;
        return 1;
    }
    double xyz[3];
    const int read = readXyz(object, xyz);
    if (read < 0)
        return -1;
    grf->status = noValue;
    return read == 0 ? 1 : writeRealField(*grf, xyz);
}

int setCoordinateField(sDEObject* object, void* data, ReadCoordinates readXyz)
{
    auto* stf = static_cast<DESetTextField*>(data);
    if (G3_FAILS(stf != nullptr, "stf != 0"))
        return -1;
    if (coordinateIndex(stf->name) < 0 || !isDefined(object) || !isMovable(object) || !stf->text)
        return 0;
    double xyz[3];
    const int read = readXyz(object, xyz);
    // Reader answers 0 and -1 are passed on unchanged, and xyz is used only when it was filled.
    return read <= 0 ? read : setTypedCoordinate(object, *stf, xyz);
}

} // namespace g3::kind
