// Plane constructions by three distinct points (in_points): the plane through them and the
// bisector of the angle at the second. Their operate, picks, prompts and roots are stated here;
// incidence and incident objects stay in their own files.
#ifndef KX3DE_GEOMETRY3_THREE_POINTS_H
#define KX3DE_GEOMETRY3_THREE_POINTS_H

#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3::construction {

struct ThreePoints {
    // The plane the kernel makes of the points, at least 1 when it is defined.
    int (*plane)(const DEMathKernel& mk, sMKPoint3* const (&points)[3], sMKPlane3* plane);
    // Three point roles with the prompts after one, two and three picks; lineThroughFirstTwo as
    // what shows, for a class that shows how far the construction has come.
    Picks picks;
};

constexpr Element threePoints[] = {
    {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}, {id::in_points, 2, id::point3}};
constexpr Role threePointRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}, {id::in_points, isPoint}};

// While the pointer hovers after two picks, the line through them.
int lineThroughFirstTwo(DEProcessConstructorInput* pci, const int* taken);

int threePointsOperate(const Class& c, const ThreePoints& t, DEMessageProc baseProc, sDEObject* relation, void* data);
int threePointsStep(const Class& c, const ThreePoints& t, sDEObject* prototype, void* data);

template <const Class& C, const ThreePoints& T>
constexpr Behaviour byThreePoints(int (*isIncidentTo)(sDEObject*, void*),
                                  int (*streamIncidentObjects)(sDEObject*, void*))
{
    return {.operate = bound<threePointsOperate, C, T, objectProc>,
            .isIncidentTo = isIncidentTo,
            .streamIncidentObjects = streamIncidentObjects,
            .roots = threePoints,
            .processConstructorInput = bound<threePointsStep, C, T>};
}

} // namespace g3::construction

#endif
