#include "engine-fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace de::test {
namespace {

using ClassesTest = EngineTest;

constexpr int kKind = 7001;
constexpr int kDerived = 7002;

TEST_F(ClassesTest, ARegisteredClassGetsAZeroedRepAndItsProcComesFirst)
{
    EXPECT_EQ(DEIsClassA(kKind, kKind), 0);
    EXPECT_EQ(DEGetClassMessageProc(kKind), nullptr);
    ASSERT_GT(registerRecordingClass<kKind>(objectClass, 12), 0);
    EXPECT_GT(DEIsClassA(kKind, kKind), 0);
    EXPECT_GT(DEIsClassA(kKind, objectClass), 0);
    EXPECT_EQ(DEIsClassA(objectClass, kKind), 0);
    EXPECT_EQ(DEGetClassMessageProc(kKind), &recordingProc<kKind>);

    int creationData = 5;
    recorder().answers[{kKind, 7777}] = 42;
    sDEObject* o = DECreateObject(kKind, nullptr, &creationData);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].message, createRep);
    EXPECT_EQ(recorder().log[0].object, o);
    EXPECT_EQ(recorder().log[0].data, &creationData);

    auto* rep = static_cast<unsigned char*>(DEGetRep(o, kKind));
    ASSERT_NE(rep, nullptr);
    EXPECT_TRUE(std::all_of(rep, rep + 12, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(DEGetClass(o), kKind);
    EXPECT_GT(DEIsA(o, kKind), 0);
    EXPECT_GT(DEIsA(o, objectClass), 0);
    EXPECT_EQ(DEIsA(o, 2063), 0);
    EXPECT_EQ(DEGetRep(o, 2063), nullptr);

    EXPECT_EQ(DEProcessMessage(o, 7777, nullptr), 42);
    EXPECT_EQ(DEProcessMessage(o, 7778, nullptr), 0);
    EXPECT_EQ(recorder().log.back().message, 7778);
    DEDestroyObject(o);
}

// The base proc sees create_rep after the derived class's proc, with the same data.
TEST_F(ClassesTest, MessagesGoUpTheChainFromTheDerivedClass)
{
    ASSERT_GT(registerRecordingClass<kKind>(objectClass, 8), 0);
    ASSERT_GT(registerRecordingClass<kDerived>(kKind, 24), 0);
    EXPECT_GT(DEIsClassA(kDerived, objectClass), 0);

    int data = 0;
    sDEObject* o = DECreateObject(kDerived, nullptr, &data);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(recorder().log.size(), 2u);
    EXPECT_EQ(recorder().log[0].classId, kDerived);
    EXPECT_EQ(recorder().log[1].classId, kKind);
    EXPECT_EQ(recorder().log[1].data, &data);

    // Each class of the chain has its own rep of its own size.
    auto* base = static_cast<unsigned char*>(DEGetRep(o, kKind));
    auto* derived = static_cast<unsigned char*>(DEGetRep(o, kDerived));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(derived, nullptr);
    std::memset(derived, 0xAB, 24);
    EXPECT_TRUE(std::all_of(base, base + 8, [](unsigned char b) { return b == 0; }));
    std::memset(base, 0xCD, 8);
    EXPECT_TRUE(std::all_of(derived, derived + 24, [](unsigned char b) { return b == 0xAB; }));
    DEDestroyObject(o);
}

TEST_F(ClassesTest, RepsHoldAnyType)
{
    ASSERT_GT(registerRecordingClass<kKind>(objectClass, 1), 0);
    ASSERT_GT(registerRecordingClass<kDerived>(kKind, sizeof(long double)), 0);
    sDEObject* o = DECreateObject(kDerived, nullptr, nullptr);
    auto address = reinterpret_cast<std::uintptr_t>(DEGetRep(o, kDerived));
    EXPECT_EQ(address % alignof(std::max_align_t), 0u);
    DEDestroyObject(o);
}

TEST_F(ClassesTest, InvalidRegistrationsAreRefused)
{
    ASSERT_GT(registerRecordingClass<kKind>(objectClass), 0);
    EXPECT_EQ(DERegisterClass(kKind, objectClass, 0, recordingProc<kKind>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, 7999, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, kDerived, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, 0, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, objectClass, -1, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(kDerived, objectClass, 0, nullptr), 0);
    EXPECT_EQ(DERegisterClass(0, objectClass, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DERegisterClass(objectClass, objectClass, 0, recordingProc<kDerived>), 0);
    EXPECT_EQ(DEIsClassA(kDerived, kDerived), 0);
    EXPECT_EQ(DECreateObject(kDerived, nullptr, nullptr), nullptr);
}

// A class may be registered with the proc of its base, as a placeholder that handles nothing.
TEST_F(ClassesTest, APlaceholderClassAnswersAsItsBase)
{
    ASSERT_GT(DERegisterClass(6008, objectClass, 0, DEGetClassMessageProc(objectClass)), 0);
    sDEObject* o = DECreateObject(6008, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(DEProcessMessage(o, 1024, nullptr), 1);
    DEDestroyObject(o);
}

TEST_F(ClassesTest, ClassMessagesReachTheProcWithoutAnObject)
{
    ASSERT_GT(registerRecordingClass<kKind>(objectClass), 0);
    recorder().answers[{kKind, 2091}] = 3;
    int data = 0;
    EXPECT_EQ(DEProcessClassMessage(kKind, 2091, &data), 3);
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].object, nullptr);
    EXPECT_EQ(recorder().log[0].data, &data);

    EXPECT_EQ(DEProcessClassMessage(7999, 2091, &data), 0);
    EXPECT_EQ(DEProcessMessage(nullptr, 2091, &data), 0);
    EXPECT_EQ(recorder().log.size(), 1u);
}

TEST_F(ClassesTest, ObjectAnswersWhatItDoesNotHandleWithItsDefaults)
{
    DEMessageProc object = DEGetClassMessageProc(objectClass);
    ASSERT_NE(object, nullptr);
    const std::pair<int, int> answers[] = {
        {1012, 1}, {1013, 1}, {1000, 1}, {1001, 1}, {1021, 1}, {1025, 1}, {1024, 1},
        {1014, 0}, {1015, 0}, {1016, 0}, {1019, 0}, {1022, 0}, {2060, 0}, {2125, 0}, {9999, 0},
    };
    for (auto [message, answer] : answers)
        EXPECT_EQ(object(nullptr, message, nullptr), answer) << message;

    DEQueryAttributeArity one{1, 5158};
    DEQueryAttributeArity two{2, 5158};
    EXPECT_EQ(object(nullptr, 1023, &one), 1);
    EXPECT_EQ(object(nullptr, 1023, &two), 0);
    EXPECT_EQ(object(nullptr, 1023, nullptr), -1);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEError);
}

TEST_F(ClassesTest, EngineClassesAreThereForModulesToDeriveFrom)
{
    const std::pair<int, int> classes[] = {
        {2002, 1020}, {2007, 1020}, {2012, 1020}, {2024, 1020}, {2025, 1020}, {2030, 2088},
        {2062, 1020}, {2063, 1020}, {2067, 1020}, {2083, 1020}, {2088, 1020}, {2095, 1020},
        {2121, 1020}, {2123, 1020}, {2154, 1020}, {2161, 1020},
    };
    for (auto [id, base] : classes) {
        EXPECT_NE(DEGetClassMessageProc(id), nullptr) << id;
        EXPECT_GT(DEIsClassA(id, base), 0) << id;
        EXPECT_GT(DEIsClassA(id, objectClass), 0) << id;
    }
    // The text interface is the system's to register.
    EXPECT_EQ(DEIsClassA(2162, 2162), 0);
    EXPECT_EQ(DEIsClassA(2063, 2088), 0);

    constexpr int kPoint = 5100;
    ASSERT_GT(registerRecordingClass<kPoint>(2063, 16), 0);
    sDEObject* p = DECreateObject(kPoint, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(DEIsA(p, 2063), 0);
    EXPECT_NE(DEGetRep(p, 2063), nullptr);
    DEDestroyObject(p);
}

TEST(ClassesWithoutEngine, AnswerNothing)
{
    EXPECT_EQ(DEGetClassMessageProc(1020), nullptr);
    EXPECT_EQ(DERegisterClass(7001, 1020, 0, recordingProc<7001>), 0);
    EXPECT_EQ(DEIsClassA(1020, 1020), 0);
    EXPECT_EQ(DECreateObject(1020, nullptr, nullptr), nullptr);
    EXPECT_EQ(DEProcessClassMessage(1020, 1012, nullptr), 0);
}

} // namespace
} // namespace de::test
