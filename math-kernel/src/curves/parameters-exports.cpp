#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-parameters.h"

// Kinds that share a class pass each other's casts: a line parameter copies into a conic
// parameter, since both hold the same edge and t.
MK_EXPORT int MKCopyLineParameter2(const sMKLineParameter2* source, sMKLineParameter2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicParameter2(const sMKConicParameter2* source, sMKConicParameter2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicParameter3(const sMKConicParameter3* source, sMKConicParameter3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyQuadricParameter3(const sMKQuadricParameter3* source, sMKQuadricParameter3* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyLineParameter2(sMKLineParameter2* parameter) { return mk::flat::destroy(parameter); }
MK_EXPORT int MKDestroyConicParameter2(sMKConicParameter2* parameter) { return mk::flat::destroy(parameter); }
MK_EXPORT int MKDestroyConicParameter3(sMKConicParameter3* parameter) { return mk::flat::destroy(parameter); }
MK_EXPORT int MKDestroyQuadricParameter3(sMKQuadricParameter3* parameter) { return mk::flat::destroy(parameter); }
