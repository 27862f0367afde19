/*
 * Checks what loading the module does to the engine's tables: keys bound to their ids, and message
 * procs and bases registered for the classes that classEntries() lists. The table supplies the
 * expected ids, bases, files and registration states, and the tests compare it with what the
 * engine answers after InitModule or registerGeometry3Classes. The two refusal tests take an id
 * before the module loads, because the conflict has to exist first. They show that a refused key
 * or class fails the module without stopping the class registration that follows.
 */
#include "geometry3-fixture.h"

#include "registration/registration.h"

#include <algorithm>
#include <set>

namespace g3::test {
namespace {

using RegistrationTest = EngineTest;

// The places of the ids the engine owns stay unbound.
constexpr int unboundPlaces[] = {5084, 5085, 5156, 5162, 5276};

// An unbound key answers 0, which the refusal test relies on to tell bound keys from skipped ones.
int keyId(const wchar_t* key)
{
    return DEGetStringIndex(key, 0);
}

TEST_F(RegistrationTest, KeysAreBoundToTheirIdsAndEveryClassToItsBase)
{
    ASSERT_EQ(InitModule(), 0);
    EXPECT_TRUE(console.errors().empty());

    const std::pair<const wchar_t*, int> bound[] = {
        {L"angle_by_circle_arc3", id::angle_by_circle_arc3}, {L"in_lines", id::in_lines},
        {L"in_object", id::in_object}, {L"in_objects", id::in_objects},
        {L"in_origin", id::in_origin}, {L"out_object", id::out_object},
        {L"out_real", id::out_real}, {L"value", id::value},
        {L"position", id::position}, {L"point3", id::point3},
        {L"vanishing_angle", id::vanishing_angle}, {L"volume_of_object3", id::volume_of_object3},
    };
    for (const auto& [key, expected] : bound)
        EXPECT_EQ(keyId(key), expected) << key;
    for (int place : unboundPlaces)
        EXPECT_EQ(DEGetString(place), nullptr) << place;
    // A second module binds position again, to the same id.
    EXPECT_GT(DESetStringIndex(L"position", id::position), 0);

    // A set counts ids, not entries, so two entries with one id would bring the size below 140.
    // The table's 142 entries less the 2 unregistered ones give that number.
    std::set<int> registered;
    for (const ClassEntry& c : classEntries()) {
        if (c.registration == Registration::unregistered) {
            EXPECT_EQ(DEGetClassMessageProc(c.id), nullptr) << c.file;
            continue;
        }
        EXPECT_NE(DEGetClassMessageProc(c.id), nullptr) << c.file;
        // A base of 0 means the entry names none, so there is no ancestry to ask about.
        if (c.base != 0) {
            EXPECT_GT(DEIsClassA(c.id, c.base), 0) << c.file;
        }
        registered.insert(c.id);
    }
    EXPECT_EQ(registered.size(), 140u);
    // The lenses derived from lens come after it.
    EXPECT_NE(DEGetClassMessageProc(id::parallel_lens), nullptr);
    EXPECT_NE(DEGetClassMessageProc(id::photo_lens), nullptr);
    EXPECT_GT(DEIsClassA(id::photo_lens, id::lens), 0);

    const std::pair<int, int> kinds[] = {
        {id::point3, de::id::geometric_object}, {id::line3, de::id::geometric_object},
        {id::plane3, de::id::geometric_object}, {id::transfo3, de::id::object},
    };
    for (const auto& [kind, base] : kinds)
        EXPECT_GT(DEIsClassA(kind, base), 0) << kind;
    EXPECT_EQ(DEGetClassMessageProc(id::locus1d3), nullptr);
}

TEST_F(RegistrationTest, ARefusedKeyLeavesTheLaterKeysUnboundAndStillRegistersTheClasses)
{
    // in_point cannot be bound once its id has another name.
    ASSERT_GT(DESetStringIndex(L"someone_elses_key", id::in_point), 0);
    EXPECT_EQ(InitModule(), -1);

    // Keys are bound in order up to the first refusal: in_planes comes before in_point and keeps
    // its id, while in_points and volume_of_object3 come after it and answer 0.
    EXPECT_EQ(keyId(L"in_planes"), id::in_planes);
    EXPECT_EQ(keyId(L"in_point"), 0);
    EXPECT_EQ(keyId(L"in_points"), 0);
    EXPECT_EQ(keyId(L"volume_of_object3"), 0);
    // The refusal is reported once; the keys skipped after it add no errors of their own.
    ASSERT_EQ(console.errors().size(), 1u);
    EXPECT_TRUE(console.reported(L"src/keys", L"status > 0")) << console.errors()[0];

    int registered = 0;
    for (const ClassEntry& c : classEntries())
        registered += DEGetClassMessageProc(c.id) != nullptr;
    EXPECT_EQ(registered, 140);
}

TEST_F(RegistrationTest, ARefusedClassFailsTheModuleAndTheOtherClassesStillRegister)
{
    // The first class of the order and a built one are taken before the module loads.
    auto taken = [](sDEObject*, int, void*) { return 0; };
    ASSERT_GT(DERegisterClass(id::angle_by_circle_arc3, de::id::object, 0, taken), 0);
    ASSERT_GT(DERegisterClass(id::point3, de::id::object, 0, taken), 0);
    EXPECT_EQ(InitModule(), -1);

    EXPECT_EQ(keyId(L"volume_of_object3"), id::volume_of_object3);
    // The two ids taken above pass this check too, since their earlier proc is not null. The lines
    // after the loop tell whose proc it is.
    for (const ClassEntry& c : classEntries())
        if (c.registration != Registration::unregistered) {
            EXPECT_NE(DEGetClassMessageProc(c.id), nullptr) << c.file;
        }
    // The plus turns the captureless lambda into a plain function pointer, which can be compared
    // with the proc the engine returns. The first registration of point3 stays in place.
    EXPECT_EQ(DEGetClassMessageProc(id::point3), +taken);
    EXPECT_NE(DEGetClassMessageProc(id::volume_of_object3), +taken);
}

TEST_F(RegistrationTest, TheLocusFunctionsRegisterNothingAndCountAsSuccess)
{
    // Called without InitModule, so the answer concerns the classes alone and no key binding can
    // affect it.
    ASSERT_TRUE(registerGeometry3Classes());
    EXPECT_EQ(DEGetClassMessageProc(id::locus1d3), nullptr);
    EXPECT_EQ(DEGetClassMessageProc(id::locus_of_point_driven_by_object3), nullptr);
    EXPECT_EQ(std::ranges::count(classEntries(), Registration::unregistered, &ClassEntry::registration), 2);
    EXPECT_EQ(classEntries().size(), 142u);
}

// A sub-label is registered on the label class itself, from its twin's file, with its twin's proc
// and a rep of its own that the proc finds through the object's class.
TEST_F(RegistrationTest, SubLabelsShareTheProcOfTheirTwinsAndHaveRepsOfTheirOwn)
{
    ASSERT_EQ(InitModule(), 0);
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    // The id has to be in the table, because the iterator found is dereferenced at once.
    auto entry = [](int id) { return *std::ranges::find(classEntries(), id, &ClassEntry::id); };
    const std::pair<int, int> twins[] = {
        {id::label_of_subline3, id::label_of_line3},
        {id::label_of_subconic3, id::label_of_conic3},
        {id::label_of_subplane3, id::label_of_plane3},
    };
    for (const auto& [sub, twin] : twins) {
        EXPECT_NE(sub, twin);
        EXPECT_EQ(DEGetClassMessageProc(sub), DEGetClassMessageProc(twin));
        EXPECT_GT(DEIsClassA(sub, de::id::label), 0);
        // The two classes stand side by side under label: sharing a proc does not make one the
        // base of the other.
        EXPECT_EQ(DEIsClassA(sub, twin), 0);
        EXPECT_STREQ(entry(sub).file, entry(twin).file);
        sDEObject* label = DECreateObject(sub, document, nullptr);
        EXPECT_NE(DEGetRep(label, sub), nullptr);
        EXPECT_EQ(DEGetRep(label, twin), nullptr);
    }
    DEDestroyObject(document);
}

} // namespace
} // namespace g3::test
