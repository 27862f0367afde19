#include "engine-fixture.h"

#include <dlfcn.h>

#include <string>

namespace de::test {
namespace {

const char* const testModules = KX3DE_TEST_MODULE_FOLDER;
const char* const libraries = KX3DE_LIBRARY_FOLDER;

std::string pathOf(const char* module)
{
    return std::string(testModules) + "/libkx3de-" + module + ".so";
}

// True while the library is mapped; looking does not map it.
bool isMapped(const char* module)
{
    void* handle = dlopen(pathOf(module).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The counting module's own count; it lives as long as the library stays mapped.
int initCount(void* handle)
{
    auto* count = reinterpret_cast<int (*)()>(dlsym(handle, "testModuleInitCount"));
    return count ? count() : -1;
}

constexpr int countingClass = 7801;
constexpr int failingClass = 7802;
constexpr int unresolvedClass = 7803;

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(DEInitialize(L"h64", testModules), 0);
        console.install();
    }

    void TearDown() override
    {
        DETerminate();
        DESetConsole(nullptr);
    }

    RecordingConsole console;
};

TEST_F(ModulesTest, LoadingRunsInitModuleOncePerStart)
{
    void* handle = nullptr;
    EXPECT_EQ(DELoadModule(L"test-counting", &handle, testModules), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(initCount(handle), 1);
    EXPECT_GT(DEIsClassA(countingClass, countingClass), 0);
    void* again = nullptr;
    EXPECT_EQ(DELoadModule(L"test-counting", &again, nullptr), 0) << "the folder of DEInitialize";
    EXPECT_EQ(again, handle);
    EXPECT_EQ(initCount(handle), 1);
    EXPECT_TRUE(console.messages.empty());
}

TEST_F(ModulesTest, AMissingModuleFailsAndTheNextStillLoads)
{
    EXPECT_LT(DELoadModule(L"test-missing", nullptr, testModules), 0);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEError);
    EXPECT_NE(console.messages[0].text.find(L"libkx3de-test-missing.so"), std::wstring::npos);
    EXPECT_EQ(DELoadModule(L"test-counting", nullptr, testModules), 0);
    EXPECT_GT(DEIsClassA(countingClass, countingClass), 0);
    EXPECT_LT(DEUnloadModule(L"test-missing"), 0);

    for (const wchar_t* name : {L"", L"..", L"../lib/libkx3de-base", L"a/b"})
        EXPECT_LT(DELoadModule(name, nullptr, testModules), 0) << name;
    EXPECT_LT(DELoadModule(nullptr, nullptr, testModules), 0);
}

TEST_F(ModulesTest, AFailedInitModuleFailsTheLoadButKeepsTheModuleMapped)
{
    EXPECT_LT(DELoadModule(L"test-failing", nullptr, testModules), 0);
    EXPECT_TRUE(isMapped("test-failing"));
    // The class it registered before failing still works.
    EXPECT_EQ(DEProcessClassMessage(failingClass, 7890, nullptr), 42);
    EXPECT_LT(DELoadModule(L"test-failing", nullptr, testModules), 0) << "answered as before";
    EXPECT_EQ(console.messages.size(), 1u) << "and not run again";
}

// Every symbol is bound at load: a module that calls what the engine lacks is refused, and one
// that refers to every function of the engine and its base library loads.
TEST_F(ModulesTest, ModulesLoadOnlyWhenEveryFunctionTheyCallExists)
{
    EXPECT_LT(DELoadModule(L"test-unresolved", nullptr, testModules), 0);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_NE(console.messages[0].text.find(L"DEFunctionNoEngineHas"), std::wstring::npos);
    EXPECT_EQ(DEIsClassA(unresolvedClass, unresolvedClass), 0);
    EXPECT_FALSE(isMapped("test-unresolved"));
    EXPECT_EQ(DELoadModule(L"test-every-entry", nullptr, testModules), 0);
}

TEST_F(ModulesTest, TheBaseModuleLoadsAndRegistersNothing)
{
    DEMessageProc referenceProc = DEGetClassMessageProc(id::reference);
    EXPECT_EQ(DELoadModule(L"base", nullptr, libraries), 0);
    EXPECT_EQ(DELoadModule(L"base", nullptr, libraries), 0);
    EXPECT_EQ(DEGetClassMessageProc(id::reference), referenceProc);
    EXPECT_TRUE(console.messages.empty());
    EXPECT_EQ(DEUnloadModule(L"base"), 0);
}

TEST_F(ModulesTest, UnloadingUnmapsOnlyTheNamedModule)
{
    ASSERT_EQ(DELoadModule(L"test-counting", nullptr, testModules), 0);
    ASSERT_EQ(DELoadModule(L"test-every-entry", nullptr, testModules), 0);
    EXPECT_EQ(DEUnloadModule(L"test-counting"), 0);
    EXPECT_FALSE(isMapped("test-counting"));
    EXPECT_TRUE(isMapped("test-every-entry"));
    EXPECT_LT(DEUnloadModule(L"test-counting"), 0);
    EXPECT_EQ(DEUnloadModule(L"test-every-entry"), 0);
    EXPECT_FALSE(isMapped("test-every-entry"));
}

// A module still mapped across a restart (here because the test holds it) is initialised again in
// the new start: mapping is not initialising.
TEST(ModulesAcrossRestart, EachStartInitialisesItsModules)
{
    void* held = nullptr;
    for (int start = 1; start <= 3; ++start) {
        ASSERT_GT(DEInitialize(L"h64", testModules), 0);
        EXPECT_EQ(DEIsClassA(countingClass, countingClass), 0);
        void* handle = nullptr;
        ASSERT_EQ(DELoadModule(L"test-counting", &handle, nullptr), 0);
        if (!held)
            held = dlopen(pathOf("test-counting").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(initCount(handle), start);
        EXPECT_GT(DEIsClassA(countingClass, countingClass), 0);
        sDEObject* object = DECreateObject(countingClass, nullptr, nullptr);
        EXPECT_NE(object, nullptr);
        DEDestroyObject(object);
        // The second start stops without unloading: stopping unmaps what is still loaded.
        if (start != 2) {
            EXPECT_EQ(DEUnloadModule(L"test-counting"), 0);
        }
        DETerminate();
    }
    dlclose(held);
    EXPECT_FALSE(isMapped("test-counting"));
    EXPECT_LT(DELoadModule(L"test-counting", nullptr, testModules), 0) << "no engine";
}

} // namespace
} // namespace de::test
