/*
 * Keeps observer links in two lists, the subject's observers and the observer's subjects, changing
 * both together.
 */
#include "graph/registered-observers.h"

#include <algorithm>

namespace de {

void registerObserver(sDEObject* observer, sDEObject* subject)
{
    // A link is in both lists or in neither, so searching one is enough.
    auto& observers = subject->observers;
    if (std::find(observers.begin(), observers.end(), observer) != observers.end())
        return;
    observers.push_back(observer);
    observer->subjects.push_back(subject);
}

void unregisterObserver(sDEObject* observer, sDEObject* subject)
{
    std::erase(subject->observers, observer);
    std::erase(observer->subjects, subject);
}

void unregisterObserverEverywhere(sDEObject* observer)
{
    for (sDEObject* subject : observer->subjects)
        std::erase(subject->observers, observer);
    observer->subjects.clear();
}

void forgetRegisteredObservers(sDEObject* object)
{
    // This also removes a link from the object to itself, so the loop below meets only other
    // observers.
    unregisterObserverEverywhere(object);
    for (sDEObject* observer : object->observers)
        std::erase(observer->subjects, object);
    object->observers.clear();
}

} // namespace de
