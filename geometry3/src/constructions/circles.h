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

// The prompts of a figure drawn in a chosen plane after one pick (a plane piece, a plane), two and
// three.
struct PlaneStepPrompts {
    const wchar_t* inPiece;
    const wchar_t* inPlane;
    const wchar_t* centred;
    const wchar_t* by;
};
// The kernel plane of the first pick, a plane or a plane piece, or null for another pick; after
// that one pick alone the prompt names it (inPiece or inPlane).
sMKPlane3* firstPlanePick(DEProcessConstructorInput* pci, const PlaneStepPrompts& prompts);
// The picks of a plane, then a centre and a point on it, the point another than the centre: 0
// refused, 1 more picks needed, 2 when the three are there; the prompt set.
int planeCentreAndPointPicks(const DEMathKernel& mk, DEProcessConstructorInput* pci, const PlaneStepPrompts& prompts);

// Incidence of a circle in a plane: 1 when x is the plane or the plane lies on x; otherwise 1
// only when x is a conic3 made by a relation of the class on the same plane, centre and second
// input. -1 when an input is missing.
int inPlaneIsIncidentTo(const Class& c, const Element& second, sDEObject* relation, void* data);
// The description: key with the plane, the centre and the second input, as stored.
Step describeInPlane(const Class& c, sDEObject* relation, void* data, const wchar_t* key, const Element& second);

} // namespace g3::construction

#endif
