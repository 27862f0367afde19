/*
 * Tests class registration, object creation and the way messages travel from an object's own class
 * up to its bases. Most tests register a recording proc, which logs its calls in the shared
 * recorder and answers from a table keyed by class and message; the log then shows who was called,
 * in what order and with which data. A class must be registered before objects of it are created,
 * and its base before it. The remaining tests check the defaults of id::object, the classes
 * present after start, and the answers without an engine.
 */
#include "engine-fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace de::test {
namespace {

using ClassesTest = EngineTest;

// Ids for the tests' own classes. They must not collide with those the engine registers, as the
// first test relies on kKind being unknown at the start.
constexpr int kKind = 7001;
constexpr int kDerived = 7002;
constexpr int kPlaceholder = interface_id::application_window;
// Messages of the tests' own, which no engine class handles.
constexpr int kAnswered = 7777;
constexpr int kUnhandled = 7778;

TEST_F(ClassesTest, ARegisteredClassGetsAZeroedRepAndItsProcComesFirst)
{
    EXPECT_EQ(DEIsClassA(kKind, kKind), 0);
    EXPECT_EQ(DEGetClassMessageProc(kKind), nullptr);
    ASSERT_GT(registerRecordingClass<kKind>(id::object, 12), 0);
    EXPECT_GT(DEIsClassA(kKind, kKind), 0);
    EXPECT_GT(DEIsClassA(kKind, id::object), 0);
    EXPECT_EQ(DEIsClassA(id::object, kKind), 0);
    EXPECT_EQ(DEGetClassMessageProc(kKind), &recordingProc<kKind>);

    int creationData = 5;
    // Gives the recording proc an answer for this one message. kUnhandled has no entry, so it is
    // logged, passed on, and ends with the base's answer of 0.
    recorder().answers[{kKind, kAnswered}] = 42;
    sDEObject* o = DECreateObject(kKind, nullptr, &creationData);
    ASSERT_NE(o, nullptr);
    // Creation sends a single message to the class, create_rep, with the creation data passed
    // through unchanged. The object already exists by then, as the logged pointer equals the one
    // returned.
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].message, id::create_rep);
    EXPECT_EQ(recorder().log[0].object, o);
    EXPECT_EQ(recorder().log[0].data, &creationData);

    auto* rep = static_cast<unsigned char*>(DEGetRep(o, kKind));
    ASSERT_NE(rep, nullptr);
    EXPECT_TRUE(std::all_of(rep, rep + 12, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(DEGetClass(o), kKind);
    EXPECT_GT(DEIsA(o, kKind), 0);
    EXPECT_GT(DEIsA(o, id::object), 0);
    EXPECT_EQ(DEIsA(o, id::geometric_object), 0);
    // A rep can only be had for a class in the object's own chain; for others the answer is null.
    EXPECT_EQ(DEGetRep(o, id::geometric_object), nullptr);

    EXPECT_EQ(DEProcessMessage(o, kAnswered, nullptr), 42);
    EXPECT_EQ(DEProcessMessage(o, kUnhandled, nullptr), 0);
    EXPECT_EQ(recorder().log.back().message, kUnhandled);
    DEDestroyObject(o);
}

// The base proc sees create_rep after the derived class's proc, with the same data.
TEST_F(ClassesTest, MessagesGoUpTheChainFromTheDerivedClass)
{
    ASSERT_GT(registerRecordingClass<kKind>(id::object, 8), 0);
    ASSERT_GT(registerRecordingClass<kDerived>(kKind, 24), 0);
    EXPECT_GT(DEIsClassA(kDerived, id::object), 0);

    int data = 0;
    sDEObject* o = DECreateObject(kDerived, nullptr, &data);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(recorder().log.size(), 2u);
    // The derived class is called first and the base second, though create_rep was sent once: the
    // recording proc hands on what it does not answer.
    EXPECT_EQ(recorder().log[0].classId, kDerived);
    EXPECT_EQ(recorder().log[1].classId, kKind);
    EXPECT_EQ(recorder().log[1].data, &data);

    // Each class of the chain has its own rep of its own size.
    auto* base = static_cast<unsigned char*>(DEGetRep(o, kKind));
    auto* derived = static_cast<unsigned char*>(DEGetRep(o, kDerived));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(derived, nullptr);
    // Filling one rep and checking the other, in both directions, would reveal two reps that
    // overlap or are smaller than the registered 8 and 24 bytes.
    std::memset(derived, 0xAB, 24);
    EXPECT_TRUE(std::all_of(base, base + 8, [](unsigned char b) { return b == 0; }));
    std::memset(base, 0xCD, 8);
    EXPECT_TRUE(std::all_of(derived, derived + 24, [](unsigned char b) { return b == 0xAB; }));
    DEDestroyObject(o);
}

TEST_F(ClassesTest, RepsHoldAnyType)
{
    // The base rep of a single byte is deliberate: a derived rep placed directly behind it would
    // be misaligned for types such as long double.
    ASSERT_GT(registerRecordingClass<kKind>(id::object, 1), 0);
    ASSERT_GT(registerRecordingClass<kDerived>(kKind, sizeof(long double)), 0);
    sDEObject* o = DECreateObject(kDerived, nullptr, nullptr);
    auto address = reinterpret_cast<std::uintptr_t>(DEGetRep(o, kDerived));
    EXPECT_EQ(address % alignof(std::max_align_t), 0u);
    DEDestroyObject(o);
}

TEST_F(ClassesTest, InvalidRegistrationsAreRefused)
{
    // One valid registration, then one broken rule at a time: an id already taken, an unknown
    // base, the class as its own base, base 0, a negative rep size, no proc, class id 0, and
    // id::object itself.
    ASSERT_GT(registerRecordingClass<kKind>(id::object), 0);
    EXPECT_EQ(DERegisterClass(kKind, id::object, 0, recordingProc<kKind>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, unregisteredClass, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, kDerived, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, 0, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, id::object, -1, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, id::object, 0, nullptr), 0);
    EXPECT_EQ(DERegisterClass(0, id::object, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(id::object, id::object, 0, recordingProc<kDerived>), 0);
    // None of the refused calls may leave a trace, so kDerived is still unknown and cannot be
    // created.
    EXPECT_EQ(DEIsClassA(kDerived, kDerived), 0);
    EXPECT_EQ(DECreateObject(kDerived, nullptr, nullptr), nullptr);
}

// A class may be registered with the proc of its base, as a placeholder that handles nothing.
TEST_F(ClassesTest, APlaceholderClassAnswersAsItsBase)
{
    // The same proc now serves two levels of the chain. The object must still be created, and
    // query_accept_member must give the base's answer of 1.
    ASSERT_GT(DERegisterClass(kPlaceholder, id::object, 0, DEGetClassMessageProc(id::object)), 0);
    sDEObject* o = DECreateObject(kPlaceholder, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(DEProcessMessage(o, id::query_accept_member, nullptr), 1);
    DEDestroyObject(o);
}

TEST_F(ClassesTest, ClassMessagesReachTheProcWithoutAnObject)
{
    ASSERT_GT(registerRecordingClass<kKind>(id::object), 0);
    recorder().answers[{kKind, id::engine_message_2091}] = 3;
    int data = 0;
    EXPECT_EQ(DEProcessClassMessage(kKind, id::engine_message_2091, &data), 3);
    ASSERT_EQ(recorder().log.size(), 1u);
    // A class message has no object, so a proc that handles one must not rely on its object
    // pointer.
    EXPECT_EQ(recorder().log[0].object, nullptr);
    EXPECT_EQ(recorder().log[0].data, &data);

    EXPECT_EQ(DEProcessClassMessage(unregisteredClass, id::engine_message_2091, &data), 0);
    EXPECT_EQ(DEProcessMessage(nullptr, id::engine_message_2091, &data), 0);
    // Neither the unknown class nor the null object reached the proc: the log has not grown.
    EXPECT_EQ(recorder().log.size(), 1u);
}

TEST_F(ClassesTest, ObjectAnswersWhatItDoesNotHandleWithItsDefaults)
{
    // The proc is fetched and called directly, without an object or data. The defaults must
    // therefore be decided from the message alone.
    DEMessageProc object = DEGetClassMessageProc(id::object);
    ASSERT_NE(object, nullptr);
    const std::pair<int, int> answers[] = {
        {id::create_rep, 1},
        {id::destroy_rep, 1},
        {id::copy_from, 1},
        {id::link_attributes, 1},
        {id::operate, 1},
        {id::serialize_elements, 1},
        {id::query_accept_member, 1},
        {id::member_added, 0},
        {id::member_removed, 0},
        {id::set_owner, 0},
        {id::subject_changed, 0},
        {id::parse_element, 0},
        {id::get_text_field, 0},
        {id::render, 0},
        {kUnhandled, 0},
    };
    for (auto [message, answer] : answers)
        EXPECT_EQ(object(nullptr, message, nullptr), answer) << message;

    // The default accepts one argument and refuses two. This message does need its data, so null
    // is answered with -1 and an error on the console.
    DEQueryAttributeArity one{1, DE_A_OUT_POINT};
    DEQueryAttributeArity two{2, DE_A_OUT_POINT};
    EXPECT_EQ(object(nullptr, id::query_attribute_arity, &one), 1);
    EXPECT_EQ(object(nullptr, id::query_attribute_arity, &two), 0);
    EXPECT_EQ(object(nullptr, id::query_attribute_arity, nullptr), -1);
    // Exactly one message also proves that the whole table above ran without a complaint.
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEError);
}

TEST_F(ClassesTest, EngineClassesAreThereForModulesToDeriveFrom)
{
    // Pairs of class and direct base. default_label is the one entry derived from label, so its
    // check against id::object below has to follow two steps.
    const std::pair<int, int> classes[] = {
        {id::engine_class_2002, id::object},
        {id::bitmap, id::object},
        {id::color, id::object},
        {id::expression, id::object},
        {id::expression_evaluation, id::object},
        {id::default_label, id::label},
        {id::text, id::object},
        {id::geometric_object, id::object},
        {id::engine_class_2067, id::object},
        {id::layer, id::object},
        {id::label, id::object},
        {id::engine_class_2095, id::object},
        {id::real, id::object},
        {id::reference, id::object},
        {id::string, id::object},
        {id::engine_class_2161, id::object},
    };
    for (auto [cls, base] : classes) {
        EXPECT_NE(DEGetClassMessageProc(cls), nullptr) << cls;
        EXPECT_GT(DEIsClassA(cls, base), 0) << cls;
        EXPECT_GT(DEIsClassA(cls, id::object), 0) << cls;
    }
    // The text interface is the system's to register.
    EXPECT_EQ(DEIsClassA(id::text_interface, id::text_interface), 0);
    EXPECT_EQ(DEIsClassA(id::geometric_object, id::label), 0);

    // Plays the part of a module that derives its own class from an engine class. The object then
    // has a rep for the engine's class as well as its own.
    ASSERT_GT(registerRecordingClass<geometry_id::point3>(id::geometric_object, 16), 0);
    sDEObject* p = DECreateObject(geometry_id::point3, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(DEIsA(p, id::geometric_object), 0);
    EXPECT_NE(DEGetRep(p, id::geometric_object), nullptr);
    DEDestroyObject(p);
}

// Uses TEST and not the fixture, so no engine is running. Calls must then answer 0 or null, even
// for id::object.
TEST(ClassesWithoutEngine, AnswerNothing)
{
    EXPECT_EQ(DEGetClassMessageProc(id::object), nullptr);
    EXPECT_EQ(DERegisterClass(kKind, id::object, 0, recordingProc<kKind>), 0);
    EXPECT_EQ(DEIsClassA(id::object, id::object), 0);
    EXPECT_EQ(DECreateObject(id::object, nullptr, nullptr), nullptr);
    EXPECT_EQ(DEProcessClassMessage(id::object, id::create_rep, nullptr), 0);
}

} // namespace
} // namespace de::test
