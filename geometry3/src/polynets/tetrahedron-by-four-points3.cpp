// tetrahedron_by_four_points3: the tetrahedron on four points. Its tool step shows the segment of
// the first two picks and the triangle of the first three while the user picks on.
#include "constructions/construction.h"
#include "ids/ids.h"
#include "polynets/polynets.h"


namespace g3 {

namespace {

using namespace construction;

// The four points share the single attribute in_points and are told apart by their position in it.
constexpr Class kClass =
    polynet::solidClass(id::tetrahedron_by_four_points3, G3_SOURCE,
                        {{id::in_points, 4, id::point3}},
                        L"tbfp3_description_string");

// One list serves for reading the coordinates, for what lies on the solid, for its roots and for
// comparing two tetrahedra, so these uses cannot drift apart.
constexpr auto kPoints = elementsOf<4>(id::in_points, id::point3);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[4] = {};
        DEPolynet3Info info{};
        // Both tests come before the kernel call: without all four points, or without a net to
        // write into, the solid is undefined.
        if (!inputPoints(relation, kPoints, p)
            || DEProcessMessage(out, id::get_polynet3_info, &info) < 0 || !info.handle)
            return 0;
        const int type = mk.GetTetrahedronByFourPoints3(p[0], p[1], p[2], p[3], info.handle);
        // The type is published before it is judged. A flat result counts as defined just like a
        // tetrahedron, while any other type is still told to the output but answers 0.
        const bool published = polynet::publish(out, type) > 0;
        return published && (type == DE_POLYNET_FLAT || type == DE_POLYNET_TETRAHEDRON) ? 1 : 0;
    });
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    const int step = distinctPointsStep(kClass, pci, 4,
                                        {L"tbfp3_tetrahedron_by_x_string", L"tbfp3_by_x_string", L"tbfp3_by_x_string",
                                         L"tbfp3_and_by_x_string"});
    // A step below 1 is passed on unchanged. After a single pick there is nothing to show yet, so
    // the step's own answer stands.
    if (step < 1 || pci->nInput < 2)
        return step;
    // The segment is made for the tool's owner and goes into hints, apart from the tetrahedron's
    // own inputs. Success answers 1 to ask for more picks, and a negative answer from make becomes
    // -1.
    if (pci->nInput == 2)
        return make(pci->owner, id::segment_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}},
                    id::subline3, id::out_subline, pci->hints)
                < 0
            ? -1
            : 1;
    // The triangle on the first three picks follows the same pattern, with 1 again meaning that a
    // pick is still wanted.
    if (pci->nInput == 3)
        return make(pci->owner, id::triangle_by_three_points3,
                    {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}}, id::subplane3, id::out_subplane,
                    pci->hints)
                < 0
            ? -1
            : 1;
    // Two and three picks have returned above, so all four inputs are present here and are linked
    // in the order they were picked.
    return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2], pci->input[3]}}});
}

// Another tetrahedron on the same four points, in any order, is the same solid.
constexpr polynet::Behaviour kBehaviour{.construction = {.operate = operate,
                                                        .isIncidentTo = sameConstructionInAnyOrderAs<kClass, kPoints>,
                                                        .onOutput = kPoints,
                                                        .roots = kPoints,
                                                        .processConstructorInput = processConstructorInput}};

} // namespace

bool registerTetrahedronByFourPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
