// Points placed at a number's distance along a ray, a vector, a line or a circle: where they
// land, which direction the flag and the Alt key choose, what the tool takes in which order,
// the arrow it shows while hovering, and how the flag is stored and copied.
#include "construction-fixture.h"

#include <cmath>
#include <numbers>

namespace g3::test {
namespace {

// Checks the measure transfer relations for lines and conics in two ways: transfer() builds a
// relation directly from its inputs, while offerEach() and offer() feed picks to a prototype as
// the interactive tool would. Both routes end in a relation with one output point, whose position,
// definedness and stored flag the tests then read. The shared supports all pass through a at (1,
// 0, 0), so a distance d along the ray or line lands at x = 1 + d, or 1 - d when inverted.
class MeasureTransferTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything below calls helpers inherited from that
        // fixture.
        ConstructionTest::SetUp();
        // These are the prompt keys that the pick cases compare against through prompt().
        bindKeys({L"pbrax3_measurement_transfer_of_x_string", L"pbrax3_measurement_transfer_on_x_string",
                  L"pbrax3_of_x_string", L"pbrax3_on_x_string", L"pbrax3_with_x_as_origin_string"});
        // The same object starts the ray, lies on the line and the circle, and serves as the
        // origin in the tests, so expected positions can be worked out from x = 1.
        a = freePoint(1, 0, 0);
        ray = construct(id::ray_by_two_points3, {a, freePoint(2, 0, 0)});
        wholeLine = construct(id::line_by_two_points3, {a, freePoint(2, 0, 0)});
        // These three points fix the unit circle around (0, 0, 0) in the plane z = 0.
        circle = construct(id::circle_by_three_points3, {a, freePoint(0, 1, 0), freePoint(-1, 0, 0)});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null support.
        ASSERT_TRUE(ray && wholeLine && circle);
    }

    // A relation of the class on the support, the number and the origin (none when null).
    sDEObject* transfer(int classId, sDEObject* support, sDEObject* number, sDEObject* origin, const wchar_t* invert)
    {
        // Any class other than the line one is treated as the conic one, since the two name their
        // support input differently.
        const int supportAttribute = classId == id::point_by_real_and_line3 ? id::in_line : id::in_conic;
        // A null origin drops the in_origin attribute altogether instead of passing a null element
        // in it.
        sDEObject* r = origin ? relation(classId, {{supportAttribute, {support}}, {id::in_real, {number}}, {id::in_origin, {origin}}},
                                         id::point3, id::out_point)
                              : relation(classId, {{supportAttribute, {support}}, {id::in_real, {number}}}, id::point3,
                                         id::out_point);
        // Null sends no flag message, so the relation keeps the value it was created with. That
        // differs from passing "false", which goes through the parser.
        if (invert) {
            DEElement flag{id::invert, invert};
            EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &flag), 1);
        }
        // The flag is parsed after the relation has been built, so operate is sent last; the
        // output that callers read then reflects the flag.
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    }

    static sDEObject* outputOf(sDEObject* r) { return DELookupAttributeElement(r, id::out_point, 0, 0, 0); }

    // Reads the first byte of the representation the class keeps, so it depends on the flag being
    // the first member in both classes. Putting another member before it would make these tests
    // read the wrong byte.
    static int invertOf(sDEObject* r, int classId) { return *static_cast<unsigned char*>(DEGetRep(r, classId)); }

    // The text of the invert element a relation writes; empty when it writes none.
    static std::wstring writtenFlag(sDEObject* r)
    {
        std::wstring text;
        sDETreeRep* tree = DESerializeObject(r);
        // Looks at the direct children of the tree only; if several invert elements carried text,
        // the last one would win.
        for (sDETreeRep* e = tree ? tree->child : nullptr; e; e = e->next)
            if (e->id == id::invert && e->text)
                text = e->text;
        // The tree belongs to this function once serialized. The text has already been copied into
        // the wstring, so it outlives the tree.
        DEDestroyTreeRep(tree);
        return text;
    }

    // A pick step and what it should answer, with the prompt it should set (none to check).
    struct PickCase {
        // The picks are offered together as one ordered list, so {three, ray} and {ray, three} are
        // different cases.
        std::vector<sDEObject*> picks;
        // 0 means the picks are refused, 1 that they are accepted but incomplete, and 2 that the
        // construction is complete and its objects were created.
        int answer;
        const wchar_t* prompt;
    };

    // Offers each case to a prototype of the class; the steps that completed, settled.
    std::vector<Step> offerEach(int classId, std::initializer_list<PickCase> cases)
    {
        // One prototype serves the whole list, so a case also shows that earlier offers, completed
        // ones included, leave nothing behind that changes the answer.
        sDEObject* prototype = DECreateObject(classId, document, nullptr);
        std::vector<Step> completed;
        int n = 0;
        for (const PickCase& k : cases) {
            Step step = offer(prototype, k.picks);
            EXPECT_EQ(step.answer, k.answer) << "case " << n;
            if (k.prompt) {
                EXPECT_EQ(step.prompt, prompt(k.prompt)) << "case " << n;
            }
            if (step.answer == 2) {
                // A completed step creates the relation as created[0] and its point as created[1];
                // the callers index them in that order.
                EXPECT_EQ(step.created.size(), 2u) << "case " << n;
                // Settled before being stored, because callers go on to read the position of the
                // created point.
                settle(step);
                completed.push_back(step);
            }
            ++n;
        }
        return completed;
    }

    sDEObject* a = nullptr;
    sDEObject* ray = nullptr;
    sDEObject* wholeLine = nullptr;
    sDEObject* circle = nullptr;
};

TEST_F(MeasureTransferTest, APointLandsAtTheSignedDistanceAlongTheSupport)
{
    // With radius 1, an arc of length pi/2 is exactly a quarter turn, so it carries (1, 0, 0) to y
    // = 1 or y = -1.
    const double quarter = std::numbers::pi / 2;
    struct Case {
        const char* what;
        int classId;
        sDEObject* support;
        double value;
        bool withOrigin;
        const wchar_t* invert;
        std::array<double, 3> expected;
    };
    // The vector has length 2 on purpose: 0.5 must land at y = 1 + 0.5 = 1.5, whereas a fraction
    // of the vector would give y = 2.
    sDEObject* along = construct(id::vector_by_two_points3, {freePoint(0, 1, 0), freePoint(0, 3, 0)});
    // On the ray, 3 gives 1 + 3 = 4, and both the flag and a negative number give 1 - 3 = -2,
    // which lies behind the start of the ray. On the line, 2 gives 3, or -1 inverted.
    const Case cases[] = {
        {"ray", id::point_by_real_and_line3, ray, 3, false, nullptr, {4, 0, 0}},
        {"ray inverted", id::point_by_real_and_line3, ray, 3, false, L"true", {-2, 0, 0}},
        {"ray, negative number", id::point_by_real_and_line3, ray, -3, false, nullptr, {-2, 0, 0}},
        {"vector from its start", id::point_by_real_and_line3, along, 0.5, false, nullptr, {0, 1.5, 0}},
        {"line from its origin", id::point_by_real_and_line3, wholeLine, 2, true, L"false", {3, 0, 0}},
        {"line inverted", id::point_by_real_and_line3, wholeLine, 2, true, L"true", {-1, 0, 0}},
    };
    for (const Case& k : cases) {
        sDEObject* r = transfer(k.classId, k.support, number(k.value), k.withOrigin ? a : nullptr, k.invert);
        sDEObject* p = outputOf(r);
        // Fatal, since the coordinates of an undefined point would mean nothing in the checks that
        // follow.
        ASSERT_TRUE(isDefined(p)) << k.what;
        const auto xyz = at(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], k.expected[i], 1e-9) << k.what << " " << i;
    }

    // A quarter turn either way around the unit circle from (1, 0, 0), and back with the flag.
    sDEObject* forward = outputOf(transfer(id::point_by_real_and_conic3, circle, number(quarter), a, nullptr));
    sDEObject* backward = outputOf(transfer(id::point_by_real_and_conic3, circle, number(quarter), a, L"true"));
    ASSERT_TRUE(isDefined(forward) && isDefined(backward));
    EXPECT_NEAR(at(forward)[0], 0, 1e-9);
    // The sign is left open because the test does not fix which way round counts as forward. The
    // next check requires the inverted point to have the opposite y.
    EXPECT_NEAR(std::fabs(at(forward)[1]), 1, 1e-9);
    EXPECT_NEAR(at(forward)[1] + at(backward)[1], 0, 1e-9);
}

TEST_F(MeasureTransferTest, UnusableInputsLeaveThePointUndefined)
{
    sDEObject* three = number(3);
    // Two distinct points at the same place: the vector exists as an object but gives no direction
    // to measure along.
    sDEObject* zero = construct(id::vector_by_two_points3, {freePoint(0, 1, 0), freePoint(0, 1, 0)});
    sDEObject* segment = construct(id::segment_by_two_points3, {a, freePoint(2, 0, 0)});
    struct Case {
        const char* what;
        int classId;
        sDEObject* support;
        sDEObject* number;
        sDEObject* origin;
    };
    // Each row spoils one input. The segment is given the origin a, so its refusal comes from the
    // kind of support and not from a missing origin. The last row uses (2, 0, 0), at distance 2
    // from the centre of the unit circle.
    const Case cases[] = {
        {"a whole line without an origin", id::point_by_real_and_line3, wholeLine, three, nullptr},
        {"a zero vector", id::point_by_real_and_line3, zero, three, nullptr},
        {"a segment", id::point_by_real_and_line3, segment, three, a},
        {"a number in error", id::point_by_real_and_line3, ray, number(3, 1), nullptr},
        {"a circle without an origin", id::point_by_real_and_conic3, circle, three, nullptr},
        {"an origin off the circle", id::point_by_real_and_conic3, circle, three, freePoint(2, 0, 0)},
    };
    for (const Case& k : cases) {
        sDEObject* r = transfer(k.classId, k.support, k.number, k.origin, nullptr);
        // The relation itself is still built; it is the output point that has to be undefined.
        EXPECT_FALSE(isDefined(outputOf(r))) << k.what;
    }
}

// A conic made through five points is circular while they lie on a circle; moved onto an
// ellipse, the point it carries becomes undefined.
TEST_F(MeasureTransferTest, ACircularConicThatBecomesAnEllipseLeavesThePointUndefined)
{
    // Puts the fifth point on the unit circle, since s * s + s * s = 0.5 + 0.5 = 1.
    const double s = std::sqrt(0.5);
    sDEObject* top = freePoint(0, 1, 0);
    sDEObject* conic = construct(id::conic_by_five_coplanar_points3,
                                 {a, top, freePoint(-1, 0, 0), freePoint(0, -1, 0), freePoint(s, s, 0)});
    ASSERT_NE(conic, nullptr);
    DEConic3Info info{};
    ASSERT_EQ(DEProcessMessage(conic, id::get_conic3_info, &info), 1);
    ASSERT_EQ(info.type, DE_CONIC_CIRCULAR);
    sDEObject* p = outputOf(transfer(id::point_by_real_and_conic3, conic, number(1), a, nullptr));
    // Checked before the move, so that the undefined result at the end is known to come from the
    // change of shape.
    EXPECT_TRUE(isDefined(p));
    // The other four points stay on the unit circle. Three of them already determine that circle,
    // so with the top at y = 1.5 no circle passes through all five.
    moveFree(top, 0, 1.5, 0);
    ASSERT_EQ(DEProcessMessage(conic, id::get_conic3_info, &info), 1);
    ASSERT_NE(info.type, DE_CONIC_CIRCULAR);
    // No operate message is sent to the relation here: moving the free point has to reach p
    // through its dependencies.
    EXPECT_FALSE(isDefined(p));
}

// Both classes parse and write the flag; copying is where they differ, as the line class carries
// it over and the conic class does not.
TEST_F(MeasureTransferTest, TheFlagIsReadWrittenAndCopiedByTheLineClassOnly)
{
    for (int classId : {id::point_by_real_and_line3, id::point_by_real_and_conic3}) {
        sDEObject* r = DECreateObject(classId, document, nullptr);
        EXPECT_EQ(invertOf(r, classId), 0);
        EXPECT_EQ(writtenFlag(r), L"false");
        // The order matters. The unknown text "maybe" follows "true" once and "false" once, which
        // shows that it is answered with 1 yet leaves the flag as it was, instead of resetting it.
        for (auto [text, expected] : {std::pair{L"true", 1}, std::pair{L"maybe", 1}, std::pair{L"false", 0},
                                      std::pair{L"maybe", 0}}) {
            DEElement flag{id::invert, text};
            EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &flag), 1) << text;
            EXPECT_EQ(invertOf(r, classId), expected) << text;
        }
        // The loop above ended with the flag at 0, so it is set again; otherwise a copy that
        // ignored the flag would look the same as one that kept it.
        DEElement set{id::invert, L"true"};
        DEProcessMessage(r, de::id::parse_element, &set);
        EXPECT_EQ(writtenFlag(r), L"true");

        sDEObject* copy = DECreateObject(classId, document, nullptr);
        EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, r), 1);
        // The conic copy answers 1 as well, but its flag stays at the initial 0.
        EXPECT_EQ(invertOf(copy, classId), classId == id::point_by_real_and_line3 ? 1 : 0);
        EXPECT_EQ(DEProcessMessage(r, de::id::get_constructor_flags, nullptr), 0x781);
    }
    sDEObject* line = DECreateObject(id::point_by_real_and_line3, document, nullptr);
    // A null source is answered with -1 and leaves a failed check on the console, unlike the 1
    // returned for a real source.
    EXPECT_EQ(DEProcessMessage(line, de::id::copy_from, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/point-by-real-and-line3", L"xobject != 0"));
}

// Only constructions with an origin can be told to be the same; the support is not answered.
TEST_F(MeasureTransferTest, DuplicatesNeedTheSameOriginNumberSupportAndFlag)
{
    sDEObject* three = number(3);
    // The first two have an origin and can recognise a duplicate; the ray has none, so even an
    // identical second construction is answered with 0.
    sDEObject* onLine = transfer(id::point_by_real_and_line3, wholeLine, three, a, nullptr);
    sDEObject* onCircle = transfer(id::point_by_real_and_conic3, circle, three, a, nullptr);
    sDEObject* onRay = transfer(id::point_by_real_and_line3, ray, three, nullptr, nullptr);
    struct Case {
        const char* what;
        sDEObject* relation;
        sDEObject* x;
        int expected;
    };
    // The objects asked about are outputs of second relations built from chosen inputs. "Other
    // number" passes a new number that is also 3, so inputs are matched as objects and not by
    // value.
    const Case cases[] = {
        {"same line", onLine, outputOf(transfer(id::point_by_real_and_line3, wholeLine, three, a, nullptr)), 1},
        {"same circle", onCircle, outputOf(transfer(id::point_by_real_and_conic3, circle, three, a, nullptr)), 1},
        {"same ray", onRay, outputOf(transfer(id::point_by_real_and_line3, ray, three, nullptr, nullptr)), 0},
        {"other flag", onLine, outputOf(transfer(id::point_by_real_and_line3, wholeLine, three, a, L"true")), 0},
        {"other number", onLine, outputOf(transfer(id::point_by_real_and_line3, wholeLine, number(3), a, nullptr)), 0},
        {"other class", onLine, outputOf(onCircle), 0},
        {"the support", onLine, wholeLine, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(k.relation, de::id::is_incident_to, k.x), k.expected) << k.what;
    EXPECT_EQ(DEProcessMessage(onLine, de::id::is_incident_to, nullptr), -1);
    // Incidence is answered when asked about a given point, but nothing is listed when the
    // relation is asked to stream its incident objects.
    EXPECT_TRUE(streamed(onLine, de::id::stream_incident_objects).empty());
}

TEST_F(MeasureTransferTest, DescriptionsNameTheNumberTheSupportAndTheOrigin)
{
    // The brackets show which template was used: square ones with an origin, angle ones without.
    // Placeholder 0 takes the number, 1 the support and 2 the origin.
    addString(L"pbrax3_description_string", L"[${0}|${1}|${2}]");
    addString(L"pbrax3_no_description_string", L"<${0}|${1}|${2}>");
    sDEObject* three = number(3);
    // An object appears in a description as a reference to its ID, so an object with ID 7 gives
    // ${7}.
    auto arg = [](sDEObject* o) { return L"${" + std::to_wstring(DEAssignID(o)) + L"}"; };
    // With no origin, the third placeholder is left in the text unfilled.
    EXPECT_EQ(description(transfer(id::point_by_real_and_line3, ray, three, nullptr, nullptr)),
              L"<" + arg(three) + L"|" + arg(ray) + L"|${2}>");
    EXPECT_EQ(description(transfer(id::point_by_real_and_line3, wholeLine, three, a, nullptr)),
              L"[" + arg(three) + L"|" + arg(wholeLine) + L"|" + arg(a) + L"]");
    EXPECT_EQ(description(transfer(id::point_by_real_and_conic3, circle, three, a, nullptr)),
              L"[" + arg(three) + L"|" + arg(circle) + L"|" + arg(a) + L"]");
}

TEST_F(MeasureTransferTest, TheToolTakesANumberAndARayInEitherOrder)
{
    sDEObject* three = number(3);
    // Lies on the ray but is not its start, so it can be taken as an origin candidate after the
    // ray.
    sDEObject* onRay = freePoint(3, 0, 0);
    // The prompt follows the last pick: "of" for a number, "on" for a support, "with as origin"
    // for a point. A number and a ray already complete the construction, so a further point is
    // refused; a ray followed by a point is accepted, yet adding the number to that pair is
    // refused.
    const auto completed = offerEach(id::point_by_real_and_line3,
                                     {
                                         {{three}, 1, L"pbrax3_measurement_transfer_of_x_string"},
                                         {{ray}, 1, L"pbrax3_measurement_transfer_on_x_string"},
                                         {{three, ray}, 2, L"pbrax3_on_x_string"},
                                         {{ray, three}, 2, L"pbrax3_of_x_string"},
                                         {{three, ray, onRay}, 0, nullptr},
                                         {{ray, onRay}, 1, L"pbrax3_with_x_as_origin_string"},
                                         {{ray, onRay, three}, 0, nullptr},
                                         {{onRay}, 0, nullptr},
                                         {{number(3, 1)}, 0, nullptr},
                                         {{three, three}, 0, nullptr},
                                     });
    ASSERT_EQ(completed.size(), 2u);
    for (const Step& step : completed) {
        EXPECT_EQ(invertOf(step.created[0], id::point_by_real_and_line3), 0);
        // Both pick orders give the same point, 1 + 3 = 4.
        EXPECT_NEAR(at(step.created[1])[0], 4, 1e-9);
    }
    sDEObject* prototype = DECreateObject(id::point_by_real_and_line3, document, nullptr);
    // A ray keeps its direction even with Alt held.
    Step alt = offer(prototype, {three, ray}, {.modifiers = 8});
    ASSERT_EQ(alt.answer, 2);
    EXPECT_EQ(invertOf(alt.created[0], id::point_by_real_and_line3), 0);
}

TEST_F(MeasureTransferTest, OnAWholeLineTheOriginComesAfterTheLineAndAltInverts)
{
    sDEObject* three = number(3);
    // One unit off the x axis, which is where the line runs, so it cannot be an origin on it.
    sDEObject* off = freePoint(0, 1, 0);
    // A line needs all three picks. The origin is accepted only once the line is there, hence the
    // refusal of {three, a}, while the number may come first or last. A fourth pick is refused.
    offerEach(id::point_by_real_and_line3,
              {
                  {{three, wholeLine}, 1, L"pbrax3_on_x_string"},
                  {{wholeLine, three}, 1, L"pbrax3_of_x_string"},
                  {{wholeLine, a}, 1, L"pbrax3_with_x_as_origin_string"},
                  {{three, wholeLine, a}, 2, L"pbrax3_with_x_as_origin_string"},
                  {{wholeLine, a, three}, 2, L"pbrax3_of_x_string"},
                  {{three, a}, 0, nullptr},
                  {{wholeLine, off}, 0, nullptr},
                  {{three, wholeLine, a, a}, 0, nullptr},
              });
    sDEObject* prototype = DECreateObject(id::point_by_real_and_line3, document, nullptr);
    // The modifier value 8 stands for Alt. Without it the point lands at 1 + 3 = 4, with it at 1 -
    // 3 = -2. The prototype is shared, so the modifiers of each offer must decide the flag.
    for (auto [modifiers, invert] : {std::pair{0, 0}, std::pair{8, 1}}) {
        Step step = offer(prototype, {three, wholeLine, a}, {.modifiers = modifiers});
        ASSERT_EQ(step.answer, 2);
        settle(step);
        EXPECT_EQ(invertOf(step.created[0], id::point_by_real_and_line3), invert);
        EXPECT_NEAR(at(step.created[1])[0], invert ? -2 : 4, 1e-9);
        // The picked point itself becomes the origin input, not a new point at the same place.
        EXPECT_EQ(DELookupAttributeElement(step.created[0], id::in_origin, 0, 0, 0), a);
    }
}

TEST_F(MeasureTransferTest, TheCircleToolTakesACircleAndAnOriginOnIt)
{
    sDEObject* quarter = number(std::numbers::pi / 2);
    const double s = std::sqrt(0.5);
    // The points lie on x²/4 + y² = 1; for the fifth, (2s)²/4 + s² = 0.5 + 0.5 = 1.
    sDEObject* ellipse = construct(id::conic_by_five_coplanar_points3,
                                   {freePoint(2, 0, 0), freePoint(0, 1, 0), freePoint(-2, 0, 0), freePoint(0, -1, 0),
                                    freePoint(2 * s, s, 0)});
    ASSERT_NE(ellipse, nullptr);
    // Unlike a ray, a circle always needs an origin, so two picks never complete it. An ellipse is
    // refused as soon as it is picked, and so is a point off the circle.
    const auto completed = offerEach(id::point_by_real_and_conic3,
                                     {
                                         {{quarter}, 1, L"pbrax3_measurement_transfer_of_x_string"},
                                         {{circle}, 1, L"pbrax3_measurement_transfer_on_x_string"},
                                         {{quarter, circle}, 1, L"pbrax3_on_x_string"},
                                         {{circle, a}, 1, L"pbrax3_with_x_as_origin_string"},
                                         {{circle, quarter}, 1, L"pbrax3_of_x_string"},
                                         {{circle, a, quarter}, 2, L"pbrax3_of_x_string"},
                                         {{quarter, circle, a}, 2, L"pbrax3_with_x_as_origin_string"},
                                         {{ellipse}, 0, nullptr},
                                         {{circle, freePoint(2, 0, 0)}, 0, nullptr},
                                         {{quarter, circle, a, a}, 0, nullptr},
                                     });
    ASSERT_EQ(completed.size(), 2u);
    for (const Step& step : completed)
        EXPECT_NEAR(std::fabs(at(step.created[1])[1]), 1, 1e-9);
}

// While hovering, the tool shows where the measure goes: a relation, its two points and its
// vector reach the hints in that order.
TEST_F(MeasureTransferTest, HoveringShowsAUnitArrowInTheDirectionOfTravel)
{
    sDEObject* three = number(3);
    // Returns the start and end of the arrow. A fresh prototype is made per call, and the picks
    // passed in below contain no number, so the arrow's length cannot come from the measure.
    auto arrow = [&](int classId, std::vector<sDEObject*> picks, int modifiers) {
        sDEObject* prototype = DECreateObject(classId, document, nullptr);
        Step step = offer(prototype, picks, {.modifiers = modifiers, .hover = true});
        EXPECT_EQ(step.hints.size(), 4u);
        // Returning zeros avoids indexing missing hints; a fatal assertion cannot be used here
        // because the lambda returns a value.
        if (step.hints.size() != 4)
            return std::array<std::array<double, 3>, 2>{};
        EXPECT_EQ(DEGetClass(step.hints[0]), id::vector_by_two_points3);
        // The two hinted points must be the very inputs of the hinted relation, start first, so
        // the arrow is drawn between them.
        EXPECT_EQ(DELookupAttributeElement(step.hints[0], id::in_origin, 0, 0, 0), step.hints[1]);
        EXPECT_EQ(DELookupAttributeElement(step.hints[0], id::in_end, 0, 0, 0), step.hints[2]);
        EXPECT_EQ(DEGetClass(step.hints[3]), id::vector3);
        EXPECT_TRUE(isDefined(step.hints[1]) && isDefined(step.hints[2]));
        return std::array{at(step.hints[1]), at(step.hints[2])};
    };
    for (int modifiers : {0, 8}) {
        auto [from, to] = arrow(id::point_by_real_and_line3, {wholeLine, a}, modifiers);
        EXPECT_NEAR(from[0], 1, 1e-9);
        // The arrow runs one unit from (1, 0, 0): to x = 2 normally and to x = 0 with Alt.
        EXPECT_NEAR(to[0], modifiers ? 0 : 2, 1e-9);
        auto [start, end] = arrow(id::point_by_real_and_conic3, {circle, a}, modifiers);
        EXPECT_NEAR(start[0], 1, 1e-9);
        // On the circle the arrow follows the tangent. At (1, 0, 0) that is the y direction, so x
        // stays 1 while y reaches 1 or -1.
        EXPECT_NEAR(end[0], 1, 1e-9);
        EXPECT_NEAR(std::fabs(end[1]), 1, 1e-9);
    }
    // The arrow turns with Alt on the circle too.
    auto [s0, e0] = arrow(id::point_by_real_and_conic3, {circle, a}, 0);
    auto [s1, e1] = arrow(id::point_by_real_and_conic3, {circle, a}, 8);
    EXPECT_NEAR(e0[1] + e1[1], 0, 1e-9);
    // Nothing is shown before the origin, nor on a ray, nor without hovering.
    sDEObject* prototype = DECreateObject(id::point_by_real_and_line3, document, nullptr);
    EXPECT_TRUE(offer(prototype, {three, wholeLine}, {.hover = true}).hints.empty());
    EXPECT_TRUE(offer(prototype, {ray, freePoint(3, 0, 0)}, {.hover = true}).hints.empty());
    // The same picks do show an arrow above, so the missing hover flag is what suppresses it here.
    EXPECT_TRUE(offer(prototype, {wholeLine, a}).hints.empty());
}

} // namespace
} // namespace g3::test
