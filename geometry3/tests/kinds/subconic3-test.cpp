/*
 * Checks arcs given by three points, through parsing, writing, measuring, drawing, filtering and
 * transforming. A text of three homogeneous points becomes start, passing point and end, and the
 * tests follow these roles through a write, a copy and a translation, because swapping them would
 * describe another arc. The helpers wrap single messages and release the kernel real or tree rep
 * they create.
 */
#include "geometry3-fixture.h"

#include <cmath>
#include <numbers>

namespace g3::test {
namespace {

// The half circle from (1, 0, 0) through (0, 1, 0) to (-1, 0, 0).
constexpr const wchar_t* kHalfCircle = L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)";

class Subconic3Test : public ModuleTest {
protected:
    DESubconic3Info info(sDEObject* s)
    {
        DESubconic3Info i{};
        EXPECT_EQ(DEProcessMessage(s, id::get_subconic3_info, &i), 1);
        return i;
    }

    // The answer is returned beside the value, because an arc without geometry must answer -1; the
    // value means something only when the answer is 1.
    std::pair<int, double> length(sDEObject* s)
    {
        sMKReal* real = mk->CreateReal();
        DEComputeLength3 acl{real};
        int answer = DEProcessMessage(s, id::compute_length3, &acl);
        double value = NAN;
        mk->GetRealDoubleValue(real, &value);
        mk->DestroyReal(real);
        return {answer, value};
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

    // Keeps only the value elements, since the tree may hold others as well, and copies their text
    // before the tree is destroyed.
    std::vector<std::wstring> values(sDEObject* s)
    {
        std::vector<std::wstring> found;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_GE(DEProcessMessage(s, de::id::serialize_elements, parent), 0);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == de::id::value)
                found.emplace_back(e->text);
        DEDestroyTreeRep(parent);
        return found;
    }

    void expectVertices(sDEObject* s, std::array<std::array<double, 3>, 3> expected)
    {
        DESubconic3Info i = info(s);
        // Stops the helper before it indexes vertices that are not there. ASSERT macros need a
        // function returning void, which is why this helper returns nothing; the calling test goes
        // on after such a failure.
        ASSERT_EQ(i.nVertices, 3);
        for (int v = 0; v < 3; ++v) {
            double h[4];
            mk->GetPointDoubleCoordinates3(i.vertices[v], h);
            // Coordinates are homogeneous, so they are compared after division by the fourth one;
            // a common scale does not matter.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(h[c] / h[3], expected[v][c], 1e-12) << v << " " << c;
        }
    }
};

TEST_F(Subconic3Test, AHalfCircleIsReadWrittenAndReadBackInItsRoles)
{
    sDEObject* arc = make(id::subconic3, kHalfCircle);
    // The arc code is kept apart from the conic type, which stays 0 here. The name below becomes
    // circle_arc3 for this arc, and subconic3 for an object that was given no points.
    EXPECT_EQ(info(arc).arcType, 1);
    EXPECT_EQ(info(arc).type, 0);
    EXPECT_EQ(type(arc), L"circle_arc3");
    EXPECT_EQ(type(DECreateObject(id::subconic3, document, nullptr)), L"subconic3");
    auto [answer, value] = length(arc);
    EXPECT_EQ(answer, 1);
    EXPECT_NEAR(value, std::numbers::pi, 1e-12);
    EXPECT_EQ(DEProcessMessage(arc, id::query_length3_target, nullptr), 1);

    const auto written = values(arc);
    // Must hold before the first entry is read.
    ASSERT_EQ(written.size(), 1u);
    sDEObject* again = make(id::subconic3, written[0].c_str());
    // Both halves of this circle have length pi, so it is the middle vertex that shows which half
    // came back.
    expectVertices(again, {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}});
    EXPECT_NEAR(length(again).second, std::numbers::pi, 1e-12) << "the half through (0, 1, 0), not the other";
    // Writing what was read must give the same text again, so repeated saves do not drift.
    EXPECT_EQ(values(again), written);

    sDEObject* unread = DECreateObject(id::subconic3, document, nullptr);
    EXPECT_EQ(length(unread).first, -1);
    // Two points are too few, a broken third point is refused as a whole, and a plain word holds
    // none. The object must stay undefined after each.
    for (const wchar_t* text : {L"(1,0,0,1)(0,1,0,1)", L"(1,0,0,1)(0,1,0,1)(x", L"arc"}) {
        DEElement element{de::id::value, text};
        EXPECT_EQ(DEProcessMessage(unread, de::id::parse_element, &element), 0) << text;
        EXPECT_EQ(DECheckObjectStateBits(unread, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    }
    EXPECT_TRUE(values(unread).empty());
}

TEST_F(Subconic3Test, MarkersOnlyAtTheEndsInView)
{
    sDEObject* arc = make(id::subconic3, kHalfCircle);
    sMKTransfo3* cube = mk->CreateTransfo3();
    // Scales by one half, so the ends at x = 1 and x = -1 land at 0.5 and -0.5, inside the clip
    // cube.
    const double wide[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(wide, cube);
    // The two values differ only in the lowest bit, and markers must appear only when it is set.
    for (int flags : {2, 3}) {
        RecordingDevice device(flags);
        device.device.curveClip = cube;
        EXPECT_EQ(DEProcessMessage(arc, de::id::render, &device.device), 0);
        std::vector<std::array<double, 4>> markers;
        bool inMarkers = false;
        for (const auto& r : device.records) {
            // A record of kind 1 starts a new group, so the flag is decided afresh there. Points
            // that follow count as markers only in a group of type 1 with data 0; curve points are
            // passed over.
            if (r.kind == 1)
                inMarkers = r.type == 1 && r.data == 0;
            if (inMarkers && r.kind == 3)
                markers.push_back(r.point);
        }
        if (flags == 2) {
            EXPECT_TRUE(markers.empty());
            continue;
        }
        ASSERT_EQ(markers.size(), 2u);
        // Compared exactly, start before end. The passing point (0, 1, 0) is also in view but gets
        // no marker.
        EXPECT_EQ(markers[0][0] / markers[0][3], 1.0);
        EXPECT_EQ(markers[1][0] / markers[1][3], -1.0);
    }
    mk->DestroyTransfo3(cube);
}

TEST_F(Subconic3Test, SubtypeFilterImagesAndConstantAnswers)
{
    sDEObject* arc = make(id::subconic3, kHalfCircle);
    sDEObject* prototype = DECreateObject(id::subconic3, document, nullptr);
    DEQueryCompatibleSubtype cs{arc};
    // A fresh filter accepts nothing, not even an arc of the same kind; a name has to be parsed
    // first.
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 0);
    DEElement filter{de::id::engine_element_2000, L"circle_arc"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &filter), 1);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 1);
    cs.other = DECreateObject(id::conic3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 0);
    DEElement bad{de::id::engine_element_2000, L"circle_arc spiral"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &bad), 0);
    // One unknown word fails the whole list, even after a known one, and leaves the mask at -1,
    // with every bit set.
    EXPECT_EQ(info(prototype).subtypeMask, -1);

    sMKTransfo3* translation = mk->CreateTransfo3();
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    mk->SetTransfoDoubleMatrix3(m, translation);
    sDEObject* image = DECreateObject(id::subconic3, document, nullptr);
    DEApplyTransfo3 at{translation, image};
    EXPECT_EQ(DEProcessMessage(arc, id::apply_transfo3, &at), 1);
    EXPECT_EQ(info(image).arcType, 1);
    // The passing point is moved together with the ends; all three gain 5 in z.
    expectVertices(image, {{{1, 0, 5}, {0, 1, 5}, {-1, 0, 5}}});
    // Source and target both lack vertices here, so the call is asked only for an answer that is
    // not negative.
    DEApplyTransfo3 ofUndefined{translation, DECreateObject(id::subconic3, document, nullptr)};
    EXPECT_GE(DEProcessMessage(DECreateObject(id::subconic3, document, nullptr), id::apply_transfo3, &ofUndefined), 0)
        << "no vertices to rebuild an arc from";
    mk->DestroyTransfo3(translation);

    sDEObject* copy = DECreateObject(id::subconic3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, arc), 1);
    expectVertices(copy, {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}});

    // These messages are sent without data, so their answers must come from the object alone. That
    // includes get_dilation_factor, which answers 0 for an arc.
    const std::pair<int, int> answers[] = {{id::get_dilation_factor, 0},       {id::query_define_dilation_factor, 0},
                                           {id::query_distance3_source, 0},    {id::query_distance3_target, 0},
                                           {id::query_transfo3_target, 1},     {de::id::get_pick_rank, 2},
                                           {de::id::get_label_class, id::label_of_subconic3}};
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(arc, message, nullptr), expected) << message;
}

} // namespace
} // namespace g3::test
