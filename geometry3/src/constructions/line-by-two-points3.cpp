// line_by_two_points3: the line through two points; two points at one place leave it undefined.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_by_two_points3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_points, 2, id::point3}}, L"lbtp3_description_string");

constexpr Element kPoints[] = {{id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[2] = {};
        auto* line = kernelHandle<sMKLine3>(out);
        return line && inputPoints(relation, kPoints, p) && mk.GetLineByTwoPoints3(p[0], p[1], line) > 0 ? 1 : 0;
    });
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"lbtp3_line_by_x_string", L"lbtp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

// By construction only: the line lies on X when both its points are objects that X's
// construction also puts on X.
constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsLines,
                               .minimumCommon = 2,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerLineByTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
