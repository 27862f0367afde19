// polynet_intersection_with_half_space3: the part of a closed convex polynet on the side of a
// plane where a point lies, closed by the cut face.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "polynets/polynets.h"

namespace g3 {

namespace {

using namespace construction;

// cutClass fixes the inputs as one in_point, one in_plane and one in_polynet. The plane's kind is
// left at 0, so the pick step below does its own test of what may stand for a plane.
constexpr Class kClass =
    polynet::cutClass(id::polynet_intersection_with_half_space3, G3_SOURCE, L"piwhs3_cut_description_string");

// The description names the side point as stored, whatever it is.
constexpr Element kPoint{id::in_point, 0, 0};

int operate(sDEObject* relation, void* data)
{
    // Only the source is tested for null here. cutByHalfSpace answers 0 itself when the plane or
    // side pointer it gets is null, or when the source is not closed and convex.
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* source = input(relation, id::in_polynet, 0, id::polynet3);
        sMKPoint3* side = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        return source ? polynet::cutByHalfSpace(mk, out, source, plane, side) : 0;
    });
}

// A cut that lost its side point has no incident objects either.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    // Null data skips the point test on purpose of order: streamCutIncidentObjects then reports
    // the null stream and answers -1.
    if (data && !input(relation, id::in_point))
        return -1;
    return polynet::streamCutIncidentObjects(kClass, relation, data);
}

// Whether the point lies on the plane: 1, 0, or -1 when either cannot be read.
int pointOnPlane(sDEObject* point, sDEObject* plane)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    auto* p = kernelHandle<sMKPoint3>(point);
    DESubplane3Info info{};
    // Starting r at -1 for a point without a handle sends both unreadable cases through the same
    // report below.
    int r = p ? DEProcessMessage(plane, id::get_subplane3_info, &info) : -1;
    if (CONSTRUCTION_FAILS(kClass, r >= 0, "r >= 0"))
        return -1;
    // Any kernel answer but 1 counts as off the plane, which keeps -1 for input that could not be
    // read.
    return mk->IsPointOnPlane3(p, info.plane) == 1 ? 1 : 0;
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci, 3))
        return *early;
    // The indices record which pick fills which role, so the order is free: plane, point, polynet
    // gives plane 0, point 1, net 2. A second pick for a filled role falls through to the refusal,
    // and each accepted pick overwrites the prompt of the one before.
    int point = -1;
    int plane = -1;
    int net = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (point < 0 && isPoint(pick)) {
            point = i;
            pci->prompt = promptOf(L"piwhs3_cut_by_half_space_containing_x_string");
        } else if (plane < 0 && (DEIsA(pick, id::plane3) > 0 || DEIsA(pick, id::subplane3) > 0)) {
            plane = i;
            pci->prompt = promptOf(L"piwhs3_cut_by_half_space_defined_by_x_string");
        } else if (net < 0 && DEIsA(pick, id::polynet3) > 0) {
            // typeOf answers -1 for a polynet that cannot be read, which lies outside the closed
            // convex range and is refused too.
            if (!polynet::isClosedConvex(polynet::typeOf(pick)))
                return 0;
            net = i;
            pci->prompt = promptOf(L"piwhs3_cut_x_string");
        } else {
            return 0;
        }
    }
    // A point on the plane selects neither side, so the pair is refused with 0 as soon as both are
    // picked, even before the polynet. An unreadable pair gives -1.
    if (point >= 0 && plane >= 0)
        if (int on = pointOnPlane(pickAt(pci, point), pickAt(pci, plane)); on != 0)
            return on < 0 ? -1 : 0;
    if (pci->nInput < 3)
        return 1;
    // The loop lets each role be filled once, so three accepted picks mean that all three indices
    // are set.
    return complete(kClass, pci,
                    {{id::in_polynet, {pci->input[net]}},
                     {id::in_point, {pci->input[point]}},
                     {id::in_plane, {pci->input[plane]}}});
}

constexpr polynet::Behaviour kBehaviour{
    .construction = {.operate = operate,
                     .streamIncidentObjects = streamIncidentObjects,
                     .processConstructorInput = processConstructorInput,
                     .textField = polynet::describedBy<kClass, polynet::cutSource, polynet::cutPlane, kPoint>}};

} // namespace

bool registerPolynetIntersectionWithHalfSpace3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
