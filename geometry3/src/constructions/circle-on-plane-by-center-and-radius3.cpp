// circle_on_plane_by_center_and_radius3: in a plane, the circle about a centre of the plane whose
// radius is a number or the length of a segment or a vector. A radius segment from the centre
// that lies in the plane hands its far end as lying on the circle.
#include "constructions/circles.h"
#include "constructions/spheres.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::circle_on_plane_by_center_and_radius3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_center, 1, id::point3}, {id::in_radius, 1, 0}, {id::in_plane, 1, 0}},
                                     L"copbcas3_description_string");

constexpr Element kRadius{id::in_radius, 0, 0};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center, 0, id::point3));
        sDEObject* radius = input(relation, id::in_radius);
        if (!plane || !centre || !radius)
            return 0;
        TemporaryReal r(&mk);
        DEConic3Info info{};
        if (!r || !radiusValue(mk, radius, r.get()) || !readConic(out, info))
            return 0;
        return circleInItsPlane(mk, out, info, mk.GetCircleOnPlaneByCenterAndRadius3(plane, centre, r.get(), info.conic));
    });
}

// The far end of a radius segment from the centre lies on the circle when the segment lies in
// the plane.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    return streamFarEndOfRadius(kClass, relation, data, true);
}

// The plane first; then the centre and the radius in either order, the centre on the plane.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    const DEMathKernel* mk = nullptr;
    if (std::optional<int> early = openingWithKernel(kClass, pci, 3, mk))
        return *early;
    sMKPlane3* plane = firstPlanePick(pci, {L"copbcas3_circle_in_the_support_plane_of_x_string", L"copbcas3_circle_in_x_string", nullptr, nullptr});
    if (!plane)
        return 0;
    if (pci->nInput == 1)
        return 1;
    int centre = -1;
    int radius = -1;
    Radius radiusKind = Radius::none;
    if (!centreAndRadius(*mk, pci, 1, centre, radius, radiusKind))
        return 0;
    if (centre > 0 && radius > 0 && !pointOnPlanePick(*mk, pickAt(pci, centre), pickAt(pci, 0), plane))
        return 0;
    const int latest = pci->nInput - 1;
    pci->prompt = promptOf(latest == centre                ? L"copbcas3_centered_on_x_string"
                               : radiusKind == Radius::value ? L"copbcas3_with_x_value_as_radius_string"
                                                             : L"copbcas3_with_x_length_as_radius_string");
    if (pci->nInput == 2)
        return 1;
    return complete(kClass, pci,
                    {{id::in_center, {pci->input[centre]}}, {id::in_radius, {pci->input[radius]}}, {id::in_plane, {pci->input[0]}}});
}

constexpr Element kRoots[] = {kCircleCenter};

int textField(sDEObject* relation, void* data)
{
    return describeByRadius(kClass, objectProc, relation, data, L"copbcar3_description_string", kClass.descriptionKey,
                            {{id::in_plane, 0, 0}, {id::in_center, 0, 0}, kRadius});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = bound<inPlaneIsIncidentTo, kClass, kRadius>,
                               .streamIncidentObjects = streamIncidentObjects,
                               .roots = kRoots,
                               .constrained = true,
                               .processConstructorInput = processConstructorInput,
                               .translationConstraint = withinInputPlane,
                               .textField = textField};

} // namespace

bool registerCircleOnPlaneByCenterAndRadius3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
