// The one instance of the conic records and of the routines their headers define: the kernel's
// real type.
#include "conics/circle-constructions.h"
#include "conics/clip-axis-segment-processor.h"
#include "conics/cone-area-processor.h"
#include "conics/cone-renderer-processor.h"
#include "conics/conic-accessors.h"
#include "conics/conic-arc-processor.h"
#include "conics/conic-arcs.h"
#include "conics/conic-clipping.h"
#include "conics/conic-cubic-processor.h"
#include "conics/conic-discretization.h"
#include "conics/conic-elements.h"
#include "conics/conic-image.h"
#include "conics/conic-intersections.h"
#include "conics/conic-mapping.h"
#include "conics/conic-measures.h"
#include "conics/conic-metrics.h"
#include "conics/conic-polars.h"
#include "conics/conic-renderer-processor.h"
#include "conics/conic-text.h"
#include "conics/conic2-drawing.h"
#include "conics/conic2-picking.h"
#include "conics/conic2.h"
#include "conics/conic3-drawing.h"
#include "conics/conic3-picking.h"
#include "conics/conic3.h"
#include "conics/cylinder-renderer-processor.h"
#include "conics/five-point-conics.h"
#include "conics/length-and-angle-of-circle-arc-processor.h"
#include "conics/point-on-circle-arc-rep.h"

namespace mk {

// An explicit instantiation emits only the members whose definitions are visible at this point, so
// a header that defines conic routines must be included above this line. The extern template
// declaration in quadratic-systems.h keeps other units from instantiating the non-inline members
// themselves, so a routine defined in a header not included here can end as an unresolved symbol
// at link time.
template struct QuadraticSystemsT<double>;

} // namespace mk
