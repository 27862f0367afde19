// line_of_subline3: the whole line that carries a segment, ray or line piece, made when a pick
// on a line piece stands for its line. A segment whose ends coincide carries no line.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_of_subline3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_subline, 1, id::subline3}}, L"losl3_description_string", true);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* subline = input(relation, id::in_subline, 0, id::subline3);
        DESubline3Info info{};
        // An undefined subline still answers its last line, the kernel's empty one when it never had one.
        if (!subline || DECheckObjectStateBits(subline, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0
            || DEProcessMessage(subline, id::get_subline3_info, &info) < 0 || !info.line
            || info.type == DE_SUBLINE_POINT)
            return 0;
        auto* line = kernelHandle<sMKLine3>(out);
        return line && mk.CopyLine3(info.line, line) >= 0 ? 1 : 0;
    });
}

constexpr OfOneInput kOfOneInput{true, true};
constexpr Behaviour kBehaviour = ofOneInput<kClass, kOfOneInput>(operate);

} // namespace

bool registerLineOfSubline3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
