/*
 * Turns objects into trees and trees back into objects, through the document writer and reader.
 * Parsing either makes a new object, with a status that tells whether it is complete, or applies a
 * tree to an object that exists.
 */
#include "de/de-barrier.h"
#include "documents/document-reader.h"
#include "documents/document-writer.h"
#include "engine.h"

DE_EXPORT sDETreeRep* DESerializeObject(sDEObject* object)
{
    auto* engine = de::runningEngine();
    if (!engine || !object)
        return nullptr;
    return de::barrier<sDETreeRep*>(nullptr, [&] { return de::serializeObject(*engine, object); });
}

DE_EXPORT sDEObject* DEParseObjectChecked(sDETreeRep* tree, sDEObject* owner, int, int* status)
{
    auto* engine = de::runningEngine();
    // Starting from true makes a call without an engine or a tree report DE_PARSE_PARTIAL. The
    // lambda holds this variable by reference, so the parser can change it.
    bool partial = true;
    sDEObject* object = nullptr;
    if (engine && tree)
        object = de::barrier<sDEObject*>(nullptr, [&] { return de::parseNewObject(*engine, tree, owner, partial); });
    // The status is written even when no object was made, so it has to be read together with the
    // returned pointer.
    if (status)
        *status = partial ? DE_PARSE_PARTIAL : DE_PARSE_COMPLETE;
    return object;
}

DE_EXPORT sDEObject* DEParseObject(sDETreeRep* tree, sDEObject* owner, int flags)
{
    return DEParseObjectChecked(tree, owner, flags, nullptr);
}

DE_EXPORT int DEParseObjectElements(sDETreeRep* tree, sDEObject* object, sDEObjectStream* changed)
{
    auto* engine = de::runningEngine();
    if (!engine || !tree || !object)
        return -1;
    return de::barrier(-1, [&] { return de::applyTree(*engine, tree, object, changed).answer; });
}
