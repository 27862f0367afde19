// vertex_of_polynet3: a vertex of a polyhedral net, kept as the kernel's net element names it (a
// face and a vertex of that face).
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

// Turns a face number and a vertex number into a point of a polyhedral net, and finds such a pair
// from coordinates. compute asks the net for its record and the kernel for the vertex.
// setPositionFromCoordinates goes the other way and stores the kernel's nearest element in the Rep
// that compute reads. Picking and incidence come from shared templates bound to kClass.
constexpr Class kClass{id::vertex_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_point, id::point3, 2,
                       PositionText::pair, L"vop3_description_string", 2, false};

bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    sMKPoint3* point = pointOf(output);
    DEPolynet3Info info{};
    return point && DEProcessMessage(support, id::get_polynet3_info, &info) >= 0
        && mk.GetNetVertex3(info.handle, rep.words[0], rep.words[1], point) >= 1;
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    // Without a support, answer already holds the value to return, so nothing below runs on a null
    // one.
    auto [mk, support, answer] = startCoordinates(kClass, relation, xyzw != nullptr);
    if (!support)
        return answer;
    DEPolynet3Info info{};
    if (!de::getPolynet3Info(support, &info))
        return 0;
    Rep* rep = repOf(kClass, relation);
    if (SUB_OBJECT_FAILS(kClass, rep != nullptr, "rep != 0"))
        return -1;
    TemporaryPoint3 point(mk);
    if (!placePoint(kClass, *mk, xyzw, point.get(), "status >= 0"))
        return -1;
    sMKNetElement element{-1, -1};
    int status = mk->GetNearestNetVertex3(info.handle, point.get(), &element);
    if (SUB_OBJECT_FAILS(kClass, status >= 0, "status >= 0"))
        return -1;
    // With status 0 the Rep keeps its earlier face and vertex, and the caller gets 0 rather than
    // the -1 of a failed step.
    if (status > 0) {
        rep->words[0] = element.face;
        rep->words[1] = element.element;
    }
    return status > 0 ? 1 : 0;
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = netElementFromPick<kClass, netVertex>,
                               .setPositionFromCoordinates = setPositionFromCoordinates,
                               .isIncidentTo = vertexIsIncidentTo<kClass>,
                               .typeKey = L"vertex_of_polynet3"};

} // namespace

bool registerVertexOfPolynet3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
