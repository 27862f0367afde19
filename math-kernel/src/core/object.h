// The base of every kernel value and the kind-testing handle casts.
#pragma once

#include <type_traits>
#include <typeinfo>

namespace mk {

class Object {
public:
    virtual ~Object() = default;
};

// A handle points at the Object subobject of a value, so a value with a second base (the curve
// and surface kinds) must be handed out through its Object part.
template <class Handle>
Handle* toHandle(Object* object)
{
    return static_cast<Handle*>(static_cast<void*>(object));
}

// Throws std::bad_cast for a null handle or one of another class; never returns null.
template <class T>
T* mk_cast(const void* handle)
{
    if (!handle)
        throw std::bad_cast();
    Object* object = static_cast<Object*>(const_cast<void*>(handle));
    // A handle is nearly always of exactly the class asked for, which one comparison of type
    // records settles before a search of the hierarchy.
    if (&typeid(*object) == &typeid(T))
        return static_cast<T*>(object);
    T* value = dynamic_cast<T*>(object);
    if (!value)
        throw std::bad_cast();
    return value;
}

template <class T>
const T* mk_ccast(const void* handle)
{
    return mk_cast<T>(handle);
}

// The value class behind a handle kind. Only the inventory of kinds (kinds.h) defines it, so a
// handle kind that is not listed there has nothing to cast to.
template <class Handle>
struct KindOf;

template <class Handle>
using ClassOf = typename KindOf<std::remove_const_t<Handle>>::type;

// The casts of the flat layer, with the class taken from the handle's kind: a handle of one kind
// passed where a value of another is used does not compile. Both throw as mk_cast does.
template <class Handle>
const ClassOf<Handle>& in(const Handle* handle)
{
    return *mk_ccast<ClassOf<Handle>>(handle);
}

template <class Handle>
    requires(!std::is_const_v<Handle>)
ClassOf<Handle>& out(Handle* handle)
{
    return *mk_cast<ClassOf<Handle>>(handle);
}

} // namespace mk
