// point_by_two_coplanar_lines3: where two line-like objects cross. A segment or vector that has
// shrunk to a point stands for that point; two lines the kernel cannot cross (skew, or the same
// line) still meet in a point both were made through.
#include "constructions/construction.h"
#include "constructions/subset-test.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

#include <algorithm>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::point_by_two_coplanar_lines3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_lines, 2, 0}}, L"pbxx3_description_string");

struct LineInput {
    sDEObject* object = nullptr;
    DESubline3Info info{};
    // The point a segment of equal ends or a zero vector has shrunk to, or null.
    sMKPoint3* known = nullptr;
};

bool read(LineInput& in)
{
    if (!de::getSubline3Info(in.object, &in.info))
        return false;
    if (in.info.type == DE_SUBLINE_POINT) {
        in.known = in.info.nVertices > 0 ? in.info.vertices[0] : nullptr;
        return in.known != nullptr;
    }
    if (in.info.type == DE_SUBLINE_NULL_VECTOR) {
        DEVector3Info vector{};
        if (DEProcessMessage(in.object, id::get_vector3_info, &vector) <= 0 || !vector.pt)
            return false;
        in.known = vector.pt;
    }
    return true;
}

// Where two lines the kernel could not cross meet by construction: the first object both lie on,
// when it is a point.
bool commonPoint(const DEMathKernel& mk, const LineInput (&lines)[2], sMKPoint3* point)
{
    std::vector<sDEObject*> common;
    if (de::getCommonObjects(lines[0].object, lines[1].object, common) < 1 || DEIsA(common.front(), id::point3) <= 0)
        return false;
    auto* handle = kernelHandle<sMKPoint3>(common.front());
    return handle && mk.CopyPoint3(handle, point) >= 0;
}

bool crossing(const DEMathKernel& mk, const LineInput (&lines)[2], sMKPoint3* point)
{
    const LineInput& a = lines[0];
    const LineInput& b = lines[1];
    if (a.known && b.known)
        return mk.ArePointsEqual3(a.known, b.known) == 1 && mk.CopyPoint3(a.known, point) >= 0;
    if (a.known || b.known) {
        const LineInput& shrunk = a.known ? a : b;
        const LineInput& other = a.known ? b : a;
        return mk.IsPointOnLine3(shrunk.known, other.info.line) == 1 && mk.CopyPoint3(shrunk.known, point) >= 0;
    }
    int r = mk.GetPointByTwoCoplanarLines3(a.info.line, b.info.line, point);
    if (r < 0)
        return false;
    return r > 0 || commonPoint(mk, lines, point);
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        LineInput lines[2];
        for (int i = 0; i < 2; ++i) {
            lines[i].object = input(relation, id::in_lines, i);
            if (!read(lines[i]))
                return 0;
        }
        auto* point = kernelHandle<sMKPoint3>(out);
        if (!point || !crossing(mk, lines, point))
            return 0;
        // A shrunk input holds its own point whatever its subset says.
        return std::ranges::all_of(lines, [&](const LineInput& in) { return in.known || inLineSubset(mk, point, in.info); })
            ? 1
            : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* lines[2] = {input(relation, id::in_lines, 0), input(relation, id::in_lines, 1)};
    if (!lines[0] || !lines[1])
        return -1;
    if (x == lines[0] || x == lines[1])
        return 1;
    for (sDEObject* line : lines)
        if (int answer = DEProcessMessage(line, de::id::is_incident_to, x); answer != 0)
            return answer;
    if (DEIsA(x, id::point3) <= 0)
        return 0;
    std::vector<sDEObject*> common;
    if (de::getCommonObjects(lines[0], lines[1], common) < 0)
        return -1;
    if (contains(common, x))
        return 1;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, kClass.id) <= 0)
        return 0;
    sDEObject* others[2] = {DELookupAttributeElement(other, id::in_lines, 0, 0, 0),
                            DELookupAttributeElement(other, id::in_lines, 1, 0, 0)};
    return std::ranges::is_permutation(lines, others) ? 1 : 0;
}

constexpr Role kRoles[] = {{id::in_lines, isLineLike}, {id::in_lines, isLineLike}};
constexpr const wchar_t* kPrompts[] = {L"pbtcl3_intersection_of_x_string", L"pbtcl3_with_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::objects};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointByTwoCoplanarLines3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
