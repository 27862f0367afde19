// The one instance of the linear records and of the routines their headers define: the
// kernel's real type.
#include "linear/line-chart.h"
#include "linear/line-clipping-transitions.h"
#include "linear/line2-clipping.h"
#include "linear/line2-picking.h"
#include "linear/line2.h"
#include "linear/line3-clipping.h"
#include "linear/line3-picking.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"
#include "linear/linear-measures.h"
#include "linear/linear-projection.h"
#include "linear/plane-chart.h"
#include "linear/plane3-clipping.h"
#include "linear/plane3-picking.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "linear/point3-picking.h"
#include "linear/polygon-parameters.h"
#include "linear/vector-by-two-points.h"

namespace mk {

template struct LinearSystemsT<double>;

} // namespace mk
