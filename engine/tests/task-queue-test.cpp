#include "graph-fixture.h"

#include "de/de-streams.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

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

// The order a step follows, worked out from nothing over what the public interface tells of the
// links: everything the change of the roots reaches, breadth first from the roots in the order
// they were scheduled, then each object after all it depends on, those ready first in, first
// out. An output held twice counts twice.
std::vector<sDEObject*> freshOrder(const std::vector<sDEObject*>& roots)
{
    auto successors = [](sDEObject* object) {
        std::vector<sDEObject*> next;
        DEObjectStreamToVector toNext(next);
        sDEObjectStream stream = toNext.stream();
        DEGetMatchingObservers(object, DE_LINK_INPUT, 0, &stream);
        for (int i = 0, n = DEGetAttributeSize(object, id::out_object); i < n; ++i)
            if (sDEObject* output = DEGetAttributeElement(object, id::out_object, i))
                next.push_back(output);
        return next;
    };
    std::vector<sDEObject*> nodes;
    std::map<sDEObject*, int> indegree;
    auto reach = [&](sDEObject* object) {
        if (indegree.emplace(object, 0).second)
            nodes.push_back(object);
    };
    for (sDEObject* root : roots)
        reach(root);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (sDEObject* next : successors(nodes[i]))
            reach(next);
    for (sDEObject* node : nodes)
        for (sDEObject* next : successors(node))
            ++indegree[next];
    std::vector<sDEObject*> order;
    for (sDEObject* node : nodes)
        if (indegree[node] == 0)
            order.push_back(node);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (sDEObject* next : successors(order[i]))
            if (--indegree[next] == 0)
                order.push_back(next);
    return order;
}

std::vector<sDEObject*> relationsIn(const std::vector<sDEObject*>& order)
{
    std::vector<sDEObject*> relations;
    std::copy_if(order.begin(), order.end(), std::back_inserter(relations),
                 [](sDEObject* o) { return DEIsA(o, relationClass) > 0; });
    return relations;
}

// Whatever the change of the object reaches is scheduled when it is destroyed.
std::vector<sDEObject*> dependantsOf(sDEObject* object)
{
    std::vector<sDEObject*> found;
    DEObjectStreamToVector toFound(found);
    sDEObjectStream stream = toFound.stream();
    DEGetMatchingObservers(object, DE_LINK_INPUT, 0, &stream);
    return found;
}

// A graph without cycles edited at random between steps (relations made, destroyed or given
// other inputs, points destroyed), with the same objects scheduled for several steps in a row:
// every step operates the relations in the order that a plan worked out from nothing gives.
TEST_F(TasksTest, EveryStepFollowsTheOrderOfAFreshPlan)
{
    std::mt19937 random(11);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Points in the order they were made; a relation takes only points made before its output.
    std::vector<sDEObject*> points;
    std::map<sDEObject*, sDEObject*> outputOf;
    // What the edits scheduled, in order, and what each step schedules itself.
    std::vector<sDEObject*> pending;
    std::vector<sDEObject*> roots;
    auto forget = [&](sDEObject* gone) {
        std::erase(pending, gone);
        std::erase(roots, gone);
    };
    auto inputsBefore = [&](sDEObject* output) {
        const auto end = std::find(points.begin(), points.end(), output) - points.begin();
        std::vector<sDEObject*> inputs;
        for (std::ptrdiff_t i = 0; i < end; ++i)
            if (random() % 5 == 0)
                inputs.push_back(points[static_cast<std::size_t>(i)]);
        return inputs;
    };
    auto grow = [&] {
        points.push_back(point());
        sDEObject* r = relation(inputsBefore(points.back()), points.back());
        outputOf[r] = points.back();
    };
    auto anyRelation = [&] { return std::next(outputOf.begin(), static_cast<std::ptrdiff_t>(below(outputOf.size()))); };
    for (int i = 0; i < 12; ++i)
        grow();
    for (int round = 0; round < 200; ++round) {
        switch (random() % 5) {
        case 0:
            grow();
            break;
        case 1:
            if (!outputOf.empty()) {
                auto r = anyRelation();
                forget(r->first);
                DEDestroyObject(r->first);
                outputOf.erase(r);
            }
            break;
        case 2:
            if (auto r = outputOf.empty() ? outputOf.end() : anyRelation(); r != outputOf.end() && r->second) {
                std::vector<sDEObject*> inputs = inputsBefore(r->second);
                DESetAttribute(r->first, id::in_objects, static_cast<int>(inputs.size()), inputs.data());
            }
            break;
        case 3:
            if (points.size() > 4) {
                auto p = points.begin() + static_cast<std::ptrdiff_t>(below(points.size()));
                for (sDEObject* dependant : dependantsOf(*p))
                    if (std::find(pending.begin(), pending.end(), dependant) == pending.end())
                        pending.push_back(dependant);
                for (auto& [r, output] : outputOf)
                    if (output == *p)
                        output = nullptr;
                forget(*p);
                DEDestroyObject(*p);
                points.erase(p);
            }
            break;
        default:
            break;
        }
        if (round % 4 == 0 || roots.empty()) {
            roots.clear();
            for (std::size_t k = 0, n = 1 + below(2); k < n; ++k) {
                const std::size_t pick = below(points.size() + outputOf.size());
                roots.push_back(pick < points.size() ? points[pick] : std::next(outputOf.begin(), static_cast<std::ptrdiff_t>(pick - points.size()))->first);
            }
        }
        for (int repeat = 0; repeat < 2; ++repeat) {
            std::vector<sDEObject*> scheduled = pending;
            for (sDEObject* root : roots)
                if (std::find(scheduled.begin(), scheduled.end(), root) == scheduled.end())
                    scheduled.push_back(root);
            pending.clear();
            const std::vector<sDEObject*> expected = relationsIn(freshOrder(scheduled));
            graphLog().operated.clear();
            for (sDEObject* root : roots)
                DEScheduleOperate(root);
            EXPECT_EQ(DEProcessTasks(0), 0) << "round " << round;
            EXPECT_EQ(operated(), expected) << "round " << round << ", repeat " << repeat;
        }
    }
}

// A relation that, the next time it operates, first does what it is given; then it operates as
// the others do.
std::function<void()>& firstOperate()
{
    static std::function<void()> act;
    return act;
}

int actsOnce(sDEObject* object, int message, void* data)
{
    if (message == id::operate && firstOperate()) {
        auto act = std::move(firstOperate());
        firstOperate() = nullptr;
        act();
    }
    return relationProc(object, message, data);
}

// R0 -> A -> R1 -> B -> R2 -> C, with the relation of Q and the editing relation E also taking A.
// E edits the graph while the first step runs; the second step, scheduled as the first, follows
// the edited graph. Had the first step's order been kept, R1 would run before the relation of Q,
// whose output it now reads.
TEST_F(TasksChainTest, EditsMadeWhileAStepRunsReachTheNextStep)
{
    constexpr int kEditing = 7206;
    ASSERT_GT(DERegisterClass(kEditing, relationClass, 0, actsOnce), 0);
    sDEObject* q = point();
    relation({a}, q);
    sDEObject* editing = DECreateObject(kEditing, document, nullptr);
    DESetAttribute(editing, id::in_objects, 1, &a);
    sDEObject* e = point();
    DESetAttribute(editing, id::out_object, 1, &e);
    DEProcessMessage(editing, id::link_attributes, nullptr);
    DEScheduleOperate(r0);
    ASSERT_EQ(DEProcessTasks(0), 0);

    const std::pair<const char*, std::function<void()>> edits[] = {
        {"R1 reads Q too",
         [&] {
             sDEObject* inputs[] = {a, q};
             DESetAttribute(r1, id::in_objects, 2, inputs);
         }},
        {"a relation made from A, whose output R1 reads too",
         [&] {
             sDEObject* n = point();
             relation({a}, n);
             sDEObject* inputs[] = {a, n};
             DESetAttribute(r1, id::in_objects, 2, inputs);
         }},
        {"R2 destroyed", [&] { DEDestroyObject(r2); }},
        {"Q destroyed", [&] { DEDestroyObject(q); }},
        {"R1 reads A alone again",
         [&] { DESetAttribute(r1, id::in_objects, 1, &a); }},
    };
    for (const auto& [what, edit] : edits) {
        firstOperate() = edit;
        DEScheduleOperate(r0);
        EXPECT_EQ(DEProcessTasks(0), 0) << what;
        const std::vector<sDEObject*> expected = relationsIn(freshOrder({r0}));
        graphLog().operated.clear();
        DEScheduleOperate(r0);
        EXPECT_EQ(DEProcessTasks(0), 0) << what;
        EXPECT_EQ(operated(), expected) << what;
    }
}

// The nesting relation runs a whole step from inside its operate, in which R0, R1, itself, R2 and
// the relation after it run again. The step around it still knows what it ran: R0, scheduled
// again after the inner step, waits for the next call.
TEST_F(TasksChainTest, AStepRunFromInsideAnOperateLeavesTheOuterStepWhole)
{
    constexpr int kNesting = 7207;
    ASSERT_GT(DERegisterClass(kNesting, relationClass, 0, actsOnce), 0);
    sDEObject* nesting = DECreateObject(kNesting, document, nullptr);
    DESetAttribute(nesting, id::in_objects, 1, &a);
    sDEObject* out = point();
    DESetAttribute(nesting, id::out_object, 1, &out);
    DEProcessMessage(nesting, id::link_attributes, nullptr);
    sDEObject* after = relation({out}, point());
    firstOperate() = [&] {
        DEScheduleOperate(r0);
        EXPECT_EQ(DEProcessTasks(0), 0);
        DEScheduleOperate(r0);
    };
    DEScheduleOperate(r0);
    EXPECT_EQ(DEProcessTasks(0), 1);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, r1, r0, r1, nesting, r2, after, nesting, after}));
    EXPECT_EQ(DEOperateScheduled(r0), 1);
    graphLog().operated.clear();
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(operated(), (std::vector<sDEObject*>{r0, r1, nesting, r2, after}));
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
    // The second step finds the order of the first kept and must leave out the same.
    for (int step = 0; step < 2; ++step) {
        graphLog().operated.clear();
        for (sDEObject* r : {r1, r2, self, elsewhere})
            DEScheduleOperate(r);
        console.messages.clear();
        EXPECT_EQ(DEProcessTasks(0), 0);
        EXPECT_EQ(operated(), (std::vector<sDEObject*>{elsewhere}));
        ASSERT_EQ(console.messages.size(), 1u);
        EXPECT_EQ(console.messages[0].marker, DEWarning);
        EXPECT_EQ(DEOperateScheduled(r1), 0);
    }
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
