// Classes of the modules' tests: each records the messages its objects receive, answers those a
// test scripts and passes the others to its base. A test program holds one set of them; its
// fixture empties it when the engine stops.
#ifndef KX3DE_TEST_SCRIPTED_CLASSES_H
#define KX3DE_TEST_SCRIPTED_CLASSES_H

#include "de/de.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace de::testing {

using Answer = std::function<int(sDEObject* object, void* data)>;

// A message as an object received it. The data may not outlive the message: compare it, do not
// read it afterwards.
struct Received {
    sDEObject* object;
    int classId;
    int message;
    void* data;
};

struct ScriptedClasses {
    std::map<std::pair<int, int>, Answer> answers;
    std::map<int, DEMessageProc> bases;
    std::vector<Received> received;
};

inline ScriptedClasses& scripted()
{
    static ScriptedClasses classes;
    return classes;
}

template <int ClassId>
int scriptedProc(sDEObject* object, int messageId, void* data)
{
    auto& s = scripted();
    // Once per message: a class derived from another scripted class records for both.
    if (!object || DEGetClass(object) == ClassId)
        s.received.push_back({object, ClassId, messageId, data});
    if (auto a = s.answers.find({ClassId, messageId}); a != s.answers.end())
        return a->second(object, data);
    return s.bases.at(ClassId)(object, messageId, data);
}

template <int ClassId>
bool registerScripted(int baseId, int repBytes = 0)
{
    scripted().bases[ClassId] = DEGetClassMessageProc(baseId);
    return DERegisterClass(ClassId, baseId, repBytes, scriptedProc<ClassId>) > 0;
}

inline void answer(int classId, int messageId, Answer how)
{
    scripted().answers[{classId, messageId}] = std::move(how);
}

// The messages of that id an object received, in order.
inline std::vector<Received> receivedBy(sDEObject* object, int message)
{
    std::vector<Received> found;
    for (const auto& r : scripted().received)
        if (r.object == object && r.message == message)
            found.push_back(r);
    return found;
}

inline void forgetReceived()
{
    scripted().received.clear();
}

} // namespace de::testing

#endif
