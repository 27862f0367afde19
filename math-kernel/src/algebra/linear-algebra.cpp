// The one instance of the vector and matrix kinds.
#include "algebra/linear-algebra.h"

template class mk::LinearAlgebra::Vector2T<double>;
template class mk::LinearAlgebra::Vector3T<double>;
template class mk::LinearAlgebra::Matrix2T<double>;
template class mk::LinearAlgebra::Matrix3T<double>;
