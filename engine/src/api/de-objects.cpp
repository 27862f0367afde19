/*
 * Creates and destroys objects and gives access to their class data, owner, ids, members and state
 * bits. Calls that go through the engine do nothing without one, whereas the simple readers take
 * their answer straight from the object's fields. An object's id is its number among its owner's
 * members, so the id calls work through the owner's memberIds.
 */
#include "de/de-barrier.h"
#include "de/de-object-quarantine.h"
#include "engine.h"

#include <algorithm>
#include <climits>
#include <vector>

DE_EXPORT sDEObject* DECreateObject(int classId, sDEObject* owner, void* creationData)
{
    auto* engine = de::runningEngine();
    const de::ClassInfo* c = engine ? engine->classes.find(classId) : nullptr;
    if (!c)
        return nullptr;
    return de::barrier<sDEObject*>(nullptr, [&] { return engine->objects.create(*c, owner, creationData); });
}

DE_EXPORT void DEDestroyObject(sDEObject* object)
{
    auto* engine = de::runningEngine();
    if (engine && object)
        de::barrier([&] { engine->objects.destroy(object); });
}

// Returns the previous limit so that a caller can put it back later. A 0 can also mean that no
// engine is running.
DE_EXPORT std::size_t DESetFreedObjectQuarantine(std::size_t bytes)
{
    auto* engine = de::runningEngine();
    if (!engine)
        return 0;
    de::ObjectRecords& records = engine->objects.records();
    const std::size_t before = records.quarantine();
    records.setQuarantine(bytes);
    return before;
}

// The data of all classes in an object's chain share one block, and each class finds its part at
// its own repOffset. A class outside the chain gives null, so the result needs a test before use.
DE_EXPORT void* DEGetRep(sDEObject* object, int classId)
{
    const de::ClassInfo* c = object ? object->cls->inChain(classId) : nullptr;
    return c ? object->reps + c->repOffset : nullptr;
}

DE_EXPORT int DEGetClass(sDEObject* object)
{
    return object ? object->cls->id : -1;
}

DE_EXPORT int DEIsA(sDEObject* object, int classId)
{
    return object && object->cls->isA(classId) ? 1 : 0;
}

DE_EXPORT sDEObject* DEGetOwner(sDEObject* object)
{
    return object ? object->owner : nullptr;
}

DE_EXPORT void DESetOwner(sDEObject* object, sDEObject* owner)
{
    auto* engine = de::runningEngine();
    if (engine && object)
        de::barrier([&] { engine->objects.setOwner(object, owner); });
}

DE_EXPORT int DEGetID(sDEObject* object)
{
    return object ? object->id : 0;
}

// An id that none of the owner's members has ever held, so that no id is given twice while a
// document is open: ids given with DEAssignSpecificID may lie anywhere, and undo makes objects again
// with the ids it recorded.
DE_EXPORT int DEAssignID(sDEObject* object)
{
    if (!object)
        return 0;
    // An object without an owner has no members to be distinct from and gets -1.
    const int fresh = object->owner ? object->owner->memberIds.fresh() : -1;
    // A fresh id of 0 means that none could be given, and the object then keeps the id it had.
    if (fresh == 0)
        return 0;
    de::setMemberId(object, fresh);
    return object->id;
}

DE_EXPORT void DEAssignSpecificID(sDEObject* object, int id)
{
    if (object)
        de::setMemberId(object, id);
}

// The search needs the owner's member list as well as its id table, so both are passed.
DE_EXPORT sDEObject* DEGetMemberByID(sDEObject* owner, int id)
{
    return owner ? owner->memberIds.find(id, owner->members) : nullptr;
}

DE_EXPORT int DEGetMembersMatchingClass(sDEObject* owner, int classId, sDEObjectStream* stream)
{
    if (!owner || !stream || !stream->process)
        return -1;
    return de::barrier(-1, [&] {
        // Members that the stream itself adds to the owner are not handed to it.
        std::vector<sDEObject*> matching;
        // This pass only collects. Class 0 takes every member, and any other number also takes
        // members of derived classes.
        for (sDEObject* m : owner->members)
            if (classId == 0 || m->cls->isA(classId))
                matching.push_back(m);
        for (sDEObject* m : matching)
            stream->process(stream->data, m);
        // Counts the objects handed over, so 0 means that nothing matched and -1 that the call was
        // refused or failed.
        return static_cast<int>(matching.size());
    });
}

DE_EXPORT int DEGetObjectStateBits(sDEObject* object, int mask)
{
    return object ? object->stateBits & mask : 0;
}

// Bits of value outside the mask make the test fail: with state 12 and mask 6 the masked state is
// 4, so value 4 answers 1 and value 12 answers 0.
DE_EXPORT int DECheckObjectStateBits(sDEObject* object, int mask, int value)
{
    return object && (object->stateBits & mask) == value ? 1 : 0;
}

// Only bits inside the mask change. State 10 with mask 6 and value 4 keeps 8, takes 4 and becomes
// 12; bits of value outside the mask are dropped.
DE_EXPORT void DESetObjectStateBits(sDEObject* object, int mask, int value)
{
    if (object)
        object->stateBits = (object->stateBits & ~mask) | (value & mask);
}

DE_EXPORT int DEGetReplayID(sDEObject* object)
{
    return object ? object->replayId : 0;
}

DE_EXPORT void DESetReplayID(sDEObject* object, int replayId)
{
    if (object)
        object->replayId = replayId;
}
