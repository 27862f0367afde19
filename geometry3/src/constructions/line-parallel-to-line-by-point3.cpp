// line_parallel_to_line_by_point3: the line through a point that meets a line at infinity, so runs
// parallel to it. The inputs must be defined: a line-like object and a point.
#include "constructions/object-and-point.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_parallel_to_line_by_point3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"lpatlbp3_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKLine3* line = outputLine(out, 1);
        if (!line || !l || !p)
            return 0;
        TemporaryPoint3 q(&mk);
        return q && mk.GetPointAtInfinity3(l, q.get()) > 0 && mk.GetLineByTwoPoints3(p, q.get(), line) > 0 ? 1 : 0;
    });
}

constexpr ObjectAndPoint kPicks{id::in_line,
                                isLineLike,
                                L"lpatlbp3_line_parallel_to_x_string",
                                L"lpatlbp3_line_parallel_by_x_string",
                                L"lpatlbp3_to_x_string",
                                L"lpatlbp3_by_x_string",
                                0,
                                false,
                                nullptr,
                                nullptr};

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* line = input(relation, id::in_line);
    sDEObject* point = input(relation, id::in_point);
    if (!line || !point)
        return 0;
    if (DEIsA(x, id::plane3) > 0) {
        for (sDEObject* object : {line, point}) {
            int on = liesOn(object, x);
            if (on <= 0)
                return on;
        }
        return 1;
    }
    if (DEIsA(x, id::line3) > 0 && parallelByConstruction(kClass, kPicks, x, line))
        return liesOn(point, x);
    return 0;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = objectAndPoint(kClass, kPicks, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

int lineParallelToLineByPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLineParallelToLineByPoint3Class()
{
    return construction::registerClass<lineParallelToLineByPoint3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
