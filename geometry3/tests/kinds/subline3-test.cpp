/*
 * Checks segments, rays and the degenerate point that share one object kind and are told apart by
 * a type code. Parsing two end points sets both the vertices and the code, and later messages for
 * length, centre, drawing and text act on that code. The tests either parse a segment and use it,
 * or overwrite the code while keeping the ends, to see what depends on the code alone. The last
 * test sends picks that must leave the document as it was.
 */
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

class Subline3Test : public ModuleTest {
protected:
    // Parsing is enough to make the object usable: the type is derived from the ends, so two equal
    // ends give a point rather than a segment, and the parse still answers 1.
    sDEObject* segment(const wchar_t* ends)
    {
        sDEObject* s = DECreateObject(id::subline3, document, nullptr);
        DEElement value{de::id::value, ends};
        EXPECT_EQ(DEProcessMessage(s, de::id::parse_element, &value), 1) << ends;
        return s;
    }

    DESubline3Info info(sDEObject* s)
    {
        DESubline3Info i{};
        EXPECT_EQ(DEProcessMessage(s, id::get_subline3_info, &i), 1);
        return i;
    }

    double length(sDEObject* s)
    {
        sMKReal* real = mk->CreateReal();
        DEComputeLength3 acl{real};
        EXPECT_EQ(DEProcessMessage(s, id::compute_length3, &acl), 1);
        // A result left unwritten stays NaN, which compares equal to nothing, not even in the
        // exact check against 0.
        double value = NAN;
        mk->GetRealDoubleValue(real, &value);
        mk->DestroyReal(real);
        return value;
    }

    std::array<double, 3> barycenter(sDEObject* s)
    {
        // Starts at (9, 9, 9), which is no expected centre, so a point that was not written would
        // be noticed.
        sDEObject* p = point(9, 9, 9);
        EXPECT_EQ(DEProcessMessage(s, id::get_barycenter, p), 1);
        auto h = coordinates(p);
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    std::wstring type(sDEObject* s)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(s, de::id::get_text_field, &field), 1);
        return out.all();
    }

    // The code changed, the end points kept.
    void setType(sDEObject* s, int code)
    {
        DESubline3Info x = info(s);
        x.type = code;
        EXPECT_EQ(DEProcessMessage(s, id::set_subline3_info, &x), 1);
    }
};

TEST_F(Subline3Test, ASegmentIsReadFromItsEndsAndWrittenBackToThem)
{
    sDEObject* s = segment(L"(0,0,0,1)(3,0,0,1)");
    EXPECT_EQ(info(s).type, DE_SUBLINE_SEGMENT);
    EXPECT_EQ(info(s).nVertices, 2);
    EXPECT_DOUBLE_EQ(length(s), 3.0);
    // The centre is the midpoint of the ends: (0 + 3) / 2 = 1.5 on x.
    EXPECT_EQ(barycenter(s), (std::array<double, 3>{1.5, 0, 0}));

    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    EXPECT_GE(DEProcessMessage(s, de::id::serialize_elements, parent), 0);
    int values = 0;
    for (sDETreeRep* e = parent->child; e; e = e->next)
        if (e->id == de::id::value) {
            ++values;
            // The text is parsed while the tree that holds it still exists, so this has to come
            // before DEDestroyTreeRep.
            sDEObject* again = segment(e->text);
            // The ends are compared one by one, so their order has to survive as well as their
            // places.
            EXPECT_EQ(mk->ArePointsEqual3(info(again).vertices[0], info(s).vertices[0]), 1);
            EXPECT_EQ(mk->ArePointsEqual3(info(again).vertices[1], info(s).vertices[1]), 1);
        }
    // Shows that the loop did find a value; with none, the comparisons inside it would have been
    // skipped unnoticed.
    EXPECT_EQ(values, 1);
    DEDestroyTreeRep(parent);
}

TEST_F(Subline3Test, TwoEqualEndsMakeADefinedPointThatDrawsNothing)
{
    sDEObject* s = segment(L"(1,2,3,1)(1,2,3,1)");
    EXPECT_EQ(info(s).type, DE_SUBLINE_POINT);
    EXPECT_EQ(DECheckObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED), 1);
    // These are the flags with which the clipped segment in a later test does leave records.
    RecordingDevice device(3);
    EXPECT_EQ(DEProcessMessage(s, de::id::render, &device.device), 0);
    EXPECT_TRUE(device.records.empty());
    EXPECT_EQ(length(s), 0.0);
    EXPECT_EQ(barycenter(s), (std::array<double, 3>{1, 2, 3}));

    // Not a segment: no value, yet the message reaches the base, which writes the attributes.
    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    EXPECT_EQ(DEProcessMessage(s, de::id::serialize_elements, parent), 1);
    for (sDETreeRep* e = parent->child; e; e = e->next)
        EXPECT_NE(e->id, de::id::value);
    DEDestroyTreeRep(parent);

    sDEObject* unread = DECreateObject(id::subline3, document, nullptr);
    // One point alone, a broken second point and a text without points are refused, and a refusal
    // must not set the defined bit.
    for (const wchar_t* text : {L"(1,2,3,1)", L"(1,2,3,1)(x", L"nothing"}) {
        DEElement value{de::id::value, text};
        EXPECT_EQ(DEProcessMessage(unread, de::id::parse_element, &value), 0) << text;
        EXPECT_EQ(DECheckObjectStateBits(unread, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    }
}

TEST_F(Subline3Test, TypeNamesAndTheSubtypeFilter)
{
    sDEObject* s = DECreateObject(id::subline3, document, nullptr);
    // The object has no ends, so the name follows the code alone. Codes 1 and 2 share segment3,
    // and codes outside 1 to 3 give the general name.
    const std::pair<int, const wchar_t*> names[] = {
        {1, L"segment3"}, {2, L"segment3"}, {3, L"ray3"}, {0, L"subline3"}, {4, L"subline3"}, {-7, L"subline3"}};
    for (const auto& [code, name] : names) {
        setType(s, code);
        EXPECT_EQ(type(s), name) << code;
    }

    // The prototype holds the filter, and the other object is the candidate whose code is tested
    // against it.
    sDEObject* prototype = DECreateObject(id::subline3, document, nullptr);
    DEQueryCompatibleSubtype cs{s};
    for (int code : {0, 1, 2, 3, -1}) {
        setType(s, code);
        EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 0) << "a fresh filter accepts none";
    }
    DEElement filter{de::id::engine_element_2000, L"segment ray"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &filter), 1);
    // Code 1 is refused although its type name is also segment3: the filter word stands for code
    // 2. The value -30 has the same low five bits as 2 and is accepted like it.
    for (const auto& [code, accepted] : {std::pair{2, 1}, std::pair{3, 1}, std::pair{1, 0}, std::pair{-30, 1}}) {
        setType(s, code);
        EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), accepted) << code;
    }
    cs.other = point(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 0);

    // The parse answers 0 yet still changes the filter. Code 1, which "segment ray" refused, is
    // accepted afterwards.
    DEElement unknown{de::id::engine_element_2000, L"segment curve"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &unknown), 0);
    cs.other = s;
    setType(s, 1);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 1) << "an unknown name accepts all";
}

TEST_F(Subline3Test, DilationDrawingAndQueriesOfASegment)
{
    sDEObject* a = segment(L"(0,0,0,1)(3,0,0,1)");
    // Length 6 along y against length 3 along x: the factor is 3 / 6 = 0.5, whatever the direction
    // or place.
    sDEObject* b = segment(L"(0,1,0,1)(0,7,0,1)");
    sMKReal* factor = mk->CreateReal();
    DEGetDilationFactor gdf{nullptr, b, factor};
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 1);
    double value = 0;
    mk->GetRealDoubleValue(factor, &value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    // Two equal ends make a reference of length zero, which gives no ratio, so the answer is 0.
    gdf.reference = segment(L"(1,1,1,1)(1,1,1,1)");
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 0);
    mk->DestroyReal(factor);

    const std::pair<int, int> answers[] = {{id::query_define_dilation_factor, 1}, {id::query_get_barycenter, 1},
                                           {id::query_length3_target, 1},         {id::query_trace3_source, 0},
                                           {id::query_transfo3_target, 1},        {de::id::get_pick_rank, 2},
                                           {de::id::get_label_class, id::label_of_subline3}};
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(a, message, nullptr), expected) << message;
    // The ends stay the same, but as a ray the object has no length to offer. The segment code is
    // put back because the drawing below needs it.
    setType(a, DE_SUBLINE_RAY);
    EXPECT_EQ(DEProcessMessage(a, id::query_length3_target, nullptr), 0);
    setType(a, DE_SUBLINE_SEGMENT);

    // The piece inside the view, then the end points inside it.
    sMKTransfo3* clip = mk->CreateTransfo3();
    // Halving sends the ends at x = 0 and x = 3 to 0 and 1.5, so the second one falls outside the
    // cube and the segment is cut.
    const double scale[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(scale, clip);
    RecordingDevice device(3);
    device.device.curveClip = clip;
    EXPECT_EQ(DEProcessMessage(a, de::id::render, &device.device), 0);
    // The checks below count back from the end, so fewer than three records would make the
    // unsigned index wrap around.
    ASSERT_GE(device.records.size(), 3u);
    const auto& last = device.records;
    const std::size_t n = last.size();
    // The marker group comes last: a record that opens it, one point and a record that closes it.
    // The number of records for the line itself is left open.
    EXPECT_EQ(last[n - 3].kind, 1);
    EXPECT_EQ(last[n - 3].type, 1);
    EXPECT_EQ(last[n - 2].kind, 3) << "only the end at the origin lies inside";
    EXPECT_EQ(last[n - 2].point[0], 0.0);
    EXPECT_EQ(last[n - 1].kind, 2);
    mk->DestroyTransfo3(clip);
}

TEST_F(Subline3Test, APickWhoseRelationIsNotBuiltLeavesNothing)
{
    sDEObject* s = segment(L"(0,0,0,1)(3,0,0,1)");
    DEPickInfo pick{};
    DEPickVector pv{};
    // One entry is both the length and the capacity, and it points at the local pick, so the pick
    // must outlive the message.
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    for (int kind : {5, 16}) {
        // Cleared on each pass, so that nothing from the first kind can affect the second or the
        // check on implicit[0].
        pick = DEPickInfo{};
        pick.kind = kind;
        pick.objects[0] = s;
        DECreateImplicitObjects cio{&pv, 0, document};
        const std::size_t before = members().size();
        EXPECT_EQ(DEProcessMessage(s, de::id::create_implicit_objects, &cio), 0) << kind;
        // The answer 0 alone would not show a leftover object, so the number of members is
        // compared with the count taken just before the call.
        EXPECT_EQ(members().size(), before);
        EXPECT_EQ(pick.implicit[0], nullptr);
    }
}

} // namespace
} // namespace g3::test
