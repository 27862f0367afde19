// The engine's own ids: the names every module may use from the start, and the ids of the
// messages and classes that the engine itself sends or registers.
#ifndef KX3DE_ENGINE_KEYS_H
#define KX3DE_ENGINE_KEYS_H

#include <span>

namespace de {

struct EngineKey {
    int id;
    const wchar_t* name;
};

// Every named id below 5000, in ascending order.
std::span<const EngineKey> engineKeys();

// Ids handed out for names created at run time lie above every fixed range.
constexpr int firstCreatedId = 100000;

namespace ids {
constexpr int copyFrom = 1000;
constexpr int linkAttributes = 1001;
constexpr int createRep = 1012;
constexpr int destroyRep = 1013;
constexpr int memberAdded = 1014;
constexpr int memberRemoved = 1015;
constexpr int setOwner = 1016;
constexpr int subjectChanged = 1019;
constexpr int object = 1020;
constexpr int operate = 1021;
constexpr int queryAttributeArity = 1023;
constexpr int queryAcceptMember = 1024;
constexpr int serializeElements = 1025;
constexpr int areObjectsEquivalent = 2003;
constexpr int getGraphicAttributes = 2040;
constexpr int getIntValue = 2042;
constexpr int getKernelHandle = 2049;
constexpr int getDoubleValue = 2054;
constexpr int getRealStatus = 2056;
constexpr int getStringValue = 2058;
constexpr int getTextField = 2060;
constexpr int geometricObject = 2063;
constexpr int engineAttribute2064 = 2064;
constexpr int engineMessage2111 = 2111;
constexpr int real = 2121;
constexpr int engineMessage2146 = 2146;
constexpr int setRealStatus = 2147;
constexpr int setRealDimension = 2148;
constexpr int setStringValue = 2149;
constexpr int string = 2154;
} // namespace ids

} // namespace de

#endif
