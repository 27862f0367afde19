/* Curve subsets: the parts of a line or conic that an object shows, as parameter intervals on
   each edge of the curve. The four kinds share one kernel class; a subset copies only into a
   subset of the same curve family (line or conic). */
#ifndef KX3MK_MK_CURVE_SUBSETS_H
#define KX3MK_MK_CURVE_SUBSETS_H

#include "mk-base.h"

MK_EXPORT int MKCopyLineSubset2(const sMKLineSubset2* source, sMKLineSubset2* destination);
MK_EXPORT int MKCopyLineSubset3(const sMKLineSubset3* source, sMKLineSubset3* destination);
MK_EXPORT int MKCopyConicSubset2(const sMKConicSubset2* source, sMKConicSubset2* destination);
MK_EXPORT int MKCopyConicSubset3(const sMKConicSubset3* source, sMKConicSubset3* destination);
MK_EXPORT int MKDestroyLineSubset2(sMKLineSubset2* subset);
MK_EXPORT int MKDestroyLineSubset3(sMKLineSubset3* subset);
MK_EXPORT int MKDestroyConicSubset2(sMKConicSubset2* subset);
MK_EXPORT int MKDestroyConicSubset3(sMKConicSubset3* subset);

#endif
