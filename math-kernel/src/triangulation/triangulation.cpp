// The one instance of the triangulation: the kernel's real type.
#include "triangulation/triangulation-constraints.h"
#include "triangulation/triangulation-flips.h"
#include "triangulation/triangulation-insertion.h"
#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation-read-out.h"
#include "triangulation/triangulation-records.h"
#include "triangulation/triangulation-regions.h"
#include "triangulation/triangulation-soundness.h"

namespace mk {

template class TriangulationT<double>;

} // namespace mk
