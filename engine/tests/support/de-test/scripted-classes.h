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

// An answer for as long as the guard lives, then the one before it again (or the base's). A test's
// answer that captures its locals is declared after them, so that it goes before they do: objects
// that outlive the test, as a document's window does, are sent messages until the fixture ends.
class ScopedAnswer {
public:
    ScopedAnswer(int classId, int messageId, Answer how)
        : key_{classId, messageId}
    {
        auto& answers = scripted().answers;
        if (auto before = answers.find(key_); before != answers.end())
            before_ = std::move(before->second);
        answers[key_] = std::move(how);
    }
    ScopedAnswer(const ScopedAnswer&) = delete;
    ScopedAnswer& operator=(const ScopedAnswer&) = delete;
    ~ScopedAnswer()
    {
        if (before_)
            scripted().answers[key_] = std::move(before_);
        else
            scripted().answers.erase(key_);
    }

private:
    std::pair<int, int> key_;
    Answer before_;
};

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
