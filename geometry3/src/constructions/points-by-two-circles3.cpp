// points_by_two_circles3: where two circles meet, in one plane or in two. Circles in different
// planes meet where the second crosses the first's plane, at the points that lie on the first.
#include "constructions/intersections.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::points_by_two_circles3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_circles, 2, 0}}, L"pbxx3_description_string");

int operate(sDEObject* relation, void* data)
{
    sDEObject* circles[2] = {input(relation, id::in_circles, 0), input(relation, id::in_circles, 1)};
    return operatePair(kClass, relation, data, objectProc, {}, circles[0], circles[1], [&](const DEMathKernel& mk, Slots& s) {
        DESubconic3Info info[2] = {};
        for (int i = 0; i < 2; ++i)
            if (!isCircle(circles[i], info[i]))
                return Computed::undefined;
        TemporaryPlane3 plane0(&mk);
        TemporaryPlane3 plane1(&mk);
        if (!plane0 || !plane1 || mk.GetPlaneOfConic3(info[0].conic, plane0.get()) != 1
            || mk.GetPlaneOfConic3(info[1].conic, plane1.get()) != 1)
            return Computed::undefined;
        const int equal = mk.ArePlanesEqual3(plane0.get(), plane1.get());
        if (equal < 0)
            return Computed::undefined;
        if (equal != 0) {
            flagFirst(s, mk.GetPointsByTwoCoplanarCircles3(info[0].conic, info[1].conic, s.point[0], s.point[1]));
        } else {
            const int n = mk.GetPointsByPlaneAndConic3(plane0.get(), info[1].conic, s.point[0], s.point[1]);
            flagFirst(s, n);
            for (int k = 0; k < 2; ++k)
                s.flag[k] = s.flag[k] && mk.IsPointOnConic3(s.point[k], info[0].conic) == 1;
        }
        // A point whose place on an arc cannot be found leaves both undefined rather than the
        // slots holding points that nobody hears of.
        for (const DESubconic3Info& circle : info)
            if (!keepInConicSubset(mk, s, circle))
                return Computed::undefined;
        return Computed::flagged;
    });
}

constexpr Role kRoles[] = {{id::in_circles, isCircleOrArc}, {id::in_circles, isCircleOrArc}};
constexpr const wchar_t* kPrompts[] = {L"pbtc3_intersection_of_x_string", L"pbtc3_with_x_string"};
constexpr Picks kPicks{
    .roles = kRoles, .byCount = kPrompts, .distinct = Distinct::objects, .complete = completePairOfPicks};

constexpr Behaviour kBehaviour = pairOfPicks<kClass, kPicks, bound<sameSlotOfCircles, kClass>>(operate);

} // namespace

bool registerPointsByTwoCircles3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
