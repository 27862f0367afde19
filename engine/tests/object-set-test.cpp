/*
 * Tests object sets, which hold each object once, in insertion order, and can grow along the links
 * between objects and relations. Each test seeds a set with members of the chain built by
 * ChainTest, extends it, and compares the contents in exact order, so the order of the walk is
 * checked as well as its reach.
 */
#include "graph-fixture.h"

namespace de::test {
namespace {

class ObjectSetTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        set = DECreateObjectSet();
        ASSERT_NE(set, nullptr);
    }

    void TearDown() override
    {
        // The set goes first, while the engine and the chain still exist.
        DEDestroyObjectSet(set);
        ChainTest::TearDown();
    }

    std::vector<sDEObject*> contents()
    {
        // The set writes its objects to a stream that collects them; the returned count must match
        // what arrived.
        CollectedObjects c;
        int count = DEGetObjectsInSet(set, &c.stream);
        EXPECT_EQ(count, static_cast<int>(c.objects.size()));
        return c.objects;
    }

    sDEObjectSet* set = nullptr;
};

TEST_F(ObjectSetTest, ObjectsAreKeptOnceInInsertionOrderAndLeaveWhenDestroyed)
{
    // The result tells the cases apart: 1 for added, 0 for already present, negative for a null
    // object.
    EXPECT_EQ(DEInsertObjectInSet(set, c), 1);
    EXPECT_EQ(DEInsertObjectInSet(set, a), 1);
    EXPECT_EQ(DEInsertObjectInSet(set, c), 0);
    EXPECT_GT(DEIsObjectInSet(set, a), 0);
    EXPECT_EQ(DEIsObjectInSet(set, b), 0);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{c, a}));
    DEDestroyObject(c);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{a}));
    // An object made later, perhaps at the freed address, is not in the set.
    sDEObject* fresh = point();
    EXPECT_EQ(DEIsObjectInSet(set, fresh), 0);
    EXPECT_EQ(DEInsertObjectInSet(set, fresh), 1);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{a, fresh}));
    EXPECT_LT(DEInsertObjectInSet(set, nullptr), 0);
}

TEST_F(ObjectSetTest, OutputsAreEverythingThatDependsOnAMember)
{
    DEInsertObjectInSet(set, a);
    DEExtendSetToOutputs(set);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{a, r1, b, r2, c}));
}

TEST_F(ObjectSetTest, InputsOfARelationAreItsInputObjectsAndOfAnObjectItsRelation)
{
    DEInsertObjectInSet(set, r2);
    // With 0 the walk takes one step, from r2 to b; with 1 below it goes on until nothing new is
    // found.
    DEExtendSetToInputs(set, 0, nullptr);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{r2, b}));
    DEExtendSetToInputs(set, 1, document);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{r2, b, r1, a, r0}));
}

TEST_F(ObjectSetTest, InputsStayWithinTheOwner)
{
    sDEObject* elsewhere = DECreateObject(id::object, nullptr, nullptr);
    // With r0 under another owner, the walk limited to document ends at a and leaves r0 out.
    DESetOwner(r0, elsewhere);
    DEInsertObjectInSet(set, c);
    DEExtendSetToInputs(set, 1, document);
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{c, r2, b, r1, a}));
    DEDestroyObject(elsewhere);
}

TEST_F(ObjectSetTest, RelationOutputsAreAddedOneLevel)
{
    DEInsertObjectInSet(set, r1);
    DEInsertObjectInSet(set, a);
    DEExtendSetToRelationOutputs(set);
    // Only b is added: r2, which depends on b, would be a second level.
    EXPECT_EQ(contents(), (std::vector<sDEObject*>{r1, a, b}));
}

TEST_F(ObjectSetTest, CyclesEndTheWalks)
{
    // Closes the chain into a loop, so a walk that didn't skip objects already in the set would
    // never end.
    sDEObject* back = relation({c}, a);
    DEInsertObjectInSet(set, b);
    DEExtendSetToOutputs(set);
    EXPECT_EQ(contents().size(), 6u);
    sDEObjectSet* inputs = DECreateObjectSet();
    DEInsertObjectInSet(inputs, b);
    DEExtendSetToInputs(inputs, 1, nullptr);
    CollectedObjects c;
    // One more than the outputs, because r0 feeds the loop but does not depend on it.
    EXPECT_EQ(DEGetObjectsInSet(inputs, &c.stream), 7);
    DEDestroyObjectSet(inputs);
    DEDestroyObject(back);
}

TEST_F(ObjectSetTest, OnlyLiveSetsAreUsed)
{
    sDEObjectSet* gone = DECreateObjectSet();
    DEDestroyObjectSet(gone);
    // Drops earlier messages, so the count below covers just the three bad calls: an insertion
    // into a destroyed set, a second destroy and a null set.
    console.messages.clear();
    EXPECT_LT(DEInsertObjectInSet(gone, a), 0);
    DEDestroyObjectSet(gone);
    DEExtendSetToOutputs(nullptr);
    EXPECT_EQ(console.messages.size(), 3u);
}

} // namespace
} // namespace de::test
