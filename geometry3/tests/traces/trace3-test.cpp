/*
 * Checks the trace object, a ring of snapshots that all have the same kind of geometry. The
 * fixture builds traces through messages, then either looks into the representation directly or
 * reads what the trace serializes. In the ring, stack holds the slots, count the number filled and
 * iStack the place where the order by age wraps round, so order must be read through both. The
 * kind is fixed by the first push or by an explicit initialization, and it decides the default
 * capacity, what text is written and how the trace is picked. Several tests send a trace through
 * serialization and parsing to compare it with its source.
 */
#include "geometry3-fixture.h"
#include "helpers/geometry3-utils.h"
#include "traces/trace3.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace g3::test {
namespace {

using TreePtr = std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)>;

class Trace3Test : public ModuleTest {
protected:
    sDEObject* trace()
    {
        // A new trace has neither a kind nor a ring. The defined bit is set by hand because no
        // relation feeds it here.
        sDEObject* t = DECreateObject(id::trace3, document, nullptr);
        DESetObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return t;
    }

    trace::Rep& rep(sDEObject* t) { return *static_cast<trace::Rep*>(DEGetRep(t, id::trace3)); }

    // The answer is 1 when the push is accepted, 0 for an undefined object and -1 for a null
    // object or one of another kind.
    int push(sDEObject* t, sDEObject* o) { return DEProcessMessage(t, id::push_object_in_trace3, o); }

    // The message takes the address of the number. It answers 1 when the capacity changed, 0 when
    // it was already n and -1 for a capacity of 1.
    int setSize(sDEObject* t, int n) { return DEProcessMessage(t, id::set_size_trace3, &n); }

    int size(sDEObject* t) { return DEProcessMessage(t, id::get_size_trace3, nullptr); }

    // The x coordinates of a point trace's snapshots in age order.
    std::vector<double> xs(sDEObject* t)
    {
        std::vector<double> found;
        const trace::Rep& r = rep(t);
        // Slots from iStack up to count are the older part and those below iStack the newer. With
        // 4, 5, 3 in the slots and iStack at 2, the first loop yields 3 and the second 4 and 5. In
        // a ring that has not wrapped, iStack equals count or is 0, and one of the loops is empty.
        auto add = [&](int i) {
            double h[4];
            mk->GetPointDoubleCoordinates3(static_cast<sMKPoint3*>(r.stack[i].handle), h);
            found.push_back(h[0] / h[3]);
        };
        for (int i = r.iStack; i < r.count; ++i)
            add(i);
        for (int i = 0; i < r.iStack; ++i)
            add(i);
        return found;
    }

    static void expectNear(const std::vector<double>& found, const std::vector<double>& expected)
    {
        // The sizes are asserted first because the loop indexes both vectors. The tolerance allows
        // for values that have been through text or a transformation.
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], expected[i], 1e-12) << i;
    }

    // A trace of points at x = first, first + 1, ... (count of them).
    sDEObject* pointTrace(int capacity, int count, double first = 1)
    {
        sDEObject* t = trace();
        // A capacity of 0 or 1 skips the resize and leaves the choice to the trace at its first
        // push, which gives the default for points.
        if (capacity > 1) {
            EXPECT_EQ(setSize(t, capacity), 1);
        }
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(push(t, point(first + i, 0, 0)), 1);
        return t;
    }

    // The elements the trace writes, by id, in order.
    std::vector<std::pair<int, std::wstring>> elements(sDEObject* t)
    {
        // An element without text is kept with an empty string, so its presence can still be
        // tested.
        TreePtr parent(DECreateTreeRep(id::trace3, nullptr), DEDestroyTreeRep);
        EXPECT_GE(DEProcessMessage(t, de::id::serialize_elements, parent.get()), 0);
        std::vector<std::pair<int, std::wstring>> found;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            found.emplace_back(e->id, e->text ? e->text : L"");
        return found;
    }

    bool has(sDEObject* t, int elementId)
    {
        return std::ranges::any_of(elements(t), [&](const auto& e) { return e.first == elementId; });
    }

    // The trace written as a document writes it and read back into a new object.
    sDEObject* reloaded(sDEObject* t)
    {
        TreePtr tree(DESerializeObject(t), DEDestroyTreeRep);
        EXPECT_NE(tree, nullptr);
        // The copy is a second object in the same document and the source stays as it was. A null
        // result means that writing or reading failed, so callers check it before use.
        return tree ? DEParseObject(tree.get(), document, 0) : nullptr;
    }

    int parse(sDEObject* t, int elementId, const wchar_t* text)
    {
        // The answer is 1 when the element is accepted and 0 when its text is refused.
        DEElement element{elementId, text};
        return DEProcessMessage(t, de::id::parse_element, &element);
    }

    // A number member of the document, named as the trace looks it up.
    void documentNumber(const wchar_t* name, double value)
    {
        sDEObject* real = DECreateObject(de::id::real, document, nullptr);
        // The lookup goes by the id made from the name, so the number has no effect until that id
        // is assigned. An earlier number of the same name has to be destroyed first.
        DEAssignSpecificID(real, DEGetStringIndex(name, 1));
        sMKReal* handle = nullptr;
        DEProcessMessage(real, de::id::get_kernel_handle, &handle);
        mk->SetRealDoubleValue(value, handle);
        DESetObjectStateBits(real, DE_STATE_DEFINED, DE_STATE_DEFINED);
    }

    DEConic3Info conicInfo(sDEObject* c)
    {
        DEConic3Info i{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &i), 1);
        return i;
    }

    // A circle of that radius about the centre, in the plane z = centre's z, made as a circle.
    sDEObject* circle(std::array<double, 3> centre, double radius)
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        // The info supplies the conic and plane handles that the kernel fills below, and
        // set_conic3_info then hands the result back together with its type.
        DEConic3Info i = conicInfo(c);
        // The four numbers are the coefficients of the plane's equation: a centre at z = 3 gives z
        // - 3 = 0.
        sDEObject* p = plane(0, 0, 1, -centre[2]);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(radius, r);
        EXPECT_EQ(mk->GetCircleOnPlaneByCenterAndRadius3(de::getMKPlane3(p), pointHandle(point(centre[0], centre[1], centre[2])),
                                                         r, i.conic),
                  1);
        mk->DestroyReal(r);
        mk->GetPlaneOfConic3(i.conic, i.plane);
        i.type = DE_CONIC_CIRCLE;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &i), 1);
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }

    sDEObject* vector(const wchar_t* v, const wchar_t* origin)
    {
        // The value is a direction of three coordinates, while the origin is a homogeneous point
        // of four, as in (500,0,0,1).
        sDEObject* vec = DECreateObject(id::vector3, document, nullptr);
        EXPECT_EQ(parse(vec, de::id::value, v), 1);
        EXPECT_EQ(parse(vec, id::origin, origin), 1);
        return vec;
    }
};

TEST_F(Trace3Test, TheRingKeepsTheNewestSnapshotsOldestFirst)
{
    // Five pushes into three slots overwrite 1 and 2, leaving 4, 5, 3 in the slots. The oldest, 3,
    // therefore sits at iStack, which is 2.
    sDEObject* t = pointTrace(3, 5);
    EXPECT_EQ(rep(t).iStack, 2);
    EXPECT_EQ(rep(t).count, 3);
    EXPECT_EQ(size(t), 3);
    EXPECT_EQ(xs(t), (std::vector<double>{3, 4, 5}));
    // Written in the same order.
    std::wstring written;
    for (const auto& [elementId, text] : elements(t))
        if (elementId == de::id::value)
            written = text;
    std::wstring expected;
    // The expected text is the three points serialized into one string with nothing added between
    // them, oldest first.
    for (double x : {3.0, 4.0, 5.0}) {
        MKOutStreamToString toText(expected);
        sMKOutStream stream = toText.stream();
        mk->SerializePoint3(pointHandle(point(x, 0, 0)), &stream);
    }
    EXPECT_EQ(written, expected);
}

TEST_F(Trace3Test, AFullRingReusesItsSlotsHandles)
{
    sDEObject* t = pointTrace(3, 3);
    std::vector<void*> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(rep(t).stack[i].handle);
    // Four pushes into three slots overwrite each slot at least once. The handles must stay the
    // same objects with new contents, and the snapshot at x = 10 is itself overwritten, leaving
    // 11, 12 and 13.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(push(t, point(10 + i, 0, 0)), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rep(t).stack[i].handle, handles[i]) << i;
    EXPECT_EQ(xs(t), (std::vector<double>{11, 12, 13}));
}

TEST_F(Trace3Test, ATraceRecordsOneKindAndOnlyDefinedObjects)
{
    sDEObject* t = pointTrace(0, 2);
    // The three refused pushes differ in their answers but have one thing in common: neither the
    // two recorded points nor the kind changes.
    EXPECT_EQ(push(t, line({0, 0, 0}, {1, 0, 0})), -1);
    EXPECT_TRUE(console.reported(L"src/trace3", L"(r==1) && (rep->objectClassID == classID)"));
    sDEObject* undefined = DECreateObject(id::point3, document, nullptr);
    EXPECT_EQ(push(t, undefined), 0);
    EXPECT_EQ(push(t, nullptr), -1);
    EXPECT_EQ(xs(t), (std::vector<double>{1, 2}));
    EXPECT_EQ(rep(t).objectClassID, id::point3);
}

TEST_F(Trace3Test, CapacityComesFromTheKindAndTheDocument)
{
    sDEObject* points = pointTrace(0, 1);
    EXPECT_EQ(size(points), 250);
    sDEObject* conics = trace();
    // Initialization gives the trace its kind and subtype without recording a snapshot, so the
    // default capacity for conics can be read at once.
    ASSERT_EQ(DEProcessMessage(conics, id::initialize_classid_trace3, circle({0, 0, 0}, 1)), 1);
    EXPECT_EQ(size(conics), 50);
    EXPECT_EQ(rep(conics).subtype, DE_CONIC_CIRCLE);

    documentNumber(L"trace3_size_default", 1);
    EXPECT_EQ(size(pointTrace(0, 1)), 250) << "a default of 1 is no capacity";
    // The first default is removed before another takes the same id. A value of 1 was ignored in
    // favour of 250, in keeping with the refusal of that capacity elsewhere, while 100 is used.
    DEDestroyObject(DEGetMemberByID(document, DEGetStringIndex(L"trace3_size_default", 0)));
    documentNumber(L"trace3_size_default", 100);
    EXPECT_EQ(size(pointTrace(0, 1)), 100);
}

TEST_F(Trace3Test, ResizingKeepsTheNewestSnapshotsInAgeOrder)
{
    sDEObject* t = pointTrace(0, 5);
    // Shrinking from 250 to 2 drops the three oldest. Growing again brings nothing back, but the
    // next push must land after 5, which would fail if the ring's position were not adjusted with
    // its size.
    EXPECT_EQ(setSize(t, 2), 1);
    EXPECT_EQ(xs(t), (std::vector<double>{4, 5}));
    EXPECT_EQ(setSize(t, 250), 1);
    EXPECT_EQ(xs(t), (std::vector<double>{4, 5}));
    ASSERT_EQ(push(t, point(6, 0, 0)), 1);
    EXPECT_EQ(xs(t), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(setSize(t, 250), 0);
    EXPECT_EQ(setSize(t, 1), -1);
    EXPECT_EQ(DEProcessMessage(t, id::set_size_trace3, nullptr), -1);
    // A ring that wrapped keeps its newest too.
    sDEObject* wrapped = pointTrace(4, 7);
    // Seven pushes into four slots leave 4 to 7 in wrapped order, so resizing has to unroll the
    // ring before it drops the 4.
    EXPECT_EQ(setSize(wrapped, 3), 1);
    EXPECT_EQ(xs(wrapped), (std::vector<double>{5, 6, 7}));
}

TEST_F(Trace3Test, ClearingKeepsTheCapacity)
{
    sDEObject* t = pointTrace(10, 4);
    // Clearing empties the ring without giving up its room, so the next push becomes the sole
    // snapshot.
    EXPECT_EQ(DEProcessMessage(t, id::clear_trace3, nullptr), 1);
    EXPECT_EQ(size(t), 10);
    EXPECT_EQ(rep(t).count, 0);
    EXPECT_EQ(push(t, point(1, 0, 0)), 1);
    EXPECT_EQ(xs(t), (std::vector<double>{1}));
}

TEST_F(Trace3Test, PointAndCircleTracesComeBackFromTheDocument)
{
    sDEObject* points = pointTrace(5, 3);
    sDEObject* back = reloaded(points);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(size(back), 5);
    expectNear(xs(back), {1, 2, 3});

    sDEObject* circles = trace();
    ASSERT_EQ(DEProcessMessage(circles, id::initialize_classid_trace3, circle({0, 0, 0}, 1)), 1);
    for (double r : {1.0, 2.0})
        ASSERT_EQ(push(circles, circle({1, 2, 3}, r)), 1);
    const auto written = elements(circles);
    // Other elements may be written too and are skipped by the filter. The order of these four is
    // what counts.
    const std::vector<int> order = {id::class_name, id::subtype_name, id::size, de::id::value};
    std::vector<int> ids;
    for (const auto& e : written)
        if (std::ranges::find(order, e.first) != order.end())
            ids.push_back(e.first);
    EXPECT_EQ(ids, order) << "the ring's shape comes before its snapshots";
    sDEObject* circlesBack = reloaded(circles);
    ASSERT_NE(circlesBack, nullptr);
    ASSERT_EQ(rep(circlesBack).count, 2);
    EXPECT_EQ(rep(circlesBack).subtype, DE_CONIC_CIRCLE);
    // Slots are read directly, which is the order by age here because two snapshots have not
    // wrapped. Radius 1 is expected in slot 0 and 2 in slot 1. The circle used for initialization
    // adds no snapshot, hence the count of 2.
    for (int i = 0; i < 2; ++i) {
        sMKReal* radius = mk->CreateReal();
        double value = 0;
        EXPECT_EQ(mk->GetRadiusOfCircle3(static_cast<sMKConic3*>(rep(circlesBack).stack[i].handle), radius), 1);
        mk->GetRealDoubleValue(radius, &value);
        EXPECT_NEAR(value, i + 1.0, 1e-9);
        mk->DestroyReal(radius);
    }
}

TEST_F(Trace3Test, WhatEachKindWrites)
{
    sDEObject* rays = trace();
    ASSERT_EQ(DEProcessMessage(rays, id::initialize_classid_trace3, ray({0, 0, 0}, {1, 0, 0})), 1);
    ASSERT_EQ(push(rays, ray({0, 0, 0}, {1, 0, 0})), 1);
    auto written = elements(rays);
    // The cast gives the pair the same type as the collected elements, so that the two can be
    // compared.
    EXPECT_NE(std::ranges::find(written, std::make_pair(int(id::subtype_name), std::wstring(L"ray"))), written.end());
    sDEObject* raysBack = reloaded(rays);
    ASSERT_NE(raysBack, nullptr);
    EXPECT_EQ(rep(raysBack).count, 1);
    EXPECT_EQ(rep(raysBack).subtype, DE_SUBLINE_RAY);

    sDEObject* planes = trace();
    ASSERT_EQ(push(planes, plane(0, 0, 1, 0)), 1);
    EXPECT_TRUE(has(planes, id::size));
    EXPECT_TRUE(has(planes, id::class_name));
    EXPECT_FALSE(has(planes, de::id::value)) << "surfaces have no text";

    // Without a kind there is no value element at all. Once the kind is set to points, an empty
    // ring still writes one.
    sDEObject* empty = trace();
    EXPECT_FALSE(has(empty, de::id::value));
    ASSERT_EQ(DEProcessMessage(empty, id::initialize_classid_trace3, point(0, 0, 0)), 1);
    EXPECT_TRUE(has(empty, de::id::value)) << "an empty ring writes an empty value";
}

// An open recomputes the relation that feeds a trace with the value the trace saved last: that
// first push adds nothing to what was read, so that each open and save of a document does not grow
// its trace by a snapshot. A value that moved, and every push after the first, is recorded.
TEST_F(Trace3Test, TheFirstPushAfterReadingRecordsOnlyAMove)
{
    // Each case reloads a trace holding 1, 2, 3 and pushes onto the copy. Pushing 3, 3 adds one 3,
    // since just the first is compared with the last value read. With capacity 3, pushing 3, 5
    // drops the 3 and lets 5 replace 1. A first push of 2 is recorded although 2 is in the ring,
    // because it differs from the newest.
    struct Case {
        int capacity;
        std::vector<double> pushed, expected;
    };
    const Case cases[] = {
        {5, {3, 3}, {1, 2, 3, 3}},
        {5, {4, 4}, {1, 2, 3, 4, 4}},
        {3, {3, 5}, {2, 3, 5}},
        {3, {2}, {2, 3, 2}},
    };
    for (const Case& c : cases) {
        sDEObject* back = reloaded(pointTrace(c.capacity, 3));
        ASSERT_NE(back, nullptr);
        // A push that is left out as a repeat still answers 1, so the contents are the only sign
        // of it.
        for (double x : c.pushed)
            ASSERT_EQ(push(back, point(x, 0, 0)), 1);
        expectNear(xs(back), c.expected);
    }

    sDEObject* circles = trace();
    ASSERT_EQ(DEProcessMessage(circles, id::initialize_classid_trace3, circle({0, 0, 0}, 1)), 1);
    ASSERT_EQ(push(circles, circle({1, 2, 3}, 2)), 1);
    sDEObject* circlesBack = reloaded(circles);
    ASSERT_NE(circlesBack, nullptr);
    // The circle is a new object with equal geometry, so the comparison goes by value and not by
    // identity.
    ASSERT_EQ(push(circlesBack, circle({1, 2, 3}, 2)), 1);
    EXPECT_EQ(rep(circlesBack).count, 1);
}

TEST_F(Trace3Test, ATraceWithoutARingSavesWhatItReadsBackAs)
{
    const auto sizeWritten = [&](sDEObject* t) {
        for (const auto& [elementId, text] : elements(t))
            if (elementId == id::size)
                return text;
        return std::wstring();
    };
    sDEObject* fresh = trace();
    // No ring has been allocated yet, so the size written is the one the trace would take: 250, or
    // 10 once the document carries that default. The copy must write the same number.
    ASSERT_EQ(rep(fresh).stack, nullptr);
    EXPECT_EQ(sizeWritten(fresh), L"250");
    sDEObject* back = reloaded(fresh);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(sizeWritten(back), L"250");

    documentNumber(L"trace3_size_default", 10);
    EXPECT_EQ(sizeWritten(trace()), L"10");
    EXPECT_EQ(sizeWritten(reloaded(trace())), L"10");
}

TEST_F(Trace3Test, ADocumentMayNotChooseAHugeRing)
{
    sDEObject* t = pointTrace(5, 2);
    // 100000 is the largest capacity accepted from a document. One more is refused with the ring
    // and its snapshots unchanged.
    EXPECT_EQ(parse(t, id::size, L"100001"), 0);
    EXPECT_EQ(size(t), 5);
    EXPECT_EQ(xs(t), (std::vector<double>{1, 2}));
    EXPECT_EQ(parse(t, id::size, L"100000"), 1);
    EXPECT_EQ(size(t), 100000);
    // An unknown class name is answered with 0 and leaves the trace without a kind, although
    // points had been pushed before.
    EXPECT_EQ(parse(t, id::class_name, L"banana"), 0);
    EXPECT_EQ(rep(t).objectClassID, 0);
    EXPECT_EQ(parse(t, id::class_name, L"undefined"), 1) << "what a trace without a kind saves reads back";
    EXPECT_EQ(rep(t).objectClassID, 0);
    EXPECT_EQ(parse(t, id::class_name, L"vector3"), 1);
    EXPECT_EQ(rep(t).objectClassID, id::vector3);
}

TEST_F(Trace3Test, RenderingFollowsTheDevicesFlags)
{
    sDEObject* t = pointTrace(0, 2);
    // The number given to the device is its set of flags: 2 draws no points, while 1 does, with
    // six records for the two snapshots. Rendering answers 0 either way.
    RecordingDevice noPoints(2);
    EXPECT_EQ(DEProcessMessage(t, de::id::render, &noPoints.device), 0);
    EXPECT_TRUE(noPoints.records.empty());
    RecordingDevice points(1);
    EXPECT_EQ(DEProcessMessage(t, de::id::render, &points.device), 0);
    EXPECT_EQ(points.records.size(), 6u);

    // A vector whose origin is outside the view is left out; the other draws.
    sDEObject* vectors = trace();
    ASSERT_EQ(push(vectors, vector(L"(1,0,0)", L"(0,0,0,1)")), 1);
    ASSERT_EQ(push(vectors, vector(L"(1,0,0)", L"(500,0,0,1)")), 1);
    RecordingDevice device(3);
    sMKTransfo3* clip = mk->CreateTransfo3();
    // The clip transformation shrinks coordinates to a tenth, so the origin at x = 500 maps to 50
    // and falls outside, while the one at 0 stays inside.
    const double scale[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(scale, clip);
    device.device.curveClip = clip;
    EXPECT_EQ(DEProcessMessage(vectors, de::id::render, &device.device), 0);
    EXPECT_EQ(device.records.size(), 8u) << "one arrow";
    // The device still holds this handle while it renders, so it is destroyed after the message.
    mk->DestroyTransfo3(clip);
}

TEST_F(Trace3Test, PickRankFollowsTheRecordedKind)
{
    // The rank rises with the recorded kind: 0 without one, 1 for points, 2 for conics and 3 for
    // planes. Having a kind also decides whether the trace can be the target of a transformation.
    EXPECT_EQ(DEProcessMessage(trace(), de::id::get_pick_rank, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(pointTrace(0, 1), de::id::get_pick_rank, nullptr), 1);
    sDEObject* conics = trace();
    ASSERT_EQ(push(conics, circle({0, 0, 0}, 1)), 1);
    EXPECT_EQ(DEProcessMessage(conics, de::id::get_pick_rank, nullptr), 2);
    sDEObject* planes = trace();
    ASSERT_EQ(push(planes, plane(0, 0, 1, 0)), 1);
    EXPECT_EQ(DEProcessMessage(planes, de::id::get_pick_rank, nullptr), 3);
    EXPECT_EQ(DEProcessMessage(planes, id::query_transfo3_target, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(trace(), id::query_transfo3_target, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(planes, de::id::copy_from, conics), -1);
    EXPECT_EQ(DEProcessMessage(planes, de::id::get_label_class, nullptr), 0);
    // Nor does it offer to carry a name label, so typing over it asks no label class.
    EXPECT_EQ(DEProcessMessage(planes, de::id::engine_message_2111, nullptr), 0);
}

TEST_F(Trace3Test, ATransformationMapsEverySnapshot)
{
    sDEObject* source = pointTrace(4, 3);
    sMKTransfo3* shift = mk->CreateTransfo3();
    // The matrix is stored column by column, so the 10 at index 12 is a shift along x and turns 1,
    // 2, 3 into 11, 12, 13.
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(m, shift);
    DEApplyTransfo3 onPoint{shift, point(0, 0, 0)};
    // A point cannot receive the image of a trace, so the answer is 0.
    EXPECT_EQ(DEProcessMessage(source, id::apply_transfo3, &onPoint), 0);
    // The target begins with capacity 7 and one snapshot of its own. Both are replaced: it takes
    // the source's capacity of 4 and its three images in order of age, starting at slot 0.
    sDEObject* target = pointTrace(7, 1);
    DEApplyTransfo3 at{shift, target};
    EXPECT_EQ(DEProcessMessage(source, id::apply_transfo3, &at), 1);
    EXPECT_EQ(size(target), 4);
    EXPECT_EQ(rep(target).count, 3);
    EXPECT_EQ(rep(target).iStack, 0);
    expectNear(xs(target), {11, 12, 13});
    mk->DestroyTransfo3(shift);
}

} // namespace
} // namespace g3::test
