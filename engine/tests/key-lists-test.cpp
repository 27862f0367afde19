/*
 * Checks the key lists that modules share, and the rules used to check them. The first test
 * expands the three real .def lists into arrays of key, id and line and runs the rules on them.
 * The other tests feed the same rules small hand-made lists, so that a rule which accepted
 * everything would fail here. The rules are plain functions over the arrays, so no engine is
 * started and no state passes between tests.
 */
#include "de/de-key-lists.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace de::test {
namespace {

using de::KeyBinding;

// Each entry of the .def file expands to one element. The empty wide literal before #key makes the
// joined string wide, and __LINE__ gives the entry's line in the included .def file. The macro has
// to be defined just before the include and is dropped right after it.
constexpr KeyBinding kEngineKeys[] = {
#define DE_ID(key, value) {L"" #key, value, __LINE__},
#include "de/de-ids.def"
#undef DE_ID
};
constexpr KeyBinding kGeometryKeys[] = {
#define G3_KEY(key, value) {L"" #key, value, __LINE__},
#include "de/de-geometry-keys.def"
#undef G3_KEY
};
constexpr KeyBinding kInterfaceKeys[] = {
#define UI_KEY(key, value) {L"" #key, value, __LINE__},
#include "de/de-interface-keys.def"
#undef UI_KEY
};

// Every module that names another's ids includes these lists, so one wrong line would reach them
// all: each list keeps its order, and a key that two lists name has one id in both.
TEST(KeyListsTest, TheListsKeepTheirOrderAndAgreeOnSharedKeys)
{
    // Geometry keys are held to exact places, while interface keys only need ascending ids of
    // their own. The engine list gets neither check, only those in the loop below.
    EXPECT_TRUE(keys::keysAtTheirPlaces(kGeometryKeys, keys::geometryKeysAtFirst, keys::firstGeometryId));
    EXPECT_TRUE(keys::ownIdsAscend(kInterfaceKeys, keys::interfaceKeysAtFirst, keys::firstInterfaceId));
    const std::span<const KeyBinding> lists[] = {kEngineKeys, kGeometryKeys, kInterfaceKeys};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        EXPECT_TRUE(keys::eachKeyAndIdOnce(lists[i])) << i;
        // Starting at i + 1 compares each pair of lists once: 0 with 1, 0 with 2 and 1 with 2.
        for (std::size_t j = i + 1; j < std::size(lists); ++j)
            EXPECT_TRUE(keys::sharedKeysAgree(lists[i], lists[j])) << i << " and " << j;
    }
}

// Small lists of two keys at first (ids from 100), and keys added after them.
struct ListCase {
    const char* what;
    std::vector<KeyBinding> keys;
    // The strictest rule: with ids from 100, an own id must equal 100 plus its index, so the third
    // key has to be 102.
    bool atTheirPlaces;
    // The weaker rule: own ids only have to rise, so 100, 101, 103 passes here although 103 is off
    // its place at index 2.
    bool ascending;
    bool eachOnce;
};

TEST(KeyListsTest, TheRulesNameEachBrokenOrder)
{
    const ListCase cases[] = {
        {"the first keys alone", {{L"a", 100, 0}, {L"b", 101, 0}}, true, true, true},
        {"a key of another module's id", {{L"a", 100, 0}, {L"b", 7, 0}, {L"c", 102, 0}}, true, true, true},
        {"added keys in order among themselves", {{L"b", 100, 0}, {L"c", 101, 0}, {L"a", 102, 0}, {L"d", 103, 0}},
         true, true, true},
        {"fewer keys than at first", {{L"a", 100, 0}}, false, false, true},
        {"the first keys out of ASCII order", {{L"b", 100, 0}, {L"a", 101, 0}}, false, true, true},
        {"added keys out of ASCII order", {{L"a", 100, 0}, {L"b", 101, 0}, {L"d", 102, 0}, {L"c", 103, 0}}, false,
         true, true},
        {"an added key off its place", {{L"a", 100, 0}, {L"b", 101, 0}, {L"c", 103, 0}}, false, true, true},
        {"own ids descending", {{L"a", 101, 0}, {L"b", 100, 0}}, false, false, true},
        {"a key twice", {{L"a", 100, 0}, {L"b", 101, 0}, {L"a", 102, 0}}, true, true, false},
        {"an id twice", {{L"a", 100, 0}, {L"b", 7, 0}, {L"c", 7, 0}}, true, true, false},
    };
    for (const ListCase& c : cases) {
        // The arguments say that two keys were there at first and own ids begin at 100. An id
        // below that, such as 7, belongs to another module and is exempt from order, but it still
        // takes up an index: the key after it is expected at 102.
        EXPECT_EQ(keys::keysAtTheirPlaces(c.keys, 2, 100), c.atTheirPlaces) << c.what;
        EXPECT_EQ(keys::ownIdsAscend(c.keys, 2, 100), c.ascending) << c.what;
        EXPECT_EQ(keys::eachKeyAndIdOnce(c.keys), c.eachOnce) << c.what;
    }
}

TEST(KeyListsTest, SharedKeysMustHaveOneId)
{
    const KeyBinding modules[] = {{L"position", geometry_id::position, 0}, {L"x", id::x, 0}};
    const KeyBinding sameId[] = {{L"position", geometry_id::position, 0}};
    const KeyBinding otherId[] = {{L"position", 6300, 0}};
    const KeyBinding otherKey[] = {{L"place", geometry_id::position, 0}};
    EXPECT_TRUE(keys::sharedKeysAgree(modules, sameId));
    // The rule works in both directions: one key with two ids fails here, and one id under two
    // keys fails in the next line. The key x, which only one list has, does no harm.
    EXPECT_FALSE(keys::sharedKeysAgree(modules, otherId));
    EXPECT_FALSE(keys::sharedKeysAgree(modules, otherKey));
}

} // namespace
} // namespace de::test
