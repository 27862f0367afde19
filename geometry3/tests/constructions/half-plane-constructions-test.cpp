// The half-planes made of a line and a point or of three points: the type their subplane is told,
// when they are the same half-plane, what a plane must share with them, and their pick steps.
#include "construction-fixture.h"

namespace g3::test {
namespace {

using HalfPlaneConstructionsTest = ConstructionTest;

int subplaneType(sDEObject* subplane)
{
    // The info starts zeroed, so a subplane that fills in nothing reads as type 0.
    DESubplane3Info info{};
    DEProcessMessage(subplane, id::get_subplane3_info, &info);
    return info.type;
}

// The question goes to the relation that made the first object, so swapping the arguments asks a
// different relation. That is why some pairs are tested both ways.
int incidence(sDEObject* output, sDEObject* x)
{
    return DEProcessMessage(DEGetControllingRelation(output), de::id::is_incident_to, x);
}

TEST_F(HalfPlaneConstructionsTest, HalfPlanesAreKnownByTheirBorderAndTheirSide)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    // The first two points span the border and the third picks the side. Here abc and bac share
    // the x axis and the side of positive y, while acb is bordered by the y axis: the same plane,
    // but another half-plane.
    sDEObject* abc = construct(id::half_plane_by_three_points3, {a, b, c});
    sDEObject* bac = construct(id::half_plane_by_three_points3, {b, a, c});
    sDEObject* acb = construct(id::half_plane_by_three_points3, {a, c, b});
    sDEObject* ab = construct(id::line_by_two_points3, {a, b});
    sDEObject* byLine = construct(id::half_plane_by_line_and_point3, {ab, c});
    ASSERT_TRUE(abc && bac && acb && ab && byLine);
    EXPECT_TRUE(isDefined(abc));
    EXPECT_EQ(subplaneType(abc), DE_SUBPLANE_HALF_PLANE);
    EXPECT_TRUE(isDefined(byLine));
    EXPECT_EQ(subplaneType(byLine), DE_SUBPLANE_HALF_PLANE);

    EXPECT_EQ(incidence(abc, bac), 1);
    EXPECT_EQ(incidence(abc, acb), 0);
    EXPECT_EQ(incidence(abc, byLine), 1);
    EXPECT_EQ(incidence(byLine, abc), 1);
    EXPECT_EQ(incidence(byLine, acb), 0);
    EXPECT_EQ(incidence(abc, ab), 0) << "a line holds no half-plane";

    // C on the border: both undefined; only the line-and-point one says so in its type.
    moveFree(c, 0.5, 0, 0);
    // C now lies on the x axis between a and b, so it no longer picks a side.
    EXPECT_FALSE(isDefined(abc));
    EXPECT_FALSE(isDefined(byLine));
    // The type alone does not tell whether a three-point half-plane is defined, so isDefined has
    // to be asked separately.
    EXPECT_EQ(subplaneType(byLine), 0);
    EXPECT_EQ(subplaneType(abc), DE_SUBPLANE_HALF_PLANE);
}

// The relation's answer rests on objects in common, not on measured positions.
TEST_F(HalfPlaneConstructionsTest, APlaneHoldsAHalfPlaneOnlyWithThreeCommonObjects)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    sDEObject* abc = construct(id::half_plane_by_three_points3, {a, b, c});
    sDEObject* throughABC = construct(id::plane_by_three_points3, {a, b, c});
    EXPECT_EQ(incidence(abc, throughABC), 1);

    // A line of no construction and C: the plane through them shares only those two.
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    // Both constructions lie in z = 0, so by position the plane does hold the half-plane. The
    // answer is still 0, because l and c make only two common objects.
    sDEObject* byLine = construct(id::half_plane_by_line_and_point3, {l, c});
    sDEObject* throughLC = construct(id::plane_by_line_and_point3, {l, c});
    ASSERT_TRUE(byLine && throughLC);
    EXPECT_EQ(incidence(byLine, throughLC), 0);
}

// A step answers 1 when the picks fit but more are needed, 2 when they are complete, and 0 or -1
// when they are not accepted.
TEST_F(HalfPlaneConstructionsTest, PickStepsTakeTheirObjectsAndShowTheBorder)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* d = point(0, 0, 1);
    sDEObject* threePoints = DECreateObject(id::half_plane_by_three_points3, document, nullptr);
    // The prompt is left as it was before the step when a step refuses.
    Step same = offer(threePoints, {a, a}, {.promptBefore = 5});
    EXPECT_EQ(same.answer, 0);
    EXPECT_EQ(same.prompt, 5);
    Step second = offer(threePoints, {a, b}, {.hover = true});
    EXPECT_EQ(second.answer, 1);
    EXPECT_EQ(second.prompt, prompt(L"hpbtp3_by_x_string"));
    // Two points already fix the border, so a hovering step offers it as a hint: two objects, the
    // first being the line's relation.
    ASSERT_EQ(second.hints.size(), 2u);
    EXPECT_GT(DEIsA(second.hints[0], id::line_by_two_points3), 0);
    EXPECT_EQ(offer(threePoints, {a, b, c}).answer, 2);
    EXPECT_EQ(offer(threePoints, {a, b, c, d}).answer, -1);

    sDEObject* byLine = DECreateObject(id::half_plane_by_line_and_point3, document, nullptr);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    // One row per set of picks. A null prompt means that the prompt is not checked, as in the
    // refused rows.
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
        std::size_t hints;
    };
    // The line and the point may come in either order, but two points or the same line twice are
    // refused. A segment stands in for its line and brings two hints, while a full line needs
    // none.
    const Case cases[] = {
        {{c}, 1, L"hpblap3_half_plane_by_x_string", 0},
        {{segment}, 1, L"hpblap3_half_plane_limited_by_x_string", 2},
        {{l}, 1, L"hpblap3_half_plane_limited_by_x_string", 0},
        {{l, c}, 2, L"hpblap3_and_by_x_string", 0},
        {{c, segment}, 2, L"hpblap3_and_limited_by_x_string", 2},
        {{c, d}, 0, nullptr, 0},
        {{l, l}, 0, nullptr, 0},
    };
    for (const Case& k : cases) {
        Step step = offer(byLine, k.picks, {.hover = true});
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        if (k.prompt) {
            EXPECT_EQ(step.prompt, prompt(k.prompt)) << k.prompt;
        }
        EXPECT_EQ(step.hints.size(), k.hints) << k.picks.size();
        if (k.hints) {
            // The first hint is the relation that derives the border line from the picked segment.
            EXPECT_GT(DEIsA(step.hints[0], id::line_of_subline3), 0);
        }
    }
}

} // namespace
} // namespace g3::test
