/* Polyhedral nets: a net is a list of planar polygon faces, each placed in space by its own
   mapping, whose edges may be glued in pairs; folding changes the placements, never the shapes.
   A folding context is a tree of hinges rooted at one face with an opening per hinge (1 flat,
   0 folded as the solid). Faces are named by their position in the net, edges and vertices by
   their position in their face; a face index of -1 stands for the net's reference face. */
#ifndef KX3MK_MK_NETS_H
#define KX3MK_MK_NETS_H

#include <stdbool.h>
#include <stddef.h>

#include "mk-base.h"
#include "mk-graphic-device.h"
#include "mk-text.h"

/* A face and a vertex or edge of it; element -1 after a face pick names the face itself. */
typedef struct sMKNetElement {
    int face;
    int element;
} sMKNetElement;

/* A hinge: the child face and its edge, the parent face and the twin edge, the hinge's angle
   (current out of picking, wanted into an update), where a picked point lies along the edge and
   how far from its line, the edge's homogeneous ends and the parent face's normal times its
   scale. */
typedef struct sMKNetFoldingEdge {
    int face;
    int edge;
    int parentFace;
    int parentEdge;
    double angle;
    double foldedAngle;
    double along;
    double distance;
    double start[4];
    double end[4];
    double normal[3];
} sMKNetFoldingEdge;

/* One of the named reference solids, id 1 to 24. */
typedef struct MKReferencePolyhedronSymbol {
    int id;
} MKReferencePolyhedronSymbol;

MK_EXPORT sMKNet3* MKCreateNet3(void);
MK_EXPORT int MKCopyNet3(const sMKNet3* source, sMKNet3* destination);
MK_EXPORT int MKDestroyNet3(sMKNet3* net);
MK_EXPORT int MKGetNetNFaces(const sMKNet3* net);
MK_EXPORT int MKGetNetReferenceFace3(const sMKNet3* net);
MK_EXPORT int MKSetNetReferenceFace3(sMKNet3* net, int face);
MK_EXPORT int MKGetNetFaceSymbol(const sMKNet3* net, int face, MKRegularPolygonSymbol* symbol);
MK_EXPORT int MKGetNetImage3(const sMKTransfo3* transformation, const sMKNet3* source, sMKNet3* destination);
MK_EXPORT int MKDiscretizeGraphicNet3(const sMKNet3* net, const MKGraphicDevice* device);
MK_EXPORT int MKSerializeNet3(const sMKNet3* net, sMKOutStream* out);
MK_EXPORT int MKParseNet3(sMKNet3* net, const wchar_t* text, const wchar_t** end);

/* Queries: 1 found, 0 not (an index out of range), -1 error. The vertex is scaled to unit length,
   the edge's ends are as the face holds them. The unique vertices are the corners told apart by
   the gluing: the answer is their count, the first n of them are written. */
MK_EXPORT int MKGetNetVertex3(const sMKNet3* net, int face, int vertex, sMKPoint3* point);
MK_EXPORT int MKGetNetEdgeVertices3(const sMKNet3* net, int face, int edge, sMKPoint3* start, sMKPoint3* end);
MK_EXPORT int MKGetNetEdge3(const sMKNet3* net, int face, int edge, sMKLine3* line, sMKLineSubset3* subset);
MK_EXPORT int MKGetNetFace3(const sMKNet3* net, int face, sMKPlane3* plane, sMKPlaneSubset3* subset, int* kind, MKRegularPolygonSymbol* symbol);
MK_EXPORT int MKGetNetUniqueVertices(const sMKNet3* net, int n, sMKPoint3* const* points);
MK_EXPORT int MKGetNearestNetVertex3(const sMKNet3* net, const sMKPoint3* point, sMKNetElement* element);
MK_EXPORT int MKGetNearestNetEdge3(const sMKNet3* net, const sMKPoint3* a, const sMKPoint3* b, sMKNetElement* element);

/* Picking under a ray: kind 1 vertex, 2 edge, 3 nearest face, 4 farthest face; the ray's distance
   and depth are lowered to those of the element picked. 1 picked, 0 not, -1 error. */
MK_EXPORT int MKPickNetElement3(const sMKNet3* net, int kind, sMKPickingRay* ray, sMKNetElement* element);
MK_EXPORT int MKPickNetFaceElement3(const sMKNet3* net, int kind, sMKPickingRay* ray, sMKNetElement* element);
MK_EXPORT int MKPickNetFoldingEdge3(const sMKNet3* net, sMKPickingRay* ray, sMKNetFoldingEdge* edge);

/* Measures (mode 0; the volume's mode 1 always computes it from the faces): 1 with the value,
   0 for an area reaching infinity, -1 error. */
MK_EXPORT int MKGetAreaOfPolynet3(const sMKNet3* net, int mode, sMKReal* area);
MK_EXPORT int MKGetVolumeOfPolynet3(const sMKNet3* net, int mode, sMKReal* volume);

/* Keeps the part of a closed net on the point's side of the plane and closes it by a cap face,
   which becomes the reference face: 1 when faces remain, 0 when none do or nothing was cut (an
   open net, a point at infinity or on the plane), -1 error. */
MK_EXPORT int MKIntersectNetWithHalfSpace3(sMKNet3* net, const sMKPlane3* plane, const sMKPoint3* point);

MK_EXPORT sMKNetFoldingContext3* MKCreateNetFoldingContext3(void);
MK_EXPORT int MKCopyNetFoldingContext3(const sMKNetFoldingContext3* source, sMKNetFoldingContext3* destination);
MK_EXPORT int MKDestroyNetFoldingContext3(sMKNetFoldingContext3* context);
MK_EXPORT int MKGetNetFoldingContextFromFace3(const sMKNet3* net, int face, double opening, sMKNetFoldingContext3* context);
MK_EXPORT int MKUpdateNetFoldingContextGlobal3(const sMKNet3* net, double opening, sMKNetFoldingContext3* context);
MK_EXPORT int MKUpdateNetFoldingContextEdge3(const sMKNet3* net, const sMKNetFoldingEdge* edge, sMKNetFoldingContext3* context);
/* The context comes first here: it is the net that is changed. 6 folded, 0 when the context does
   not describe a complete folding of this net. */
MK_EXPORT int MKOperateNetFoldingContext3(const sMKNetFoldingContext3* context, sMKNet3* net);
MK_EXPORT int MKGetNetFoldingContextFirstFixedFace3(const sMKNetFoldingContext3* context, double* opening);
MK_EXPORT int MKSetNetFoldingContextMappingToIdentity3(sMKNetFoldingContext3* context);
MK_EXPORT int MKSetNetFoldingContextMappingFromFaceMapping3(const sMKNet3* net, int face, sMKNetFoldingContext3* context);
MK_EXPORT int MKSetNetFoldingContextDoubleTranslation3(const double translation[3], sMKNetFoldingContext3* context);
MK_EXPORT int MKGetNetFoldingContextDoubleTranslation3(const sMKNetFoldingContext3* context, double translation[3]);
MK_EXPORT int MKSerializeNetFoldingContext3(const sMKNetFoldingContext3* context, sMKOutStream* out);
MK_EXPORT int MKParseNetFoldingContext3(sMKNetFoldingContext3* context, const wchar_t* text, const wchar_t** end);

/* Solids: the convex hull of points (a tetrahedron of four), a prism over a polygon and a vector,
   a pyramid over a polygon and an apex, and the axis-parallel box of two opposite corners. Each
   clears the net first and answers its net kind: 1 flat (the two sides of a polygon),
   2 tetrahedron, 3 box, 4 convex solid, 5 solid with non-convex caps; 0 undefined; -1 error. */
MK_EXPORT int MKGetConvexHullByNPoints3(int n, const sMKPoint3* const* points, sMKNet3* net);
MK_EXPORT int MKGetTetrahedronByFourPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, sMKNet3* net);
MK_EXPORT int MKGetPrismByPolygonAndVector3Ex(int n, const sMKPoint3* const* points, const sMKVector3* vector, bool convex, sMKNet3* net);
MK_EXPORT int MKGetPrismByPolygonAndVector3(int n, const sMKPoint3* const* points, const sMKVector3* vector, sMKNet3* net);
MK_EXPORT int MKGetPyramidByPolygonAndPoint3(int n, const sMKPoint3* const* points, const sMKPoint3* apex, bool convex, sMKNet3* net);
MK_EXPORT int MKGetXYZBoxByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKNet3* net);

/* The solid's short name ("tetra" … "sn-dodeca-b"); the net of the eleven solids that have one,
   folded closed with edges of length 5: 4 convex, 5 star, 0 no net. */
MK_EXPORT int MKParseReferencePolyhedronSymbol(MKReferencePolyhedronSymbol* symbol, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKSerializeReferencePolyhedronSymbol(const MKReferencePolyhedronSymbol* symbol, sMKOutStream* out);
MK_EXPORT int MKGetReferencePolyhedron3(const MKReferencePolyhedronSymbol* symbol, sMKNet3* net);

#endif
