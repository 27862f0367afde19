// The one exception barrier of the controller: the engine calls its proc through C functions, so
// no exception may leave it. What failed this way answers failed, the answer of every other
// failure.
#ifndef TIVRA_APP_BARRIER_H
#define TIVRA_APP_BARRIER_H

namespace app {

template <class Answer, class Body>
Answer guarded(Body&& body, Answer failed) noexcept
{
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

} // namespace app

#endif
