// The coordinate fields that a point and a vector share: three numbers shown as live text
// ("coords"), read one by one as numbers ("x", "y", "z"), and typed one at a time. The point
// hands over its affine coordinates, the vector its components; moving the object goes through
// the relation that controls it.
#ifndef KX3DE_GEOMETRY3_COORDINATE_FIELDS_H
#define KX3DE_GEOMETRY3_COORDINATE_FIELDS_H

#include "de/de.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

namespace g3::kind {

// 0, 1 or 2 for "x", "y" or "z"; -1 for any other name or none.
int coordinateIndex(const wchar_t* name);

// Whether the relation that controls the object lets typed coordinates move it.
bool isMovable(sDEObject* object);

// The "coords" text of a defined object whose homogeneous coordinates are h, then its variable
// name as a second piece; answer 1.
int writeCoordinates(sDEObject* object, const DEGetTextField& field, const double* h);

// The "eqn" text of a defined plane of coefficients p (a·x + b·y + c·z + d = 0), with
// solveForZ solved for z when z's coefficient is the largest; answer 1.
int writePlaneEquation(sDEObject* object, const DEGetTextField& field, const double* p, bool solveForZ);

// The "eqn" text of a sphere of centre (x, y, z, w) and that radius; answer 1.
int writeSphereEquation(sDEObject* object, const DEGetTextField& field, const double* centre, double radius);

// get_real_field on three coordinates: status 0 and the named one written; 1, 0 for another
// name, -1 when the kernel fails.
int writeRealField(DEGetRealField& field, const double* xyz);

// The value of a typed text, with its square-root signs rewritten; false when it has none.
bool typedValue(const wchar_t* text, double& value);

// Replaces one of the three coordinates by a typed value and asks the object to take them:
// 1 when it did, 0 otherwise.
int setTypedCoordinate(sDEObject* object, const DESetTextField& field, double* xyz);

// How a point or a vector reads the three numbers of its value: -1 after a report when its rep
// or the kernel is missing, 0 when it has none, 1 when xyz holds them.
using ReadCoordinates = int (*)(sDEObject* object, double* xyz);

// get_real_field on "x", "y" or "z": status 2 (no value) unless the defined object reads its
// numbers.
int getCoordinateField(sDEObject* object, void* data, ReadCoordinates read);

// set_text_field on "x", "y" or "z" of a defined object that typed coordinates may move: 1 when
// it took them, 0 otherwise.
int setCoordinateField(sDEObject* object, void* data, ReadCoordinates read);

// query_set_affine_double_coordinates_values on three coordinates: 1 when every coordinate is within the edit
// threshold, 0 when one is not, -1 without a threshold.
int areWithinThreshold(sDEObject* object, const double* xyz);

// How a point or a vector hands its three numbers to the affine-coordinate messages: its rep, the
// handle field that holds its value (with the text that reports it missing), and how the kernel
// reads the numbers (false when it cannot).
template <class Rep, class Handle>
struct AffineValue {
    Rep* (*repOf)(sDEObject* object);
    Handle* Rep::*value;
    const char* valueText;
    bool (*read)(const DEMathKernel& mk, const Rep& rep, double* xyz);
};

// The preconditions of get_ and set_affine_double_coordinates: the rep, once the record is there,
// the rep holds its value, the kernel is there and the object is defined; null (the answer -1)
// otherwise.
template <const auto& V>
auto* affineRep(sDEObject* object, void* data)
{
    decltype(V.repOf(nullptr)) none = nullptr;
    if (G3_FAILS(data != nullptr, "coords != 0"))
        return none;
    auto* rep = V.repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || DEFailsHere(rep->*V.value != nullptr, G3_SOURCE, __LINE__, V.valueText))
        return none;
    if (G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || !isDefined(object))
        return none;
    return rep;
}

// get_affine_double_coordinates: 1 with the numbers in the record, -1 otherwise.
template <const auto& V>
int getAffineCoordinates(sDEObject* object, void* data)
{
    auto* rep = affineRep<V>(object, data);
    return rep && V.read(*DEGetMathKernelInstance(), *rep, static_cast<double*>(data)) ? 1 : -1;
}

// set_affine_double_coordinates: the relation that controls an object that typed coordinates may
// move takes them; 1 when it did, -1 otherwise.
template <const auto& V>
int setAffineCoordinates(sDEObject* object, void* data)
{
    if (!affineRep<V>(object, data))
        return -1;
    sDEObject* relation = DEGetControllingRelation(object);
    if (!isMovable(object) || !relation)
        return -1;
    return DEProcessMessage(relation, id::set_affine_double_coordinates, data) == 1 ? 1 : -1;
}

} // namespace g3::kind

#endif
