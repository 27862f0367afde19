// points_by_line_and_quadric3: where a line-like object pierces a quadric. A tangent gives its
// point in slot 0 only; a cone keeps the points between its vertex and its base plane, a cylinder
// on a bounded axis those whose projection falls within the axis's part.
#include "constructions/intersections.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <cmath>

namespace g3 {

namespace {

using namespace construction;

// Intersects a line-like object with a quadric in two stages: the kernel meets the unbounded line
// with the unbounded surface, then successive filters clear the flags of points outside the drawn
// parts. The line's own bounds are applied first, then those of a cone or a bounded cylinder. A
// filter returning false means that a position could not be worked out, and operate then gives up
// both points; a point merely out of bounds loses only its own flag.
constexpr Class kClass = classRecord(id::points_by_line_and_quadric3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_line, 1, 0}, {id::in_quadric, 1, 0}}, L"pbxx3_description_string");

// The affine point of homogeneous coordinates, w made 1; false at or too near infinity.
bool finite(const DEMathKernel& mk, sMKPoint3* point, double xyzw[4])
{
    if (mk.GetPointDoubleCoordinates3(point, xyzw) < 0 || xyzw[3] == 0)
        return false;
    int exponent = 0;
    std::frexp(xyzw[3], &exponent);
    // The value is a mantissa in [0.5, 1) times two to the exponent, so this turns away a w
    // smaller in size than 2^-30, about 9.3e-10, before the division blows the coordinates up.
    if (exponent < -29)
        return false;
    for (int i = 0; i < 3; ++i)
        xyzw[i] /= xyzw[3];
    xyzw[3] = 1.0;
    return true;
}

// A cone's points lie strictly between its vertex and its base plane, or on that plane.
bool keepOnBoundedCone(const DEMathKernel& mk, Slots& s, const DEQuadric3Info& cone)
{
    double plane[4] = {};
    double vertex[4] = {};
    if (mk.GetPlaneDoubleCoordinates3(cone.plane, plane) < 0 || !finite(mk, cone.vertex, vertex))
        return false;
    // Signed value of the base plane's equation at p, proportional to the distance from the plane.
    // The scale of the plane's coefficients does not matter, because only values from this same
    // plane are compared.
    auto side = [&](const double* p) { return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] * p[3]; };
    const double sv = side(vertex);
    for (int k = 0; k < 2; ++k) {
        if (!s.flag[k])
            continue;
        double point[4] = {};
        if (!finite(mk, s.point[k], point))
            return false;
        const double d = side(point);
        // With sv = 4, a point at d = 1 stays and so does d = 0 on the base; d = -1 lies beyond
        // the base, while d = 4 is level with the vertex and d = 6 past it, so those three are
        // dropped.
        s.flag[k] = !(sv * d < 0 || std::fabs(sv) <= std::fabs(d));
    }
    return true;
}

// Projects each flagged point onto the axis by laying a plane through it at right angles to the
// axis and taking where the two meet. The foot's parameter on the axis is then tested against the
// drawn part.
bool keepOnBoundedAxis(const DEMathKernel& mk, Slots& s, const DEQuadric3Info& cylinder)
{
    TemporaryPoint3 foot(&mk);
    TemporaryPlane3 plane(&mk);
    TemporaryLineParameter3 parameter(&mk);
    if (!foot || !plane || !parameter)
        return false;
    for (int k = 0; k < 2; ++k) {
        if (!s.flag[k])
            continue;
        // Each call reads what the one before it wrote, so the order is fixed and the first
        // failure ends the chain.
        if (mk.GetPlanePerpendicularToLineByPoint3(cylinder.axis, s.point[k], plane.get()) <= 0
            || mk.GetPointByLineAndPlane3(plane.get(), cylinder.axis, foot.get()) <= 0
            || mk.GetParameterFromLinePoint3(foot.get(), cylinder.axis, parameter.get()) <= 0)
            return false;
        s.flag[k] = mk.IsParameterInLineSubset3(parameter.get(), cylinder.axis, cylinder.subset) >= 1;
    }
    return true;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* lineInput = input(relation, id::in_line);
    sDEObject* quadricInput = input(relation, id::in_quadric, 0, id::quadric3);
    return operatePair(kClass, relation, data, objectProc, {}, lineInput, quadricInput, [&](const DEMathKernel& mk, Slots& s) {
        DESubline3Info line{};
        DEQuadric3Info quadric{};
        if (!de::getMKLine3(lineInput) || DEProcessMessage(lineInput, id::get_subline3_info, &line) < 0 || !quadricInput
            || DEProcessMessage(quadricInput, id::get_quadric3_info, &quadric) < 0)
            return Computed::undefined;
        const int n = mk.GetPointsByLineAndQuadric3(line.line, quadric.quadric, s.point[0], s.point[1]);
        if (n < 1)
            return Computed::undefined;
        flagFirst(s, n);
        if (!keepInLineSubset(mk, s, line))
            return Computed::undefined;
        // Quadrics of other types, spheres among them, are not trimmed here and keep the points
        // the line left them.
        if (quadric.type == DE_QUADRIC_CONE && !keepOnBoundedCone(mk, s, quadric))
            return Computed::undefined;
        if (quadric.type == DE_QUADRIC_BOUNDED_CYLINDER && !keepOnBoundedAxis(mk, s, quadric))
            return Computed::undefined;
        return Computed::flagged;
    });
}

constexpr Element kInputs[] = {{id::in_line, 0, 0}, {id::in_quadric, 0, 0}};

constexpr Role kRoles[] = {{id::in_line, isLineLike}, {id::in_quadric, isQuadric}};
constexpr const wchar_t* kPrompts[] = {L"pblq3_intersection_of_x_string", L"pblq3_with_x_string"};
constexpr Picks kPicks{.roles = kRoles, .byCount = kPrompts, .complete = completePairOfPicks};

constexpr Behaviour kBehaviour = pairOfPicks<kClass, kPicks, sameSlotInOrderAs<kClass, kInputs>>(operate);

} // namespace

bool registerPointsByLineAndQuadric3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
