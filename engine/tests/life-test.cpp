#include "engine-fixture.h"

namespace de::test {
namespace {

constexpr int kApplication = 6007;
constexpr int kRecorded = 7201;

TEST(Life, TheEngineStartsAndStopsRepeatedly)
{
    EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_GT(DEInitialize(L"h64", "/opt/tivra/lib"), 0);
        EXPECT_NE(DEGetMathKernelInstance(), nullptr);
        EXPECT_EQ(DEIsClassA(kApplication, kApplication), 0);
        EXPECT_GT(DERegisterClass(kApplication, id::object, 16, DEGetClassMessageProc(id::object)), 0);
        sDEObject* app = DECreateObject(kApplication, nullptr, nullptr);
        ASSERT_NE(app, nullptr);
        EXPECT_NE(DECreateObject(id::string, app, nullptr), nullptr);
        DEDestroyObject(app);
        DETerminate();
        EXPECT_EQ(DEGetMathKernelInstance(), nullptr);
        EXPECT_EQ(DEGetClassMessageProc(id::object), nullptr);
    }
    DETerminate();
}

TEST(Life, StartingARunningEngineKeepsItsState)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    ASSERT_GT(DESetStringIndex(L"application", kApplication), 0);
    ASSERT_GT(DERegisterClass(kApplication, id::object, 0, DEGetClassMessageProc(id::object)), 0);
    sDEObject* app = DECreateObject(kApplication, nullptr, nullptr);
    EXPECT_GT(DEInitialize(L"h64", "lib"), 0);
    EXPECT_EQ(DEGetStringIndex(L"application", 0), kApplication);
    EXPECT_EQ(DEGetClass(app), kApplication);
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
