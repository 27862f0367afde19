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

#endif
