/*
 * Tests starting and stopping the engine itself. The tests use plain TEST and no fixture, because
 * a fixture that starts the engine would hide the very steps examined here. Each one therefore
 * calls DEInitialize and DETerminate itself and must leave the engine stopped for the next.
 */
#include "engine-fixture.h"

namespace de::test {
namespace {

constexpr int kRecorded = 7201;

TEST(Life, TheEngineStartsAndStopsRepeatedly)
{
    EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
    // Several rounds are needed, since leftovers of one run only show in the next.
    for (int round = 0; round < 3; ++round) {
        ASSERT_GT(DEInitialize(L"h64", "/opt/tivra/lib"), 0);
        EXPECT_NE(DEGetMathKernelInstance(), nullptr);
        // In the second and third round this proves that the registration made further down in the
        // round before is gone.
        EXPECT_EQ(DEIsClassA(interface_id::application, interface_id::application), 0);
        EXPECT_GT(DERegisterClass(interface_id::application, id::object, 16, DEGetClassMessageProc(id::object)), 0);
        sDEObject* app = DECreateObject(interface_id::application, nullptr, nullptr);
        ASSERT_NE(app, nullptr);
        EXPECT_NE(DECreateObject(id::string, app, nullptr), nullptr);
        DEDestroyObject(app);
        DETerminate();
        EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
        EXPECT_EQ(DEGetClassMessageProc(id::object), nullptr);
    }
    // The loop has already stopped the engine, so this call finds nothing to stop and must simply
    // return.
    DETerminate();
}

TEST(Life, StartingARunningEngineKeepsItsState)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    ASSERT_GT(DESetStringIndex(L"application", interface_id::application), 0);
    ASSERT_GT(DERegisterClass(interface_id::application, id::object, 0, DEGetClassMessageProc(id::object)), 0);
    sDEObject* app = DECreateObject(interface_id::application, nullptr, nullptr);
    // The second start must report success and leave the string index, the class and the living
    // object as they were.
    EXPECT_GT(DEInitialize(L"h64", "lib"), 0);
    EXPECT_EQ(DEGetStringIndex(L"application", 0), interface_id::application);
    EXPECT_EQ(DEGetClass(app), interface_id::application);
    DEDestroyObject(app);
    DETerminate();
}

// Objects nobody destroyed are freed without messages, since the procs' modules may be gone.
TEST(Life, StoppingFreesWhatIsLeftAndSaysSo)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    RecordingConsole console;
    console.install();
    ASSERT_GT(registerRecordingClass<kRecorded>(id::object, 32), 0);
    sDEObject* owner = DECreateObject(kRecorded, nullptr, nullptr);
    DECreateObject(kRecorded, owner, nullptr);
    DECreateObject(id::object, nullptr, nullptr);
    // Creating the objects may already have logged messages. Clearing here leaves only what
    // DETerminate would send.
    recorder().log.clear();
    DETerminate();
    // The console is a local object, so it is unhooked before it goes away, but only after
    // DETerminate, whose warning it has to catch.
    DESetConsole(nullptr);
    EXPECT_TRUE(recorder().log.empty());
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEWarning);
    // One warning covers the owner, its member and the loose object, 3 in total.
    EXPECT_NE(console.messages[0].text.find(L"3 objects"), std::wstring::npos);
    // The recorder is shared, so it is reset for later tests.
    recorder() = Recorder{};
}

} // namespace
} // namespace de::test
