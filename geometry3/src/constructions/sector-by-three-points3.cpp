// sector_by_three_points3: the angular sector at a vertex (in_origin) between the rays through two
// points. The tool takes the vertex second, between the two points, and shows the first ray while
// it waits for the third pick. The subplane is told the kernel's answer as its type in any case.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::sector_by_three_points3,
                       G3_SOURCE,
                       id::out_subplane,
                       id::subplane3,
                       {{id::in_origin, 1, 0}, {id::in_points, 2, 0}},
                       2,
                       L"srbtp3_description_string",
                       false};

constexpr Element kDefining[] = {
    {id::in_origin, 0, id::point3}, {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        DESubplane3Info info{};
        if (!inputPoints(relation, {kDefining[0], kDefining[1], kDefining[2]}, p)
            || DEProcessMessage(out, id::get_subplane3_info, &info) < 0)
            return 0;
        int r = mk.GetSectorByThreePoints3(p[0], p[1], p[2], info.plane, info.subset);
        DESubplane3Info record{};
        record.type = r;
        DEProcessMessage(out, id::set_subplane3_info, &record);
        return r > 0 ? 1 : 0;
    });
}

// A sector lies only on a sector of the same vertex and the same two points, in either order.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0 && DEIsA(x, id::subplane3) <= 0)
        return 0;
    sDEObject* mine[3] = {input(relation, id::in_origin), input(relation, id::in_points, 0), input(relation, id::in_points, 1)};
    if (!mine[0] || !mine[1] || !mine[2])
        return -1;
    if (DEIsA(x, id::plane3) > 0)
        return 0;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, kClass.id) <= 0)
        return 0;
    sDEObject* theirs[3] = {input(other, id::in_origin), input(other, id::in_points, 0), input(other, id::in_points, 1)};
    if (!theirs[0] || !theirs[1] || !theirs[2])
        return -1;
    const bool samePoints = (mine[1] == theirs[1] && mine[2] == theirs[2]) || (mine[1] == theirs[2] && mine[2] == theirs[1]);
    return mine[0] == theirs[0] && samePoints ? 1 : 0;
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    int step = distinctPointsStep(kClass, pci, 3, {L"sbtp3_sector_by_x_string", L"sbtp3_by_x_string", L"sbtp3_and_by_x_string"});
    if (step == 2)
        return complete(kClass, pci, {{id::in_origin, {pci->input[1]}}, {id::in_points, {pci->input[0], pci->input[2]}}});
    if (step == 1 && pci->nInput == 2 && pci->hover && pci->hints
        && make(pci->owner, id::ray_by_two_points3, {{id::in_origin, {pci->input[1]}}, {id::in_point, {pci->input[0]}}},
                id::subline3, id::out_subline, pci->hints)
            < 0)
        return -1;
    return step;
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
        return getTranslationRoots(kClass, relation, data, {kDefining[0], kDefining[1], kDefining[2]}, false);
    case de::id::stream_incident_objects:
        return streamInputs(kClass, relation, data, {kDefining[0], kDefining[1], kDefining[2]});
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int sectorByThreePoints3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerSectorByThreePoints3Class()
{
    return construction::registerClass<sectorByThreePoints3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
