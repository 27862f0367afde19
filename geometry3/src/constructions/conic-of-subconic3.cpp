// conic_of_subconic3: the whole conic that carries a subconic, made as the subconic's implicit
// object rather than by a tool. The conic of a circle arc is a circle. It stands for its subconic
// and claims no incidence of its own.
#include "constructions/conics.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::conic_of_subconic3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_subconic, 1, 0}}, L"cosc3_description_string", true);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* subconic = input(relation, id::in_subconic, 0, id::subconic3);
        if (!subconic)
            return 0;
        DEConic3Info info{};
        DESubconic3Info of{};
        const bool read = readConic(out, info);
        const bool readOf = DEProcessMessage(subconic, id::get_subconic3_info, &of) >= 0;
        // The type goes first, so that the output is named after its subconic whatever follows.
        info.type = of.arcType == 1 ? DE_CONIC_CIRCLE : of.type;
        DEProcessMessage(out, id::set_conic3_info, &info);
        if (!read || !readOf || mk.CopyConic3(of.conic, info.conic) < 0 || mk.GetPlaneOfConic3(info.conic, info.plane) <= 0)
            return 0;
        return 1;
    });
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = answersNothing,
                               .streamIncidentObjects = answersNothing};

} // namespace

bool registerConicOfSubconic3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
