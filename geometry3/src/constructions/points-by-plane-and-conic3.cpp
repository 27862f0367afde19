// points_by_plane_and_conic3: where a conic crosses a plane-like object, kept only on the drawn
// parts of both.
#include "constructions/intersections.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Finds the points of a conic on a plane-like object, first as if both were unbounded and then by
// testing each point against the subset of either input that has one. The pick side adds a check
// of its own, conicOffPlane, which keeps a conic lying in the picked plane from being chosen. The
// solver writes points and flags into the slots, and the flags alone decide which points survive.
constexpr Class kClass = classRecord(id::points_by_plane_and_conic3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_plane, 1, 0}, {id::in_conic, 1, 0}}, L"pbxx3_description_string");

int operate(sDEObject* relation, void* data)
{
    sDEObject* planeInput = input(relation, id::in_plane);
    sDEObject* conicInput = input(relation, id::in_conic);
    return operatePair(kClass, relation, data, objectProc, {}, planeInput, conicInput, [&](const DEMathKernel& mk, Slots& s) {
        DESubplane3Info plane{};
        DESubconic3Info conic{};
        if (!de::getMKPlane3(planeInput) || !de::getMKConic3(conicInput)
            || DEProcessMessage(planeInput, id::get_subplane3_info, &plane) < 0
            || DEProcessMessage(conicInput, id::get_subconic3_info, &conic) < 0)
            return Computed::undefined;
        const int n = mk.GetPointsByPlaneAndConic3(plane.plane, conic.conic, s.point[0], s.point[1]);
        if (n <= 0)
            return Computed::undefined;
        TemporaryPlaneParameter3 planeParameter(&mk);
        TemporaryConicParameter3 conicParameter(&mk);
        // Only a bounded input uses its parameter holder, so a holder that could not be made
        // matters only when that side has a subset.
        if ((plane.subset && CONSTRUCTION_FAILS(kClass, static_cast<bool>(planeParameter), "pp != 0"))
            || (conic.subset && CONSTRUCTION_FAILS(kClass, static_cast<bool>(conicParameter), "cp != 0")))
            return Computed::failed;
        flagFirst(s, n);
        for (int k = 0; k < 2; ++k) {
            if (!s.flag[k])
                continue;
            // Starting at 1 keeps the point when neither input is bounded, since both tests below
            // are then skipped.
            int in = 1;
            if (plane.subset) {
                // A negative status from finding the parameter is carried on in place of the
                // subset test, so the one check after both tests catches errors from any of the
                // steps.
                int found = mk.GetParameterFromPlanePoint3(s.point[k], plane.plane, planeParameter.get());
                in = found < 0 ? found : mk.IsParameterInPlaneSubset3(planeParameter.get(), plane.plane, plane.subset);
            }
            // A point already outside the plane's part needs no second test, and an error must not
            // be overwritten by the conic's answer; both are held back by requiring a positive
            // value.
            if (in > 0 && conic.subset) {
                int found = mk.GetParameterFromConicPoint3(s.point[k], conic.conic, conicParameter.get());
                in = found < 0 ? found : mk.IsParameterInConicSubset3(conicParameter.get(), conic.conic, conic.subset);
            }
            if (CONSTRUCTION_FAILS(kClass, in >= 0, "status >= 0"))
                return Computed::failed;
            s.flag[k] = in > 0;
        }
        return Computed::flagged;
    });
}

constexpr Element kInputs[] = {{id::in_plane, 0, 0}, {id::in_conic, 0, 0}};

bool isConicLike(sDEObject* pick)
{
    return de::getMKConic3(pick) != nullptr;
}

// A conic drawn in the picked plane meets it everywhere.
int conicOffPlane(const Class&, const DEProcessConstructorInput* pci, const int* taken)
{
    // The array holds, in the order of kRoles, the index of the pick filling each role, negative
    // while that role is open. The pair can be judged only when both are filled, so a lone pick
    // passes, as does a plane-like pick that is not a plane3.
    const int plane = taken[0], conic = taken[1];
    if (plane < 0 || conic < 0 || DEIsA(pci->input[plane], id::plane3) <= 0)
        return 1;
    int in = DEProcessMessage(pci->input[conic], de::id::is_incident_to, pci->input[plane]);
    // An answer of 1 or an error refuses the pair; an answer of 0 accepts it.
    return in < 0 || in == 1 ? 0 : 1;
}

constexpr Role kRoles[] = {{id::in_plane, isPlaneLike}, {id::in_conic, isConicLike}};
constexpr const wchar_t* kPrompts[] = {L"pbpc3_intersection_of_x_string", L"pbpc3_with_x_string"};
constexpr Picks kPicks{
    .roles = kRoles, .byCount = kPrompts, .accepts = conicOffPlane, .complete = completePairOfPicks};

constexpr Behaviour kBehaviour = pairOfPicks<kClass, kPicks, sameSlotInOrderAs<kClass, kInputs>>(operate);

} // namespace

bool registerPointsByPlaneAndConic3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
