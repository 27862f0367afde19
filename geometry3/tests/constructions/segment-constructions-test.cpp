// Segments, rays, sectors and triangles on picked points: the type and ends they write back into
// their output, what they lie on, and what their pick steps show while they wait.
#include "construction-fixture.h"

namespace g3::test {
namespace {

using SegmentConstructionsTest = ConstructionTest;

// The record starts zeroed and the message's answer is dropped, so a field that the object leaves
// alone reads as 0 or null. Callers judge by the type and the vertex count alone.
DESubline3Info sublineInfo(sDEObject* s)
{
    DESubline3Info info{};
    DEProcessMessage(s, id::get_subline3_info, &info);
    return info;
}

// Returns 0 both when the object writes 0 and when it writes nothing, because the record starts
// zeroed. A test that expects 0 therefore means "no sector or triangle type", not a particular
// answer to the message.
int subplaneType(sDEObject* s)
{
    DESubplane3Info info{};
    DEProcessMessage(s, id::get_subplane3_info, &info);
    return info.type;
}

TEST_F(SegmentConstructionsTest, TheTypeAndEndsWrittenBackFollowThePoints)
{
    // Both ends are free points, so the test can move them after the construction and watch the
    // output follow.
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(sublineInfo(segment).type, DE_SUBLINE_SEGMENT);
    // Brings b onto a. The segment does not become undefined: it turns into the point type and
    // keeps two vertices, which now coincide. A ray on the same two points behaves differently
    // further down.
    moveFree(b, 0, 0, 0);
    EXPECT_TRUE(isDefined(segment));
    const DESubline3Info together = sublineInfo(segment);
    EXPECT_EQ(together.type, DE_SUBLINE_POINT);
    // Fatal on failure, since the next line reads both vertices by index.
    ASSERT_EQ(together.nVertices, 2);
    EXPECT_EQ(mk->ArePointsEqual3(together.vertices[0], together.vertices[1]), 1);

    // An end at infinity makes no segment.
    sDEObject* undefinedSegment = DELookupAttributeElement(
        relation(id::segment_by_two_points3, {{id::in_points, {point(0, 0, 0), point(1, 0, 0, 0)}}}, id::subline3, id::out_subline),
        id::out_subline, 0, 0, 0);
    // The relation was wired by hand and not through picks, so the test sends operate itself
    // before it reads the output. The second point has 0 as its fourth coordinate, which puts it
    // at infinity along x.
    DEProcessMessage(DEGetControllingRelation(undefinedSegment), de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(undefinedSegment));
    // An end at infinity gives -1, not the point type that two coinciding finite ends give. Code
    // that reads the type can tell the two cases apart.
    EXPECT_EQ(sublineInfo(undefinedSegment).type, -1);

    // Both a and b are at the origin by now, because b was moved there above, so the ray has no
    // direction. The inputs are set directly, so no pick step gets the chance to refuse them.
    sDEObject* rayRelation = relation(id::ray_by_two_points3, {{id::in_origin, {a}}, {id::in_point, {b}}}, id::subline3,
                                      id::out_subline);
    sDEObject* ray = DELookupAttributeElement(rayRelation, id::out_subline, 0, 0, 0);
    DEProcessMessage(rayRelation, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(ray)) << "origin and point at one place";
    // Unlike the segment with an end at infinity, the undefined ray still writes its type and its
    // one vertex, the origin. The type alone does not show whether a ray can be used; isDefined
    // must be asked as well.
    EXPECT_EQ(sublineInfo(ray).type, DE_SUBLINE_RAY);
    EXPECT_EQ(sublineInfo(ray).nVertices, 1);

    sDEObject* c = freePoint(2, 0, 0);
    sDEObject* d = freePoint(3, 0, 0);
    // The vertex and the two other points are at x = 2, 3 and 4 on one axis, so they span no plane
    // and the sector cannot be formed.
    sDEObject* sectorRelation = relation(id::sector_by_three_points3, {{id::in_origin, {c}}, {id::in_points, {d, freePoint(4, 0, 0)}}},
                                         id::subplane3, id::out_subplane);
    sDEObject* sector = DELookupAttributeElement(sectorRelation, id::out_subplane, 0, 0, 0);
    DEProcessMessage(sectorRelation, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(sector)) << "collinear";
    EXPECT_EQ(subplaneType(sector), 0);
}

TEST_F(SegmentConstructionsTest, WhatHoldsASegmentARayASectorAndATriangle)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    // The line and the plane are built from the very points that define the segment, ray, sector
    // and triangle. The answers below depend on these shared points, so freshly made points at the
    // same places would not be a like-for-like replacement.
    sDEObject* ab = construct(id::line_by_two_points3, {a, b});
    sDEObject* abc = construct(id::plane_by_three_points3, {a, b, c});
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* ray = construct(id::ray_by_two_points3, {a, b});
    // The vertex is picked second: the picks b, a, c give a sector with its vertex at a and its
    // arms towards b and c.
    sDEObject* sector = construct(id::sector_by_three_points3, {b, a, c});
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    ASSERT_TRUE(segment && ray && sector && triangle);
    EXPECT_EQ(subplaneType(sector), DE_SUBPLANE_SECTOR);
    EXPECT_EQ(subplaneType(triangle), DE_SUBPLANE_TRIANGLE);
    sDEObject* sectorRelation = DEGetControllingRelation(sector);
    EXPECT_EQ(DELookupAttributeElement(sectorRelation, id::in_origin, 0, 0, 0), a) << "the second pick is the vertex";

    // The question goes to the relation that controls the output, not to the output object. The
    // argument x is the thing that might hold the output: 1 means it does, 0 means it does not.
    auto incidence = [](sDEObject* output, sDEObject* x) {
        return DEProcessMessage(DEGetControllingRelation(output), de::id::is_incident_to, x);
    };
    EXPECT_EQ(incidence(segment, ab), 1);
    EXPECT_EQ(incidence(segment, abc), 1);
    // Points a and b are two of the triangle's three points, so the segment is one of its sides.
    EXPECT_EQ(incidence(segment, triangle), 1);
    // Here a is the sector's vertex and b gives one arm, so the segment runs along that arm.
    EXPECT_EQ(incidence(segment, sector), 1);
    EXPECT_EQ(incidence(ray, ab), 1);
    EXPECT_EQ(incidence(ray, segment), 0) << "a ray lies only on a ray of the same points";
    // The second ray is a different object made from the same picks in the same order, so the
    // match rests on the defining points and not on object identity.
    EXPECT_EQ(incidence(ray, construct(id::ray_by_two_points3, {a, b})), 1);
    // The answer is 0 although all three of the sector's points define the plane abc. The segment,
    // by contrast, is found on that same plane above.
    EXPECT_EQ(incidence(sector, abc), 0);
    // The picks c, a, b swap the arms but keep a in the middle, so the vertex is the same. The
    // order of the two arm points makes no difference to the answer.
    EXPECT_EQ(incidence(sector, construct(id::sector_by_three_points3, {c, a, b})), 1);
}

// Points bound to a plane lie on it; a triangle on three of them lies on it too, on two of them not.
TEST_F(SegmentConstructionsTest, ATriangleLiesWhereItsThreePointsLie)
{
    // The plane z = 0.
    sDEObject* ground = plane(0, 0, 1, 0);
    // Makes a point that a relation holds on the ground plane. Input and output are both attached
    // before link_attributes, then the position is given, and operate comes last so that the
    // returned point has its coordinates when the triangle is built. The position is homogeneous
    // with z = 0 and w = 1, so it is on the plane from the start.
    auto onGround = [&](double x, double y) {
        sDEObject* r = DECreateObject(id::free_point_on_plane3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(r, id::in_plane, 1, &ground);
        DESetAttribute(r, id::out_point, 1, &p);
        DEProcessMessage(r, de::id::link_attributes, nullptr);
        double xyzw[4] = {x, y, 0, 1};
        DEProcessMessage(r, de::id::set_position_from_coordinates, xyzw);
        DEProcessMessage(r, de::id::operate, nullptr);
        return p;
    };
    sDEObject* a = onGround(0, 0);
    sDEObject* b = onGround(1, 0);
    // The third point is at (0, 1, 0), which is on the plane by its coordinates, but nothing binds
    // it there. This triangle covers the same area as the next one and still answers 0, so
    // incidence follows from the relations and not from measured positions.
    sDEObject* onTwo = construct(id::triangle_by_three_points3, {a, b, freePoint(0, 1, 0)});
    sDEObject* onThree = construct(id::triangle_by_three_points3, {a, b, onGround(0, 1)});
    ASSERT_TRUE(onTwo && onThree);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(onThree), de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(onTwo), de::id::is_incident_to, ground), 0);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(onThree), de::id::is_incident_to, a), 0) << "a point holds no triangle";
}

TEST_F(SegmentConstructionsTest, SectorsAndTrianglesShowWhatTheFirstTwoPicksMake)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* sector = DECreateObject(id::sector_by_three_points3, document, nullptr);
    // Answer 1 means the picks are accepted and more are wanted. With hover set, the step also
    // hands out hints, the temporary constructions shown while the user is still choosing.
    Step hover = offer(sector, {a, b}, {.hover = true});
    EXPECT_EQ(hover.answer, 1);
    EXPECT_EQ(hover.prompt, prompt(L"sbtp3_by_x_string"));
    // Fatal on failure, because the hint is read by index below.
    ASSERT_EQ(hover.hints.size(), 2u);
    EXPECT_GT(DEIsA(hover.hints[0], id::ray_by_two_points3), 0);
    // The hinted ray starts at b, the second pick, because that point becomes the sector's vertex,
    // and it passes through a, the first pick.
    EXPECT_EQ(DELookupAttributeElement(hover.hints[0], id::in_origin, 0, 0, 0), b);
    EXPECT_EQ(DELookupAttributeElement(hover.hints[0], id::in_point, 0, 0, 0), a);
    // The same two picks without hover give no hints for a sector. The triangle below gives its
    // two hints either way.
    EXPECT_TRUE(offer(sector, {a, b}).hints.empty());
    // The third pick is a new point at the same place as b. It is refused for its position, since
    // as an object it has not been picked before.
    EXPECT_EQ(offer(sector, {a, b, freePoint(1, 0, 0)}).answer, 0);

    sDEObject* triangle = DECreateObject(id::triangle_by_three_points3, document, nullptr);
    for (bool h : {true, false}) {
        Step step = offer(triangle, {a, b}, {.hover = h});
        EXPECT_EQ(step.answer, 1);
        ASSERT_EQ(step.hints.size(), 2u);
        EXPECT_GT(DEIsA(step.hints[0], id::segment_by_two_points3), 0);
    }
    // The second point is another object at the same place as a. The next check picks a itself
    // twice, so both kinds of repetition are covered.
    EXPECT_EQ(offer(triangle, {a, freePoint(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(triangle, {a, b, a}).answer, 0);
    EXPECT_EQ(offer(triangle, {a, b, freePoint(0, 1, 0)}).prompt, prompt(L"tbtp3_and_by_x_string"));
}

} // namespace
} // namespace g3::test

namespace g3::test {
namespace {

// A drag of the output moves the defining points, and the same points lie on it: in the order of
// the inputs, the sector's vertex first. A missing point answers -1.
TEST_F(SegmentConstructionsTest, TheDefiningPointsAreTheRootsAndTheIncidentObjects)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    // An empty defining list means that the expected points are the picks in their own order; the
    // loop makes that substitution.
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        std::vector<sDEObject*> defining;
    };
    // Only the sector reorders its picks: b, a, c comes back as a, b, c, with the vertex moved to
    // the front. The box leaves its defining list empty because its second point is created inside
    // the table and has no name to repeat.
    const Case cases[] = {
        {id::segment_by_two_points3, {a, b}, {a, b}},
        {id::ray_by_two_points3, {b, a}, {b, a}},
        {id::sector_by_three_points3, {b, a, c}, {a, b, c}},
        {id::triangle_by_three_points3, {c, a, b}, {c, a, b}},
        {id::vector_by_two_points3, {a, c}, {a, c}},
        {id::box_by_two_points3, {a, freePoint(1, 2, 3)}, {}},
    };
    for (const Case& k : cases) {
        sDEObject* out = construct(k.classId, k.picks);
        ASSERT_NE(out, nullptr) << k.classId;
        sDEObject* r = DEGetControllingRelation(out);
        const std::vector<sDEObject*> defining = k.defining.empty() ? k.picks : k.defining;
        std::vector<sDEObject*> roots, constrained;
        // The vectors are declared inside the loop, so each class starts with empty ones. The
        // message record holds pointers to the two streams, which in turn fill the vectors, so all
        // of them must stay alive until the last message that uses the record.
        DEObjectStreamToVector toRoots(roots), toConstrained(constrained);
        sDEObjectStream rootStream = toRoots.stream(), constrainedStream = toConstrained.stream();
        DEFreeTranslateRoots ftr{&rootStream, &constrainedStream};
        EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1) << k.classId;
        EXPECT_EQ(roots, defining) << k.classId;
        EXPECT_TRUE(constrained.empty()) << k.classId;
        // The value -7 is none of the expected answers, so the check fails if the message leaves
        // the answer unset.
        int answer = -7;
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), defining) << k.classId;
        EXPECT_EQ(answer, 0) << k.classId;

        // A relation with no inputs at all. It reuses the same streams, which is harmless because
        // only the answers are checked from here on.
        sDEObject* bare = DECreateObject(k.classId, document, nullptr);
        EXPECT_EQ(DEProcessMessage(bare, de::id::get_translation_roots, &ftr), -1) << k.classId;
        streamed(bare, de::id::stream_incident_objects, &answer);
        EXPECT_EQ(answer, -1) << k.classId;
    }
}

} // namespace
} // namespace g3::test

namespace g3::test {
namespace {

// A constructed point moves only with what it is made of, and lies on nothing by its own account:
// it leaves both questions to the base. A half-plane names its points and its border, but a drag
// of it moves nothing.
TEST_F(SegmentConstructionsTest, PointsLeaveRootsAndIncidenceToTheBaseAndHalfPlanesHaveNoRoots)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    sDEObject* ab = construct(id::line_by_two_points3, {a, b});
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* ground = plane(0, 0, 1, 0);
    // One number serves as all three coordinates of the point by three numbers, so that
    // construction must accept the same object picked three times.
    sDEObject* x = DECreateObject(de::id::real, document, nullptr);
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        // Streamed as incident objects; empty for the points, which do not answer.
        std::vector<sDEObject*> incident;
    };
    // The first row picks a segment where the class takes a line. The last row gives the order of
    // a half-plane by line and point: the picked point, then the line, then the two points that
    // the line was made from, which come through the line and were not picked.
    const Case cases[] = {
        {id::point_by_line_and_plane3, {construct(id::segment_by_two_points3, {freePoint(0, 0, -1), freePoint(0, 0, 1)}), ground}, {}},
        {id::point_by_three_numbers3, {x, x, x}, {}},
        {id::point_by_three_planes3, {ground, plane(1, 0, 0, 0), plane(0, 1, 0, 0)}, {}},
        {id::point_by_two_coplanar_lines3, {ab, line({1, -1, 0}, {1, 1, 0})}, {}},
        {id::point_middle_of_segment3, {segment}, {}},
        {id::point_middle_of_two_points3, {a, b}, {}},
        {id::half_plane_by_three_points3, {a, b, c}, {a, b, c}},
        {id::half_plane_by_line_and_point3, {ab, c}, {c, ab, a, b}},
    };
    // What the base answers a relation that handles neither message.
    sDEObject* plain = DECreateObject(de::id::object, document, nullptr);
    std::vector<sDEObject*> roots, constrained;
    DEObjectStreamToVector toRoots(roots), toConstrained(constrained);
    sDEObjectStream rootStream = toRoots.stream(), constrainedStream = toConstrained.stream();
    DEFreeTranslateRoots ftr{&rootStream, &constrainedStream};
    // The base answers are measured on a plain object and not written in as numbers, so the test
    // keeps its meaning if the base changes what it answers.
    const int baseRoots = DEProcessMessage(plain, de::id::get_translation_roots, &ftr);
    int baseIncident = -7;
    streamed(plain, de::id::stream_incident_objects, &baseIncident);
    for (const Case& k : cases) {
        sDEObject* out = construct(k.classId, k.picks);
        ASSERT_NE(out, nullptr) << k.classId;
        sDEObject* r = DEGetControllingRelation(out);
        // The record points at streams that fill these two vectors for the whole loop, so they are
        // emptied before each message. Otherwise a root from one class would be blamed on the
        // next.
        roots.clear();
        constrained.clear();
        // This holds for the half-planes too, although they do answer the incidence question
        // below.
        EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), baseRoots) << k.classId;
        EXPECT_TRUE(roots.empty() && constrained.empty()) << k.classId;
        int answer = -7;
        const std::vector<sDEObject*> on = streamed(r, de::id::stream_incident_objects, &answer);
        // An empty list stands for a class that leaves the question to the base, so its answer
        // must equal the measured one. A class that streams objects must answer 0.
        EXPECT_EQ(answer, k.incident.empty() ? baseIncident : 0) << k.classId;
        EXPECT_EQ(on, k.incident) << k.classId;
    }
}

} // namespace
} // namespace g3::test

namespace g3::test {
namespace {

// Three points coming onto one line: the sector says so in its type, the triangle keeps the type
// it had, as it writes its record only when it has one.
TEST_F(SegmentConstructionsTest, CollinearPointsClearTheSectorsTypeButNotTheTriangles)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    sDEObject* sector = construct(id::sector_by_three_points3, {b, a, c});
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    ASSERT_TRUE(sector && triangle);
    // With c at (2, 0, 0) the three points are at x = 0, 1 and 2 on one line, so both outputs
    // become undefined.
    moveFree(c, 2, 0, 0);
    EXPECT_FALSE(isDefined(sector));
    EXPECT_FALSE(isDefined(triangle));
    EXPECT_EQ(subplaneType(sector), 0);
    // A stale type: the triangle is undefined here and still reports itself as a triangle. Whoever
    // reads the record must ask whether the object is defined first.
    EXPECT_EQ(subplaneType(triangle), DE_SUBPLANE_TRIANGLE);
    // Moving c back makes both outputs defined again, so the undefined state does not stick. The
    // sector, whose type was cleared, must write it anew.
    moveFree(c, 0, 1, 0);
    EXPECT_TRUE(isDefined(sector));
    EXPECT_TRUE(isDefined(triangle));
    EXPECT_EQ(subplaneType(sector), DE_SUBPLANE_SECTOR);
}

} // namespace
} // namespace g3::test
