/* Records of the geometry module's object kinds as the rest of the system reads them: the info
   records that a kind answers (a kind with several kernel handles keeps its rep in the same
   record) and the argument records of the kinds' messages; the input, picking and drawing
   records they read are the engine's (de-records.h). A handle handed out in an info record stays the
   answering object's own: readers never destroy it. */
#ifndef KX3DE_DE_GEOMETRY_RECORDS_H
#define KX3DE_DE_GEOMETRY_RECORDS_H

#include "de/de.h"

/* Subline codes, as the kernel's subline constructions answer them. */
enum DESublineType {
    DE_SUBLINE_POINT = 1, /* a segment whose two ends coincide */
    DE_SUBLINE_SEGMENT = 2,
    DE_SUBLINE_RAY = 3,
    DE_SUBLINE_LINE = 4,
    DE_SUBLINE_VECTOR = 5,
    DE_SUBLINE_NULL_VECTOR = 6
};

/* get_subline3_info (5064): rep of subline3, also answered by line3 (subset null, type 4) and
   vector3. vertices holds nVertices end points: a segment's two ends, a ray's origin. */
typedef struct DESubline3Info {
    sMKLine3* line;
    sMKLineSubset3* subset;
    int type;
    int subtypeMask;
    int nVertices;
    sMKPoint3** vertices;
} DESubline3Info;

/* Subplane codes, as the kernel's plane-subset constructions answer them; 6 is a whole plane. */
enum DESubplaneType {
    DE_SUBPLANE_HALF_PLANE = 1,
    DE_SUBPLANE_SECTOR = 2,
    DE_SUBPLANE_TRIANGLE = 3,
    DE_SUBPLANE_CONVEX_POLYGON = 4,
    DE_SUBPLANE_POLYGON = 5,
    DE_SUBPLANE_PLANE = 6
};

/* get_subplane3_info (5065): rep of subplane3, also answered by plane3 (subset null, type 6).
   symbol is {0, 0} for every region that is not a regular polygon. */
typedef struct DESubplane3Info {
    sMKPlane3* plane;
    sMKPlaneSubset3* subset;
    int type;
    int subtypeMask;
    MKRegularPolygonSymbol symbol;
} DESubplane3Info;

/* Conic codes: 2 to 6 are the affine kinds, 1 a circle made by a general conic construction, 7 a
   conic made as a circle; 0 and any other value are not classified. */
enum DEConicType {
    DE_CONIC_CIRCULAR = 1,
    DE_CONIC_ELLIPSE = 2,
    DE_CONIC_PARABOLA = 3,
    DE_CONIC_HYPERBOLA = 4,
    DE_CONIC_TWO_LINES = 5,
    DE_CONIC_ONE_LINE = 6,
    DE_CONIC_CIRCLE = 7
};

/* get_conic3_info (5053): rep of conic3; the plane is the conic's own. */
typedef struct DEConic3Info {
    sMKConic3* conic;
    sMKPlane3* plane;
    int type;
    int subtypeMask;
} DEConic3Info;

/* get_subconic3_info (5063), answered by conic3 and subconic3. arcType is 1 for an arc of a
   circle. A circle arc holds its start, a point it passes through and its end as its three
   vertices; a whole conic holds none. */
typedef struct DESubconic3Info {
    sMKConic3* conic;
    sMKConicSubset3* subset;
    int type;
    int arcType;
    int subtypeMask;
    int nVertices;
    sMKPoint3** vertices;
} DESubconic3Info;

/* Polynet codes, from the kernel's net kind codes; 6 a net folded by a folding relation. */
enum DEPolynetType {
    DE_POLYNET_FLAT = 1,
    DE_POLYNET_TETRAHEDRON = 2,
    DE_POLYNET_BOX = 3,
    DE_POLYNET_CONVEX = 4,
    DE_POLYNET_FOLDED = 6
};

/* get_polynet3_info (5060): rep of polynet3. Unlike the other info records the type comes first.
   symbol names a reference polyhedron (1 to 24), 0 none. */
typedef struct DEPolynet3Info {
    int type;
    sMKNet3* handle;
    int symbol;
} DEPolynet3Info;

/* A folded polynet's net, the folding context of the relation that folds it, and that relation. */
typedef struct DEPolynet3FoldingInfo {
    sMKNet3* net;
    sMKNetFoldingContext3* foldingContext;
    sDEObject* relation;
} DEPolynet3FoldingInfo;

/* Quadric codes; 1 and 3 are bounded and, with spheres, have an area and a volume. */
enum DEQuadricType {
    DE_QUADRIC_CONE = 1,
    DE_QUADRIC_CYLINDER = 2,
    DE_QUADRIC_BOUNDED_CYLINDER = 3,
    DE_QUADRIC_SPHERE = 4,
    DE_QUADRIC_ONE_PLANE = 6
};

/* get_quadric3_info (5061): rep of quadric3. Codes 1 to 3 use axis, subset and plane (the plane
   of a cone's base), code 1 also vertex (the apex). */
typedef struct DEQuadric3Info {
    sMKQuadric3* quadric;
    int type;
    sMKLine3* axis;
    sMKLineSubset3* subset;
    sMKPoint3* vertex;
    sMKPlane3* plane;
} DEQuadric3Info;

/* get_vector3_info: rep of vector3; the subset is the segment from the origin pt to the tip. type
   is 5 or 6 once set. */
typedef struct DEVector3Info {
    sMKVector3* vec;
    sMKPoint3* pt;
    sMKLine3* line;
    sMKLineSubset3* subset;
    int type;
} DEVector3Info;

/* query_compatible_subtype (2011). */
typedef struct DEQueryCompatibleSubtype {
    sDEObject* other;
} DEQueryCompatibleSubtype;

/* compute_length3 (5023), compute_area3 (5021), compute_volume3 (5024). */
typedef struct DEComputeLength3 {
    sMKReal* length;
} DEComputeLength3;

typedef struct DEComputeArea3 {
    int mode;
    sMKReal* area;
} DEComputeArea3;

typedef struct DEComputeVolume3 {
    int mode;
    sMKReal* volume;
} DEComputeVolume3;

/* apply_transfo3 (5005) and apply_inversion3 (5004): the image goes into the target's value. */
typedef struct DEApplyTransfo3 {
    sMKTransfo3* transfo;
    sDEObject* target;
} DEApplyTransfo3;

typedef struct DEApplyInversion3 {
    sMKReal* parameter;
    sMKPoint3* center;
    sDEObject* target;
} DEApplyInversion3;

/* compute_distance3 (5022): the nearest points of the two objects and their distance. */
typedef struct DEComputeDistance3 {
    sDEObject* other;
    sMKPoint3* point;
    sMKPoint3* otherPoint;
    sMKReal* distance;
} DEComputeDistance3;

/* get_dilation_factor (5054). */
typedef struct DEGetDilationFactor {
    sDEObject* center;
    sDEObject* reference;
    sMKReal* factor;
} DEGetDilationFactor;

/* get_distance_mark3_info (5055) and set_distance_mark3_info (5245): rep of distance_mark3. The
   two anchors are the nearest points of the measured objects (anchor0 on the first), affine; the
   offset moves the dimension line off the segment between them and is the mark's own, whatever a
   sender writes there. */
typedef struct DEDistanceMark3Info {
    double anchor0[3];
    double anchor1[3];
    double offset[3];
} DEDistanceMark3Info;

/* get_angle_mark3_info (5051) and set_angle_mark3_info (5242): rep of angle_mark3. The end of the
   first arm, a point on the bisector and the end of the second arm, affine; right draws the
   right-angle square whose corner opposite the vertex is the bisector point, else the arc through
   the three. */
typedef struct DEAngleMark3Info {
    bool right;
    double firstArm[3];
    double bisector[3];
    double secondArm[3];
} DEAngleMark3Info;

/* get_variable_name (2036): the name of inputObject as an expression input goes to result. */
typedef struct DEGetVariableName {
    sDEObject* inputObject;
    sDEOutStream* result;
} DEGetVariableName;

/* set_fpis_creation_info (5246): how a pick ray places a free point in space. Horizontal
   placement puts it on the plane at height z, vertical placement on the vertical line through
   (x, y); option snaps each coordinate to a multiple of 0.5. */
typedef struct DEPointInSpaceInfo {
    double x, y, z;
    bool vertical;
    bool option;
} DEPointInSpaceInfo;

/* set_pointhint_info (5248): where a point hint shows a point (affine coordinates) and the radius
   of its ring of grid marks. */
typedef struct DEPointhintInfo {
    double x, y, z;
    double radius;
} DEPointhintInfo;

/* set_arrowhint_info (5243): the place of an arrow hint (affine coordinates) and the direction it
   shows. */
typedef struct DEArrowhintInfo {
    double position[3];
    double direction[3];
} DEArrowhintInfo;

/* A free lens's zoom drag, from press to release, in the manipulator input's state. The view
   sets reanchor before each drag step: 0 when the lens took the step before, so that the drag
   goes on from the anchor; otherwise the lens anchors afresh where the pointer is. */
typedef struct LensManipulatorData {
    int reanchor;
    int anchorX, anchorY;
    double val;
} LensManipulatorData;

/* A crystal ball's drag, from press to release, in the manipulator input's state. The view sets
   handled before each drag step: 1 when the ball took the step before; otherwise the ball
   anchors afresh. kind is the drag so far: -1 none yet, 0 turning, 1 panning; the anchor holds
   the pointer, the angles (degrees) and the panning where the drag of that kind started. */
typedef struct ProjManipulatorData {
    int handled;
    int anchorX, anchorY;
    int kind;
    double azimuth;
    double elevation;
    double panningX, panningY;
} ProjManipulatorData;

#endif
