// ray_by_two_points3: the ray from an origin through a second point. It stays a ray (type 3) with
// its origin as its one end even while undefined.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::ray_by_two_points3, G3_SOURCE, {id::out_subline, id::subline3},
                                     {{id::in_origin, 1, id::point3}, {id::in_point, 1, id::point3}},
                                     L"rbtp3_description_string");

constexpr Element kOrigin{id::in_origin, 0, id::point3};
constexpr Element kPoint{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* points[2] = {};
        DESubline3Info info{};
        if (!inputPoints(relation, {kOrigin, kPoint}, points) || DEProcessMessage(out, id::get_subline3_info, &info) < 0)
            return 0;
        int r = mk.GetRayByTwoPoints3(points[0], points[1], info.line, info.subset);
        DESubline3Info record{nullptr, nullptr, DE_SUBLINE_RAY, 0, 1, points};
        DEProcessMessage(out, id::set_subline3_info, &record);
        return r > 0 ? 1 : 0;
    });
}

constexpr Element kRoots[] = {kOrigin, kPoint};
constexpr Element kSame[] = {kPoint, kOrigin};

// A line or a plane holds the ray when its origin and its point lie on it by construction; a
// line piece only when it is a ray of the same two points.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::subline3) > 0)
        return sameConstruction(kClass, kSame, relation, data);
    if (int holds = holdsLines(x); holds != 1)
        return holds;
    return holdsByInputs(kClass, relation, x, 2, kRoots);
}

constexpr Role kRoles[] = {{id::in_origin, isPoint}, {id::in_point, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"rbtp3_ray_by_x_string", L"rbtp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = kRoots,
                               .roots = kRoots,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerRayByTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
