/*
 * Completes circles computed by the kernel and checks the picks and incidence of circles drawn in
 * a plane. A caller fills one record with readConic, lets the kernel write info.conic, then passes
 * the same record to circleInItsPlane; the plane is derived from that conic, so the order matters.
 * For picks, firstPlanePick supplies the kernel plane against which pointOnPlanePick tests the
 * later points. Nothing is remembered between calls.
 */
#include "constructions/circles.h"

namespace g3::construction {

bool readConic(sDEObject* out, DEConic3Info& info)
{
    info = DEConic3Info{};
    // An answer of 0 counts as success here, whereas circleInItsPlane needs a write answer above
    // 0.
    return DEProcessMessage(out, id::get_conic3_info, &info) >= 0;
}

int writeCircle(sDEObject* out, DEConic3Info& info)
{
    info.type = DE_CONIC_CIRCLE;
    return DEProcessMessage(out, id::set_conic3_info, &info);
}

int circleInItsPlane(const DEMathKernel& mk, sDEObject* out, DEConic3Info& info, int made)
{
    // Separate statements, because a single && chain would skip the write after a failed step.
    const int plane = mk.GetPlaneOfConic3(info.conic, info.plane);
    const int written = writeCircle(out, info);
    return made > 0 && plane > 0 && written > 0 ? 1 : 0;
}

bool isStraight(const DEMathKernel& mk, const sMKConic3* conic)
{
    const int kind = mk.GetAffineKindOfConic3(conic);
    return kind == DE_CONIC_TWO_LINES || kind == DE_CONIC_ONE_LINE;
}

sMKPlane3* planeOfPick(sDEObject* pick)
{
    DESubplane3Info info{};
    return pick && DEProcessMessage(pick, id::get_subplane3_info, &info) == 1 ? info.plane : nullptr;
}

bool pointOnPlanePick(const DEMathKernel& mk, sDEObject* point, sDEObject* planePick, sMKPlane3* plane)
{
    // Construction is asked first, so a point built on the plane passes whatever rounding does to
    // the numeric test below.
    if (DEProcessMessage(point, de::id::is_incident_to, planePick) == 1)
        return true;
    auto* handle = kernelHandle<sMKPoint3>(point);
    return handle && plane && mk.IsPointOnPlane3(handle, plane) >= 1;
}

sMKPlane3* firstPlanePick(DEProcessConstructorInput* pci, const PlaneStepPrompts& prompts)
{
    sDEObject* planePick = pickAt(pci, 0);
    const bool piece = DEIsA(planePick, id::subplane3) > 0;
    if (!piece && DEIsA(planePick, id::plane3) <= 0)
        return nullptr;
    sMKPlane3* plane = planeOfPick(planePick);
    // Later picks run through here again, and the count test keeps them from bringing back the
    // first prompt.
    if (plane && pci->nInput == 1)
        pci->prompt = promptOf(piece ? prompts.inPiece : prompts.inPlane);
    return plane;
}

int planeCentreAndPointPicks(const DEMathKernel& mk, DEProcessConstructorInput* pci, const PlaneStepPrompts& prompts)
{
    if (pci->nInput > 3)
        return 0;
    sMKPlane3* plane = firstPlanePick(pci, prompts);
    if (!plane)
        return 0;
    // Every call checks all the picks again from index 1, index 0 being the plane.
    for (int i = 1; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !pointOnPlanePick(mk, pickAt(pci, i), pickAt(pci, 0), plane))
            return 0;
    if (pci->nInput == 3 && !differsFromEarlierPicks(pci, 2))
        return 0;
    if (pci->nInput > 1)
        pci->prompt = promptOf(pci->nInput == 2 ? prompts.centred : prompts.by);
    return pci->nInput == 3 ? 2 : 1;
}

int inPlaneIsIncidentTo(const Class& c, const Element& second, sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* plane = input(relation, id::in_plane);
    if (!plane)
        return -1;
    // The plane is asked whether it lies on x, not the reverse.
    if (x == plane || DEProcessMessage(plane, de::id::is_incident_to, x) == 1)
        return 1;
    sDEObject* other = controllingRelationOf(x, id::conic3, c.id);
    // Inputs are compared, not shapes: two circles with the same centre and radius but different
    // through points give 0.
    return other ? sameInputs(relation, other, {kCirclePlane, kCircleCenter, second}) : 0;
}

Step describeInPlane(const Class& c, sDEObject* relation, void* data, const wchar_t* key, const Element& second)
{
    return describe(c, relation, data, key, {{id::in_plane, 0, 0}, {id::in_center, 0, 0}, {second.attribute, 0, 0}});
}

} // namespace g3::construction
