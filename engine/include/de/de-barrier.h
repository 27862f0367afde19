// No exception leaves an exported function or a message proc, since the engine calls them through C
// functions: a failure becomes the function's failure answer. Modules share it as they share the
// engine's headers.
#ifndef KX3DE_DE_BARRIER_H
#define KX3DE_DE_BARRIER_H

namespace de {

template <class Result, class Body>
Result barrier(Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void barrier(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

} // namespace de

#endif
