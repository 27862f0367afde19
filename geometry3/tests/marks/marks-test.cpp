// The distance and angle marks: the records they keep and what they draw from them.
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// Drives the distance and angle marks purely through messages. A helper creates a mark, stores a
// record in it and sets its defined bit, after which a test reads the record back or sends the
// render message with a recording device. The device's constructor argument selects which kinds of
// drawing are asked for, and a straight-line drawing is recorded as an opening entry, its vertices
// and a closing entry. Records accumulate across render calls on one device, so a later call that
// draws nothing leaves the count unchanged.
class MarksTest : public ModuleTest {
protected:
    sDEObject* distanceMark(DEDistanceMark3Info info)
    {
        sDEObject* m = DECreateObject(id::distance_mark3, document, nullptr);
        // A non-fatal check is needed here, because a fatal gtest assertion compiles only in a
        // function that returns void.
        EXPECT_EQ(DEProcessMessage(m, id::set_distance_mark3_info, &info), 1);
        // The second argument selects the bit and the third gives its new value, so a 0 in the
        // third place clears it. No relation operates these marks, hence the state is set by hand.
        DESetObjectStateBits(m, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return m;
    }

    DEDistanceMark3Info distanceInfo(sDEObject* m)
    {
        DEDistanceMark3Info info{};
        EXPECT_EQ(DEProcessMessage(m, id::get_distance_mark3_info, &info), 1);
        return info;
    }

    sDEObject* angleMark(DEAngleMark3Info info)
    {
        sDEObject* m = DECreateObject(id::angle_mark3, document, nullptr);
        EXPECT_EQ(DEProcessMessage(m, id::set_angle_mark3_info, &info), 1);
        DESetObjectStateBits(m, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return m;
    }
};

using Record = RecordingDevice::Record;

// Kind 3 is a vertex entry. A failed ASSERT leaves only this helper, so the calling test goes on
// to its next vertex.
void expectVertex(const Record& r, std::array<double, 3> at, double parameter, int type, const char* what)
{
    EXPECT_EQ(r.kind, 3) << what;
    EXPECT_EQ(r.type, type) << what;
    ASSERT_TRUE(r.hasPoint) << what;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(r.point[i], at[i], 1e-12) << what << " coordinate " << i;
    // The weight must be exactly 1, which lets the first three numbers be compared as plain
    // coordinates without a division.
    EXPECT_EQ(r.point[3], 1.0) << what;
    ASSERT_TRUE(r.hasTexture) << what;
    EXPECT_NEAR(r.texture, parameter, 1e-12) << what;
}

TEST_F(MarksTest, ADistanceMarkDrawsTwoTicksAndALiftedDimensionLine)
{
    sDEObject* m = distanceMark({{0, 0, 0}, {1, 0, 0}, {5, 5, 5}});
    const DEDistanceMark3Info kept = distanceInfo(m);
    EXPECT_EQ(kept.offset[0], 0);
    EXPECT_EQ(kept.offset[1], 0);
    EXPECT_NEAR(kept.offset[2], 0.8, 1e-15) << "the mark's own offset, whatever the sender wrote";

    RecordingDevice curves(2);
    EXPECT_EQ(DEProcessMessage(m, de::id::render, &curves.device), 0);
    // Two ticks and one dimension line give six vertices, plus the opening and closing entries.
    // The check is fatal because the lines below index the records.
    ASSERT_EQ(curves.records.size(), 8u);
    EXPECT_EQ(curves.records[0].kind, 1);
    EXPECT_EQ(curves.records[0].type, 2);
    expectVertex(curves.records[1], {0, 0, 0}, 0, 0, "first anchor");
    // The tick overshoots the dimension line: 0.96 is 1.2 times the offset of 0.8, while the
    // texture parameter at its end is still 0.8.
    expectVertex(curves.records[2], {0, 0, 0.96}, 0.8, 0, "first tick");
    expectVertex(curves.records[3], {1, 0, 0}, 0, 0, "second anchor");
    expectVertex(curves.records[4], {1, 0, 0.96}, 0.8, 0, "second tick");
    expectVertex(curves.records[5], {0, 0, 0.8}, 0, 3, "dimension line start");
    expectVertex(curves.records[6], {1, 0, 0.8}, 1, 3, "dimension line end");
    EXPECT_EQ(curves.records[7].kind, 2);

    RecordingDevice noCurves(1 | 4);
    EXPECT_EQ(DEProcessMessage(m, de::id::render, &noCurves.device), 0);
    EXPECT_TRUE(noCurves.records.empty());

    DESetObjectStateBits(m, DE_STATE_DEFINED, 0);
    EXPECT_EQ(DEProcessMessage(m, de::id::render, &curves.device), 0);
    EXPECT_EQ(curves.records.size(), 8u) << "an undefined mark draws nothing";
    EXPECT_EQ(DEProcessMessage(m, de::id::render, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/distance-mark3", L"dev != 0"));
}

TEST_F(MarksTest, ADistanceMarkIsNotLiftedOffAVerticalOrEmptySegment)
{
    struct Case {
        const char* what;
        DEDistanceMark3Info info;
        double offsetZ;
    };
    // The sloping case runs along (1, 0, 1), so an offset of length 0.8 at right angles to it has
    // 0.8 / sqrt(2), about 0.566, in both x and z. The other three get no offset at all, which is
    // why one expected number per case serves both checks.
    const Case cases[] = {
        {"nearly vertical", {{0, 0, 0}, {0.3, 0, 1}, {1, 1, 1}}, 0},
        {"vertical", {{2, 2, 0}, {2, 2, -3}, {1, 1, 1}}, 0},
        {"coincident", {{1, 2, 3}, {1, 2, 3}, {1, 1, 1}}, 0},
        {"sloping but not steep", {{0, 0, 0}, {1, 0, 1}, {}}, 0.8 / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        const DEDistanceMark3Info kept = distanceInfo(distanceMark(c.info));
        EXPECT_NEAR(kept.offset[2], c.offsetZ, 1e-15) << c.what;
        EXPECT_NEAR(std::fabs(kept.offset[0]) + std::fabs(kept.offset[1]), c.offsetZ, 1e-15) << c.what;
    }
}

TEST_F(MarksTest, AnAngleMarkDrawsItsRightAngleSquareWithoutAskingForCurves)
{
    const double c = 0.7071067811865476;
    sDEObject* right = angleMark({true, {c, 0, 0}, {c, c, 0}, {0, c, 0}});
    RecordingDevice surfacesOnly(4);
    EXPECT_EQ(DEProcessMessage(right, de::id::render, &surfacesOnly.device), 0);
    // Two separate sides of two vertices each, with the opening and closing entries around them.
    // The corner therefore appears twice.
    ASSERT_EQ(surfacesOnly.records.size(), 6u);
    EXPECT_EQ(surfacesOnly.records[0].kind, 1);
    EXPECT_EQ(surfacesOnly.records[0].type, 2);
    expectVertex(surfacesOnly.records[1], {c, 0, 0}, 0, 0, "first arm");
    expectVertex(surfacesOnly.records[2], {c, c, 0}, 1, 0, "corner");
    expectVertex(surfacesOnly.records[3], {c, c, 0}, 1, 0, "corner");
    expectVertex(surfacesOnly.records[4], {0, c, 0}, 0, 0, "second arm");
    EXPECT_EQ(surfacesOnly.records[5].kind, 2);

    // An arc follows the kernel's drawing of curves.
    sMKTransfo3* identity = mk->CreateTransfo3();
    mk->SetTransfoToIdentity3(identity);
    sDEObject* arc = angleMark({false, {1, 0, 0}, {c, c, 0}, {0, 1, 0}});
    RecordingDevice curves(2);
    curves.device.curveClip = identity;
    EXPECT_EQ(DEProcessMessage(arc, de::id::render, &curves.device), 0);
    EXPECT_FALSE(curves.records.empty());
    // Points alone are asked for, and the arc stays undrawn, whereas the square above appeared
    // although its device asked for surfaces only.
    RecordingDevice points(1);
    points.device.curveClip = identity;
    EXPECT_EQ(DEProcessMessage(arc, de::id::render, &points.device), 0);
    EXPECT_TRUE(points.records.empty());

    // Two equal points make no drawing; a square still shows its sides.
    sDEObject* flat = angleMark({false, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(DEProcessMessage(flat, de::id::render, &curves.device), -1);
    // The first and last points coincide, so both sides run between the same two points. They are
    // recorded before the answer of -1, which therefore does not mean that nothing was drawn.
    sDEObject* flatSquare = angleMark({true, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    RecordingDevice square(2);
    EXPECT_EQ(DEProcessMessage(flatSquare, de::id::render, &square.device), -1);
    EXPECT_EQ(square.records.size(), 6u);
    // The test owns the transformation, and two devices hold its bare pointer. It must outlive the
    // last render that uses either of them.
    mk->DestroyTransfo3(identity);
}

TEST_F(MarksTest, BothMarksStartEmptyCopyTheirRecordAndNameTheirLabels)
{
    sDEObject* d = DECreateObject(id::distance_mark3, document, nullptr);
    sDEObject* a = DECreateObject(id::angle_mark3, document, nullptr);
    EXPECT_EQ(distanceInfo(d).anchor1[0], 0);
    // The record starts with values other than the expected ones, so reading false and 0
    // afterwards proves that the message wrote them.
    DEAngleMark3Info empty{true, {9, 9, 9}, {}, {}};
    EXPECT_EQ(DEProcessMessage(a, id::get_angle_mark3_info, &empty), 1);
    EXPECT_FALSE(empty.right);
    EXPECT_EQ(empty.firstArm[0], 0);

    EXPECT_EQ(DEProcessMessage(d, de::id::get_label_class, nullptr), id::label_of_distance_mark3);
    EXPECT_EQ(DEProcessMessage(a, de::id::get_label_class, nullptr), id::label_of_angle_mark3);
    for (sDEObject* m : {d, a}) {
        EXPECT_EQ(DEProcessMessage(m, de::id::get_pick_rank, nullptr), 2);
        EXPECT_EQ(DEProcessMessage(m, de::id::engine_message_2111, nullptr), 0);
        EXPECT_EQ(DEProcessMessage(m, de::id::copy_from, nullptr), -1);
    }
    EXPECT_EQ(DEProcessMessage(d, id::set_distance_mark3_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/distance-mark3", L"x != 0"));
    EXPECT_EQ(DEProcessMessage(a, id::get_angle_mark3_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/angle-mark3", L"result != 0"));

    sDEObject* source = angleMark({true, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(DEProcessMessage(a, de::id::copy_from, source), 1);
    DEAngleMark3Info copied{};
    DEProcessMessage(a, id::get_angle_mark3_info, &copied);
    EXPECT_TRUE(copied.right);
    // The flag is the first member of the record and this number the last, so the two checks span
    // the whole record.
    EXPECT_EQ(copied.secondArm[2], 9);
}

} // namespace
} // namespace g3::test
