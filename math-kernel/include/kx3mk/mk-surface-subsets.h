/* Plane and quadric subsets: the region of a surface that is visible, one triangulation per face
   of the surface. A subset is copied only into a subset of the same kind. */
#ifndef KX3MK_MK_SURFACE_SUBSETS_H
#define KX3MK_MK_SURFACE_SUBSETS_H

#include "mk-base.h"

MK_EXPORT sMKPlaneSubset3* MKCreatePlaneSubset3(void);
MK_EXPORT sMKQuadricSubset3* MKCreateQuadricSubset3(void);
MK_EXPORT int MKCopyPlaneSubset3(const sMKPlaneSubset3* source, sMKPlaneSubset3* destination);
MK_EXPORT int MKCopyQuadricSubset3(const sMKQuadricSubset3* source, sMKQuadricSubset3* destination);
MK_EXPORT int MKDestroyPlaneSubset3(sMKPlaneSubset3* subset);
MK_EXPORT int MKDestroyQuadricSubset3(sMKQuadricSubset3* subset);

#endif
