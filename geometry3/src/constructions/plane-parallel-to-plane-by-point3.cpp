// plane_parallel_to_plane_by_point3: the plane through a point that shares a plane's line at
// infinity, so runs parallel to it. The inputs must be defined: a plane-like object and a point.
#include "constructions/object-and-point.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_parallel_to_plane_by_point3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_plane, 1, 0}, {id::in_point, 1, 0}}, L"plptplbp3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPlane3* e = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        // Asking by message tells a failure (below 0, answered -1) from an output without a plane
        // (answered 0). info.plane is the output's plane, which the last kernel call fills in
        // place.
        DESubplane3Info info{};
        int status = DEProcessMessage(out, id::get_subplane3_info, &info);
        if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >=0"))
            return -1;
        if (status < 1 || !info.plane || !e || !p)
            return 0;
        TemporaryLine3 atInfinity(&mk);
        if (CONSTRUCTION_FAILS(kClass, atInfinity.get() != nullptr, "aux != 0"))
            return -1;
        // The line at infinity has to be found before the point is joined to it, and the && keeps
        // that order. For the plane z = 0 and the point (1, 2, 5) the result is z = 5; a point
        // already in the input plane gives that same plane.
        return mk.GetLineAtInfinity3(e, atInfinity.get()) > 0
                && mk.GetPlaneByLineAndPoint3(p, atInfinity.get(), info.plane) >= 1
            ? 1
            : 0;
    });
}

constexpr Role kRoles[] = {
    {id::in_plane, isPlaneLike, L"plptplbp3_plane_parallel_to_x_string", L"plptplbp3_to_x_string"},
    {id::in_point, isPoint, L"plptplbp3_plane_parallel_by_x_string", L"plptplbp3_by_x_string"}};
// Key 0 leaves the tool flag messages out. The point's drag follows the input plane's normal,
// since moving it within the result would not change the plane.
constexpr ObjectAndPoint kPicks{{kRoles}, 0, true, alongInputPlaneNormal};

// The input plane itself counts as parallel, so it is incident when the point lies on it.
constexpr Behaviour kBehaviour =
    objectAndPoint<kClass, kPicks>(operate, throughPointParallel<kClass, kPicks, id::plane3>);

} // namespace

bool registerPlaneParallelToPlaneByPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
