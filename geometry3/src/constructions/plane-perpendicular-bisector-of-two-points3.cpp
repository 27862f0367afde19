// plane_perpendicular_bisector_of_two_points3: the plane of the points at equal distance from two
// points, undefined while they are at one place.
#include "constructions/construction.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Builds a plane from two points through two intermediate kernel objects, their middle and the
// line joining them. The class record, the roles and the prompts describe the same two in_points
// slots, so they have to change together. registerClass ties operate and the picking step to that
// record.
constexpr Class kClass = classRecord(id::plane_perpendicular_bisector_of_two_points3, G3_SOURCE,
                                     {id::out_plane, id::plane3}, {{id::in_points, 2, 0}},
                                     L"ppbotp_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[2] = {};
        auto* plane = kernelHandle<sMKPlane3>(out);
        if (!plane || !inputPoints(relation, {{id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}}, p))
            return 0;
        TemporaryPoint3 middle(&mk);
        if (CONSTRUCTION_FAILS(kClass, middle.get() != nullptr, "midp!=0"))
            return -1;
        TemporaryLine3 line(&mk);
        if (CONSTRUCTION_FAILS(kClass, line.get() != nullptr, "l!=0"))
            return -1;
        // The calls run in this order because the third reads the middle and the line that the
        // first two fill, and && stops at the first that fails. For (0,0,0) and (2,0,0) the middle
        // is (1,0,0), the line is the x axis and the plane is x = 1.
        return mk.GetMiddleOfTwoPoints3(p[0], p[1], middle.get()) > 0 && mk.GetLineByTwoPoints3(p[0], p[1], line.get()) > 0
                && mk.GetPlanePerpendicularToLineByPoint3(line.get(), middle.get(), plane) > 0
            ? 1
            : 0;
    });
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"ppbotp_bisector_of_x_string", L"ppbotp_and_of_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Behaviour kBehaviour{.operate = operate,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPlanePerpendicularBisectorOfTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
