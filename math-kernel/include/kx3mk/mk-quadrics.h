/* Quadric surfaces: spheres, cones and cylinders, pairs of planes and planes. A new Quadric3
   has both bounding planes (0, 0, 0, 1) and its other numbers unset; a new QuadricParameter3
   holds unset numbers. Create, copy and destroy of quadric subsets are in mk-surface-subsets.h,
   copy and destroy of quadric parameters in mk-parameters.h. The measures pass on 1 with the
   measure, 0 with the largest double for an unbounded quadric, and a negative code when it
   cannot be computed; the intersection answers how many points it wrote, in order. */
#ifndef KX3MK_MK_QUADRICS_H
#define KX3MK_MK_QUADRICS_H

#include "mk-base.h"
#include "mk-graphic-device.h"

MK_EXPORT sMKQuadric3* MKCreateQuadric3(void);
MK_EXPORT sMKQuadricParameter3* MKCreateQuadricParameter3(void);
MK_EXPORT int MKCopyQuadric3(const sMKQuadric3* source, sMKQuadric3* destination);
MK_EXPORT int MKDestroyQuadric3(sMKQuadric3* quadric);

/* Constructions: 1 defined, 0 not (the output may then be partly written), -1 for a bad handle.
   The plane section is 0 where the plane meets the quadric in no curve. The sphere through four
   points answers 0 when they are coplanar (the quadric then holds their plane) and -1 for a
   point at infinity; the sphere from a centre and a point 0 when it degenerates into a plane
   and -1 for two equal points. A sphere's radius must be above 0. */
MK_EXPORT int MKGetConicByQuadricAndPlane3(const sMKQuadric3* quadric, const sMKPlane3* plane, sMKConic3* out);
MK_EXPORT int MKGetCircleByTwoSpheres3(const sMKQuadric3* first, const sMKQuadric3* second, sMKConic3* out);
MK_EXPORT int MKGetSphereByFourPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, sMKQuadric3* out);
MK_EXPORT int MKGetSphereByCenterAndPoint3(const sMKPoint3* centre, const sMKPoint3* point, sMKQuadric3* out);
MK_EXPORT int MKGetSphereByCenterAndRadius3(const sMKPoint3* centre, const sMKReal* radius, sMKQuadric3* out);
MK_EXPORT int MKGetConeByConicAndPoint3(const sMKConic3* base, const sMKPoint3* apex, sMKQuadric3* out);
MK_EXPORT int MKGetCylinderProductOfConicByLine3(const sMKConic3* base, const sMKLine3* line, sMKQuadric3* out);
MK_EXPORT int MKGetCylinderProductOfConicByVector3(const sMKConic3* base, const sMKVector3* vector, sMKQuadric3* out);
MK_EXPORT int MKGetCylinderBySegmentAndPoint3(const sMKLine3* axis, const sMKLineSubset3* segment, const sMKPoint3* point, sMKQuadric3* out);
MK_EXPORT int MKGetCylinderByRayAndPoint3(const sMKLine3* axis, const sMKLineSubset3* ray, const sMKPoint3* point, sMKQuadric3* out);
MK_EXPORT int MKGetCylinderByAxisAndPoint3(const sMKLine3* axis, const sMKPoint3* point, sMKQuadric3* out);

/* Read off a quadric: its barycentre (a null subset for the whole quadric); a sphere's centre
   (x, y, z, 1) and radius in out[5] (1), a plane's coefficients (0), -1 for other kinds; the plane
   of a plane quadric (0 for any other). */
MK_EXPORT int MKGetQuadricBarycenter(const sMKQuadric3* quadric, const sMKQuadricSubset3* subset, sMKPoint3* out);
MK_EXPORT int MKGetSphereDoubleCoordinates3(const sMKQuadric3* quadric, double* out);
MK_EXPORT int MKGetPlaneOfDegeneratedQuadric3(const sMKQuadric3* quadric, sMKPlane3* out);

/* Points by parameter and back: 1, 0 (a face the quadric does not have, or a parameter outside
   [-1, 1]), -1. */
MK_EXPORT int MKGetPointFromQuadricParameter3(const sMKQuadricParameter3* parameter, const sMKQuadric3* quadric, sMKPoint3* out);
MK_EXPORT int MKGetParameterFromQuadricPoint3(const sMKPoint3* point, const sMKQuadric3* quadric, sMKQuadricParameter3* out);

MK_EXPORT int MKSetToFullQuadricSubset3(sMKQuadricSubset3* subset);
MK_EXPORT int MKGetAreaOfQuadric3(const sMKQuadric3* quadric, sMKReal* out);
MK_EXPORT int MKGetVolumeOfQuadric3(const sMKQuadric3* quadric, sMKReal* out);

/* The polar plane serves spheres and cones, the pole spheres only. */
MK_EXPORT int MKGetPolarPlaneByPointAndQuadric3(const sMKPoint3* point, const sMKQuadric3* quadric, sMKPlane3* out);
MK_EXPORT int MKGetPolarPointByPlaneAndQuadric3(const sMKPlane3* plane, const sMKQuadric3* quadric, sMKPoint3* out);
MK_EXPORT int MKGetPointsByLineAndQuadric3(const sMKLine3* line, const sMKQuadric3* quadric, sMKPoint3* first, sMKPoint3* second);

/* A quadric subset is never cut to the view: 0 with the subset unchanged. */
MK_EXPORT int MKClipQuadricSubset3(sMKQuadricSubset3* subset, const sMKQuadric3* quadric, const sMKTransfo3* view);
/* The inside triangles of every face drawn as patches of the quadric: 0, -1 for a null device or a
   bad handle. */
MK_EXPORT int MKDiscretizeGraphicQuadric3(const sMKQuadricSubset3* subset, const sMKQuadric3* quadric, const MKGraphicDevice* device);
MK_EXPORT int MKPickPointOnQuadric3(const sMKQuadric3* quadric, sMKPickingRay* ray, sMKQuadricParameter3* out);

/* The inversion of centre c and power k (the parameter's value) maps x to c + k(x - c)/|x - c|^2
   and a point at infinity to the centre: 1, 0 when k is zero or not a number, the centre lies at
   infinity or the point is the centre, -1. */
MK_EXPORT int MKGetPointImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKPoint3* source, sMKPoint3* out);
/* The images of circles, lines, planes and spheres by that inversion, rebuilt through the images
   of three or four of their points. A circle or a line: 1 for the image circle, 0 when the
   source is no circle or its image no circle (a circle or line through the centre maps to a
   line). A plane or a sphere: 0 when a point has no image, else the answer of
   MKGetSphereByFourPoints3 (0 with the plane for a plane through the centre), a sphere's
   negative answers as -1. -1 for a bad handle. */
MK_EXPORT int MKGetCircleImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKConic3* source, sMKConic3* image);
MK_EXPORT int MKGetLineImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKLine3* source, sMKConic3* image);
MK_EXPORT int MKGetPlaneImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKPlane3* source, sMKQuadric3* image);
MK_EXPORT int MKGetSphereImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKQuadric3* source, sMKQuadric3* image);

/* The image by a projective transformation: 1, 0 when undefined (the destination then partly
   written), -1 for a bad handle. A sphere maps to the sphere about the image of its centre
   through the image of one of its points, which is its true image for similitudes only. */
MK_EXPORT int MKGetQuadricImage3(const sMKTransfo3* transformation, const sMKQuadric3* source, sMKQuadric3* destination);

#endif
