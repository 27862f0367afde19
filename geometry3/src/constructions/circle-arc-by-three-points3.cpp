// circle_arc_by_three_points3: the arc of the circle through three points that runs from the
// first through the second to the third. The arc keeps the three points, in pick order, as its
// vertices.
#include "constructions/circles.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::circle_arc_by_three_points3, G3_SOURCE, {id::out_subconic, id::subconic3},
                                     {{id::in_points, 3, id::point3}}, L"cabtp3_description_string");

constexpr Element kPoints[] = {
    {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}, {id::in_points, 2, id::point3}};

constexpr int kCircleArc = 1;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* points[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(points[i] = input(relation, id::in_points, i, id::point3)))
                return 0;
        DESubconic3Info info{};
        if (DEProcessMessage(out, id::get_subconic3_info, &info) < 0)
            return 0;
        sMKPoint3* handles[3] = {};
        for (int i = 0; i < 3; ++i)
            if (DEProcessMessage(points[i], de::id::get_kernel_handle, &handles[i]) < 0)
                return 0;
        // The kernel takes the two ends first, then the point the arc passes through.
        if (mk.GetCircleArcByThreePoints3(handles[0], handles[2], handles[1], nullptr, info.conic, info.subset) <= 0
            || isStraight(mk, info.conic))
            return 0;
        DESubconic3Info arc{nullptr, nullptr, DE_CONIC_CIRCLE, kCircleArc, 0, 3, handles};
        DEProcessMessage(out, id::set_subconic3_info, &arc);
        return 1;
    });
}

// A plane, a circle, a circular conic or another arc holds the arc when its three points lie on
// it by construction.
int holdsArcs(sDEObject* x)
{
    const int classId = DEGetClass(x);
    if (classId < 0)
        return -1;
    if (classId == id::conic3 || classId == id::subconic3) {
        DESubconic3Info info{};
        if (DEProcessMessage(x, id::get_subconic3_info, &info) < 0)
            return -1;
        if (info.type != DE_CONIC_CIRCLE && info.type != DE_CONIC_CIRCULAR)
            return 0;
    } else if (classId != id::plane3) {
        return 0;
    }
    return 1;
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"cabtp3_circle_arc_from_x_string", L"cabtp3_through_x_string",
                                       L"cabtp3_to_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsArcs,
                               .minimumCommon = 2,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerCircleArcByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
