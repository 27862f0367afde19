// points_by_circle_and_sphere3: where a circle pierces a sphere, found in the circle's plane as
// the meeting of the circle with the circle the sphere cuts there; an arc keeps its own points.
#include "constructions/intersections.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Intersects a circle or arc with a sphere by bringing the problem down to one plane. The solver
// in operate takes the plane of the circle, cuts the sphere with it, and meets the two coplanar
// circles, writing straight into the two output slots. The slots found are flagged first; for an
// arc the flags are then narrowed to the points lying on it. Picking is described separately by
// kRoles, kPrompts and kPicks, and kBehaviour joins it to operate for registration.
constexpr Class kClass = classRecord(id::points_by_circle_and_sphere3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_circle, 1, 0}, {id::in_sphere, 1, 0}}, L"pbxx3_description_string");

int operate(sDEObject* relation, void* data)
{
    sDEObject* circleInput = input(relation, id::in_circle);
    sDEObject* sphereInput = input(relation, id::in_sphere, 0, id::quadric3);
    return operatePair(kClass, relation, data, objectProc, {}, circleInput, sphereInput, [&](const DEMathKernel& mk, Slots& s) {
        DESubconic3Info circle{};
        DEQuadric3Info sphere{};
        if (!isCircle(circleInput, circle) || !sphereInput
            || DEProcessMessage(sphereInput, id::get_quadric3_info, &sphere) < 0 || sphere.type != DE_QUADRIC_SPHERE)
            return Computed::undefined;
        TemporaryConic3 cut(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(cut), "kaux != 0"))
            return Computed::failed;
        TemporaryPlane3 plane(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(plane), "hplane != 0"))
            return Computed::failed;
        // The plane has to be filled before the sphere can be cut by it, and the short circuit
        // keeps that order. A plane that misses the sphere leaves no circle to meet, which is an
        // undefined result rather than a failed one.
        if (mk.GetPlaneOfConic3(circle.conic, plane.get()) < 1
            || mk.GetConicByQuadricAndPlane3(sphere.quadric, plane.get(), cut.get()) < 1)
            return Computed::undefined;
        const int n = mk.GetPointsByTwoCoplanarCircles3(circle.conic, cut.get(), s.point[0], s.point[1]);
        if (n < 1)
            return Computed::undefined;
        flagFirst(s, n);
        // A whole circle has no subset, so its points stand as flagged and no parameter is needed.
        if (!circle.subset)
            return Computed::flagged;
        TemporaryConicParameter3 parameter(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(parameter), "cp != 0"))
            return Computed::failed;
        for (int k = 0; k < 2; ++k) {
            if (!s.flag[k])
                continue;
            int found = mk.GetParameterFromConicPoint3(s.point[k], circle.conic, parameter.get());
            if (CONSTRUCTION_FAILS(kClass, found >= 0, "status >= 0"))
                return Computed::failed;
            int in = mk.IsParameterInConicSubset3(parameter.get(), circle.conic, circle.subset);
            if (CONSTRUCTION_FAILS(kClass, in >= 0, "status >= 0"))
                return Computed::failed;
            // Only the flag changes and the point stays in its slot. With two points found and
            // only the second on the arc, the flags end as false and true, so the second point
            // does not slide into slot 0.
            s.flag[k] = in == 1;
        }
        return Computed::flagged;
    });
}

constexpr Element kInputs[] = {{id::in_circle, 0, 0}, {id::in_sphere, 0, 0}};

constexpr Role kRoles[] = {{id::in_circle, isCircleOrArc}, {id::in_sphere, isSphere}};
constexpr const wchar_t* kPrompts[] = {L"pbcaq3_intersection_of_x_string", L"pbcaq3_with_x_string"};
constexpr Picks kPicks{.roles = kRoles, .byCount = kPrompts, .complete = completePairOfPicks};

constexpr Behaviour kBehaviour = pairOfPicks<kClass, kPicks, sameSlotInOrderAs<kClass, kInputs>>(operate);

} // namespace

bool registerPointsByCircleAndSphere3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
