// Handles that a caller may leave null, such as the subset that limits a measure: null stands
// for none, any other handle must pass its kind's cast.
#pragma once

#include "core/object.h"

namespace mk {

template <class Handle>
const ClassOf<Handle>* inOrNull(const Handle* handle)
{
    return handle ? &in(handle) : nullptr;
}

} // namespace mk
