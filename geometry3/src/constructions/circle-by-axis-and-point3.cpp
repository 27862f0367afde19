// circle_by_axis_and_point3: the circle that a point draws turning about an axis (a line, or the
// line of a segment, ray or vector).
#include "constructions/circles.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::circle_by_axis_and_point3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"cbaap3_description_string");

constexpr Element kAxis{id::in_line, 0, 0};
constexpr Element kPoint{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* axis = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* point = de::getMKPoint3(input(relation, id::in_point, 0, id::point3));
        DEConic3Info info{};
        if (!axis || !point || !readConic(out, info))
            return 0;
        return circleInItsPlane(mk, out, info, mk.GetCircleByAxisAndPoint3(axis, point, info.conic));
    });
}

// Only the circle of the same axis and point is known to hold this one.
constexpr Element kSame[] = {kAxis, kPoint};

// An axis and a point, in either order.
constexpr Role kRoles[] = {{id::in_line, isLineLike, L"cbaap3_circle_around_x_string", L"cbaap3_around_x_string"},
                           {id::in_point, isPoint, L"cbaap3_circle_by_x_string", L"cbaap3_by_x_string"}};
constexpr Picks kPicks{kRoles};

constexpr Element kOnOutput[] = {kPoint};
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionAs<kClass, kSame>,
                               .onOutput = kOnOutput,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerCircleByAxisAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
