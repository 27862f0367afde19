// Images by transformations: how each class takes its picks and prompts for the next, what its
// operate computes as the inputs move, and when the image is undefined.
#include "constructions/construction-fixture.h"

#include <algorithm>
#include <array>
#include <string>

namespace g3::test {
namespace {

// Grouped by prefix, one group for each relation class under test. The fixture looks these keys up
// before a test body runs, so a key used in a new prompt check belongs here too.
constexpr const wchar_t* kImagePromptKeys[] = {
    L"oibt3_translate_x_string", L"oibt3_translate_by_x_string", L"oibt3_translate_from_x_string",
    L"oibt3_x_string", L"oibt3_by_x_string", L"oibt3_from_x_string", L"oibt3_to_x_string",
    L"oibaaar3_rotate_around_x_string", L"oibaaar3_around_x_string", L"oibaaar3_rotate_with_x_as_angle_string",
    L"oibaaar3_with_x_as_angle_string", L"oibaaar3_rotate_x_string", L"oibaaar3_x_string",
    L"oibaapr3_rotate_around_x_string", L"oibaapr3_around_x_string", L"oibaapr3_rotate_with_x_as_first_point_string",
    L"oibaapr3_with_x_as_first_point_string", L"oibaapr3_with_x_as_second_point_string", L"oibaapr3_rotate_x_string",
    L"oibaapr3_x_string",
    L"oibd3_dilate_x_string", L"oibd3_dilate_by_x_string", L"oibd3_dilate_from_x_string",
    L"oibd3_dilate_in_the_ratio_of_x_string", L"oibd3_x_string", L"oibd3_by_x_string", L"oibd3_from_x_string",
    L"oibd3_in_the_ratio_of_x_string", L"oibd3_and_x_string",
    L"oibpr3_reflect_in_x_string", L"oibpr3_reflect_x_string", L"oibpr3_x_string", L"oibpr3_in_x_string",
    L"oiblr3_reflect_in_x_string", L"oiblr3_reflect_x_string", L"oiblr3_x_string", L"oiblr3_in_x_string",
    L"oibplr3_reflect_in_x_string", L"oibplr3_reflect_x_string", L"oibplr3_x_string", L"oibplr3_in_x_string",
    L"oibcfi3_inverse_x_string", L"oibcfi3_inverse_by_x_string", L"oibcfi3_inverse_from_x_string",
    L"oibcfi3_x_string", L"oibcfi3_by_x_string", L"oibcfi3_from_x_string",
    L"oibrsi3_inverse_x_string", L"oibrsi3_inverse_by_x_string", L"oibrsi3_x_string", L"oibrsi3_by_x_string",
};

// Drives the image relations through the pick protocol of the base fixture. A test offers picks to
// a prototype, reads the answer and prompt of the Step, and, when the step is complete, settles it
// and checks where the image came to lie.
class ImagesTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        // A fatal failure inside SetUp keeps the test body from running, so a missing string is
        // reported under its own key instead of as a mismatch between two prompts.
        for (const wchar_t* key : kImagePromptKeys)
            ASSERT_GT(DEGetStringIndex(key, 1), 0) << key;
    }

    // The prototype stands for its class while picks are offered. The tests reuse one for many
    // offers, so an offer must not leave picks behind that change the answer to the next.
    sDEObject* prototype(int classId) { return DECreateObject(classId, document, nullptr); }

    // The affine place of a point.
    std::array<double, 3> at(sDEObject* p)
    {
        // Divides by the fourth homogeneous coordinate, which is 0 for a point at infinity. The
        // result means something just for finite points, so check that an image is defined before
        // relying on it.
        auto xyzw = coordinates(p);
        return {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
    }

    // The output of a completed step, linked and operated.
    sDEObject* made(const Step& step)
    {
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. The failure is therefore recorded here and a null is returned, which callers must
        // test before using the image.
        EXPECT_EQ(step.answer, 2);
        if (step.answer != 2 || step.created.size() != 2)
            return nullptr;
        // The step has so far just created its two objects. Settling comes before the output is
        // handed out, since the coordinates of the image are computed when the relation operates.
        settle(step);
        return step.created[1];
    }

    // Gives the relation without settling the step, for tests that look at its inputs, its
    // description or its streamed objects and do not need the image computed.
    sDEObject* relationOf(const Step& step) { return step.created.empty() ? nullptr : step.created[0]; }
};

// Compares affine coordinates one by one within 1e-12, which leaves room for rounding in the
// kernel. The label and the coordinate index tell which of several checks in a test failed.
void expectAt(const std::array<double, 3>& got, const std::array<double, 3>& expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << what << " coordinate " << i;
}

// Walks through the orders in which picks may arrive. Points are the ambiguous case: a point can
// start or end the vector or be the object itself, and what was picked before it decides.
TEST_F(ImagesTest, ATranslationTakesAVectorOrTwoPointsAndTheObjectInPickOrder)
{
    sDEObject* p = prototype(id::object_image_by_translation3);
    sDEObject* l = line({0, 0, 0}, {0, 1, 0});
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* v = vector({1, 0, 0});

    // With nothing picked the step asks for more, and its prompt is the class id itself and not a
    // string index.
    Step none = offer(p, {});
    EXPECT_EQ(none.answer, 1);
    EXPECT_EQ(none.prompt, id::object_image_by_translation3);
    // An answer of 1 means the picks fit but more are needed, 2 that they complete the relation,
    // and 0 that the last pick cannot be used.
    struct Case {
        const char* what;
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // The prompt depends on the role of the last pick and on whether it came first. Picking {v, a}
    // completes the step because the vector is already there, while {a} alone opens a pair of
    // points and waits for the second.
    const Case cases[] = {
        {"a vector first", {v}, 1, L"oibt3_translate_by_x_string"},
        {"a point first starts the two points", {a}, 1, L"oibt3_translate_from_x_string"},
        {"an object first", {l}, 1, L"oibt3_translate_x_string"},
        {"then the first point", {l, a}, 1, L"oibt3_from_x_string"},
        {"a point after a vector is the object", {v, a}, 2, L"oibt3_x_string"},
        {"a third point is the object", {a, b, point(2, 2, 2)}, 2, L"oibt3_x_string"},
        {"the vector after the object", {l, v}, 2, L"oibt3_by_x_string"},
    };
    for (const Case& c : cases) {
        Step s = offer(p, c.picks);
        EXPECT_EQ(s.answer, c.answer) << c.what;
        EXPECT_EQ(s.prompt, prompt(c.prompt)) << c.what;
    }
    // Three ways to be refused: a further point when object and both points are already there, a
    // second line when the object is already a line, and a number, which fits no role here.
    const std::vector<sDEObject*> refused[] = {
        {l, a, b, point(3, 0, 0)},
        {l, line({0, 0, 1}, {1, 0, 1})},
        {number(2)},
    };
    for (const auto& picks : refused) {
        Step s = offer(p, picks);
        EXPECT_EQ(s.answer, 0) << picks.size() << " picks";
        EXPECT_TRUE(s.created.empty());
    }

    // The object is offered through a reference to check that the relation stores the reference
    // and not the line behind it, while the output still gets the class of the line.
    sDEObject* toL = reference(l);
    Step done = offer(p, {toL, a, b});
    ASSERT_EQ(done.answer, 2);
    EXPECT_EQ(done.prompt, prompt(L"oibt3_to_x_string"));
    ASSERT_EQ(done.created.size(), 2u);
    EXPECT_EQ(DEGetClass(done.created[0]), id::object_image_by_translation3);
    EXPECT_EQ(DEGetClass(done.created[1]), id::line3);
    EXPECT_TRUE(done.hints.empty()) << "no feedback without hovering";
    EXPECT_EQ(DEGetAttributeElement(done.created[0], id::in_object, 0), toL) << "a reference stays a reference";
    EXPECT_EQ(DEGetAttributeElement(done.created[0], id::in_points, 0), a);
    EXPECT_EQ(DEGetAttributeElement(done.created[0], id::in_points, 1), b);
    EXPECT_EQ(DEGetAttributeElement(done.created[0], id::out_object, 0), done.created[1]);

    // Hovering over the second point shows the vector the two points make.
    Step hovered = offer(p, {a, b}, {.hover = true});
    // Two points make a vector but the object is still to come, so the answer stays at 1. The
    // feedback consists of a relation and its output, wired together like a real construction.
    EXPECT_EQ(hovered.answer, 1);
    ASSERT_EQ(hovered.hints.size(), 2u);
    EXPECT_EQ(DEGetClass(hovered.hints[0]), id::vector_by_two_points3);
    EXPECT_EQ(DEGetClass(hovered.hints[1]), id::vector3);
    EXPECT_EQ(DEGetAttributeElement(hovered.hints[0], id::in_origin, 0), a);
    EXPECT_EQ(DEGetAttributeElement(hovered.hints[0], id::in_end, 0), b);
    EXPECT_EQ(DEGetAttributeElement(hovered.hints[0], id::out_vector, 0), hovered.hints[1]);
}

// Covers the computed image first and then three states with nothing to compute: a vector that has
// become unusable, an output of the wrong class, and no output at all.
TEST_F(ImagesTest, ATranslationMovesItsObjectAndIsUndefinedWithoutAUsableVector)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* x = point(1, 2, 3);
    sDEObject* image = made(offer(prototype(id::object_image_by_translation3), {a, b, x}));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(isDefined(image));
    // The vector from a to b is (1, 0, 0), so (1, 2, 3) moves to (2, 2, 3).
    expectAt(at(image), {2, 2, 3}, "by two points");
    sDEObject* r = DEGetControllingRelation(image);

    sDEObject* byVector = made(offer(prototype(id::object_image_by_translation3), {vector({0, 0, -1}), x}));
    ASSERT_NE(byVector, nullptr);
    // The same point moved by (0, 0, -1) loses 1 in z and nothing else: (1, 2, 3) becomes (1, 2,
    // 2).
    expectAt(at(byVector), {1, 2, 2}, "by a vector");

    // The watcher shows whether operating the image passes the news on. Pending tasks are
    // processed first, so that finding it scheduled later can be put down to the operate message
    // sent below.
    sDEObject* watcher = observerOf(image);
    DEProcessTasks(0);
    // A fourth coordinate of 0 puts b at infinity in the x direction. The coordinates are written
    // straight through the kernel handle, so the relation has to be sent operate by hand.
    const double infinite[4] = {1, 0, 0, 0};
    mk->SetPointDoubleCoordinates3(infinite, pointHandle(b));
    // The answer is 1 although the image becomes undefined: losing the image is a result too, and
    // the observers must hear of it.
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(image)) << "a point at infinity gives no vector";
    EXPECT_TRUE(DEOperateScheduled(watcher));

    // An object of another class than the output's.
    sDEObject* wrong = relation(id::object_image_by_translation3, {{id::in_object, {line({0, 0, 0}, {1, 1, 1})}},
                                                                  {id::in_vector, {vector({1, 0, 0})}}},
                                id::point3, id::out_object);
    sDEObject* out = DEGetAttributeElement(wrong, id::out_object, 0);
    // The output is marked as defined beforehand, so that finding it undefined afterwards proves
    // that operate cleared the state.
    DESetObjectStateBits(out, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(DEProcessMessage(wrong, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(out));

    // Without an output nothing is computed and nobody hears of it.
    sDEObject* bare = DECreateObject(id::object_image_by_translation3, document, nullptr);
    DESetAttribute(bare, id::in_object, 1, &x);
    // The watcher is still scheduled from the step with the point at infinity. Processing the
    // tasks clears that, and without it the last check would fail whatever the bare relation did.
    DEProcessTasks(0);
    EXPECT_EQ(DEProcessMessage(bare, de::id::operate, nullptr), 0);
    EXPECT_FALSE(DEOperateScheduled(watcher));
}

// The way of turning is stored in the relation as an orientation. The test follows it from the
// modifier at pick time through the computed image, the serialised text, the description and a
// copy, down to reading it back.
TEST_F(ImagesTest, ARotationByAxisAndAngleKeepsTheWayChosenWithOption)
{
    // The two ways of turning have separate description templates. Giving them different texts
    // lets the checks below see which of them was used.
    addString(L"oibaaar3_description_string", L"turned ${0} ${1} ${2}");
    addString(L"oibaaair3_description_string", L"turned back ${0} ${1} ${2}");
    sDEObject* axis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* angle = number(90);
    sDEObject* x = point(1, 0, 0);
    sDEObject* p = prototype(id::object_image_by_axis_and_angle_rotation3);

    EXPECT_EQ(offer(p, {axis}).prompt, prompt(L"oibaaar3_rotate_around_x_string"));
    EXPECT_EQ(offer(p, {angle}).prompt, prompt(L"oibaaar3_rotate_with_x_as_angle_string"));
    EXPECT_EQ(offer(p, {x}).prompt, prompt(L"oibaaar3_rotate_x_string"));
    EXPECT_EQ(offer(p, {x, axis}).prompt, prompt(L"oibaaar3_around_x_string"));
    EXPECT_EQ(offer(p, {axis, angle}).prompt, prompt(L"oibaaar3_with_x_as_angle_string"));
    // A second number has no role left, since the angle is taken and a number can be neither axis
    // nor object. A refused pick has -1 as its prompt.
    Step unfit = offer(p, {angle, number(3)});
    EXPECT_EQ(unfit.answer, 0);
    EXPECT_EQ(unfit.prompt, -1);
    EXPECT_EQ(offer(p, {axis, angle, x, point(0, 0, 1), point(0, 1, 1)}).answer, 0) << "a fifth pick";

    // The modifier counts at the completing offer. The second relation is made without it and in
    // another pick order, which must affect neither the roles of the inputs nor the direction of
    // the turn.
    Step optioned = offer(p, {axis, angle, x}, {.modifiers = 8});
    EXPECT_EQ(optioned.prompt, prompt(L"oibaaar3_x_string"));
    sDEObject* back = made(optioned);
    sDEObject* forth = made(offer(p, {x, angle, axis}));
    ASSERT_TRUE(back && forth);
    ASSERT_TRUE(isDefined(back));
    ASSERT_TRUE(isDefined(forth));

    // The kernel's rotations with each flag.
    auto rotated = [&](bool direct) {
        sMKTransfo3* t = mk->CreateTransfo3();
        sMKReal* a = mk->CreateReal();
        sMKLine3* l = nullptr;
        // The line handle belongs to the axis object and is merely borrowed here. The
        // transformation, the real and the point are created in this lambda and destroyed at its
        // end, after the coordinates have been copied out.
        DEProcessMessage(axis, de::id::get_kernel_handle, &l);
        mk->SetRealDoubleValue(90, a);
        EXPECT_EQ(mk->GetRotationByAxisAndAngle3(l, a, direct, t), 1);
        sMKPoint3* image = mk->CreatePoint3();
        mk->GetPointImage3(t, pointHandle(x), image);
        double xyzw[4];
        mk->GetPointDoubleCoordinates3(image, xyzw);
        mk->DestroyPoint3(image);
        mk->DestroyReal(a);
        mk->DestroyTransfo3(t);
        return std::array<double, 3>{xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
    };
    expectAt(at(back), rotated(true), "with Option");
    expectAt(at(forth), rotated(false), "without Option");
    // The point (1, 0, 0) and the axis both lie in the xz plane. Turning by the same angle in
    // opposite senses therefore gives places that differ just in the sign of y.
    auto mirrored = at(forth);
    mirrored[1] = -mirrored[1];
    expectAt(at(back), mirrored, "the two ways mirror each other in the xz plane");

    sDEObject* backRelation = DEGetControllingRelation(back);
    sDEObject* forthRelation = DEGetControllingRelation(forth);
    // Reads the orientation as it would be saved. The text is copied into the string before the
    // tree is destroyed, and it stays empty if there is no such element.
    auto written = [&](sDEObject* r) {
        sDETreeRep* tree = DESerializeObject(r);
        std::wstring text;
        for (sDETreeRep* e = tree ? tree->child : nullptr; e; e = e->next)
            if (e->id == id::orientation)
                text = e->text ? e->text : L"";
        DEDestroyTreeRep(tree);
        return text;
    };
    // The stored number and the kernel flag run opposite ways: -1 goes with a flag of true and 1
    // with false, as the two image checks above show.
    EXPECT_EQ(written(backRelation), L"-1");
    EXPECT_EQ(written(forthRelation), L"1");
    // The names come in the order object, axis, angle, although the two relations were picked in
    // different orders. The string begins inside the first placeholder, so the same tail serves
    // both expected texts.
    const std::wstring ids = std::to_wstring(DEAssignID(x)) + L"} ${" + std::to_wstring(DEAssignID(axis)) + L"} ${"
        + std::to_wstring(DEAssignID(angle)) + L"}";
    EXPECT_EQ(description(backRelation), L"turned back ${" + ids);
    EXPECT_EQ(description(forthRelation), L"turned ${" + ids);

    // A copy turns the same way.
    sDEObject* copy = DECreateObject(id::object_image_by_axis_and_angle_rotation3, document, nullptr);
    // The copy has no inputs of its own at this point, and its orientation is still taken over.
    // Copying from null is answered with -1.
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, backRelation), 1);
    EXPECT_EQ(written(copy), L"-1");
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, nullptr), -1);

    // An angle that is not usable, or a rotation read without its way, has no image.
    int unusable = 1;
    // Both earlier relations share this angle, so one change of status is enough to take the image
    // away. The relation still answers 1, because its output has changed to undefined.
    DEProcessMessage(angle, de::id::set_real_status, &unusable);
    EXPECT_EQ(DEProcessMessage(forthRelation, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(forth));
    // A relation put together by hand has no orientation until one is parsed. It gets a fresh
    // number for its angle, since the shared one is unusable by now and would hide the reason for
    // the missing image.
    sDEObject* read = relation(id::object_image_by_axis_and_angle_rotation3,
                               {{id::in_object, {x}}, {id::in_axis, {axis}}, {id::in_angle, {number(90)}}}, id::point3,
                               id::out_object);
    sDEObject* readImage = DEGetAttributeElement(read, id::out_object, 0);
    EXPECT_EQ(DEProcessMessage(read, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(readImage));
    // The texts fail in different ways: no number at all, a number beyond the range of a 32-bit
    // int, and an empty text.
    for (const wchar_t* bad : {L"x", L"99999999999", L""}) {
        DEElement e{id::orientation, bad};
        EXPECT_EQ(DEProcessMessage(read, de::id::parse_element, &e), -1) << bad;
    }
    // A leading space is accepted. Parsing stores the orientation but does not compute the image,
    // so operate has to follow before the image is checked.
    DEElement good{id::orientation, L" -1"};
    EXPECT_EQ(DEProcessMessage(read, de::id::parse_element, &good), 1);
    EXPECT_EQ(DEProcessMessage(read, de::id::operate, nullptr), 1);
    ASSERT_TRUE(isDefined(readImage));
    expectAt(at(readImage), rotated(true), "read back");
}

// The two points give the angle of the turn about the axis, and a point on the axis has no
// direction from it. That can be found out no sooner than when both the axis and the point are
// known.
TEST_F(ImagesTest, ARotationByAxisAndPointsRefusesAPointOnTheAxis)
{
    sDEObject* axis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* from = point(2, 0, 0);
    sDEObject* to = point(0, 3, 5);
    sDEObject* x = point(1, 0, 7);
    sDEObject* p = prototype(id::object_image_by_axis_and_points_rotation3);
    EXPECT_EQ(offer(p, {from}).prompt, prompt(L"oibaapr3_rotate_with_x_as_first_point_string"));
    EXPECT_EQ(offer(p, {from, to}).prompt, prompt(L"oibaapr3_with_x_as_second_point_string"));
    EXPECT_EQ(offer(p, {from, axis}).prompt, prompt(L"oibaapr3_around_x_string"));
    // Without an axis the point (0, 0, 4) is as good as another, so it is accepted here. The
    // offers below check the same point with the axis picked before it and after it, and both are
    // refused.
    EXPECT_EQ(offer(p, {from, point(0, 0, 4)}).answer, 1) << "no axis yet to be on";
    EXPECT_EQ(offer(p, {axis, point(0, 0, 4)}).answer, 0);
    EXPECT_EQ(offer(p, {point(0, 0, 4), axis}).answer, 0) << "found on the axis once it is picked";
    EXPECT_EQ(offer(p, {axis, from, to, x, point(5, 5, 5)}).answer, 0) << "a fifth pick";

    Step done = offer(p, {axis, from, to, x});
    EXPECT_EQ(done.prompt, prompt(L"oibaapr3_x_string"));
    sDEObject* image = made(done);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(isDefined(image));
    // Seen along the axis, the points lie in the x and y directions, a quarter turn apart. Their
    // distances 2 and 3 and their heights 0 and 5 do not matter: (1, 0, 7) keeps its own distance
    // 1 and height 7 and lands on (0, 1, 7).
    expectAt(at(image), {0, 1, 7}, "a quarter turn");
}

// A dilation comes in two forms, by a factor or by the ratio of two objects. The first pick that
// fits just one of them settles the form, and picks of the other form are refused from then on.
TEST_F(ImagesTest, ADilationTakesACentreThenAFactorOrTwoRatioObjects)
{
    sDEObject* o = point(0, 0, 0);
    sDEObject* q = point(2, 0, 0);
    sDEObject* r = point(1, 0, 0);
    sDEObject* x = point(4, 4, 0);
    sDEObject* p = prototype(id::object_image_by_dilation3);
    EXPECT_EQ(offer(p, {o}).prompt, prompt(L"oibd3_dilate_from_x_string"));
    EXPECT_EQ(offer(p, {number(2)}).prompt, prompt(L"oibd3_dilate_by_x_string"));
    EXPECT_EQ(offer(p, {line({0, 0, 0}, {1, 0, 0})}).prompt, prompt(L"oibd3_dilate_x_string"));
    Step second = offer(p, {o, q});
    // The centre is taken by the first point, so a second point is read as the start of a ratio
    // and not as the object to dilate.
    EXPECT_EQ(second.prompt, prompt(L"oibd3_in_the_ratio_of_x_string")) << "a second point is a ratio object";
    Step third = offer(p, {o, q, r});
    EXPECT_EQ(third.answer, 1);
    EXPECT_EQ(third.prompt, prompt(L"oibd3_and_x_string"));

    Step done = offer(p, {o, q, r, x});
    EXPECT_EQ(done.prompt, prompt(L"oibd3_x_string"));
    sDEObject* image = made(done);
    ASSERT_NE(image, nullptr);
    sDEObject* rel = DEGetControllingRelation(image);
    // The ratio objects are stored in the reverse of pick order: r, picked last, is at index 0 as
    // the numerator. With |OR| = 1 and |OQ| = 2 the ratio is 1/2, and (4, 4, 0) goes to (2, 2, 0).
    EXPECT_EQ(DEGetAttributeElement(rel, id::in_ratio_objects, 0), r);
    EXPECT_EQ(DEGetAttributeElement(rel, id::in_ratio_objects, 1), q);
    ASSERT_TRUE(isDefined(image));
    expectAt(at(image), {2, 2, 0}, "in the ratio |OR| / |OQ|");

    sDEObject* factor = number(3);
    Step byFactor = offer(p, {o, factor, x});
    EXPECT_EQ(byFactor.prompt, prompt(L"oibd3_x_string"));
    sDEObject* scaled = made(byFactor);
    ASSERT_NE(scaled, nullptr);
    expectAt(at(scaled), {12, 12, 0}, "by a factor");
    // After centre and factor, q is taken as the object and completes the picks, so nothing is
    // left for r to be.
    EXPECT_EQ(offer(p, {o, factor, q, r}).answer, 0) << "no ratio object once a factor is taken";
    EXPECT_EQ(offer(p, {o, q, factor}).answer, 0) << "no factor once a ratio object is taken";

    // The factor is changed in place through a pointer to its new value, and the relation is then
    // operated by hand. A zero factor would send the whole of space to the centre, so the image
    // becomes undefined.
    double zero = 0;
    DEProcessMessage(factor, de::id::engine_message_2146, &zero);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(scaled), de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(scaled)) << "a zero factor";
}

// Runs the same checks over the reflections in a point, a line and a plane, whose prompt keys
// differ in their prefix alone.
TEST_F(ImagesTest, AReflectionTakesItsMirrorAndTheObjectInEitherOrder)
{
    struct Case {
        int classId;
        sDEObject* mirror;
        const wchar_t* prefix;
        std::array<double, 3> image;
        // Picked after the object: of two points the first is the centre.
        const wchar_t* swappedPrompt;
        std::array<double, 3> swappedImage;
    };
    sDEObject* x = point(1, 2, 3);
    sDEObject* origin = point(0, 0, 0);
    // A point mirror is ambiguous when the object is a point too: picked as {x, origin}, x becomes
    // the centre and the origin goes to 2 * (1, 2, 3) = (2, 4, 6). A point cannot be the mirror
    // for the other two classes, so their image is the same in both orders.
    const Case cases[] = {
        {id::object_image_by_point_reflection3, origin, L"oibpr3", {-1, -2, -3}, L"_x_string", {2, 4, 6}},
        {id::object_image_by_line_reflection3, line({0, 0, 0}, {0, 0, 1}), L"oiblr3", {-1, -2, 3}, L"_in_x_string",
         {-1, -2, 3}},
        {id::object_image_by_plane_reflection3, plane(0, 0, 1, 0), L"oibplr3", {1, 2, -3}, L"_in_x_string", {1, 2, -3}},
    };
    for (const Case& c : cases) {
        const std::wstring k = c.prefix;
        sDEObject* p = prototype(c.classId);
        EXPECT_EQ(offer(p, {c.mirror}).prompt, prompt((k + L"_reflect_in_x_string").c_str())) << c.classId;
        // A sphere cannot be the mirror in these classes, so picked first it is taken as the
        // object and the prompt changes accordingly.
        EXPECT_EQ(offer(p, {sphere({0, 5, 0}, 1)}).prompt, prompt((k + L"_reflect_x_string").c_str())) << c.classId;
        EXPECT_EQ(offer(p, {number(1)}).answer, 0) << c.classId;
        // The unfit number stays a reason to refuse even when a usable point follows it.
        EXPECT_EQ(offer(p, {number(1), x}).answer, 0) << c.classId;
        EXPECT_EQ(offer(p, {c.mirror, x, x}).answer, 0) << c.classId;
        Step mirrorFirst = offer(p, {c.mirror, x});
        EXPECT_EQ(mirrorFirst.prompt, prompt((k + L"_x_string").c_str())) << c.classId;
        sDEObject* image = made(mirrorFirst);
        ASSERT_NE(image, nullptr) << c.classId;
        ASSERT_TRUE(isDefined(image)) << c.classId;
        expectAt(at(image), c.image, "reflected");
        EXPECT_EQ(DEGetAttributeElement(relationOf(mirrorFirst), id::in_object, 0), x);
        Step objectFirst = offer(p, {x, c.mirror});
        EXPECT_EQ(objectFirst.prompt, prompt((k + c.swappedPrompt).c_str())) << c.classId;
        sDEObject* swapped = made(objectFirst);
        ASSERT_NE(swapped, nullptr) << c.classId;
        expectAt(at(swapped), c.swappedImage, "reflected, picked the other way");
    }
    // A line picked first is the mirror, a second line the object.
    sDEObject* m = line({0, 0, 0}, {0, 0, 1});
    sDEObject* l = line({1, 0, 0}, {1, 1, 0});
    Step lines = offer(prototype(id::object_image_by_line_reflection3), {m, l});
    ASSERT_EQ(lines.answer, 2);
    EXPECT_EQ(DEGetAttributeElement(relationOf(lines), id::in_line, 0), m);
    EXPECT_EQ(DEGetClass(lines.created[1]), id::line3);
}

// Covers inversion by a centre and a factor and inversion in a sphere. The class of the image is
// chosen from the picks, before it is known whether the geometry gives such an image.
TEST_F(ImagesTest, InversionsMakeTheImageOfTheClassTheObjectNames)
{
    sDEObject* centre = point(0, 0, 0);
    sDEObject* factor = number(4);
    sDEObject* x = point(1, 0, 0);
    sDEObject* p = prototype(id::object_image_by_center_and_factor_inversion3);
    EXPECT_EQ(offer(p, {centre}).prompt, prompt(L"oibcfi3_inverse_from_x_string"));
    EXPECT_EQ(offer(p, {factor}).prompt, prompt(L"oibcfi3_inverse_by_x_string"));
    EXPECT_EQ(offer(p, {centre, factor}).prompt, prompt(L"oibcfi3_by_x_string"));
    EXPECT_EQ(offer(p, {factor, centre}).prompt, prompt(L"oibcfi3_from_x_string"));
    Step done = offer(p, {factor, centre, x});
    EXPECT_EQ(done.prompt, prompt(L"oibcfi3_x_string"));
    sDEObject* image = made(done);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(isDefined(image));
    // Inversion keeps the ray from the centre and makes the product of the distances equal to the
    // factor: at distance 1 with factor 4 the image is at distance 4.
    expectAt(at(image), {4, 0, 0}, "by the centre and factor");
    EXPECT_EQ(offer(p, {centre, factor, x, point(2, 0, 0)}).answer, 0);

    sDEObject* s = sphere({0, 0, 0}, 2);
    sDEObject* q = prototype(id::object_image_by_reference_sphere_inversion3);
    EXPECT_EQ(offer(q, {s}).prompt, prompt(L"oibrsi3_inverse_by_x_string"));
    EXPECT_EQ(offer(q, {x}).prompt, prompt(L"oibrsi3_inverse_x_string"));
    Step inSphere = offer(q, {s, x});
    EXPECT_EQ(inSphere.prompt, prompt(L"oibrsi3_x_string"));
    sDEObject* sphereImage = made(inSphere);
    ASSERT_NE(sphereImage, nullptr);
    ASSERT_TRUE(isDefined(sphereImage));
    // For a sphere the square of the radius plays the part of the factor. A radius of 2 gives 4
    // again, so the image agrees with the one above.
    expectAt(at(sphereImage), {4, 0, 0}, "in the sphere of radius 2");
    Step second = offer(q, {s, sphere({5, 0, 0}, 1)});
    ASSERT_EQ(second.answer, 2) << "a second sphere is the object";
    EXPECT_EQ(DEGetAttributeElement(relationOf(second), id::in_sphere, 0), s);

    // A line's image is a conic; a line through the centre has none.
    sDEObject* offCentre = line({1, 0, 0}, {1, 1, 0});
    Step ofLine = offer(q, {offCentre, s});
    EXPECT_EQ(ofLine.prompt, prompt(L"oibrsi3_by_x_string"));
    sDEObject* conic = made(ofLine);
    ASSERT_NE(conic, nullptr);
    EXPECT_EQ(DEGetClass(conic), id::conic3);
    EXPECT_TRUE(isDefined(conic));
    // A line through the centre is its own inverse and no conic. The step still completes with a
    // conic3 as output, and the failure shows up on operating, as an undefined image.
    sDEObject* throughCentre = made(offer(q, {line({0, 0, 0}, {0, 1, 0}), s}));
    ASSERT_NE(throughCentre, nullptr);
    EXPECT_EQ(DEGetClass(throughCentre), id::conic3);
    EXPECT_FALSE(isDefined(throughCentre));
}

// A translation and a dilation describe themselves by the form they were made in.
TEST_F(ImagesTest, TheDescriptionFollowsTheFormOfTheTransformation)
{
    addString(L"oibt3_description_string", L"by vector ${0} ${1}");
    addString(L"oibttp3_description_string", L"by points ${0} ${1} ${2}");
    addString(L"oibd3_description_string", L"by factor ${0} ${1} ${2}");
    addString(L"oibdto3_description_string", L"in ratio ${0} ${1} ${2} ${3}");
    sDEObject* x = point(1, 1, 1);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(2, 0, 0);
    sDEObject* v = vector({1, 0, 0});
    // The objects the description names, in order; none for the ratio form, whose ratio objects
    // are read back from the relation. Ids are compared once the step is done: making objects
    // may give the document's members new ones.
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        const wchar_t* text;
        std::vector<sDEObject*> named;
    };
    sDEObject* factor = number(2);
    const Case cases[] = {
        {id::object_image_by_translation3, {v, x}, L"by vector", {x, v}},
        {id::object_image_by_translation3, {a, b, x}, L"by points", {x, a, b}},
        {id::object_image_by_dilation3, {a, factor, x}, L"by factor", {x, a, factor}},
        {id::object_image_by_dilation3, {a, b, point(3, 0, 0), x}, L"in ratio", {}},
    };
    for (const Case& c : cases) {
        Step s = offer(prototype(c.classId), c.picks);
        ASSERT_EQ(s.answer, 2) << c.classId;
        sDEObject* r = relationOf(s);
        std::vector<sDEObject*> named = c.named;
        // The relation stores the ratio objects in another order than they were picked, so they
        // are taken from it instead of being repeated in the table.
        if (named.empty())
            named = {x, a, DEGetAttributeElement(r, id::in_ratio_objects, 0), DEGetAttributeElement(r, id::in_ratio_objects, 1)};
        std::wstring expected = c.text;
        for (sDEObject* o : named)
            expected += L" ${" + std::to_wstring(DEAssignID(o)) + L"}";
        EXPECT_EQ(description(r), expected) << c.classId;
    }
}

// What lies on the object and on the mirror, or the centre on the object, lies on the image.
TEST_F(ImagesTest, AReflectionStreamsWhatItsImageSharesWithTheObject)
{
    sDEObject* c = point(0, 0, 0);
    sDEObject* l = construct(id::line_by_two_points3, {c, point(1, 0, 0)});
    sDEObject* m = construct(id::line_by_two_points3, {c, point(0, 1, 1)});
    ASSERT_TRUE(l && m);
    // The point c is its own image in both relations: here as the centre, and in the next one as a
    // point of the mirror m. It lies on l, so it lies on the image of l too.
    sDEObject* inPoint = relationOf(offer(prototype(id::object_image_by_point_reflection3), {c, l}));
    sDEObject* inLine = relationOf(offer(prototype(id::object_image_by_line_reflection3), {m, l}));
    ASSERT_TRUE(inPoint && inLine);
    for (sDEObject* r : {inPoint, inLine}) {
        // The start value -7 is not one of the expected answers, so the check also proves that an
        // answer was written.
        int answer = -7;
        std::vector<sDEObject*> on = streamed(r, de::id::stream_incident_objects, &answer);
        EXPECT_EQ(answer, 0);
        EXPECT_NE(std::find(on.begin(), on.end(), c), on.end());
    }
    // The centre (5, 5, 5) is not on l, so object and image share no known point. An empty stream
    // still answers 0, unlike the bare relation below, which lacks its inputs.
    sDEObject* off = relationOf(offer(prototype(id::object_image_by_point_reflection3), {point(5, 5, 5), l}));
    int answer = -7;
    EXPECT_TRUE(streamed(off, de::id::stream_incident_objects, &answer).empty());
    EXPECT_EQ(answer, 0);
    sDEObject* bare = DECreateObject(id::object_image_by_line_reflection3, document, nullptr);
    EXPECT_TRUE(streamed(bare, de::id::stream_incident_objects, &answer).empty());
    EXPECT_EQ(answer, -1) << "without its inputs";
}

} // namespace
} // namespace g3::test
