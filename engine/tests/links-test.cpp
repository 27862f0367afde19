/*
 * Tests object attributes and the input and output links that follow from them. Most tests start
 * from the chain r0, a, r1, b, r2, c of ChainTest, change attributes or destroy objects, and then
 * compare the links and the operated relations with exact lists. Order and duplicates therefore
 * count in the comparisons. Notifying a point only marks its readers; DEProcessTasks runs them,
 * and the log tells which ones ran.
 */
#include "graph-fixture.h"

#include <algorithm>
#include <random>

namespace de::test {
namespace {

using LinksTest = ChainTest;

// Attributes of the tests' own.
constexpr int kList = 7301;
constexpr int kOther = 7302;

// Null slots are kept in the result, so tests can see at which index a destroyed object was.
std::vector<sDEObject*> elements(sDEObject* object, int attribute)
{
    std::vector<sDEObject*> found;
    for (int i = 0, n = DEGetAttributeSize(object, attribute); i < n; ++i)
        found.push_back(DEGetAttributeElement(object, attribute, i));
    return found;
}

// Also checks that the returned count equals the number of objects sent to the stream. A class of
// 0 means no filter.
std::vector<sDEObject*> subjects(sDEObject* observer, int kind, int classId = 0)
{
    CollectedObjects c;
    int count = DEGetMatchingSubjects(observer, kind, classId, &c.stream);
    EXPECT_EQ(count, static_cast<int>(c.objects.size()));
    return c.objects;
}

std::vector<sDEObject*> observers(sDEObject* subject, int kind, int classId = 0)
{
    CollectedObjects c;
    int count = DEGetMatchingObservers(subject, kind, classId, &c.stream);
    EXPECT_EQ(count, static_cast<int>(c.objects.size()));
    return c.objects;
}

TEST_F(LinksTest, AttributesHoldListsThatAreReplacedWhole)
{
    // Holds a null and a twice, since an attribute must keep both and not tidy its list.
    sDEObject* list[] = {a, nullptr, c, a};
    EXPECT_GT(DESetAttribute(document, kList, 4, list), 0);
    EXPECT_EQ(elements(document, kList), (std::vector<sDEObject*>{a, nullptr, c, a}));
    EXPECT_EQ(DEGetAttributeElement(document, kList, 4), nullptr);
    EXPECT_EQ(DEGetAttributeElement(document, kList, -1), nullptr);
    EXPECT_EQ(DEGetAttributeElement(document, kOther, 0), nullptr);
    EXPECT_EQ(DEGetAttributeSize(document, kOther), 0);
    EXPECT_GT(DESetAttribute(document, kList, 1, &b), 0);
    EXPECT_EQ(elements(document, kList), (std::vector<sDEObject*>{b}));
    EXPECT_GE(DEClearAttribute(document, kList), 0);
    EXPECT_EQ(DEGetAttributeSize(document, kList), 0);
    // One slot is kept apart from longer lists: every change between the two keeps the content.
    for (std::vector<sDEObject*> next : std::vector<std::vector<sDEObject*>>{
             {c}, {a, b, c}, {nullptr}, {b, a}, {}, {a}, {a}, {c, c}, {c, c, b}}) {
        // The sequence crosses between one slot, several and none, and also replaces a list by one
        // of the same length.
        EXPECT_GT(DESetAttribute(document, kList, int(next.size()), next.data()), 0);
        EXPECT_EQ(elements(document, kList), next);
    }

    // Emptied so that the count below covers just the three refused calls: a null array with a
    // count of 2, a negative count and attribute 0.
    console.messages.clear();
    EXPECT_LT(DESetAttribute(document, kList, 2, nullptr), 0);
    EXPECT_LT(DESetAttribute(document, kList, -1, list), 0);
    EXPECT_LT(DESetAttribute(document, 0, 1, list), 0);
    EXPECT_EQ(console.messages.size(), 3u);
    EXPECT_LT(DESetAttribute(nullptr, kList, 1, list), 0);
}

TEST_F(LinksTest, LinkKindsAnswerInputsOutputsAndControllingRelations)
{
    EXPECT_EQ(subjects(r1, DE_LINK_INPUT), (std::vector<sDEObject*>{a}));
    EXPECT_EQ(subjects(r1, DE_LINK_OUTPUT), (std::vector<sDEObject*>{b}));
    EXPECT_EQ(observers(a, DE_LINK_INPUT), (std::vector<sDEObject*>{r1}));
    EXPECT_EQ(observers(b, DE_LINK_OUTPUT), (std::vector<sDEObject*>{r1}));
    EXPECT_EQ(DEGetFirstMatchingObserver(b, DE_LINK_OUTPUT, 0), r1);
    EXPECT_EQ(DEGetFirstMatchingObserver(b, DE_LINK_OUTPUT, relationClass), r1);
    EXPECT_EQ(DEGetFirstMatchingObserver(b, DE_LINK_OUTPUT, pointClass), nullptr);
    EXPECT_EQ(DEGetFirstMatchingObserver(a, DE_LINK_OUTPUT, 0), r0);
    EXPECT_TRUE(subjects(r1, DE_LINK_INPUT, relationClass).empty());
    // The filter accepts base classes: points are of pointClass, which derives from
    // geometric_object.
    EXPECT_EQ(subjects(r1, DE_LINK_INPUT, id::geometric_object), (std::vector<sDEObject*>{a}));

    CollectedObjects all;
    EXPECT_EQ(DEGetSubjects(r2, DE_LINK_INPUT, &all.stream), 1);
    EXPECT_EQ(DEGetObservers(b, DE_LINK_INPUT, &all.stream), 1);
    // Both calls add to the same stream, first the input b of r2 and then the reader r2 of b, so a
    // query does not clear what was collected.
    EXPECT_EQ(all.objects, (std::vector<sDEObject*>{b, r2}));
    EXPECT_LT(DEGetSubjects(r2, 2, &all.stream), 0);
    EXPECT_LT(DEGetObservers(b, DE_LINK_INPUT, nullptr), 0);
}

// A second link_attributes, or an input held twice, still makes one link.
TEST_F(LinksTest, LinkingAgainAddsNoLink)
{
    sDEObject* twice[] = {a, a};
    DESetAttribute(r1, id::in_objects, 2, twice);
    EXPECT_GT(DEProcessMessage(r1, id::link_attributes, nullptr), 0);
    EXPECT_EQ(observers(a, DE_LINK_INPUT), (std::vector<sDEObject*>{r1}));
    EXPECT_EQ(subjects(r1, DE_LINK_INPUT), (std::vector<sDEObject*>{a}));
    DENotifyObservers(a, 1);
    EXPECT_EQ(DEProcessTasks(0), 0);
    // With a double link r1 could run twice. One run of r1 notifies b, which brings r2 after it.
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r1, r2}));
}

// Past the few links most objects have, an input reached through two attributes is still
// answered once, in the order of the links.
TEST_F(LinksTest, ManyInputsAreEachAnsweredOnceInOrder)
{
    std::vector<sDEObject*> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(point());
    EXPECT_GT(DESetAttribute(r1, id::in_objects, static_cast<int>(points.size()), points.data()), 0);
    // These two points are already in in_objects, so the expected list stays the plain 40 in their
    // order.
    sDEObject* again[] = {points[3], points[30]};
    EXPECT_GT(DESetAttribute(r1, kOther, 2, again), 0);
    DELinkInputAttribute(r1, kOther);
    EXPECT_GT(DEProcessMessage(r1, id::link_attributes, nullptr), 0);
    EXPECT_EQ(subjects(r1, DE_LINK_INPUT), points);
    for (sDEObject* p : points)
        EXPECT_EQ(observers(p, DE_LINK_INPUT), (std::vector<sDEObject*>{r1}));
}

// Relations that read one point come and go, in their order of making and at random, some
// dropping the point and taking it again: the point answers those that read it, oldest first.
TEST_F(LinksTest, AnObjectManyReadKnowsItsReadersOldestFirstAsTheyComeAndGo)
{
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<sDEObject*> readers;
    for (int i = 0; i < 60; ++i)
        readers.push_back(relation({a}, point()));
    // Holds the relations that read the point at the moment, while readers keeps all living ones
    // in their order of making.
    std::vector<sDEObject*> reading(readers);
    auto check = [&](const char* when) {
        std::vector<sDEObject*> expected{r1};
        // The relation r1 comes first because SetUp made it. The rest follows the order of readers
        // and not of reading, so a relation that takes the point again returns to its old place
        // and not to the end.
        for (sDEObject* r : readers)
            if (std::find(reading.begin(), reading.end(), r) != reading.end())
                expected.push_back(r);
        EXPECT_EQ(observers(a, DE_LINK_INPUT), expected) << when;
    };
    for (int i = 0; i < 20; ++i) {
        DEDestroyObject(readers.front());
        std::erase(reading, readers.front());
        readers.erase(readers.begin());
    }
    check("the oldest readers gone");
    for (int round = 0; round < 200; ++round) {
        sDEObject* r = readers[random() % readers.size()];
        // Erasing tells which way to go: if the relation was reading it now drops the point,
        // otherwise it takes it again.
        if (std::erase(reading, r) > 0) {
            DEClearAttribute(r, id::in_objects);
        } else {
            DESetAttribute(r, id::in_objects, 1, &a);
            reading.push_back(r);
        }
        check("a reader dropping the point or taking it again");
    }
    while (!readers.empty()) {
        DEDestroyObject(readers.back());
        // Erases nothing if the relation had dropped the point at that time, and destroying it
        // must work in both cases.
        std::erase(reading, readers.back());
        readers.pop_back();
    }
    check("every reader gone");
    readers.push_back(relation({a}, point()));
    reading = readers;
    check("a new reader");
}

TEST_F(LinksTest, LinksFollowTheContentOfTheirAttribute)
{
    sDEObject* other = point();
    DESetAttribute(r1, id::out_object, 1, &other);
    // Links move as soon as the attribute changes, without another link_attributes message.
    EXPECT_EQ(DEGetControllingRelation(b), nullptr);
    EXPECT_EQ(DEGetControllingRelation(other), r1);
    DESetAttribute(r2, id::in_objects, 1, &other);
    DENotifyObservers(b, 1);
    EXPECT_EQ(DEProcessTasks(0), 0);
    // Nothing reads b any longer, so notifying it must run no relation.
    EXPECT_TRUE(operated().empty());
    DENotifyObservers(other, 1);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r2}));

    // Linking an attribute the other way moves its links with it.
    DELinkInputAttribute(r1, id::out_object);
    EXPECT_EQ(DEGetControllingRelation(other), nullptr);
    // The relation r1 became a reader after r2 did, yet it is answered first, since the order
    // follows the age of the relation and not of the link.
    EXPECT_EQ(observers(other, DE_LINK_INPUT), (std::vector<sDEObject*>{r1, r2}));
}

TEST_F(LinksTest, ARelationUnderRedefinitionControlsNothing)
{
    DESetObjectStateBits(r1, DE_STATE_REDEFINING, DE_STATE_REDEFINING);
    // The output link itself stays. The state bit only decides which of the two queries answers
    // with r1, and clearing it swaps them back.
    EXPECT_EQ(DEGetControllingRelation(b), nullptr);
    EXPECT_EQ(DEGetRedefinedControllingRelation(b), r1);
    DESetObjectStateBits(r1, DE_STATE_REDEFINING, 0);
    EXPECT_EQ(DEGetControllingRelation(b), r1);
    EXPECT_EQ(DEGetRedefinedControllingRelation(b), nullptr);
}

TEST_F(LinksTest, RedirectingMovesEveryLink)
{
    sDEObject* replacement = point();
    sDEObject* watching = DECreateObject(id::object, document, nullptr);
    // Holds b twice, in an attribute that is not linked, to show that each slot is redirected and
    // not only linked ones.
    sDEObject* held[] = {c, b, b};
    DESetAttribute(watching, kList, 3, held);
    EXPECT_EQ(DERedirectAllLinks(b, replacement), 1);
    EXPECT_EQ(elements(r2, id::in_objects), (std::vector<sDEObject*>{replacement}));
    EXPECT_EQ(elements(watching, kList), (std::vector<sDEObject*>{c, replacement, replacement}));
    EXPECT_EQ(DEGetControllingRelation(replacement), r1);
    EXPECT_EQ(DEGetControllingRelation(b), nullptr);
    EXPECT_TRUE(observers(b, DE_LINK_INPUT).empty());
    // What read b reads another value now: it runs again, and only it.
    EXPECT_EQ(DEProcessTasks(0), 0);
    // The relation r1 now writes to the replacement but its inputs are unchanged, so it need not
    // run, and watching is no relation.
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r2}));
    // Redirecting an object to itself is accepted as nothing to do, while a null target is
    // refused.
    EXPECT_EQ(DERedirectAllLinks(b, b), 1);
    EXPECT_LT(DERedirectAllLinks(b, nullptr), 0);
}

TEST_F(LinksTest, ADestroyedObjectLeavesANullSlotInPlace)
{
    sDEObject* holder = DECreateObject(id::object, document, nullptr);
    sDEObject* held[] = {a, b, c, b};
    DESetAttribute(holder, kList, 4, held);
    // The two objects hold each other, so destroying b must also end its hold on holder, which is
    // destroyed later.
    DESetAttribute(b, kOther, 1, &holder);
    DEDestroyObject(b);
    // Both slots of b turn null and the list keeps its length, so c stays at index 2.
    EXPECT_EQ(elements(holder, kList), (std::vector<sDEObject*>{a, nullptr, c, nullptr}));
    EXPECT_EQ(elements(r1, id::out_object), (std::vector<sDEObject*>{nullptr}));
    DEDestroyObject(holder);
    EXPECT_TRUE(observers(a, DE_LINK_INPUT) == std::vector<sDEObject*>{r1});
}

// An object that holds itself, and owners destroyed with members that hold each other.
TEST_F(LinksTest, ObjectsHoldingEachOtherGoTogether)
{
    sDEObject* group = DECreateObject(id::object, document, nullptr);
    sDEObject* x = DECreateObject(relationClass, group, nullptr);
    sDEObject* y = DECreateObject(pointClass, group, nullptr);
    sDEObject* both[] = {x, y};
    DESetAttribute(x, id::in_objects, 2, both);
    DESetAttribute(y, kList, 2, both);
    // The relation r2 is outside the group and survives it, so its slots have to be emptied when
    // the members go.
    DESetAttribute(r2, id::in_objects, 2, both);
    DEProcessMessage(x, id::link_attributes, nullptr);
    DEDestroyObject(group);
    EXPECT_EQ(elements(r2, id::in_objects), (std::vector<sDEObject*>{nullptr, nullptr}));
    // Work that was pending for the destroyed relation must be gone too, or this call would reach
    // a freed object.
    EXPECT_EQ(DEProcessTasks(0), 0);
}

} // namespace
} // namespace de::test
