/*
 * Serialises an object for undo and builds the forward and back delta trees between two serialised
 * states.
 */
#include "de/de-barrier.h"
#include "documents/delta-trees.h"
#include "documents/document-writer.h"
#include "engine.h"

DE_EXPORT sDETreeRep* DESerializeObjectForUndo(sDEObject* document)
{
    auto* engine = de::runningEngine();
    if (!engine || !document)
        return nullptr;
    return de::barrier<sDETreeRep*>(nullptr, [&] { return de::serializeObject(*engine, document, de::Serialisation::undo); });
}

DE_EXPORT int DEBuildDeltaTrees(sDETreeRep* older, sDETreeRep* newer, sDETreeRep** forward, sDETreeRep** back)
{
    auto* engine = de::runningEngine();
    if (!forward || !back)
        return -1;
    *forward = *back = nullptr;
    // Tested after both outputs are cleared, so a caller finds null there even without an engine.
    if (!engine)
        return -1;
    return de::barrier(-1, [&] {
        // If this throws, neither output has been assigned yet and both stay null.
        de::DeltaTrees delta = de::buildDeltaTrees(*engine, older, newer);
        *forward = delta.forward;
        *back = delta.back;
        return delta.answer;
    });
}
