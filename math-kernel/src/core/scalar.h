// The Real kind: one double.
#pragma once

#include "core/object.h"

namespace mk {

template <class R>
class Scalar : public Object {
public:
    R value{};
};

using Real = Scalar<double>;

} // namespace mk
