/* Conics of the plane and of space, their subsets and circle-arc parameters. A new Conic3 is
   zeroed and answers 0 for every point until a construction fills it; a new Conic2 and the new
   parameters hold unset numbers. A conic subset holds parameter intervals on the edges of the
   conic topology (8 edges, parameters in [-1, 1]); a new one is full. Subsets read the topology
   that the library start builds, so they are created after MKInitLibraryInternal. Copy and
   destroy of conic subsets are in mk-curve-subsets.h, of conic parameters in mk-parameters.h.
   Conversions and constructions answer 1 defined, 0 not defined, -1 for a bad handle; the
   intersections answer how many points they wrote, in order, into the first and then the second
   output. The measures pass on 1 with the measure, 0 with the largest double for an unbounded
   conic, and a negative code when it cannot be computed.
   Argument orders are irregular: MKIsParameterInConicSubset3 takes the conic before the subset,
   MKProjectParameterOnConicSubset3 the subset before the conic, the circle-arc conversions the
   conic first in one direction and the parameter first in the other, the clip functions the
   subset first. */
#ifndef KX3MK_MK_CONICS_H
#define KX3MK_MK_CONICS_H

#include <stdbool.h>

#include "mk-base.h"
#include "mk-graphic-device.h"
#include "mk-text.h"

MK_EXPORT sMKConic2* MKCreateConic2(void);
MK_EXPORT sMKConic3* MKCreateConic3(void);
MK_EXPORT sMKConicParameter2* MKCreateConicParameter2(void);
MK_EXPORT sMKConicParameter3* MKCreateConicParameter3(void);
MK_EXPORT sMKCircleArcParameter3* MKCreateCircleArcParameter3(void);
MK_EXPORT int MKCopyConic2(const sMKConic2* source, sMKConic2* destination);
MK_EXPORT int MKCopyConic3(const sMKConic3* source, sMKConic3* destination);
MK_EXPORT int MKCopyCircleArcParameter3(const sMKCircleArcParameter3* source, sMKCircleArcParameter3* destination);
MK_EXPORT int MKDestroyConic2(sMKConic2* conic);
MK_EXPORT int MKDestroyConic3(sMKConic3* conic);
MK_EXPORT int MKDestroyCircleArcParameter3(sMKCircleArcParameter3* parameter);

/* Points by parameter and back; a conversion that answers 0 may have written part of its output. */
MK_EXPORT int MKGetPointFromConicParameter2(const sMKConicParameter2* parameter, const sMKConic2* conic, sMKPoint2* out);
MK_EXPORT int MKGetPointFromConicParameter3(const sMKConicParameter3* parameter, const sMKConic3* conic, sMKPoint3* out);
MK_EXPORT int MKGetParameterFromConicPoint3(const sMKPoint3* point, const sMKConic3* conic, sMKConicParameter3* out);

/* Subsets and circle arcs. */
MK_EXPORT sMKConicSubset2* MKCreateConicSubset2(void);
MK_EXPORT sMKConicSubset3* MKCreateConicSubset3(void);
MK_EXPORT int MKSetToFullConicSubset2(sMKConicSubset2* subset);
MK_EXPORT int MKSetToFullConicSubset3(sMKConicSubset3* subset);
/* 1 inside, 0 outside or on an edge the subset does not have. */
MK_EXPORT int MKIsParameterInConicSubset3(const sMKConicParameter3* parameter, const sMKConic3* conic, const sMKConicSubset3* subset);
/* 1 with the parameter inside, or moved to the end of a subset interval nearest in space. */
MK_EXPORT int MKProjectParameterOnConicSubset3(sMKConicParameter3* parameter, const sMKConicSubset3* subset, const sMKConic3* conic);
MK_EXPORT int MKGetParameterFromCircleArcPoint3(const sMKConic3* conic, const sMKConicSubset3* subset, const sMKPoint3* point, sMKCircleArcParameter3* out);
MK_EXPORT int MKGetPointFromCircleArcParameter3(const sMKCircleArcParameter3* parameter, const sMKConic3* conic, const sMKConicSubset3* subset, const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPoint3* out);
/* The angle of the arcs a circle's subset covers, each counterclockwise about the conic's
   orientation; in degrees when degrees is set. 0 for a conic that is no circle. */
MK_EXPORT int MKGetAngleByCircleArc3(const sMKConic3* conic, const sMKConicSubset3* subset, bool degrees, sMKReal* out);
/* 1 with three points a third of the circumference apart; 0 for a conic that is no circle. */
MK_EXPORT int MKGetThreePointsOnCircleConic3(const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second, sMKPoint3* third);

/* Measures. */
MK_EXPORT int MKGetLengthOfConic3(const sMKConic3* conic, sMKReal* out);
MK_EXPORT int MKGetLengthOfConicArc3(const sMKConic3* conic, const sMKConicSubset3* subset, sMKReal* out);
MK_EXPORT int MKGetPointOnConicFromPointAndArcLength3(const sMKConic3* conic, const sMKPoint3* start, const sMKReal* length, sMKPoint3* out);
/* The value is set to 0 before anything else. */
MK_EXPORT int MKGetAreaOfConic3(const sMKConic3* conic, sMKReal* out);

/* Constructions: 1 defined, 0 not (the output may then be partly written), -1 for a bad handle.
   Five points with three on one line give the pair of lines; circles through points of one line,
   and about a centre at infinity, give that line. A space conic's orientation (its normal) comes
   from the support plane when there is one; a null support plane of an SP function is a bad
   handle. The circle arc runs from a to b through c. */
MK_EXPORT int MKGetConicByFivePoints2(const sMKPoint2* a, const sMKPoint2* b, const sMKPoint2* c, const sMKPoint2* d, const sMKPoint2* e, sMKConic2* out);
MK_EXPORT int MKGetConicByFiveLines2(const sMKLine2* a, const sMKLine2* b, const sMKLine2* c, const sMKLine2* d, const sMKLine2* e, sMKConic2* out);
MK_EXPORT int MKGetConicByFiveCoplanarPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, const sMKPoint3* e, sMKConic3* out);
MK_EXPORT int MKGetConicByFiveCoplanarPointsSP3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, const sMKPoint3* e, const sMKPlane3* support, sMKConic3* out);
MK_EXPORT int MKGetConicByFiveCoplanarLines3(const sMKLine3* a, const sMKLine3* b, const sMKLine3* c, const sMKLine3* d, const sMKLine3* e, sMKConic3* out);
MK_EXPORT int MKGetConicByFiveCoplanarLinesSP3(const sMKLine3* a, const sMKLine3* b, const sMKLine3* c, const sMKLine3* d, const sMKLine3* e, const sMKPlane3* support, sMKConic3* out);
MK_EXPORT int MKGetCircleByThreePoints2(const sMKPoint2* a, const sMKPoint2* b, const sMKPoint2* c, sMKConic2* out);
MK_EXPORT int MKGetCircleByCenterAndPoint2(const sMKPoint2* centre, const sMKPoint2* point, sMKConic2* out);
MK_EXPORT int MKGetCircleByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKConic3* out);
MK_EXPORT int MKGetCircleByThreePointsSP3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPlane3* support, sMKConic3* out);
MK_EXPORT int MKGetCircleArcByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPlane3* support, sMKConic3* out, sMKConicSubset3* arc);
MK_EXPORT int MKGetCircleOnPlaneByCenterAndPoint3(const sMKPlane3* plane, const sMKPoint3* centre, const sMKPoint3* point, sMKConic3* out);
/* 0 for a radius that is negative or zero at the kernel's precision. */
MK_EXPORT int MKGetCircleOnPlaneByCenterAndRadius3(const sMKPlane3* plane, const sMKPoint3* centre, const sMKReal* radius, sMKConic3* out);
MK_EXPORT int MKGetCircleByAxisAndPoint3(const sMKLine3* axis, const sMKPoint3* point, sMKConic3* out);
/* The image by the transformation: its frame mapped, its normal mapped as a direction and not
   rescaled; 0 when the frame's images lie on one line. The destination may be the source. */
MK_EXPORT int MKGetConicImage3(const sMKTransfo3* transformation, const sMKConic3* source, sMKConic3* destination);

/* Read off a space conic: its plane turned to agree with the conic's orientation, its origin
   (the first frame point as stored, 1), its centre (possibly at infinity), its affine kind (2
   ellipse, 3 parabola, 4 hyperbola, 5 two lines, 6 one line, 7 circle; -1 when it cannot be
   told) and a circle's radius (0, with the real untouched, for any other conic). */
MK_EXPORT int MKGetPlaneOfConic3(const sMKConic3* conic, sMKPlane3* out);
MK_EXPORT int MKGetOriginOfConic3(const sMKConic3* conic, sMKPoint3* out);
MK_EXPORT int MKGetCenterOfConic3(const sMKConic3* conic, sMKPoint3* out);
MK_EXPORT int MKGetAffineKindOfConic3(const sMKConic3* conic);
MK_EXPORT int MKGetRadiusOfCircle3(const sMKConic3* conic, sMKReal* out);

/* Incidence. A plane conic's polar and pole need a proper conic; a space conic's, a point or
   line in the conic's plane. */
MK_EXPORT int MKIsPointOnConic2(const sMKPoint2* point, const sMKConic2* conic);
MK_EXPORT int MKIsPointOnConic3(const sMKPoint3* point, const sMKConic3* conic);
MK_EXPORT int MKGetPolarLineByPointAndConic2(const sMKPoint2* point, const sMKConic2* conic, sMKLine2* out);
MK_EXPORT int MKGetPolarPointByLineAndConic2(const sMKLine2* line, const sMKConic2* conic, sMKPoint2* out);
MK_EXPORT int MKGetPolarLineByPointAndConic3(const sMKPoint3* point, const sMKConic3* conic, sMKLine3* out);
MK_EXPORT int MKGetPolarPointByLineAndConic3(const sMKLine3* line, const sMKConic3* conic, sMKPoint3* out);
MK_EXPORT int MKGetPointsByLineAndConic2(const sMKLine2* line, const sMKConic2* conic, sMKPoint2* first, sMKPoint2* second);
MK_EXPORT int MKGetPointsByLineAndConic3(const sMKLine3* line, const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second);
/* 0 also when the plane is the conic's plane or parallel to it. */
MK_EXPORT int MKGetPointsByPlaneAndConic3(const sMKPlane3* plane, const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second);
MK_EXPORT int MKGetPointsByTwoCoplanarCircles3(const sMKConic3* a, const sMKConic3* b, sMKPoint3* first, sMKPoint3* second);

/* Clipping to the view (0, -1) and picking (1 picked, 0 not). The plane conic's pick reads the
   ray's origin (x, y) and writes the squared distance of a proper conic's point, the plain
   distance of a line's; after 0 the parameter may have been changed. */
MK_EXPORT int MKClipConicSubset2(sMKConicSubset2* subset, const sMKConic2* conic, const sMKTransfo2* view);
MK_EXPORT int MKClipConicSubset3(sMKConicSubset3* subset, const sMKConic3* conic, const sMKTransfo3* view);
/* Drawing: every interval of the subset as an arc of the conic, 0; -1 for a null device or a bad
   handle. A plane conic's arc is one primitive of cubic control polygons (four points a piece),
   sent whatever the device's flags. */
MK_EXPORT int MKDiscretizeGraphicConic2(const sMKConicSubset2* subset, const sMKConic2* conic, const MKGraphicDevice* device);
MK_EXPORT int MKDiscretizeGraphicConic3(const sMKConicSubset3* subset, const sMKConic3* conic, const MKGraphicDevice* device);
MK_EXPORT int MKPickPointOnConic2(const sMKConic2* conic, sMKPickingRay* ray, sMKConicParameter2* out);
MK_EXPORT int MKPickPointOnConic3(const sMKConic3* conic, sMKPickingRay* ray, sMKConicParameter3* out);

/* Text of a space conic: "(" kind "," and twelve numbers ")", the frame of a pair of lines or a
   line, three elements of a proper conic, which is fitted again through five of its points when
   read. The writer sends one piece, empty for a conic it cannot write, and answers 0, or -1 for a
   bad handle or a number that is not finite. The reader answers 0 with *end past the ")", also
   when the conic then cannot be rebuilt (its kind is negative when its points make no conic),
   or -1 with *end at the text and the conic as it was. */
MK_EXPORT int MKSerializeConic3(const sMKConic3* conic, sMKOutStream* out);
MK_EXPORT int MKParseConic3(sMKConic3* conic, const wchar_t* text, const wchar_t** end);

#endif
