/*
 * Exercises object creation, ownership, ids, state bits, destruction and room reuse through the DE
 * calls. Classes registered with a recording procedure write the messages they receive to
 * recorder().log, and many tests compare that log with the exact order expected;
 * recorder().answers makes a class refuse or fail. The log therefore has to be cleared after the
 * objects are built and before the call under test. A few message procedures create or destroy
 * objects from inside a handler, which covers changes to the owner tree while it is being taken
 * apart.
 */
#include "engine-fixture.h"

#include "de/de-object-quarantine.h"

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The feature query needs
// its own nested #if, since a preprocessor without __has_feature could not parse it as part of the
// outer condition.
#define DE_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DE_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace de::test {
namespace {

// Class ids used across the tests. A test that needs one more class declares it locally, from 7105
// on.
constexpr int kOwner = 7101;
constexpr int kMember = 7102;
constexpr int kDrawn = 7103;
constexpr int kDerivedDrawn = 7104;

class ObjectsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The 8 is the size of the rep in bytes; the test of zeroed reps below counts on it for
        // kOwner.
        ASSERT_GT(registerRecordingClass<kOwner>(id::object, 8), 0);
        ASSERT_GT(registerRecordingClass<kMember>(id::object, 8), 0);
    }

    // Collects the direct members of owner in list order; classId 0 matches every class. The
    // collector is new on each call, so the returned count must equal the number of objects that
    // reached the stream.
    std::vector<sDEObject*> members(sDEObject* owner, int classId = 0)
    {
        CollectedObjects c;
        int count = DEGetMembersMatchingClass(owner, classId, &c.stream);
        EXPECT_EQ(count, static_cast<int>(c.objects.size()));
        return c.objects;
    }
};

// The part of a recorded message that can be compared as a whole. The defaulted equality compares
// object and data by address, not by what they point to.
struct Step {
    sDEObject* object;
    int message;
    void* data;
    bool operator==(const Step&) const = default;
};

// Reduces the log to Steps, so that one expected vector checks the messages, their receivers and
// their order together.
std::vector<Step> steps()
{
    std::vector<Step> s;
    for (const auto& r : recorder().log)
        s.push_back({r.object, r.message, r.data});
    return s;
}

TEST_F(ObjectsTest, CreatingWithAnOwnerAsksItThenCreatesThenTellsBoth)
{
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Drops the messages of the owner's own creation, so log[0] below is the first one the member
    // causes.
    recorder().log.clear();

    int data = 0;
    sDEObject* m = DECreateObject(kMember, owner, &data);
    ASSERT_NE(m, nullptr);
    const auto& log = recorder().log;
    ASSERT_EQ(log.size(), 4u);
    // The query names the candidate by its class id; the messages to the owner and to the member
    // after it carry object pointers.
    EXPECT_EQ(log[0].object, owner);
    EXPECT_EQ(log[0].message, id::query_accept_member);
    EXPECT_EQ(log[0].candidateClass, kMember);
    // The caller's data pointer reaches create_rep unchanged. member_added follows create_rep, so
    // an owner's handler gets a member whose rep is already set up, though the member has not had
    // set_owner yet.
    EXPECT_EQ((Step{log[1].object, log[1].message, log[1].data}), (Step{m, id::create_rep, &data}));
    EXPECT_EQ((Step{log[2].object, log[2].message, log[2].data}), (Step{owner, id::member_added, m}));
    EXPECT_EQ((Step{log[3].object, log[3].message, log[3].data}), (Step{m, id::set_owner, owner}));
    EXPECT_EQ(log[3].owner, owner);
    EXPECT_EQ(DEGetOwner(m), owner);
    EXPECT_EQ(members(owner), std::vector<sDEObject*>{m});
    DEDestroyObject(owner);
}

TEST_F(ObjectsTest, ARefusingOwnerGetsNoMember)
{
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    // Zero and negative answers both refuse. The single logged message shows that no member is
    // created first and taken back afterwards.
    for (int refusal : {0, -1}) {
        recorder().answers[{kOwner, id::query_accept_member}] = refusal;
        recorder().log.clear();
        EXPECT_EQ(DECreateObject(kMember, owner, nullptr), nullptr);
        ASSERT_EQ(recorder().log.size(), 1u);
        EXPECT_EQ(recorder().log[0].message, id::query_accept_member);
        EXPECT_TRUE(members(owner).empty());
    }
    DEDestroyObject(owner);
}

TEST_F(ObjectsTest, AFailedCreateRepLeavesNothingBehind)
{
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    // A negative answer from create_rep makes the creation fail. The owner has accepted the
    // candidate by then, yet must hear nothing of a member it will not hold.
    recorder().answers[{kMember, id::create_rep}] = -1;
    recorder().log.clear();
    EXPECT_EQ(DECreateObject(kMember, owner, nullptr), nullptr);
    EXPECT_TRUE(members(owner).empty());
    EXPECT_TRUE(recorder().sent(id::member_added).empty());
    EXPECT_TRUE(recorder().sent(id::set_owner).empty());
    // What the classes did set up in create_rep before failing they release in destroy_rep.
    ASSERT_EQ(recorder().sent(id::destroy_rep).size(), 1u);
    DEDestroyObject(owner);
}

// A class that makes a member of its own in create_rep and then fails.
int makesAMemberThenFails(sDEObject* object, int message, void* data)
{
    // Members can be added while the object's own create_rep is still running. This message ends
    // here without reaching the procedure of id::object; the others are passed on to it.
    if (message == id::create_rep) {
        EXPECT_NE(DECreateObject(kMember, object, nullptr), nullptr);
        return -1;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(ObjectsTest, AFailedCreateRepTakesTheMembersItMadeWithIt)
{
    constexpr int kFailing = 7105;
    ASSERT_GT(DERegisterClass(kFailing, id::object, 4, makesAMemberThenFails), 0);
    recorder().log.clear();
    EXPECT_EQ(DECreateObject(kFailing, nullptr, nullptr), nullptr);
    // The procedure of kFailing does not record, so the one destroy_rep counted belongs to the
    // kMember made inside it.
    EXPECT_EQ(recorder().sent(id::destroy_rep).size(), 1u);
}

TEST_F(ObjectsTest, ObjectAcceptsMembersAndPointsTheirAnimationMember)
{
    sDEObject* plain = DECreateObject(id::object, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    sDEObject* m = DECreateObject(kMember, plain, nullptr);
    EXPECT_NE(m, nullptr);

    ASSERT_GT(registerRecordingClass<kDrawn>(id::geometric_object, 16), 0);
    sDEObject* point = DECreateObject(kDrawn, plain, nullptr);
    ASSERT_NE(point, nullptr);
    sDEObject* animation = DECreateObject(id::engine_class_2002, point, nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(DEGetOwner(animation), point);
    EXPECT_EQ(members(point, id::engine_class_2002), std::vector<sDEObject*>{animation});
    DEDestroyObject(plain);
}

TEST_F(ObjectsTest, AssignedIdsGoDownBelowEveryIdEverHeld)
{
    // Ids are counted for each owner separately: an assigned id is one below the lowest that owner
    // has held, starting from 0. So a and b get -1 and -2, while d, under the other owner, starts
    // at -1 again.
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* other = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* a = DECreateObject(kMember, owner, nullptr);
    sDEObject* b = DECreateObject(kMember, owner, nullptr);
    sDEObject* c = DECreateObject(kMember, owner, nullptr);
    sDEObject* d = DECreateObject(kMember, other, nullptr);
    EXPECT_EQ(DEGetID(a), 0);

    EXPECT_EQ(DEAssignID(a), -1);
    EXPECT_EQ(DEAssignID(b), -2);
    EXPECT_EQ(DEAssignID(d), -1);
    // A specific id moves the mark too: with b at -10, c gets -11 and not -3.
    DEAssignSpecificID(b, -10);
    EXPECT_EQ(DEAssignID(c), -11);
    EXPECT_EQ(DEGetID(c), -11);

    // A string index serves as an id as well. It does not lie below the lowest id held, so it
    // leaves the downward count alone: named still gets -12 further on.
    int key = DEGetStringIndex(L"doc_settings", 1);
    sDEObject* named = DECreateObject(kMember, owner, nullptr);
    DEAssignSpecificID(named, key);
    EXPECT_EQ(DEGetMemberByID(owner, key), named);
    EXPECT_EQ(DEGetMemberByID(owner, -10), b);
    EXPECT_EQ(DEGetMemberByID(owner, -11), c);
    EXPECT_EQ(DEGetMemberByID(other, -1), d);
    EXPECT_EQ(DEGetMemberByID(owner, -5), nullptr);
    EXPECT_EQ(DEGetMemberByID(other, key), nullptr);
    // Id 0 means no id, as in a new object, so a lookup of it finds nothing.
    EXPECT_EQ(DEGetMemberByID(owner, 0), nullptr);

    // Undo makes objects again with their ids: the ids of destroyed members are not given again.
    DEDestroyObject(c);
    DEDestroyObject(b);
    // The destroyed c held -11, so the next id is -12. It replaces the string index that named
    // held until now.
    EXPECT_EQ(DEAssignID(named), -12);

    // An object without an owner can be given an id as well.
    sDEObject* alone = DECreateObject(kMember, nullptr, nullptr);
    EXPECT_EQ(DEAssignID(alone), -1);
    DEDestroyObject(alone);
    DEDestroyObject(owner);
    DEDestroyObject(other);
}

// An owner of many members finds them by id through an index, which follows every member that
// comes, goes, moves or takes another id; the first member of an id is the one found.
TEST_F(ObjectsTest, AnOwnerOfManyMembersFindsEachByItsCurrentId)
{
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* other = DECreateObject(kOwner, nullptr, nullptr);
    std::vector<sDEObject*> made;
    // The ids run from -1 to -100, so made[i] holds -(i + 1).
    for (int i = 0; i < 100; ++i) {
        made.push_back(DECreateObject(kMember, owner, nullptr));
        DEAssignID(made.back());
    }
    for (sDEObject* m : made)
        ASSERT_EQ(DEGetMemberByID(owner, DEGetID(m)), m);

    // made[10] gives up -11. The index has to drop the old id as well as take the new one, or the
    // old id would still lead to this member.
    const int old = DEGetID(made[10]);
    DEAssignSpecificID(made[10], id::value);
    EXPECT_EQ(DEGetMemberByID(owner, id::value), made[10]);
    EXPECT_EQ(DEGetMemberByID(owner, old), nullptr);

    // Two members now share an id and the earlier one answers. When it goes, the index must fall
    // back to made[20] and not forget the id altogether.
    DEAssignSpecificID(made[20], id::value);
    EXPECT_EQ(DEGetMemberByID(owner, id::value), made[10]) << "the first member of an id";
    DEDestroyObject(made[10]);
    EXPECT_EQ(DEGetMemberByID(owner, id::value), made[20]);

    // A member keeps its id, here -31, when it changes owner, so one index loses the entry and the
    // other gains it.
    const int moved = DEGetID(made[30]);
    DESetOwner(made[30], other);
    EXPECT_EQ(DEGetMemberByID(owner, moved), nullptr);
    EXPECT_EQ(DEGetMemberByID(other, moved), made[30]);

    // A member made after all these changes must still enter the index.
    sDEObject* late = DECreateObject(kMember, owner, nullptr);
    EXPECT_EQ(DEGetMemberByID(owner, DEAssignID(late)), late);
    DEDestroyObject(owner);
    DEDestroyObject(other);
}

// A document may hold the lowest id: once no id is left below the lowest held, the highest id
// never held serves, and the ids handed out stay apart from every id held before, the members
// that held them gone or not.
TEST_F(ObjectsTest, OnceNoIdIsLeftBelowTheLowestTheHighestNeverHeldServes)
{
    // held lists the ids given, in order, to members that are then destroyed; assigned lists what
    // DEAssignID must return after that, in order.
    struct Case {
        std::vector<int> held;
        std::vector<int> assigned;
    };
    // With -1, INT_MIN, -2 and -4 held, nothing is left below INT_MIN, so the search starts again
    // from -1: it passes -1 and -2, gives -3, passes -4, then gives -5 and -6. With only INT_MIN +
    // 1 held there is still one id below it, so INT_MIN is given first and -1 after it.
    const Case cases[] = {
        {{INT_MIN}, {-1, -2, -3}},
        {{INT_MIN + 1}, {INT_MIN, -1, -2}},
        {{-1, INT_MIN, -2, -4}, {-3, -5, -6}},
        {{-2, INT_MIN}, {-1, -3}},
        {{-3, INT_MIN + 1, -1, INT_MIN, -2}, {-4, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.held));
        sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
        std::vector<sDEObject*> holders;
        for (int id : c.held) {
            holders.push_back(DECreateObject(kMember, owner, nullptr));
            DEAssignSpecificID(holders.back(), id);
        }
        // The ids stay held once their members are gone.
        for (sDEObject* holder : holders)
            DEDestroyObject(holder);
        // Each new member goes before the next one is made, so the sequence moves on only if an id
        // stays taken after its holder is gone.
        for (int expected : c.assigned) {
            sDEObject* member = DECreateObject(kMember, owner, nullptr);
            EXPECT_EQ(DEAssignID(member), expected);
            EXPECT_EQ(DEGetMemberByID(owner, expected), member);
            DEDestroyObject(member);
        }
        DEDestroyObject(owner);
    }
}

TEST_F(ObjectsTest, IdsHandedOutWereNeverHeldBefore)
{
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    // The list mixes 0, positive ids, repeats and jumps downwards. In the first round the assigned
    // ids are -4, -5, -6, -7, -8, -21 and -22: -4 is already held when it is given as a specific
    // id, only -20 moves the mark by a jump, and 0, 7 and 5000 leave it alone.
    const int specific[] = {-3, 7, -4, 0, -1, -20, 5000};
    std::set<int> held;
    for (int round = 0; round < 3; ++round)
        for (int id : specific) {
            sDEObject* m = DECreateObject(kMember, owner, nullptr);
            DEAssignSpecificID(m, id);
            held.insert(id);
            sDEObject* fresh = DECreateObject(kMember, owner, nullptr);
            const int assigned = DEAssignID(fresh);
            EXPECT_LT(assigned, 0);
            EXPECT_FALSE(held.contains(assigned)) << assigned;
            held.insert(assigned);
            // Only the second round destroys the members it numbered, so the third works with ids
            // whose holders live and ids whose holders are gone.
            if (round == 1)
                DEDestroyObject(fresh);
        }
    DEDestroyObject(owner);
}

// Lookups by id answer as a walk over the members would, and new ids go below every id the owner
// held, through random creations, destructions, moves between owners and ids given twice, taken
// back or changed to 0.
TEST_F(ObjectsTest, IdLookupsAnswerAsAWalkOverTheMembers)
{
    // The fixed seed repeats the same steps on every run with a given standard library, so a
    // failing step number can be reached again.
    std::mt19937 random(62);
    sDEObject* owners[2] = {DECreateObject(kOwner, nullptr, nullptr), DECreateObject(kOwner, nullptr, nullptr)};
    // The reference answer: the first member in list order with this id, and null for id 0.
    auto walkFind = [&](sDEObject* owner, int id) -> sDEObject* {
        for (sDEObject* m : members(owner))
            if (id != 0 && DEGetID(m) == id)
                return m;
        return nullptr;
    };
    // The lowest id each owner has held, as a model of what DEAssignID goes below.
    std::map<sDEObject*, int> lowestHeld;
    // operator[] starts an owner at 0, so ids of 0 and above do not lower its mark and the first
    // id expected is -1.
    auto held = [&](sDEObject* owner, int id) { lowestHeld[owner] = std::min(lowestHeld[owner], id); };
    // The narrow range of ids makes duplicates frequent, and its 0 takes an id back.
    std::uniform_int_distribution<int> step(0, 5), smallId(-6, 3);
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        sDEObject* owner = owners[random() % 2];
        const std::vector<sDEObject*> now = members(owner);
        sDEObject* some = now.empty() ? nullptr : now[random() % now.size()];
        // An owner without members can only be given one. This keeps some from being null in the
        // cases that use it.
        switch (now.empty() ? 0 : step(random)) {
        case 0:
            DECreateObject(kMember, owner, nullptr);
            break;
        case 1: {
            const int id = smallId(random);
            DEAssignSpecificID(some, id);
            held(owner, id);
            break;
        }
        case 2: {
            const int expected = lowestHeld[owner] - 1;
            ASSERT_EQ(DEAssignID(some), expected);
            held(owner, expected);
            break;
        }
        case 3:
            DEDestroyObject(some);
            break;
        case 4: {
            // The id a member brings counts for its new owner: if it holds -9 and the lowest held
            // there was -4, the next id assigned there is -10. The mark of the old owner stays
            // where it was.
            sDEObject* to = owners[0] == owner ? owners[1] : owners[0];
            DESetOwner(some, to);
            held(to, DEGetID(some));
            break;
        }
        // A draw of 5 lands here, so two of the six choices create and one destroys, which lets
        // the member lists grow.
        default:
            DECreateObject(kMember, owner, nullptr);
            break;
        }
        // Both owners are checked after each step, since a move changes two lists. The range
        // covers the specific ids, -6 to 3, the never given 4 and the upper assigned ids; those
        // below -12 are checked only as return values.
        for (sDEObject* o : owners)
            for (int id = -12; id <= 4; ++id)
                ASSERT_EQ(DEGetMemberByID(o, id), walkFind(o, id)) << id;
    }
    DEDestroyObject(owners[0]);
    DEDestroyObject(owners[1]);
}

// Members go first, the last one first; each member's owner is told while it is intact, and
// the owner's own destroy_rep comes last.
TEST_F(ObjectsTest, DestroyingAnOwnerDestroysItsMembersFirst)
{
    // The tree is top, then owner, then a and b, with a1 inside a.
    sDEObject* top = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* owner = DECreateObject(kOwner, top, nullptr);
    sDEObject* a = DECreateObject(kMember, owner, nullptr);
    sDEObject* a1 = DECreateObject(kMember, a, nullptr);
    sDEObject* b = DECreateObject(kMember, owner, nullptr);
    recorder().log.clear();

    DEDestroyObject(owner);
    // b is finished before a is touched. The owner hears that a is going before a loses a1, so its
    // handler still meets a with its own member; only then do a1, a and owner release their reps,
    // innermost first.
    const std::vector<Step> expected = {
        {top, id::member_removed, owner},
        {owner, id::member_removed, b},
        {b, id::destroy_rep, nullptr},
        {owner, id::member_removed, a},
        {a, id::member_removed, a1},
        {a1, id::destroy_rep, nullptr},
        {a, id::destroy_rep, nullptr},
        {owner, id::destroy_rep, nullptr},
    };
    EXPECT_EQ(steps(), expected);
    EXPECT_TRUE(members(top).empty());

    recorder().log.clear();
    DEDestroyObject(top);
    EXPECT_EQ(steps(), (std::vector<Step>{{top, id::destroy_rep, nullptr}}));
    // Null is a permitted argument.
    DEDestroyObject(nullptr);
}

TEST_F(ObjectsTest, DeepOwnerChainsAreDestroyed)
{
    // A destruction that called itself once for each of the 100,000 levels could run out of stack.
    // Plain objects are used, so the recorder does not fill with messages.
    sDEObject* root = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* last = root;
    for (int depth = 0; depth < 100000 && last; ++depth)
        last = DECreateObject(id::object, last, nullptr);
    ASSERT_NE(last, nullptr);
    DEDestroyObject(root);
}

// An owner being destroyed takes no new members, neither while its members go nor in its own
// destroy_rep.
int makesMembersWhileGoing(sDEObject* object, int message, void* data)
{
    // Tries both ways into an owner: creation has to give null, and a move has to leave the object
    // without an owner. That is why elsewhere is destroyed here; no owner would take it along.
    if (message == id::member_removed || message == id::destroy_rep) {
        EXPECT_EQ(DECreateObject(id::object, object, nullptr), nullptr);
        sDEObject* elsewhere = DECreateObject(id::object, nullptr, nullptr);
        DESetOwner(elsewhere, object);
        EXPECT_EQ(DEGetOwner(elsewhere), nullptr);
        DEDestroyObject(elsewhere);
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(ObjectsTest, AnOwnerBeingDestroyedTakesNoMembers)
{
    constexpr int kGoing = 7106;
    ASSERT_GT(DERegisterClass(kGoing, id::object, 0, makesMembersWhileGoing), 0);
    sDEObject* owner = DECreateObject(kGoing, nullptr, nullptr);
    ASSERT_NE(DECreateObject(kMember, owner, nullptr), nullptr);
    // The handler's checks run twice, once when the member is removed and once in the owner's own
    // destroy_rep.
    DEDestroyObject(owner);
}

// Destroying from within a member_removed handler: the object being destroyed is not destroyed
// twice, and a sibling destroyed on the way is not visited again.
int destroysOnRemoval(sDEObject* object, int message, void* data)
{
    // data is the member whose destruction is under way, so the first call has to return without
    // starting again. Destroying the sibling enters this handler once more, with the sibling as
    // data.
    if (message == id::member_removed) {
        DEDestroyObject(static_cast<sDEObject*>(data));
        if (sDEObject* sibling = DEGetMemberByID(object, -1))
            DEDestroyObject(sibling);
    }
    return recordingProc<kOwner>(object, message, data);
}

TEST_F(ObjectsTest, DestroyingAgainFromAHandlerIsHarmless)
{
    constexpr int kDestroying = 7107;
    ASSERT_GT(DERegisterClass(kDestroying, id::object, 0, destroysOnRemoval), 0);
    sDEObject* owner = DECreateObject(kDestroying, nullptr, nullptr);
    sDEObject* first = DECreateObject(kMember, owner, nullptr);
    // The handler looks for id -1, so first is destroyed only from inside the destruction of
    // second.
    DEAssignSpecificID(first, -1);
    sDEObject* second = DECreateObject(kMember, owner, nullptr);
    recorder().log.clear();
    DEDestroyObject(second);
    EXPECT_TRUE(members(owner).empty());
    int destroyed = 0;
    // Counts the destroy_rep of both objects together; one for each makes 2.
    for (const auto& r : recorder().sent(id::destroy_rep))
        destroyed += r.object == first || r.object == second;
    EXPECT_EQ(destroyed, 2);
    DEDestroyObject(owner);
}

// An owner that goes as soon as it loses a member, while that member is still being destroyed.
int goesWithItsMember(sDEObject* object, int message, void* data)
{
    // Recording comes before the destruction, so the object is still there when its message is
    // logged, and the answer is kept to be returned once the object is gone.
    int answer = recordingProc<kOwner>(object, message, data);
    if (message == id::member_removed)
        DEDestroyObject(object);
    return answer;
}

TEST_F(ObjectsTest, AnOwnerMayGoWhileItsMemberIsGoing)
{
    constexpr int kLeaving = 7108;
    ASSERT_GT(DERegisterClass(kLeaving, id::object, 0, goesWithItsMember), 0);
    sDEObject* owner = DECreateObject(kLeaving, nullptr, nullptr);
    sDEObject* m = DECreateObject(kMember, owner, nullptr);
    recorder().log.clear();
    DEDestroyObject(m);
    // The whole destruction of the owner runs inside that of m. m is no longer its member by then,
    // so it does not go with the owner and gets its one destroy_rep afterwards.
    const std::vector<Step> expected = {
        {owner, id::member_removed, m},
        {owner, id::destroy_rep, nullptr},
        {m, id::destroy_rep, nullptr},
    };
    EXPECT_EQ(steps(), expected);
}

TEST_F(ObjectsTest, MembersMatchingAClassComeInCreationOrder)
{
    ASSERT_GT(registerRecordingClass<kDrawn>(id::geometric_object, 4), 0);
    ASSERT_GT(registerRecordingClass<kDerivedDrawn>(kDrawn, 4), 0);
    sDEObject* owner = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* p = DECreateObject(kDrawn, owner, nullptr);
    sDEObject* m = DECreateObject(kMember, owner, nullptr);
    sDEObject* q = DECreateObject(kDerivedDrawn, owner, nullptr);
    sDEObject* r = DECreateObject(kDrawn, owner, nullptr);
    sDEObject* inner = DECreateObject(kDrawn, p, nullptr);
    ASSERT_NE(inner, nullptr);

    // A query for a class also brings the classes derived from it, so q comes under kDrawn and
    // id::geometric_object. inner is a member of p, and queries look at direct members only, so it
    // is in none of these lists.
    EXPECT_EQ(members(owner, id::geometric_object), (std::vector<sDEObject*>{p, q, r}));
    EXPECT_EQ(members(owner, kDrawn), (std::vector<sDEObject*>{p, q, r}));
    EXPECT_EQ(members(owner, kDerivedDrawn), (std::vector<sDEObject*>{q}));
    EXPECT_EQ(members(owner, 0), (std::vector<sDEObject*>{p, m, q, r}));
    EXPECT_EQ(members(owner, id::object), (std::vector<sDEObject*>{p, m, q, r}));
    // An unregistered class is no error here: members() also checks the count, which has to be 0
    // and not negative.
    EXPECT_TRUE(members(owner, unregisteredClass).empty());
    EXPECT_TRUE(members(m).empty());

    // Two queries into one collector keep the first query's objects first.
    CollectedObjects both;
    // The returned count is that of the one query, not the total in the collector.
    EXPECT_EQ(DEGetMembersMatchingClass(owner, kDerivedDrawn, &both.stream), 1);
    EXPECT_EQ(DEGetMembersMatchingClass(p, 0, &both.stream), 1);
    EXPECT_EQ(both.objects, (std::vector<sDEObject*>{q, inner}));

    DEDestroyObject(q);
    EXPECT_EQ(members(owner, id::geometric_object), (std::vector<sDEObject*>{p, r}));

    CollectedObjects c;
    // A null owner or a null stream gives a negative count, which tells it apart from an owner
    // without members.
    EXPECT_LT(DEGetMembersMatchingClass(nullptr, 0, &c.stream), 0);
    EXPECT_LT(DEGetMembersMatchingClass(owner, 0, nullptr), 0);
    DEDestroyObject(owner);
}

TEST_F(ObjectsTest, MovingAnObjectTellsBothOwnersAndTheObject)
{
    sDEObject* from = DECreateObject(kOwner, nullptr, nullptr);
    sDEObject* to = DECreateObject(kOwner, nullptr, nullptr);
    // stays is there first, so the order checked at the end shows that a moved object goes to the
    // end of its new owner's list.
    sDEObject* stays = DECreateObject(kMember, to, nullptr);
    sDEObject* m = DECreateObject(kMember, from, nullptr);
    sDEObject* inner = DECreateObject(kMember, m, nullptr);
    DEAssignSpecificID(m, -7);
    recorder().log.clear();

    DESetOwner(m, to);
    std::vector<Step> s = steps();
    ASSERT_EQ(s.size(), 4u);
    // The query is compared without its data pointer; the class it asks about is read from the log
    // record.
    EXPECT_EQ(s[0].object, to);
    EXPECT_EQ(s[0].message, id::query_accept_member);
    EXPECT_EQ(recorder().log[0].candidateClass, kMember);
    // The old owner is told first, then the new one, and the object itself last.
    const std::vector<Step> rest = {{from, id::member_removed, m}, {to, id::member_added, m}, {m, id::set_owner, to}};
    EXPECT_EQ(std::vector<Step>(s.begin() + 1, s.end()), rest);
    EXPECT_EQ(recorder().log.back().owner, to);
    EXPECT_EQ(DEGetOwner(m), to);
    EXPECT_EQ(DEGetID(m), -7);
    EXPECT_EQ(DEGetMemberByID(to, -7), m);
    EXPECT_TRUE(members(from).empty());
    EXPECT_EQ(members(to), (std::vector<sDEObject*>{stays, m}));

    // No owner may end up inside its own member.
    recorder().log.clear();
    // inner is a member of m, so this move would close a ring that no top owner holds; m into m is
    // the shortest such ring. The empty log shows that both are turned down before an owner is
    // asked.
    DESetOwner(m, inner);
    DESetOwner(m, m);
    EXPECT_TRUE(recorder().log.empty());
    EXPECT_EQ(DEGetOwner(m), to);

    // A refused move leaves the object with the owner it had, not without one.
    recorder().answers[{kOwner, id::query_accept_member}] = 0;
    DESetOwner(m, from);
    EXPECT_EQ(DEGetOwner(m), to);

    recorder().log.clear();
    // kOwner still answers 0 to the query, yet this move succeeds: giving up an owner asks nobody.
    DESetOwner(m, nullptr);
    EXPECT_EQ(steps(), (std::vector<Step>{{to, id::member_removed, m}, {m, id::set_owner, nullptr}}));
    EXPECT_EQ(DEGetOwner(m), nullptr);
    EXPECT_EQ(DEGetOwner(inner), m);

    DEDestroyObject(from);
    DEDestroyObject(to);
    // m no longer has an owner, so it needs a call of its own, and inner goes with it.
    DEDestroyObject(m);
}

TEST_F(ObjectsTest, StateBitsChangeOnlyUnderTheirMask)
{
    sDEObject* o = DECreateObject(kMember, nullptr, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(o, -1), 0);
    struct Case {
        int mask, value, after;
    };
    // The cases run on one object, each starting from the result before it: the new bits are the
    // old ones outside the mask plus the value's bits inside it. For mask 0x300 and value 0x100,
    // 0x100200 loses 0x200 and gains 0x100, which gives 0x100100. A value of -1 sets just the
    // mask's bits, and a mask of 0 changes nothing.
    const Case cases[] = {
        {1, 1, 0x1},
        {512, 512, 0x201},
        {0x100000, -1, 0x100201},
        {1, 0, 0x100200},
        {0x300, 0x100, 0x100100},
        {0, -1, 0x100100},
    };
    for (const auto& c : cases) {
        DESetObjectStateBits(o, c.mask, c.value);
        EXPECT_EQ(DEGetObjectStateBits(o, -1), c.after) << c.mask;
    }
    // The check passes when the bits under the mask equal the value, so a mask of 1 with value 0
    // asks for that bit to be clear.
    EXPECT_GT(DECheckObjectStateBits(o, 0x100, 0x100), 0);
    EXPECT_GT(DECheckObjectStateBits(o, 1, 0), 0);
    EXPECT_EQ(DECheckObjectStateBits(o, 1, 1), 0);
    EXPECT_EQ(DEGetObjectStateBits(o, 0x300), 0x100);
    // Null fails even this check for a clear bit, which an object without any bits set would pass.
    EXPECT_EQ(DECheckObjectStateBits(nullptr, 1, 0), 0);
    EXPECT_EQ(DEGetObjectStateBits(nullptr, -1), 0);
    DEDestroyObject(o);
}

// Objects of different sizes made and destroyed in turns, past the room of one block: each
// keeps its own rep, and a rep in reused room (at once, without a quarantine) starts zeroed like
// a new one. Those left at the
// end go with the engine, their member lists with them.
TEST_F(ObjectsTest, RepsStayApartAndStartZeroedWhereRoomIsReused)
{
    constexpr int kLarge = 7105;
    constexpr std::size_t largeBytes = 3000;
    ASSERT_GT(registerRecordingClass<kLarge>(id::object, static_cast<int>(largeBytes)), 0);
    // Without a quarantine, room freed by the destructions below can be taken by the second round
    // of objects, which puts the zeroing to the test.
    DESetFreedObjectQuarantine(0);
    struct Made {
        sDEObject* object;
        std::size_t bytes;
        unsigned char mark;
    };
    std::vector<Made> made;
    int count = 0;
    auto make = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const bool large = i % 3 == 0;
            sDEObject* o = DECreateObject(large ? kLarge : kOwner, nullptr, nullptr);
            // A failed ASSERT inside the lambda leaves the lambda only; the test itself goes on.
            ASSERT_NE(o, nullptr);
            ASSERT_NE(DECreateObject(kMember, o, nullptr), nullptr);
            const std::size_t bytes = large ? largeBytes : 8;
            auto* rep = static_cast<unsigned char*>(DEGetRep(o, large ? kLarge : kOwner));
            ASSERT_TRUE(std::all_of(rep, rep + bytes, [](unsigned char b) { return b == 0; }));
            // Marks run from 1 to 251 and are never 0, so a rep that kept old bytes cannot pass
            // for a zeroed one. Objects made one after another get different marks: count 250
            // gives 251, count 251 gives 1.
            const auto mark = static_cast<unsigned char>(++count % 251 + 1);
            std::fill(rep, rep + bytes, mark);
            made.push_back({o, bytes, mark});
        }
    };
    make(600);
    std::vector<Made> kept;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Every second object goes, which frees room of both sizes: index 0 is large, index 2 is
        // small.
        if (i % 2 == 0)
            DEDestroyObject(made[i].object);
        else
            kept.push_back(made[i]);
    }
    made = kept;
    make(600);
    // The marks are read back only now, after the second round, so a rep that shares bytes with a
    // later one shows a foreign mark.
    for (const Made& m : made) {
        auto* rep = static_cast<unsigned char*>(DEGetRep(m.object, DEGetClass(m.object)));
        EXPECT_TRUE(std::all_of(rep, rep + m.bytes, [&](unsigned char b) { return b == m.mark; }));
    }
}

// Destroyed room waits until the quarantine's bytes have gone by, then goes to the next object
// of its size; a quarantine lowered hands the room that waits back at once.
TEST_F(ObjectsTest, DestroyedRoomWaitsInTheQuarantineThenIsReused)
{
    // With nothing held back, the next object of the same class gets the very same address.
    DESetFreedObjectQuarantine(0);
    sDEObject* first = DECreateObject(kMember, nullptr, nullptr);
    DEDestroyObject(first);
    EXPECT_EQ(DECreateObject(kMember, nullptr, nullptr), first);

    // A slot takes at least two cache lines, so 1,000 of them pass 64 KiB.
    constexpr std::size_t quarantine = std::size_t{64} << 10;
    // The call returns the size that was set before.
    EXPECT_EQ(DESetFreedObjectQuarantine(quarantine), 0u);
    std::vector<sDEObject*> gone;
    for (int i = 0; i < 1000; ++i)
        gone.push_back(DECreateObject(kMember, nullptr, nullptr));
    // Objects go in the order they were made, so gone.front() has waited longest and gone.back()
    // the shortest time. With lines of 64 bytes, 1,000 slots take at least 128,000 bytes against
    // the 65,536 held back, so the older ones are released and the newer ones still wait.
    for (sDEObject* o : gone)
        DEDestroyObject(o);
    const std::set<sDEObject*> room(gone.begin(), gone.end());
    std::set<sDEObject*> reused;
    // An address found in room is a slot given out again. The new objects are kept alive, so each
    // slot can come back only once.
    auto makeMore = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (sDEObject* o = DECreateObject(kMember, nullptr, nullptr); room.contains(o))
                reused.insert(o);
    };
    makeMore(gone.size());
    EXPECT_GT(reused.size(), 0u);
    EXPECT_LT(reused.size(), gone.size());
    EXPECT_TRUE(reused.contains(gone.front()));
    EXPECT_FALSE(reused.contains(gone.back()));

    EXPECT_EQ(DESetFreedObjectQuarantine(0), quarantine);
    // Makes exactly as many objects as there are slots not yet reused. The sets can match only if
    // each of these objects takes such a slot and not other room.
    makeMore(gone.size() - reused.size());
    EXPECT_EQ(reused, room);
}

#if defined(DE_TEST_ADDRESS_SANITIZER)
// The room of a destroyed object is not the next object's, so a read through its handle meets
// poison instead of a live object of another kind. Only the address sanitizer sees such a read.
TEST_F(ObjectsTest, AHandleUsedAfterItsObjectWentIsReported)
{
    sDEObject* gone = DECreateObject(kMember, nullptr, nullptr);
    DEDestroyObject(gone);
    // Both classes have reps of 8 bytes, so this object is one that could have moved into the room
    // just freed.
    ASSERT_NE(DECreateObject(kOwner, nullptr, nullptr), nullptr);
    // The read happens in a child process, whose error output is matched against the text, so the
    // test run itself goes on.
    EXPECT_DEATH(DEGetClass(gone), "use-after-poison");
}
#endif

TEST_F(ObjectsTest, NullObjectsAnswerNothing)
{
    // The answer for null depends on the call: null for pointers, 0 for ids and yes-or-no
    // questions, and a negative number for the class. The three calls that change something have
    // no result to check here; they only have to return.
    EXPECT_EQ(DEGetRep(nullptr, id::object), nullptr);
    EXPECT_LT(DEGetClass(nullptr), 0);
    EXPECT_EQ(DEIsA(nullptr, id::object), 0);
    EXPECT_EQ(DEGetOwner(nullptr), nullptr);
    EXPECT_EQ(DEGetID(nullptr), 0);
    EXPECT_EQ(DEAssignID(nullptr), 0);
    EXPECT_EQ(DEGetMemberByID(nullptr, -1), nullptr);
    DEAssignSpecificID(nullptr, 3);
    DESetOwner(nullptr, nullptr);
    DESetObjectStateBits(nullptr, 1, 1);
    EXPECT_EQ(DECreateObject(unregisteredClass, nullptr, nullptr), nullptr);
}

} // namespace
} // namespace de::test
