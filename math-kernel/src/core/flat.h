// The exception barrier and result mapping shared by every exported function: no exception
// leaves the kernel, a caught one becomes -1 (or null for a Create function).
#pragma once

#include "core/object.h"

namespace mk::flat {

// Copy, destroy, setters, accessors, text and drawing: the body answers its own code (0 success).
// Always inlined: the barrier costs nothing until something throws, and an export whose body
// is inlined whole must not pay a call for it.
template <class Body>
[[gnu::always_inline]] inline int status(Body&& body) noexcept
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

// Create, copy and destroy of a kind whose value needs nothing but its class; the class is the
// kind's (kinds.h).
template <class Handle>
Handle* create() noexcept
{
    try {
        return toHandle<Handle>(new ClassOf<Handle>());
    } catch (...) {
        return nullptr;
    }
}

// The destination must have been created for the source's kind; kinds that share a class
// cannot be told apart here. The source is cast first.
template <class Handle>
int copy(const Handle* source, Handle* destination) noexcept
{
    return status([&] {
        const auto& from = in(source);
        out(destination) = from;
        return 0;
    });
}

template <class Handle>
int destroy(Handle* handle) noexcept
{
    return status([&] {
        delete &out(handle);
        return 0;
    });
}

} // namespace mk::flat
