// plane_of_subplane3: the whole plane that carries a plane piece, made when a pick on the piece
// stands for its plane.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_of_subplane3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_subplane, 1, id::subplane3}}, L"posp3_description_string", true);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* subplane = input(relation, id::in_subplane, 0, id::subplane3);
        auto* plane = kernelHandle<sMKPlane3>(out);
        DESubplane3Info info{};
        // An undefined subplane still answers its last plane, the kernel's empty one when it never had one.
        if (!subplane || !plane || DECheckObjectStateBits(subplane, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0
            || DEProcessMessage(subplane, id::get_subplane3_info, &info) < 0 || !info.plane)
            return 0;
        return mk.CopyPlane3(info.plane, plane) >= 0 ? 1 : 0;
    });
}

constexpr OfOneInput kOfOneInput{false, false};
constexpr Behaviour kBehaviour = ofOneInput<kClass, kOfOneInput>(operate);

} // namespace

bool registerPlaneOfSubplane3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
