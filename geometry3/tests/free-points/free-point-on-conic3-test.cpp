// The free point on a conic or a circle arc: placed by a pick ray and by coordinates, kept at its
// place on an arc whose points move, dragged, moved within the conic's plane, animated on
// circles and arcs, created by a pick step and by a pick on its support, written and read.
#include "free-points/free-point-fixture.h"

#include <cmath>
#include <limits>

namespace g3::test {
namespace {

// The half circle from (1, 0, 0) through (0, 1, 0) to (-1, 0, 0).
constexpr const wchar_t* kHalfCircle = L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)";
// Cosine and sine of 45 degrees, so (kHalf, kHalf, 0) lies on the unit circle: 0.5 + 0.5 = 1.
const double kHalf = std::sqrt(0.5);

// Binds the shared fixture to this relation class and its in_conic attribute. Sending a place or a
// drag does not refresh the point; expectAt() and angle() do, since both go through defined(),
// which runs operate.
class FreePointOnConicTest : public FreePointTest {
protected:
    FreePointOnConicTest()
        : FreePointTest(id::free_point_on_conic3, id::in_conic)
    {
    }

    // The text gives start, a point in between and end. The arc goes into the same in_conic
    // attribute as a whole conic, so freePoint() serves both.
    sDEObject* arc(const wchar_t* points) { return make(id::subconic3, points); }

    // Changes the arc in place, so relations on it keep their support. They show the new shape
    // once operate runs again, as in expectAt().
    void reshape(sDEObject* subconic, const wchar_t* points)
    {
        DEElement value{de::id::value, points};
        ASSERT_EQ(DEProcessMessage(subconic, de::id::parse_element, &value), 1);
    }

    // The ellipse x²/4 + y² = 1 in z = 0.
    sDEObject* ellipse()
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        DEConic3Info info{};
        DEProcessMessage(c, id::get_conic3_info, &info);
        // Five points fix a conic; the four ends of the axes alone would leave a whole family of
        // them. The fifth is on the ellipse because (2 * kHalf)² / 4 + kHalf² = 0.5 + 0.5 = 1.
        const double xy[5][2] = {{2, 0}, {-2, 0}, {0, 1}, {0, -1}, {2 * kHalf, kHalf}};
        sMKPoint3* p[5];
        for (int i = 0; i < 5; ++i)
            p[i] = pointHandle(point(xy[i][0], xy[i][1], 0));
        EXPECT_EQ(mk->GetConicByFiveCoplanarPoints3(p[0], p[1], p[2], p[3], p[4], info.conic), 1);
        // The plane is derived from the conic, so it can be filled in only once the five points
        // have given one.
        mk->GetPlaneOfConic3(info.conic, info.plane);
        info.type = DE_CONIC_ELLIPSE;
        DEProcessMessage(c, id::set_conic3_info, &info);
        // No relation computes this conic, so the test marks it defined itself; a point on an
        // undefined support would stay undefined.
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }

    // Measured about the origin in the plane z = 0, so it suits supports centred there. The result
    // lies between -π and π and jumps when the point crosses the negative x axis.
    double angle(sDEObject* relation)
    {
        EXPECT_TRUE(defined(relation));
        const auto h = coordinates(output(relation));
        return std::atan2(h[1] / h[3], h[0] / h[3]);
    }
};

TEST_F(FreePointOnConicTest, PicksAndCoordinatesPlaceThePointOnTheCircle)
{
    sDEObject* relation = freePoint(circle({0, 0, 0}, 1));
    // The ray meets the plane at (2, 0, 0), off the circle, and the point goes to the nearest
    // place on it, (1, 0, 0).
    EXPECT_EQ(place(relation, {{2, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {1, 0, 0});
    // Behind the eye and too far: refused, and the point stays.
    EXPECT_EQ(place(relation, {{0, 2, 5}, {0, 0, 1}}), 0);
    EXPECT_EQ(place(relation, {{0, 2, 2000}, {0, 0, -1}}), 0);
    expectAt(relation, {1, 0, 0}, "refused picks move nothing");

    // Coordinates are projected in the same way: (0, 3, 0) goes to (0, 1, 0).
    EXPECT_EQ(placeAt(relation, {0, 3, 0, 1}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {0, 1, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(placeAt(relation, {nan, 0, 0, 1}), 0);
    EXPECT_EQ(place(relation, {{nan, 0, 5}, {0, 0, -1}}), 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_coordinates, nullptr), 0);
    expectAt(relation, {0, 1, 0}, "not finite");
    // On an undefined support the point is undefined, whatever the support still holds; a pick
    // places it all the same, and it is there once the support is defined again.
    sDEObject* support = DEGetAttributeElement(relation, id::in_conic, 0);
    // The mask names the defined bit and the value 0 clears it, while the circle's geometry stays
    // in the object.
    DESetObjectStateBits(support, DE_STATE_DEFINED, 0);
    EXPECT_FALSE(defined(relation)) << "on an undefined circle";
    EXPECT_EQ(place(relation, {{2, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_FALSE(defined(relation)) << "placed on an undefined circle";
    DESetObjectStateBits(support, DE_STATE_DEFINED, DE_STATE_DEFINED);
    expectAt(relation, {1, 0, 0}, "placed while the circle was undefined");
    DESetObjectStateBits(support, DE_STATE_DEFINED, 0);
    EXPECT_EQ(placeAt(relation, {0, 3, 0, 1}), 1);
    DESetObjectStateBits(support, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // A conic that was never computed places nothing and gives no point.
    sDEObject* onEmpty = freePoint(DECreateObject(id::conic3, document, nullptr));
    EXPECT_EQ(place(onEmpty, {{2, 0, 5}, {0, 0, -1}}), 0);
    EXPECT_EQ(placeAt(onEmpty, {1, 0, 0, 1}), 0);
    EXPECT_FALSE(defined(onEmpty));
    // Everything refused so far is normal input for the tools, so it must not have put an error on
    // the console.
    EXPECT_EQ(console.errors(), std::vector<std::wstring>{});

    // Typed coordinates and translations are not this point's: the base answers them.
    EXPECT_EQ(DEProcessMessage(relation, id::query_set_affine_double_coordinates_target, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(relation, id::query_can_be_locus_driver, nullptr), 0);

    sDEObject* unsupported = freePoint(nullptr);
    EXPECT_EQ(place(unsupported, {{2, 0, 5}, {0, 0, -1}}), 0);
    EXPECT_EQ(placeAt(unsupported, {1, 0, 0, 1}), 0);
    EXPECT_FALSE(defined(unsupported));
    // Without a support the question has no answer, hence -1; with one the answer is 1 or 0.
    EXPECT_EQ(DEProcessMessage(unsupported, de::id::is_incident_to, point(0, 0, 0)), -1);
}

TEST_F(FreePointOnConicTest, APointOnAnArcKeepsItsPlaceOnTheArcAndIsWrittenByIt)
{
    sDEObject* support = arc(kHalfCircle);
    sDEObject* relation = freePoint(support);
    EXPECT_EQ(place(relation, {{0, 1, 5}, {0, 0, -1}}), 1);
    expectAt(relation, {0, 1, 0});

    reshape(support, L"(0,-1,0,1)(0,1,0,1)(-1,0,0,1)");
    // The point was halfway along the arc from 0 to 180 degrees. The new arc runs from -90 to 180,
    // a sweep of 270, and halfway is -90 + 135 = 45 degrees.
    expectAt(relation, {kHalf, kHalf, 0}, "the start moved");

    const auto elements = written(relation);
    ASSERT_EQ(elements.size(), 1u);
    // On an arc the place is saved as arc_position; on a whole conic it is saved as position.
    EXPECT_EQ(elements[0].first, id::arc_position);
    sDEObject* again = freePoint(support);
    DEElement read{id::arc_position, elements[0].second.c_str()};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &read), 1);
    expectAt(again, {kHalf, kHalf, 0}, "read back");
    DEElement unreadable{id::arc_position, L"(what"};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadable), 0);

    // Dragged past an end, the point stays on that end; coordinates project onto the arc.
    reshape(support, kHalfCircle);
    // Here a kind 5 step works without a kind 4 before it, as this relation needs no drag record.
    // The hit (0.5, -2) is about 2.06 from the start of the arc and 2.5 from its end, so the start
    // wins.
    EXPECT_EQ(dragStep(relation, 5, {{0.5, -2, 5}, {0, 0, -1}}), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {1, 0, 0}, "past the start");
    // On the full circle the nearest place would lie just below (-1, 0, 0), beyond the arc's end,
    // so the end itself is taken.
    EXPECT_EQ(placeAt(relation, {-3, -0.1, 0, 1}), 1);
    expectAt(relation, {-1, 0, 0}, "projected on the end");

    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 0) << "an arc is no conic3";
}

TEST_F(FreePointOnConicTest, APointOnAWholeConicMovesWithinItsPlaneAndIsWrittenByItsConicParameter)
{
    sDEObject* relation = freePoint(circle({0, 0, 0}, 1));
    ASSERT_EQ(placeAt(relation, {1, 1, 0, 1}), 1);
    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 1);
    // Kind 2 comes with two direction vectors in q.v, at 0 to 2 and 3 to 5, that span the plane
    // the point may move in.
    EXPECT_EQ(q.kind, 2);
    EXPECT_EQ(q.object, output(relation));
    for (int v : {0, 3}) {
        EXPECT_NEAR(std::hypot(q.v[v], q.v[v + 1], q.v[v + 2]), 1, 1e-12);
        EXPECT_NEAR(q.v[v + 2], 0, 1e-12) << "perpendicular to the normal (0, 0, 1)";
    }
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, nullptr), 0);

    const auto elements = written(relation);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].first, id::position);
    // Shares the first point's conic, because the saved parameter has a meaning only relative to
    // the conic it was taken on.
    sDEObject* again = freePoint(DEGetAttributeElement(relation, id::in_conic, 0));
    DEElement read{id::position, elements[0].second.c_str()};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &read), 1);
    expectAt(again, {kHalf, kHalf, 0});
    DEElement unreadable{id::position, L"(what"};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadable), 0);

    sDEObject* copy = freePoint(nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, relation), 1);
    // Both points now sit at 45 degrees on the same circle and are still not equivalent: each can
    // be moved on its own.
    sDEObject* pair[2] = {relation, again};
    EXPECT_EQ(DEProcessMessage(relation, de::id::are_objects_equivalent, pair), 0);
}

TEST_F(FreePointOnConicTest, DragsAndTheFixedAnswers)
{
    sDEObject* relation = freePoint(circle({0, 0, 0}, 1));
    ASSERT_EQ(placeAt(relation, {1, 0, 0, 1}), 1);
    EXPECT_EQ(dragStep(relation, 4, {{0, 2, 5}, {0, 0, -1}}), 1);
    EXPECT_EQ(dragStep(relation, 6, {{0, 2, 5}, {0, 0, -1}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    // Taken before the refused step, so the comparison covers the saved parameter as well as the
    // point's position.
    const auto before = written(relation);
    EXPECT_EQ(dragStep(relation, 5, {{0, 2, 5}, {0, 0, 1}}), 0);
    EXPECT_FALSE(DEOperateScheduled(relation)) << "a refused step schedules nothing";
    EXPECT_EQ(written(relation), before) << "a refused step leaves the place that is saved";
    EXPECT_EQ(dragStep(relation, 5, {{0, 2, 5}, {0, 0, -1}}), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {0, 1, 0});
    // A kind of event the relation does not handle is answered with 0.
    EXPECT_EQ(dragStep(relation, 9, {{0, 2, 5}, {0, 0, -1}}), 0);

    EXPECT_EQ(DEProcessMessage(relation, de::id::get_constructor_flags, nullptr), 1025);
    EXPECT_EQ(DEProcessMessage(relation, de::id::get_manipulation_flags, nullptr), 2);
    EXPECT_EQ(DEProcessMessage(relation, id::query_accept_locked_bit, nullptr), 1);
    sDEObject* support = DEGetAttributeElement(relation, id::in_conic, 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, support), 1);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, point(9, 9, 9)), 0);
}

TEST_F(FreePointOnConicTest, AnAnimatedPointTurnsOnACircleRunsBackAndForthOnAnArcAndRefusesAnEllipse)
{
    sDEObject* onCircle = freePoint(circle({0, 0, 0}, 1));
    ASSERT_EQ(placeAt(onCircle, {1, 0, 0, 1}), 1);
    ASSERT_TRUE(defined(onCircle));
    useTestClock(1000);
    // The record lives in the caller and is passed to each step, which reads and updates its
    // lastStepTime and reverse.
    DEAnimationData ad{true, 1.0, 0, false, 0, true};
    EXPECT_EQ(DEProcessMessage(onCircle, de::id::animation_step, &ad), 1);
    EXPECT_EQ(ad.lastStepTime, 1000);
    // Read after the step that stamped the clock, so the eight steps below are measured from here.
    const double first = angle(onCircle);
    double travelled = 0;
    for (int step = 1; step <= 8; ++step) {
        // Each step lets 1000 ms pass at speed 1.0, which is one unit of length and on a circle of
        // radius 1 one radian.
        testClock = 1000 + 1000 * step;
        EXPECT_EQ(DEProcessMessage(onCircle, de::id::animation_step, &ad), 1);
        EXPECT_TRUE(DEOperateScheduled(onCircle));
        DEProcessTasks(0);
        travelled = angle(onCircle) - first;
        EXPECT_FALSE(ad.reverse) << "a circle has no end";
    }
    // Eight unit lengths on the unit circle: once round and 8 - 2π further, one way.
    EXPECT_NEAR(std::remainder(std::fabs(travelled) - 8, 2 * M_PI), 0, 1e-6);

    sDEObject* onArc = freePoint(arc(kHalfCircle));
    ASSERT_EQ(place(onArc, {{0, 1, 5}, {0, 0, -1}}), 1);
    ASSERT_TRUE(defined(onArc));
    DEAnimationData there{true, 1.0, 0, false, 0, true};
    testClock = 0;
    DEProcessMessage(onArc, de::id::animation_step, &there);
    bool turned = false;
    // The point starts in the middle, π/2 or about 1.57 from either end, so six units of travel
    // must reach an end.
    for (int step = 1; step <= 6; ++step) {
        testClock = 1000 * step;
        ASSERT_EQ(DEProcessMessage(onArc, de::id::animation_step, &there), 1);
        DEProcessTasks(0);
        const double a = angle(onArc);
        EXPECT_GE(a, -1e-9) << "stays on the upper half";
        EXPECT_LE(a, M_PI + 1e-9);
        // Latched, because reverse can flip back: turns fall after about 1.57 and 4.71 units, and
        // the last step alone might not show one.
        turned = turned || there.reverse;
    }
    EXPECT_TRUE(turned);

    sDEObject* onEllipse = freePoint(ellipse());
    ASSERT_EQ(placeAt(onEllipse, {2, 0, 0, 1}), 1);
    ASSERT_TRUE(defined(onEllipse));
    DEAnimationData refused{true, 1.0, 0, false, 500, false};
    EXPECT_EQ(DEProcessMessage(onEllipse, de::id::animation_step, &refused), -1);
    // A refused step must not stamp the time, so the record keeps its 500.
    EXPECT_EQ(refused.lastStepTime, 500);

    DEAnimationData otherUnit = ad;
    otherUnit.animationSpeedUnit = 1;
    EXPECT_EQ(DEProcessMessage(onCircle, de::id::animation_step, &otherUnit), 0);
    EXPECT_TRUE(console.reported(L"src/free-point-on-conic3", L"ad->animationSpeedUnit==DE_ANIMATION_SPEED_UNIT_CM_PER_SEC"));
}

TEST_F(FreePointOnConicTest, APickStepMakesARelationAndItsPointOnTheConicItself)
{
    const int promptKey = DEGetStringIndex(L"fpoc3_point_on_x_string", 1);
    sDEObject* c = circle({0, 0, 0}, 1);
    const Ray down{{2, 0, 5}, {0, 0, -1}};
    // With nothing picked the tool waits, answer 1, and the prompt is the class id. The free point
    // in space answers 0 in cases where it does not apply.
    PickStep waiting = offer({}, &down);
    EXPECT_EQ(waiting.answer, 1);
    EXPECT_EQ(waiting.prompt, id::free_point_on_conic3);

    PickStep made = offer({c}, &down);
    EXPECT_EQ(made.answer, 2);
    EXPECT_EQ(made.prompt, promptKey);
    ASSERT_EQ(made.created.size(), 2u);
    EXPECT_GT(DEIsA(made.created[0], id::free_point_on_conic3), 0);
    EXPECT_GT(DEIsA(made.created[1], id::point3), 0);
    // The step hands over relation and point attached but the test sends the linking message
    // itself, as freePoint() does.
    DEProcessMessage(made.created[0], de::id::link_attributes, nullptr);
    expectAt(made.created[0], {1, 0, 0});

    const Ray up{{2, 0, 5}, {0, 0, 1}};
    EXPECT_EQ(offer({c}, &up).answer, 2) << "made even when the ray places nothing";
    EXPECT_EQ(offer({c}, nullptr).answer, 0);
    EXPECT_EQ(offer({arc(kHalfCircle)}, &down).answer, 2);
    // The reference leads to the very circle accepted above, so the refusal comes from the class
    // of the picked object and not from its target.
    sDEObject* reference = DECreateObject(de::id::reference, document, nullptr);
    DESetAttribute(reference, de::id::reference_target, 1, &c);
    EXPECT_EQ(offer({reference}, &down).answer, 0) << "the picked object itself must be a conic";
    EXPECT_EQ(offer({point(1, 0, 0)}, &down).answer, 0);
}

TEST_F(FreePointOnConicTest, APickOnACircleMakesAPlacedDefinedPointAndTwoPicksMakeTwo)
{
    sDEObject* c = circle({0, 0, 0}, 1);
    DEPickInfo pick{};
    DEPickVector pv = pickVector({{2, 0, 5}, {0, 0, -1}});
    pv.n = pv.nMax = 1;
    // The pick vector points at the local pick, so resetting pick in the loop also resets what the
    // message sees.
    pv.entries = &pick;
    std::vector<sDEObject*> points;
    for (int i = 0; i < 2; ++i) {
        // Clears implicit[0] from the round before; otherwise the null check below could pass on
        // the old point.
        pick = DEPickInfo{};
        pick.kind = 16;
        pick.objects[0] = c;
        DECreateImplicitObjects cio{&pv, 0, document};
        EXPECT_EQ(DEProcessMessage(c, de::id::create_implicit_objects, &cio), 1);
        ASSERT_NE(pick.implicit[0], nullptr);
        // Read without running operate here, so the message itself must have left the point
        // computed.
        const auto h = coordinates(pick.implicit[0]);
        EXPECT_NEAR(h[0] / h[3], 1, 1e-9);
        points.push_back(pick.implicit[0]);
    }
    // The same pick at the same place still gives a new object, as two free points may later move
    // apart.
    EXPECT_NE(points[0], points[1]);
}

TEST_F(FreePointOnConicTest, TextFieldsNameTheSupport)
{
    addString(L"fpox3_description_string", L"Point on ${0}");
    addString(L"free_point_on_circle3_implicit_string", L"Point on a circle");
    addString(L"free_point_on_circle_arc3_implicit_string", L"Point on an arc");
    int answer = 0;
    // The wording depends on the kind of support: a circle and an arc each have their own string.
    EXPECT_EQ(textField(freePoint(circle({0, 0, 0}, 1)), L"implicit_def", &answer), L"Point on a circle");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(textField(freePoint(arc(kHalfCircle)), L"implicit_def", &answer), L"Point on an arc");
    const std::wstring desc = textField(freePoint(arc(kHalfCircle)), L"desc", &answer);
    EXPECT_EQ(answer, 1);
    // Searching backwards from position 0 tests for a prefix; how the support is named after it is
    // left open.
    EXPECT_EQ(desc.rfind(L"Point on ", 0), 0u);
    // With no support there is nothing to name, so the field is refused with 0 and the returned
    // text is ignored.
    textField(freePoint(nullptr), L"implicit_def", &answer);
    EXPECT_EQ(answer, 0);
}

} // namespace
} // namespace g3::test
