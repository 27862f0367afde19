// The free point on a quadric: placed at the first hit of a pick ray, dragged, created by a pick
// step and by a pick on its support, written and read; what it leaves to the base.
#include "free-points/free-point-fixture.h"

namespace g3::test {
namespace {

// Places a free point on a unit sphere by rays and checks where it lands, what moves it and how it
// is created, written and copied. The shared fixture supplies the helpers that build the relation,
// send rays and drag steps, and offer picks. Placing leaves nothing scheduled, so results are
// compared through expectAt, while a moving drag step schedules the relation and needs
// DEProcessTasks first. The position belongs to the relation and outlives a spell in which the
// sphere is undefined.
class FreePointOnQuadricTest : public FreePointTest {
protected:
    // The two ids are what sets this kind apart for the shared helpers: the relation's class and
    // the attribute that holds its support.
    FreePointOnQuadricTest()
        : FreePointTest(id::free_point_on_quadric3, id::in_quadric)
    {
    }
};

TEST_F(FreePointOnQuadricTest, APickRayPlacesThePointAtItsFirstHit)
{
    sDEObject* relation = freePoint(sphere({0, 0, 0}, 1));
    // The ray meets the sphere at z = 1 after 4 units and at z = -1 after 6; the nearer hit wins.
    // The reversed ray below gives the opposite pole for the same reason.
    EXPECT_EQ(place(relation, {{0, 0, 5}, {0, 0, -1}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {0, 0, 1});
    EXPECT_EQ(place(relation, {{0, 0, -5}, {0, 0, 1}}), 1);
    expectAt(relation, {0, 0, -1}, "from below");
    // A ray beside a sphere takes the outline point nearest to it.
    EXPECT_EQ(place(relation, {{5, 0, 5}, {0, 0, -1}}), 1);
    expectAt(relation, {1, 0, 0}, "outline");
    // The kernel finds nothing beyond its picking depth: a miss, which moves nothing.
    EXPECT_EQ(place(relation, {{0, 0, 2000}, {0, 0, -1}}), 0);
    expectAt(relation, {1, 0, 0}, "a miss moves nothing");
    // An undefined sphere is not read: the point on it is undefined until the sphere is back.
    sDEObject* sphere = DEGetAttributeElement(relation, id::in_quadric, 0);
    DESetObjectStateBits(sphere, DE_STATE_DEFINED, 0);
    EXPECT_FALSE(defined(relation)) << "on an undefined sphere";
    // The bit is restored without a new placement, so the return to (1, 0, 0) shows that the
    // relation kept its position.
    DESetObjectStateBits(sphere, DE_STATE_DEFINED, DE_STATE_DEFINED);
    expectAt(relation, {1, 0, 0}, "on the sphere again");
    // A zeroed vector has hasRay false, so its zero origin and direction must not be taken for a
    // ray.
    DEPickVector noRay{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &noRay), 0);
}

TEST_F(FreePointOnQuadricTest, AMissedDragStepStillRecomputesThePointWhichStays)
{
    sDEObject* relation = freePoint(sphere({0, 0, 0}, 1));
    ASSERT_EQ(place(relation, {{0, 0, 5}, {0, 0, -1}}), 1);
    const Ray missing{{0, 0, 2000}, {0, 0, -1}};
    // Kinds 4 and 6 answer 1 although the ray misses, and schedule nothing. That has to be checked
    // before the kind 5 step, which answers 0 for the same ray yet does schedule the relation.
    EXPECT_EQ(dragStep(relation, 4, missing), 1);
    EXPECT_EQ(dragStep(relation, 6, missing), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    EXPECT_EQ(dragStep(relation, 5, missing), 0);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {0, 0, 1});
    // From (5, 0, 0) towards the centre the first hit is at x = 1, 4 units away, before x = -1.
    EXPECT_EQ(dragStep(relation, 5, {{5, 0, 0}, {-1, 0, 0}}), 1);
    DEProcessTasks(0);
    expectAt(relation, {1, 0, 0});
    EXPECT_EQ(dragStep(relation, 9, {{5, 0, 0}, {-1, 0, 0}}), 0);
}

TEST_F(FreePointOnQuadricTest, TheBaseAnswersWhatThePointDoesNotDo)
{
    sDEObject* s = sphere({0, 0, 0}, 1);
    sDEObject* relation = freePoint(s);
    ASSERT_EQ(place(relation, {{0, 0, 5}, {0, 0, -1}}), 1);
    // An object of the base class gives the reference answers, so the comparison holds whatever
    // number the engine uses for an unhandled message.
    sDEObject* plain = DECreateObject(de::id::object, document, nullptr);
    double delta[3] = {1, 0, 0};
    double xyzw[4] = {1, 0, 0, 1};
    DEQueryFreeTranslate q{};
    DEAnimationData ad{true, 1.0, 0, false, 0, false};
    const std::pair<int, void*> messages[] = {{de::id::translate, delta},
                                              {id::set_affine_double_coordinates, delta},
                                              {id::query_set_affine_double_coordinates_target, nullptr},
                                              {de::id::set_position_from_coordinates, xyzw},
                                              {de::id::query_free_translate, &q},
                                              {de::id::animation_step, &ad}};
    // Both objects get the same data. Had the relation acted on the delta or the coordinates, the
    // point would have left (0, 0, 1), which the check after the loop would catch.
    for (const auto& [message, data] : messages)
        EXPECT_EQ(DEProcessMessage(relation, message, data), DEProcessMessage(plain, message, data)) << message;
    expectAt(relation, {0, 0, 1});

    EXPECT_EQ(DEProcessMessage(relation, de::id::get_constructor_flags, nullptr), 1025);
    EXPECT_EQ(DEProcessMessage(relation, de::id::get_manipulation_flags, nullptr), 2);
    EXPECT_EQ(DEProcessMessage(relation, id::query_accept_locked_bit, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, s), 1);
    EXPECT_EQ(DEProcessMessage(relation, de::id::is_incident_to, point(9, 9, 9)), 0);
    sDEObject* unsupported = freePoint(nullptr);
    // A missing support is answered as a plain no, the same as for an object the point does not
    // lie on.
    EXPECT_EQ(DEProcessMessage(unsupported, de::id::is_incident_to, s), 0) << "not -1";
    EXPECT_EQ(place(unsupported, {{0, 0, 5}, {0, 0, -1}}), 0);
    EXPECT_FALSE(defined(unsupported));
}

TEST_F(FreePointOnQuadricTest, ThePositionIsWrittenAndReadBack)
{
    sDEObject* s = sphere({0, 0, 0}, 1);
    sDEObject* relation = freePoint(s);
    ASSERT_EQ(place(relation, {{5, 0, 0}, {-1, 0, 0}}), 1);
    const auto elements = written(relation);
    // One element is enough here, where the point on a plane writes two.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].first, id::position);
    sDEObject* again = freePoint(s);
    // The element refers to the string held in the elements vector, which must stay alive until
    // the parse is done.
    DEElement read{id::position, elements[0].second.c_str()};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &read), 1);
    expectAt(again, {1, 0, 0});
    DEElement unreadable{id::position, L"(what"};
    EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadable), 0);

    sDEObject* copy = freePoint(s);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, relation), 1);
    expectAt(copy, {1, 0, 0}, "copy");
    // Both relations have the same sphere and the same position, and still they do not count as
    // equivalent.
    sDEObject* pair[2] = {relation, again};
    EXPECT_EQ(DEProcessMessage(relation, de::id::are_objects_equivalent, pair), 0);
}

TEST_F(FreePointOnQuadricTest, APickStepAcceptsAnyQuadricEvenAnUndefinedOne)
{
    const int promptKey = DEGetStringIndex(L"fpoq3_point_on_x_string", 1);
    sDEObject* s = sphere({0, 0, 0}, 1);
    const Ray down{{0, 0, 5}, {0, 0, -1}};
    PickStep waiting = offer({}, &down);
    EXPECT_EQ(waiting.answer, 1);
    EXPECT_EQ(waiting.prompt, id::free_point_on_quadric3);

    // The relation comes first in the created list and its point second; it must be linked before
    // it is operated.
    PickStep made = offer({s}, &down);
    EXPECT_EQ(made.answer, 2);
    EXPECT_EQ(made.prompt, promptKey);
    ASSERT_EQ(made.created.size(), 2u);
    EXPECT_GT(DEIsA(made.created[0], id::free_point_on_quadric3), 0);
    DEProcessMessage(made.created[0], de::id::link_attributes, nullptr);
    expectAt(made.created[0], {0, 0, 1});

    const Ray missing{{0, 0, 2000}, {0, 0, -1}};
    EXPECT_EQ(offer({s}, &missing).answer, 2) << "made even when the ray misses";
    // This quadric was never given a value. The step judges the pick by its class and does not ask
    // whether it is defined.
    EXPECT_EQ(offer({DECreateObject(id::quadric3, document, nullptr)}, &down).answer, 2) << "undefined";
    sDEObject* reference = DECreateObject(de::id::reference, document, nullptr);
    DESetAttribute(reference, de::id::reference_target, 1, &s);
    EXPECT_EQ(offer({reference}, &down).answer, 2) << "dereferenced";
    EXPECT_EQ(offer({s}, nullptr).answer, 0);
    // The point lies on the sphere exactly where the ray hits, but its class is wrong, so nothing
    // is made.
    EXPECT_EQ(offer({point(0, 0, 1)}, &down).answer, 0);
}

TEST_F(FreePointOnQuadricTest, APickOnASphereMakesAPlacedDefinedPoint)
{
    sDEObject* s = sphere({0, 0, 0}, 1);
    DEPickInfo pick{};
    DEPickVector pv = pickVector({{0, 0, 5}, {0, 0, -1}});
    // The single pick entry lives on the stack, and the message writes the new objects into its
    // implicit slots.
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    pick.kind = 25;
    pick.objects[0] = s;
    DECreateImplicitObjects cio{&pv, 0, document};
    EXPECT_EQ(DEProcessMessage(s, de::id::create_implicit_objects, &cio), 1);
    ASSERT_NE(pick.implicit[0], nullptr);
    // The point must be defined on return, as the test neither links nor operates anything.
    EXPECT_GT(DECheckObjectStateBits(pick.implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    const auto h = coordinates(pick.implicit[0]);
    EXPECT_NEAR(h[2] / h[3], 1, 1e-9);
}

TEST_F(FreePointOnQuadricTest, TextFieldsNameTheSupport)
{
    // The texts are added as document members before any field is asked for, because the lookup
    // goes through the document.
    addString(L"fpox3_description_string", L"Point on ${0}");
    addString(L"free_point_on_sphere3_implicit_string", L"Point on a sphere");
    int answer = 0;
    sDEObject* relation = freePoint(sphere({0, 0, 0}, 1));
    EXPECT_EQ(textField(relation, L"implicit_def", &answer), L"Point on a sphere");
    EXPECT_EQ(answer, 1);
    // Just the beginning is compared, since what replaces ${0} depends on how the support is
    // named.
    EXPECT_EQ(textField(relation, L"desc", &answer).rfind(L"Point on ", 0), 0u);
    // Without a support there is no kind to name, so the field answers 0.
    textField(freePoint(nullptr), L"implicit_def", &answer);
    EXPECT_EQ(answer, 0);
}

} // namespace
} // namespace g3::test
