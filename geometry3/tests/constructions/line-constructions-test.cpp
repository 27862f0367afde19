// The lines made from points, planes, line pieces and vectors: their pick steps and prompts, what
// operate computes as the inputs move, and what they know by construction.
#include "construction-fixture.h"

#include <algorithm>
#include <array>

namespace g3::test {
namespace {

// Test classes derived from the line-piece and vector kinds, whose info records a test scripts.
constexpr int scriptedSubline = 7901;
constexpr int scriptedVector = 7902;
// A relation of the tests' own with one point input and one point output.
constexpr int pointRelation = 7903;

// The helpers read a line's direction back from the kernel and wire up references and relations by
// hand, for cases that are set up without going through a tool's pick steps.
class LineConstructionsTest : public ConstructionTest {
protected:
    // Reads the line's six kernel coordinates and scales the first three to unit length. The line
    // needs a real direction, since a zero one would divide by zero. The sign of the result
    // depends on how the line is oriented, so the tests compare it through across, or check that a
    // product or a component is 0.
    std::array<double, 3> direction(sDEObject* l)
    {
        sMKLine3* handle = nullptr;
        DEProcessMessage(l, de::id::get_kernel_handle, &handle);
        double plucker[6] = {};
        mk->GetLineDoubleCoordinates3(handle, plucker);
        const double n = std::sqrt(plucker[0] * plucker[0] + plucker[1] * plucker[1] + plucker[2] * plucker[2]);
        return {plucker[0] / n, plucker[1] / n, plucker[2] / n};
    }

    // |sin| of the angle between two directions.
    static double across(std::array<double, 3> a, std::array<double, 3> b)
    {
        // The length of the cross product is |sin| only for unit vectors, which is what direction
        // returns. Opposite vectors such as (1,0,0) and (-1,0,0) give 0, so two parallel lines
        // pass whichever way each one runs; (1,0,0) and (0,1,0) give 1.
        const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }

    // For unit vectors this is the cosine of the angle, so 0 means perpendicular whatever the
    // signs of the two directions.
    static double dot(std::array<double, 3> a, std::array<double, 3> b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

    // A second way to pick target: a separate object that leads to it. The tests use it to tell
    // apart a comparison of the objects meant from a comparison of the objects picked.
    sDEObject* reference(sDEObject* target)
    {
        sDEObject* r = DECreateObject(de::id::reference, document, nullptr);
        DESetAttribute(r, de::id::reference_target, 1, &target);
        return r;
    }

    // Builds a relation around an output that already exists. The output attribute is filled
    // before it is linked, because the link is made from what the attribute holds. Inputs are left
    // to the caller, who has to set and link them afterwards.
    sDEObject* withRelation(int relationClass, sDEObject* output, int outputAttribute)
    {
        sDEObject* r = DECreateObject(relationClass, document, nullptr);
        DESetAttribute(r, outputAttribute, 1, &output);
        DELinkOutputAttribute(r, outputAttribute);
        return r;
    }
};

TEST_F(LineConstructionsTest, ALineByTwoPointsTakesTwoPointsThatDiffer)
{
    // The prototype can be offered one list of picks after another, because each offer passes the
    // whole list from the first pick on. An answer of 1 asks for more picks, 2 means complete and
    // 0 refuses the list.
    sDEObject* prototype = DECreateObject(id::line_by_two_points3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 2, 3);
    sDEObject* atA = point(0, 0, 0);

    // With nothing picked yet, the prompt is the class id itself and not one of the bound prompt
    // strings.
    Step none = offer(prototype, {});
    EXPECT_EQ(none.answer, 1);
    EXPECT_EQ(none.prompt, id::line_by_two_points3);
    Step one = offer(prototype, {a});
    EXPECT_EQ(one.answer, 1);
    EXPECT_EQ(one.prompt, prompt(L"lbtp3_line_by_x_string"));
    EXPECT_NE(one.prompt, 0);

    // Two points made by equivalent constructions are one point, wherever they are.
    ASSERT_TRUE(registerScripted<pointRelation>(de::id::object));
    // The twins lie at x = 5 and x = 6, so a comparison of coordinates would accept them. They get
    // relations of one class with the same input a, which leaves the construction as the sole
    // ground for refusing the pair.
    sDEObject* twins[2] = {point(5, 0, 0), point(6, 0, 0)};
    for (sDEObject* twin : twins) {
        sDEObject* r = withRelation(pointRelation, twin, id::out_point);
        DESetAttribute(r, id::in_point, 1, &a);
        DELinkInputAttribute(r, id::in_point);
    }
    struct Refusal {
        const char* why;
        std::vector<sDEObject*> picks;
    };
    // Each list breaks one rule. atA is a separate object with a's coordinates, so that case rests
    // on the numerical comparison, while the reference case rests on looking through to the
    // target.
    const Refusal refusals[] = {
        {"the same point again", {a, a}},
        {"the same point through a reference", {a, reference(a)}},
        {"the same output of equivalent constructions", {twins[0], twins[1]}},
        {"numerically the same point", {a, atA}},
        {"a line", {a, line({0, 0, 0}, {1, 0, 0})}},
        {"three points", {a, b, point(0, 1, 0)}},
    };
    for (const auto& r : refusals) {
        Step refused = offer(prototype, r.picks);
        EXPECT_EQ(refused.answer, 0) << r.why;
        EXPECT_EQ(refused.prompt, 0) << r.why;
        EXPECT_TRUE(refused.created.empty()) << r.why;
    }

    // The second pick goes in through a reference, so the checks below can tell whether the
    // relation stores the reference or the point behind it.
    sDEObject* toB = reference(b);
    Step two = offer(prototype, {a, toB});
    ASSERT_EQ(two.answer, 2);
    EXPECT_EQ(two.prompt, prompt(L"lbtp3_and_x_string"));
    ASSERT_EQ(two.created.size(), 2u);
    // The relation comes first in the created list and its output line second; settle and the
    // later tests count on this order.
    sDEObject* relation = two.created[0];
    sDEObject* l = two.created[1];
    EXPECT_EQ(DEGetClass(relation), id::line_by_two_points3);
    EXPECT_EQ(DEGetClass(l), id::line3);
    EXPECT_EQ(DEGetOwner(relation), document);
    EXPECT_EQ(DEGetOwner(l), document);
    // The picks are kept as picked.
    EXPECT_EQ(DEGetAttributeElement(relation, id::in_points, 0), a);
    // The input slot holds the reference itself, not b, although the line is computed from b's
    // position.
    EXPECT_EQ(DEGetAttributeElement(relation, id::in_points, 1), toB);
    EXPECT_EQ(DEGetAttributeElement(relation, id::out_line, 0), l);

    settle(two);
    ASSERT_TRUE(isDefined(l));
    EXPECT_NEAR(distanceToLine(a, l), 0, 1e-12);
    EXPECT_NEAR(distanceToLine(b, l), 0, 1e-12);
}

TEST_F(LineConstructionsTest, ALineByTwoPointsFollowsThemAndIsUndefinedWhileTheyMeet)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* l = construct(id::line_by_two_points3, {a, b});
    ASSERT_NE(l, nullptr);
    sDEObject* r = DEGetControllingRelation(l);
    sDEObject* observer = observerOf(l);
    // Runs what the construction left scheduled, so that the scheduled states checked below can
    // only come from the move that follows.
    DEProcessTasks(0);

    // Both points are now at the origin and no longer determine a line.
    moveTo(b, 0, 0, 0);
    EXPECT_TRUE(DEOperateScheduled(r));
    // Operate answers 1 even though no line comes out of it; the failure shows in the output's
    // defined state, not in the answer.
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(l));
    // The line's observers hear of it all the same.
    EXPECT_TRUE(DEOperateScheduled(observer));

    moveTo(b, 0, 3, 4);
    DEProcessTasks(0);
    ASSERT_TRUE(isDefined(l));
    EXPECT_NEAR(distanceToLine(b, l), 0, 1e-12);

    // An undefined point is not read: the line does not follow what the point still holds.
    DESetObjectStateBits(b, DE_STATE_DEFINED, 0);
    // The line keeps its last value while undefined, through the origin and (0,3,4), and that
    // value can still be read. Had b been read at (0,5,0), the line would be the y axis and the
    // distance from (0,3,4) would be 4 instead of 0.
    moveTo(b, 0, 5, 0);
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(l));
    EXPECT_NEAR(distanceToLine(point(0, 3, 4), l), 0, 1e-12);

    // A missing input is treated by operate like an undefined one: it answers 1 and leaves the
    // line undefined. The incidence queries in the next test answer -1 in the same situation.
    DEDestroyObject(b);
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    EXPECT_FALSE(isDefined(l));
}

TEST_F(LineConstructionsTest, ALineByTwoPointsLiesOnWhatHoldsBothItsPoints)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* d = point(0, 0, 1);
    sDEObject* l = construct(id::line_by_two_points3, {a, b});
    sDEObject* r = DEGetControllingRelation(l);
    // The planes are built from the very point objects that the line uses, because incidence is
    // decided here by shared construction. throughBoth holds a and b; throughOne holds a but not
    // b, and one shared point is not enough.
    sDEObject* throughBoth = construct(id::plane_by_three_points3, {a, b, c});
    sDEObject* throughOne = construct(id::plane_by_three_points3, {a, c, d});
    // The same two points in the other order still make the same line.
    sDEObject* sameLine = construct(id::line_by_two_points3, {b, a});
    ASSERT_TRUE(throughBoth && throughOne && sameLine);

    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, throughBoth), 1);
    EXPECT_EQ(DEProcessMessage(l, de::id::is_incident_to, throughBoth), 1) << "the kind asks its relation";
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, throughOne), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, sameLine), 1);
    // A plane that holds the line numerically but not by construction.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, 0)), 0);
    // c is not on the line in any case; the answer is a plain 0 and not an error, as the relation
    // does not deal with points.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, c), 0) << "only planes and lines";

    // For this query 0 is the answer of a successful run and -1 that of a failed one, so the
    // stream's content and the answer are checked separately.
    int answer = 0;
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{a, b}));
    EXPECT_EQ(answer, 0);
    std::vector<sDEObject*> roots;
    std::vector<sDEObject*> constrained;
    DEObjectStreamToVector toRoots(roots);
    DEObjectStreamToVector toConstrained(constrained);
    sDEObjectStream rootStream = toRoots.stream();
    sDEObjectStream constrainedStream = toConstrained.stream();
    // The first stream receives the objects that have to move when the line is dragged, the second
    // those that restrict the movement. A line through two points moves with both of them and
    // restricts nothing.
    DEFreeTranslateRoots ftr{&rootStream, &constrainedStream};
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    EXPECT_EQ(roots, (std::vector<sDEObject*>{a, b}));
    EXPECT_TRUE(constrained.empty());

    // With one input gone the queries fail with -1 instead of answering from the point that is
    // left. A null argument also gives -1, and in addition reports the condition that failed to
    // the console.
    DEDestroyObject(b);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, throughBoth), -1);
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), -1);
    streamed(r, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(DEProcessMessage(r, de::id::stream_incident_objects, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/line-by-two-points3", L"os != 0"));
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/line-by-two-points3", L"ftr != 0"));
}

TEST_F(LineConstructionsTest, TwoPlanesMeetInALine)
{
    sDEObject* prototype = DECreateObject(id::line_by_two_planes3, document, nullptr);
    sDEObject* ground = plane(0, 0, 1, 0);
    // Plane coordinates (a,b,c,d) stand for ax + by + cz + d = 0, so this is x = 2. With the
    // ground at z = 0 the two meet in the line through (2,0,0) parallel to the y axis.
    sDEObject* wall = plane(1, 0, 0, -2);
    EXPECT_EQ(offer(prototype, {ground}).prompt, prompt(L"lbtpl3_line_by_x_string"));
    // The same plane twice, a point, a subplane and a third plane are all refused, the wrong kinds
    // already at the first or second pick.
    EXPECT_EQ(offer(prototype, {ground, ground}).answer, 0);
    EXPECT_EQ(offer(prototype, {point(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {ground, DECreateObject(id::subplane3, document, nullptr)}).answer, 0);
    EXPECT_EQ(offer(prototype, {ground, wall, plane(0, 1, 0, 0)}).answer, 0);
    // Planes are taken by kind: an undefined one too.
    sDEObject* undefinedPlane = plane(0, 1, 0, 0);
    DESetObjectStateBits(undefinedPlane, DE_STATE_DEFINED, 0);
    EXPECT_EQ(offer(prototype, {undefinedPlane}).answer, 1);

    Step two = offer(prototype, {ground, wall});
    ASSERT_EQ(two.answer, 2);
    EXPECT_EQ(two.prompt, prompt(L"lbtpl3_and_x_string"));
    ASSERT_EQ(two.created.size(), 2u);
    EXPECT_EQ(DEGetClass(two.created[1]), id::line3);
    settle(two);
    sDEObject* l = two.created[1];
    ASSERT_TRUE(isDefined(l));
    // Two different points of the expected line, which together fix it; one alone would also
    // accept a line crossing it there.
    for (sDEObject* p : {point(2, 0, 0), point(2, -5, 0)})
        EXPECT_NEAR(distanceToLine(p, l), 0, 1e-12);

    // An undefined plane is not read; one plane twice gives no line.
    sDEObject* relation = two.created[0];
    // Only the state bit changes, not the plane's coordinates, so setting it again is enough for
    // the next operate to bring the line back. Operate is sent directly because the bit is changed
    // here without relying on any scheduling.
    DESetObjectStateBits(wall, DE_STATE_DEFINED, 0);
    DEProcessMessage(relation, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(l));
    DESetObjectStateBits(wall, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DEProcessMessage(relation, de::id::operate, nullptr);
    EXPECT_TRUE(isDefined(l));
    // (0,0,3,0) is the ground plane scaled by 3: another object with other coordinates but the
    // same plane. Setting the attribute directly goes past the pick step, so operate itself has to
    // notice that there is no single crossing line.
    sDEObject* twice[2] = {ground, plane(0, 0, 3, 0)};
    DESetAttribute(relation, id::in_planes, 2, twice);
    DEProcessMessage(relation, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(l));
}

// Both planes made through a line: the line lies on both, and so on their crossing line.
TEST_F(LineConstructionsTest, TwoPlanesKnowTheirLineFromWhatTheyHaveInCommon)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* axis = construct(id::line_by_two_points3, {a, b});
    // up is the plane y = 0 and side the plane z = 0. They share the axis both as geometry and as
    // a common input, and the second of these is what the incidence answers rest on.
    sDEObject* up = construct(id::plane_by_line_and_point3, {axis, point(0, 0, 1)});
    sDEObject* side = construct(id::plane_by_line_and_point3, {axis, point(0, 1, 0)});
    ASSERT_TRUE(axis && up && side);
    sDEObject* crossing = construct(id::line_by_two_planes3, {up, side});
    ASSERT_NE(crossing, nullptr);
    sDEObject* r = DEGetControllingRelation(crossing);

    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, up), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, side), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, axis), 1);
    // This line has the coordinates of the axis but no part in building either plane, so it is not
    // recognised.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, line({0, 0, 0}, {1, 0, 0})), 0);

    // What lies on both planes, never the planes.
    int answer = -2;
    // The points a and b are found along with the axis, since they lie on it and so on both
    // planes. The checks look for members instead of comparing the whole list, which leaves its
    // order and any further objects open.
    std::vector<sDEObject*> onBoth = streamed(r, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, 0);
    for (sDEObject* o : {axis, a, b})
        EXPECT_NE(std::ranges::find(onBoth, o), onBoth.end());
    EXPECT_EQ(std::ranges::find(onBoth, up), onBoth.end());
    EXPECT_EQ(std::ranges::find(onBoth, side), onBoth.end());

    // Even the plane that is still there gets -1: the relation needs both inputs before it answers
    // incidence at all.
    DEDestroyObject(side);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, up), -1);
    streamed(r, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
}

TEST_F(LineConstructionsTest, TheLineOfALinePieceOrVectorIsItsCarryingLine)
{
    // Scripted classes let the test decide what the info messages return, including states that
    // are awkward to reach with real pieces. The test after this one repeats the main case with a
    // real segment and vector.
    ASSERT_TRUE(registerScripted<scriptedSubline>(id::subline3));
    ASSERT_TRUE(registerScripted<scriptedVector>(id::vector3));
    // The test owns these kernel objects. The scripted answers hand out the pointers without
    // copying the objects, so they have to outlive every operate below.
    sMKLine3* carrying = mk->CreateLine3();
    sMKPoint3* origin = mk->CreatePoint3();
    sMKVector3* along = mk->CreateVector3();
    const double o[4] = {1, 1, 1, 1};
    const double v[3] = {0, 0, 2};
    mk->SetPointDoubleCoordinates3(o, origin);
    mk->SetVectorDoubleCoordinates3(v, along);
    sMKPoint3* far = mk->CreatePoint3();
    // With the origin at (1,1,1) this second point gives a line parallel to the z axis through x =
    // y = 1, the same direction as the vector (0,0,2).
    const double f[4] = {1, 1, 3, 1};
    mk->SetPointDoubleCoordinates3(f, far);
    mk->GetLineByTwoPoints3(origin, far, carrying);
    // The answers capture this variable by reference, so changing it later changes what the next
    // operate sees for both the piece and the vector.
    int type = DE_SUBLINE_SEGMENT;
    answer(scriptedSubline, id::get_subline3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DESubline3Info*>(data);
        info->line = carrying;
        info->type = type;
        return 1;
    });
    answer(scriptedVector, id::get_subline3_info, [&](sDEObject*, void* data) {
        static_cast<DESubline3Info*>(data)->line = carrying;
        return 1;
    });
    answer(scriptedVector, id::get_vector3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DEVector3Info*>(data);
        info->vec = along;
        info->pt = origin;
        // The vector kind has its own name for a degenerate input. Translating it here lets the
        // loop below use DE_SUBLINE_POINT for both kinds.
        info->type = type == DE_SUBLINE_POINT ? DE_SUBLINE_NULL_VECTOR : DE_SUBLINE_VECTOR;
        return 1;
    });
    sDEObject* piece = DECreateObject(scriptedSubline, document, nullptr);
    sDEObject* vector = DECreateObject(scriptedVector, document, nullptr);
    // An undefined piece answers a line all the same: its last one, or no line at all.
    sDEObject* fromUndefined = relation(id::line_of_subline3, {{id::in_subline, {piece}}}, id::line3, id::out_line);
    DEProcessMessage(fromUndefined, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(DEGetAttributeElement(fromUndefined, id::out_line, 0)));
    DESetObjectStateBits(piece, DE_STATE_DEFINED, DE_STATE_DEFINED);
    struct Case {
        int relationClass;
        int inputAttribute;
        sDEObject* input;
    };
    for (const Case& c : {Case{id::line_of_subline3, id::in_subline, piece}, Case{id::line_of_vector3, id::in_vector, vector}}) {
        // The previous turn left the type at DE_SUBLINE_POINT and cleared the vector's defined
        // bit, so both are set afresh before the new relation is operated.
        type = DE_SUBLINE_SEGMENT;
        DESetObjectStateBits(c.input, DE_STATE_DEFINED, DE_STATE_DEFINED);
        sDEObject* r = relation(c.relationClass, {{c.inputAttribute, {c.input}}}, id::line3, id::out_line);
        sDEObject* l = DEGetAttributeElement(r, id::out_line, 0);
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
        ASSERT_TRUE(isDefined(l)) << c.relationClass;
        for (double z : {-4.0, 1.0, 9.0})
            EXPECT_NEAR(distanceToLine(point(1, 1, z), l), 0, 1e-12);
        // Ends that coincide, or a zero vector, carry no line.
        type = DE_SUBLINE_POINT;
        // The scripted record still carries a valid line at this point; only the type says that it
        // is degenerate, so operate has to go by the type.
        DEProcessMessage(r, de::id::operate, nullptr);
        EXPECT_FALSE(isDefined(l)) << c.relationClass;

        // A defined vector answers incidence by where it lies; undefined, it knows nothing.
        DESetObjectStateBits(vector, DE_STATE_DEFINED, 0);

        // The input, then what lies on it.
        int streamedAnswer = -2;
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &streamedAnswer), std::vector<sDEObject*>{c.input});
        EXPECT_EQ(streamedAnswer, 0);
        // The input answers incidence first; here it knows nothing.
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(1, 0, 0, -1)), 0);
        // The point (1,1,1) does lie on the carrying line, yet the relation leaves points to
        // others and answers 0.
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, point(1, 1, 1)), 0) << "only planes and lines";
    }
    // Two lines of one piece are one line by construction.
    sDEObject* first = relation(id::line_of_subline3, {{id::in_subline, {piece}}}, id::line3, id::out_line);
    // A second relation with the same input. Its output is a different object, but both are the
    // line of one piece, which is enough for the first relation to recognise it.
    sDEObject* second = relation(id::line_of_subline3, {{id::in_subline, {piece}}}, id::line3, id::out_line);
    EXPECT_EQ(DEProcessMessage(first, de::id::is_incident_to, DEGetAttributeElement(second, id::out_line, 0)), 1);
    // From here on the piece answers every incidence question with -1, so this comes after the
    // checks that need its ordinary answer. The relation has to pass the failure on and not turn
    // it into a plain 0.
    answer(scriptedSubline, de::id::is_incident_to, [](sDEObject*, void*) { return -1; });
    EXPECT_EQ(DEProcessMessage(first, de::id::is_incident_to, plane(1, 0, 0, -1)), -1) << "the piece's failure";

    // Released last, since the scripted answers refer to these objects; nothing may ask the piece
    // or the vector for its info after this.
    mk->DestroyLine3(carrying);
    mk->DestroyPoint3(origin);
    mk->DestroyPoint3(far);
    mk->DestroyVector3(along);
}

TEST_F(LineConstructionsTest, ARealSegmentAndARealVectorGiveTheirLines)
{
    sDEObject* segment = DECreateObject(id::subline3, document, nullptr);
    // The value is two homogeneous points written one after the other: the ends (1,1,-4) and
    // (1,1,9) of a segment on x = y = 1.
    DEElement ends{de::id::value, L"(1,1,-4,1)(1,1,9,1)"};
    ASSERT_EQ(DEProcessMessage(segment, de::id::parse_element, &ends), 1);
    sDEObject* vector = DECreateObject(id::vector3, document, nullptr);
    // The vector has three coordinates and its origin four, the last being the weight. From
    // (1,1,0) along z it lies on the same line as the segment, so one set of points can check
    // both.
    DEElement along{de::id::value, L"(0,0,2)"};
    DEElement origin{id::origin, L"(1,1,0,1)"};
    ASSERT_EQ(DEProcessMessage(vector, de::id::parse_element, &along), 1);
    ASSERT_EQ(DEProcessMessage(vector, de::id::parse_element, &origin), 1);
    int type = DE_SUBLINE_VECTOR;
    DEProcessMessage(vector, id::set_vector3_type, &type);
    struct Case {
        int relationClass;
        int inputAttribute;
        sDEObject* input;
    };
    for (const Case& c : {Case{id::line_of_subline3, id::in_subline, segment}, Case{id::line_of_vector3, id::in_vector, vector}}) {
        sDEObject* r = relation(c.relationClass, {{c.inputAttribute, {c.input}}}, id::line3, id::out_line);
        sDEObject* l = DEGetAttributeElement(r, id::out_line, 0);
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
        ASSERT_TRUE(isDefined(l)) << c.relationClass;
        // -7 and 20 lie beyond the segment's ends at -4 and 9, so these checks also show that the
        // line is not cut off where the piece ends.
        for (double z : {-7.0, 0.5, 20.0})
            EXPECT_NEAR(distanceToLine(point(1, 1, z), l), 0, 1e-12) << c.relationClass;
    }
}

TEST_F(LineConstructionsTest, AParallelRunsThroughItsPointAlongItsLine)
{
    sDEObject* prototype = DECreateObject(id::line_parallel_to_line_by_point3, document, nullptr);
    sDEObject* l = line({0, 0, 0}, {1, 1, 0});
    sDEObject* p = point(0, 0, 5);
    // The wording depends on the order of the picks: a first line and a first point get different
    // prompts, and so do a second line and a second point.
    EXPECT_EQ(offer(prototype, {l}).prompt, prompt(L"lpatlbp3_line_parallel_to_x_string"));
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"lpatlbp3_line_parallel_by_x_string"));
    EXPECT_EQ(offer(prototype, {plane(0, 0, 1, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {l, line({0, 0, 0}, {0, 1, 0})}).answer, 0);
    EXPECT_EQ(offer(prototype, {p, point(1, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {l, p}).prompt, prompt(L"lpatlbp3_by_x_string"));
    Step lineSecond = offer(prototype, {p, l});
    ASSERT_EQ(lineSecond.answer, 2);
    EXPECT_EQ(lineSecond.prompt, prompt(L"lpatlbp3_to_x_string"));
    // The inputs are stored by kind and not by order: the line was picked second but still lands
    // in in_line.
    EXPECT_EQ(DEGetAttributeElement(lineSecond.created[0], id::in_line, 0), l);
    EXPECT_EQ(DEGetAttributeElement(lineSecond.created[0], id::in_point, 0), p);
    settle(lineSecond);
    sDEObject* parallel = lineSecond.created[1];
    ASSERT_TRUE(isDefined(parallel));
    EXPECT_NEAR(distanceToLine(p, parallel), 0, 1e-12);
    // The base runs along (1,1,0) at z = 0 and the parallel through (0,0,5). This checks its
    // direction, the line before it its position.
    EXPECT_NEAR(across(direction(parallel), direction(l)), 0, 1e-12);

    // An undefined input leaves it undefined.
    DESetObjectStateBits(l, DE_STATE_DEFINED, 0);
    DEProcessMessage(lineSecond.created[0], de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(parallel));
}

TEST_F(LineConstructionsTest, AParallelKnowsTheLinesAndPlanesItLiesOn)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    // The base is the x axis and p is (0,3,0), so the parallel is y = 3 in the plane z = 0. The
    // planes below are built from base and p themselves, which lets the relation find its inputs
    // in them.
    sDEObject* base = construct(id::line_by_two_points3, {a, b});
    sDEObject* p = point(0, 3, 0);
    sDEObject* parallel = construct(id::line_parallel_to_line_by_point3, {base, p});
    sDEObject* r = DEGetControllingRelation(parallel);
    ASSERT_NE(r, nullptr);

    // A parallel of the same line through another point is parallel by construction, yet does
    // not hold this point.
    sDEObject* other = construct(id::line_parallel_to_line_by_point3, {base, point(0, 0, 7)});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, other), 0);
    // A parallel through the same point is the same line.
    sDEObject* again = construct(id::line_parallel_to_line_by_point3, {base, p});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, again), 1);
    // The line it is parallel to, through a point of it.
    sDEObject* throughP = construct(id::line_parallel_to_line_by_point3, {parallel, point(9, 9, 9)});
    // Being parallel is not enough: nothing puts (9,9,9), the point of throughP, on the other
    // line.
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(throughP), de::id::is_incident_to, parallel), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, line({0, 0, 0}, {0, 1, 0})), 0);

    // A plane made through its line and its point holds it.
    sDEObject* holder = construct(id::plane_by_line_and_point3, {base, p});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, holder), 1);
    // This plane, y = 0, holds the base but not p, and so is parallel to the line without
    // containing it.
    sDEObject* elsewhere = construct(id::plane_by_line_and_point3, {base, point(0, 0, 1)});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, elsewhere), 0);

    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{p});
    DEDestroyObject(p);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, holder), 0) << "missing inputs answer 0 here";
}

TEST_F(LineConstructionsTest, APerpendicularToALineMeetsItAtTheFootOfItsPoint)
{
    sDEObject* prototype = DECreateObject(id::line_perpendicular_to_line_by_point3, document, nullptr);
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sDEObject* p = point(2, 3, 4);
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"lpetlbp3_perpendicular_line_by_x_string"));
    EXPECT_EQ(offer(prototype, {l}).prompt, prompt(L"lpetlbp3_perpendicular_line_to_x_string"));
    // A point on the line is its own foot, which leaves no direction for the perpendicular, so the
    // pair is refused when picked.
    EXPECT_EQ(offer(prototype, {l, point(5, 0, 0)}).answer, 0) << "a point on the line";
    EXPECT_EQ(offer(prototype, {l, l}).answer, 0);
    EXPECT_EQ(offer(prototype, {l, p}).prompt, prompt(L"lpetlbp3_by_x_string"));
    Step lineSecond = offer(prototype, {p, l});
    ASSERT_EQ(lineSecond.answer, 2);
    EXPECT_EQ(lineSecond.prompt, prompt(L"lpetlbp3_to_x_string"));
    settle(lineSecond);
    sDEObject* r = lineSecond.created[0];
    sDEObject* perpendicular = lineSecond.created[1];
    ASSERT_TRUE(isDefined(perpendicular));
    EXPECT_NEAR(distanceToLine(p, perpendicular), 0, 1e-12);
    // The foot of (2,3,4) on the x axis is (2,0,0). With p it fixes the perpendicular, whose
    // direction (0,3,4) has no x component.
    EXPECT_NEAR(distanceToLine(point(2, 0, 0), perpendicular), 0, 1e-12) << "through the foot";
    EXPECT_NEAR(dot(direction(perpendicular), direction(l)), 0, 1e-12);

    // Once the point moves onto the line there is no perpendicular.
    moveTo(p, 7, 0, 0);
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(perpendicular));

    // Dragging the line moves its point along the input line.
    std::vector<sDEObject*> roots;
    std::vector<sDEObject*> constrained;
    DEObjectStreamToVector toRoots(roots);
    DEObjectStreamToVector toConstrained(constrained);
    sDEObjectStream rootStream = toRoots.stream();
    sDEObjectStream constrainedStream = toConstrained.stream();
    DEFreeTranslateRoots ftr{&rootStream, &constrainedStream};
    // The relation names itself as the constraint; the query that follows asks it which movements
    // it allows. Kind 1 gives one direction in the first three values of v. The answer comes while
    // the perpendicular is undefined, so it cannot depend on the output.
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    EXPECT_EQ(roots, std::vector<sDEObject*>{p});
    EXPECT_EQ(constrained, std::vector<sDEObject*>{r});
    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, &q), 1);
    EXPECT_EQ(q.kind, 1);
    EXPECT_NEAR(across({q.v[0], q.v[1], q.v[2]}, direction(l)), 0, 1e-12);
    // A null argument is answered with 0 here, unlike the -1 that a line by two points gives for
    // its translation roots.
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, l), 0) << "not answered: the base's";
}

TEST_F(LineConstructionsTest, APerpendicularInAPlaneNeedsItsPointAndLineInThePlane)
{
    sDEObject* prototype = DECreateObject(id::line_perpendicular_to_line_in_plane_by_point3, document, nullptr);
    sDEObject* ground = plane(0, 0, 1, 0);
    // The line runs along (1,1,0) and p is (0,2,0), both in z = 0. The perpendicular in that plane
    // runs along (1,-1,0) and meets the line at (1,1,0).
    sDEObject* l = line({0, 0, 0}, {1, 1, 0});
    sDEObject* p = point(0, 2, 0);
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"lptlipbp3_perpendicular_line_by_x_string"));
    EXPECT_EQ(offer(prototype, {l}).prompt, prompt(L"lptlipbp3_perpendicular_line_to_x_string"));
    EXPECT_EQ(offer(prototype, {ground}).prompt, prompt(L"lptlipbp3_perpendicular_line_in_x_string"));
    // With two picks the prompt goes by the kind picked last: a point gives "by", a plane "in" and
    // a line "to".
    EXPECT_EQ(offer(prototype, {ground, p}).prompt, prompt(L"lptlipbp3_by_x_string"));
    EXPECT_EQ(offer(prototype, {p, ground}).prompt, prompt(L"lptlipbp3_in_x_string"));
    EXPECT_EQ(offer(prototype, {p, l}).prompt, prompt(L"lptlipbp3_to_x_string"));
    // Each pair is checked against the plane as soon as it is there, so a point or line off the
    // plane is refused at the second pick, before the third is known.
    EXPECT_EQ(offer(prototype, {ground, point(0, 0, 1)}).answer, 0) << "a point off the plane";
    EXPECT_EQ(offer(prototype, {line({0, 0, 1}, {1, 0, 1}), ground}).answer, 0) << "a line off the plane";
    EXPECT_EQ(offer(prototype, {p, point(1, 1, 0)}).answer, 0) << "two points";
    EXPECT_EQ(offer(prototype, {p, l, ground, ground}).answer, 0);

    // With the tool flag set, Option is needed for the first two picks only.
    DEElement flag{id::tool_disabled_unless_ctrl, L"true"};
    ASSERT_EQ(DEProcessMessage(prototype, de::id::parse_element, &flag), 1);
    // The same picks were accepted before the flag was set; now they need the modifier, while the
    // full set of three below completes without it.
    EXPECT_EQ(offer(prototype, {p, l}).answer, 0);
    EXPECT_EQ(offer(prototype, {p, l}, {.modifiers = 8}).answer, 1);
    Step three = offer(prototype, {p, l, ground});
    ASSERT_EQ(three.answer, 2);
    EXPECT_EQ(three.prompt, prompt(L"lptlipbp3_in_x_string"));
    settle(three);
    sDEObject* r = three.created[0];
    sDEObject* perpendicular = three.created[1];
    ASSERT_TRUE(isDefined(perpendicular));
    EXPECT_NEAR(distanceToLine(p, perpendicular), 0, 1e-12);
    EXPECT_NEAR(dot(direction(perpendicular), direction(l)), 0, 1e-12);
    EXPECT_NEAR(direction(perpendicular)[2], 0, 1e-12) << "within the plane";

    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, -1)), 0);

    // At z = 1 the point is off the ground plane. Operate repeats the check made at the pick step,
    // and the line comes back once the point returns, with no need to build it again.
    moveTo(p, 0, 2, 1);
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(perpendicular)) << "the point left the plane";
    moveTo(p, 0, 2, 0);
    DEProcessTasks(0);
    EXPECT_TRUE(isDefined(perpendicular));
}

TEST_F(LineConstructionsTest, APerpendicularToAPlaneRunsAlongItsNormal)
{
    sDEObject* prototype = DECreateObject(id::line_perpendicular_to_plane_by_point3, document, nullptr);
    // The plane x + y + z = 3, whose normal through the origin meets it at (1,1,1); that is the
    // second point checked below.
    sDEObject* slope = plane(1, 1, 1, -3);
    sDEObject* p = point(0, 0, 0);
    sDEObject* undefinedPlane = plane(0, 0, 1, 0);
    DESetObjectStateBits(undefinedPlane, DE_STATE_DEFINED, 0);
    // A plane is accepted while undefined, since the pick step goes by its kind and not by its
    // coordinates.
    EXPECT_EQ(offer(prototype, {undefinedPlane}).prompt, prompt(L"lptpbp3_perpendicular_to_x_string"));
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"lptpbp3_perpendicular_by_x_string"));
    EXPECT_EQ(offer(prototype, {line({0, 0, 0}, {1, 0, 0})}).answer, 0);
    EXPECT_EQ(offer(prototype, {slope, p}).prompt, prompt(L"lptpbp3_by_x_string"));
    Step planeSecond = offer(prototype, {p, slope});
    ASSERT_EQ(planeSecond.answer, 2);
    EXPECT_EQ(planeSecond.prompt, prompt(L"lptpbp3_to_x_string"));
    settle(planeSecond);
    sDEObject* r = planeSecond.created[0];
    sDEObject* normal = planeSecond.created[1];
    ASSERT_TRUE(isDefined(normal));
    EXPECT_NEAR(distanceToLine(p, normal), 0, 1e-12);
    EXPECT_NEAR(distanceToLine(point(1, 1, 1), normal), 0, 1e-12);

    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{p});
    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, &q), 1);
    // Kind 2 gives two directions, in v[0] to v[2] and v[3] to v[5]. Both must be at right angles
    // to the plane's normal (1,1,1)/√3, so that moving the point along them shifts the line
    // sideways.
    EXPECT_EQ(q.kind, 2) << "dragged within the plane";
    const std::array<double, 3> n = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    EXPECT_NEAR(dot({q.v[0], q.v[1], q.v[2]}, n), 0, 1e-12);
    EXPECT_NEAR(dot({q.v[3], q.v[4], q.v[5]}, n), 0, 1e-12);

    // With the tool flag set, Option keeps the prototype from taking picks.
    DEElement flag{id::tool_disabled_if_ctrl, L"true"};
    ASSERT_EQ(DEProcessMessage(prototype, de::id::parse_element, &flag), 1);
    // This flag works the other way round from the one in the previous test: the modifier turns
    // away even a complete set of picks, and without it the same set completes.
    EXPECT_EQ(offer(prototype, {p, slope}, {.modifiers = 8}).answer, 0);
    EXPECT_EQ(offer(prototype, {p, slope}).answer, 2);
}

} // namespace
} // namespace g3::test
