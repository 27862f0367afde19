// The points where lines and planes meet, the point of three numbers and the midpoints: what
// operate computes as the inputs move, when the point is undefined, and what the tools refuse.
#include "construction-fixture.h"

namespace g3::test {
namespace {

using PointConstructionsTest = ConstructionTest;

// Compares coordinate by coordinate within 1e-12. The label and the index in the message tell
// which check and which axis failed.
void expectAt(const std::array<double, 3>& p, std::array<double, 3> expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[i], expected[i], 1e-12) << what << " " << i;
}

TEST_F(PointConstructionsTest, ALineMeetsAPlaneOnlyWithinItsDrawnPart)
{
    sDEObject* ground = construct(id::plane_by_three_points3, {freePoint(0, 0, 0), freePoint(1, 0, 0), freePoint(0, 1, 0)});
    sDEObject* low = freePoint(0, 0, -1);
    sDEObject* high = freePoint(0, 0, 1);
    // Crosses z = 0 at the origin, while the segment above runs from height 1 to 2 on the same
    // axis and meets the ground just on its extension.
    sDEObject* through = construct(id::segment_by_two_points3, {low, high});
    sDEObject* above = construct(id::segment_by_two_points3, {freePoint(0, 0, 1), freePoint(0, 0, 2)});
    // Both pick orders must end in the same wiring, with the line in the line slot and the plane
    // in the plane slot, as the lookups below check.
    for (auto picks : {std::vector<sDEObject*>{through, ground}, std::vector<sDEObject*>{ground, through}}) {
        sDEObject* p = construct(id::point_by_line_and_plane3, picks);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(isDefined(p));
        expectAt(at(p), {0, 0, 0}, "through");
        sDEObject* r = DEGetControllingRelation(p);
        EXPECT_EQ(DELookupAttributeElement(r, id::in_line, 0, 0, 0), through);
        EXPECT_EQ(DELookupAttributeElement(r, id::in_plane, 0, 0, 0), ground);
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, ground), 1);
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, through), 1);
    }
    // The carrying line still meets the ground at the origin. The point is placed there but stays
    // undefined because the drawn part does not reach that far.
    sDEObject* short_ = construct(id::point_by_line_and_plane3, {above, ground});
    ASSERT_NE(short_, nullptr);
    EXPECT_FALSE(isDefined(short_));
    expectAt(at(short_), {0, 0, 0}, "computed all the same");

    // Two lines or two planes are refused.
    sDEObject* prototype = DECreateObject(id::point_by_line_and_plane3, document, nullptr);
    EXPECT_EQ(offer(prototype, {through, above}).answer, 0);
    EXPECT_EQ(offer(prototype, {ground, ground}).answer, 0);
    EXPECT_EQ(offer(prototype, {ground}).prompt, prompt(L"pblp3_intersection_of_x_string"));
}

TEST_F(PointConstructionsTest, TwoLinesMeetWhereTheyCrossOrInAPointBothWereMadeThrough)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    sDEObject* r = freePoint(2, 0, 0);
    // Both lines are the x axis, so the coordinates alone single out no crossing. They share p by
    // construction, and that is the answer.
    sDEObject* pq = construct(id::line_by_two_points3, {p, q});
    sDEObject* pr = construct(id::line_by_two_points3, {p, r});
    sDEObject* same = construct(id::point_by_two_coplanar_lines3, {pq, pr});
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(isDefined(same));
    expectAt(at(same), {0, 0, 0}, "common point");

    // This line runs along y at height 1 and the other is the x axis, so they neither meet nor are
    // parallel.
    sDEObject* skew = construct(id::point_by_two_coplanar_lines3, {line({0, 0, 1}, {0, 1, 1}), pq});
    ASSERT_NE(skew, nullptr);
    EXPECT_FALSE(isDefined(skew));

    // A segment whose ends come together stands for the point they meet in.
    sDEObject* a = freePoint(1, 0, 0);
    sDEObject* b = freePoint(1, 1, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    // The segment stands on the axis at x = 1 and touches it with its end a.
    sDEObject* crossing = construct(id::point_by_two_coplanar_lines3, {segment, pq});
    ASSERT_NE(crossing, nullptr);
    expectAt(at(crossing), {1, 0, 0}, "crossing");
    // The segment shrinks to (1, 0, 0), which still lies on the line, so the crossing stays
    // defined.
    moveFree(b, 1, 0, 0);
    EXPECT_TRUE(isDefined(crossing));
    expectAt(at(crossing), {1, 0, 0}, "shrunk on the axis");
    // After the first move the segment has length again, from (1, 1, 0) to (1, 0, 0). The second
    // shrinks it to (1, 1, 0), which is off the axis, so there is no crossing.
    moveFree(a, 1, 1, 0);
    moveFree(b, 1, 1, 0);
    EXPECT_FALSE(isDefined(crossing));

    sDEObject* prototype = DECreateObject(id::point_by_two_coplanar_lines3, document, nullptr);
    EXPECT_EQ(offer(prototype, {pq, pq}).answer, 0);
    EXPECT_EQ(offer(prototype, {p}).answer, 0);
}

TEST_F(PointConstructionsTest, ThreeNumbersMakeAPointWhileNoneIsInError)
{
    sDEObject* x = number(1);
    sDEObject* y = number(2);
    sDEObject* z = number(3);
    sDEObject* prototype = DECreateObject(id::point_by_three_numbers3, document, nullptr);
    EXPECT_EQ(offer(prototype, {x, y}).prompt, prompt(L"pbtn3_second_coord_x_string"));
    EXPECT_EQ(offer(prototype, {x, freePoint(0, 0, 0)}).answer, 0);
    sDEObject* p = construct(id::point_by_three_numbers3, {x, y, z});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(isDefined(p));
    expectAt(at(p), {1, 2, 3}, "numbers");
    // A status other than 0 counts as an error. The value of the number stays 2, so the status
    // alone makes the point undefined.
    int error = 3;
    DEProcessMessage(y, de::id::set_real_status, &error);
    DEProcessMessage(DEGetControllingRelation(p), de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(p));
}

// A number that answers without telling its status is not taken as sound, nor one whose kernel
// value is not plainly there.
TEST_F(PointConstructionsTest, ANumberMustSayItIsSoundAndHandOverItsValue)
{
    constexpr int quietReal = 7962;
    ASSERT_TRUE(registerScripted<quietReal>(de::id::real));
    // Captured by reference in the handle script below, so a later assignment changes the answer
    // without registering a new script.
    int handleAnswer = 1;
    // Answers 1 but leaves the status record untouched, which is the case the first expectation is
    // about.
    answer(quietReal, de::id::get_real_status, [](sDEObject*, void*) { return 1; });
    answer(quietReal, de::id::get_kernel_handle, [&](sDEObject* o, void* data) {
        // The base class does the real work and fills in the handle. Just the returned number is
        // replaced, and that when the base succeeded, so the value itself stays right.
        int base = scripted().bases.at(quietReal)(o, de::id::get_kernel_handle, data);
        return base == 1 ? handleAnswer : base;
    });
    // Builds a number of a given class, so that the scripted one and the plain ones get their
    // value and defined state in the same way.
    auto real = [&](int classId, double v) {
        sDEObject* x = DECreateObject(classId, document, nullptr);
        DEProcessMessage(x, de::id::engine_message_2146, &v);
        DESetObjectStateBits(x, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return x;
    };
    sDEObject* quiet = real(quietReal, 2);
    sDEObject* p = construct(id::point_by_three_numbers3, {real(de::id::real, 1), quiet, real(de::id::real, 3)});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(isDefined(p)) << "no status told";

    // The status 0 is now written out, and the same value is accepted.
    answer(quietReal, de::id::get_real_status, [](sDEObject*, void* data) {
        *static_cast<int*>(data) = 0;
        return 1;
    });
    // Changing a script changes no input of the relation, so operate is sent by hand each time.
    sDEObject* r = DEGetControllingRelation(p);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_TRUE(isDefined(p));
    expectAt(at(p), {1, 2, 3}, "sound");
    // The handle is still filled in correctly, but an answer of 2 is not taken for a success.
    handleAnswer = 2;
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(p)) << "a handle answered with 2";
}

TEST_F(PointConstructionsTest, ThreePlanesMustBeThreeDifferentPlanes)
{
    // The planes are z = 0, x = 1 and y = 2, which meet in (1, 2, 0).
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* wall = plane(1, 0, 0, -1);
    sDEObject* side = plane(0, 1, 0, -2);
    sDEObject* p = construct(id::point_by_three_planes3, {ground, wall, side});
    ASSERT_NE(p, nullptr);
    expectAt(at(p), {1, 2, 0}, "three planes");
    sDEObject* r = DEGetControllingRelation(p);
    // The same planes in another order make the same point by construction.
    sDEObject* again = construct(id::point_by_three_planes3, {side, ground, wall});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, again), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, wall), 1);

    sDEObject* prototype = DECreateObject(id::point_by_three_planes3, document, nullptr);
    EXPECT_EQ(offer(prototype, {ground, ground}).answer, 0);
    // Its coefficients are twice those of ground. They describe the same plane, so the comparison
    // goes by the plane and not by the object or its numbers.
    EXPECT_EQ(offer(prototype, {ground, plane(0, 0, 2, 0)}).answer, 0) << "equal planes";
    EXPECT_EQ(offer(prototype, {ground, wall}).answer, 1);
    EXPECT_EQ(offer(prototype, {ground, wall}).prompt, prompt(L"pbtp3_with_x_string"));
}

TEST_F(PointConstructionsTest, TheMiddleOfASegmentOrAVector)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 4, 6);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* m = construct(id::point_middle_of_segment3, {segment});
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(isDefined(m));
    expectAt(at(m), {1, 2, 3}, "middle");
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(m), de::id::is_incident_to, segment), 1);
    // The middle moves along with b: halfway between (0, 0, 0) and (2, 0, 0) is (1, 0, 0).
    moveFree(b, 2, 0, 0);
    expectAt(at(m), {1, 0, 0}, "followed");

    // A vector that shrinks to nothing keeps its start as its middle.
    sDEObject* o = freePoint(1, 1, 1);
    sDEObject* tip = freePoint(3, 1, 1);
    sDEObject* vector = construct(id::vector_by_two_points3, {o, tip});
    sDEObject* mv = construct(id::point_middle_of_segment3, {vector});
    ASSERT_NE(mv, nullptr);
    expectAt(at(mv), {2, 1, 1}, "vector");
    // The tip lands on the start, so the length is 0 and the middle is (1, 1, 1). The existing
    // construction carries on, although the tool refuses this same vector as a new pick below.
    moveFree(tip, 1, 1, 1);
    EXPECT_TRUE(isDefined(mv));
    expectAt(at(mv), {1, 1, 1}, "zero vector");

    sDEObject* prototype = DECreateObject(id::point_middle_of_segment3, document, nullptr);
    sDEObject* c = freePoint(5, 5, 5);
    sDEObject* d = freePoint(6, 5, 5);
    sDEObject* e = freePoint(7, 7, 7);
    sDEObject* f = freePoint(8, 7, 7);
    // Made from two distinct points and then shrunk by moving f onto e, which yields a segment of
    // length 0 to offer.
    sDEObject* collapsed = construct(id::segment_by_two_points3, {e, f});
    moveFree(f, 7, 7, 7);
    // The vector in this list has length 0 by now. What the four have in common is that none has
    // two distinct ends to halve.
    const std::vector<sDEObject*> refused = {construct(id::ray_by_two_points3, {c, d}), line({0, 0, 0}, {1, 0, 0}), vector,
                                             collapsed};
    for (sDEObject* pick : refused)
        EXPECT_EQ(offer(prototype, {pick}).answer, 0);
    EXPECT_EQ(offer(prototype, {segment}).prompt, prompt(L"pmos3_middle_of_x_string"));
}

// Neither a segment nor a vector, as a stored document can present it: the middle is undefined
// and its observers hear of it, not left defined at its old place.
TEST_F(PointConstructionsTest, AMiddleOfAnInputThatIsNoLongerASegmentIsUndefined)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* m = construct(id::point_middle_of_segment3, {segment});
    ASSERT_TRUE(m && isDefined(m));
    sDEObject* ray = construct(id::ray_by_two_points3, {a, b});
    sDEObject* r = DEGetControllingRelation(m);
    // Puts the ray into the slot directly, because the tool would refuse it as a pick.
    DESetAttribute(r, id::in_subline, 1, &ray);
    sDEObject* watcher = observerOf(m);
    // Clears what the setup has scheduled, so that the watcher's schedule checked at the end comes
    // from the operate that follows.
    DEProcessTasks(0);
    // Operate answers 1 even though the point becomes undefined: losing the state is a result to
    // pass on, not a failure.
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(m));
    EXPECT_TRUE(DEOperateScheduled(watcher));
}

TEST_F(PointConstructionsTest, TheMiddleOfTwoPoints)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* prototype = DECreateObject(id::point_middle_of_two_points3, document, nullptr);
    EXPECT_EQ(offer(prototype, {a, a}).answer, 0);
    EXPECT_EQ(offer(prototype, {a, freePoint(0, 0, 0)}).answer, 0) << "the same place";
    sDEObject* m = construct(id::point_middle_of_two_points3, {a, b});
    ASSERT_NE(m, nullptr);
    expectAt(at(m), {1, 0, 0}, "middle");
    sDEObject* r = DEGetControllingRelation(m);
    // The line does run through the middle, but the relation does not claim it, whereas the middle
    // of the same points in reverse order is recognized.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::line_by_two_points3, {a, b})), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::point_middle_of_two_points3, {b, a})), 1);
}

} // namespace
} // namespace g3::test
