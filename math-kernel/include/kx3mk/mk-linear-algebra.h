/* Vectors and matrices. Sums and products read their operands while writing the result:
   pass an output handle distinct from the operands. */
#ifndef KX3MK_MK_LINEAR_ALGEBRA_H
#define KX3MK_MK_LINEAR_ALGEBRA_H

#include "mk-base.h"

/* Keeps vectors and matrices as handles, moves vector coordinates in and out as doubles or reals,
   and computes sums, products and the vector between two points. A handle is created, filled by a
   setter, a copy or a computation, and given back to the destroy function of its own kind. Results
   go into handles that the caller has already created. */
MK_EXPORT sMKVector2* MKCreateVector2(void);
MK_EXPORT sMKVector3* MKCreateVector3(void);
MK_EXPORT sMKMatrix2* MKCreateMatrix2(void);
MK_EXPORT sMKMatrix3* MKCreateMatrix3(void);
MK_EXPORT int MKCopyVector2(const sMKVector2* source, sMKVector2* destination);
MK_EXPORT int MKCopyVector3(const sMKVector3* source, sMKVector3* destination);
MK_EXPORT int MKCopyMatrix2(const sMKMatrix2* source, sMKMatrix2* destination);
MK_EXPORT int MKCopyMatrix3(const sMKMatrix3* source, sMKMatrix3* destination);
MK_EXPORT int MKDestroyVector2(sMKVector2* vector);
MK_EXPORT int MKDestroyVector3(sMKVector3* vector);
MK_EXPORT int MKDestroyMatrix2(sMKMatrix2* matrix);
MK_EXPORT int MKDestroyMatrix3(sMKMatrix3* matrix);

/* There is no length argument, so the array must have room for two doubles, and for three in the
   space form. */
MK_EXPORT int MKGetVectorDoubleCoordinates2(const sMKVector2* vector, double* xy);
MK_EXPORT int MKGetVectorDoubleCoordinates3(const sMKVector3* vector, double* xyz);
MK_EXPORT int MKSetVectorDoubleCoordinates2(const double* xy, sMKVector2* vector);
MK_EXPORT int MKSetVectorDoubleCoordinates3(const double* xyz, sMKVector3* vector);
MK_EXPORT int MKGetVectorCoordinates2(const sMKVector2* vector, sMKReal* x, sMKReal* y);
MK_EXPORT int MKGetVectorCoordinates3(const sMKVector3* vector, sMKReal* x, sMKReal* y, sMKReal* z);
MK_EXPORT int MKSetVectorCoordinates2(const sMKReal* x, const sMKReal* y, sMKVector2* vector);
MK_EXPORT int MKSetVectorCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, sMKVector3* vector);

MK_EXPORT int MKGetVectorSumOfTwoVectors2(const sMKVector2* a, const sMKVector2* b, sMKVector2* out);
MK_EXPORT int MKGetVectorSumOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out);
MK_EXPORT int MKGetDotProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKReal* out);
/* Swapping a and b reverses the result: (1,0,0) by (0,1,0) gives (0,0,1), the other order
   (0,0,-1). Each component needs two coordinates of both operands, which is why out must not share
   a handle with them. */
MK_EXPORT int MKGetVectorCrossProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out);
MK_EXPORT int MKGetVectorByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKVector2* out);
MK_EXPORT int MKGetVectorByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKVector3* out);

#endif
