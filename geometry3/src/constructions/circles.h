// What the circle constructions share: the output's conic record written back as a circle in its
// plane, and the two circles drawn in a chosen plane (about a centre, through a point or with a
// radius), which take that plane first, keep their centre on it and lie on what holds the plane.
#ifndef KX3DE_GEOMETRY3_CIRCLES_H
#define KX3DE_GEOMETRY3_CIRCLES_H

#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3::construction {

// The output's conic record, into a zero-filled record; false when get_conic3_info fails.
bool readConic(sDEObject* out, DEConic3Info& info);
// Marks the record a circle and sends it back; the answer of set_conic3_info.
int writeCircle(sDEObject* out, DEConic3Info& info);
// After the kernel answered made for the circle: the conic's plane is asked and the record is
// written back as a circle, whatever made was. 1 when all three answered above 0, else 0.
int circleInItsPlane(const DEMathKernel& mk, sDEObject* out, DEConic3Info& info, int made);

// Whether the kernel's circle through three points is the line they lie on: it makes one, and
// counts it a success, for three collinear points, which have no circle.
bool isStraight(const DEMathKernel& mk, const sMKConic3* conic);

constexpr Element kCirclePlane{id::in_plane, 0, 0};
constexpr Element kCircleCenter{id::in_center, 0, id::point3};

// The kernel plane a plane pick stands for: the first word of its plane record when it answers
// get_subplane3_info with 1; null otherwise.
sMKPlane3* planeOfPick(sDEObject* pick);
// Whether a point pick lies on the plane pick: by construction, or numerically on its plane.
bool pointOnPlanePick(const DEMathKernel& mk, sDEObject* point, sDEObject* planePick, sMKPlane3* plane);
// The prompt after the plane pick: prefix + "_circle_in_the_support_plane_of_x_string" for a plane
// piece, prefix + "_circle_in_x_string" for a whole plane.
int planePrompt(const wchar_t* prefix, sDEObject* planePick);

// Incidence of a circle in a plane: 1 when x is the plane or the plane lies on x; otherwise 1
// only when x is a conic3 made by a relation of the class on the same plane, centre and second
// input. -1 when an input is missing.
int inPlaneIsIncidentTo(const Class& c, const Element& second, sDEObject* relation, void* data);
// The description: key with the plane, the centre and the second input, as stored.
Step describeInPlane(const Class& c, sDEObject* relation, void* data, const wchar_t* key, const Element& second);

} // namespace g3::construction

#endif
