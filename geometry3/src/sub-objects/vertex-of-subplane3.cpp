// vertex_of_subplane3: a corner of a polygon. The kernel counts corner numbers modulo the number
// of corners, so a polygon that loses corners keeps the vertex defined, and -1 names the last one.
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

// Computes a polygon corner from one stored number, and finds that number from coordinates. Both
// directions first ask the support for its record, since the kernel needs the plane and the subset
// together. setPositionFromCoordinates writes words[0] and compute hands it to the kernel as it
// stands, leaving the wrapping to the kernel.
constexpr Class kClass{id::vertex_of_subplane3, G3_SOURCE, id::in_subplane, id::subplane3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosp3_description_string", 1, false};

bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    sMKPoint3* point = pointOf(output);
    DESubplane3Info info{};
    // The order of the && terms matters: the message must fill info before the kernel call reads
    // it.
    return point && DEProcessMessage(support, id::get_subplane3_info, &info) >= 0
        && mk.GetSubplaneVertex3(info.plane, info.subset, rep.words[0], point) >= 1;
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    auto [mk, support, answer] = startCoordinates(kClass, relation, xyzw != nullptr && relation != nullptr);
    if (!support)
        return answer;
    DESubplane3Info info{};
    Rep* rep = repOf(kClass, relation);
    // Both checks come before the temporary point is made, and either failure answers -1 with the
    // stored corner unchanged.
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_subplane3_info, &info) >= 0, "status >= 0")
        || SUB_OBJECT_FAILS(kClass, rep != nullptr, "rep != 0"))
        return -1;
    TemporaryPoint3 point(mk);
    if (!placePoint(kClass, *mk, xyzw, point.get(), "status>=0"))
        return -1;
    int corner = -1;
    // Anything but exactly 1 is a failure, 0 included. Storing only afterwards keeps the initial
    // -1 out of the Rep, where it would name the last corner.
    if (SUB_OBJECT_FAILS(kClass, mk->GetNearestSubplaneVertex3(info.plane, info.subset, point.get(), &corner) == 1,
                         "status >= 0"))
        return -1;
    rep->words[0] = corner;
    return 1;
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = subplaneElementFromPick<kClass, netVertex>,
                               .setPositionFromCoordinates = setPositionFromCoordinates,
                               .isIncidentTo = vertexIsIncidentTo<kClass>,
                               .typeKey = L"vertex_of_subplane3"};

} // namespace

bool registerVertexOfSubplane3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
