// Copy and destroy of the curve subset kinds.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-curve-subsets.h"
#include "subsets/curve-subset.h"

MK_EXPORT int MKCopyLineSubset2(const sMKLineSubset2* source, sMKLineSubset2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyLineSubset3(const sMKLineSubset3* source, sMKLineSubset3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicSubset2(const sMKConicSubset2* source, sMKConicSubset2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicSubset3(const sMKConicSubset3* source, sMKConicSubset3* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyLineSubset2(sMKLineSubset2* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyLineSubset3(sMKLineSubset3* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyConicSubset2(sMKConicSubset2* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyConicSubset3(sMKConicSubset3* subset) { return mk::flat::destroy(subset); }
