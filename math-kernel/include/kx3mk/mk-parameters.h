/* Copy and destroy of the curve and surface parameter kinds; each kind's Create comes with the
   kind that hands it out. */
#ifndef KX3MK_MK_PARAMETERS_H
#define KX3MK_MK_PARAMETERS_H

#include "mk-base.h"

MK_EXPORT int MKCopyLineParameter2(const sMKLineParameter2* source, sMKLineParameter2* destination);
MK_EXPORT int MKCopyConicParameter2(const sMKConicParameter2* source, sMKConicParameter2* destination);
MK_EXPORT int MKCopyConicParameter3(const sMKConicParameter3* source, sMKConicParameter3* destination);
MK_EXPORT int MKCopyQuadricParameter3(const sMKQuadricParameter3* source, sMKQuadricParameter3* destination);
MK_EXPORT int MKDestroyLineParameter2(sMKLineParameter2* parameter);
MK_EXPORT int MKDestroyConicParameter2(sMKConicParameter2* parameter);
MK_EXPORT int MKDestroyConicParameter3(sMKConicParameter3* parameter);
MK_EXPORT int MKDestroyQuadricParameter3(sMKQuadricParameter3* parameter);

#endif
