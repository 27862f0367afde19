// The one exception barrier of the library's message procs: the engine calls them through C
// functions, so no exception may leave one. A proc that fails this way answers -1, the answer of
// every other failure.
#ifndef KX3DE_INTERFACE_BARRIER_H
#define KX3DE_INTERFACE_BARRIER_H

namespace ui {

template <class Body>
int guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

} // namespace ui

#endif
