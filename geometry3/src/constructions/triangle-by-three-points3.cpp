// triangle_by_three_points3: the triangle on three points. Its record is written only when the
// kernel made a triangle; the tool shows the segment of the first two picks while it waits for
// the third.
#include "constructions/construction.h"
#include "constructions/three-points.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Builds a triangle from three points, tests what it lies on and runs its own pick step. operate
// has the kernel fill the output's plane and subset, then sends the type and symbol separately.
// The incidence test reduces the question to the three corner points. The tool handles its picks
// by count: one sets a prompt, two must be at different places and can show a segment, and the
// third completes the relation.
constexpr Class kClass = classRecord(id::triangle_by_three_points3, G3_SOURCE, {id::out_subplane, id::subplane3},
                                     {{id::in_points, 3, 0}}, L"tbtp3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        DESubplane3Info info{};
        if (!inputPoints(relation, {threePoints[0], threePoints[1], threePoints[2]}, p)
            || DEProcessMessage(out, id::get_subplane3_info, &info) < 0)
            return 0;
        MKRegularPolygonSymbol symbol{0, 0};
        int r = mk.GetTriangleByThreePoints3(p[0], p[1], p[2], info.plane, info.subset, &symbol);
        // Leaving here keeps the output's earlier record, as nothing has been sent yet.
        if (r <= 0)
            return 0;
        // The first two fields stay null: the kernel has already worked on info.plane and
        // info.subset, so the record carries just the type and the symbol.
        DESubplane3Info record{nullptr, nullptr, r, 0, symbol};
        DEProcessMessage(out, id::set_subplane3_info, &record);
        return 1;
    });
}

// A triangle lies on a plane or a convex plane piece exactly when its three points do.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::subplane3) > 0) {
        DESubplane3Info info{};
        if (DEProcessMessage(x, id::get_subplane3_info, &info) < 0)
            return -1;
        // The corners settle the question only for a convex piece, which contains the whole
        // triangle once it contains its corners. Types outside this range therefore answer 0
        // without a look at the points.
        if (info.type < DE_SUBPLANE_HALF_PLANE || info.type > DE_SUBPLANE_CONVEX_POLYGON)
            return 0;
    } else if (DEIsA(x, id::plane3) <= 0) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        sDEObject* p = input(relation, id::in_points, i);
        if (!p)
            return -1;
        // The first answer below 1 is passed on unchanged, which keeps "not incident" (0) apart
        // from a failure (-1).
        if (int answer = DEProcessMessage(p, de::id::is_incident_to, x); answer < 1)
            return answer;
    }
    return 1;
}

// The first two picks make a triangle only at two places.
int twoPlaces(const DEProcessConstructorInput* pci)
{
    if (!differsFromEarlierPicks(pci, 1))
        return 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    auto* a = kernelHandle<sMKPoint3>(pickAt(pci, 0));
    auto* b = kernelHandle<sMKPoint3>(pickAt(pci, 1));
    // Only an answer of exactly 0 from ArePointsEqual3 accepts the pair; a negative answer refuses
    // it just as equal points do.
    return a && b && mk->ArePointsEqual3(a, b) == 0 ? 1 : 0;
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci, 3))
        return *early;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)))
            return 0;
    switch (pci->nInput) {
    case 1:
        pci->prompt = promptOf(L"tbtp3_triangle_by_x_string");
        return 1;
    case 2: {
        // Returns 0 for a refused pair and -1 when there is no kernel, in both cases before the
        // prompt is set.
        if (int places = twoPlaces(pci); places < 1)
            return places;
        pci->prompt = promptOf(L"tbtp3_by_x_string");
        // The segment is only a preview: without hints the step is still accepted, but a failure
        // to make it fails the step.
        if (pci->hints
            && make(pci->owner, id::segment_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}},
                    id::subline3, id::out_subline, pci->hints)
                < 0)
            return -1;
        return 1;
    }
    default:
        // The kernel's comparison of places is not repeated for the third pick. Whether the three
        // points really make a triangle is settled in operate, by the kernel's answer.
        if (!differsFromEarlierPicks(pci, 1) || !differsFromEarlierPicks(pci, 2))
            return 0;
        pci->prompt = promptOf(L"tbtp3_and_by_x_string");
        return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}});
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = threePoints,
                               .roots = threePoints,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerTriangleByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
