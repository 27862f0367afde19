// The Real kind: one double.
#pragma once

#include "object.h"

namespace mk {

template <class R>
class Scalar : public Object {
public:
    R value{};
};

using Real = Scalar<double>;

} // namespace mk
