// points_by_line_and_conic3: where a line-like object crosses a conic. A tangent gives its single
// point in both slots; a segment or ray, and an arc, keep only the points on their drawn parts.
#include "constructions/intersections.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::points_by_line_and_conic3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_line, 1, 0}, {id::in_conic, 1, 0}}, L"pbxx3_description_string");

// A line that is a single point (a segment of equal ends, a null vector) meets the conic when
// that point lies on it.
int pointOnConic(const DEMathKernel& mk, sMKPoint3* point, const DESubconic3Info& conic, Slots& s)
{
    return point && mk.IsPointOnConic3(point, conic.conic) >= 1 && mk.CopyPoint3(point, s.point[0]) >= 0 ? 1 : 0;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* lineInput = input(relation, id::in_line);
    sDEObject* conicInput = input(relation, id::in_conic);
    return operatePair(kClass, relation, data, objectProc, {.tangentRule = true}, lineInput, conicInput,
                       [&](const DEMathKernel& mk, Slots& s) {
                           DESubline3Info line{};
                           DESubconic3Info conic{};
                           if (!lineInput || DEProcessMessage(lineInput, id::get_subline3_info, &line) <= 0 || !conicInput
                               || DEProcessMessage(conicInput, id::get_subconic3_info, &conic) <= 0)
                               return Computed::undefined;
                           int n = 0;
                           if (line.type == 1) {
                               n = pointOnConic(mk, line.nVertices > 0 && line.vertices ? line.vertices[0] : nullptr, conic, s);
                           } else if (line.type == 6) {
                               DEVector3Info vector{};
                               if (DEProcessMessage(lineInput, id::get_vector3_info, &vector) <= 0)
                                   return Computed::undefined;
                               n = pointOnConic(mk, vector.pt, conic, s);
                           } else {
                               n = mk.GetPointsByLineAndConic3(line.line, conic.conic, s.point[0], s.point[1]);
                           }
                           flagFirst(s, n);
                           if (!keepInLineSubset(mk, s, line) || !keepInConicSubset(mk, s, conic))
                               return Computed::undefined;
                           return Computed::flagged;
                       });
}

constexpr Element kInputs[] = {{id::in_line, 0, 0}, {id::in_conic, 0, 0}};

bool hasConic(sDEObject* pick)
{
    return de::getMKConic3(pick) != nullptr;
}

// The picks' kernel values are asked of the picks as stored.
constexpr Role kRoles[] = {{id::in_line, isLineLike}, {id::in_conic, hasConic}};
constexpr const wchar_t* kPrompts[] = {L"pblq3_intersection_of_x_string", L"pblq3_with_x_string"};
constexpr Picks kPicks{.roles = kRoles, .byCount = kPrompts, .complete = completePairOfPicks, .asStored = true};

constexpr Behaviour kBehaviour = pairOfPicks<kClass, kPicks, sameSlotInOrderAs<kClass, kInputs>>(operate);

} // namespace

bool registerPointsByLineAndConic3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
