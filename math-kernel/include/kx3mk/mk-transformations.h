/* Projective transformations of the plane (Transfo2, a 3 x 3 matrix) and of space (Transfo3,
   4 x 4). Matrices are stored column by column, element (r, c) at index n*c + r, and a
   homogeneous point p (weight last) maps to M*p. Concatenations right-multiply, so the
   elementary map acts on a point before the old transformation. Angles are in degrees.
   Setters take the array first; constructions write the transformation last, except the map
   by four points; image functions take (transformation, source, destination), with a
   destination distinct from the source. */
#ifndef KX3MK_MK_TRANSFORMATIONS_H
#define KX3MK_MK_TRANSFORMATIONS_H

#include <stdbool.h>

#include "mk-base.h"
#include "mk-text.h"

MK_EXPORT sMKTransfo2* MKCreateTransfo2(void);
MK_EXPORT sMKTransfo3* MKCreateTransfo3(void);
MK_EXPORT int MKDestroyTransfo2(sMKTransfo2* transformation);
MK_EXPORT int MKDestroyTransfo3(sMKTransfo3* transformation);
MK_EXPORT int MKCopyTransfo2(const sMKTransfo2* source, sMKTransfo2* destination);
MK_EXPORT int MKCopyTransfo3(const sMKTransfo3* source, sMKTransfo3* destination);

MK_EXPORT int MKGetTransfoDoubleMatrix2(const sMKTransfo2* transformation, double* matrix);
MK_EXPORT int MKGetTransfoDoubleMatrix3(const sMKTransfo3* transformation, double* matrix);
MK_EXPORT int MKSetTransfoDoubleMatrix2(const double* matrix, sMKTransfo2* transformation);
MK_EXPORT int MKSetTransfoDoubleMatrix3(const double* matrix, sMKTransfo3* transformation);
MK_EXPORT int MKSetTransfoToIdentity2(sMKTransfo2* transformation);
MK_EXPORT int MKSetTransfoToIdentity3(sMKTransfo3* transformation);

MK_EXPORT int MKConcatTranslation2(sMKTransfo2* transformation, const sMKVector2* vector);
MK_EXPORT int MKConcatTranslation3(sMKTransfo3* transformation, const sMKVector3* vector);
MK_EXPORT int MKConcatScale2(sMKTransfo2* transformation, const sMKVector2* scale);
MK_EXPORT int MKConcatScale3(sMKTransfo3* transformation, const sMKVector3* scale);
MK_EXPORT int MKConcatRotation2(sMKTransfo2* transformation, const sMKReal* angle);
MK_EXPORT int MKConcatRotation3(sMKTransfo3* transformation, const sMKReal* angle, const sMKVector3* axis);

MK_EXPORT int MKSerializeTransfo2(const sMKTransfo2* transformation, sMKOutStream* out);
MK_EXPORT int MKSerializeTransfo3(const sMKTransfo3* transformation, sMKOutStream* out);
MK_EXPORT int MKParseTransfo2(sMKTransfo2* transformation, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseTransfo3(sMKTransfo3* transformation, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKGetTranslationByVector2(const sMKVector2* vector, sMKTransfo2* out);
MK_EXPORT int MKGetTranslationByVector3(const sMKVector3* vector, sMKTransfo3* out);
MK_EXPORT int MKGetTranslationByTwoPoints2(const sMKPoint2* from, const sMKPoint2* to, sMKTransfo2* out);
MK_EXPORT int MKGetTranslationByTwoPoints3(const sMKPoint3* from, const sMKPoint3* to, sMKTransfo3* out);
MK_EXPORT int MKGetDilationByCenterAndFactor2(const sMKPoint2* center, const sMKReal* factor, sMKTransfo2* out);
MK_EXPORT int MKGetDilationByCenterAndFactor3(const sMKPoint3* center, const sMKReal* factor, sMKTransfo3* out);
MK_EXPORT int MKGetPointReflectionByCenter3(const sMKPoint3* center, sMKTransfo3* out);
MK_EXPORT int MKGetPlaneReflectionByPlane3(const sMKPlane3* plane, sMKTransfo3* out);
MK_EXPORT int MKGetLineReflectionByAxis3(const sMKLine3* axis, sMKTransfo3* out);
MK_EXPORT int MKGetRotationByAxisAndAngle3(const sMKLine3* axis, const sMKReal* angle, bool direct, sMKTransfo3* out);
MK_EXPORT int MKGetRotationByAxisAndPoints3(const sMKLine3* axis, const sMKPoint3* from, const sMKPoint3* to, sMKTransfo3* out);
MK_EXPORT int MKGetSimilitudeByTwoTriangles3(const sMKPoint3* const* from, const sMKPoint3* const* to, sMKTransfo3* out);
MK_EXPORT int MKGetTransfoByFourPoints2(sMKTransfo2* out, const sMKPoint2* p1, const sMKPoint2* p2, const sMKPoint2* p3, const sMKPoint2* p4);

MK_EXPORT int MKGetPointImage2(const sMKTransfo2* transformation, const sMKPoint2* source, sMKPoint2* destination);
MK_EXPORT int MKGetPointImage3(const sMKTransfo3* transformation, const sMKPoint3* source, sMKPoint3* destination);
MK_EXPORT int MKGetVectorImage3(const sMKTransfo3* transformation, const sMKVector3* source, sMKVector3* destination);
MK_EXPORT int MKGetLineImage2(const sMKTransfo2* transformation, const sMKLine2* source, sMKLine2* destination);
MK_EXPORT int MKGetLineImage3(const sMKTransfo3* transformation, const sMKLine3* source, sMKLine3* destination);
MK_EXPORT int MKGetPlaneImage3(const sMKTransfo3* transformation, const sMKPlane3* source, sMKPlane3* destination);

#endif
