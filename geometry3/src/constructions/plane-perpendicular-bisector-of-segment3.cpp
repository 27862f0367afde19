// plane_perpendicular_bisector_of_segment3: the plane through the middle of a segment (or a
// vector) at a right angle to it. The segment must be defined and its ends must differ.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_perpendicular_bisector_of_segment3, G3_SOURCE,
                                     {id::out_plane, id::plane3}, {{id::in_segment, 1, 0}},
                                     L"ppbos_description_string");

// A defined segment whose ends differ, or a vector that is not zero.
bool segmentInfo(sDEObject* object, DESubline3Info& info)
{
    return de::getSubline3Info(object, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR);
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubline3Info info{};
        if (!segmentInfo(input(relation, id::in_segment), info))
            return 0;
        sMKPlane3* plane = outputPlane(out, 1);
        TemporaryPoint3 first(&mk);
        TemporaryPoint3 second(&mk);
        TemporaryPoint3 middle(&mk);
        if (!plane || !first || !second || !middle)
            return 0;
        return mk.GetEndpointsOfSubline3(info.line, info.subset, first.get(), second.get()) > 0
                && mk.GetMiddleOfTwoPoints3(first.get(), second.get(), middle.get()) > 0
                && mk.GetPlanePerpendicularToLineByPoint3(info.line, middle.get(), plane) > 0
            ? 1
            : 0;
    });
}

// One pick completes it.
bool isSegment(sDEObject* object)
{
    DESubline3Info info{};
    return segmentInfo(object, info);
}

constexpr Role kRoles[] = {{id::in_segment, isSegment}};
constexpr const wchar_t* kPrompts[] = {L"ppbos_bisector_of_x_string"};
constexpr Picks kPicks{kRoles, kPrompts};

constexpr Behaviour kBehaviour{.operate = operate,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPlanePerpendicularBisectorOfSegment3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
