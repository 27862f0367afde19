// sector_by_three_points3: the angular sector at a vertex (in_origin) between the rays through two
// points. The tool takes the vertex second, between the two points, and shows the first ray while
// it waits for the third pick. The subplane is told the kernel's answer as its type in any case.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::sector_by_three_points3, G3_SOURCE, {id::out_subplane, id::subplane3},
                                     {{id::in_origin, 1, 0}, {id::in_points, 2, 0}}, L"srbtp3_description_string");

constexpr Element kDefining[] = {
    {id::in_origin, 0, id::point3}, {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        DESubplane3Info info{};
        if (!inputPoints(relation, kDefining, p)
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

// While the pointer hovers after two picks, the ray from the second through the first.
int rayOfFirstTwo(DEProcessConstructorInput* pci, const int*)
{
    if (pci->nInput != 2 || !pci->hover || !pci->hints)
        return 0;
    return make(pci->owner, id::ray_by_two_points3, {{id::in_origin, {pci->input[1]}}, {id::in_point, {pci->input[0]}}},
                id::subline3, id::out_subline, pci->hints)
        < 0 ? -1 : 0;
}

// The second pick is the vertex.
constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_origin, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"sbtp3_sector_by_x_string", L"sbtp3_by_x_string", L"sbtp3_and_by_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points, nullptr, rayOfFirstTwo};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = kDefining,
                               .roots = kDefining,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerSectorByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
