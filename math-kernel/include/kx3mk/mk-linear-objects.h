/* Points, lines and planes and the parameters of points on them. A new handle holds unset
   numbers until a construction, a setter or the text reader fills it.
   Point setters store the homogeneous coordinates scaled to unit length; line and plane setters
   also rebuild the spanning points and charts. Constructions and measures answer 1 when their
   result is defined and 0 when the input is degenerate; -1 always means a bad handle or
   argument. Some argument orders are irregular: MKGetPointByLineAndPlane3 takes the plane
   first, MKGetPlaneByLineAndPoint3 the point first. A null subset in the distance functions
   stands for the whole line or plane. Copy and destroy of LineParameter2 are in mk-parameters.h. */
#ifndef KX3MK_MK_LINEAR_OBJECTS_H
#define KX3MK_MK_LINEAR_OBJECTS_H

#include <stdbool.h>

#include "mk-base.h"
#include "mk-graphic-device.h"

/* Holds points, lines and planes in homogeneous coordinates and builds, compares and measures
   them. Data enters through a setter or a construction into a handle the caller created, passes as
   a const operand through further constructions, and leaves through a getter, a measure or a
   predicate. A parameter names a place on one line, plane or polygon, so it is turned back into a
   point together with that same object. Picking starts from a ray and ends in a parameter or an
   array index. */
MK_EXPORT sMKPoint1* MKCreatePoint1(void);
MK_EXPORT sMKPoint2* MKCreatePoint2(void);
MK_EXPORT sMKPoint3* MKCreatePoint3(void);
MK_EXPORT sMKLine2* MKCreateLine2(void);
MK_EXPORT sMKLine3* MKCreateLine3(void);
MK_EXPORT sMKPlane3* MKCreatePlane3(void);
MK_EXPORT sMKLineParameter2* MKCreateLineParameter2(void);
MK_EXPORT sMKLineParameter3* MKCreateLineParameter3(void);
MK_EXPORT sMKPlaneParameter3* MKCreatePlaneParameter3(void);
MK_EXPORT sMKPolygonParameter3* MKCreatePolygonParameter3(void);
MK_EXPORT int MKCopyPoint1(const sMKPoint1* source, sMKPoint1* destination);
MK_EXPORT int MKCopyPoint2(const sMKPoint2* source, sMKPoint2* destination);
MK_EXPORT int MKCopyPoint3(const sMKPoint3* source, sMKPoint3* destination);
MK_EXPORT int MKCopyLine2(const sMKLine2* source, sMKLine2* destination);
MK_EXPORT int MKCopyLine3(const sMKLine3* source, sMKLine3* destination);
MK_EXPORT int MKCopyPlane3(const sMKPlane3* source, sMKPlane3* destination);
MK_EXPORT int MKCopyLineParameter3(const sMKLineParameter3* source, sMKLineParameter3* destination);
MK_EXPORT int MKCopyPlaneParameter3(const sMKPlaneParameter3* source, sMKPlaneParameter3* destination);
MK_EXPORT int MKCopyPolygonParameter3(const sMKPolygonParameter3* source, sMKPolygonParameter3* destination);
MK_EXPORT int MKDestroyPoint1(sMKPoint1* point);
MK_EXPORT int MKDestroyPoint2(sMKPoint2* point);
MK_EXPORT int MKDestroyPoint3(sMKPoint3* point);
MK_EXPORT int MKDestroyLine2(sMKLine2* line);
MK_EXPORT int MKDestroyLine3(sMKLine3* line);
MK_EXPORT int MKDestroyPlane3(sMKPlane3* plane);
MK_EXPORT int MKDestroyLineParameter3(sMKLineParameter3* parameter);
MK_EXPORT int MKDestroyPlaneParameter3(sMKPlaneParameter3* parameter);
MK_EXPORT int MKDestroyPolygonParameter3(sMKPolygonParameter3* parameter);
/* Unsets the parameter (index -1) and answers 1. */
MK_EXPORT int MKResetPolygonParameter3(sMKPolygonParameter3* parameter);

/* Coordinates in the record's order: x, (y, (z,)) w; a, b, c (Line2); the six Plücker numbers
   d, m (Line3); a, b, c, d (Plane3). Setters answer -1 for numbers that are zero as a vector. */
MK_EXPORT int MKGetPointDoubleCoordinates1(const sMKPoint1* point, double* xw);
/* The array needs room for three doubles. Since points are stored at unit length, a point set as
   (2, 2, 1) has length 3 and reads back in the ratio 0.667 : 0.667 : 0.333; dividing by the last
   number gives (2, 2) again. */
MK_EXPORT int MKGetPointDoubleCoordinates2(const sMKPoint2* point, double* xyw);
/* A w of zero marks a point at infinity, so test it before dividing x, y and z by it. */
MK_EXPORT int MKGetPointDoubleCoordinates3(const sMKPoint3* point, double* xyzw);
MK_EXPORT int MKGetPointCoordinates1(const sMKPoint1* point, sMKReal* x, sMKReal* w);
MK_EXPORT int MKGetPointCoordinates2(const sMKPoint2* point, sMKReal* x, sMKReal* y, sMKReal* w);
MK_EXPORT int MKGetPointCoordinates3(const sMKPoint3* point, sMKReal* x, sMKReal* y, sMKReal* z, sMKReal* w);
/* Only the proportions of a, b and c matter: (1, 2, 3) and (2, 4, 6) are the same line. */
MK_EXPORT int MKGetLineDoubleCoordinates2(const sMKLine2* line, double* abc);
MK_EXPORT int MKGetLineCoordinates2(const sMKLine2* line, sMKReal* a, sMKReal* b, sMKReal* c);
/* The array needs room for six doubles, the three of d before the three of m. */
MK_EXPORT int MKGetLineDoubleCoordinates3(const sMKLine3* line, double* plucker);
MK_EXPORT int MKGetLineCoordinates3(const sMKLine3* line, sMKReal* d0, sMKReal* d1, sMKReal* d2, sMKReal* m0, sMKReal* m1, sMKReal* m2);
MK_EXPORT int MKGetPlaneDoubleCoordinates3(const sMKPlane3* plane, double* abcd);
MK_EXPORT int MKGetPlaneCoordinates3(const sMKPlane3* plane, sMKReal* a, sMKReal* b, sMKReal* c, sMKReal* d);
MK_EXPORT int MKSetPointDoubleCoordinates1(const double* xw, sMKPoint1* point);
MK_EXPORT int MKSetPointDoubleCoordinates2(const double* xyw, sMKPoint2* point);
MK_EXPORT int MKSetPointDoubleCoordinates3(const double* xyzw, sMKPoint3* point);
/* Setting x = 3 and w = 4 divides both by the length 5, giving 0.6 and 0.8; the position x / w
   stays 0.75. */
MK_EXPORT int MKSetPointCoordinates1(const sMKReal* x, const sMKReal* w, sMKPoint1* point);
MK_EXPORT int MKSetPointCoordinates2(const sMKReal* x, const sMKReal* y, const sMKReal* w, sMKPoint2* point);
MK_EXPORT int MKSetPointCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, const sMKReal* w, sMKPoint3* point);
/* Affine coordinates imply w = 1, so this setter cannot make a point at infinity. (1, 2, 2)
   becomes (1, 2, 2, 1), which is then scaled by its length, about 3.162. */
MK_EXPORT int MKSetPointAffineCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, sMKPoint3* point);
MK_EXPORT int MKSetLineDoubleCoordinates2(const double* abc, sMKLine2* line);
MK_EXPORT int MKSetLineCoordinates2(const sMKReal* a, const sMKReal* b, const sMKReal* c, sMKLine2* line);
/* Six numbers describe a line only when d·m = 0: d = (1,0,0) with m = (0,0,2) does, with m =
   (2,0,0) it does not. The caller supplies numbers that meet this. */
MK_EXPORT int MKSetLineDoubleCoordinates3(const double* plucker, sMKLine3* line);
MK_EXPORT int MKSetLineCoordinates3(const sMKReal* d0, const sMKReal* d1, const sMKReal* d2, const sMKReal* m0, const sMKReal* m1, const sMKReal* m2, sMKLine3* line);
MK_EXPORT int MKSetPlaneDoubleCoordinates3(const double* abcd, sMKPlane3* plane);
MK_EXPORT int MKSetPlaneCoordinates3(const sMKReal* a, const sMKReal* b, const sMKReal* c, const sMKReal* d, sMKPlane3* plane);

/* Constructions. */
MK_EXPORT int MKGetPointSumOfPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKPoint2* out);
MK_EXPORT int MKGetPointSumOfPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKPoint3* out);
MK_EXPORT int MKGetMiddleOfTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKPoint2* out);
/* The middle cannot be had by adding stored coordinates, because each point has its own scale. For
   x = 0 and x = 2 on one axis, the unit forms (0, 1) and (0.894, 0.447) add up to x / w = 0.618,
   not 1. */
MK_EXPORT int MKGetMiddleOfTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKPoint3* out);
MK_EXPORT int MKGetPointAtInfinity2(const sMKLine2* line, sMKPoint2* out);
/* The result has w = 0 and stands for the line's direction, so parallel lines share it. */
MK_EXPORT int MKGetPointAtInfinity3(const sMKLine3* line, sMKPoint3* out);
MK_EXPORT int MKGetPolarPointAtInfinity2(const sMKLine2* line, sMKPoint2* out);
MK_EXPORT int MKGetPolarPointAtInfinity3(const sMKPlane3* plane, sMKPoint3* out);
MK_EXPORT int MKGetPolarPointAtInfinityOnPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out);
MK_EXPORT int MKGetPolarLineAtInfinity3(const sMKLine3* line, sMKLine3* out);
MK_EXPORT int MKGetPointOnLineFromPointAndArcLength3(const sMKLine3* line, const sMKPoint3* start, const sMKReal* length, sMKPoint3* out);
MK_EXPORT int MKGetLineByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKLine2* out);
/* Two equal points leave the line undetermined, which is a degenerate input. */
MK_EXPORT int MKGetLineByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* out);
MK_EXPORT int MKGetLineByPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKLine2* out);
MK_EXPORT int MKGetLineByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* out);
MK_EXPORT int MKGetLineByTwoPlanes3(const sMKPlane3* a, const sMKPlane3* b, sMKLine3* out);
MK_EXPORT int MKGetLineAtInfinity3(const sMKPlane3* plane, sMKLine3* out);
MK_EXPORT int MKGetPointByTwoLines2(const sMKLine2* a, const sMKLine2* b, sMKPoint2* out);
MK_EXPORT int MKGetPointByThreePlanes3(const sMKPlane3* a, const sMKPlane3* b, const sMKPlane3* c, sMKPoint3* out);
/* A line lying in the plane meets it everywhere, so no single point is defined. */
MK_EXPORT int MKGetPointByLineAndPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out);
/* Skew lines have no common point; MKAreLinesCoplanar3 tells beforehand whether the precondition
   holds. */
MK_EXPORT int MKGetPointByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPoint3* out);
/* Points on one line, such as (0,0,0), (1,1,1) and (2,2,2), do not fix a plane. */
MK_EXPORT int MKGetPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* out);
MK_EXPORT int MKGetPlaneByLineAndPoint3(const sMKPoint3* point, const sMKLine3* line, sMKPlane3* out);
/* The line's direction becomes the plane's normal: the x axis and the point (2, 5, 7) give the
   plane x = 2, proportional to (1, 0, 0, -2). */
MK_EXPORT int MKGetPlanePerpendicularToLineByPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* out);
MK_EXPORT int MKGetPlaneByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPlane3* out);
MK_EXPORT int MKGetBisectorPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* out);

/* Predicates: 1 true, 0 false. */
MK_EXPORT int MKArePointsEqual1(const sMKPoint1* a, const sMKPoint1* b);
/* Compare the answer with 1 rather than testing it for nonzero, since a bad handle answers -1 and
   would pass as true. Equal points may also differ in their numbers by a common factor, so this is
   the test to use instead of comparing coordinates. */
MK_EXPORT int MKArePointsEqual2(const sMKPoint2* a, const sMKPoint2* b);
MK_EXPORT int MKArePointsEqual3(const sMKPoint3* a, const sMKPoint3* b);
MK_EXPORT int MKAreLinesEqual2(const sMKLine2* a, const sMKLine2* b);
MK_EXPORT int MKAreLinesEqual3(const sMKLine3* a, const sMKLine3* b);
MK_EXPORT int MKArePlanesEqual3(const sMKPlane3* a, const sMKPlane3* b);
MK_EXPORT int MKIsPointOnLine2(const sMKPoint2* point, const sMKLine2* line);
MK_EXPORT int MKIsPointOnLine3(const sMKPoint3* point, const sMKLine3* line);
MK_EXPORT int MKIsPointOnPlane3(const sMKPoint3* point, const sMKPlane3* plane);
MK_EXPORT int MKIsLineOnPlane3(const sMKLine3* line, const sMKPlane3* plane);
MK_EXPORT int MKAreLinesCoplanar3(const sMKLine3* a, const sMKLine3* b);

/* Measures: 1 defined, 0 undefined. Angles are in degrees when degrees is set, else radians. */
MK_EXPORT int MKGetDistanceBetweenTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKReal* out);
MK_EXPORT int MKGetDistanceBetweenTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKReal* out);
/* For the point (3, 4, 0) and the whole x axis, nearest is (3, 0, 0) and distance 4. With a subset
   that ends at x = 1, nearest becomes (1, 0, 0) and the distance about 4.472. */
MK_EXPORT int MKGetDistanceBetweenPointAndLine3(const sMKPoint3* point, const sMKLine3* line, sMKLineSubset3* subset, sMKPoint3* nearest, sMKReal* distance);
MK_EXPORT int MKGetDistanceBetweenPointAndPlane3(const sMKPoint3* point, const sMKPlane3* plane, sMKPlaneSubset3* subset, sMKPoint3* nearest, sMKReal* distance);
/* Each subset follows its own line and can be null independently of the other. For the x axis and
   the line through (0, 0, 3) along y, onA is the origin, onB is (0, 0, 3) and the distance is 3. */
MK_EXPORT int MKGetDistanceBetweenTwoLines3(const sMKLine3* a, sMKLineSubset3* subsetA, const sMKLine3* b, sMKLineSubset3* subsetB, sMKPoint3* onA, sMKPoint3* onB, sMKReal* distance);
/* The vertex comes first, not between the other two. Vertex (0,0,0) with (1,0,0) and (0,1,0) gives
   90 degrees; passing (1,0,0) as the vertex instead gives 45. The compiler cannot catch the mix-up
   because all three have one type. */
MK_EXPORT int MKGetAngleByThreePoints3(const sMKPoint3* vertex, const sMKPoint3* b, const sMKPoint3* c, bool degrees, sMKReal* out);
MK_EXPORT int MKGetAngleByLineAndPlane3(const sMKLine3* line, const sMKPlane3* plane, bool degrees, sMKReal* out);

/* Systems and arrays of n handles. Ranks answer the rank, or -1 for n < 1. */
MK_EXPORT int MKGetPointSystemRank2(int n, const sMKPoint2* const* points);
/* Space points have four homogeneous coordinates, so the rank is 1 for coinciding points, 2 for
   points on one line, 3 for points in one plane and 4 otherwise. */
MK_EXPORT int MKGetPointSystemRank3(int n, const sMKPoint3* const* points);
MK_EXPORT int MKGetLineSystemRank2(int n, const sMKLine2* const* lines);
/* A single line is determined when the points have rank 2, as (0,0), (1,1) and (2,2) do. */
MK_EXPORT int MKGetLineByPoints2(int n, const sMKPoint2* const* points, sMKLine2* out);
MK_EXPORT int MKGetPointByLines2(int n, const sMKLine2* const* lines, sMKPoint2* out);
/* The ray is not const: its distance and depth are working values of the pick, so set them before
   the call and do not assume they are unchanged afterwards. */
MK_EXPORT int MKPickPointInArray3(int n, const sMKPoint3* const* points, sMKPickingRay* ray, int* index);
MK_EXPORT int MKGetNearestPointInArray3(int n, const sMKPoint3* const* points, const sMKPoint3* point, int* index);

/* 1 when the point's image by the view lies in the view square or cube [-1, 1]. */
MK_EXPORT int MKClipPoint2(const sMKPoint2* point, const sMKTransfo2* view);
/* The test applies to the image after division by w: (0.5, -1, 1) is inside, (0.5, 0, 1.2) is
   outside. */
MK_EXPORT int MKClipPoint3(const sMKPoint3* point, const sMKTransfo3* view);

/* Parameters of points on lines, planes and convex polygons: 1 defined or picked, 0 not. */
MK_EXPORT int MKGetPointFromLineParameter2(const sMKLineParameter2* parameter, const sMKLine2* line, sMKPoint2* out);
MK_EXPORT int MKPickPointOnLine2(const sMKLine2* line, sMKPickingRay* ray, sMKLineParameter2* out);
MK_EXPORT int MKGetParameterFromLinePoint3(const sMKPoint3* point, const sMKLine3* line, sMKLineParameter3* out);
/* Undoes MKGetParameterFromLinePoint3 when given the same line; with another line the parameter
   names a different point. */
MK_EXPORT int MKGetPointFromLineParameter3(const sMKLineParameter3* parameter, const sMKLine3* line, sMKPoint3* out);
/* The direction must have unit length for s to measure distance along the ray: (3, 0, 4) has to be
   passed as (0.6, 0, 0.8). */
MK_EXPORT int MKPickPointOnLine3(const sMKLine3* line, sMKPickingRay* ray, sMKLineParameter3* out);
MK_EXPORT int MKGetParameterFromPlanePoint3(const sMKPoint3* point, const sMKPlane3* plane, sMKPlaneParameter3* out);
MK_EXPORT int MKGetPointFromPlaneParameter3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane, sMKPoint3* out);
MK_EXPORT int MKPickPointOnPlane3(const sMKPlane3* plane, sMKPickingRay* ray, sMKPlaneParameter3* out);
/* The plane and subset precede the point here, whereas MKGetParameterFromPlanePoint3 takes the
   point first. */
MK_EXPORT int MKGetParameterFromPolygonPoint3(const sMKPlane3* plane, sMKPlaneSubset3* subset, const sMKPoint3* point, sMKPolygonParameter3* out);
/* Pass the plane and subset that the parameter was made with. A parameter that was reset has index
   -1 and names no point until it is filled again. */
MK_EXPORT int MKGetPointFromPolygonParameter3(const sMKPolygonParameter3* parameter, const sMKPlane3* plane, sMKPlaneSubset3* subset, sMKPoint3* out);

#endif
