/* Sublines: segments, rays, whole lines and any union of parameter intervals of a line. A line
   subset holds only the intervals; every function that turns them into points takes the line
   as a further argument. A new subset is full. Subsets read the line topology that the library
   start builds, so they are created after MKInitLibraryInternal and destroyed before
   MKFreeLibraryInternal. Copy and destroy are in mk-curve-subsets.h.
   Argument orders are irregular: clipping and drawing take the subset first, the measures the
   line first, and the projection of a parameter takes the subset before the line.
   Ends, centre and origin are written scaled to unit length. */
#ifndef KX3MK_MK_SUBLINES_H
#define KX3MK_MK_SUBLINES_H

#include "mk-base.h"
#include "mk-graphic-device.h"

MK_EXPORT sMKLineSubset2* MKCreateLineSubset2(void);
MK_EXPORT sMKLineSubset3* MKCreateLineSubset3(void);
MK_EXPORT int MKSetToFullLineSubset2(sMKLineSubset2* subset);
MK_EXPORT int MKSetToFullLineSubset3(sMKLineSubset3* subset);

/* Cut the subset to the view square or cube; the view's matrix is handed on unchanged. 0, -1. */
MK_EXPORT int MKClipLineSubset2(sMKLineSubset2* subset, const sMKLine2* line, const sMKTransfo2* view);
MK_EXPORT int MKClipLineSubset3(sMKLineSubset3* subset, const sMKLine3* line, const sMKTransfo3* view);
/* 0, -1; a null device gives -1 whatever the handles. */
MK_EXPORT int MKDiscretizeGraphicLine2(const sMKLineSubset2* subset, const sMKLine2* line, const MKGraphicDevice* device);
MK_EXPORT int MKDiscretizeGraphicLine3(const sMKLineSubset3* subset, const sMKLine3* line, const MKGraphicDevice* device);

/* 1 with the length; 0, the Real untouched, when the subline is unbounded or the subset null. */
MK_EXPORT int MKGetLengthOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKReal* length);
/* 1 with the finite end of a ray; 0 otherwise, the output then possibly holding an end. */
MK_EXPORT int MKGetOriginOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* origin);
/* 1 with both ends of a subline made of one stretch, in order; the ends of a ray include its
   point at infinity, and those of the whole line are its junction point twice. */
MK_EXPORT int MKGetEndpointsOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* first, sMKPoint3* second);
MK_EXPORT int MKGetEndpointsOfSubline2(const sMKLine2* line, const sMKLineSubset2* subset, sMKPoint2* first, sMKPoint2* second);
/* 1 with the centre of mass, or the point at infinity of an unbounded subline; 0 for an empty
   or zero-length subline. */
MK_EXPORT int MKGetIsobarycenterOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* center);

/* 1 inside or on the boundary, 0 outside. */
MK_EXPORT int MKIsParameterInLineSubset3(const sMKLineParameter3* parameter, const sMKLine3* line, const sMKLineSubset3* subset);
/* 1 with the parameter inside the subline, moved to the nearest finite end when it was outside. */
MK_EXPORT int MKProjectParameterOnLineSubset3(sMKLineParameter3* parameter, const sMKLineSubset3* subset, const sMKLine3* line);

/* 3 ray, 2 segment, 1 a segment of two equal points (nothing written), 0 undefined: a point at
   infinity, or a ray of two equal points. */
MK_EXPORT int MKGetRayByTwoPoints3(const sMKPoint3* origin, const sMKPoint3* through, sMKLine3* line, sMKLineSubset3* subset);
MK_EXPORT int MKGetSegmentByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* line, sMKLineSubset3* subset);
MK_EXPORT int MKGetSegmentByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* line, sMKLineSubset3* subset);

#endif
