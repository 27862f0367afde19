/*
 * Checks the relation that records snapshots of an object into a trace, and the tool that builds
 * such a relation from picked objects. The helpers make the inputs by hand, traceOf links them to
 * a fresh relation and trace, and an operate message then plays the part of a recomputation.
 * Results are read back through serialization rather than from internal state, so the tests also
 * depend on what the trace and the relation write. An optional number decides whether a
 * recomputation pushes, by comparing its size with a threshold that the relation may hold, take
 * from the document or read from an element.
 */
#include "geometry3-fixture.h"

#include <memory>

namespace g3::test {
namespace {

class TraceOfObject3Test : public ModuleTest {
protected:
    // A point under a free point relation, defined: an object that may be traced.
    sDEObject* tracedPoint()
    {
        // The point has to be linked as the relation's output before operate runs, and its
        // coordinates are written afterwards, so the caller gets (1, 2, 3) whatever operate put
        // there. The two expectations confirm the preconditions for tracing: the point is defined
        // and answers the trace source query with 1.
        sDEObject* relation = DECreateObject(id::free_point_in_space3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(relation, id::out_point, 1, &p);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        const double at[4] = {1, 2, 3, 1};
        mk->SetPointDoubleCoordinates3(at, pointHandle(p));
        DEAssignID(p);
        EXPECT_GT(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        EXPECT_EQ(DEProcessMessage(p, id::query_trace3_source, nullptr), 1);
        return p;
    }

    sDEObject* number(double value)
    {
        // No relation computes this number, so the value goes straight into the kernel handle, and
        // the status and the defined bit are set by hand.
        sDEObject* real = DECreateObject(de::id::real, document, nullptr);
        sMKReal* handle = nullptr;
        DEProcessMessage(real, de::id::get_kernel_handle, &handle);
        mk->SetRealDoubleValue(value, handle);
        int status = 0;
        DEProcessMessage(real, de::id::set_real_status, &status);
        DESetObjectStateBits(real, DE_STATE_DEFINED, DE_STATE_DEFINED);
        DEAssignID(real);
        return real;
    }

    struct Traced {
        sDEObject* relation;
        sDEObject* trace;
    };

    // A relation recording the object, under the number when one is given.
    Traced traceOf(sDEObject* object, sDEObject* controlling = nullptr)
    {
        sDEObject* relation = DECreateObject(id::trace_of_object3, document, nullptr);
        sDEObject* t = DECreateObject(id::trace3, document, nullptr);
        DESetAttribute(relation, id::in_object, 1, &object);
        // Without a controlling number the attribute is set to zero elements, which is the
        // uncontrolled case. All three attributes are in place before link_attributes is sent.
        DESetAttribute(relation, id::in_real, controlling ? 1 : 0, controlling ? &controlling : nullptr);
        DESetAttribute(relation, id::out_trace, 1, &t);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        return {relation, t};
    }

    // The number of snapshots, as the trace writes them.
    struct TreeCount {
        int value = 0;
        // Counts by parsing instead of looking into the ring, so it needs no access to the trace's
        // internals. A trace that writes no value element, or an empty one, counts as 0.
        explicit TreeCount(sDEObject* t)
        {
            const DEMathKernel* mk = DEGetMathKernelInstance();
            std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)> parent(DECreateTreeRep(id::trace3, nullptr),
                                                                            DEDestroyTreeRep);
            DEProcessMessage(t, de::id::serialize_elements, parent.get());
            for (sDETreeRep* e = parent->child; e; e = e->next)
                if (e->id == de::id::value && e->text) {
                    sMKPoint3* p = mk->CreatePoint3();
                    const wchar_t* text = e->text;
                    // ParsePoint3 moves text past the point it has read and a negative answer ends
                    // the loop. Three points written one after another therefore give 3.
                    while (mk->ParsePoint3(p, text, &text) >= 0)
                        ++value;
                    mk->DestroyPoint3(p);
                }
        }
    };

    int operate(sDEObject* relation) { return DEProcessMessage(relation, de::id::operate, nullptr); }

    // Gathers just the threshold elements, so an empty result means the relation has not fixed a
    // threshold yet.
    std::vector<std::pair<int, std::wstring>> written(sDEObject* relation)
    {
        std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)> parent(DECreateTreeRep(id::trace_of_object3, nullptr),
                                                                        DEDestroyTreeRep);
        EXPECT_GE(DEProcessMessage(relation, de::id::serialize_elements, parent.get()), 0);
        std::vector<std::pair<int, std::wstring>> found;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == id::threshold)
                found.emplace_back(e->id, e->text ? e->text : L"");
        return found;
    }
};

TEST_F(TraceOfObject3Test, WithoutANumberEveryRecomputationPushes)
{
    auto [relation, t] = traceOf(tracedPoint());
    // The point stays at (1, 2, 3) throughout, so the count of 1, 2, 3 shows that an unchanged
    // position is still recorded on each pass.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GE(operate(relation), 0);
        EXPECT_EQ(TreeCount(t).value, i);
    }
    EXPECT_GT(DECheckObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
}

TEST_F(TraceOfObject3Test, ANumberPushesOnlyWithinTheThreshold)
{
    struct Case {
        double value;
        int pushed;
    };
    // The built-in threshold is 0.1 and the sign is ignored: 0.05 and -0.05 push, 0.2 does not.
    // The trace ends up defined in all three cases, even when nothing was pushed.
    for (Case c : {Case{0.05, 1}, Case{0.2, 0}, Case{-0.05, 1}}) {
        auto [relation, t] = traceOf(tracedPoint(), number(c.value));
        EXPECT_GE(operate(relation), 0);
        EXPECT_EQ(TreeCount(t).value, c.pushed) << c.value;
        EXPECT_GT(DECheckObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED), 0) << c.value;
    }
}

TEST_F(TraceOfObject3Test, TheDocumentDefaultIsReadOnceAndWritten)
{
    // 0.25 lies beyond the built-in 0.1, so the first pass pushes nothing. Once a default of -0.3
    // exists its size 0.3 is taken, 0.25 falls within it, and the relation writes 0.30000000 from
    // then on.
    auto [relation, t] = traceOf(tracedPoint(), number(0.25));
    EXPECT_GE(operate(relation), 0);
    EXPECT_EQ(TreeCount(t).value, 0);
    EXPECT_TRUE(written(relation).empty()) << "not fixed while the default is missing";
    sDEObject* fallback = number(-0.3);
    DEAssignSpecificID(fallback, DEGetStringIndex(L"trace_of_object3_threshold_default", 1));
    EXPECT_GE(operate(relation), 0);
    EXPECT_EQ(TreeCount(t).value, 1);
    EXPECT_EQ(written(relation), (std::vector<std::pair<int, std::wstring>>{{id::threshold, L"0.30000000"}}));
    // Kept once fixed.
    DEDestroyObject(fallback);
    // Were the default looked up again here, 0.25 would be measured against 0.1 and the count
    // would stay at 1.
    EXPECT_GE(operate(relation), 0);
    EXPECT_EQ(TreeCount(t).value, 2);
}

TEST_F(TraceOfObject3Test, AThresholdElementMustBeANonNegativeNumber)
{
    for (const wchar_t* text : {L"-1", L"abc"}) {
        auto [relation, t] = traceOf(tracedPoint(), number(0.05));
        DEElement element{id::threshold, text};
        // The element is answered with 1 even though its text is refused, so the answer cannot
        // tell good text from bad. What shows the refusal is that no threshold is written and that
        // 0.05 still pushes.
        EXPECT_EQ(DEProcessMessage(relation, de::id::parse_element, &element), 1);
        EXPECT_TRUE(written(relation).empty()) << text;
        EXPECT_GE(operate(relation), 0);
        EXPECT_EQ(TreeCount(t).value, 1) << "0.1 still holds: " << text;
    }
    // 0.4 would fail against 0.1, so the push proves that 0.5 was taken from the element.
    auto [relation, t] = traceOf(tracedPoint(), number(0.4));
    DEElement element{id::threshold, L"0.5"};
    EXPECT_EQ(DEProcessMessage(relation, de::id::parse_element, &element), 1);
    EXPECT_GE(operate(relation), 0);
    EXPECT_EQ(TreeCount(t).value, 1);
}

TEST_F(TraceOfObject3Test, WithoutATraceNothingHappens)
{
    sDEObject* relation = DECreateObject(id::trace_of_object3, document, nullptr);
    sDEObject* p = tracedPoint();
    DESetAttribute(relation, id::in_object, 1, &p);
    EXPECT_EQ(operate(relation), 0);
    // An object that may not be traced leaves the trace undefined.
    auto [free, t] = traceOf(point(1, 2, 3));
    // The defined bit is set beforehand so that the last check can show that operate cleared it.
    DESetObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_GE(operate(free), 0);
    EXPECT_EQ(DECheckObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
}

// Drives the construction tool as a user's picks would. Each step passes the whole list of picks
// so far, not just the latest. The answer is 1 when more input is wanted, 2 when the objects have
// been made and 0 when the picks are refused.
class TraceToolTest : public TraceOfObject3Test {
protected:
    int step(std::vector<sDEObject*> picks)
    {
        made.clear();
        pci = DEProcessConstructorInput{};
        pci.nInput = static_cast<int>(picks.size());
        // The input points into the by-value parameter, so it is valid only while this call runs.
        // Tests may read the prompt afterwards but not the input.
        pci.input = picks.data();
        pci.owner = document;
        pci.created = &stream;
        return DEProcessClassMessage(id::trace_of_object3, de::id::process_constructor_input, &pci);
    }

    // The order of these three matters, because members are initialised as declared: toMade is
    // built on made, and stream is taken from toMade.
    std::vector<sDEObject*> made;
    DEObjectStreamToVector toMade{made};
    sDEObjectStream stream = toMade.stream();
    DEProcessConstructorInput pci{};
};

TEST_F(TraceToolTest, ANumberThenAPointMakesAControlledTrace)
{
    sDEObject* p = tracedPoint();
    sDEObject* r = number(0.01);
    EXPECT_EQ(step({}), 1);
    EXPECT_EQ(pci.prompt, id::trace_of_object3);
    EXPECT_EQ(step({r}), 1);
    EXPECT_EQ(step({r, p}), 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(DEGetClass(made[0]), id::trace_of_object3);
    EXPECT_EQ(DEGetClass(made[1]), id::trace3);
    EXPECT_EQ(DEGetAttributeElement(made[0], id::in_real, 0), r);
    EXPECT_EQ(DEGetAttributeElement(made[0], id::in_object, 0), p);
    EXPECT_EQ(DEGetAttributeElement(made[0], id::out_trace, 0), made[1]);
    // 250 is the capacity for points, so the trace already knows its kind although no snapshot has
    // been pushed.
    EXPECT_EQ(DEProcessMessage(made[1], id::get_size_trace3, nullptr), 250) << "bound to the point at once";
    EXPECT_EQ(DEProcessClassMessage(id::trace_of_object3, de::id::get_constructor_flags, nullptr), 0x501);
}

TEST_F(TraceToolTest, APointFirstCompletesAtOnce)
{
    sDEObject* p = tracedPoint();
    EXPECT_EQ(step({p}), 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(DEGetAttributeSize(made[0], id::in_real), 0);
    // An otherwise traceable point is refused once its id is 7. Two numbers are refused as well,
    // since the second is no object to trace.
    sDEObject* unnamed = tracedPoint();
    DEAssignSpecificID(unnamed, 7);
    EXPECT_EQ(step({unnamed}), 0) << "an id that is not negative";
    EXPECT_EQ(step({number(0.5), number(0.5)}), 0);
}

TEST_F(TraceToolTest, ATraceOfTheSameObjectUnderTheSameNumberIsADuplicate)
{
    sDEObject* p = tracedPoint();
    sDEObject* r = number(0.01);
    auto first = traceOf(p, r);
    auto same = traceOf(p, r);
    // This number has the same value as r but is another object, so the traces differ: the
    // comparison goes by identity, not by value. Two traces without a number count as the same.
    auto other = traceOf(p, number(0.01));
    auto none = traceOf(p);
    EXPECT_EQ(DEProcessMessage(first.trace, de::id::is_incident_to, same.trace), 1);
    EXPECT_EQ(DEProcessMessage(first.trace, de::id::is_incident_to, other.trace), 0);
    EXPECT_EQ(DEProcessMessage(first.trace, de::id::is_incident_to, none.trace), 0);
    EXPECT_EQ(DEProcessMessage(none.trace, de::id::is_incident_to, traceOf(p).trace), 1);
}

} // namespace
} // namespace g3::test
