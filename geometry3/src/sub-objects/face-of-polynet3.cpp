// face_of_polynet3: a face of a polyhedral net as a polygon, kept by its number. Operating
// rewrites the output's plane and subset in place, with the kind and symbol the kernel gives.
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

constexpr Class kClass{id::face_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_subplane, id::subplane3, 1,
                       PositionText::bare, L"fopn3_description_string", 1, false};

bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    DESubplane3Info face{};
    DEPolynet3Info net{};
    if (DEProcessMessage(output, id::get_subplane3_info, &face) < 0
        || DEProcessMessage(support, id::get_polynet3_info, &net) < 0)
        return false;
    return mk.GetNetFace3(net.handle, rep.words[0], face.plane, face.subset, &face.type,
                          &face.symbol) >= 1
        && DEProcessMessage(output, id::set_subplane3_info, &face) >= 1;
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = netElementFromPick<kClass, netFace>,
                               .isIncidentTo = partIsIncidentTo<kClass>,
                               .typeKey = L"face_of_polynet3",
                               .constructorFlags = partConstructorFlags};

} // namespace

bool registerFaceOfPolynet3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
