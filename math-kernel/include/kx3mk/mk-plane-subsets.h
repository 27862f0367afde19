/* Plane subsets: the region of a plane that an object shows (the whole plane, a half-plane, an
   angular sector, a polygon, or what clipping leaves of one), always read together with its
   plane. Polygons keep their vertices in order: side k runs from vertex k to vertex k + 1, the
   last side back to vertex 0. A construction that answers 0 may leave its plane and subset
   partly written. */
#ifndef KX3MK_MK_PLANE_SUBSETS_H
#define KX3MK_MK_PLANE_SUBSETS_H

#include "mk-base.h"
#include "mk-graphic-device.h"

/* What a plane subset holds: the kind a polygon construction answers and keeps in the subset,
   and the codes of the half-plane and sector constructions. */
typedef enum MKSubplaneTypes {
    kMKSubplaneFull = 0,
    kMKSubplaneHalfPlane = 1,
    kMKSubplaneSector = 2,
    kMKSubplaneTriangle = 3,
    kMKSubplaneConvexPolygon = 4,
    kMKSubplanePolygon = 5
} MKSubplaneTypes;

MK_EXPORT int MKSetToFullPlaneSubset3(sMKPlaneSubset3* subset);
MK_EXPORT int MKClipPlaneSubset3(sMKPlaneSubset3* subset, const sMKPlane3* plane, const sMKTransfo3* view);
MK_EXPORT int MKDiscretizeGraphicPlane3(const sMKPlaneSubset3* subset, const sMKPlane3* plane, const MKGraphicDevice* device);
MK_EXPORT int MKGetAreaOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int mode, sMKReal* area);
MK_EXPORT int MKGetLengthOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKReal* length);
MK_EXPORT int MKGetNumberOfSubplaneVertices3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int* count);
MK_EXPORT int MKGetSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index, sMKPoint3* vertex);
MK_EXPORT int MKGetCoordinatesOfSubplaneVertices3(int n, const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKPoint3** vertices);
MK_EXPORT int MKGetSubplaneXYZBoundingBox(const sMKPlane3* plane, const sMKPlaneSubset3* subset, double* min, double* max);
MK_EXPORT int MKGetNearestSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKPoint3* point, int* vertex);
MK_EXPORT int MKGetSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index, sMKLine3* line, sMKLineSubset3* side);
MK_EXPORT int MKGetNearestSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, const sMKPoint3* a, const sMKPoint3* b, int* edge);
MK_EXPORT int MKPickSubplaneElement3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int which, sMKPickingRay* ray, int* index);
MK_EXPORT int MKIsParameterInPlaneSubset3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane, const sMKPlaneSubset3* subset);
MK_EXPORT int MKProjectParameterOnPlaneSubset3(sMKPlaneParameter3* parameter, const sMKPlaneSubset3* subset, const sMKPlane3* plane);
MK_EXPORT int MKGetHalfPlaneByLineAndPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* plane, sMKPlaneSubset3* subset);
MK_EXPORT int MKGetSectorByThreePoints3(const sMKPoint3* apex, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* plane, sMKPlaneSubset3* subset);
MK_EXPORT int MKGetTriangleByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* plane, sMKPlaneSubset3* subset, MKRegularPolygonSymbol* symbol);
MK_EXPORT int MKGetPolygonByNPoints3(int n, const sMKPoint3* const* points, sMKPlane3* plane, sMKPlaneSubset3* subset, MKRegularPolygonSymbol* symbol);
MK_EXPORT int MKGetRegularPolygonOnPlaneByCenterAndPoint3(const MKRegularPolygonSymbol* symbol, const sMKPlane3* support, const sMKPoint3* center, const sMKPoint3* vertex, sMKPlane3* plane, sMKPlaneSubset3* subset);
MK_EXPORT int MKGetRegularPolygonByAxisAndPoint3(const MKRegularPolygonSymbol* symbol, const sMKLine3* axis, const sMKPoint3* vertex, sMKPlane3* plane, sMKPlaneSubset3* subset);

#endif
