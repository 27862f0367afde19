// The one exception barrier of the module's message procs: the engine calls them through C
// functions, so no exception may leave one. A proc that fails this way answers -1, the answer
// of every other failure.
#ifndef KX3DE_GEOMETRY3_BARRIER_H
#define KX3DE_GEOMETRY3_BARRIER_H

namespace g3 {

template <class Body>
int guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

} // namespace g3

#endif
