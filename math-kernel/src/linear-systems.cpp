// The one instance of the linear records and routines: the kernel's real type.
#include "line-chart.h"
#include "line2.h"
#include "line3.h"
#include "plane-chart.h"
#include "plane3.h"
#include "point.h"
#include "vector-by-two-points.h"

namespace mk {

template struct LinearSystemsT<double>;

} // namespace mk
