#include "graph-fixture.h"

#include <algorithm>
#include <map>
#include <random>

namespace de::test {
namespace {

using TasksChainTest = ChainTest;
using TasksTest = GraphTest;

TEST_F(TasksChainTest, OneStepOperatesTheChainInOrderOnce)
{
    EXPECT_EQ(DEGetControllingRelation(b), r1);
    EXPECT_EQ(DEGetControllingRelation(r1), nullptr);
    DEScheduleOperate(r0);
    DEScheduleOperate(r0);
    EXPECT_EQ(DEOperateScheduled(r0), 1);
    EXPECT_EQ(DEOperateScheduled(r1), 0);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, r1, r2}));
    EXPECT_GT(DECheckObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    EXPECT_EQ(DEOperateScheduled(r0), 0);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated().size(), 3u);
}

TEST_F(TasksChainTest, AStepThatRunsOutOfTimeLeavesTheRestForTheNext)
{
    graphLog().operateCost = 30;
    DEScheduleOperate(r0);
    EXPECT_NE(DEProcessTasks(40), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, r1}));
    EXPECT_EQ(DEOperateScheduled(r2), 1);
    EXPECT_EQ(DECheckPrimitiveSynchronized(c, 1), 0);
    EXPECT_NE(DECheckPrimitiveSynchronized(b, 1), 0);
    EXPECT_EQ(DEProcessTasks(40), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, r1, r2}));
    EXPECT_NE(DECheckPrimitiveSynchronized(c, 1), 0);
}

// Scheduling an object that is no relation operates it and then what takes it as input.
TEST_F(TasksChainTest, AScheduledPointPassesTheChangeOn)
{
    DEScheduleOperate(b);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r2}));
}

TEST_F(TasksChainTest, LinkUpdatesComeBeforeOperations)
{
    DESetAttribute(r2, id::in_objects, 0, nullptr);
    DEScheduleOperate(r2);
    DEScheduleUpdateLinks(r2);
    DEScheduleUpdateActivity(r2);
    DEUpdatePrimitiveActivity(r2);
    recorder().log.clear();
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r2}));
}

// Relations made in any order over a random graph without cycles: each operates once, and only
// after the relations of all its inputs.
TEST_F(TasksTest, EveryRelationOperatesOnceAfterItsInputs)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        graphLog().operated.clear();
        constexpr int n = 30;
        std::vector<sDEObject*> points;
        for (int i = 0; i < n; ++i)
            points.push_back(point());
        std::vector<int> creation(n);
        std::iota(creation.begin(), creation.end(), 0);
        std::shuffle(creation.begin(), creation.end(), random);
        std::map<sDEObject*, std::vector<sDEObject*>> inputsOf;
        std::vector<sDEObject*> roots;
        for (int i : creation) {
            std::vector<sDEObject*> inputs;
            for (int j = 0; j < i; ++j)
                if (random() % 4 == 0)
                    inputs.push_back(points[static_cast<std::size_t>(j)]);
            sDEObject* r = relation(inputs, points[static_cast<std::size_t>(i)]);
            inputsOf[r] = inputs;
            if (inputs.empty())
                roots.push_back(r);
        }
        for (sDEObject* r : roots)
            DEScheduleOperate(r);
        EXPECT_EQ(DEProcessTasks(0), 0);

        auto ran = operated();
        EXPECT_EQ(ran.size(), inputsOf.size());
        std::map<sDEObject*, std::size_t> at;
        for (std::size_t k = 0; k < ran.size(); ++k)
            EXPECT_TRUE(at.emplace(ran[k], k).second);
        for (const auto& [r, inputs] : inputsOf)
            for (sDEObject* input : inputs)
                EXPECT_LT(at.at(DEGetControllingRelation(input)), at.at(r));
        for (sDEObject* p : points)
            EXPECT_GT(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        for (const auto& [r, inputs] : inputsOf)
            DEDestroyObject(r);
        for (sDEObject* p : points)
            DEDestroyObject(p);
    }
}

// A relation that schedules itself again waits for the next step instead of running for ever.
int reschedulesItself(sDEObject* object, int message, void* data)
{
    if (message == id::operate) {
        graphLog().operated.push_back(object);
        DEScheduleOperate(object);
        return 1;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(TasksTest, AnObjectOperatesAtMostOncePerStep)
{
    constexpr int kRestless = 7203;
    ASSERT_GT(DERegisterClass(kRestless, id::object, 0, reschedulesItself), 0);
    sDEObject* restless = DECreateObject(kRestless, document, nullptr);
    DEScheduleOperate(restless);
    EXPECT_NE(DEProcessTasks(0), 0);
    EXPECT_NE(DEProcessTasks(0), 0);
    EXPECT_EQ(operated().size(), 2u);
    DEDestroyObject(restless);
    EXPECT_EQ(DEProcessTasks(0), 0);
}

TEST_F(TasksTest, RelationsOnACycleAreNotOperated)
{
    sDEObject* a = point();
    sDEObject* b = point();
    sDEObject* free = point();
    sDEObject* r1 = relation({b}, a);
    sDEObject* r2 = relation({a}, b);
    sDEObject* self = relation({free}, free);
    sDEObject* elsewhere = relation({}, point());
    for (sDEObject* r : {r1, r2, self, elsewhere})
        DEScheduleOperate(r);
    console.messages.clear();
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{elsewhere}));
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEWarning);
}

// R1's operate destroys R2, which was to run after it in the same step.
int destroysTheNext(sDEObject* object, int message, void* data)
{
    if (message == id::operate)
        DEDestroyObject(DEGetMemberByID(DEGetOwner(object), -2));
    return relationProc(object, message, data);
}

TEST_F(TasksChainTest, ObjectsDestroyedOnTheWayAreNotTouched)
{
    constexpr int kDestroying = 7204;
    ASSERT_GT(DERegisterClass(kDestroying, relationClass, 0, destroysTheNext), 0);
    sDEObject* destroying = DECreateObject(kDestroying, document, nullptr);
    DESetAttribute(destroying, id::in_objects, 1, &a);
    DEProcessMessage(destroying, id::link_attributes, nullptr);
    DEAssignSpecificID(r2, -2);

    DEScheduleOperate(r0);
    DEScheduleOperate(r1);
    DEDestroyObject(r1);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, destroying}));
    EXPECT_EQ(DEGetMemberByID(document, -2), nullptr);
}

// B is observed and is the input of R2: after B goes, R2 is told, finds a null input and makes C
// undefined, and the step touches nothing that was freed.
TEST_F(TasksChainTest, DestroyingAnInputTellsWhatDependsOnIt)
{
    DEScheduleOperate(r0);
    DEProcessTasks(0);
    sDEObject* observer = DECreateObject(id::object, document, nullptr);
    DERegisterObserverInSubject(observer, b, 1, 1);
    graphLog().operated.clear();
    recorder().log.clear();
    constexpr int kObserver = 7205;
    ASSERT_GT(registerRecordingClass<kObserver>(id::object), 0);
    sDEObject* watching = DECreateObject(kObserver, document, nullptr);
    DERegisterObserverInSubject(watching, b, 1, 1);

    DEDestroyObject(b);
    ASSERT_EQ(recorder().sent(id::subject_changed).size(), 1u);
    EXPECT_EQ(recorder().sent(id::subject_changed)[0].data, b);
    EXPECT_EQ(DEOperateScheduled(r2), 1);
    EXPECT_EQ(DEGetAttributeSize(r2, id::in_objects), 1);
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 0), nullptr);
    EXPECT_EQ(DEGetAttributeElement(r1, id::out_object, 0), nullptr);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r2}));
    EXPECT_EQ(DECheckObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    DEScheduleOperate(r0);
    EXPECT_EQ(DEProcessTasks(0), 0);
}

// A document replaced after it was hidden goes in the next step, and what it fed is told.
TEST_F(TasksChainTest, AnObjectGivenUpGoesInTheNextStep)
{
    DEScheduleOperate(r0);
    DEProcessTasks(0);
    DEAssignSpecificID(r1, -1);
    DEDestroyObjectLater(r1);
    DEDestroyObjectLater(r1);
    EXPECT_EQ(DEGetMemberByID(document, -1), r1) << "still there until the step";
    graphLog().operated.clear();
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(DEGetMemberByID(document, -1), nullptr);
    EXPECT_EQ(DEGetControllingRelation(b), nullptr);

    // One given up and then destroyed at once is not destroyed again.
    DEDestroyObjectLater(r2);
    DEDestroyObject(r2);
    EXPECT_EQ(DEProcessTasks(0), 0);
}

TEST(TasksWithoutEngine, AnswerNothing)
{
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(DEOperateScheduled(nullptr), 0);
    DEScheduleOperate(nullptr);
}

} // namespace
} // namespace de::test
