// line_by_two_points3: the line through two points; two points at one place leave it undefined.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_by_two_points3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_points, 2, id::point3}},
                       1,
                       L"lbtp3_description_string",
                       false};

constexpr Element kPoints[] = {{id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* a = input(relation, id::in_points, 0, id::point3);
        sDEObject* b = input(relation, id::in_points, 1, id::point3);
        if (!a || !b)
            return 0;
        auto* line = kernelHandle<sMKLine3>(out);
        auto* pa = kernelHandle<sMKPoint3>(a);
        auto* pb = kernelHandle<sMKPoint3>(b);
        return line && pa && pb && mk.GetLineByTwoPoints3(pa, pb, line) > 0 ? 1 : 0;
    });
}

// By construction only: the line lies on X when both its points are objects that X's
// construction also puts on X.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0 && DEIsA(x, id::line3) <= 0)
        return 0;
    sDEObject* line = input(relation, id::out_line);
    if (!line)
        return -1;
    std::vector<sDEObject*> common;
    int n = de::getCommonObjects(line, x, common);
    if (n < 0)
        return -1;
    if (n < 2)
        return 0;
    sDEObject* a = input(relation, id::in_points, 0);
    sDEObject* b = input(relation, id::in_points, 1);
    if (!a || !b)
        return -1;
    return contains(common, a) && contains(common, b) ? 1 : 0;
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 2)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (DEIsA(pickAt(pci, i), id::point3) <= 0 || !differsFromEarlierPicks(pci, i))
            return 0;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"lbtp3_line_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"lbtp3_and_x_string");
    return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1]}}});
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::get_translation_roots:
        return getTranslationRoots(kClass, relation, data, {kPoints[0], kPoints[1]}, false);
    case de::id::stream_incident_objects:
        return streamInputs(kClass, relation, data, {kPoints[0], kPoints[1]});
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int lineByTwoPoints3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLineByTwoPoints3Class()
{
    return construction::registerClass<lineByTwoPoints3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
