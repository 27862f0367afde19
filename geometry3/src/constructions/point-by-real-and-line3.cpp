// point_by_real_and_line3: the point at a number's distance from an origin along a straight
// support: from the end of a ray, from the start of a vector, or from a point of a whole line.
#include "constructions/measure-transfers.h"
#include "constructions/vectors.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Measures a signed length along the line that carries a ray, a vector or a whole line. The type
// of the support decides where the measure starts, and three places have to agree on that: startOf
// when computing, isSupport when picking, and describe when choosing its text. The in_origin slot
// is read for a whole line and left out of account for the other two.
constexpr Class kClass = classRecord(id::point_by_real_and_line3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_line, 1, 0}, {id::in_real, 1, 0}, {id::in_origin, 1, 0}},
                                     L"pbrax3_description_string");

// Where the measure starts on the support, in start; false for a support that has none.
bool startOf(const DEMathKernel& mk, sDEObject* relation, sDEObject* support, const DESubline3Info& info,
             sMKPoint3* rayEnd, sMKPoint3*& start)
{
    // start ends up pointing at different storage: the caller's rayEnd for a ray, the vector's own
    // point, or the origin object's handle. It is borrowed in each case and must not be freed
    // through this pointer. Other types, segments among them, give false.
    switch (info.type) {
    case DE_SUBLINE_RAY:
        start = rayEnd;
        return mk.GetOriginOfSubline3(info.line, info.subset, rayEnd) == 1;
    case DE_SUBLINE_VECTOR: {
        DEVector3Info vector{};
        // A support that does not answer with its vector data leaves start null, which the next
        // line turns into a failure.
        start = DEProcessMessage(support, id::get_vector3_info, &vector) > 0 ? vector.pt : nullptr;
        return start != nullptr;
    }
    case DE_SUBLINE_LINE:
        start = de::getMKPoint3(input(relation, id::in_origin, 0, id::point3));
        return start != nullptr;
    default:
        return false;
    }
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* number = input(relation, id::in_real, 0, de::id::real);
        sDEObject* support = input(relation, id::in_line);
        sMKPoint3* point = kernelHandle<sMKPoint3>(out);
        if (!number || !support || !point)
            return 0;
        sMKReal* value = soundNumber(number);
        DESubline3Info info{};
        if (!value || !de::getSubline3Info(support, &info))
            return 0;
        // Made here and not inside startOf, because for a ray start points into it and is still
        // needed by the last kernel call.
        TemporaryPoint3 rayEnd(&mk);
        sMKPoint3* start = nullptr;
        if (!rayEnd || !startOf(mk, relation, support, info, rayEnd.get(), start))
            return 0;
        TemporaryReal negated(&mk);
        const sMKReal* length = travelled(mk, kClass, relation, value, negated);
        // The length is laid off on info.line and no subset test follows, so the point may lie
        // past the end of a vector: 5 along a vector of length 2 lands 3 beyond its tip.
        return length && mk.GetPointOnLineFromPointAndArcLength3(info.line, start, length, point) == 1 ? 1 : 0;
    });
}

Step describe(sDEObject* relation, void* data)
{
    constexpr Element number{id::in_real, 0, 0};
    constexpr Element line{id::in_line, 0, 0};
    // With no origin stored there is no third element to name, so the text without an origin is
    // used.
    if (!stored(relation, id::in_origin))
        return construction::describe(kClass, relation, data, L"pbrax3_no_description_string", {number, line});
    return construction::describe(kClass, relation, data, L"pbrax3_description_string",
                                  {number, line, {id::in_origin, 0, 0}});
}

bool isSupport(sDEObject* pick, bool& takesOrigin)
{
    DESubline3Info info{};
    if (!de::getSubline3Info(pick, &info)
        || (info.type != DE_SUBLINE_RAY && info.type != DE_SUBLINE_LINE && info.type != DE_SUBLINE_VECTOR))
        return false;
    // A ray and a vector bring their own starting point; a whole line has none, so the user has to
    // supply one.
    takesOrigin = info.type == DE_SUBLINE_LINE;
    return true;
}

bool onSupport(const DEMathKernel& mk, sDEObject* point, sDEObject* support)
{
    if (DEProcessMessage(point, de::id::is_incident_to, support) == 1)
        return true;
    DESubline3Info info{};
    sMKPoint3* p = kernelHandle<sMKPoint3>(point);
    // The numeric test is against the whole carrying line, since the subset is not passed to the
    // kernel.
    return p && de::getSubline3Info(support, &info) && mk.IsPointOnLine3(p, info.line) >= 1;
}

// One unit along the line from the origin, backwards with Alt.
bool arrow(const DEMathKernel& mk, sDEObject* support, sDEObject* origin, bool alt, double from[3], double to[3])
{
    DESubline3Info info{};
    sMKPoint3* p = kernelHandle<sMKPoint3>(origin);
    TemporaryPoint3 q(&mk);
    TemporaryReal unit(&mk);
    // The step is a length of 1 or -1, so the arrow needs no scaling. From (0,0,0) on the x axis,
    // with the line running towards positive x, it ends at (1,0,0), or at (-1,0,0) with Alt.
    if (!p || !q || !unit || !de::getSubline3Info(support, &info) || mk.SetRealDoubleValue(alt ? -1.0 : 1.0, unit.get()) < 0
        || mk.GetPointOnLineFromPointAndArcLength3(info.line, p, unit.get(), q.get()) != 1)
        return false;
    // If the second conversion fails, from has already been written, so neither array may be used
    // after a false.
    return affineCoordinates(mk, p, from) && affineCoordinates(mk, q.get(), to);
}

int pick(DEProcessConstructorInput* pci)
{
    return transferStep(kClass, {isSupport, onSupport, arrow, false, true}, pci);
}

constexpr TransferMessages kMessages{operate, describe, pick, id::in_line, true};
constexpr Behaviour kBehaviour = transfer<kClass, kMessages>();

} // namespace

bool registerPointByRealAndLine3Class() { return construction::registerClass<kClass, kBehaviour>(1); }

} // namespace g3
