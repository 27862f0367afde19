// Vertices of polygons, segments, arcs, nets and vectors as points of their own: kept by number
// while the support changes, chosen from picks and coordinates, written and read, and compared.
#include "sub-object-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

using VerticesTest = SubObjectTest;

// The first element of the output attribute. It stays the same object through later operates,
// which only change its place and its defined state.
sDEObject* pointOf(sDEObject* r)
{
    return DELookupAttributeElement(r, id::out_point, 0, 0, 0);
}

TEST_F(VerticesTest, APolygonCornerIsCountedModuloTheCorners)
{
    sDEObject* square = this->square();
    // The square has four corners, so 5 stands for 5 - 4 = 1, the corner (2,0,0), and -1 for -1 +
    // 4 = 3, the corner (0,2,0).
    const std::pair<const wchar_t*, std::array<double, 3>> cases[] = {
        {L"(0)", {0, 0, 0}}, {L"(5)", {2, 0, 0}}, {L"(-1)", {0, 2, 0}}, {L"(3)", {0, 2, 0}}};
    for (const auto& [text, corner] : cases) {
        sDEObject* r = on(id::vertex_of_subplane3, id::in_subplane, square, id::point3, id::out_point);
        ASSERT_EQ(read(r, text), 1) << text;
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
        expectAt(pointOf(r), corner);
    }
    // A fresh vertex holds -1: the last corner.
    sDEObject* fresh = on(id::vertex_of_subplane3, id::in_subplane, square, id::point3, id::out_point);
    // Because of this counting, a corner relation that has chosen nothing still has a defined
    // output. Segments, arcs and vectors do not count this way.
    DEProcessMessage(fresh, de::id::operate, nullptr);
    expectAt(pointOf(fresh), {0, 2, 0});
}

TEST_F(VerticesTest, ASegmentEndIsLostWhileTheSupportIsARayAndComesBack)
{
    sDEObject* s = segment(L"(0,0,0,1)(3,0,0,1)");
    sDEObject* r = on(id::vertex_of_subline3, id::in_subline, s, id::point3, id::out_point);
    ASSERT_EQ(read(r, L"(1)"), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    expectAt(pointOf(r), {3, 0, 0});

    DESubline3Info info{};
    DEProcessMessage(s, id::get_subline3_info, &info);
    // The ends are copied into points of the test's own, so they stay usable while the segment is
    // given new values. They are destroyed at the end.
    sMKPoint3* ends[2] = {mk->CreatePoint3(), mk->CreatePoint3()};
    mk->CopyPoint3(info.vertices[0], ends[0]);
    mk->CopyPoint3(info.vertices[1], ends[1]);
    // The vertex count is 1 although the array holds two points, so the ray has a vertex 0 and no
    // vertex 1.
    DESubline3Info ray{nullptr, nullptr, DE_SUBLINE_RAY, 0, 1, ends};
    ASSERT_EQ(DEProcessMessage(s, id::set_subline3_info, &ray), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(pointOf(r)));

    DESubline3Info back{nullptr, nullptr, DE_SUBLINE_SEGMENT, 0, 2, ends};
    // With two vertices again, number 1 finds its end without being read a second time: the
    // relation kept the number while its output was undefined.
    ASSERT_EQ(DEProcessMessage(s, id::set_subline3_info, &back), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    expectAt(pointOf(r), {3, 0, 0});
    mk->DestroyPoint3(ends[0]);
    mk->DestroyPoint3(ends[1]);
}

TEST_F(VerticesTest, AnArcVertexReadWithTheMiddleIndexIsTheMiddlePoint)
{
    sDEObject* arc = halfCircle();
    sDEObject* r = on(id::vertex_of_subconic3, id::in_subconic, arc, id::point3, id::out_point);
    // The arc lists its start, middle and end as entries 0, 1 and 2, and a number read from text
    // may name the middle one.
    ASSERT_EQ(read(r, L"(1)"), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    expectAt(pointOf(r), {0, 1, 0});
    // No entry 3: undefined.
    ASSERT_EQ(read(r, L"(3)"), 1);
    // 3 is not wrapped round to 0 as it would be on a polygon. The output becomes undefined.
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(pointOf(r)));
}

// `chosen` is the position text expected after a hit, or null where it is not checked; `none` is
// the text expected after a miss.
struct PickCase {
    const char* name;
    int classId;
    int supportAttribute;
    std::array<double, 3> vertex;
    const wchar_t* chosen;
    const wchar_t* none;
};

// A slanted ray onto the vertex chooses it; the same ray with the vertex behind its origin
// chooses nothing and forgets the earlier choice.
TEST_F(VerticesTest, AVertexPickChoosesTheNearestVertexInFrontOfTheEyeOnly)
{
    // Three faces of the box meet at (1,1,1), so several pairs of face and vertex name that
    // corner. The net row leaves the text open, and the place of the output is checked instead.
    const PickCase cases[] = {
        {"polygon", id::vertex_of_subplane3, id::in_subplane, {2, 2, 0}, L"(2)", L"(-1)"},
        {"segment", id::vertex_of_subline3, id::in_subline, {3, 0, 0}, L"(1)", L"(-1)"},
        {"arc", id::vertex_of_subconic3, id::in_subconic, {-1, 0, 0}, L"(2)", L"(-1)"},
        {"net", id::vertex_of_polynet3, id::in_polynet, {1, 1, 1}, nullptr, L"(-1,-1)"},
    };
    for (const PickCase& c : cases) {
        sDEObject* support = c.classId == id::vertex_of_subplane3 ? square()
            : c.classId == id::vertex_of_subline3                 ? segment(L"(0,0,0,1)(3,0,0,1)")
            : c.classId == id::vertex_of_subconic3                ? halfCircle()
                                                                  : box();
        sDEObject* r = on(c.classId, c.supportAttribute, support, id::point3, id::out_point);
        const auto& v = c.vertex;
        const double n = std::sqrt(14.0);
        const std::array<double, 3> d = {-1 / n, -2 / n, -3 / n};
        // The ray is shifted by 0.05 in x and passes about 0.048 from the vertex, so the pick has
        // to work by nearness and not by an exact hit. The origin lies 4 units in front of the
        // vertex.
        EXPECT_EQ(pick(r, ray({v[0] + 0.05 - 4 * d[0], v[1] - 4 * d[1], v[2] - 4 * d[2]}, d)), 1) << c.name;
        if (c.chosen) {
            EXPECT_EQ(position(r), c.chosen) << c.name;
        }
        DEProcessMessage(r, de::id::operate, nullptr);
        // The output sits on the vertex itself, not on the nearest point of the shifted ray.
        expectAt(pointOf(r), v);
        // The same line with its origin 4 units past the vertex. The pick answers 0 and resets the
        // number, where a polygon's side would still be taken.
        EXPECT_EQ(pick(r, ray({v[0] + 0.05 + 4 * d[0], v[1] + 4 * d[1], v[2] + 4 * d[2]}, d)), 0) << c.name;
        EXPECT_EQ(position(r), c.none) << c.name;
        // Without a ray nothing changes.
        DEPickVector noRay = ray({v[0], v[1], v[2] + 5}, {0, 0, -1});
        noRay.hasRay = false;
        EXPECT_EQ(pick(r, noRay), 0) << c.name;
        EXPECT_EQ(position(r), c.none) << c.name;
    }
}

TEST_F(VerticesTest, AVectorVertexPicksWithoutTheEyeAndATieGoesToTheOrigin)
{
    sDEObject* v = vector({0.4, 0, 0});
    sDEObject* r = on(id::vertex_of_vector3, id::in_vector, v, id::point3, id::out_point);
    EXPECT_EQ(field(r, L"type"), L"vertex_of_vector3");
    // The vector runs from (0,0,0) to (0.4,0,0), and the ray passes at x = 0.2, equally far from
    // both ends. The tie goes to number 0, the origin.
    EXPECT_EQ(pick(r, ray({0.2, 0, 5}, {0, 0, -1})), 1);
    EXPECT_EQ(position(r), L"(0)");
    // The type text follows the chosen number: the general name while nothing is chosen, and a
    // name of its own once the origin is.
    EXPECT_EQ(field(r, L"type"), L"origin_of_vector3");
    // The tip, from behind it.
    EXPECT_EQ(pick(r, ray({0.4, 0.1, -5}, {0, 0, -1})), 1);
    EXPECT_EQ(position(r), L"(1)");
    DEProcessMessage(r, de::id::operate, nullptr);
    expectAt(pointOf(r), {0.4, 0, 0});
    // Too far from both.
    EXPECT_EQ(pick(r, ray({5, 5, 5}, {0, 0, -1})), 0);
    EXPECT_EQ(position(r), L"(-1)");
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(pointOf(r)));
}

TEST_F(VerticesTest, CoordinatesChooseTheNearestVertexAndScheduleNothing)
{
    struct Case {
        const char* name;
        int classId;
        int supportAttribute;
        sDEObject* support;
        std::array<double, 4> near;
        const wchar_t* chosen;
    };
    // Each point lies off its support but nearest to one vertex. For the arc, (-0.9,0.5) is about
    // 0.51 from the end (-1,0,0) and about 1.03 from the middle (0,1,0), so entry 2 is chosen.
    const Case cases[] = {
        {"polygon", id::vertex_of_subplane3, id::in_subplane, square(), {2.1, 1.9, 0, 1}, L"(2)"},
        {"segment", id::vertex_of_subline3, id::in_subline, segment(L"(0,0,0,1)(3,0,0,1)"), {2.5, 0, 0, 1}, L"(1)"},
        {"arc", id::vertex_of_subconic3, id::in_subconic, halfCircle(), {-0.9, 0.5, 0, 1}, L"(2)"},
    };
    for (const Case& c : cases) {
        sDEObject* r = on(c.classId, c.supportAttribute, c.support, id::point3, id::out_point);
        // Runs the tasks left by building the relation, which would otherwise make the check for a
        // scheduled operate meaningless.
        DEProcessTasks(0);
        EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, const_cast<double*>(c.near.data())), 1)
            << c.name;
        EXPECT_EQ(position(r), c.chosen) << c.name;
        // Unlike a side or an edge chosen by its ends, a vertex only stores its number here. The
        // output moves when operate is next run, as the net case below does by hand.
        EXPECT_FALSE(DEOperateScheduled(r)) << c.name;
        EXPECT_EQ(DEProcessMessage(r, de::id::set_position_from_coordinates, nullptr), -1) << c.name;
    }
    sDEObject* net = on(id::vertex_of_polynet3, id::in_polynet, box(), id::point3, id::out_point);
    double corner[4] = {1.1, 0.9, 1, 1};
    // The pair chosen is not checked, since several pairs name this corner; the place of the
    // output is.
    EXPECT_EQ(DEProcessMessage(net, de::id::set_position_from_coordinates, corner), 1);
    DEProcessMessage(net, de::id::operate, nullptr);
    expectAt(pointOf(net), {1, 1, 1});
    // Without a support nothing is chosen.
    sDEObject* alone = DECreateObject(id::vertex_of_subline3, document, nullptr);
    // A missing support answers 0, while missing coordinates answer -1.
    EXPECT_EQ(DEProcessMessage(alone, de::id::set_position_from_coordinates, corner), 0);
}

TEST_F(VerticesTest, ThePositionTextIsReadStrictlyAndWrittenBack)
{
    sDEObject* net = on(id::vertex_of_polynet3, id::in_polynet, box(), id::point3, id::out_point);
    sDEObject* end = on(id::vertex_of_subline3, id::in_subline, segment(L"(0,0,0,1)(3,0,0,1)"), id::point3, id::out_point);
    struct Case {
        sDEObject* r;
        const wchar_t* text;
        int answer;
        const wchar_t* written;
    };
    // The rows depend on their order. "(2 5)" is refused at the missing comma, after the 2 has
    // replaced the 3 of "(3,4)", so the relation then writes (2,4). 99999999999 does not fit an
    // int and is refused, while -2147483648, the smallest 32-bit int, is read and written in full.
    const Case cases[] = {
        {net, L"( 2 , 5 )", 1, L"(2,5)"}, {net, L"(3,4) junk", 1, L"(3,4)"}, {net, L"(2 5)", -1, L"(2,4)"},
        {net, L"", -1, L"(2,4)"},         {end, L"(1)", 1, L"(1)"},          {end, L"(99999999999)", -1, L"(1)"},
        {end, L"1", -1, L"(1)"},          {end, L"(-2147483648)", 1, L"(-2147483648)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.r, c.text), c.answer) << c.text;
        EXPECT_EQ(position(c.r), c.written) << c.text;
    }
    // Other elements go to the base.
    DEElement other{id::origin, L"(0)"};
    // The text would be valid for a position, so it is the element's id that keeps the relation
    // from reading it.
    EXPECT_EQ(DEProcessMessage(end, de::id::parse_element, &other), 0);
}

TEST_F(VerticesTest, TheDescriptionNamesTheSupportAndTheNumbersInFull)
{
    // The descriptions are looked up by key, so the strings have to be there before a field is
    // asked for. ${0} stands for the support and the higher places for the numbers.
    addString(L"vosp3_description_string", L"corner ${1} of ${0}");
    addString(L"pre_vop3_description_string", L"vertex ${2} of face ${1} of ${0}");
    sDEObject* square = this->square();
    sDEObject* r = on(id::vertex_of_subplane3, id::in_subplane, square, id::point3, id::out_point);
    ASSERT_EQ(read(r, L"(-2147483648)"), 1);
    // The support appears as a placeholder holding its id, not as a name. The number is the
    // smallest int, eleven characters long, which shows that nothing is cut off.
    EXPECT_EQ(field(r, L"desc"), L"corner -2147483648 of ${" + std::to_wstring(DEAssignID(square)) + L"}");
    EXPECT_EQ(field(r, L"type"), L"vertex_of_subplane3");
    sDEObject* box = this->box();
    sDEObject* net = on(id::vertex_of_polynet3, id::in_polynet, box, id::point3, id::out_point);
    ASSERT_EQ(read(net, L"(2,5)"), 1);
    // The prefix selects the string whose key starts with "pre". In the pair (2,5) the first
    // number is the face and the second the vertex.
    EXPECT_EQ(field(net, L"desc", L"pre"), L"vertex 5 of face 2 of ${" + std::to_wstring(DEAssignID(box)) + L"}");
    DEGetTextField other{};
    other.name = L"coords";
    Pieces out;
    other.out = &out.stream;
    // A field name the relation does not know answers 0, where a missing record would answer -1.
    EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, &other), 0);
}

TEST_F(VerticesTest, TwoVerticesAreOneWhenTheyNameOneElementOfOneSupport)
{
    sDEObject* box = this->box();
    // Builds a new relation on the same box and runs it at once, so its output point is linked and
    // placed before it is compared.
    auto vertex = [&](const wchar_t* text) {
        sDEObject* r = on(id::vertex_of_polynet3, id::in_polynet, box, id::point3, id::out_point);
        EXPECT_EQ(read(r, text), 1);
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    };
    // The first two relations hold the same pair. The third names vertex 1 as well but on face 1,
    // and counts as another element.
    sDEObject* a = vertex(L"(0,1)");
    sDEObject* same = vertex(L"(0,1)");
    sDEObject* otherFace = vertex(L"(1,1)");
    sDEObject* pair[2] = {pointOf(a), pointOf(same)};
    EXPECT_EQ(DEProcessMessage(a, de::id::are_objects_equivalent, pair), 1);
    pair[1] = pointOf(otherFace);
    EXPECT_EQ(DEProcessMessage(a, de::id::are_objects_equivalent, pair), 0);
    // This point is the output of no vertex relation, so it names no element of the box.
    pair[1] = point(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(a, de::id::are_objects_equivalent, pair), 0);
    EXPECT_EQ(DEProcessMessage(a, de::id::are_objects_equivalent, nullptr), -1);

    // Incidence: the support, and a vertex of the same element.
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, box), 1);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, pointOf(same)), 1);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, pointOf(otherFace)), 0);
    sDEObject* alone = DECreateObject(id::vertex_of_polynet3, document, nullptr);
    // Without a support the question cannot be answered, which gives -1; 0 means that the object
    // was looked at and is not incident.
    EXPECT_EQ(DEProcessMessage(alone, de::id::is_incident_to, box), -1);

    DEGetSupport gs{};
    EXPECT_EQ(DEProcessMessage(a, de::id::get_support, &gs), 1);
    EXPECT_EQ(gs.support, box);
    EXPECT_EQ(DEProcessMessage(alone, de::id::get_support, &gs), 0);
}

TEST_F(VerticesTest, ASegmentEndLiesOnWhatTheSegmentsEndPointIs)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(3, 0, 0);
    // The segment is built from the two points themselves, so its ends can be traced back to a and
    // b.
    sDEObject* s = construct(id::segment_by_two_points3, {a, b});
    ASSERT_NE(s, nullptr);
    sDEObject* r = on(id::vertex_of_subline3, id::in_subline, s, id::point3, id::out_point);
    ASSERT_EQ(read(r, L"(1)"), 1);
    // Number 1 is the end made from b. Operate has not been sent, so the answer cannot come from
    // the place of the output.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, b), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, a), 0);
    // The segment has no end 7, so the vertex lies on neither point, and the answer is a plain 0.
    ASSERT_EQ(read(r, L"(7)"), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, b), 0);
}

// Only a vector made from two points has its points at its ends by construction.
TEST_F(VerticesTest, AVectorsTipLiesOnTheEndPointOfAVectorByTwoPoints)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(2, 1, 0);
    sDEObject* v = construct(id::vector_by_two_points3, {a, b});
    ASSERT_NE(v, nullptr);
    sDEObject* r = on(id::vertex_of_vector3, id::in_vector, v, id::point3, id::out_point);
    ASSERT_EQ(read(r, L"(1)"), 1);
    DEProcessMessage(r, de::id::operate, nullptr);
    expectAt(pointOf(r), {2, 1, 0});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, b), 1);
    // Number 1 stands for the tip only, so the point at the vector's origin is not incident to it.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, a), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, v), 1);
    // A free vector holds no points.
    sDEObject* free = on(id::vertex_of_vector3, id::in_vector, vector({2, 1, 0}), id::point3, id::out_point);
    ASSERT_EQ(read(free, L"(1)"), 1);
    DEProcessMessage(free, de::id::operate, nullptr);
    // The tip of the free vector is at (2,1,0), exactly where b is, and still the answer is 0:
    // incidence follows the construction and not equal coordinates.
    EXPECT_EQ(DEProcessMessage(free, de::id::is_incident_to, b), 0);
}

TEST_F(VerticesTest, ACopyKeepsTheVertexOfItsSource)
{
    // Two vertex classes and one edge class. The edge reads a bare number, so its text has no
    // parentheses.
    for (int classId : {id::vertex_of_subline3, id::vertex_of_subconic3, id::edge_of_subplane3}) {
        sDEObject* source = DECreateObject(classId, document, nullptr);
        ASSERT_EQ(read(source, classId == id::edge_of_subplane3 ? L"2" : L"(2)"), 1);
        sDEObject* copy = DECreateObject(classId, document, nullptr);
        // Neither relation has a support, so what the copy takes over is the number alone, and the
        // two position texts have to match.
        EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, source), 1) << classId;
        EXPECT_EQ(position(copy), position(source)) << classId;
        EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, nullptr), -1) << classId;
    }
}

} // namespace
} // namespace g3::test
