// Plane constructions by three distinct points (in_points): the plane through them and the
// bisector of the angle at the second. Their operate, picks, prompts and roots are answered here;
// incidence and incident objects stay in their own files.
#ifndef KX3DE_GEOMETRY3_THREE_POINTS_H
#define KX3DE_GEOMETRY3_THREE_POINTS_H

#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3::construction {

struct ThreePoints {
    // The plane the kernel makes of the points, at least 1 when it is defined.
    int (*plane)(const DEMathKernel& mk, sMKPoint3* const (&points)[3], sMKPlane3* plane);
    // The prompts after one, two and three picks.
    const wchar_t* prompts[3];
    // Whether the line through the first two points shows while the pointer hovers after two
    // picks, to show how far the construction has come.
    bool hintLine;
};

constexpr Element threePoints[] = {
    {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}, {id::in_points, 2, id::point3}};

// The messages of protocol and those that both constructions answer alike; any other message is
// not handled here.
Answer byThreePoints(const Class& c, const ThreePoints& t, DEMessageProc baseProc, sDEObject* relation, int messageId,
                     void* data);

} // namespace g3::construction

#endif
