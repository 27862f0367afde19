/*
 * Checks the two-way table between names and numeric ids: DEGetString goes from id to name,
 * DEGetStringIndex from name to id, and DESetStringIndex binds a chosen pair. The fixture tests
 * cover the engine's built-in keys, refused bindings and ids created on request. The last two
 * tests use plain TEST because they control the engine's life themselves: one runs with no engine,
 * the other starts it twice to see which names survive.
 */
#include "engine-fixture.h"

#include <set>
#include <string>

namespace de::test {
namespace {

using NamesTest = EngineTest;

TEST_F(NamesTest, EveryEngineIdBelow5000IsNamedBothWays)
{
    int named = 0;
    for (int id = 1; id < 5000; ++id) {
        const wchar_t* name = DEGetString(id);
        // Ids without a name are gaps in the range, not failures; the total after the loop catches
        // a name lost or added.
        if (!name)
            continue;
        ++named;
        // The 0 asks for a lookup only, so a missing name can't be given a new id and change the
        // table under test.
        EXPECT_EQ(DEGetStringIndex(name, 0), id) << id;
    }
    // 147 the system names, the five elements of the engine's own document and delta format, and
    // the message by which a delta takes a value back.
    EXPECT_EQ(named, 153);
    for (int unnamed : {1006, 2066, 2184})
        EXPECT_EQ(DEGetString(unnamed), nullptr) << unnamed;
}

// The numbers are the system's own: documents and modules hold them. Each constant is named as
// its key is spelt.
TEST_F(NamesTest, EngineKeysAnswerTheirIds)
{
    struct Key {
        const wchar_t* text;
        int constant;
        int number;
    };
    const Key keys[] = {
        {L"copy_from", id::copy_from, 1000},
        {L"create_rep", id::create_rep, 1012},
        {L"object", id::object, 1020},
        {L"engine_class_2002", id::engine_class_2002, 2002},
        {L"geometric_object", id::geometric_object, 2063},
        {L"in_object", id::in_object, 2075},
        {L"text_interface", id::text_interface, 2162},
        {L"tk_set_label_text", id::tk_set_label_text, 2187},
        {L"x", id::x, 2189},
        {L"y", id::y, 2190},
    };
    // Three checks per key: the constant has its fixed number, the name leads to that number, and
    // the number leads back to the name.
    for (const auto& key : keys) {
        EXPECT_EQ(key.constant, key.number) << key.number;
        EXPECT_EQ(DEGetStringIndex(key.text, 0), key.number) << key.number;
        EXPECT_EQ(std::wstring(DEGetString(key.number)), key.text);
    }
}

TEST_F(NamesTest, BindingAgainToTheSameIdSucceedsAndToAnotherFails)
{
    EXPECT_GT(DESetStringIndex(L"position", geometry_id::position), 0);
    EXPECT_GT(DESetStringIndex(L"position", geometry_id::position), 0);
    EXPECT_GT(DESetStringIndex(L"in_object", id::in_object), 0);
    EXPECT_GT(DESetStringIndex(L"x", id::x), 0);

    // A binding is refused when either side is taken: first a bound name with another id, then a
    // new name with a bound id. Both cases are tried on a module's key and on an engine key.
    EXPECT_EQ(DESetStringIndex(L"position", geometry_id::position + 1), 0);
    EXPECT_EQ(DESetStringIndex(L"in_object", 5084), 0);
    EXPECT_EQ(DESetStringIndex(L"other_position", geometry_id::position), 0);
    EXPECT_EQ(DESetStringIndex(L"my_render", id::render), 0);
    // A refused call must leave the earlier pair intact in both directions.
    EXPECT_EQ(DEGetStringIndex(L"position", 0), geometry_id::position);
    EXPECT_EQ(std::wstring(DEGetString(geometry_id::position)), L"position");
    EXPECT_EQ(std::wstring(DEGetString(id::render)), L"render");
}

TEST_F(NamesTest, InvalidBindingsAreRefused)
{
    // Null and empty names are refused, and so are ids of zero or less; 0 is also the failure
    // result, so it could not serve as an id.
    EXPECT_EQ(DESetStringIndex(nullptr, geometry_id::position), 0);
    EXPECT_EQ(DESetStringIndex(L"", geometry_id::position), 0);
    EXPECT_EQ(DESetStringIndex(L"zero", 0), 0);
    EXPECT_EQ(DESetStringIndex(L"negative", -3), 0);
    EXPECT_EQ(DEGetString(0), nullptr);
    EXPECT_EQ(DEGetString(-3), nullptr);
}

TEST_F(NamesTest, UnknownNamesGetAnIdOnlyWhenAsked)
{
    // The lookup with 0 must leave no trace; the next call, with 1, creates the id, and later
    // calls with either flag find the same one.
    EXPECT_EQ(DEGetStringIndex(L"tooltip_view", 0), 0);
    int id = DEGetStringIndex(L"tooltip_view", 1);
    EXPECT_GE(id, 100000);
    EXPECT_EQ(DEGetStringIndex(L"tooltip_view", 0), id);
    EXPECT_EQ(DEGetStringIndex(L"tooltip_view", 1), id);
    EXPECT_EQ(std::wstring(DEGetString(id)), L"tooltip_view");

    EXPECT_EQ(DEGetStringIndex(nullptr, 1), 0);
    EXPECT_EQ(DEGetStringIndex(L"", 1), 0);
}

TEST_F(NamesTest, CreatedIdsAreDistinctAndSkipIdsBoundByModules)
{
    // Takes 100000, the lowest id that creation may give, before any name is created. The loop
    // then shows that creation steps over it.
    ASSERT_GT(DESetStringIndex(L"module_key", 100000), 0);
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        int id = DEGetStringIndex((L"doc_key_" + std::to_wstring(i)).c_str(), 1);
        EXPECT_GT(id, 0);
        EXPECT_NE(id, 100000);
        ids.insert(id);
    }
    // A set drops duplicates, so a size of 50 after 50 insertions proves the ids distinct.
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(DEGetStringIndex(L"module_key", 0), 100000);
}

TEST(NamesWithoutEngine, AnswerNothing)
{
    // No engine is running here, so even a built-in key such as x has no answer.
    EXPECT_EQ(DESetStringIndex(L"position", geometry_id::position), 0);
    EXPECT_EQ(DEGetStringIndex(L"x", 1), 0);
    EXPECT_EQ(DEGetString(id::x), nullptr);
}

TEST(NamesAcrossRestart, ModuleBindingsGoAndEngineKeysStay)
{
    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    ASSERT_GT(DESetStringIndex(L"angle_by_circle_arc3", geometry_id::angle_by_circle_arc3), 0);
    int created = DEGetStringIndex(L"doc_settings", 1);
    DETerminate();

    ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
    EXPECT_EQ(DEGetStringIndex(L"angle_by_circle_arc3", 0), 0);
    EXPECT_EQ(DEGetStringIndex(L"doc_settings", 0), 0);
    // The lookup above shows the name was forgotten; creating it again gives the same id because
    // numbering starts afresh with the engine.
    EXPECT_EQ(DEGetStringIndex(L"doc_settings", 1), created);
    EXPECT_EQ(DEGetStringIndex(L"x", 0), id::x);
    DETerminate();
}

} // namespace
} // namespace de::test
