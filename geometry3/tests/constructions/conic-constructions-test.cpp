// General conics on picked lines, points, quadric sections and arcs: the type each stores, the
// plane it is built in, what it lies on and hands as lying on it, and which picks it takes.
#include "construction-fixture.h"

#include <cmath>
#include <numbers>

namespace g3::test {
namespace {

// Checks conic constructions along two paths. Picks offered to a prototype show which steps the
// tool takes, and a step answering 2 yields a relation and its conic, which must be linked and
// operated before the conic can be read. Relations built directly skip the tool, so a test can
// leave an input out. Results are read back from the conic's info record, the kernel's
// point-on-conic test and messages to the controlling relation. Throughout, incidence by
// construction is kept apart from mere coincidence in space.
class ConicConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        // The fixture's shared list holds none of these keys. Binding them gives each an index
        // above 0, so a prompt that was set cannot be mistaken for the 0 expected of a refused
        // pick. That 0 must itself come from the step, because offer starts the prompt at -7.
        bindKeys({L"cbfcl3_conic_by_x_string", L"cbfcl3_by_x_string", L"cbfcl3_and_x_string", L"cbfcp3_conic_by_x_string",
                  L"cbfcp3_by_x_string", L"cbfcp3_and_x_string", L"cbqap3_conic_by_x_string", L"cbqap3_and_x_string"});
    }

    DEConic3Info conicInfo(sDEObject* c)
    {
        // Zeroed first, so a call that fails leaves a recorded failure and empty fields rather
        // than stray values. An answer of 0 is accepted as well as a positive one.
        DEConic3Info info{};
        EXPECT_GE(DEProcessMessage(c, id::get_conic3_info, &info), 0);
        return info;
    }

    // Only an answer of exactly 1 counts, so an error code from the kernel reads as not on the
    // conic.
    bool passesThrough(sDEObject* c, sDEObject* p) { return mk->IsPointOnConic3(pointHandle(p), conicInfo(c).conic) == 1; }

    // Builds the relation without the pick tool, so inputs can be incomplete. Returns the
    // relation, not the conic; outputOf fetches the conic.
    sDEObject* conicRelation(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs)
    {
        sDEObject* r = relation(classId, inputs, id::conic3, id::out_conic);
        // relation() links the attributes but does not operate. The answer is dropped because
        // tests with a missing input come through here too.
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    }

    static sDEObject* outputOf(sDEObject* r) { return DELookupAttributeElement(r, id::out_conic, 0, 0, 0); }

    // A point of the plane, free to move on it, at (x, y, z).
    sDEObject* pointOn(sDEObject* support, double x, double y, double z)
    {
        // The point takes the plane as an input, which is what makes it lie there by construction;
        // freePoint gives a point with no such tie.
        sDEObject* r = relation(id::free_point_on_plane3, {{id::in_plane, {support}}}, id::point3, id::out_point);
        double xyz[3] = {x, y, z};
        EXPECT_EQ(DEProcessMessage(r, id::set_affine_double_coordinates, xyz), 1);
        DEProcessMessage(r, de::id::operate, nullptr);
        return DELookupAttributeElement(r, id::out_point, 0, 0, 0);
    }

    // The line of the plane z = 0 that touches the unit circle at angle t.
    sDEObject* tangent(double t) { return line({std::cos(t), std::sin(t), 0}, {std::cos(t) - std::sin(t), std::sin(t) + std::cos(t), 0}); }

    // Hands the answer back instead of expecting 1, as description does, because having no text is
    // one of the cases tested.
    int implicitDefinition(sDEObject* r, std::wstring& text)
    {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = L"implicit_def";
        gtf.out = &out.stream;
        const int answer = DEProcessMessage(r, de::id::get_text_field, &gtf);
        // Overwritten whatever the answer, so text from an earlier call cannot satisfy a later
        // comparison.
        text = out.all();
        return answer;
    }
};

TEST_F(ConicConstructionsTest, FivePointsGiveAConicOfTheirAffineKindThroughThem)
{
    // Puts the fifth point on the curve: s*s + s*s = 1 for the unit circle, and (2s)*(2s)/4 + s*s
    // = 0.5 + 0.5 = 1 for the ellipse with half axes 2 and 1.
    const double s = std::sqrt(0.5);
    struct Case {
        std::vector<std::array<double, 3>> points;
        bool defined;
        int type;
    };
    // The last two rows lie on y = x*x, as 4 = 2*2, and on x*y = 1, as 2*0.5 = 1 and -2*-0.5 = 1.
    // The hyperbola's points come from both branches. The ellipse sits at z = 1, so the plane need
    // not pass through the origin.
    const Case cases[] = {
        // A circle found this way is a circular conic, not a circle.
        {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {s, s, 0}}, true, DE_CONIC_CIRCULAR},
        {{{2, 0, 1}, {0, 1, 1}, {-2, 0, 1}, {0, -1, 1}, {2 * s, s, 1}}, true, DE_CONIC_ELLIPSE},
        {{{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {2, 4, 0}, {-2, 4, 0}}, true, DE_CONIC_PARABOLA},
        {{{1, 1, 0}, {-1, -1, 0}, {2, 0.5, 0}, {0.5, 2, 0}, {-2, -0.5, 0}}, true, DE_CONIC_HYPERBOLA},
    };
    for (const Case& k : cases) {
        std::vector<sDEObject*> points;
        for (const auto& p : k.points)
            points.push_back(freePoint(p[0], p[1], p[2]));
        // The points are free in space, so nothing but their coordinates tells that they share a
        // plane.
        sDEObject* conic = construct(id::conic_by_five_coplanar_points3, points);
        ASSERT_NE(conic, nullptr);
        EXPECT_EQ(isDefined(conic), k.defined);
        EXPECT_EQ(conicInfo(conic).type, k.type);
        for (sDEObject* p : points)
            EXPECT_TRUE(passesThrough(conic, p));
    }
}

TEST_F(ConicConstructionsTest, FivePointsOnAPlaneByConstructionAreBuiltInItAndLieOnIt)
{
    // Oriented unlike the conic's own plane: the support plane is taken as it is.
    sDEObject* ground = plane(0, 0, -1, 0);
    // The fifth point is on the unit circle too, since 0.36 + 0.64 = 1.
    std::vector<sDEObject*> points = {pointOn(ground, 1, 0, 0), pointOn(ground, 0, 1, 0), pointOn(ground, -1, 0, 0),
                                      pointOn(ground, 0, -1, 0), pointOn(ground, 0.6, 0.8, 0)};
    sDEObject* conic = construct(id::conic_by_five_coplanar_points3, points);
    ASSERT_NE(conic, nullptr);
    EXPECT_TRUE(isDefined(conic));
    // construct returns the output conic; the inputs, and the answers drawn from them, belong to
    // the relation that controls it. Both are asked about the plane below.
    sDEObject* r = DEGetControllingRelation(conic);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(conic, de::id::is_incident_to, ground), 1);
    double abcd[4] = {};
    mk->GetPlaneDoubleCoordinates3(conicInfo(conic).plane, abcd);
    // An exact comparison on purpose: (0, 0, 1, 0) is the same set of points with the opposite
    // orientation and would fail here.
    EXPECT_EQ((std::array<double, 4>{abcd[0], abcd[1], abcd[2], abcd[3]}), (std::array<double, 4>{0, 0, -1, 0}));

    // Free points in space that happen to lie on the plane do not hold it by construction.
    std::vector<sDEObject*> loose = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0), freePoint(0, -1, 0),
                                     freePoint(0.6, 0.8, 0)};
    sDEObject* free = construct(id::conic_by_five_coplanar_points3, loose);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(free), de::id::is_incident_to, ground), 0);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(free), de::id::is_incident_to, point(0, 0, 0)), 0) << "not a plane";

    int answer = 0;
    // Vectors compare element by element, so this also fixes the order: the points come back as
    // they were picked.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), points);
    EXPECT_EQ(answer, 1);
    std::vector<sDEObject*> roots;
    DEObjectStreamToVector toRoots(roots);
    sDEObjectStream rootStream = toRoots.stream();
    DEFreeTranslateRoots ftr{};
    ftr.roots = &rootStream;
    // The same five points serve as translation roots, again in pick order.
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    EXPECT_EQ(roots, points);
}

TEST_F(ConicConstructionsTest, TheFivePointToolTakesDistinctCoplanarPointsAndFailsOnASixth)
{
    // The first five lie on the unit circle. The last is in the same plane but inside the circle,
    // and serves only as the surplus pick.
    sDEObject* p[6] = {point(1, 0, 0), point(0, 1, 0), point(-1, 0, 0), point(0, -1, 0), point(0.6, 0.8, 0), point(0, 0.6, 0)};
    sDEObject* off = point(0, 0, 1);
    sDEObject* prototype = DECreateObject(id::conic_by_five_coplanar_points3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // Three points always share a plane, so the one at z = 1 is accepted third. It then fixes the
    // plane x + y + z = 1, and p[3], whose sum is -1, is refused. Picked fourth after three points
    // of z = 0, that same point is the one refused. A second point object at (1, 0, 0) is refused
    // as well, so distinct here means distinct in place.
    const Case cases[] = {
        {{p[0]}, 1, L"cbfcp3_conic_by_x_string"},
        {{p[0], p[1]}, 1, L"cbfcp3_by_x_string"},
        {{p[0], p[1], off}, 1, L"cbfcp3_by_x_string"},
        {{p[0], p[1], p[2], p[3]}, 1, L"cbfcp3_by_x_string"},
        {{p[0], p[1], off, p[3]}, 0, nullptr},
        {{p[0], p[1], p[2], off}, 0, nullptr},
        {{p[0], p[1], p[0]}, 0, nullptr},
        {{p[0], p[1], point(1, 0, 0)}, 0, nullptr},
        {{p[0], line({0, 0, 0}, {1, 1, 0})}, 0, nullptr},
        {{p[0], p[1], p[2], p[3], p[4]}, 2, L"cbfcp3_and_x_string"},
    };
    for (const Case& k : cases) {
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.picks.size();
        // A completed step makes the relation and its conic, in that order; a refused or
        // unfinished one must leave nothing behind.
        EXPECT_EQ(step.created.size(), k.answer == 2 ? 2u : 0u);
    }
    // Five picks already complete the construction, so a sixth breaks a precondition of the call.
    // It answers -1 and reports the failed condition, unlike the plain refusal 0 for an unsuitable
    // pick.
    Step sixth = offer(prototype, {p[0], p[1], p[2], p[3], p[4], p[5]});
    EXPECT_EQ(sixth.answer, -1);
    EXPECT_TRUE(console.reported(L"src/conic-by-five-coplanar-points3", L"pci->nInput <= 5"));
}

TEST_F(ConicConstructionsTest, FiveTangentLinesGiveTheirConicAndTheToolTakesOnlyCoplanarWholeLines)
{
    const double pi = std::numbers::pi;
    std::vector<sDEObject*> lines;
    // No two of these angles differ by pi, so no two of the tangents are parallel.
    for (double t : {0.0, 0.4 * pi, 0.9 * pi, 1.3 * pi, 1.7 * pi})
        lines.push_back(tangent(t));
    sDEObject* prototype = DECreateObject(id::conic_by_five_coplanar_lines3, document, nullptr);
    // Covers the same place as lines[1] but is a separate object, which matters both for the picks
    // and for the incidence answers below.
    sDEObject* twin = tangent(0.4 * pi);
    sDEObject* skew = line({0, 0, 1}, {1, 0, 1});
    // Runs between the very points that define lines[0], so its refusal is about its kind and not
    // its position.
    sDEObject* segment = construct(id::segment_by_two_points3, {point(1, 0, 0), point(1, 1, 0)});
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // Unlike the five-point tool, a sixth pick here gets the ordinary refusal 0.
    const Case cases[] = {
        {{lines[0]}, 1, L"cbfcl3_conic_by_x_string"},
        {{lines[0], lines[1]}, 1, L"cbfcl3_by_x_string"},
        {{lines[0], lines[1], lines[2], lines[3]}, 1, L"cbfcl3_by_x_string"},
        // Another object in the same place is left to the kernel; the same object is refused.
        {{lines[0], lines[1], twin}, 1, L"cbfcl3_by_x_string"},
        {{lines[0], lines[1], lines[1]}, 0, nullptr},
        {{lines[0], skew}, 0, nullptr},
        {{lines[0], segment}, 0, nullptr},
        {{point(0, 0, 0)}, 0, nullptr},
        {{lines[0], lines[1], lines[2], lines[3], lines[4], lines[0]}, 0, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.picks.size();
    }
    Step last = offer(prototype, lines);
    EXPECT_EQ(last.answer, 2);
    EXPECT_EQ(last.prompt, prompt(L"cbfcl3_and_x_string"));
    ASSERT_EQ(last.created.size(), 2u);
    // Until the relation is linked and operated, the conic it made has not been computed and
    // cannot be checked.
    settle(last);
    sDEObject* conic = last.created[1];
    EXPECT_TRUE(isDefined(conic));
    EXPECT_EQ(conicInfo(conic).type, DE_CONIC_CIRCULAR);
    // The first two angles are points of contact. The third, 2.0 radians, belongs to no given
    // tangent, so it tests the curve between them.
    for (double t : {0.0, 0.4 * pi, 2.0})
        EXPECT_TRUE(passesThrough(conic, point(std::cos(t), std::sin(t), 0))) << t;

    // The same lines in another order make the same conic; lines that touch nothing make none.
    sDEObject* r = DEGetControllingRelation(conic);
    sDEObject* again = construct(id::conic_by_five_coplanar_lines3, {lines[4], lines[2], lines[0], lines[3], lines[1]});
    sDEObject* other = construct(id::conic_by_five_coplanar_lines3, {lines[4], lines[2], lines[0], lines[3], twin});
    ASSERT_TRUE(again && other);
    // Inputs are compared as a set of objects: a different order still answers 1. With twin in
    // place of lines[1] the five lines occupy the same places, yet the answer is 0.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, again), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, other), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, skew), 0);
    int answer = -7;
    EXPECT_TRUE(streamed(r, de::id::stream_incident_objects, &answer).empty()) << "lines touch it, they do not lie on it";
}

TEST_F(ConicConstructionsTest, FiveLinesOnAPlaneByConstructionGiveAConicOnIt)
{
    const double pi = std::numbers::pi;
    sDEObject* ground = plane(0, 0, -1, 0);
    std::vector<sDEObject*> lines;
    for (double t : {0.0, 0.4 * pi, 0.9 * pi, 1.3 * pi, 1.7 * pi}) {
        // Both defining points are held by the plane, and through them the line is too. That gives
        // the relation a support plane to find two steps up from its own inputs.
        sDEObject* touching = pointOn(ground, std::cos(t), std::sin(t), 0);
        sDEObject* along = pointOn(ground, std::cos(t) - std::sin(t), std::sin(t) + std::cos(t), 0);
        lines.push_back(construct(id::line_by_two_points3, {touching, along}));
        ASSERT_NE(lines.back(), nullptr);
    }
    sDEObject* conic = construct(id::conic_by_five_coplanar_lines3, lines);
    ASSERT_NE(conic, nullptr);
    EXPECT_TRUE(isDefined(conic));
    // This point is at angle 1.5 pi, which is not one of the contact angles.
    EXPECT_TRUE(passesThrough(conic, point(0, -1, 0)));
    sDEObject* r = DEGetControllingRelation(conic);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, 0)), 0) << "the same place, not by construction";
    double abcd[4] = {};
    mk->GetPlaneDoubleCoordinates3(conicInfo(conic).plane, abcd);
    EXPECT_EQ((std::array<double, 4>{abcd[0], abcd[1], abcd[2], abcd[3]}), (std::array<double, 4>{0, 0, -1, 0}))
        << "the support plane itself";
}

TEST_F(ConicConstructionsTest, ASectionOfASphereIsACircleAndOtherSectionsTakeTheirKind)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* ball = sphere({0, 0, 0}, 1);
    sDEObject* circle = construct(id::conic_by_quadric_and_plane3, {ball, ground});
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(isDefined(circle));
    // The sphere gives the type circle, while the straight cut of the cylinder below gives
    // circular, though both curves are round.
    EXPECT_EQ(conicInfo(circle).type, DE_CONIC_CIRCLE);
    EXPECT_TRUE(passesThrough(circle, point(0, -1, 0)));

    // A plane that misses the sphere.
    sDEObject* missed = construct(id::conic_by_quadric_and_plane3, {plane(0, 0, 1, -3), ball});
    // The plane is z = 3 and the sphere reaches only z = 1. The tool still completes, since it
    // takes the picks by kind; the miss shows as an undefined output.
    ASSERT_NE(missed, nullptr);
    EXPECT_FALSE(isDefined(missed));

    // A cylinder of radius 1 about the z axis, cut straight and aslant.
    sDEObject* tube = construct(id::cylinder_by_axis_and_point3, {line({0, 0, 0}, {0, 0, 1}), point(1, 0, 0)});
    ASSERT_NE(tube, nullptr);
    sDEObject* straight = construct(id::conic_by_quadric_and_plane3, {tube, plane(0, 0, 1, -2)});
    // The plane is x + z = 0. The point (1, 0, -1) tested below satisfies it, and is at distance 1
    // from the axis.
    sDEObject* slanted = construct(id::conic_by_quadric_and_plane3, {tube, plane(1, 0, 1, 0)});
    ASSERT_TRUE(straight && slanted);
    EXPECT_EQ(conicInfo(straight).type, DE_CONIC_CIRCULAR);
    EXPECT_EQ(conicInfo(slanted).type, DE_CONIC_ELLIPSE);
    EXPECT_TRUE(passesThrough(slanted, point(1, 0, -1)));
}

TEST_F(ConicConstructionsTest, ASectionLiesOnItsQuadricAndPlaneAndHandsWhatLiesOnBoth)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* onGround = pointOn(ground, 0, 2, 0);
    // onGround defines the sphere and is held by the plane, so it lies on both by construction.
    // The radius is sqrt(4 + 1), and the section at z = 0 has radius sqrt(5 - 1) = 2.
    sDEObject* ball = construct(id::sphere_by_center_and_point3, {point(0, 0, 1), onGround});
    sDEObject* section = construct(id::conic_by_quadric_and_plane3, {ball, ground});
    sDEObject* same = construct(id::conic_by_quadric_and_plane3, {ground, ball});
    sDEObject* elsewhere = construct(id::conic_by_quadric_and_plane3, {ball, plane(0, 0, 1, -1)});
    ASSERT_TRUE(ball && section && same && elsewhere);
    sDEObject* r = DEGetControllingRelation(section);
    struct Case {
        sDEObject* other;
        int answer;
    };
    // The message asks what the section lies on. A section of the same two objects counts, in
    // either pick order. onGround answers 0 although the curve passes through it; it is handed out
    // by the stream below instead.
    const Case cases[] = {{ball, 1}, {ground, 1}, {same, 1}, {elsewhere, 0}, {onGround, 0}, {plane(1, 0, 0, 0), 0}};
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, k.other), k.answer);
    int answer = -7;
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), std::vector<sDEObject*>{onGround});
    EXPECT_EQ(answer, 0);

    sDEObject* noPlane = conicRelation(id::conic_by_quadric_and_plane3, {{id::in_quadric, {ball}}});
    // A missing input answers -1, which keeps an unusable relation apart from a true "not
    // incident", 0.
    EXPECT_EQ(DEProcessMessage(noPlane, de::id::is_incident_to, ball), -1);
    streamed(noPlane, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
}

TEST_F(ConicConstructionsTest, TheSectionToolTakesOneQuadricAndOnePlaneInEitherOrder)
{
    sDEObject* ball = sphere({0, 0, 0}, 1);
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* prototype = DECreateObject(id::conic_by_quadric_and_plane3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // One of each kind is needed, so a second quadric or second plane is refused, and so is
    // anything after the pair. The first prompt is the same whichever kind comes first.
    const Case cases[] = {
        {{ball}, 1, L"cbqap3_conic_by_x_string"},
        {{ground}, 1, L"cbqap3_conic_by_x_string"},
        {{point(0, 0, 0)}, 0, nullptr},
        {{ball, ball}, 0, nullptr},
        {{ground, plane(1, 0, 0, 0)}, 0, nullptr},
        {{ground, ball}, 2, L"cbqap3_and_x_string"},
        {{ball, ground}, 2, L"cbqap3_and_x_string"},
        {{ball, ground, ground}, 0, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.picks.size();
        if (k.answer == 2) {
            ASSERT_EQ(step.created.size(), 2u);
            // Inputs are stored by kind, not by pick order, so later code can read either slot
            // without testing its type.
            EXPECT_EQ(DELookupAttributeElement(step.created[0], id::in_quadric, 0, 0, 0), ball);
            EXPECT_EQ(DELookupAttributeElement(step.created[0], id::in_plane, 0, 0, 0), ground);
        }
    }
}

TEST_F(ConicConstructionsTest, TheImplicitDefinitionOfASectionIsLookedUpByTheQuadricsType)
{
    sDEObject* tube = construct(id::cylinder_by_axis_and_point3, {line({0, 0, 0}, {0, 0, 1}), point(1, 0, 0)});
    ASSERT_NE(tube, nullptr);
    sDEObject* ofTube = conicRelation(id::conic_by_quadric_and_plane3, {{id::in_quadric, {tube}}, {id::in_plane, {plane(0, 0, 1, 0)}}});
    sDEObject* ofBall = conicRelation(id::conic_by_quadric_and_plane3,
                                      {{id::in_quadric, {sphere({0, 0, 0}, 1)}}, {id::in_plane, {plane(0, 0, 1, 0)}}});
    std::wstring text;
    EXPECT_EQ(implicitDefinition(ofTube, text), 0) << "no text under conic_by_cylinder3_and_plane3_implicit_string";
    EXPECT_EQ(text, L"");
    addString(L"conic_by_cylinder3_and_plane3_implicit_string", L"Section of a cylinder");
    addString(L"conic_by_sphere3_and_plane3_implicit_string", L"Section of a sphere");
    // The first query found nothing, yet the added string is found now, so a failed lookup is not
    // remembered.
    EXPECT_EQ(implicitDefinition(ofTube, text), 1);
    EXPECT_EQ(text, L"Section of a cylinder");
    EXPECT_EQ(implicitDefinition(ofBall, text), 1);
    EXPECT_EQ(text, L"Section of a sphere");
    sDEObject* noQuadric = conicRelation(id::conic_by_quadric_and_plane3, {{id::in_plane, {plane(0, 0, 1, 0)}}});
    // Without a quadric there is no type to choose the text by, and the answer is again 0.
    EXPECT_EQ(implicitDefinition(noQuadric, text), 0);
}

TEST_F(ConicConstructionsTest, TheConicOfACircleArcIsACircleAndClaimsNothing)
{
    // The three points lie on the upper half of the unit circle, so (0, -1, 0), tested below, is a
    // point the arc does not reach.
    sDEObject* arc = make(id::subconic3, L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)");
    // No relation computes this arc, so its defined state is set by hand before the conic is
    // derived from it.
    DESetObjectStateBits(arc, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sDEObject* r = conicRelation(id::conic_of_subconic3, {{id::in_subconic, {arc}}});
    sDEObject* conic = outputOf(r);
    EXPECT_TRUE(isDefined(conic));
    EXPECT_EQ(conicInfo(conic).type, DE_CONIC_CIRCLE);
    EXPECT_TRUE(passesThrough(conic, point(0, -1, 0))) << "the whole circle";
    // The circle does lie in this plane, but the relation has only the arc as input and claims no
    // incidence from position.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, 0)), 0);
    int answer = -7;
    EXPECT_TRUE(streamed(r, de::id::stream_incident_objects, &answer).empty());
    EXPECT_EQ(answer, 0);
    addString(L"pre_cosc3_description_string", L"whole ${0}");
    // The prefix selects the key, and the ${0} in its text becomes a reference to the arc by its
    // assigned id.
    EXPECT_EQ(description(r, L"pre"), L"whole ${" + std::to_wstring(DEAssignID(arc)) + L"}");

    // Picked on the arc for its whole conic, the subconic makes the same.
    DEPickInfo pick{};
    pick.kind = 14;
    pick.objects[0] = arc;
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    DECreateImplicitObjects cio{&pv, 0, document};
    EXPECT_EQ(DEProcessMessage(arc, de::id::create_implicit_objects, &cio), 1);
    // The pick entry holds the conic at 0 and its relation at 1, the reverse of the order in a
    // tool step's created list.
    ASSERT_EQ(DEGetClass(pick.implicit[1]), id::conic_of_subconic3);
    EXPECT_TRUE(isDefined(pick.implicit[0]));
    EXPECT_EQ(conicInfo(pick.implicit[0]).type, DE_CONIC_CIRCLE);

    // An arc that holds no conic yet leaves it undefined.
    sDEObject* lost = conicRelation(id::conic_of_subconic3, {{id::in_subconic, {DECreateObject(id::subconic3, document, nullptr)}}});
    EXPECT_FALSE(isDefined(outputOf(lost)));
}

} // namespace
} // namespace g3::test
