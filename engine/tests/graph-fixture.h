// Relations and points for recomputation tests: a relation computes out_object (2099) from
// in_objects (2076), defined when every input is, notifies its outputs and logs each operate.
#ifndef KX3DE_TESTS_GRAPH_FIXTURE_H
#define KX3DE_TESTS_GRAPH_FIXTURE_H

#include "engine-fixture.h"

#include <vector>

namespace de::test {

constexpr int inObjects = 2076;
constexpr int outObject = 2099;
constexpr int linkAttributes = 1001;
constexpr int operate = 1021;
constexpr int subjectChanged = 1019;
constexpr int relationClass = 7201;
constexpr int pointClass = 7202;
constexpr int defined = 1;

struct GraphLog {
    std::vector<sDEObject*> operated;
    // Milliseconds each operate takes on the test clock.
    double operateCost = 0;
    double now = 0;
};

inline GraphLog& graphLog()
{
    static GraphLog log;
    return log;
}

inline double testClock(void*)
{
    return graphLog().now;
}

inline bool allDefined(sDEObject* relation)
{
    for (int i = 0, n = DEGetAttributeSize(relation, inObjects); i < n; ++i) {
        sDEObject* input = DEGetAttributeElement(relation, inObjects, i);
        if (!input || DECheckObjectStateBits(input, defined, defined) <= 0)
            return false;
    }
    return true;
}

inline int relationProc(sDEObject* relation, int message, void* data)
{
    if (message == linkAttributes) {
        DELinkOutputAttribute(relation, outObject);
        DELinkInputAttribute(relation, inObjects);
    } else if (message == operate) {
        auto& log = graphLog();
        log.operated.push_back(relation);
        log.now += log.operateCost;
        int value = allDefined(relation) ? defined : 0;
        for (int i = 0, n = DEGetAttributeSize(relation, outObject); i < n; ++i)
            if (sDEObject* output = DEGetAttributeElement(relation, outObject, i)) {
                DESetObjectStateBits(output, defined, value);
                EXPECT_GE(DENotifyObservers(output, 1), 0);
            }
        return 1;
    }
    return DEGetClassMessageProc(objectClass)(relation, message, data);
}

class GraphTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        graphLog() = GraphLog{};
        DESetTimeSource(testClock, nullptr);
        ASSERT_GT(DERegisterClass(relationClass, objectClass, 0, relationProc), 0);
        ASSERT_GT(DERegisterClass(pointClass, 2063, 0, DEGetClassMessageProc(2063)), 0);
        document = DECreateObject(objectClass, nullptr, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(document);
        DESetTimeSource(nullptr, nullptr);
        EngineTest::TearDown();
    }

    sDEObject* point() { return DECreateObject(pointClass, document, nullptr); }

    // A linked relation from the inputs to one output.
    sDEObject* relation(std::vector<sDEObject*> inputs, sDEObject* output)
    {
        sDEObject* r = DECreateObject(relationClass, document, nullptr);
        EXPECT_GT(DESetAttribute(r, inObjects, static_cast<int>(inputs.size()), inputs.data()), 0);
        EXPECT_GT(DESetAttribute(r, outObject, 1, &output), 0);
        EXPECT_GT(DEProcessMessage(r, linkAttributes, nullptr), 0);
        return r;
    }

    static std::vector<sDEObject*> operated() { return graphLog().operated; }

    sDEObject* document = nullptr;
};

// R0 (no input) -> A -> R1 -> B -> R2 -> C.
class ChainTest : public GraphTest {
protected:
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
