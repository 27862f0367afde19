// Handles that a caller may leave null, such as the subset that limits a measure: null stands
// for none, any other handle must pass the kind's cast.
#pragma once

#include "core/object.h"

namespace mk {

template <class T>
T* mk_cast_or_null(const void* handle)
{
    return handle ? mk_cast<T>(handle) : nullptr;
}

} // namespace mk
