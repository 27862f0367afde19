// points_by_three_surfaces3: the points three planes or spheres share. It takes no picks; two of
// them on the same surfaces are the same point only where their points are numerically equal.
#include "constructions/intersections.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <algorithm>

namespace g3 {

namespace {

using namespace construction;

// Solves for the points common to three surfaces, each a plane or a sphere, by sorting them into
// planes and spheres and reducing each mix to a simpler meeting of two objects. The solver in
// operate does the sorting, and pointsOf picks the reduction by the number of planes. Two
// relations of this class can also be asked whether their points coincide, which outputIncidentTo
// settles from the stored surfaces and then the points' values.
constexpr Class kClass = classRecord(id::points_by_three_surfaces3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_surfaces, 3, 0}}, L"pbxxx3_description_string");

// Returns the number of points written to the slots. The caller must have sorted exactly three
// surfaces, so that the spheres number 3 - nPlanes: with one plane, spheres[0] and spheres[1] are
// filled and spheres[2] is not.
int pointsOf(const DEMathKernel& mk, Slots& s, sMKPlane3* const* planes, int nPlanes, sMKQuadric3* const* spheres)
{
    switch (nPlanes) {
    case 3:
        return mk.GetPointByThreePlanes3(planes[0], planes[1], planes[2], s.point[0]) == 1 ? 1 : 0;
    case 2: {
        // Two planes share a line, and the points sought are where that line pierces the one
        // sphere.
        TemporaryLine3 line(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(line), "hl != 0")
            || mk.GetLineByTwoPlanes3(planes[0], planes[1], line.get()) != 1)
            return 0;
        return mk.GetPointsByLineAndQuadric3(line.get(), spheres[0], s.point[0], s.point[1]);
    }
    case 1: {
        // Two spheres share a circle, which is then cut by the one plane.
        TemporaryConic3 circle(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(circle), "hk[0] != 0")
            || mk.GetCircleByTwoSpheres3(spheres[0], spheres[1], circle.get()) != 1)
            return 0;
        return mk.GetPointsByPlaneAndConic3(planes[0], circle.get(), s.point[0], s.point[1]);
    }
    default: {
        // With three spheres, the first two give a circle and the third is cut by that circle's
        // plane, which leaves two circles in one plane. The plane must come from the first circle,
        // as the final call needs both circles coplanar.
        TemporaryConic3 first(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(first), "hk[0] != 0")
            || mk.GetCircleByTwoSpheres3(spheres[0], spheres[1], first.get()) != 1)
            return 0;
        TemporaryPlane3 plane(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(plane), "hConicPlane != 0")
            || mk.GetPlaneOfConic3(first.get(), plane.get()) <= 0)
            return 0;
        TemporaryConic3 second(&mk);
        if (CONSTRUCTION_FAILS(kClass, static_cast<bool>(second), "hk[1] != 0")
            || mk.GetConicByQuadricAndPlane3(spheres[2], plane.get(), second.get()) <= 0)
            return 0;
        return mk.GetPointsByTwoCoplanarCircles3(first.get(), second.get(), s.point[0], s.point[1]);
    }
    }
}

int operate(sDEObject* relation, void* data)
{
    // The three surfaces do not fit the two input places of operatePair, so both are passed as
    // null and the solver reads the surfaces itself.
    return operatePair(kClass, relation, data, objectProc, {.knownPoints = false}, nullptr, nullptr,
                       [&](const DEMathKernel& mk, Slots& s) {
                           for (sDEObject* out : s.out) {
                               sMKPoint3* handle = nullptr;
                               if (DEProcessMessage(out, de::id::get_kernel_handle, &handle) != 1)
                                   return Computed::undefined;
                           }
                           sMKPlane3* planes[3] = {};
                           sMKQuadric3* spheres[3] = {};
                           int nPlanes = 0, nSpheres = 0;
                           for (int i = 0; i < 3; ++i) {
                               // Order is kept within each kind: sphere, plane, sphere becomes
                               // planes[0], spheres[0] and spheres[1]. A surface of any other kind
                               // makes the whole result undefined.
                               sDEObject* surface = input(relation, id::in_surfaces, i);
                               DEQuadric3Info info{};
                               if (sMKPlane3* plane = de::getMKPlane3(surface))
                                   planes[nPlanes++] = plane;
                               else if (DEIsA(surface, id::quadric3) > 0
                                        && DEProcessMessage(surface, id::get_quadric3_info, &info) == 1
                                        && info.type == DE_QUADRIC_SPHERE)
                                   spheres[nSpheres++] = info.quadric;
                               else
                                   return Computed::undefined;
                           }
                           flagFirst(s, pointsOf(mk, s, planes, nPlanes, spheres));
                           return Computed::flagged;
                       });
}

int outputIncidentTo(sDEObject* relation, void* data)
{
    auto** dobt = static_cast<sDEObject**>(data);
    if (CONSTRUCTION_FAILS(kClass, dobt != nullptr, "dobt != 0")
        || CONSTRUCTION_FAILS(kClass, dobt[0] != nullptr, "dobt[0] != 0")
        || CONSTRUCTION_FAILS(kClass, dobt[1] != nullptr, "dobt[1] != 0"))
        return -1;
    if (DEIsA(dobt[1], id::point3) <= 0)
        return 0;
    sDEObject* other = DEGetControllingRelation(dobt[1]);
    if (!other || DEGetClass(other) != kClass.id)
        return 0;
    // The surfaces are compared as stored in both relations, and a missing one is an error rather
    // than a plain no.
    sDEObject* mine[3] = {};
    sDEObject* theirs[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!(theirs[i] = stored(other, id::in_surfaces, i)) || !(mine[i] = stored(relation, id::in_surfaces, i)))
            return -1;
    // Position is ignored, so surfaces A, B, C match C, A, B.
    for (sDEObject* surface : theirs)
        if (std::find(std::begin(mine), std::end(mine), surface) == std::end(mine))
            return 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    // Slot numbers cannot settle the match, because the reductions take the surfaces in stored
    // order and that order may differ between the two relations. The points' values are compared
    // instead, and a point without a kernel value matches nothing.
    sMKPoint3* a = de::getMKPoint3(dobt[0]);
    sMKPoint3* b = de::getMKPoint3(dobt[1]);
    return a && b && mk->ArePointsEqual3(a, b) == 1 ? 1 : 0;
}

// Answers for the constructor flags though it takes no picks.
Answer own(sDEObject* relation, int messageId, void* data)
{
    if (messageId == de::id::get_constructor_flags)
        return {true, constructionFlags};
    // Other messages go on to the incidence handler, which calls outputIncidentTo for the
    // comparison.
    return outputIncidence<outputIncidentTo>(relation, messageId, data);
}

constexpr Behaviour kBehaviour = pairBehaviour<kClass>(operate, own, nullptr);

} // namespace

bool registerPointsByThreeSurfaces3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
