// No exception leaves an exported function: a failure becomes the function's failure answer.
#ifndef KX3DE_BARRIER_H
#define KX3DE_BARRIER_H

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
