/* Points, lines and planes: create, copy and destroy. A new handle holds unset numbers until
   a construction, a setter or the text reader fills it. */
#ifndef KX3MK_MK_LINEAR_OBJECTS_H
#define KX3MK_MK_LINEAR_OBJECTS_H

#include "mk-base.h"

MK_EXPORT sMKPoint1* MKCreatePoint1(void);
MK_EXPORT sMKPoint2* MKCreatePoint2(void);
MK_EXPORT sMKPoint3* MKCreatePoint3(void);
MK_EXPORT sMKLine2* MKCreateLine2(void);
MK_EXPORT sMKLine3* MKCreateLine3(void);
MK_EXPORT sMKPlane3* MKCreatePlane3(void);
MK_EXPORT int MKCopyPoint1(const sMKPoint1* source, sMKPoint1* destination);
MK_EXPORT int MKCopyPoint2(const sMKPoint2* source, sMKPoint2* destination);
MK_EXPORT int MKCopyPoint3(const sMKPoint3* source, sMKPoint3* destination);
MK_EXPORT int MKCopyLine2(const sMKLine2* source, sMKLine2* destination);
MK_EXPORT int MKCopyLine3(const sMKLine3* source, sMKLine3* destination);
MK_EXPORT int MKCopyPlane3(const sMKPlane3* source, sMKPlane3* destination);
MK_EXPORT int MKDestroyPoint1(sMKPoint1* point);
MK_EXPORT int MKDestroyPoint2(sMKPoint2* point);
MK_EXPORT int MKDestroyPoint3(sMKPoint3* point);
MK_EXPORT int MKDestroyLine2(sMKLine2* line);
MK_EXPORT int MKDestroyLine3(sMKLine3* line);
MK_EXPORT int MKDestroyPlane3(sMKPlane3* plane);

#endif
