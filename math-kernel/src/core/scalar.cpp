// The one instance of the Real kind.
#include "core/scalar.h"

template class mk::Scalar<double>;
