/* The math kernel's flat interface: export rule and the handle kinds.
   A handle is an opaque pointer to a kernel value; callers see one incomplete record per kind
   and create, copy and destroy handles only through the kernel's functions. */
#ifndef KX3MK_MK_BASE_H
#define KX3MK_MK_BASE_H

#ifdef __cplusplus
#define MK_EXTERN_C extern "C"
#else
#define MK_EXTERN_C
#endif

#define MK_VISIBLE __attribute__((visibility("default")))
#define MK_EXPORT MK_EXTERN_C MK_VISIBLE

#define MK_HANDLE_KIND(name) typedef struct sMK##name sMK##name;
MK_HANDLE_KIND(Real)
MK_HANDLE_KIND(Vector2)
MK_HANDLE_KIND(Vector3)
MK_HANDLE_KIND(Matrix2)
MK_HANDLE_KIND(Matrix3)
MK_HANDLE_KIND(Point1)
MK_HANDLE_KIND(Point2)
MK_HANDLE_KIND(Point3)
MK_HANDLE_KIND(Line2)
MK_HANDLE_KIND(Line3)
MK_HANDLE_KIND(Plane3)
MK_HANDLE_KIND(LineParameter3)
MK_HANDLE_KIND(PlaneParameter3)
MK_HANDLE_KIND(PolygonParameter3)
MK_HANDLE_KIND(LineParameter2)
MK_HANDLE_KIND(ConicParameter2)
MK_HANDLE_KIND(ConicParameter3)
MK_HANDLE_KIND(QuadricParameter3)
MK_HANDLE_KIND(LineSubset2)
MK_HANDLE_KIND(LineSubset3)
MK_HANDLE_KIND(ConicSubset2)
MK_HANDLE_KIND(ConicSubset3)
MK_HANDLE_KIND(PlaneSubset3)
MK_HANDLE_KIND(QuadricSubset3)
MK_HANDLE_KIND(Conic2)
MK_HANDLE_KIND(Conic3)
MK_HANDLE_KIND(Quadric3)
MK_HANDLE_KIND(CircleArcParameter3)
MK_HANDLE_KIND(Transfo2)
MK_HANDLE_KIND(Transfo3)
MK_HANDLE_KIND(Net3)
MK_HANDLE_KIND(NetFoldingContext3)
MK_HANDLE_KIND(Expression)
#undef MK_HANDLE_KIND

/* The Schläfli symbol {p/q} of a regular or star polygon. */
typedef struct MKRegularPolygonSymbol {
    int p;
    int q;
} MKRegularPolygonSymbol;

#endif
