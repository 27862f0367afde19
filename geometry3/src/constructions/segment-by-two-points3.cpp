// segment_by_two_points3: the segment between two points. Points that come together leave a
// defined segment of type 1 whose two ends are that point; the ends are written back whatever
// the kernel answers, the type -1 when it made nothing.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::segment_by_two_points3, G3_SOURCE, {id::out_subline, id::subline3},
                                     {{id::in_points, 2, id::point3}}, L"sbtp3_description_string");

constexpr Element kPoints[] = {{id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* ends[2] = {};
        DESubline3Info info{};
        if (!inputPoints(relation, kPoints, ends) || DEProcessMessage(out, id::get_subline3_info, &info) < 0)
            return 0;
        int r = mk.GetSegmentByTwoPoints3(ends[0], ends[1], info.line, info.subset);
        DESubline3Info record{nullptr, nullptr, r > 0 ? r : -1, 0, 2, ends};
        DEProcessMessage(out, id::set_subline3_info, &record);
        return r > 0 ? 1 : 0;
    });
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"sbtp3_segment_by_x_string", L"sbtp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

// A line or a plane holds the segment when both its points lie on it by construction; so do a
// segment, a ray, a half-plane, a sector, a triangle and a convex polygon.
constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsSegments,
                               .minimumCommon = 2,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerSegmentByTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
