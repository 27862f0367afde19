// The free point on a line, a segment, a ray or a vector: placed by a pick ray and by coordinates,
// moved by a delta, dragged, typed, animated along its segment, driven as a locus, created by a
// pick step and by a pick on its support, written and read.
#include "geometry3-fixture.h"

#include <cmath>
#include <limits>

namespace g3::test {
namespace {

struct Ray {
    std::array<double, 3> origin;
    std::array<double, 3> direction;
};

// The result starts zeroed, so only the ray is filled in. A plain DEPickVector{} has hasRay false,
// and tests below use that as the pick without a ray.
DEPickVector pickVector(const Ray& ray)
{
    DEPickVector pv{};
    pv.hasRay = true;
    std::copy(ray.origin.begin(), ray.origin.end(), pv.origin);
    std::copy(ray.direction.begin(), ray.direction.end(), pv.direction);
    return pv;
}

// Milliseconds. The time source installed by useTestClock gets no data pointer and reads this
// variable, so a test advances time by assigning to it.
double testClock = 0;

class FreePointOnLineTest : public ModuleTest {
protected:
    // The time source is process-wide, so it is taken out before the base class tears down;
    // otherwise a later test would run on the stopped clock.
    void TearDown() override
    {
        DESetTimeSource(nullptr, nullptr);
        ModuleTest::TearDown();
    }

    // A segment from its two ends, written one after the other as homogeneous points:
    // "(0,0,0,1)(4,0,0,1)" runs along the x axis from 0 to 4.
    sDEObject* subline(const wchar_t* ends)
    {
        sDEObject* s = DECreateObject(id::subline3, document, nullptr);
        DEElement value{de::id::value, ends};
        EXPECT_EQ(DEProcessMessage(s, de::id::parse_element, &value), 1) << ends;
        return s;
    }

    // A free vector of the components at the origin o (homogeneous).
    sDEObject* vector(const wchar_t* value, const wchar_t* o)
    {
        sDEObject* v = DECreateObject(id::vector3, document, nullptr);
        DEElement element{de::id::value, value};
        DEElement origin{id::origin, o};
        EXPECT_EQ(DEProcessMessage(v, de::id::parse_element, &element), 1) << value;
        EXPECT_EQ(DEProcessMessage(v, de::id::parse_element, &origin), 1) << o;
        return v;
    }

    // A relation on the support and its point, linked as the tools leave them.
    sDEObject* freePoint(sDEObject* support)
    {
        // The attributes are set before link_attributes is sent, because linking works on what
        // they hold. The point is neither placed nor computed here: a test places it, then
        // operates the relation through position() or the scheduler.
        sDEObject* relation = DECreateObject(id::free_point_on_line3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(relation, id::in_line, 1, &support);
        DESetAttribute(relation, id::out_point, 1, &p);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        return relation;
    }

    // Gives the relation's own answer, 1 for a ray it took and 0 for one it refused. Nothing is
    // operated, so a test can look at the schedule before expectAt computes the point.
    int place(sDEObject* relation, const Ray& ray)
    {
        DEPickVector pv = pickVector(ray);
        return DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv);
    }

    // Homogeneous coordinates with the weight last: {-2, 4, 8, 2} means the affine place (-1, 2,
    // 4).
    int placeAt(sDEObject* relation, std::array<double, 4> xyzw)
    {
        return DEProcessMessage(relation, de::id::set_position_from_coordinates, xyzw.data());
    }

    sDEObject* output(sDEObject* relation) { return DEGetAttributeElement(relation, id::out_point, 0); }

    // Operates the relation directly instead of running scheduled tasks, so it shows a stored
    // position even when nothing was scheduled. It expects a defined output, so a test of an
    // undefined point has to send operate itself.
    std::array<double, 3> position(sDEObject* relation)
    {
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
        sDEObject* p = output(relation);
        EXPECT_GT(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        const auto h = coordinates(p);
        // The output is homogeneous and its weight need not be 1, so each coordinate is divided by
        // it.
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    // Operates the relation by way of position(), so any check of DEOperateScheduled belongs
    // before this call.
    void expectAt(sDEObject* relation, std::array<double, 3> expected, const char* what = "")
    {
        const auto xyz = position(relation);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << what << " coordinate " << i;
    }

    // Sends one drag event to the relation, with the output point as the dragged object. In the
    // tests kind 4 begins a drag, 5 is a move and 6 ends it. The pick vector and the event live on
    // this stack frame and serve this one message only.
    int dragStep(sDEObject* relation, int kind, const Ray& ray)
    {
        DEPickVector pv = pickVector(ray);
        DEInputEvent event{};
        event.kind = kind;
        event.pickVector = &pv;
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.object = output(relation);
        pmi.owner = document;
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    }

    // The text and the message's answer are handed back separately, because a test may need to see
    // the answer 0 whatever was written.
    std::wstring textField(sDEObject* relation, const wchar_t* name, int* answer)
    {
        std::wstring text;
        // The stream hands its data pointer, here the address of text, back to the callback, which
        // appends each piece; the field may therefore arrive in several writes.
        sDEOutStream out{[](void* data, const wchar_t* s, int n) { static_cast<std::wstring*>(data)->append(s, n); },
                         &text};
        DEGetTextField gtf{};
        gtf.name = name;
        gtf.out = &out;
        *answer = DEProcessMessage(relation, de::id::get_text_field, &gtf);
        return text;
    }

    // Sets the time before installing the source, so the first reading is already ms. Later steps
    // assign testClock directly.
    void useTestClock(double ms)
    {
        testClock = ms;
        DESetTimeSource([](void*) { return testClock; }, nullptr);
    }
};

TEST_F(FreePointOnLineTest, CoordinatesAndPickRaysPlaceThePointOnItsSegmentWithoutScheduling)
{
    sDEObject* relation = freePoint(subline(L"(0,0,0,1)(4,0,0,1)"));
    struct Case {
        const char* what;
        std::array<double, 4> xyzw;
        std::array<double, 3> at;
    };
    // The place is projected onto the x axis and then held between the ends 0 and 4. The second
    // case projects to 9 and stops at 4; the third is (-1, 2, 4) after division by its weight 2,
    // projects to -1 and stops at 0.
    const Case cases[] = {
        {"projected", {2, 3, 0, 1}, {2, 0, 0}},
        {"beyond the second end", {9, 1, 0, 1}, {4, 0, 0}},
        {"homogeneous", {-2, 4, 8, 2}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeAt(relation, c.xyzw), 1) << c.what;
        EXPECT_FALSE(DEOperateScheduled(relation)) << c.what;
        expectAt(relation, c.at, c.what);
    }

    // The ray goes down from (1, 5, 0) and meets the segment at (1, 0, 0), ahead of its origin.
    EXPECT_EQ(place(relation, {{1, 5, 0}, {0, -1, 0}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {1, 0, 0});
    // Behind the eye, and more than 1000 lengths away: refused, and the point stays (a refused
    // pick moves nothing, so nothing out of reach is written or shown later).
    EXPECT_EQ(place(relation, {{3, 5, 0}, {0, 1, 0}}), 0);
    expectAt(relation, {1, 0, 0}, "behind");
    // The direction has length 1, so the segment lies 2000 of its lengths down the ray.
    EXPECT_EQ(place(relation, {{3, 2000, 0}, {0, -1, 0}}), 0);
    expectAt(relation, {1, 0, 0}, "far");
    DEPickVector noRay{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &noRay), 0);

    // An undefined support takes no pick or coordinates, and the point on it is undefined: what
    // the support still holds is not read. Defined again, it carries the point where it was.
    sDEObject* support = DEGetAttributeElement(relation, id::in_line, 0);
    DESetObjectStateBits(support, DE_STATE_DEFINED, 0);
    EXPECT_EQ(place(relation, {{3, 5, 0}, {0, -1, 0}}), 0);
    EXPECT_EQ(placeAt(relation, {3, 0, 0, 1}), 0);
    // Operate still answers 1 on an undefined support; the outcome shows only in the cleared state
    // bit of the output. position() would fail here, as it expects a defined point.
    EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
    EXPECT_EQ(DECheckObjectStateBits(output(relation), DE_STATE_DEFINED, DE_STATE_DEFINED), 0) << "on an undefined segment";
    DESetObjectStateBits(support, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // No new placement was made, so x = 1 comes from the position the relation kept while its
    // support was undefined.
    expectAt(relation, {1, 0, 0}, "on the segment again");

    // Numbers that are not finite never reach the kernel.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(placeAt(relation, {nan, 0, 0, 1}), 0);
    EXPECT_EQ(place(relation, {{inf, 5, 0}, {0, -1, 0}}), 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_coordinates, nullptr), 0);
    expectAt(relation, {1, 0, 0}, "not finite");
}

// With no direction to move in, each placement and the translation answer 0, yet operate still
// gives a defined point: the common end of the segment, or the origin of the null vector.
TEST_F(FreePointOnLineTest, ACollapsedSegmentOrNullVectorHoldsThePointOnItsOnePlace)
{
    sDEObject* onPoint = freePoint(subline(L"(1,1,1,1)(1,1,1,1)"));
    // This ray passes exactly through (1, 1, 1) and is refused all the same, so the refusal comes
    // from the support and not from a miss.
    EXPECT_EQ(place(onPoint, {{1, 5, 1}, {0, -1, 0}}), 0);
    EXPECT_EQ(placeAt(onPoint, {2, 3, 0, 1}), 0);
    const double delta[3] = {1, 0, 0};
    EXPECT_EQ(DEProcessMessage(onPoint, de::id::translate, const_cast<double*>(delta)), 0);
    expectAt(onPoint, {1, 1, 1});

    // A construction whose two points coincide types its vector as null.
    sDEObject* nullVector = vector(L"(0,0,0)", L"(2,3,4,1)");
    // The type is set by its own message, in addition to the zero components.
    int nullType = DE_SUBLINE_NULL_VECTOR;
    ASSERT_EQ(DEProcessMessage(nullVector, id::set_vector3_type, &nullType), 1);
    sDEObject* onNull = freePoint(nullVector);
    EXPECT_EQ(place(onNull, {{1, 5, 0}, {0, -1, 0}}), 0);
    expectAt(onNull, {2, 3, 4});
}

TEST_F(FreePointOnLineTest, TranslateFollowsTheDeltaAlongTheLineOnly)
{
    sDEObject* relation = freePoint(line({0, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(placeAt(relation, {2, 0, 0, 1}), 1);
    struct Case {
        std::array<double, 3> delta;
        double x;
    };
    // The cases build on each other, starting from x = 2: +1 gives 3, a delta along z and a zero
    // delta leave 3, -1 gives 2. The last delta of 1e-7 is below the tolerance of 1e-6, so that
    // case checks that a tiny move is accepted and scheduled, not how far it goes.
    const Case cases[] = {{{1, 0, 0}, 3}, {{0, 0, 1}, 3}, {{0, 0, 0}, 3}, {{-1, 0, 0}, 2}, {{1e-7, 0, 0}, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(c.delta.data())), 1);
        // Unlike a placement by ray or coordinates, a translation schedules the relation, even
        // when the delta leaves the point where it is.
        EXPECT_TRUE(DEOperateScheduled(relation));
        // The scheduled operate has to move the point, so the output is read directly afterwards;
        // position() would operate the relation itself and hide a missing schedule.
        DEProcessTasks(0);
        const auto h = coordinates(output(relation));
        EXPECT_NEAR(h[0] / h[3], c.x, 1e-6) << c.delta[0] << " " << c.delta[1] << " " << c.delta[2];
        EXPECT_NEAR(h[1] / h[3], 0, 1e-9);
    }
    const double nan[3] = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
    EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(nan)), 0);
    // A delta across the line in the plane z = 0 searches along the line itself, which meets no
    // point of it: answered 0, and the point stays.
    const auto before = position(relation);
    const double across[3] = {0, 1, 0};
    EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(across)), 0);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, before, "across");
}

TEST_F(FreePointOnLineTest, DragsTypedCoordinatesAndTheFixedAnswers)
{
    sDEObject* relation = freePoint(subline(L"(0,0,0,1)(4,0,0,1)"));
    ASSERT_EQ(placeAt(relation, {2, 0, 0, 1}), 1);
    // This ray meets the segment at x = 0 while the point is at 2, so a begin or end event that
    // moved the point would show in the check below.
    EXPECT_EQ(dragStep(relation, 4, {{0, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_EQ(dragStep(relation, 6, {{0, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {2, 0, 0}, "begin and end move nothing");

    // The ray passes nearest to the line at (7, 0, 0): the point stops on the segment's end.
    EXPECT_EQ(dragStep(relation, 5, {{7, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {4, 0, 0});
    // The ray starts at z = 5 and goes up, away from the segment. The step answers 0 and the point
    // keeps its place from the step before.
    EXPECT_EQ(dragStep(relation, 5, {{1, 0, 5}, {0, 0, 1}}), 0);
    expectAt(relation, {4, 0, 0}, "a step behind the eye");
    // An event kind that is no part of a drag answers 0, although this ray would meet the segment
    // at x = 1.
    EXPECT_EQ(dragStep(relation, 9, {{1, 0, 5}, {0, 0, -1}}), 0);

    EXPECT_EQ(DEProcessMessage(relation, id::query_set_affine_double_coordinates_target, nullptr), 0);
    // Typed coordinates are affine, three numbers without a weight. (2, 3, 0) projects to x = 2,
    // and the relation is scheduled, which placeAt does not do.
    double typed[3] = {2, 3, 0};
    EXPECT_EQ(DEProcessMessage(relation, id::set_affine_double_coordinates, typed), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {2, 0, 0}, "typed");
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // The bad number is in y, across the segment, where projection would drop a finite value.
        // It is refused even so, and nothing is scheduled.
        double notFinite[3] = {1, bad, 0};
        EXPECT_EQ(DEProcessMessage(relation, id::set_affine_double_coordinates, notFinite), 0) << bad;
        EXPECT_FALSE(DEOperateScheduled(relation)) << bad;
    }
    expectAt(relation, {2, 0, 0}, "typed numbers that are not finite");

    EXPECT_EQ(DEProcessMessage(relation, de::id::get_constructor_flags, nullptr), 1025);
    EXPECT_EQ(DEProcessMessage(relation, de::id::get_manipulation_flags, nullptr), 2);
    EXPECT_EQ(DEProcessMessage(relation, id::query_accept_locked_bit, nullptr), 1);

    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 1);
    EXPECT_EQ(q.kind, 1);
    // The answer carries a unit vector along the support. Its sign is left open, so only the size
    // of x is compared.
    EXPECT_NEAR(std::fabs(q.v[0]), 1, 1e-12);
    EXPECT_EQ(q.object, output(relation));
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, nullptr), 0);

    sDEObject* support = DEGetAttributeElement(relation, id::in_line, 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, support), 1);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, point(9, 9, 9)), 0);
    // A null object gives -1, distinct from the 0 for an object that is not incident.
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, nullptr), -1);
}

TEST_F(FreePointOnLineTest, AnAnimatedPointRunsAlongItsSegmentAndTurnsBackAtItsEnds)
{
    sDEObject* relation = freePoint(subline(L"(0,0,0,1)(4,0,0,1)"));
    ASSERT_EQ(placeAt(relation, {2, 0, 0, 1}), 1);
    ASSERT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
    useTestClock(1000);
    // Speed 2 per second, forward, with restart set. The record is both input and output: each
    // step updates the time, the direction and the restart flag for the next one.
    DEAnimationData ad{true, 2.0, 0, false, 0, true};
    // A restart step only takes the current time as its starting point and clears the flag.
    // Without it the first step would cover the whole time since lastStepTime 0.
    EXPECT_EQ(DEProcessMessage(relation, de::id::animation_step, &ad), 1);
    EXPECT_FALSE(ad.restart);
    EXPECT_EQ(ad.lastStepTime, 1000);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {2, 0, 0}, "restart");

    // 500 ms at 2 per second is a distance of 1, from x = 2 to 3.
    testClock = 1500;
    EXPECT_EQ(DEProcessMessage(relation, de::id::animation_step, &ad), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {3, 0, 0}, "one step");
    EXPECT_FALSE(ad.reverse);

    // 1000 ms would carry the point from 3 to 5. It stops at the end, 4, and reverse is set; the
    // remaining distance of 1 is dropped, not run backwards.
    testClock = 2500;
    EXPECT_EQ(DEProcessMessage(relation, de::id::animation_step, &ad), 1);
    DEProcessTasks(0);
    expectAt(relation, {4, 0, 0}, "at the end");
    EXPECT_TRUE(ad.reverse);
    // 500 ms in reverse takes 1 off, from 4 back to 3.
    testClock = 3000;
    EXPECT_EQ(DEProcessMessage(relation, de::id::animation_step, &ad), 1);
    DEProcessTasks(0);
    expectAt(relation, {3, 0, 0}, "back");

    DEAnimationData other = ad;
    other.animationSpeedUnit = 1;
    EXPECT_EQ(DEProcessMessage(relation, de::id::animation_step, &other), 0);
    // The console report is matched by source name and by the text of the failed condition, so
    // renaming the source or rewording the condition breaks this check.
    EXPECT_TRUE(console.reported(L"src/free-point-on-line3", L"ad->animationSpeedUnit==DE_ANIMATION_SPEED_UNIT_CM_PER_SEC"));

    // Lines, rays and vectors have no animation here: the step answers -1 and leaves the record
    // alone. The clock stands at 3000, so lastStepTime staying 2000 shows that it was not updated.
    for (sDEObject* support : {line({0, 0, 0}, {1, 0, 0}), ray({0, 0, 0}, {1, 0, 0}), vector(L"(1,0,0)", L"(0,0,0,1)")}) {
        sDEObject* running = freePoint(support);
        placeAt(running, {0, 0, 0, 1});
        DEProcessMessage(running, de::id::operate, nullptr);
        DEAnimationData step{true, 2.0, 0, false, 2000, false};
        EXPECT_EQ(DEProcessMessage(running, de::id::animation_step, &step), -1);
        EXPECT_EQ(step.lastStepTime, 2000);
    }
}

// The engine's own animation member of the output point holds the record: each step of the
// point goes to the relation with it and leaves the updated record in the member.
TEST_F(FreePointOnLineTest, ThePointsAnimationGoesThroughItsAnimationMember)
{
    sDEObject* relation = freePoint(subline(L"(0,0,0,1)(4,0,0,1)"));
    ASSERT_EQ(placeAt(relation, {2, 0, 0, 1}), 1);
    ASSERT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
    sDEObject* p = output(relation);
    // The member is created with the point as its parent, which is how the point finds it when it
    // gets animation_step.
    sDEObject* member = DECreateObject(de::id::engine_class_2002, p, nullptr);
    DEAnimationData given{true, 2.0, 0, false, 0, true};
    ASSERT_EQ(DEProcessMessage(member, de::id::engine_message_2131, &given), 1);
    // Reads the record afresh from the member on each call. The local variable given is only the
    // starting value and does not follow the steps.
    auto stored = [&] {
        DEAnimationData ad{};
        EXPECT_EQ(DEProcessMessage(member, de::id::get_animation_data, &ad), 1);
        return ad;
    };
    useTestClock(1000);
    // The step goes to the point with no record; the point supplies the one in its member.
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 1);
    EXPECT_EQ(stored().lastStepTime, 1000);
    EXPECT_FALSE(stored().restart);
    testClock = 1500;
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 1);
    // Checked before the tasks run: the member is updated by the step itself, not by the scheduled
    // operate that moves the point.
    EXPECT_EQ(stored().lastStepTime, 1500);
    DEProcessTasks(0);
    expectAt(relation, {3, 0, 0});
    testClock = 2500;
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 1);
    EXPECT_TRUE(stored().reverse) << "the end turns the point back";
    DEProcessTasks(0);
    expectAt(relation, {4, 0, 0});
}

// The driver's parameter is a fraction of the segment, so 0.5 on a length of 4 gives x = 2, and 0
// and 1 give the two ends. An unbounded line has no such fraction and is refused as a driver.
TEST_F(FreePointOnLineTest, ALocusDrivesThePointAlongItsSegmentOnly)
{
    sDEObject* relation = freePoint(subline(L"(0,0,0,1)(4,0,0,1)"));
    EXPECT_EQ(DEProcessMessage(relation, id::query_can_be_locus_driver, nullptr), 1);
    sMKReal* t = mk->CreateReal();
    for (auto [fraction, x] : {std::pair{0.5, 2.0}, {0.0, 0.0}, {1.0, 4.0}}) {
        mk->SetRealDoubleValue(fraction, t);
        EXPECT_EQ(DEProcessMessage(relation, id::move_locus_driver, t), 1);
        // A locus move stores the position without scheduling, like a placement; expectAt then
        // operates the relation.
        EXPECT_FALSE(DEOperateScheduled(relation));
        expectAt(relation, {x, 0, 0});
    }
    sDEObject* onLine = freePoint(line({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(DEProcessMessage(onLine, id::query_can_be_locus_driver, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(onLine, id::move_locus_driver, t), 0);
    // A null parameter gives -1, apart from the 0 for a support that cannot drive a locus.
    EXPECT_EQ(DEProcessMessage(onLine, id::move_locus_driver, nullptr), -1);
    mk->DestroyReal(t);
}

TEST_F(FreePointOnLineTest, ThePositionIsWrittenAndReadBack)
{
    sDEObject* relation = freePoint(line({0, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(placeAt(relation, {2.5, 1, 0, 1}), 1);
    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    ASSERT_EQ(DEProcessMessage(relation, de::id::serialize_elements, parent), 1);
    sDETreeRep* element = parent->child;
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->id, id::position);
    ASSERT_NE(element->text, nullptr);
    // A copy of its own, since the element's text belongs to the tree that is destroyed further
    // down.
    const std::wstring text = element->text;

    // A second relation on the same support, never placed, so the position checked below can only
    // come from the parsed text.
    sDEObject* again = freePoint(DEGetAttributeElement(relation, id::in_line, 0));
    DEElement position{id::position, text.c_str()};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &position), 1);
    expectAt(again, {2.5, 0, 0});
    DEElement unreadable{id::position, L"(what"};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadable), 0);
    DEDestroyTreeRep(parent);

    sDEObject* copy = DECreateObject(id::free_point_on_line3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, relation), 1);
    sDEObject* pair[2] = {relation, again};
    // Both relations share the support, and again was read from this one's text, but they are
    // still not equivalent; a relation is equivalent to itself.
    EXPECT_EQ(DEProcessMessage(relation, de::id::are_objects_equivalent, pair), 0);
    pair[1] = relation;
    EXPECT_EQ(DEProcessMessage(relation, de::id::are_objects_equivalent, pair), 1);
}

TEST_F(FreePointOnLineTest, TextFieldsNameTheSupport)
{
    addString(L"fpox3_description_string", L"Point on ${0}");
    addString(L"free_point_on_segment3_implicit_string", L"Point on a segment");
    sDEObject* support = subline(L"(0,0,0,1)(4,0,0,1)");
    // The description refers to the support by its ID, so one is assigned before the text is asked
    // for. ${0} in the string becomes ${ID}.
    DEAssignID(support);
    sDEObject* relation = freePoint(support);
    int answer = 0;
    EXPECT_EQ(textField(relation, L"implicit_def", &answer), L"Point on a segment");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(textField(relation, L"desc", &answer), L"Point on ${" + std::to_wstring(DEGetID(support)) + L"}");
    EXPECT_EQ(answer, 1);

    // "desc" names the support as picked, a reference and not what it stands for; the definition
    // is the segment's.
    sDEObject* reference = DECreateObject(de::id::reference, document, nullptr);
    DESetAttribute(reference, de::id::reference_target, 1, &support);
    DEAssignID(reference);
    // With equal IDs the next check could not tell the reference from the segment behind it.
    ASSERT_NE(DEGetID(reference), DEGetID(support));
    sDEObject* throughReference = freePoint(reference);
    EXPECT_EQ(textField(throughReference, L"desc", &answer), L"Point on ${" + std::to_wstring(DEGetID(reference)) + L"}");
    EXPECT_EQ(textField(throughReference, L"implicit_def", &answer), L"Point on a segment");

    // A line answers no type of its own, and a point without support names nothing.
    textField(freePoint(line({0, 0, 0}, {1, 0, 0})), L"implicit_def", &answer);
    EXPECT_EQ(answer, 0);
    sDEObject* noSupport = DECreateObject(id::free_point_on_line3, document, nullptr);
    textField(noSupport, L"implicit_def", &answer);
    EXPECT_EQ(answer, 0);
}

// One pick step of the point tool on the free point's prototype.
struct PickStep {
    // 1 means the step waits for a pick, 2 that the construction is complete, 0 that the picks or
    // the event are refused.
    int answer;
    int prompt;
    std::vector<sDEObject*> created;
};

TEST_F(FreePointOnLineTest, APickStepMakesARelationAndItsPointOnTheSupport)
{
    const int promptKey = DEGetStringIndex(L"fpol3_point_on_x_string", 1);
    sDEObject* prototype = DECreateObject(id::free_point_on_line3, document, nullptr);
    sDEObject* segment = subline(L"(0,0,0,1)(4,0,0,1)");
    // Picks are taken by value because the input needs a pointer to modifiable elements. A null
    // ray sends a pick vector with hasRay false.
    auto offer = [&](std::vector<sDEObject*> picks, const Ray* ray) {
        DEPickVector pv = ray ? pickVector(*ray) : DEPickVector{};
        DEInputEvent event{};
        event.kind = 1;
        event.pickVector = &pv;
        PickStep step{};
        // Collects what the tool writes to the created stream into step.created, so it has to stay
        // alive until the message has returned.
        DEObjectStreamToVector toCreated(step.created);
        sDEObjectStream created = toCreated.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.owner = document;
        pci.created = &created;
        // A value that neither prompt checked below has, so a step that leaves the prompt unset is
        // noticed.
        pci.prompt = -7;
        step.answer = DEProcessMessage(prototype, de::id::process_constructor_input, &pci);
        step.prompt = pci.prompt;
        return step;
    };
    const Ray down{{1, 0, 5}, {0, 0, -1}};
    PickStep waiting = offer({}, &down);
    EXPECT_EQ(waiting.answer, 1);
    EXPECT_EQ(waiting.prompt, id::free_point_on_line3);

    PickStep made = offer({segment}, &down);
    EXPECT_EQ(made.answer, 2);
    EXPECT_EQ(made.prompt, promptKey);
    // The relation comes first and its point second; the code below relies on that order.
    ASSERT_EQ(made.created.size(), 2u);
    EXPECT_GT(DEIsA(made.created[0], id::free_point_on_line3), 0);
    EXPECT_GT(DEIsA(made.created[1], id::point3), 0);
    // Linked before it is operated, as freePoint does, so that expectAt works on a complete
    // relation.
    DEProcessMessage(made.created[0], de::id::link_attributes, nullptr);
    expectAt(made.created[0], {1, 0, 0});

    const Ray up{{1, 0, 5}, {0, 0, 1}};
    EXPECT_EQ(offer({segment}, &up).answer, 2) << "made even when the ray places nothing";
    EXPECT_EQ(offer({segment}, nullptr).answer, 0);
    // A point is no support, and two picks are one too many even when both are the same segment.
    EXPECT_EQ(offer({point(1, 1, 1)}, &down).answer, 0);
    EXPECT_EQ(offer({segment, segment}, &down).answer, 0);
}

TEST_F(FreePointOnLineTest, APickOnALineMakesAPlacedDefinedPointAndTwoPicksMakeTwo)
{
    sDEObject* segment = subline(L"(0,0,0,1)(4,0,0,1)");
    DEPickInfo pick{};
    DEPickVector pv = pickVector({{1, 0, 5}, {0, 0, -1}});
    // The pick vector refers to the single record pick, which receives the new point in
    // implicit[0]. Each pass resets it, so a point left from the first pass cannot pass for the
    // second.
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    std::vector<sDEObject*> points;
    for (int i = 0; i < 2; ++i) {
        pick = DEPickInfo{};
        pick.kind = 16;
        pick.objects[0] = segment;
        DECreateImplicitObjects cio{&pv, 0, document};
        EXPECT_EQ(DEProcessMessage(segment, de::id::create_implicit_objects, &cio), 1);
        ASSERT_NE(pick.implicit[0], nullptr);
        // The point is already defined and placed when the message returns: its state and
        // coordinates are read without operating anything.
        EXPECT_GT(DECheckObjectStateBits(pick.implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        const auto h = coordinates(pick.implicit[0]);
        EXPECT_NEAR(h[0] / h[3], 1, 1e-9);
        points.push_back(pick.implicit[0]);
    }
    // Both picks hit the same place, x = 1, on the same segment, and still the second makes a new
    // point instead of reusing the first.
    EXPECT_NE(points[0], points[1]);
}

} // namespace
} // namespace g3::test
