#include "engine-fixture.h"

namespace de::test {
namespace {

TEST(Life, TheEngineStartsAndStopsRepeatedly)
{
    EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_GT(DEInitialize(L"h64", "/opt/tivra/lib"), 0);
        EXPECT_NE(DEGetMathKernelInstance(), nullptr);
        EXPECT_EQ(DEIsClassA(6007, 6007), 0);
        EXPECT_GT(DERegisterClass(6007, 1020, 16, DEGetClassMessageProc(1020)), 0);
        sDEObject* app = DECreateObject(6007, nullptr, nullptr);
        ASSERT_NE(app, nullptr);
        EXPECT_NE(DECreateObject(2154, app, nullptr), nullptr);
        DEDestroyObject(app);
        DETerminate();
        EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
        EXPECT_EQ(DEGetClassMessageProc(1020), nullptr);
    }
    DETerminate();
}

TEST(Life, StartingARunningEngineKeepsItsState)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    ASSERT_GT(DESetStringIndex(L"application", 6007), 0);
    ASSERT_GT(DERegisterClass(6007, 1020, 0, DEGetClassMessageProc(1020)), 0);
    sDEObject* app = DECreateObject(6007, nullptr, nullptr);
    EXPECT_GT(DEInitialize(L"h64", "lib"), 0);
    EXPECT_EQ(DEGetStringIndex(L"application", 0), 6007);
    EXPECT_EQ(DEGetClass(app), 6007);
    DEDestroyObject(app);
    DETerminate();
}

// Objects nobody destroyed are freed without messages, since the procs' modules may be gone.
TEST(Life, StoppingFreesWhatIsLeftAndSaysSo)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    RecordingConsole console;
    console.install();
    ASSERT_GT(registerRecordingClass<7201>(1020, 32), 0);
    sDEObject* owner = DECreateObject(7201, nullptr, nullptr);
    DECreateObject(7201, owner, nullptr);
    DECreateObject(1020, nullptr, nullptr);
    recorder().log.clear();
    DETerminate();
    DESetConsole(nullptr);
    EXPECT_TRUE(recorder().log.empty());
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEWarning);
    EXPECT_NE(console.messages[0].text.find(L"3 objects"), std::wstring::npos);
    recorder() = Recorder{};
}

} // namespace
} // namespace de::test
