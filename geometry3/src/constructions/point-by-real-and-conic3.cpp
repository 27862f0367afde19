// point_by_real_and_conic3: the point reached from an origin on a circle by travelling a
// number's value as arc length along it.
#include "constructions/measure-transfers.h"
#include "constructions/vectors.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <cmath>

namespace g3 {

namespace {

using namespace construction;

// Moves along a circle from an origin by a signed arc length. circleOf is the shared gate:
// operate, the support tests and the preview arrow all take their kernel conic from it, so they
// accept the same conics. The picking step hands isSupport, onSupport and arrow to transferStep,
// and operate later recomputes the point from the stored number, conic and origin.
constexpr Class kClass = classRecord(id::point_by_real_and_conic3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_conic, 1, 0}, {id::in_real, 1, 0}, {id::in_origin, 1, 0}},
                                     L"pbrax3_description_string");

// The kernel conic of a circle; null for any other conic.
sMKConic3* circleOf(sDEObject* conic)
{
    DEConic3Info info{};
    // Both circular type codes are accepted, and a null or unanswering object gives null, so
    // callers need one null test and no type test of their own.
    if (!conic || DEProcessMessage(conic, id::get_conic3_info, &info) != 1
        || (info.type != DE_CONIC_CIRCULAR && info.type != DE_CONIC_CIRCLE))
        return nullptr;
    return info.conic;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* number = input(relation, id::in_real, 0, de::id::real);
        sDEObject* conic = input(relation, id::in_conic);
        sDEObject* origin = input(relation, id::in_origin, 0, id::point3);
        sMKPoint3* point = kernelHandle<sMKPoint3>(out);
        if (!number || !conic || !origin || !point)
            return 0;
        sMKReal* value = soundNumber(number);
        sMKConic3* circle = circleOf(conic);
        sMKPoint3* start = kernelHandle<sMKPoint3>(origin);
        // Arc length is measured from start, so the origin has to be on the circle each time the
        // point is computed. If it has moved off, the result is 0 and the point is undefined.
        if (!value || !circle || !start || mk.IsPointOnConic3(start, circle) < 1)
            return 0;
        // travelled is given this temporary to work with, and the pointer it returns is used in
        // the kernel call below, so negated has to live until then.
        TemporaryReal negated(&mk);
        const sMKReal* length = travelled(mk, kClass, relation, value, negated);
        return length && mk.GetPointOnConicFromPointAndArcLength3(circle, start, length, point) == 1 ? 1 : 0;
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass, relation, data, L"pbrax3_description_string",
                                  {{id::in_real, 0, 0}, {id::in_conic, 0, 0}, {id::in_origin, 0, 0}});
}

bool isSupport(sDEObject* pick, bool& takesOrigin)
{
    // Set before the test, so it is true for a refused pick as well; the return value has to be
    // read first. A circle has no end to measure from, hence the origin.
    takesOrigin = true;
    return circleOf(pick) != nullptr;
}

bool onSupport(const DEMathKernel& mk, sDEObject* point, sDEObject* support)
{
    // A point tied to the circle by construction is accepted without a numeric test. Others pass
    // if their present position is on it.
    if (DEProcessMessage(point, de::id::is_incident_to, support) == 1)
        return true;
    sMKPoint3* p = kernelHandle<sMKPoint3>(point);
    sMKConic3* circle = circleOf(support);
    return p && circle && mk.IsPointOnConic3(p, circle) >= 1;
}

// Below this base-2 exponent a length counts as zero.
constexpr int vanishingExponent = -40;

// A unit arrow from the origin along the chord between the points a quarter of the circle
// before and after it: the direction of travel, reversed with Alt.
bool arrow(const DEMathKernel& mk, sDEObject* support, sDEObject* origin, bool alt, double from[3], double to[3])
{
    sMKConic3* circle = circleOf(support);
    sMKPoint3* start = kernelHandle<sMKPoint3>(origin);
    TemporaryReal length(&mk);
    TemporaryReal step(&mk);
    TemporaryPoint3 a(&mk);
    TemporaryPoint3 b(&mk);
    double l = 0;
    if (!circle || !start || !length || !step || !a || !b || mk.GetLengthOfConic3(circle, length.get()) != 1
        || mk.GetRealDoubleValue(length.get(), &l) < 0)
        return false;
    // With radius 1 the length is about 6.283 and q about 1.571. From (1,0,0) the two points are
    // (0,-1,0) and (0,1,0), so their chord is a diameter parallel to the tangent at the origin.
    const double q = 0.25 * l;
    // step is reused: it holds -q until a is computed and only then becomes q for b, so the order
    // of these calls matters.
    if (mk.SetRealDoubleValue(-q, step.get()) < 0
        || mk.GetPointOnConicFromPointAndArcLength3(circle, start, step.get(), a.get()) != 1
        || mk.SetRealDoubleValue(q, step.get()) < 0
        || mk.GetPointOnConicFromPointAndArcLength3(circle, start, step.get(), b.get()) != 1)
        return false;
    double before[3];
    double after[3];
    if (!affineCoordinates(mk, a.get(), before) || !affineCoordinates(mk, b.get(), after)
        || !affineCoordinates(mk, start, from))
        return false;
    double d[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    int exponent = 0;
    // frexp writes norm as m * 2^exponent with m from 0.5 up to 1, so an exponent of -40 or less
    // means a norm below 2^-40, about 9.1e-13. Zero is tested separately because frexp gives it
    // the exponent 0, which would pass.
    std::frexp(norm, &exponent);
    if (norm == 0 || exponent <= vanishingExponent)
        return false;
    // Dividing by norm makes the arrow one unit long whatever the radius. In the radius 1 example
    // d is (0,2,0) and norm is 2, so the arrow ends at (1,1,0), or at (1,-1,0) with Alt.
    const double sign = alt ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i)
        to[i] = from[i] + sign * d[i] / norm;
    return true;
}

int pick(DEProcessConstructorInput* pci)
{
    return transferStep(kClass, {isSupport, onSupport, arrow, true, false}, pci);
}

constexpr TransferMessages kMessages{operate, describe, pick, id::in_conic, false};
constexpr Behaviour kBehaviour = transfer<kClass, kMessages>();

} // namespace

bool registerPointByRealAndConic3Class() { return construction::registerClass<kClass, kBehaviour>(1); }

} // namespace g3
