// A running engine per test, a console that keeps what it is told, and classes whose procs
// record every message before answering as told or passing it to their base.
#ifndef KX3DE_TESTS_ENGINE_FIXTURE_H
#define KX3DE_TESTS_ENGINE_FIXTURE_H

#include "de/de.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace de::test {

class RecordingConsole {
public:
    struct Message {
        int marker;
        std::wstring text;
        int writes;
    };

    void install()
    {
        sDEConsole console{mark, write, this};
        DESetConsole(&console);
    }

    std::vector<Message> messages;
    // Marks and writes in the order they came, "<marker>" or the text.
    std::vector<std::wstring> calls;

private:
    static void mark(void* user, int marker)
    {
        auto* self = static_cast<RecordingConsole*>(user);
        self->calls.push_back(L"<" + std::to_wstring(marker) + L">");
        if (marker != DEEnd)
            self->messages.push_back({marker, L"", 0});
    }

    static void write(void* user, const wchar_t* text, int length)
    {
        auto* self = static_cast<RecordingConsole*>(user);
        self->calls.emplace_back(text, static_cast<std::size_t>(length));
        if (!self->messages.empty()) {
            self->messages.back().text.append(text, static_cast<std::size_t>(length));
            ++self->messages.back().writes;
        }
    }
};

struct Received {
    int classId;
    sDEObject* object;
    int message;
    void* data;
    // What DEGetOwner answered for the object when the message arrived.
    sDEObject* owner;
    // The candidate's class of a query_accept_member, whose record lives only during the call.
    int candidateClass;
};

struct Recorder {
    std::vector<Received> log;
    std::map<int, DEMessageProc> baseProcs;
    // Answers given instead of passing the message on, by (class, message).
    std::map<std::pair<int, int>, int> answers;

    // Messages of one kind, in arrival order.
    std::vector<Received> sent(int message) const
    {
        std::vector<Received> found;
        for (const auto& r : log)
            if (r.message == message)
                found.push_back(r);
        return found;
    }
};

inline Recorder& recorder()
{
    static Recorder r;
    return r;
}

template <int ClassId>
int recordingProc(sDEObject* object, int message, void* data)
{
    auto& r = recorder();
    int candidate =
        message == id::query_accept_member && data ? static_cast<DEQueryAcceptMember*>(data)->classId : 0;
    r.log.push_back({ClassId, object, message, data, DEGetOwner(object), candidate});
    if (auto answer = r.answers.find({ClassId, message}); answer != r.answers.end())
        return answer->second;
    return r.baseProcs.at(ClassId)(object, message, data);
}

template <int ClassId>
int registerRecordingClass(int baseClassId, int repBytes = 0)
{
    recorder().baseProcs[ClassId] = DEGetClassMessageProc(baseClassId);
    return DERegisterClass(ClassId, baseClassId, repBytes, recordingProc<ClassId>);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
        console.install();
    }

    void TearDown() override
    {
        DETerminate();
        DESetConsole(nullptr);
        recorder() = Recorder{};
    }

    RecordingConsole console;
};

// Collects what a query streams.
struct CollectedObjects {
    std::vector<sDEObject*> objects;
    sDEObjectStream stream{process, this};

    static int process(void* data, sDEObject* object)
    {
        static_cast<CollectedObjects*>(data)->objects.push_back(object);
        return 1;
    }
};

// A class id that no test registers.
constexpr int unregisteredClass = 7999;

} // namespace de::test

#endif
