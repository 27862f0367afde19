// line_of_vector3: the line that carries a vector, through its origin along its direction, made
// when a pick on a vector stands for its line. A zero vector carries no line.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_of_vector3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_vector, 1, id::vector3}}, L"lov3_description_string", true);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* vector = input(relation, id::in_vector, 0, id::vector3);
        DEVector3Info info{};
        DESubline3Info subline{};
        if (!vector || DEProcessMessage(vector, id::get_vector3_info, &info) < 0
            || DEProcessMessage(vector, id::get_subline3_info, &subline) <= 0 || info.type == DE_SUBLINE_NULL_VECTOR
            || !info.pt || !info.vec)
            return 0;
        auto* line = kernelHandle<sMKLine3>(out);
        return line && mk.GetLineByPointAndVector3(info.pt, info.vec, line) > 0 ? 1 : 0;
    });
}

constexpr OfOneInput kOfOneInput{true, true};
constexpr Behaviour kBehaviour = ofOneInput<kClass, kOfOneInput>(operate);

} // namespace

bool registerLineOfVector3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
