#include "de/de-barrier.h"
#include "engine.h"
#include "graph/links.h"

DE_EXPORT void DEScheduleOperate(sDEObject* object)
{
    if (object)
        de::barrier([&] { de::runningEngine()->tasks.scheduleOperate(object); });
}

DE_EXPORT int DEOperateScheduled(sDEObject* object)
{
    return object && object->operatePending ? 1 : 0;
}

DE_EXPORT int DECheckPrimitiveSynchronized(sDEObject* object, int)
{
    if (!object)
        return 1;
    bool pending = object->operatePending;
    de::forEachController(object, [&](const sDEObject* relation) { pending = pending || relation->operatePending; });
    return pending ? 0 : 1;
}

DE_EXPORT void DEScheduleUpdateLinks(sDEObject* object)
{
    if (object)
        de::barrier([&] { de::runningEngine()->tasks.scheduleLinks(object); });
}

// Activity is the engine's own matter and the stand-in keeps none.
DE_EXPORT void DEScheduleUpdateActivity(sDEObject*) {}

DE_EXPORT void DEUpdatePrimitiveActivity(sDEObject*) {}

DE_EXPORT int DEProcessTasks(double budgetInMS)
{
    auto* engine = de::runningEngine();
    if (!engine)
        return 0;
    // After a failure the caller is told that work remains, so that it tries again.
    return de::barrier(1, [&] { return engine->tasks.process(budgetInMS) ? 1 : 0; });
}

DE_EXPORT void DEDestroyObjectLater(sDEObject* object)
{
    if (object)
        de::barrier([&] { de::runningEngine()->tasks.scheduleDestruction(object); });
}
