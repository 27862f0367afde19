// The free folding of a polyhedron's net: its tool step, its document state, the geometry of its
// drags, the drags themselves as the arrow tool sends them, and the repair of old contexts.
#include "polynet-fixture.h"

#include "helpers/geometry3-utils.h"
#include "polynets/free-folding.h"

#include <numbers>

namespace g3::test {
namespace {

// Folds polyhedra through the real tool step, then drives the resulting relation with messages and
// compares face positions before and after. Most tests follow one path: fold builds the relation
// and its folded net, aimAtFace prepares a ray, send delivers an event, and DEProcessTasks runs
// the scheduled work before placement is read again. The relation's folding context holds the
// openings, while the folded net shows them only once the relation has operated. Two further
// groups test the angle arithmetic alone, without a folded net.
constexpr double pi = std::numbers::pi;

// Holds the helpers shared by the folding tests. Positions are copied out as plain numbers, so a
// placement taken before an event stays valid for comparison after the net has changed.
class FreeFoldingTest : public PolynetTest {
protected:
    // The folding step on the net: its relation and folded net, linked and operated.
    Step fold(sDEObject* net)
    {
        // A new tool is made on each call, so tests can fold several solids, or one solid
        // repeatedly, without sharing a relation. Settling the step is what leaves the folded net
        // computed for the caller.
        sDEObject* tool = DECreateObject(id::polynet_free_folding_from_polynet3, document, nullptr);
        Step step = offer(tool, {net});
        settle(step);
        return step;
    }

    sMKNetFoldingContext3* context(sDEObject* relation)
    {
        // The pointer belongs to the relation: tests read and change the context through it but
        // never destroy it. It stays null if the message does not fill it in.
        sMKNetFoldingContext3* c = nullptr;
        EXPECT_EQ(DEProcessMessage(relation, id::get_folding_context, &c), 1);
        return c;
    }

    double firstOpening(sDEObject* relation)
    {
        // The preset -1 cannot be mistaken for an expected opening such as 0.1 or 0.7, so a query
        // that writes nothing shows up in the comparison.
        double opening = -1;
        mk->GetNetFoldingContextFirstFixedFace3(context(relation), &opening);
        return opening;
    }

    // Every vertex of every face of the net.
    std::vector<std::array<double, 3>> placement(sDEObject* polynet)
    {
        // Vertices 0 to 2 of face f land at indices 3f to 3f + 2, so face 2 starts at index 6.
        // Tests cut single faces out of a saved placement by this rule, so the loop order must not
        // change.
        std::vector<std::array<double, 3>> all;
        sMKNet3* net = info(polynet).handle;
        for (int f = 0; f < mk->GetNetNFaces(net); ++f)
            for (int k = 0; k < 3; ++k)
                all.push_back(vertex(net, f, k));
        return all;
    }

    std::vector<std::array<double, 3>> face(sDEObject* polynet, int f)
    {
        return {vertex(polynet, f, 0), vertex(polynet, f, 1), vertex(polynet, f, 2)};
    }

    static bool same(const std::vector<std::array<double, 3>>& a, const std::vector<std::array<double, 3>>& b)
    {
        // The comparison goes index by index, so the same points in another order count as
        // different. The size check also keeps the loop from reading past the end of b.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!near(a[i], b[i], 1e-9))
                return false;
        return true;
    }

    // Distance of a point from the plane of three.
    static double offPlane(const std::vector<std::array<double, 3>>& plane, std::array<double, 3> p)
    {
        // The three names are references into the vector, which must hold at least three points.
        const auto& [a, b, c] = std::tie(plane[0], plane[1], plane[2]);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two sides is normal to the plane; dividing by its length below
        // turns the dot product into a distance. Three collinear points give 0/0, a NaN that fails
        // the less-than checks made on the result.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return std::fabs(n[0] * (p[0] - a[0]) + n[1] * (p[1] - a[1]) + n[2] * (p[2] - a[2])) / len;
    }

    // A pick vector whose one entry names the polynet, its ray coming from outside the solid at
    // a point of the face near the edge from its vertex 0 to vertex 1.
    struct Pick {
        // Once aimed, the pick vector points at the entry in this same struct, so a Pick must be
        // neither copied nor moved, and must outlive the events that use it.
        DEPickInfo entry{};
        DEPickVector pv{};
    };

    void aimAtFace(Pick& pick, sDEObject* polynet, int f, double toward = 0.4)
    {
        pick.entry.implicit[0] = polynet;
        pick.pv.n = 1;
        pick.pv.nMax = 1;
        pick.pv.entries = &pick.entry;
        pick.pv.hasRay = true;
        const auto v = face(polynet, f);
        // The centre is the mean over all face vertices, with a corner counted once for each face
        // it belongs to. In a closed tetrahedron each corner lies on three faces, so this equals
        // the plain mean of the four corners.
        std::array<double, 3> centre{};
        const auto all = placement(polynet);
        for (const auto& p : all)
            for (int i = 0; i < 3; ++i)
                centre[i] += p[i] / static_cast<double>(all.size());
        double length = 0;
        for (int i = 0; i < 3; ++i) {
            // The weights add up to 1: the default 0.4 gives 0.4, 0.4 and 0.2, close to the edge
            // between vertices 0 and 1, while 0.2 gives 0.2, 0.2 and 0.6, pulled toward vertex 2.
            const double q = toward * v[0][i] + toward * v[1][i] + (1 - 2 * toward) * v[2][i];
            // The origin lies four times as far from the centre as the target point, on the same
            // side, so the ray runs inward. With centre 0.25 and target 0 on one axis, the origin
            // is -0.75 and the unscaled direction 0.75.
            pick.pv.origin[i] = q + 3 * (q - centre[i]);
            pick.pv.direction[i] = q - pick.pv.origin[i];
            length += pick.pv.direction[i] * pick.pv.direction[i];
        }
        // Until here length holds the sum of squares, hence the root. The target must differ from
        // the centre, or this divides zero by zero.
        for (double& d : pick.pv.direction)
            d /= std::sqrt(length);
    }

    // The arrow tool's record for one event on the pick vector.
    struct Drag {
        // Members are initialised in declaration order, and the stream is built from toHints,
        // which is built from hints, so this order must stay. The links between them also mean
        // that a Drag should not be copied.
        DEInputEvent event{};
        DEProcessManipulatorInput pmi{};
        std::vector<sDEObject*> hints;
        DEObjectStreamToVector toHints{hints};
        sDEObjectStream stream = toHints.stream();
    };

    int send(sDEObject* relation, Drag& d, int kind, DEPickVector* pv, int modifiers = 0, bool withHints = false)
    {
        // The state in the record is deliberately left alone: whatever a press (kind 4) stores
        // there is handed back at the moves (5) and the end (6) sent with the same Drag. The
        // cursor is cleared, so a value found afterwards was set by this event.
        d.event.kind = kind;
        d.event.modifiers = modifiers;
        d.event.pickVector = pv;
        d.event.cursor = 0;
        d.pmi.event = &d.event;
        d.pmi.owner = document;
        d.pmi.hints = withHints ? &d.stream : nullptr;
        return DEProcessMessage(relation, de::id::process_manipulator_input, &d.pmi);
    }

    int referenceFace(sDEObject* polynet) { return mk->GetNetReferenceFace3(info(polynet).handle); }

    // The first face that is not the reference face.
    int movingFace(sDEObject* polynet) { return referenceFace(polynet) == 0 ? 1 : 0; }
};

TEST_F(FreeFoldingTest, OnePickOfAClosedSolidUnfoldsItAboutItsReferenceFace)
{
    sDEObject* solid = tetrahedron();
    sDEObject* tool = DECreateObject(id::polynet_free_folding_from_polynet3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x401);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 0x403);
    Step made = fold(solid);
    ASSERT_EQ(made.answer, 2);
    EXPECT_EQ(made.prompt, prompt(L"pfffp_net_of_x_string"));
    ASSERT_EQ(classes(made.created), (std::vector<int>{id::polynet_free_folding_from_polynet3, id::polynet3}));
    sDEObject* folded = made.created[1];
    EXPECT_TRUE(isDefined(folded));
    EXPECT_EQ(type(folded), DE_POLYNET_FOLDED);
    // The step opens the hinges a little, by 0.1, which is why the placement below differs from
    // the solid's although the reference face does not move.
    EXPECT_DOUBLE_EQ(firstOpening(made.created[0]), 0.1);
    // The reference face stays where the solid has it; the others open.
    const int ref = referenceFace(solid);
    EXPECT_TRUE(same(face(folded, ref), face(solid, ref)));
    EXPECT_FALSE(same(placement(folded), placement(solid)));
    DEPolynet3FoldingInfo foldingInfo{};
    EXPECT_TRUE(de::getPolynet3FoldingInfo(folded, &foldingInfo));
    EXPECT_EQ(foldingInfo.relation, made.created[0]);

    struct Case {
        const char* name;
        std::vector<sDEObject*> picks;
    };
    // The flat net is a copy of the solid's closed net with only its type changed, so its refusal
    // rests on the type code and not on the shape. The folded net shows that a folding cannot
    // itself be folded by this tool.
    const Case refused[] = {
        {"no pick", {}},
        {"two picks", {solid, solid}},
        {"a flat net", {retyped(solid, DE_POLYNET_FLAT)}},
        {"a folded net", {folded}},
        {"a point", {point(0, 0, 0)}},
    };
    for (const Case& k : refused) {
        Step step = offer(tool, k.picks);
        EXPECT_EQ(step.answer, 0) << k.name;
        EXPECT_EQ(step.prompt, 0) << k.name;
        EXPECT_TRUE(step.created.empty()) << k.name;
    }
}

TEST_F(FreeFoldingTest, TheFoldingStateWrittenAndReadBackPlacesTheFacesAlike)
{
    sDEObject* solid = construct(id::box_by_two_points3, {point(0, 0, 0), point(1, 2, 3)});
    Step made = fold(solid);
    ASSERT_EQ(made.answer, 2);
    sDEObject* r = made.created[0];
    // Moving the opening from the initial 0.1 to 0.6 matters: otherwise a reader that ignored the
    // text and kept the default could still pass. The context changes at once, the folded net only
    // when the relation operates.
    mk->UpdateNetFoldingContextGlobal3(info(made.created[1]).handle, 0.6, context(r));
    DEProcessMessage(r, de::id::operate, nullptr);
    sDETreeRep* parent = DECreateTreeRep(1, nullptr);
    ASSERT_EQ(DEProcessMessage(r, de::id::serialize_elements, parent), 1);
    ASSERT_NE(parent->child, nullptr);
    EXPECT_EQ(parent->child->id, id::folding_state);
    // The text is copied because the tree is destroyed just below, while the string is still
    // needed for parsing.
    const std::wstring text = parent->child->text;
    DEDestroyTreeRep(parent);

    // A second relation on the same solid, built without the tool step, so its folding has to come
    // from the parsed text. It must operate after parsing before its faces can be compared.
    sDEObject* reread = relation(id::polynet_free_folding_from_polynet3, {{id::in_polynet, {solid}}}, id::polynet3,
                                 id::out_polynet);
    DEElement state{id::folding_state, text.c_str()};
    EXPECT_EQ(DEProcessMessage(reread, de::id::parse_element, &state), 1);
    DEProcessMessage(reread, de::id::operate, nullptr);
    sDEObject* again = DEGetAttributeElement(reread, id::out_polynet, 0);
    EXPECT_EQ(type(again), DE_POLYNET_FOLDED);
    EXPECT_TRUE(same(placement(again), placement(made.created[1])));

    DEElement unreadable{id::folding_state, L"not a folding"};
    EXPECT_EQ(DEProcessMessage(reread, de::id::parse_element, &unreadable), 0);
}

TEST(FreeFoldingAngles, RoundingSnapsNearFlatOrClosedAndStepsFifteenDegreesWhenFine)
{
    struct Case {
        double angle;
        bool fine;
        double rounded;
    };
    // Near 0 the snap takes 0.05 but leaves 0.07; near π it takes 3.1, about 0.04 away, but leaves
    // 3.0. In fine mode 0.3 is about 17.2 degrees and goes to 15, or 0.2618, while 1.0 is about
    // 57.3 degrees and goes to 60, or 1.0472.
    const Case cases[] = {
        {3.1, false, pi},
        {3.0, false, 3.0},
        {0.3, true, 0.2617993877991494},
        {1.0, true, 1.0471975511965976},
        {0.07, false, 0.07},
        {0.05, false, 0.0},
        {2 * pi - 0.03, false, 2 * pi},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(folding::roundAngle(k.angle, k.fine), k.rounded) << k.angle;
}

class AngleFromRayTest : public EngineTest {
protected:
    sMKNetFoldingEdge edge()
    {
        // The edge runs along the x axis from (0, 0, 0) to (1, 0, 0), and along = 0.5 puts the
        // plane across it at x = 0.5. The preset angle 7 lies above 2π, so an angle left untouched
        // can be told from a computed one.
        sMKNetFoldingEdge e{};
        e.angle = 7;
        e.along = 0.5;
        e.start[3] = 1;
        e.end[0] = 1;
        e.end[3] = 1;
        e.normal[2] = 1;
        return e;
    }
};

TEST_F(AngleFromRayTest, TheAngleIsThatOfWhereTheRayMeetsThePlaneAcrossTheEdge)
{
    struct Case {
        std::array<double, 3> origin;
        std::array<double, 3> direction;
        int answer;
        double angle;
    };
    // All origins have x = 0.5, so a ray that crosses the plane meets it at its origin. There the
    // angle is atan2(-z, -y) brought into [0, 2π): y = 0, z = 2 gives -π/2, hence 3π/2 or 4.712.
    // Answer 0 with the angle still 7 covers a ray parallel to the plane, one nearly parallel, and
    // one that meets the plane on the edge itself.
    const Case cases[] = {
        {{0.5, 0, 2}, {0.6, 0, -0.8}, 1, 4.71238898038469},
        {{0.5, -1, -0.03}, {1, 0, 0}, 1, std::atan2(0.03, 1)},
        // A little below zero is kept in [0, 2π), where snapping takes it to 2π.
        {{0.5, -1, 0.03}, {1, 0, 0}, 1, 2 * pi - std::atan2(0.03, 1)},
        {{0.5, 0, 2}, {0, 0.6, -0.8}, 0, 7},
        {{0.5, 0, 2}, {1e-7, 0, -1}, 0, 7},
        {{0.5, 0, 0}, {1, 0, 0}, 0, 7},
    };
    for (const Case& k : cases) {
        // A new edge for each case restores the preset 7, so a computed angle cannot leak into a
        // case that expects none.
        sMKNetFoldingEdge e = edge();
        EXPECT_EQ(folding::setAngleFromRay(k.origin.data(), k.direction.data(), &e), k.answer);
        EXPECT_NEAR(e.angle, k.angle, 1e-9) << k.origin[1] << " " << k.origin[2];
    }
    EXPECT_DOUBLE_EQ(folding::roundAngle(2 * pi - std::atan2(0.03, 1), false), 2 * pi);
    // With its end moved onto its start the edge has no direction, so no plane across it exists
    // and the call must answer 0 even for a ray that would otherwise serve.
    sMKNetFoldingEdge degenerate = edge();
    degenerate.end[0] = 0;
    const double origin[3] = {0.5, 0, 2};
    const double along[3] = {1, 0, 0};
    EXPECT_EQ(folding::setAngleFromRay(origin, along, &degenerate), 0);
}

TEST_F(FreeFoldingTest, ShiftClickLaysTheEdgeUnderThePointerFlat)
{
    Step made = fold(tetrahedron());
    ASSERT_EQ(made.answer, 2);
    sDEObject* r = made.created[0];
    sDEObject* folded = made.created[1];
    Pick pick;
    aimAtFace(pick, folded, movingFace(folded));
    sMKNetFoldingEdge edge{};
    // The test picks with the same ray the click will use, and so learns which face should turn
    // and which parent face it should become level with.
    sMKPickingRay ray{pick.pv.origin, pick.pv.direction, 0.3, 200.0};
    ASSERT_EQ(mk->PickNetFoldingEdge3(info(folded).handle, &ray, &edge), 1);
    const auto before = placement(folded);
    const int ref = referenceFace(folded);

    // Without shift the click is declined. Tasks are still run before comparing, so that a change
    // wrongly scheduled would show.
    Drag plain;
    EXPECT_EQ(send(r, plain, 1, &pick.pv), 0);
    DEProcessTasks(0);
    EXPECT_TRUE(same(placement(folded), before));

    Drag shift;
    EXPECT_EQ(send(r, shift, 1, &pick.pv, 4), 1);
    // The message only schedules the relation; the folded net changes when the tasks run, so
    // positions must be read after that.
    EXPECT_TRUE(DEOperateScheduled(r));
    DEProcessTasks(0);
    // Laying flat is checked as coplanarity: all three vertices of the turned face must lie in its
    // parent's plane. The loop further down confirms that the other three faces of the tetrahedron
    // kept their places.
    const auto parent = face(folded, edge.parentFace);
    for (const auto& p : face(folded, edge.face))
        EXPECT_LT(offPlane(parent, p), 1e-9);
    EXPECT_TRUE(same(face(folded, ref), {before[3 * ref], before[3 * ref + 1], before[3 * ref + 2]}));
    for (int f = 0; f < 4; ++f) {
        if (f != edge.face) {
            EXPECT_TRUE(same(face(folded, f), {before[3 * f], before[3 * f + 1], before[3 * f + 2]})) << f;
        }
    }
}

TEST_F(FreeFoldingTest, HoveringAFaceShowsTheCircleItsPointWouldFollow)
{
    bindKeys({L"arrow_hover_manipulation_string"});
    Step made = fold(tetrahedron());
    ASSERT_EQ(made.answer, 2);
    Pick pick;
    aimAtFace(pick, made.created[1], movingFace(made.created[1]));
    Drag hover;
    EXPECT_EQ(send(made.created[0], hover, 3, &pick.pv, 0, true), 1);
    // The order is relied on below, where hint 0 serves as the axis and hint 1 as the grabbed
    // point.
    EXPECT_EQ(classes(hover.hints), (std::vector<int>{id::line3, id::point3, id::conic3}));
    for (sDEObject* h : hover.hints)
        EXPECT_TRUE(isDefined(h));
    EXPECT_EQ(hover.event.cursor, DE_CURSOR_POINTING_HAND);
    EXPECT_EQ(hover.pmi.object, made.created[1]);
    EXPECT_EQ(hover.pmi.tooltipKey, prompt(L"arrow_hover_manipulation_string"));
    // The grabbed point is as far from the axis as the pick from the edge.
    ASSERT_EQ(hover.hints.size(), 3u);
    sMKNetFoldingEdge edge{};
    sMKPickingRay ray{pick.pv.origin, pick.pv.direction, 0.3, 200.0};
    ASSERT_EQ(mk->PickNetFoldingEdge3(info(made.created[1]).handle, &ray, &edge), 1);
    // A distance clearly above zero keeps the next check meaningful, since a point lying on the
    // axis would otherwise match a pick on the edge.
    EXPECT_GT(edge.distance, 0.01);
    EXPECT_NEAR(distanceToLine(hover.hints[1], hover.hints[0]), edge.distance, 1e-9);

    Drag nothing;
    Pick away;
    aimAtFace(away, made.created[1], movingFace(made.created[1]));
    // The origin is outside the solid, so reversing the direction sends the ray away from it and
    // nothing is hit, although the entry still names the folded net.
    for (double& d : away.pv.direction)
        d = -d;
    EXPECT_EQ(send(made.created[0], nothing, 3, &away.pv, 0, true), 0);
    EXPECT_TRUE(nothing.hints.empty());
    Drag rayless;
    DEPickVector none{};
    EXPECT_EQ(send(made.created[0], rayless, 3, &none, 0, true), 0);
}

TEST_F(FreeFoldingTest, ADragOpensEveryHingeTogetherOrWithShiftOnlyTheGrabbedOne)
{
    // Each pass folds a new tetrahedron, so the drag with shift starts from the same opening as
    // the one without.
    for (bool alone : {false, true}) {
        Step made = fold(tetrahedron());
        ASSERT_EQ(made.answer, 2);
        sDEObject* r = made.created[0];
        sDEObject* folded = made.created[1];
        const int moving = movingFace(folded);
        Pick pick;
        aimAtFace(pick, folded, moving);
        const auto before = placement(folded);
        Drag d;
        ASSERT_EQ(send(r, d, 4, &pick.pv, alone ? 4 : 0), 1) << alone;
        ASSERT_NE(d.pmi.state, nullptr);
        // Along a ray aimed further out the face turns.
        Pick further;
        aimAtFace(further, folded, moving, 0.2);
        // Only the origin shifts, by 1 in x; the direction stays, so the ray is moved parallel to
        // itself and no longer passes through the point it was aimed at.
        further.pv.origin[0] += 1;
        EXPECT_EQ(send(r, d, 5, &further.pv, alone ? 4 : 0), 1);
        EXPECT_EQ(d.event.cursor, DE_CURSOR_DRAG);
        EXPECT_EQ(d.pmi.object, folded);
        DEProcessTasks(0);
        int moved = 0;
        for (int f = 0; f < 4; ++f)
            moved += same(face(folded, f), {before[3 * f], before[3 * f + 1], before[3 * f + 2]}) ? 0 : 1;
        // Of the four faces the reference face never turns, so a plain drag moves three, and with
        // shift only the grabbed one moves.
        EXPECT_EQ(moved, alone ? 1 : 3) << alone;
        // Ending needs no pick vector, only the state kept since the press. It clears that state,
        // which is why a second end and a later move are both refused.
        EXPECT_EQ(send(r, d, 6, nullptr), 1);
        EXPECT_EQ(d.pmi.state, nullptr);
        EXPECT_EQ(d.event.cursor, DE_CURSOR_DRAG);
        EXPECT_EQ(send(r, d, 6, nullptr), 0) << "no drag to end";
        EXPECT_EQ(send(r, d, 5, &further.pv), 0) << "no drag to continue";
    }
}

TEST_F(FreeFoldingTest, PressesThatGrabNoFaceAndOtherEventsAreNotTaken)
{
    Step made = fold(tetrahedron());
    ASSERT_EQ(made.answer, 2);
    sDEObject* r = made.created[0];
    sDEObject* folded = made.created[1];
    Pick onReference;
    // Weights 0.3, 0.3 and 0.4 aim near the middle of the reference face, well away from its
    // corners, where a press may be passed on to the source's relation instead.
    aimAtFace(onReference, folded, referenceFace(folded), 0.3);
    Pick away;
    aimAtFace(away, folded, movingFace(folded));
    for (double& d : away.pv.direction)
        d = -d;
    Pick moving;
    aimAtFace(moving, folded, movingFace(folded));
    struct Case {
        const char* name;
        int kind;
        DEPickVector* pv;
    };
    DEPickVector rayless{};
    const Case cases[] = {
        {"the reference face", 4, &onReference.pv},
        {"nothing", 4, &away.pv},
        {"a press without a ray", 4, &rayless},
        {"a release", 2, &moving.pv},
        {"kind 0", 0, &moving.pv},
        {"kind 7", 7, &moving.pv},
    };
    for (const Case& k : cases) {
        // A new record per case starts with a null state, so the check after sending proves that a
        // refused event did not begin a drag.
        Drag d;
        EXPECT_EQ(send(r, d, k.kind, k.pv), 0) << k.name;
        EXPECT_EQ(d.pmi.state, nullptr) << k.name;
    }
    EXPECT_EQ(DEProcessMessage(r, de::id::process_manipulator_input, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/polynet-free-folding-from-polynet3", L"pmi != 0"));
}

// A net whose source's own relation takes the drag: a press on a corner of the reference face
// goes to that relation, which gets its own state back at every later event of the drag.
TEST_F(FreeFoldingTest, APressOnAReferenceCornerGoesToTheSourcesRelation)
{
    constexpr int recorder = 7932;
    ASSERT_TRUE(registerScripted<recorder>(de::id::object));
    // Only the address matters: the scripted relation stores it as its state, and the test later
    // checks that the same pointer comes back.
    int token = 0;
    std::vector<std::pair<int, void*>> seen;
    // The handler keeps references to token and seen, so both must outlive the events. It notes
    // the state it receives before changing it, behaving like a relation that starts a drag at
    // kind 4 and drops it at kind 6.
    answer(recorder, de::id::process_manipulator_input, [&](sDEObject*, void* data) {
        auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
        seen.emplace_back(pmi->event->kind, pmi->state);
        if (pmi->event->kind == 4)
            pmi->state = &token;
        if (pmi->event->kind == 6)
            pmi->state = nullptr;
        return 1;
    });
    // The retyped copy has no relation of its own, so the scripted one can become its controlling
    // relation once linked. The assertion below checks this, because the forwarding depends on it.
    sDEObject* source = retyped(tetrahedron(), DE_POLYNET_TETRAHEDRON);
    sDEObject* owner = DECreateObject(recorder, document, nullptr);
    DESetAttribute(owner, id::out_polynet, 1, &source);
    DELinkOutputAttribute(owner, id::out_polynet);
    ASSERT_EQ(DEGetControllingRelation(source), owner);
    Step made = fold(source);
    ASSERT_EQ(made.answer, 2);
    sDEObject* r = made.created[0];
    sDEObject* folded = made.created[1];

    // Aimed straight at a corner of the reference face from outside.
    const int ref = referenceFace(folded);
    Pick corner;
    aimAtFace(corner, folded, ref, 0.49);
    const auto v = vertex(folded, ref, 0);
    double length = 0;
    for (int i = 0; i < 3; ++i) {
        // The origin outside the solid is kept and only the direction is replaced, so that the ray
        // passes exactly through vertex 0 of the reference face.
        corner.pv.direction[i] = v[i] - corner.pv.origin[i];
        length += corner.pv.direction[i] * corner.pv.direction[i];
    }
    for (double& d : corner.pv.direction)
        d /= std::sqrt(length);

    Drag d;
    ASSERT_EQ(send(r, d, 4, &corner.pv), 1);
    void* own = d.pmi.state;
    ASSERT_NE(own, nullptr);
    // The folding relation keeps its own state in the record and the source relation's state apart
    // from it. The caller therefore sees own throughout, while the recorder gets null at the press
    // and its token at the move and the end.
    EXPECT_NE(own, &token);
    EXPECT_EQ(send(r, d, 5, &corner.pv), 1);
    EXPECT_EQ(d.pmi.state, own);
    EXPECT_EQ(send(r, d, 6, nullptr), 1);
    EXPECT_EQ(d.pmi.state, nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<int, void*>>{{4, nullptr}, {5, &token}, {6, &token}}));
}

TEST_F(FreeFoldingTest, TheRepairRebuildsAContextThatDoesNotFitItsSource)
{
    sDEObject* solid = tetrahedron();
    Step made = fold(solid);
    ASSERT_EQ(made.answer, 2);
    sDEObject* r = made.created[0];
    sDEObject* box = construct(id::box_by_two_points3, {point(0, 0, 0), point(1, 2, 3)});
    // This overwrites the context with one made for a box, which the tetrahedron's folded net
    // cannot use, as the 0 from operating it confirms. The opening 0.7 differs from the initial
    // 0.1, so the later check shows that the repair carries it over instead of starting afresh.
    ASSERT_EQ(mk->GetNetFoldingContextFromFace3(info(box).handle, -1, 0.7, context(r)), 1);
    ASSERT_EQ(mk->OperateNetFoldingContext3(context(r), info(made.created[1]).handle), 0);
    DEProcessTasks(0);

    EXPECT_EQ(DEProcessMessage(r, id::compatibility_repair_folding_context, nullptr), 1);
    EXPECT_TRUE(DEOperateScheduled(r));
    DEProcessTasks(0);
    EXPECT_TRUE(isDefined(made.created[1]));
    EXPECT_EQ(type(made.created[1]), DE_POLYNET_FOLDED);
    EXPECT_DOUBLE_EQ(firstOpening(r), 0.7);
    // A context that fits stays as it is.
    const auto placed = placement(made.created[1]);
    EXPECT_EQ(DEProcessMessage(r, id::compatibility_repair_folding_context, nullptr), 1);
    DEProcessTasks(0);
    EXPECT_TRUE(same(placement(made.created[1]), placed));

    // A relation without a source has nothing to rebuild from: the repair answers 0, while the
    // reset reports -1.
    sDEObject* bare = DECreateObject(id::polynet_free_folding_from_polynet3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(bare, id::compatibility_repair_folding_context, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(bare, id::reset_folding_context, nullptr), -1);
}

TEST_F(FreeFoldingTest, AResetWithoutAFixedFaceOpensEveryHingeAtTheFirstOpening)
{
    sDEObject* solid = tetrahedron();
    sDEObject* r = relation(id::polynet_free_folding_from_polynet3, {{id::in_polynet, {solid}}}, id::polynet3, id::out_polynet);
    // Built directly and not through the tool step, the relation has a context without a fixed
    // face, shown by the negative answer. The reset gives it the same 0.1 the tool step gives, and
    // operating then produces the folded net.
    EXPECT_LT(mk->GetNetFoldingContextFirstFixedFace3(context(r), nullptr), 0);
    EXPECT_EQ(DEProcessMessage(r, id::reset_folding_context, nullptr), 1);
    EXPECT_DOUBLE_EQ(firstOpening(r), 0.1);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_EQ(type(DEGetAttributeElement(r, id::out_polynet, 0)), DE_POLYNET_FOLDED);

    // The roots are the source's.
    std::vector<sDEObject*> roots;
    DEObjectStreamToVector toRoots(roots);
    sDEObjectStream stream = toRoots.stream();
    DEFreeTranslateRoots ftr{};
    ftr.roots = &stream;
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    // The four roots match the four points the tetrahedron was built on.
    EXPECT_EQ(roots.size(), 4u);
}

} // namespace
} // namespace g3::test
