#include "constructions/three-points.h"

namespace g3::construction {

namespace {

int operate(const Class& c, const ThreePoints& t, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return construction::operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(p[i] = kernelHandle<sMKPoint3>(input(relation, id::in_points, i, id::point3))))
                return 0;
        auto* plane = kernelHandle<sMKPlane3>(out);
        return plane && t.plane(mk, p, plane) > 0 ? 1 : 0;
    });
}

int processConstructorInput(const Class& c, const ThreePoints& t, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (pci->nInput == 0) {
        pci->prompt = c.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    pci->prompt = promptOf(t.prompts[pci->nInput - 1]);
    switch (pci->nInput) {
    case 1:
        return 1;
    case 2:
        if (t.hintLine && pci->hover && pci->hints
            && make(pci->owner, id::line_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}}, id::line3,
                    id::out_line, pci->hints)
                < 0)
            return -1;
        return 1;
    default:
        return complete(c, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}});
    }
}

} // namespace

Answer byThreePoints(const Class& c, const ThreePoints& t, DEMessageProc baseProc, sDEObject* relation, int messageId,
                     void* data)
{
    if (Answer a = protocol(c, baseProc, relation, messageId, data); a.handled)
        return a;
    switch (messageId) {
    case de::id::operate:
        return {true, operate(c, t, baseProc, relation, data)};
    case de::id::get_translation_roots:
        return {true, getTranslationRoots(c, relation, data, {threePoints[0], threePoints[1], threePoints[2]}, false)};
    case de::id::process_constructor_input:
        return {true, processConstructorInput(c, t, data)};
    case de::id::get_constructor_flags:
        return {true, constructionFlags};
    default:
        return {false, 0};
    }
}

} // namespace g3::construction
