// half_plane_by_three_points3: the half of a plane bounded by the line through the first two
// points on the side of the third. The subplane's type changes only when both kernel steps
// succeed, so a degenerate half-plane keeps the type it had.
#include "constructions/half-planes.h"
#include "constructions/three-points.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::half_plane_by_three_points3, G3_SOURCE, {id::out_subplane, id::subplane3},
                                     {{id::in_points, 3, 0}}, L"hpbtp3_description_string");

// Builds the border through points 0 and 1, then takes the half-plane on the side of point 2, with
// the kernel writing straight into the plane and subset handles of the output's own record.
int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(p[i] = de::getMKPoint3(input(relation, id::in_points, i))))
                return 0;
        DESubplane3Info info{};
        // The border is only a step on the way and no object of the document, so it lives in a
        // kernel temporary, whose handle is tested before use.
        TemporaryLine3 border(&mk);
        // Coinciding first points span no line; an answer below 1 ends the work before the
        // output's plane is touched.
        if (DEProcessMessage(out, id::get_subplane3_info, &info) < 0 || !border.get()
            || mk.GetLineByTwoPoints3(p[0], p[1], border.get()) < 1)
            return 0;
        int r = mk.GetHalfPlaneByLineAndPoint3(border.get(), p[2], info.plane, info.subset);
        if (r < 1)
            return 0;
        // The kernel's positive answer doubles as the subplane's type.
        setSubplaneType(out, r);
        return 1;
    });
}

// Another half-plane is compared by how it was constructed, a plane by the three points; anything
// else gets 0. A missing input on either side of a comparison is a failure, not a no.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* m[3] = {};
    for (int i = 0; i < 3; ++i)
        m[i] = input(relation, id::in_points, i, id::point3);
    if (DEIsA(x, id::subplane3) > 0) {
        sDEObject* other = DEGetControllingRelation(x);
        if (DEIsA(other, kClass.id) > 0) {
            sDEObject* r[3] = {};
            for (int i = 0; i < 3; ++i)
                if (!m[i] || !(r[i] = input(other, id::in_points, i, id::point3)))
                    return -1;
            // The border points may trade places, but not with the side point: for unrelated
            // points, A, B, C equals B, A, C but not A, C, B.
            bool sameBorder = (matches(m[0], r[0]) && matches(m[1], r[1])) || (matches(m[0], r[1]) && matches(m[1], r[0]));
            return sameBorder && matches(m[2], r[2]) ? 1 : 0;
        }
        if (DEIsA(other, id::half_plane_by_line_and_point3) > 0) {
            if (!m[0] || !m[1] || !m[2])
                return -1;
            // The other relation supplies the line and side point here, and this one the three
            // points to test against them.
            return sameBorderAndSide(input(other, id::in_line), input(other, id::in_point, 0, id::point3), m[0], m[1],
                                     m[2]);
        }
        return 0;
    }
    // A whole plane has neither border nor side, so the three points count alike.
    if (DEIsA(x, id::plane3) > 0)
        return holdsByInputs(kClass, relation, x, 3, threePoints);
    return 0;
}

// The prompt of the step before stays while a pick is refused.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    if (pci->nInput < 0)
        return 0;
    // All picks so far are checked on every call, not just the newest.
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    static constexpr const wchar_t* prompts[] = {L"hpbtp3_half_plane_by_x_string", L"hpbtp3_by_x_string",
                                                 L"hpbtp3_and_by_x_string"};
    switch (pci->nInput) {
    case 0:
        pci->prompt = kClass.id;
        return 1;
    case 1:
    case 2:
        // One pick selects prompts[0], two select prompts[1].
        pci->prompt = promptOf(prompts[pci->nInput - 1]);
        // Two points already fix the border, so its line can be shown as a hint while hovering;
        // failing to make it fails the step.
        if (pci->nInput == 2 && pci->hover && pci->hints
            && make(pci->owner, id::line_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}}, id::line3,
                    id::out_line, pci->hints)
                < 0)
            return -1;
        return 1;
    case 3:
        pci->prompt = promptOf(prompts[2]);
        // The picks go in unsorted, since operate takes the first two as the border and the third
        // as the side.
        return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}});
    default:
        return -1;
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = threePoints,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerHalfPlaneByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
