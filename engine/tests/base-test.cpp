/*
 * Tests helpers that work on object graphs: dereferencing, owner lookup, implicit relations
 * recorded in picks, equality of outputs, and string lookup through owners. Each test adds its own
 * objects to the chain the fixture provides and checks return values, and where it matters also
 * what was recorded or left untouched. Several tests reuse objects across their steps, so the
 * order of the statements within them counts.
 */
#include "graph-fixture.h"

#include <string>

namespace de::test {
namespace {

// An attribute of the tests' own.
constexpr int kHeld = 7501;

using BaseTest = ChainTest;

// Without a target the attribute is never set, which gives the tests a reference that stands for
// nothing.
sDEObject* referenceTo(sDEObject* owner, sDEObject* target)
{
    sDEObject* r = DECreateObject(id::reference, owner, nullptr);
    if (target)
        DESetAttribute(r, id::reference_target, 1, &target);
    return r;
}

TEST_F(BaseTest, ReferencesStandForTheirTargets)
{
    sDEObject* toA = referenceTo(document, a);
    sDEObject* toToA = referenceTo(document, toA);
    sDEObject* empty = referenceTo(document, nullptr);
    sDEObject* loop = referenceTo(document, nullptr);
    sDEObject* loopBack = referenceTo(document, loop);
    // Closes the ring once both ends exist: loop leads to loopBack, which leads back to loop.
    // Dereferencing must end with null here instead of going round for ever.
    DESetAttribute(loop, id::reference_target, 1, &loopBack);

    EXPECT_EQ(DEDereference(a), a);
    EXPECT_EQ(DEDereference(toA), a);
    EXPECT_EQ(DEDereference(toToA), a);
    EXPECT_EQ(DEDereference(empty), nullptr);
    EXPECT_EQ(DEDereference(loop), nullptr);
    EXPECT_EQ(DEDereference(nullptr), nullptr);

    // Index 0 is a reference to a, 1 is b itself and 2 a reference without a target; 3 and -1 in
    // the table lie outside the list.
    sDEObject* held[] = {toA, b, empty};
    DESetAttribute(r2, kHeld, 3, held);
    struct Case {
        int index, dereference, classId;
        sDEObject* expected;
    };
    // The class is compared after any dereferencing, and 0 accepts every class. Element 0
    // therefore matches pointClass when dereferenced, but only id::reference when taken as it
    // stands.
    const Case cases[] = {
        {0, 1, pointClass, a},
        {0, 1, 0, a},
        {0, 0, 0, toA},
        {0, 0, id::reference, toA},
        {0, 1, relationClass, nullptr},
        {0, 0, pointClass, nullptr},
        {1, 1, id::geometric_object, b},
        {2, 1, 0, nullptr},
        {3, 1, 0, nullptr},
        {-1, 0, 0, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DELookupAttributeElement(r2, kHeld, c.index, c.dereference, c.classId), c.expected) << c.index;
    EXPECT_EQ(DELookupAttributeElement(nullptr, kHeld, 0, 1, 0), nullptr);
}

TEST_F(BaseTest, TheTopOwnerIsTheOutermost)
{
    // The climb from inner goes through a and ends at the document, which is its own top owner.
    sDEObject* inner = DECreateObject(id::object, a, nullptr);
    EXPECT_EQ(DEGetTopOwner(inner), document);
    EXPECT_EQ(DEGetTopOwner(document), document);
    EXPECT_EQ(DEGetTopOwner(nullptr), nullptr);
}

TEST_F(BaseTest, AnImplicitRelationIsOperatedAtOnceAndRecordedInThePick)
{
    DEPickInfo pick{};
    sDEObject* out = point();
    sDEObject* made = DECreateObject(relationClass, document, nullptr);
    DESetAttribute(made, id::in_objects, 1, &c);
    DESetAttribute(made, id::out_object, 1, &out);
    // An answer of 0 does not mean that nothing happened: the output and its relation are in the
    // pick and the relation already controls the output.
    EXPECT_EQ(de::operateAndCheckImplicit(out, made, &pick), 0);
    EXPECT_EQ(pick.implicit[0], out);
    EXPECT_EQ(pick.implicit[1], made);
    EXPECT_EQ(DEGetControllingRelation(out), made);

    // Once r0 has been processed, the same call on the same objects answers 1.
    DEScheduleOperate(r0);
    DEProcessTasks(0);
    EXPECT_EQ(DEOperateScheduled(made), 0);
    EXPECT_EQ(de::operateAndCheckImplicit(out, made, &pick), 1);
    // A missing output is an error, distinct from the 0 of an output that is not defined yet.
    EXPECT_EQ(de::operateAndCheckImplicit(nullptr, made, &pick), -1);
}

TEST_F(BaseTest, ASequenceOfOutputsIsRecordedBeforeItsRelation)
{
    DEScheduleOperate(r0);
    DEProcessTasks(0);
    DEPickInfo entries[3]{};
    DEPickVector pv{};
    pv.n = 2;
    pv.nMax = 3;
    pv.entries = entries;
    // Index 2 is the last of the three entries, so the results are expected in entries[2]: the
    // outputs in slots 0 and 1, the relation right after them in slot 2.
    DECreateImplicitObjects record{&pv, 2, document};
    sDEObject* outs[] = {point(), point()};
    sDEObject* made = DECreateObject(relationClass, document, nullptr);
    DESetAttribute(made, id::in_objects, 1, &c);
    DESetAttribute(made, id::out_object, 2, outs);
    EXPECT_EQ(de::operateAndCheckImplicitPointSequence(2, outs, made, &record), 1);
    EXPECT_EQ(entries[2].implicit[0], outs[0]);
    EXPECT_EQ(entries[2].implicit[1], outs[1]);
    EXPECT_EQ(entries[2].implicit[2], made);

    // An output the relation leaves undefined makes the answer 0.
    sDEObject* stray[] = {outs[0], point()};
    EXPECT_EQ(de::operateAndCheckImplicitPointSequence(2, stray, made, &record), 0);

    // Emptied first, so that the count below covers just the three refused calls, each of which
    // must report once.
    console.messages.clear();
    // Valid indices end at 2, as the vector has room for three entries.
    record.index = 3;
    EXPECT_EQ(de::operateAndCheckImplicitPointSequence(2, outs, made, &record), -1);
    record.index = 0;
    // outs holds two elements, so a count of 5 has to be refused before the array is read that
    // far.
    EXPECT_EQ(de::operateAndCheckImplicitPointSequence(5, outs, made, &record), -1);
    EXPECT_EQ(de::operateAndCheckImplicitPointSequence(2, outs, made, nullptr), -1);
    EXPECT_EQ(console.messages.size(), 3u);
}

// A class that knows better: two of its outputs are never equivalent.
int neverEquivalent(sDEObject* object, int message, void* data)
{
    return message == id::are_objects_equivalent ? 0 : relationProc(object, message, data);
}

TEST_F(BaseTest, OutputsAreEqualWhenEquivalentRelationsMakeThemAtTheSamePlace)
{
    // twin comes from a relation on a and must equal b in both directions, while other comes from
    // a relation on b and must not.
    sDEObject* twin = point();
    sDEObject* twinRelation = relation({a}, twin);
    sDEObject* other = point();
    relation({b}, other);
    EXPECT_EQ(de::areOutputsEqual(b, twin), 1);
    EXPECT_EQ(de::areOutputsEqual(twin, b), 1);
    EXPECT_EQ(de::areOutputsEqual(b, b), 1);
    EXPECT_EQ(de::areOutputsEqual(b, other), 0);
    EXPECT_EQ(de::areOutputsEqual(b, a), 0);
    EXPECT_EQ(de::areOutputsEqual(b, nullptr), 0);
    EXPECT_EQ(de::areOutputsEqual(b, r1), 0);

    // Same inputs, another place among the outputs.
    sDEObject* first[] = {point(), point()};
    sDEObject* second[] = {point(), point()};
    // The relation is created with one output and then given both, which puts the points at places
    // 0 and 1. Equal inputs make first[1] and second[1] equal; first[0] and second[1] differ by
    // place alone.
    DESetAttribute(relation({a}, first[0]), id::out_object, 2, first);
    DESetAttribute(relation({a}, second[0]), id::out_object, 2, second);
    EXPECT_EQ(de::areOutputsEqual(first[1], second[1]), 1);
    EXPECT_EQ(de::areOutputsEqual(first[0], second[1]), 0);

    constexpr int kStrict = 7502;
    // An assertion, since the objects made below need the class to be registered.
    ASSERT_GT(DERegisterClass(kStrict, relationClass, 0, neverEquivalent), 0);
    sDEObject* strictOut[] = {point(), point()};
    for (sDEObject* o : strictOut) {
        sDEObject* r = DECreateObject(kStrict, document, nullptr);
        DESetAttribute(r, id::in_objects, 1, &a);
        DESetAttribute(r, id::out_object, 1, &o);
        // Sent directly, so the links are in place without running a task step.
        DEProcessMessage(r, id::link_attributes, nullptr);
    }
    // Same class, same input and same place would make these equal, so the 0 shows that the
    // class's own answer is asked for and respected.
    EXPECT_EQ(de::areOutputsEqual(strictOut[0], strictOut[1]), 0);
    EXPECT_EQ(de::areOutputsEqual(twin, twin), 1);
    // Without its relation, twin has nothing left to compare with the relation behind b.
    DEDestroyObject(twinRelation);
    EXPECT_EQ(de::areOutputsEqual(b, twin), 0);
}

TEST_F(BaseTest, StringsAreFoundFromTheNearestOwnerThatHasThem)
{
    int key = DEGetStringIndex(L"lbtp3_description_string", 1);
    int helpKey = DEGetStringIndex(L"_help_string", 1);
    // The string gets the key's index as its specific id, and that id is what the lookup by key
    // name goes by.
    auto makeString = [](sDEObject* owner, int id, const wchar_t* text) {
        sDEObject* s = DECreateObject(id::string, owner, nullptr);
        DEAssignSpecificID(s, id);
        EXPECT_EQ(DEProcessMessage(s, id::set_string_value, const_cast<wchar_t*>(text)), 1);
        return s;
    };
    makeString(document, key, L"line through ${0}");
    makeString(document, helpKey, L"general help");
    sDEObject* tool = DECreateObject(id::object, document, nullptr);
    makeString(tool, helpKey, L"tool help");
    // Placed under r1 and not under tool, so its search passes tool by and finds the document's
    // general help.
    sDEObject* deep = DECreateObject(id::object, r1, nullptr);

    std::wstring text = L"> ";
    // The value is appended, so the prefix already in text survives.
    EXPECT_TRUE(de::appendStringValue(deep, L"lbtp3_description_string", text));
    EXPECT_EQ(text, L"> line through ${0}");
    text.clear();
    EXPECT_TRUE(de::appendStringValue(tool, L"_help_string", text));
    EXPECT_EQ(text, L"tool help");
    text.clear();
    EXPECT_TRUE(de::appendStringValue(deep, L"_help_string", text));
    EXPECT_EQ(text, L"general help");

    // Each failing lookup must leave text alone: two keys no string was stored under, a null
    // object, and an object that is no string itself.
    text = L"kept";
    EXPECT_FALSE(de::appendStringValue(deep, L"no_such_key_string", text));
    EXPECT_FALSE(de::appendStringValue(deep, L"x", text));
    EXPECT_FALSE(de::appendStringValue(nullptr, L"_help_string", text));
    EXPECT_FALSE(de::appendStringValue(a, text));
    EXPECT_EQ(text, L"kept");

    // A member with the key's id that holds no string does not stop the search.
    sDEObject* notAString = DECreateObject(id::object, tool, nullptr);
    DEAssignSpecificID(notAString, key);
    text.clear();
    EXPECT_TRUE(de::appendStringValue(tool, L"lbtp3_description_string", text));
    EXPECT_EQ(text, L"line through ${0}");
    text.clear();
    // This form takes the string object itself and searches no owners.
    EXPECT_TRUE(de::appendStringValue(DEGetMemberByID(tool, helpKey), text));
    EXPECT_EQ(text, L"tool help");
}

} // namespace
} // namespace de::test
