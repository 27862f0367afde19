// The base of every kernel value, the kind-testing handle casts and the generic copy and destroy.
#pragma once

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
    T* value = dynamic_cast<T*>(static_cast<Object*>(const_cast<void*>(handle)));
    if (!value)
        throw std::bad_cast();
    return value;
}

template <class T>
const T* mk_ccast(const void* handle)
{
    return mk_cast<T>(handle);
}

// The destination must have been created for the source's kind; kinds that share a class
// cannot be told apart here.
template <class T>
int copyObject(const void* source, void* destination) noexcept
{
    try {
        const T* from = mk_ccast<T>(source);
        T* to = mk_cast<T>(destination);
        *to = *from;
        return 0;
    } catch (...) {
        return -1;
    }
}

template <class T>
int destroyObject(void* handle) noexcept
{
    try {
        delete mk_cast<T>(handle);
        return 0;
    } catch (...) {
        return -1;
    }
}

} // namespace mk
