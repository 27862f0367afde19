/*
 * Checks how a line object answers the engine's messages, from constant queries through drawing
 * and measuring to making new objects from picks. The tests build lines from two points, send
 * messages with DEProcessMessage and read the outcome from the data structure passed in, the
 * kernel handle, the recording device or the console. A refused call is expected to answer -1,
 * while a message or target that does not apply answers 0. Where a conic or a relation has to
 * behave in a known way, a scripted class takes its place, and it must be registered before an
 * object of it is created.
 */
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// These are template arguments of registerScripted, so they must be compile-time constants, and
// they must differ from each other.
constexpr int scriptedConic = 7901;
constexpr int scriptedRelation = 7902;

class Line3Test : public ModuleTest {
protected:
    sMKLine3* handleOf(sDEObject* l)
    {
        // The handle starts as null and the answer is not checked, so an object that does not fill
        // it yields null.
        sMKLine3* handle = nullptr;
        DEProcessMessage(l, de::id::get_kernel_handle, &handle);
        return handle;
    }

    // The view cube [-1, 1]³ as the device's clipping transformations.
    void clipToCube(RecordingDevice& d)
    {
        // The fixture owns one cube at a time. A second call destroys the first cube while the
        // earlier device still points to it, so a device must be done rendering before the next
        // one is clipped.
        if (cube)
            mk->DestroyTransfo3(cube);
        cube = mk->CreateTransfo3();
        EXPECT_EQ(mk->SetTransfoToIdentity3(cube), 0);
        d.device.curveClip = cube;
        d.device.surfaceClip = cube;
    }

    void TearDown() override
    {
        // The cube is released through the kernel before the base class tears down, and a test
        // that never clipped has a null cube to skip.
        if (cube)
            mk->DestroyTransfo3(cube);
        ModuleTest::TearDown();
    }

    sMKTransfo3* cube = nullptr;
};

TEST_F(Line3Test, ALineAnswersItsInfoAsAWholeLine)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    DESubline3Info info{};
    // A made-up address that is not dereferenced. Finding null afterwards proves that the line
    // writes the field itself and does not leave the caller's value in place.
    info.subset = reinterpret_cast<sMKLineSubset3*>(0x1);
    EXPECT_EQ(DEProcessMessage(l, id::get_subline3_info, &info), 1);
    EXPECT_EQ(info.line, handleOf(l));
    EXPECT_EQ(info.subset, nullptr);
    EXPECT_EQ(info.type, DE_SUBLINE_LINE);
    EXPECT_EQ(DEProcessMessage(l, id::get_subline3_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/line3", L"result != 0"));
    // The plane's info message is not the line's to answer, so it gets 0 and not the -1 of a bad
    // call.
    EXPECT_EQ(DEProcessMessage(l, id::get_subplane3_info, &info), 0);
}

TEST_F(Line3Test, ConstantAnswers)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    // These messages are sent with null data. Most answer a number or a yes or no, but the
    // inversion query answers the class the target must have, a conic, since a circle is the image
    // of a line.
    const std::pair<int, int> answers[] = {
        {de::id::get_pick_rank, 2},      {de::id::get_label_class, id::label_of_line3},
        {id::query_distance3_source, 1}, {id::query_transfo3_target, 1},
        {id::query_inversion3_target, id::conic3}, {id::query_trace3_source, 0},
        {id::query_get_barycenter, 0},   {de::id::engine_message_2116, 0},
    };
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(l, message, nullptr), expected) << message;
    // The same message tells three cases apart: a line can be the target, a point cannot, and null
    // is an error.
    EXPECT_EQ(DEProcessMessage(l, id::query_distance3_target, line({0, 0, 1}, {0, 1, 1})), 1);
    EXPECT_EQ(DEProcessMessage(l, id::query_distance3_target, point(0, 0, 0)), 0);
    EXPECT_EQ(DEProcessMessage(l, id::query_distance3_target, nullptr), -1);
    Pieces name;
    EXPECT_EQ(DEProcessMessage(l, de::id::get_edit_field_name, &name.stream), 1);
    EXPECT_EQ(name.all(), L"eqn");
}

TEST_F(Line3Test, TheEquationIsTwoPlanes)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    Pieces out;
    DEGetTextField field{};
    field.name = L"eqn";
    field.precision = 2;
    field.approx = true;
    field.out = &out.stream;
    EXPECT_EQ(DEProcessMessage(l, de::id::get_text_field, &field), 1);
    // The x axis is where the planes y = 0 and z = 0 meet, and the whole equation must arrive as a
    // single piece.
    EXPECT_EQ(out.pieces, std::vector<std::wstring>{L"<ts3ex>y = 0<br>z = 0</ts3ex>"});

    out.pieces.clear();
    field.approx = false;
    // The coefficients are not reduced: 10x = 10 is x = 1 and 5y = 10 is y = 2, the vertical line
    // through (1, 2, 0).
    EXPECT_EQ(DEProcessMessage(line({1, 2, 0}, {1, 2, 5}), de::id::get_text_field, &field), 1);
    EXPECT_EQ(out.all(), L"<ts3ex>10x = 10.00<br>5.00y = 10</ts3ex>");

    // The undefined line still answers 1, but writes this string, so the string has to be in place
    // before the question is asked.
    addString(L"undef_line_eqn_string", L"no line");
    out.pieces.clear();
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::line3, document, nullptr), de::id::get_text_field, &field), 1);
    EXPECT_EQ(out.all(), L"no line");
    field.name = L"coords";
    EXPECT_EQ(DEProcessMessage(l, de::id::get_text_field, &field), 0);
}

TEST_F(Line3Test, ALineDrawsItsPartInsideTheView)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    RecordingDevice device(2);
    clipToCube(device);
    EXPECT_EQ(DEProcessMessage(l, de::id::render, &device.device), 0);
    ASSERT_FALSE(device.records.empty());
    EXPECT_EQ(device.records.front().kind, 1);
    EXPECT_EQ(device.records.back().kind, 2);
    for (const auto& r : device.records)
        if (r.kind == 3) {
            // The point is homogeneous, so |x| ≤ |w| means that x / w lies in [-1, 1], with no
            // division and for either sign of w. The factor leaves room for rounding.
            EXPECT_LE(std::fabs(r.point[0]), std::fabs(r.point[3]) * (1 + 1e-12));
        }

    RecordingDevice undefinedLine(2);
    clipToCube(undefinedLine);
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::line3, document, nullptr), de::id::render, &undefinedLine.device), 0);
    EXPECT_TRUE(undefinedLine.records.empty());

    // No clipping transformation is set on this device, so the defined line cannot be cut to the
    // view: it reports the failure and must not leave a half-finished drawing behind.
    RecordingDevice withoutClip(2);
    EXPECT_EQ(DEProcessMessage(l, de::id::render, &withoutClip.device), -1);
    EXPECT_TRUE(console.reported(L"src/line3", L"s >= 0"));
    EXPECT_TRUE(withoutClip.records.empty());
}

TEST_F(Line3Test, TheDistanceToAnotherLine)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sMKPoint3* onThis = mk->CreatePoint3();
    sMKPoint3* onOther = mk->CreatePoint3();
    sMKReal* distance = mk->CreateReal();
    // The x axis and a parallel to the y axis at height 2 are skew. Their common perpendicular
    // runs from (0, 0, 0) to (0, 0, 2), hence the distance 2.
    DEComputeDistance3 acd{line({0, 0, 2}, {0, 1, 2}), onThis, onOther, distance};
    EXPECT_EQ(DEProcessMessage(l, id::compute_distance3, &acd), 1);
    double d = 0;
    mk->GetRealDoubleValue(distance, &d);
    EXPECT_NEAR(d, 2, 1e-12);

    // The cast gives the null the same type as the other two, which the deduction of the braced
    // list needs.
    for (sDEObject* other : {point(1, 1, 1), plane(0, 0, 1, 0), static_cast<sDEObject*>(nullptr)}) {
        DEComputeDistance3 wrong{other, onThis, onOther, distance};
        EXPECT_EQ(DEProcessMessage(l, id::compute_distance3, &wrong), -1);
    }
    // The other line is a good one here, so the refusal is due to the missing output point alone.
    DEComputeDistance3 missing{line({0, 0, 2}, {0, 1, 2}), onThis, nullptr, distance};
    EXPECT_EQ(DEProcessMessage(l, id::compute_distance3, &missing), -1);
    mk->DestroyPoint3(onThis);
    mk->DestroyPoint3(onOther);
    mk->DestroyReal(distance);
}

TEST_F(Line3Test, ImagesByTransformationsAndInversions)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sDEObject* image = DECreateObject(id::line3, document, nullptr);
    sMKTransfo3* translation = mk->CreateTransfo3();
    // The last row holds the translation, so the 5 at index 14 lifts the line to z = 5.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(m, translation), 0);
    DEApplyTransfo3 at{translation, image};
    EXPECT_EQ(DEProcessMessage(l, id::apply_transfo3, &at), 1);
    // The expected line is built from points 2 apart, while the original used points 1 apart, so
    // the comparison must not depend on which points or what scale define the line.
    EXPECT_EQ(mk->AreLinesEqual3(handleOf(image), handleOf(line({0, 0, 5}, {2, 0, 5}))), 1);
    // A target of the wrong kind is declined with 0, which differs from the -1 for an image that
    // cannot be computed.
    DEApplyTransfo3 toPoint{translation, point(0, 0, 0)};
    EXPECT_EQ(DEProcessMessage(l, id::apply_transfo3, &toPoint), 0);

    // The image of a line by an inversion is a circle; a power of 0 about an unset centre
    // defines none, and the target is left alone.
    ASSERT_TRUE(registerScripted<scriptedConic>(id::conic3));
    bool marked = false;
    sMKConic3* conic = mk->CreateConic3();
    // The scripted conic hands out a kernel conic owned by this test, so that conic has to outlive
    // the last message sent to the object.
    answer(scriptedConic, id::get_conic3_info, [conic](sDEObject*, void* data) {
        static_cast<DEConic3Info*>(data)->conic = conic;
        return 1;
    });
    answer(scriptedConic, id::set_conic3_info, [&](sDEObject*, void*) { return marked = true, 1; });
    sMKReal* k = mk->CreateReal();
    sMKPoint3* center = mk->CreatePoint3();
    DEApplyInversion3 ai{k, center, DECreateObject(scriptedConic, document, nullptr)};
    EXPECT_EQ(DEProcessMessage(l, id::apply_inversion3, &ai), -1);
    // The flag is set by set_conic3_info, so it stays false if the line gives up before telling
    // the target about a result.
    EXPECT_FALSE(marked);
    DEApplyInversion3 toConic{k, center, DECreateObject(id::conic3, document, nullptr)};
    EXPECT_EQ(DEProcessMessage(l, id::apply_inversion3, &toConic), -1);
    // A line is not accepted as the target of an inversion, which agrees with the conic class
    // answered to query_inversion3_target.
    DEApplyInversion3 toLine{k, center, image};
    EXPECT_EQ(DEProcessMessage(l, id::apply_inversion3, &toLine), 0);
    mk->DestroyReal(k);
    mk->DestroyPoint3(center);
    mk->DestroyConic3(conic);
    mk->DestroyTransfo3(translation);
}

TEST_F(Line3Test, IncidenceIsTheControllingRelationsBusiness)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sDEObject* p = point(5, 0, 0);
    // The point does lie on the line, yet a line without a controlling relation answers 0 because
    // it does not compute incidence from coordinates.
    EXPECT_EQ(DEProcessMessage(l, de::id::is_incident_to, p), 0);
    std::vector<sDEObject*> streamed;
    DEObjectStreamToVector toStreamed(streamed);
    sDEObjectStream stream = toStreamed.stream();
    EXPECT_EQ(DEProcessMessage(l, de::id::stream_incident_objects, &stream), 0);

    ASSERT_TRUE(registerScripted<scriptedRelation>(de::id::object));
    // The scripted relation recognises p by identity, so an answer of 1 from the line can be
    // traced back to this handler.
    answer(scriptedRelation, de::id::is_incident_to, [&](sDEObject*, void* data) { return data == p ? 1 : 0; });
    answer(scriptedRelation, de::id::stream_incident_objects, [&](sDEObject*, void* data) {
        auto* s = static_cast<sDEObjectStream*>(data);
        s->process(s->data, p);
        return 1;
    });
    sDEObject* relation = DECreateObject(scriptedRelation, document, nullptr);
    // The relation must hold the line in its output attribute before that attribute is linked.
    // From then on the line passes both incidence messages to the relation.
    DESetAttribute(relation, id::out_line, 1, &l);
    DELinkOutputAttribute(relation, id::out_line);
    EXPECT_EQ(DEProcessMessage(l, de::id::is_incident_to, p), 1);
    EXPECT_EQ(DEProcessMessage(l, de::id::stream_incident_objects, &stream), 1);
    EXPECT_EQ(streamed, std::vector<sDEObject*>{p});
    // The same query answers 0 for a free line in ConstantAnswers; being controlled by a relation
    // is what changes it.
    EXPECT_EQ(DEProcessMessage(l, id::query_trace3_source, nullptr), 1);
}

TEST_F(Line3Test, PicksMakeTheCrossingOfTwoLinesAndPointsOnTheLine)
{
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sDEObject* other = line({0, 0, 0}, {0, 1, 0});
    DEPickInfo picks[1]{};
    picks[0].objects[0] = l;
    picks[0].objects[1] = other;
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = picks;
    DECreateImplicitObjects cio{&pv, 0, document};
    // The number of members shows whether a declined pick left a stray object in the document.
    const std::size_t before = members().size();
    picks[0].kind = 5;
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, &cio), 0);
    EXPECT_EQ(members().size(), before);
    EXPECT_EQ(picks[0].implicit[0], nullptr);

    // Two lines that cross: the point where they meet.
    picks[0].kind = 7;
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, &cio), 1);
    ASSERT_NE(picks[0].implicit[0], nullptr);
    EXPECT_GT(DEIsA(DEGetControllingRelation(picks[0].implicit[0]), id::point_by_two_coplanar_lines3), 0);
    const auto crossing = coordinates(picks[0].implicit[0]);
    // The lines cross at the origin, so the length of the first three coordinates divided by the
    // fourth is the distance from the expected point.
    EXPECT_NEAR(std::hypot(crossing[0], crossing[1], crossing[2]) / crossing[3], 0, 1e-12);
    // The entry is cleared so that a point found in it later must come from the next message.
    picks[0] = DEPickInfo{};
    picks[0].objects[0] = l;
    picks[0].objects[1] = other;
    const std::size_t withCrossing = members().size();
    // A point on the line is placed where the ray passes nearest, or not made at all.
    picks[0].kind = 16;
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, &cio), 0) << "no ray";
    EXPECT_EQ(members().size(), withCrossing);
    pv.hasRay = true;
    // The ray starts at (2, 0, 5) and runs straight down, so it meets the x axis at (2, 0, 0) and
    // the new point has x = 2.
    const double origin[3] = {2, 0, 5};
    const double down[3] = {0, 0, -1};
    std::copy(origin, origin + 3, pv.origin);
    std::copy(down, down + 3, pv.direction);
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, &cio), 1);
    ASSERT_NE(picks[0].implicit[0], nullptr);
    EXPECT_GT(DEIsA(DEGetControllingRelation(picks[0].implicit[0]), id::free_point_on_line3), 0);
    const auto h = coordinates(picks[0].implicit[0]);
    EXPECT_NEAR(h[0] / h[3], 2, 1e-9);
    picks[0].implicit[0] = picks[0].implicit[1] = nullptr;
    pv.hasRay = false;

    // With nMax = 1 the only valid index is 0, so index 1 lies just past the end and must be
    // refused before the entry is read.
    DECreateImplicitObjects outside{&pv, 1, document};
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, &outside), -1);
    EXPECT_TRUE(console.reported(L"src/implicit-objects", L"(cio->index>=0) && (cio->index<pv->nMax)"));
    EXPECT_EQ(DEProcessMessage(l, de::id::create_implicit_objects, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/implicit-objects", L"cio != 0"));
}

} // namespace
} // namespace g3::test
