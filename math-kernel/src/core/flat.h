// The exception barrier and result mapping shared by every exported function: no exception
// leaves the kernel, a caught one becomes -1 (or null for a Create function).
#pragma once

#include "core/object.h"

namespace mk::flat {

// Copy, destroy, setters, accessors, text and drawing: the body answers its own code (0 success).
template <class Body>
int status(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

// Predicates and constructions: true → 1, false → 0.
template <class Body>
int truth(Body&& body) noexcept
{
    try {
        return body() ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

template <class Handle, class T>
Handle* create() noexcept
{
    try {
        return toHandle<Handle>(new T());
    } catch (...) {
        return nullptr;
    }
}

} // namespace mk::flat
