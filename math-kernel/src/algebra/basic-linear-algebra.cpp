// The one instance of the basic linear algebra routines: the kernel's real type.
#include "algebra/basic-linear-algebra.h"

namespace mk {

template struct BasicLinearAlgebraT<double>;

} // namespace mk
