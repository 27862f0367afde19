// point_by_three_numbers3: the point whose coordinates are three reals, undefined while any of
// them is in error.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Turns three number objects into a point by handing their kernel reals straight to the kernel.
// The position of a number in in_coords decides which coordinate it becomes, both when picking and
// when computing.
constexpr Class kClass = classRecord(id::point_by_three_numbers3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_coords, 3, 0}}, L"pbtn3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKReal* xyz[3] = {};
        // Slot i becomes coordinate i, so the numbers 1, 2 and 3 give (1,2,3). The first missing
        // or unusable number ends the computation before the point is touched.
        for (int i = 0; i < 3; ++i)
            if (!(xyz[i] = soundNumber(input(relation, id::in_coords, i, de::id::real))))
                return 0;
        auto* point = kernelHandle<sMKPoint3>(out);
        // Zero counts as success for this setter, unlike the kernel constructions in the
        // neighbouring classes, which have to return at least 1.
        return point && mk.SetPointAffineCoordinates3(xyz[0], xyz[1], xyz[2], point) >= 0 ? 1 : 0;
    });
}

bool isNumber(sDEObject* pick)
{
    return DEIsA(pick, de::id::real) > 0;
}

// One slot id is repeated because in_coords holds three elements; there has to be one role and one
// prompt for each.
constexpr Role kRoles[] = {{id::in_coords, isNumber}, {id::in_coords, isNumber}, {id::in_coords, isNumber}};
constexpr const wchar_t* kPrompts[] = {L"pbtn3_point_with_first_coord_x_string", L"pbtn3_second_coord_x_string",
                                       L"pbtn3_third_coord_x_string"};
constexpr Picks kPicks{kRoles, kPrompts};

constexpr Behaviour kBehaviour{.operate = operate,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointByThreeNumbers3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
