// line_parallel_to_line_by_point3: the line through a point that meets a line at infinity, so runs
// parallel to it. The inputs must be defined: a line-like object and a point.
#include "constructions/object-and-point.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_parallel_to_line_by_point3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"lpatlbp3_description_string");

// The line through the point and the line's point at infinity.
int parallel(const DEMathKernel& mk, sMKLine3* l, sMKPoint3* p, sMKLine3* line)
{
    TemporaryPoint3 q(&mk);
    return q && mk.GetPointAtInfinity3(l, q.get()) > 0 && mk.GetLineByTwoPoints3(p, q.get(), line) > 0 ? 1 : 0;
}

int operate(sDEObject* relation, void* data)
{
    return lineByLineAndPoint(kClass, objectProc, relation, data, parallel);
}

constexpr Role kRoles[] = {{id::in_line, isLineLike, L"lpatlbp3_line_parallel_to_x_string", L"lpatlbp3_to_x_string"},
                           {id::in_point, isPoint, L"lpatlbp3_line_parallel_by_x_string", L"lpatlbp3_by_x_string"}};
constexpr ObjectAndPoint kPicks{{kRoles}, 0, false, nullptr};

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0)
        return throughPointParallelTo(kClass, kPicks, id::line3, relation, x);
    sDEObject* line = input(relation, id::in_line);
    sDEObject* point = input(relation, id::in_point);
    if (!line || !point)
        return 0;
    for (sDEObject* object : {line, point}) {
        int on = liesOn(object, x);
        if (on <= 0)
            return on;
    }
    return 1;
}

constexpr Behaviour kBehaviour = objectAndPoint<kClass, kPicks>(operate, isIncidentTo);

} // namespace

bool registerLineParallelToLineByPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
