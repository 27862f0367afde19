// The intersection points of two objects: which slots are defined where, how known points and
// bounded inputs are honoured, how two equivalent intersections recognise their points, and what
// the tools take and refuse.
#include "construction-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

class IntersectionConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"pblq3_intersection_of_x_string", L"pblq3_with_x_string"});
    }

    // The two points of an intersection completed with these picks, linked and operated; the
    // objects it found existing go to existing when given.
    std::array<sDEObject*, 2> intersect(int classId, std::vector<sDEObject*> picks,
                                        std::vector<sDEObject*>* existing = nullptr)
    {
        sDEObject* prototype = DECreateObject(classId, document, nullptr);
        DEInputEvent event{};
        event.kind = 1;
        std::vector<sDEObject*> created;
        DEObjectStreamToVector toCreated(created);
        sDEObjectStream createdStream = toCreated.stream();
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream foundStream = toFound.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.owner = document;
        pci.created = &createdStream;
        pci.existing = existing ? &foundStream : nullptr;
        const int answer = DEProcessMessage(prototype, de::id::process_constructor_input, &pci);
        DEDestroyObject(prototype);
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(pci.prompt, prompt(L"pblq3_with_x_string"));
        if (existing)
            *existing = found;
        if (answer != 2 || created.size() != 3)
            return {nullptr, nullptr};
        EXPECT_EQ(DEGetClass(created[0]), classId);
        EXPECT_EQ(DEProcessMessage(created[0], de::id::link_attributes, nullptr), 1);
        DEProcessMessage(created[0], de::id::operate, nullptr);
        return {created[1], created[2]};
    }

    // The circle through three free points.
    sDEObject* circle(std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> c)
    {
        return construct(id::circle_by_three_points3,
                         {freePoint(a[0], a[1], a[2]), freePoint(b[0], b[1], b[2]), freePoint(c[0], c[1], c[2])});
    }

    sDEObject* unitCircle() { return circle({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}); }

    sDEObject* through(int classId, std::array<double, 3> a, std::array<double, 3> b)
    {
        return construct(classId, {freePoint(a[0], a[1], a[2]), freePoint(b[0], b[1], b[2])});
    }

    void expectAt(sDEObject* p, std::array<double, 3> expected, const char* what)
    {
        ASSERT_NE(p, nullptr) << what;
        const auto xyz = at(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << what << " " << i;
    }
};

TEST_F(IntersectionConstructionsTest, ALineCrossingACircleDefinesBothSlotsAndFollowsItsPoints)
{
    sDEObject* a = freePoint(-2, 0, 0);
    sDEObject* line = construct(id::line_by_two_points3, {a, freePoint(2, 0, 0)});
    sDEObject* c = unitCircle();
    auto [p, q] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    EXPECT_NEAR(std::fabs(at(p)[0]), 1, 1e-9);
    EXPECT_NEAR(at(p)[0] + at(q)[0], 0, 1e-9);
    sDEObject* r = DEGetControllingRelation(p);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_line, 0, 0, 0), line);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_conic, 0, 0, 0), c);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, line), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, c), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(1, 0, 0, 5)), 0);

    // Dragging a point of the line keeps both points on the circle.
    moveFree(a, -2, 0.5, 0);
    ASSERT_TRUE(isDefined(p) && isDefined(q));
    for (sDEObject* s : {p, q}) {
        const auto xyz = at(s);
        EXPECT_NEAR(xyz[0] * xyz[0] + xyz[1] * xyz[1], 1, 1e-9);
        EXPECT_NEAR(xyz[2], 0, 1e-9);
    }
    // Moved off the circle, the line leaves both undefined.
    moveFree(a, -2, 3, 0);
    EXPECT_FALSE(isDefined(p) || isDefined(q));
}

TEST_F(IntersectionConstructionsTest, ATangentGivesItsPointInBothSlots)
{
    sDEObject* tangent = through(id::line_by_two_points3, {-5, 1, 0}, {5, 1, 0});
    auto [p, q] = intersect(id::points_by_line_and_conic3, {tangent, unitCircle()});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    expectAt(p, {0, 1, 0}, "slot 0");
    expectAt(q, {0, 1, 0}, "slot 1");
}

// A point through which both the line and the circle were built is not made again: the other
// point takes slot 0, and the tool hears that the known point exists.
TEST_F(IntersectionConstructionsTest, AKnownPointIsNotMadeAgainAndIsHandedToTheTool)
{
    sDEObject* P = freePoint(1, 0, 0);
    sDEObject* line = construct(id::line_by_two_points3, {P, freePoint(0, -2, 0)});
    sDEObject* c = construct(id::circle_by_three_points3, {P, freePoint(0, 1, 0), freePoint(-1, 0, 0)});
    std::vector<sDEObject*> existing;
    auto [p, q] = intersect(id::points_by_line_and_conic3, {line, c}, &existing);
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p));
    EXPECT_FALSE(isDefined(q));
    expectAt(p, {0.6, -0.8, 0}, "the other point");
    EXPECT_EQ(existing, std::vector<sDEObject*>{P});

    // Without an existing stream the step completes all the same.
    auto [p2, q2] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p2 && q2);
    expectAt(p2, {0.6, -0.8, 0}, "without existing");
}

TEST_F(IntersectionConstructionsTest, BoundedLinesKeepOnlyThePointsOnTheirDrawnParts)
{
    const struct {
        int classId;
        std::array<double, 3> a, b;
    } cases[] = {
        {id::segment_by_two_points3, {0, 0, 0}, {2, 0, 0}},
        {id::ray_by_two_points3, {0, 0, 0}, {2, 0, 0}},
        {id::ray_by_two_points3, {-3, 0, 0}, {-2, 0, 0}},
    };
    for (const auto& k : cases) {
        auto [p, q] = intersect(id::points_by_line_and_conic3, {through(k.classId, k.a, k.b), unitCircle()});
        ASSERT_TRUE(p && q);
        // A point that only the bound left stays in the slot the kernel wrote it to.
        const int defined = (isDefined(p) ? 1 : 0) + (isDefined(q) ? 1 : 0);
        if (k.a[0] < -1) {
            EXPECT_EQ(defined, 2) << k.classId;
            continue;
        }
        EXPECT_EQ(defined, 1) << k.classId;
        expectAt(isDefined(p) ? p : q, {1, 0, 0}, "the point ahead");
    }
    // A segment short of the circle keeps none.
    auto [p, q] = intersect(id::points_by_line_and_conic3,
                            {through(id::segment_by_two_points3, {0, 0, 0}, {0.5, 0, 0}), unitCircle()});
    ASSERT_TRUE(p && q);
    EXPECT_FALSE(isDefined(p) || isDefined(q));
}

TEST_F(IntersectionConstructionsTest, TwoEquivalentIntersectionsPairTheirSlotsInOrder)
{
    sDEObject* line = through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0});
    sDEObject* c = unitCircle();
    auto [p0, p1] = intersect(id::points_by_line_and_conic3, {line, c});
    auto [q0, q1] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p0 && q0);
    auto same = [&](sDEObject* mine, sDEObject* other) {
        sDEObject* dobt[2] = {mine, other};
        return DEProcessMessage(DEGetControllingRelation(mine), de::id::is_output_incident_to, dobt);
    };
    EXPECT_EQ(same(p0, q0), 1);
    EXPECT_EQ(same(p1, q1), 1);
    EXPECT_EQ(same(p0, q1), 0);
    EXPECT_EQ(same(p0, line), 0);
    // A point asks its relation when asked whether it lies on the other point.
    EXPECT_EQ(DEProcessMessage(p1, de::id::is_incident_to, q1), 1);
    auto [r0, r1] = intersect(id::points_by_line_and_conic3,
                              {through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0}), c});
    EXPECT_EQ(same(p0, r0), 0) << "another line";
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(p0), de::id::is_output_incident_to, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/points-by-line-and-conic3", L"dobt != 0"));
}

TEST_F(IntersectionConstructionsTest, TheLineAndConicToolTakesOneOfEachInEitherOrder)
{
    sDEObject* line = through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0});
    sDEObject* other = through(id::line_by_two_points3, {0, -2, 0}, {0, 2, 0});
    sDEObject* c = unitCircle();
    sDEObject* prototype = DECreateObject(id::points_by_line_and_conic3, document, nullptr);
    Step first = offer(prototype, {line});
    EXPECT_EQ(first.answer, 1);
    EXPECT_EQ(first.prompt, prompt(L"pblq3_intersection_of_x_string"));
    EXPECT_EQ(offer(prototype, {c}).answer, 1);
    EXPECT_EQ(offer(prototype, {line, other}).answer, 0);
    EXPECT_EQ(offer(prototype, {c, unitCircle()}).answer, 0);
    EXPECT_EQ(offer(prototype, {freePoint(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {line, c, other}).answer, 0);
    // A segment of equal ends has no line to cross with.
    sDEObject* o = freePoint(0, 0, 0);
    EXPECT_EQ(offer(prototype, {construct(id::segment_by_two_points3, {o, o})}).answer, 0);
}

} // namespace
} // namespace g3::test
