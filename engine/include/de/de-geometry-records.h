/* Records of the geometry module's object kinds as the rest of the system reads them: the info
   records that a kind answers (a kind with several kernel handles keeps its rep in the same
   record), the argument records of the kinds' messages, and the records of the input, picking
   and drawing pipelines that the kinds read. A handle handed out in an info record stays the
   answering object's own: readers never destroy it. */
#ifndef KX3DE_DE_GEOMETRY_RECORDS_H
#define KX3DE_DE_GEOMETRY_RECORDS_H

#include "de/de.h"

#include <cstdint>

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
   circle. */
typedef struct DESubconic3Info {
    sMKConic3* conic;
    sMKConicSubset3* subset;
    int type;
    int arcType;
    int subtypeMask;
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

/* get_real_field (2055). status: 0 when the value was written, 2 when the object has none. */
typedef struct DEGetRealField {
    const wchar_t* name;
    sMKReal* value;
    int reserved[3];
    int status;
} DEGetRealField;

/* set_text_field (2150): the text typed for the named field. */
typedef struct DESetTextField {
    int index;
    const wchar_t* name;
    const wchar_t* prefix;
    int reserved[2];
    const wchar_t* text;
} DESetTextField;
typedef DESetTextField DESetTextFieldInfo;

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

/* get_variable_name (2036): the name of inputObject as an expression input goes to result. */
typedef struct DEGetVariableName {
    sDEObject* inputObject;
    sDEOutStream* result;
} DEGetVariableName;

/* get_animation_data (2031), engine_message_2131 and animation_step (2102). Senders zero it.
   reverse, lastStepTime and restart are the free point's step state; engine_message_2103 sets
   restart before the first step. */
typedef struct DEAnimationData {
    bool animated;
    double speed;
    int animationSpeedUnit;
    bool reverse;
    double lastStepTime;
    bool restart;
} DEAnimationData;

/* query_free_translate (2117) and query_translation_constraint (2118): kind 1 moves along the
   direction v[0..2], kind 2 within the plane spanned by v[0..2] and v[3..5]; object is the
   constraining object or null. */
typedef struct DEQueryFreeTranslate {
    double v[6];
    int kind;
    sDEObject* object;
} DEQueryFreeTranslate;

/* A box of the layout: position in the parent box and size in pixels, the object it shows. */
typedef struct DEBoxHierarchy {
    int x;
    int y;
    int width;
    int height;
    sDEObject* object;
    struct DEBoxHierarchy* next;
    struct DEBoxHierarchy* child;
    struct DEBoxHierarchy* parent;
} DEBoxHierarchy;

typedef struct DEKeyEvent {
    int type;
    int unicode;
    const wchar_t* imString;
} DEKeyEvent;

struct DERenderDocumentWorkspace;

/* One input event as the document hands it on. localX and localY are the pointer's position in
   viewBox; scale converts pixels to text positions. */
typedef struct DEInputEvent {
    int kind;
    int x;
    int y;
    int localX;
    int localY;
    double speedX;
    double speedY;
    DEBoxHierarchy* viewBox;
    double scale;
    double zoom;
    int modifiers;
    DEKeyEvent key;
    DEPickVector* pickVector;
    int cursor;
    int tooltipDelay;
    sDEObject* dragData;
    sDEObject* dragSource;
    struct DERenderDocumentWorkspace* pickRequest;
    std::uint64_t serial;
} DEInputEvent;

/* process_constructor_input (2109): one step of a construction. input holds the picks so far,
   the current one last; pickIndex is the current pick in the event's pick vector (-1 none). A
   construction hands the relation and then its outputs to created. */
typedef struct DEProcessConstructorInput {
    int nInput;
    sDEObject** input;
    DEInputEvent* event;
    int pickIndex;
    sDEObject* owner;
    int hover;
    sDEObjectStream* created;
    sDEObjectStream* hints;
    sDEObjectStream* redefined;
    sDEObjectStream* existing;
    int prompt;
    int prompt2;
    int flags;
} DEProcessConstructorInput;

struct DETextGraphicDeviceData;
struct DEGraphicDeviceData;
namespace de {
struct GLContextData;
}

/* render (2125): the view's drawing device. Objects draw into mkDevice, whose flags select the
   groups drawn in this pass, and clip their subsets with curveClip (points, curves, bounded
   plane regions) or surfaceClip (other plane regions, quadrics). */
typedef struct DEGraphicDevice {
    int (*textProcess)(void* data, DETextGraphicDeviceData* text);
    void (*process)(void* data, const DEGraphicDeviceData* record);
    void* data;
    MKGraphicDevice mkDevice;
    int state;
    DEGraphicAttributes attributes;
    sDEObject* padlockBitmap;
    int nblayers;
    const int* layers;
    const double* surfaceClipMatrix;
    const double* curveClipMatrix;
    sMKTransfo3* curveClip;
    sMKTransfo3* surfaceClip;
    double scale;
    de::GLContextData* glData;
} DEGraphicDevice;

#endif
