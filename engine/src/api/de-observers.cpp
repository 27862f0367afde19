/*
 * Notifies and registers observers, and lists the objects linked to a given one. A listing first
 * walks the links through Matches, which filters by class and drops repeats, and only then hands
 * the result to the caller's stream. Subjects are what a relation links to, and observers are the
 * relations found from the other end. Link kinds other than input and output are refused before
 * the walk starts.
 */
#include "de/de-barrier.h"
#include "engine.h"
#include "graph/links.h"
#include "graph/registered-observers.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

bool knownKind(int kind)
{
    return !DE_FAILS(kind == DE_LINK_INPUT || kind == DE_LINK_OUTPUT, "kind == 1 || kind == 3");
}

// Each object once, in the order of the links, of the class when one is given.
class Matches {
public:
    explicit Matches(int classId)
        : classId_(classId)
    {
    }

    void operator()(sDEObject* object)
    {
        if (classId_ != 0 && !object->cls->isA(classId_))
            return;
        // Most objects have a few links: looking through what was found costs less than a set
        // that allocates for each of them, until there are many.
        if (found.size() < kLookThrough) {
            if (std::find(found.begin(), found.end(), object) != found.end())
                return;
        } else {
            // The set is filled once, when a candidate arrives with 16 objects already found.
            // Without this copy, a repeat of one of those 16 would be taken as new.
            if (seen_.empty())
                seen_.insert(found.begin(), found.end());
            if (!seen_.insert(object).second)
                return;
        }
        // The vector keeps the order of first appearance, which the set could not give, and
        // DEGetFirstMatchingObserver depends on it.
        found.push_back(object);
    }

    std::vector<sDEObject*> found;

private:
    static constexpr std::size_t kLookThrough = 16;
    int classId_;
    std::unordered_set<const sDEObject*> seen_;
};

std::vector<sDEObject*> subjects(sDEObject* observer, int kind, int classId)
{
    Matches m(classId);
    // The result is read from m after the walk, so the walk has to call this very object and not a
    // copy.
    de::forEachLinked(observer, kind == DE_LINK_INPUT ? de::inputLink : de::outputLink, m);
    return m.found;
}

std::vector<sDEObject*> observers(sDEObject* subject, int kind, int classId)
{
    Matches m(classId);
    // Seen from the subject, an input link leads to the relations that depend on it, and an output
    // link to those that control it.
    if (kind == DE_LINK_INPUT)
        de::forEachDependant(subject, m);
    else
        de::forEachController(subject, m);
    return m.found;
}

// The list is complete before the first call, so links that the stream changes do not disturb the
// walk that found them.
int streamed(const std::vector<sDEObject*>& objects, sDEObjectStream* stream)
{
    for (sDEObject* o : objects)
        stream->process(stream->data, o);
    return static_cast<int>(objects.size());
}

// A null object is refused quietly, while a wrong kind or a stream without a process function is
// also reported.
bool streamable(sDEObject* object, int kind, sDEObjectStream* stream)
{
    return object && knownKind(kind) && !DE_FAILS(stream && stream->process, "stream != 0");
}

} // namespace

DE_EXPORT int DENotifyObservers(sDEObject* object, int)
{
    if (!object)
        return -1;
    return de::barrier(-1, [&] {
        de::notifyObservers(object);
        return 1;
    });
}

DE_EXPORT void DERegisterObserverInSubject(sDEObject* observer, sDEObject* subject, int, int)
{
    // An object that is being destroyed takes no new registrations, on either side. Unregistering
    // has no such test, so a dying object can still be taken out.
    if (observer && subject && !observer->dying && !subject->dying)
        de::barrier([&] { de::registerObserver(observer, subject); });
}

DE_EXPORT void DEUnregisterObserverInSubject(sDEObject* observer, sDEObject* subject)
{
    if (observer && subject)
        de::unregisterObserver(observer, subject);
}

DE_EXPORT void DEUnregisterObserverInAllSubjects(sDEObject* observer)
{
    if (observer)
        de::unregisterObserverEverywhere(observer);
}

DE_EXPORT int DEGetMatchingSubjects(sDEObject* observer, int kind, int classId, sDEObjectStream* stream)
{
    if (!streamable(observer, kind, stream))
        return -1;
    return de::barrier(-1, [&] { return streamed(subjects(observer, kind, classId), stream); });
}

DE_EXPORT int DEGetMatchingObservers(sDEObject* subject, int kind, int classId, sDEObjectStream* stream)
{
    if (!streamable(subject, kind, stream))
        return -1;
    return de::barrier(-1, [&] { return streamed(observers(subject, kind, classId), stream); });
}

DE_EXPORT sDEObject* DEGetFirstMatchingObserver(sDEObject* subject, int kind, int classId)
{
    if (!subject || !knownKind(kind))
        return nullptr;
    return de::barrier<sDEObject*>(nullptr, [&] {
        // All matches are collected although only the first is needed, which gives the same filter
        // and order as the streamed listing.
        auto found = observers(subject, kind, classId);
        return found.empty() ? nullptr : found.front();
    });
}

DE_EXPORT int DEGetSubjects(sDEObject* observer, int kind, sDEObjectStream* stream)
{
    // Class 0 switches the class filter off in Matches, so each linked object is listed once
    // whatever its class.
    return DEGetMatchingSubjects(observer, kind, 0, stream);
}

DE_EXPORT int DEGetObservers(sDEObject* subject, int kind, sDEObjectStream* stream)
{
    return DEGetMatchingObservers(subject, kind, 0, stream);
}
