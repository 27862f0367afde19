// The one instance of the triangulation: the kernel's real type.
#include "triangulation/triangulation-regions.h"

namespace mk {

template class TriangulationT<double>;

} // namespace mk
