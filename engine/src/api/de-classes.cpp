/*
 * Registers classes and sends messages to their procedures, either for an object or for a class as
 * a whole. Every lookup by number goes through findClass, which also covers the case of no running
 * engine. A base must be registered before the classes that derive from it.
 */
#include "de/de-barrier.h"
#include "engine.h"

namespace {

const de::ClassInfo* findClass(int classId)
{
    auto* engine = de::runningEngine();
    return engine ? engine->classes.find(classId) : nullptr;
}

} // namespace

DE_EXPORT int DERegisterClass(int classId, int baseClassId, int repBytes, DEMessageProc proc)
{
    // Every class derives from a registered one; only the engine registers the root.
    const de::ClassInfo* base = findClass(baseClassId);
    // A base that was found also proves that an engine is running, which the use of
    // runningEngine() below relies on.
    if (!base || repBytes < 0)
        return 0;
    return de::barrier(0, [&] {
        return de::runningEngine()->classes.add(classId, base, static_cast<std::size_t>(repBytes), proc) ? 1 : 0;
    });
}

DE_EXPORT DEMessageProc DEGetClassMessageProc(int classId)
{
    const de::ClassInfo* c = findClass(classId);
    return c ? c->proc : nullptr;
}

DE_EXPORT int DEIsClassA(int classId, int baseClassId)
{
    const de::ClassInfo* c = findClass(classId);
    return c && c->isA(baseClassId) ? 1 : 0;
}

DE_EXPORT int DEProcessMessage(sDEObject* object, int messageId, void* data)
{
    return object ? de::send(object, messageId, data) : 0;
}

DE_EXPORT int DEProcessClassMessage(int classId, int messageId, void* data)
{
    // The procedure gets a null object here, so it must handle class messages without one. An
    // unknown class answers 0, which a procedure may answer too.
    const de::ClassInfo* c = findClass(classId);
    return c ? c->proc(nullptr, messageId, data) : 0;
}
