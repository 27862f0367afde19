/*
 * The proc that the layer and string procs fall back on. It answers 1 to the messages it accepts
 * without doing anything, and 0 to those it does not know, so a derived class handles only what it
 * changes.
 */
#include "engine-classes.h"

#include "engine-keys.h"

namespace de {

namespace {

constexpr int copyFrom = 1000;
constexpr int linkAttributes = 1001;
constexpr int operate = 1021;
constexpr int serializeElements = 1025;

} // namespace

int objectMessageProc(sDEObject*, int messageId, void* data)
{
    switch (messageId) {
    case ids::createRep:
    case ids::destroyRep:
    case copyFrom:
    case linkAttributes:
    case operate:
    case serializeElements:
    case ids::queryAcceptMember:
        return 1;
    case ids::queryAttributeArity: {
        // Every attribute holds one element unless its class says otherwise.
        auto* query = static_cast<DEQueryAttributeArity*>(data);
        if (DEFailsHere(query != nullptr, __FILE__, __LINE__, "query != 0"))
            return -1;
        // A count of 1 is accepted; 0 or 3 is not.
        return query->count == 1 ? 1 : 0;
    }
    default:
        return 0;
    }
}

} // namespace de
