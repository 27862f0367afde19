// Sides of polygons, edges and faces of nets as segments and polygons of their own: chosen from
// picks (also behind the eye) and from the coordinates of their ends, kept by number, written and
// read, and compared.
#include "sub-object-fixture.h"

#include <algorithm>
#include <cmath>

namespace g3::test {
namespace {

using EdgesAndFacesTest = SubObjectTest;

// Compares each coordinate to within 1e-9 and prints the index of the one that differs.
void expectNear(std::array<double, 3> got, std::array<double, 3> expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
}

// The kernel gives homogeneous coordinates, so x, y and z are divided by the fourth: (2,4,0,2)
// becomes (1,2,0). The point must be finite, with a fourth coordinate other than 0.
std::array<double, 3> affine(const DEMathKernel* mk, sMKPoint3* p)
{
    double h[4] = {};
    mk->GetPointDoubleCoordinates3(p, h);
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

TEST_F(EdgesAndFacesTest, TheEndsOfASideChooseItAndScheduleTheEdge)
{
    sDEObject* square = this->square();
    sDEObject* r = on(id::edge_of_subplane3, id::in_subplane, square, id::subline3, id::out_subline);
    // Runs what building the relation scheduled, so that the later DEOperateScheduled check speaks
    // of the coordinates message alone.
    DEProcessTasks(0);
    // Two homogeneous points in a row, (0,2,0) and (0,0,0). They are corners 3 and 0 of the
    // square, and side 3 runs from its last corner back to its first.
    double ends[8] = {0, 2, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, ends), 1);
    EXPECT_EQ(position(r), L"3");
    EXPECT_EQ(DEOperateScheduled(r), 1);
    DEProcessTasks(0);
    sDEObject* side = outputOf(r, id::out_subline);
    ASSERT_TRUE(isDefined(side));
    DESubline3Info info{};
    DEProcessMessage(side, id::get_subline3_info, &info);
    EXPECT_EQ(info.type, DE_SUBLINE_SEGMENT);
    ASSERT_EQ(info.nVertices, 2);
    // The order counts here: side 3 starts at corner 3 and ends at corner 0.
    expectNear(affine(mk, info.vertices[0]), {0, 2, 0});
    expectNear(affine(mk, info.vertices[1]), {0, 0, 0});

    // Ends that are no side: reported, nothing changes.
    double nowhere[8] = {0, 0, 0, 1, 2, 2, 0, 1};
    // These ends are the square's corners 0 and 2, which span a diagonal. The answer is 0 for ends
    // that match no side, and -1 when the ends or a defined support are missing.
    EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, nowhere), 0);
    EXPECT_TRUE(console.reported(L"src/edge-of-subplane3", L"status > 0"));
    EXPECT_EQ(position(r), L"3");
    EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, nullptr), -1);

    // An undefined support refuses.
    DESetObjectStateBits(square, DE_STATE_DEFINED, 0);
    // The same ends were accepted above, so only the cleared state of the square can cause the
    // refusal.
    EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, ends), -1);
}

TEST_F(EdgesAndFacesTest, ANetEdgeIsChosenByItsEndsAndFollowsTheNet)
{
    sDEObject* box = this->box();
    sDEObject* r = on(id::edge_of_polynet3, id::in_polynet, box, id::subline3, id::out_subline);
    DEProcessTasks(0);
    double ends[8] = {0, 0, 0, 1, 1, 0, 0, 1};
    ASSERT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, ends), 1);
    EXPECT_EQ(DEOperateScheduled(r), 1);
    DEProcessTasks(0);
    sDEObject* edge = outputOf(r, id::out_subline);
    ASSERT_TRUE(isDefined(edge));
    DESubline3Info info{};
    DEProcessMessage(edge, id::get_subline3_info, &info);
    ASSERT_EQ(info.nVertices, 2);
    std::array<std::array<double, 3>, 2> got = {affine(mk, info.vertices[0]), affine(mk, info.vertices[1])};
    // The net may hold the edge in either direction. Sorting puts (0,0,0) before (1,0,0), so the
    // checks do not depend on it.
    std::ranges::sort(got);
    expectNear(got[0], {0, 0, 0});
    expectNear(got[1], {1, 0, 0});

    // A second relation naming the same edge lies on it; the net itself holds it.
    sDEObject* again = on(id::edge_of_polynet3, id::in_polynet, box, id::subline3, id::out_subline);
    // The number is carried over as text, and operate is sent directly so that the second output
    // is ready for the comparisons below.
    ASSERT_EQ(read(again, position(r).c_str()), 1);
    DEProcessMessage(again, de::id::operate, nullptr);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, outputOf(again, id::out_subline)), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, box), 1);
    sDEObject* pair[2] = {edge, outputOf(again, id::out_subline)};
    EXPECT_EQ(DEProcessMessage(r, de::id::are_objects_equivalent, pair), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/edge-of-polynet3", L"x!=0"));
}

// A ray that hits a part chooses it, and a miss forgets it. A polygon's side hit behind the eye
// is still taken, where a vertex pick would refuse it.
TEST_F(EdgesAndFacesTest, PartPicksTakeHitsBehindTheEye)
{
    // One row for each kind of part: the relation to build, a point `at` on the part for the ray
    // to meet, the text `none` written after a miss, and whether to repeat the pick with the part
    // behind the origin.
    struct Case {
        const char* name;
        int classId;
        int supportAttribute;
        int outputKind;
        int outputAttribute;
        std::array<double, 3> at;
        const wchar_t* none;
        bool behindEye;
    };
    // The points are the middle of the side from (2,2,0) to (0,2,0), the middle of a box edge, and
    // a point inside the face z = 1, away from its edges.
    const Case cases[] = {
        {"polygon side", id::edge_of_subplane3, id::in_subplane, id::subline3, id::out_subline, {1, 2, 0}, L"-1", true},
        {"net edge", id::edge_of_polynet3, id::in_polynet, id::subline3, id::out_subline, {0.5, 0, 0}, L"(-1,-1)", false},
        {"net face", id::face_of_polynet3, id::in_polynet, id::subplane3, id::out_subplane, {0.3, 0.6, 1}, L"-1", false},
    };
    for (const Case& c : cases) {
        sDEObject* support = c.classId == id::edge_of_subplane3 ? square() : box();
        sDEObject* r = on(c.classId, c.supportAttribute, support, c.outputKind, c.outputAttribute);
        // 1 + 4 + 9 = 14, so dividing (-1,-2,-3) by the root of 14 gives a direction of length 1.
        // Stepping 4 back along it puts the origin 4 units in front of the point.
        const double n = std::sqrt(14.0);
        const std::array<double, 3> d = {-1 / n, -2 / n, -3 / n};
        const auto& p = c.at;
        EXPECT_EQ(pick(r, ray({p[0] - 4 * d[0], p[1] - 4 * d[1], p[2] - 4 * d[2]}, d)), 1) << c.name;
        const std::wstring chosen = position(r);
        if (c.behindEye) {
            // The origin now lies 4 units past the point on the same line, so the side is behind
            // it. The same side has to be chosen.
            EXPECT_EQ(pick(r, ray({p[0] + 4 * d[0], p[1] + 4 * d[1], p[2] + 4 * d[2]}, d)), 1) << c.name;
            EXPECT_EQ(position(r), chosen) << c.name;
        }
        DEProcessMessage(r, de::id::operate, nullptr);
        EXPECT_TRUE(isDefined(outputOf(r, c.outputAttribute))) << c.name;
        // This ray keeps y = 50 and z = 5 and never comes near the supports, which lie within 2
        // units of the origin on each axis.
        EXPECT_EQ(pick(r, ray({50, 50, 5}, {1, 0, 0})), 0) << c.name;
        EXPECT_EQ(position(r), c.none) << c.name;
        // The kernel names its reference face by -1: a face relation that forgets its face shows it.
        DEProcessMessage(r, de::id::operate, nullptr);
        EXPECT_EQ(isDefined(outputOf(r, c.outputAttribute)), c.classId == id::face_of_polynet3) << c.name;
    }
}

TEST_F(EdgesAndFacesTest, PositionTextsAreReadAsEachClassWritesThem)
{
    sDEObject* box = this->box();
    sDEObject* netEdge = on(id::edge_of_polynet3, id::in_polynet, box, id::subline3, id::out_subline);
    sDEObject* side = on(id::edge_of_subplane3, id::in_subplane, square(), id::subline3, id::out_subline);
    sDEObject* face = on(id::face_of_polynet3, id::in_polynet, box, id::subplane3, id::out_subplane);
    struct Case {
        sDEObject* r;
        const wchar_t* text;
        int answer;
        const wchar_t* written;
    };
    // The rows run in order and share their relations, so a refused text is checked against what
    // the row before left: "x" leaves the 2 read from "  2". Plain numbers allow leading spaces
    // and trailing text, while the net edge insists on its comma.
    const Case cases[] = {
        {netEdge, L"(2,5)", 1, L"(2,5)"}, {netEdge, L"(2;5)", -1, L"(2,5)"}, {side, L"3 junk", 1, L"3"},
        {side, L"  2", 1, L"2"},          {side, L"x", -1, L"2"},             {face, L"4", 1, L"4"},
        {face, L"", -1, L"4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.r, c.text), c.answer) << c.text;
        EXPECT_EQ(position(c.r), c.written) << c.text;
    }
}

TEST_F(EdgesAndFacesTest, AFaceTheNetLacksIsKeptUndefinedUntilTheNetHasIt)
{
    sDEObject* box = this->box();
    sDEObject* r = on(id::face_of_polynet3, id::in_polynet, box, id::subplane3, id::out_subplane);
    // Reading does not ask whether the net has the face. The box has six, numbered 0 to 5, so this
    // is the last one.
    ASSERT_EQ(read(r, L"5"), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    sDEObject* face = outputOf(r, id::out_subplane);
    ASSERT_TRUE(isDefined(face));
    DESubplane3Info info{};
    DEProcessMessage(face, id::get_subplane3_info, &info);
    EXPECT_GT(info.type, 0);
    // 6 is one past the last face. The text is still accepted, and only operate finds the face
    // missing and makes the same output undefined.
    ASSERT_EQ(read(r, L"6"), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(face));
    EXPECT_EQ(position(r), L"6");

    // The last side of a polygon ends at its first corner; past the last side nothing.
    sDEObject* side = on(id::edge_of_subplane3, id::in_subplane, square(), id::subline3, id::out_subline);
    // Sides are not counted modulo the corners, so 4 is undefined on a square. 2147483647 is the
    // largest 32-bit int: the number of its next corner would overflow, and it has to come out
    // undefined as well.
    for (const auto& [text, defined] : {std::pair{L"3", true}, std::pair{L"4", false}, std::pair{L"2147483647", false}}) {
        ASSERT_EQ(read(side, text), 1);
        DEProcessMessage(side, de::id::operate, nullptr);
        EXPECT_EQ(isDefined(outputOf(side, id::out_subline)), defined) << text;
    }
}

} // namespace
} // namespace g3::test
