// A running engine with the library registered, a console that keeps every message, classes of the
// tests' own that record what they receive, and an application with a document to own the objects
// a test makes.
#ifndef KX3DE_INTERFACE_TESTS_FIXTURE_H
#define KX3DE_INTERFACE_TESTS_FIXTURE_H

#include "de-test/recording-console.h"
#include "de-test/scripted-classes.h"
#include "de/de-streams.h"
#include "document/document.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "interface/interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ui::test {

// The console and the scripted classes that every module's tests share.
using namespace de::testing;

// Classes the tests make: the application (a settings object, as the toolkit's is), the toolkit's
// windows, a document that records what it is sent, and stand-ins of the geometry module's kinds.
namespace cls {
constexpr int application = id::application;
constexpr int window = id::window;
constexpr int document_window = id::document_window;
constexpr int recorded_document = 7100;
constexpr int recorded_object = 7101;
constexpr int recorded_tool = 7102;
constexpr int recorded_clipboard = 7103;
constexpr int point3 = geometry::point3;
constexpr int points_by_two_circles3 = geometry::points_by_two_circles3;
constexpr int polynet3 = geometry::polynet3;
} // namespace cls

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
        scripted() = ScriptedClasses{};
    }

    RecordingConsole console;
};

// The library registered; an application with an arrow tool and a recording document in it.
class InterfaceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(InitModule(), 0);
        ASSERT_TRUE(registerScripted<cls::application>(id::settings));
        ASSERT_TRUE(registerScripted<cls::window>(de::id::object));
        ASSERT_TRUE(registerScripted<cls::document_window>(cls::window));
        ASSERT_TRUE(registerScripted<cls::recorded_document>(id::document));
        ASSERT_TRUE(registerScripted<cls::recorded_object>(de::id::object));
        ASSERT_TRUE(registerScripted<cls::recorded_tool>(id::tool));
        ASSERT_TRUE(registerScripted<cls::recorded_clipboard>(de::id::object));
        ASSERT_TRUE(registerScripted<cls::point3>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<cls::points_by_two_circles3>(de::id::object));
        ASSERT_TRUE(registerScripted<cls::polynet3>(de::id::geometric_object));
        application = DECreateObject(cls::application, nullptr, nullptr);
        ASSERT_NE(application, nullptr);
        arrowTool = DECreateObject(cls::recorded_tool, application, nullptr);
        DEAssignSpecificID(arrowTool, id::arrow_tool);
        documentObject = DECreateObject(cls::recorded_document, application, nullptr);
        ASSERT_NE(documentObject, nullptr);
        document = documentOf(documentObject);
        ASSERT_NE(document, nullptr);
        forgetReceived();
    }

    void TearDown() override
    {
        DEDestroyObject(application);
        EngineTest::TearDown();
    }

    // A new member of the document.
    sDEObject* make(int classId, sDEObject* owner = nullptr, void* data = nullptr)
    {
        sDEObject* object = DECreateObject(classId, owner ? owner : documentObject, data);
        EXPECT_NE(object, nullptr) << classId;
        return object;
    }

    // The owner's members of a class (0: all), in the engine's order.
    static std::vector<sDEObject*> members(sDEObject* owner, int classId = 0)
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(owner, classId, &stream);
        return found;
    }

    // An object named by a key of the test's own.
    static void name(sDEObject* object, const wchar_t* key) { DEAssignSpecificID(object, DEGetStringIndex(key, 1)); }

    static int stateBits(sDEObject* object, int mask) { return DEGetObjectStateBits(object, mask); }

    sDEObject* application = nullptr;
    sDEObject* arrowTool = nullptr;
    sDEObject* documentObject = nullptr;
    Document* document = nullptr;
};

// The children of a tree element, as {key, text} pairs in order.
inline std::vector<std::pair<std::wstring, std::wstring>> childrenOf(const sDETreeRep* element)
{
    std::vector<std::pair<std::wstring, std::wstring>> found;
    for (const sDETreeRep* c = element ? element->child : nullptr; c; c = c->next) {
        const wchar_t* key = DEGetString(c->id);
        found.emplace_back(key ? key : std::to_wstring(c->id), c->text ? c->text : L"");
    }
    return found;
}

// The elements a class appends on serialize_elements, with its answer.
struct Serialized {
    int answer;
    std::vector<std::pair<std::wstring, std::wstring>> elements;
};

inline Serialized serializeElements(sDEObject* object)
{
    sDETreeRep* parent = DECreateTreeRep(DEGetClass(object), nullptr);
    int answer = DEProcessMessage(object, de::id::serialize_elements, parent);
    Serialized s{answer, childrenOf(parent)};
    DEDestroyTreeRep(parent);
    return s;
}

inline int parseElement(sDEObject* object, int id, const wchar_t* text)
{
    DEElement element{id, text};
    return DEProcessMessage(object, de::id::parse_element, &element);
}

} // namespace ui::test

#endif
