// The one instance of the coordinate conversions of lines and planes: the kernel's real type.
#include "linear/linear-conversions.h"

namespace mk {

using LS = LinearSystemsT<double>;

template bool LS::convertXToY(const Line3&, double const*, double*, int);
template bool LS::convertYToT(const Line3&, double const*, double*, int);
template bool LS::convertTToY(const Line3&, double const*, double*, int);
template bool LS::convertYToX(const Line3&, double const*, double*, int);
template bool LS::convertXToY(const Plane3&, double const*, double*, int);
template bool LS::convertYToT(const Plane3&, double const*, double*, int);
template bool LS::convertTToY(const Plane3&, double const*, double*, int);
template bool LS::convertYToX(const Plane3&, double const*, double*, int);
template bool LS::mapPointOnLine(int, int, double const&, double const*, double const*, double*, int);

} // namespace mk
