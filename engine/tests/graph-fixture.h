// Relations and points for recomputation tests: a relation computes out_object from in_objects,
// defined when every input is, notifies its outputs and logs each operate.
#ifndef KX3DE_TESTS_GRAPH_FIXTURE_H
#define KX3DE_TESTS_GRAPH_FIXTURE_H

#include "engine-fixture.h"

#include <vector>

namespace de::test {

// This id and the next are the class numbers that SetUp registers, and each test can also use them
// as a class filter in queries.
constexpr int relationClass = 7201;
constexpr int pointClass = 7202;

struct GraphLog {
    std::vector<sDEObject*> operated;
    // Milliseconds each operate takes on the test clock.
    double operateCost = 0;
    // Moves only when relationProc adds operateCost to it, so the time a test sees depends on how
    // many relations have run and not on the machine.
    double now = 0;
};

// The relation proc and the clock are plain callbacks that get no fixture pointer, so they reach
// their shared state through this one static. GraphTest::SetUp replaces it before each test.
inline GraphLog& graphLog()
{
    static GraphLog log;
    return log;
}

inline double testClock(void*)
{
    return graphLog().now;
}

// An empty input list passes the loop and counts as defined, which is how a relation without
// inputs, such as r0, can define its output. A null slot, as a destroyed input leaves, counts as
// undefined.
inline bool allDefined(sDEObject* relation)
{
    for (int i = 0, n = DEGetAttributeSize(relation, id::in_objects); i < n; ++i) {
        sDEObject* input = DEGetAttributeElement(relation, id::in_objects, i);
        if (!input || DECheckObjectStateBits(input, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
            return false;
    }
    return true;
}

inline int relationProc(sDEObject* relation, int message, void* data)
{
    if (message == id::link_attributes) {
        DELinkOutputAttribute(relation, id::out_object);
        DELinkInputAttribute(relation, id::in_objects);
    } else if (message == id::operate) {
        auto& log = graphLog();
        log.operated.push_back(relation);
        log.now += log.operateCost;
        // Zero clears the defined bit below, so an output loses its state again as soon as one
        // input is undefined.
        int value = allDefined(relation) ? DE_STATE_DEFINED : 0;
        for (int i = 0, n = DEGetAttributeSize(relation, id::out_object); i < n; ++i)
            if (sDEObject* output = DEGetAttributeElement(relation, id::out_object, i)) {
                DESetObjectStateBits(output, DE_STATE_DEFINED, value);
                // Observers are notified even if the state stayed the same. That carries a run
                // down the chain: r1 notifies b, whose reader r2 then operates.
                EXPECT_GE(DENotifyObservers(output, 1), 0);
            }
        return 1;
    }
    return DEGetClassMessageProc(id::object)(relation, message, data);
}

class GraphTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The log must be fresh before the clock is installed, since testClock reads its time from
        // there.
        graphLog() = GraphLog{};
        DESetTimeSource(testClock, nullptr);
        ASSERT_GT(DERegisterClass(relationClass, id::object, 0, relationProc), 0);
        // Points reuse the proc of geometric_object unchanged, so only their class number sets
        // them apart.
        DEMessageProc drawn = DEGetClassMessageProc(id::geometric_object);
        ASSERT_GT(DERegisterClass(pointClass, id::geometric_object, 0, drawn), 0);
        document = DECreateObject(id::object, nullptr, nullptr);
    }

    void TearDown() override
    {
        // Points and relations are created under the document and go with it, which has to happen
        // while the engine still runs.
        DEDestroyObject(document);
        DESetTimeSource(nullptr, nullptr);
        EngineTest::TearDown();
    }

    sDEObject* point() { return DECreateObject(pointClass, document, nullptr); }

    // A linked relation from the inputs to one output.
    sDEObject* relation(std::vector<sDEObject*> inputs, sDEObject* output)
    {
        sDEObject* r = DECreateObject(relationClass, document, nullptr);
        EXPECT_GT(DESetAttribute(r, id::in_objects, static_cast<int>(inputs.size()), inputs.data()), 0);
        EXPECT_GT(DESetAttribute(r, id::out_object, 1, &output), 0);
        // Linking turns the two attributes into input and output links. It does not operate the
        // relation, so the log stays empty until a test processes tasks.
        EXPECT_GT(DEProcessMessage(r, id::link_attributes, nullptr), 0);
        return r;
    }

    static std::vector<sDEObject*> operated() { return graphLog().operated; }

    sDEObject* document = nullptr;
};

// R0 (no input) -> A -> R1 -> B -> R2 -> C.
class ChainTest : public GraphTest {
protected:
    // The points come first because each relation needs its output, and r1 and r2 also their
    // input, when it is made. Tests rely on this order too: r1 is older than r2 and than every
    // relation a test adds.
    void SetUp() override
    {
        GraphTest::SetUp();
        a = point();
        b = point();
        c = point();
        r0 = relation({}, a);
        r1 = relation({a}, b);
        r2 = relation({b}, c);
    }

    sDEObject *a = nullptr, *b = nullptr, *c = nullptr;
    sDEObject *r0 = nullptr, *r1 = nullptr, *r2 = nullptr;
};

} // namespace de::test

#endif
