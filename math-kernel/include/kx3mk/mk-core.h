/* Library life cycle and the Real kind. */
#ifndef KX3MK_MK_CORE_H
#define KX3MK_MK_CORE_H

#include "mk-base.h"

/* The exact value (integerPart + rootCoefficient * sqrt(radicand)) / denominator. */
typedef struct MKRealApproximation {
    int integerPart;
    int rootCoefficient;
    int radicand;    /* 0 for a rational value, else 2, 3, 5, 6, 10 or 15 */
    int denominator; /* 1 to 99 */
} MKRealApproximation;

MK_EXPORT int MKInitLibraryInternal(void* console);
MK_EXPORT int MKFreeLibraryInternal(void);
MK_EXPORT int MKGetLibraryVersion(void);

MK_EXPORT sMKReal* MKCreateReal(void);
MK_EXPORT int MKCopyReal(const sMKReal* source, sMKReal* destination);
MK_EXPORT int MKDestroyReal(sMKReal* real);
MK_EXPORT int MKSetRealDoubleValue(double value, sMKReal* destination);
MK_EXPORT int MKGetRealDoubleValue(const sMKReal* real, double* value);
MK_EXPORT int MKIsRealZero(const sMKReal* real);
MK_EXPORT int MKIsRealInfinity(const sMKReal* real);
MK_EXPORT int MKAreRealsEqual(const sMKReal* a, const sMKReal* b);
MK_EXPORT int MKGetRealApproximation(double value, MKRealApproximation* approximation);

#endif
