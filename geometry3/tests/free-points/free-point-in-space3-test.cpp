// The free point in space: placed by a pick ray on its horizontal plane or vertical line, snapped
// with Option, kept within 40 of the origin; created by a pick step, dragged in its plane or (with
// Shift) along its vertical, moved by a delta, typed, written and read.
#include "geometry3-fixture.h"

#include <cmath>
#include <limits>

namespace g3::test {
namespace {

// Drives a relation by messages and reads the result from its output point. freePoint() links the
// two, place() or drag() sends a ray, and position() runs operate before it reads the point, so a
// check sees the latest placement. A drag is a sequence: kind 4 starts it, kind 5 moves the point,
// kind 6 ends it, and the fixture hands the record in state from one event to the next.
// DEProcessTasks(0) between steps runs what was scheduled earlier, so that a later
// DEOperateScheduled check speaks for the step just before it.
constexpr int shift = 4;
constexpr int option = 8;

// The direction need not have unit length: a hit is origin + t * direction with t ahead of the
// eye, and the tests use directions such as (1, 0, -2).
struct Ray {
    std::array<double, 3> origin;
    std::array<double, 3> direction;
};

// GoogleTest builds a new fixture for each test, so state starts null and no drag record carries
// over from one test to another.
class FreePointInSpaceTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        tooltip = DEGetStringIndex(L"free_point_in_space3_manipulation_string", 1);
    }

    // A relation and its point, as the document makes one for a pick in empty space.
    sDEObject* freePoint(const DEPointInSpaceInfo* info = nullptr)
    {
        // The point is attached before link_attributes is sent, so the relation already has its
        // output when it links. The creation record follows last and must be accepted with 1;
        // without one the relation keeps its defaults, the plane z = 0 and no grid.
        sDEObject* relation = DECreateObject(id::free_point_in_space3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(relation, id::out_point, 1, &p);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        if (info) {
            EXPECT_EQ(DEProcessMessage(relation, id::set_fpis_creation_info, const_cast<DEPointInSpaceInfo*>(info)), 1);
        }
        return relation;
    }

    // The flag hasRay tells a real ray from an empty pick vector: a value-initialised DEPickVector
    // has it false, and the tests use that for events without a ray.
    static DEPickVector pickVector(const Ray& ray)
    {
        DEPickVector pv{};
        pv.hasRay = true;
        std::copy(ray.origin.begin(), ray.origin.end(), pv.origin);
        std::copy(ray.direction.begin(), ray.direction.end(), pv.direction);
        return pv;
    }

    // Sends the ray and returns the relation's answer, 1 for placed and 0 for refused. It does not
    // run operate; position() does that.
    int place(sDEObject* relation, const Ray& ray)
    {
        DEPickVector pv = pickVector(ray);
        return DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv);
    }

    // The relation's point, as operate hands it to its output.
    std::array<double, 3> position(sDEObject* relation)
    {
        // Operate comes first because it writes the relation's position into the output point, and
        // the point must then be marked defined.
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
        sDEObject* p = DEGetAttributeElement(relation, id::out_point, 0);
        EXPECT_GT(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        const auto h = coordinates(p);
        // The coordinates are homogeneous and their scale is the kernel's choice, so the affine
        // position is found by dividing by w.
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    // Because position() runs operate, calling this after a refused step also proves that
    // recomputing brings back the old place.
    void expectAt(sDEObject* relation, std::array<double, 3> expected, const char* what = "")
    {
        const auto xyz = position(relation);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << what << " coordinate " << i;
    }

    // One drag event to the relation; state carries the drag record from event to event.
    int drag(sDEObject* relation, int kind, const Ray* ray, int modifiers = 0, std::vector<sDEObject*>* hints = nullptr)
    {
        // A null ray becomes an empty pick vector, not a null pointer, so the relation still
        // receives an event with a pick vector but finds hasRay false.
        DEPickVector pv = ray ? pickVector(*ray) : DEPickVector{};
        DEInputEvent event{};
        event.kind = kind;
        event.modifiers = modifiers;
        event.pickVector = &pv;
        // The stream adapter needs a vector to write to even when the caller wants no hints;
        // pmi.hints is then null and this one stays unused.
        std::vector<sDEObject*> ignored;
        DEObjectStreamToVector toHints(hints ? *hints : ignored);
        sDEObjectStream hintStream = toHints.stream();
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        // The event names the dragged point as its object, while the message itself goes to the
        // relation that controls that point.
        pmi.object = DEGetAttributeElement(relation, id::out_point, 0);
        pmi.owner = document;
        // The record goes in here and is read back after the message, since the relation sets it
        // on kind 4 and clears it on kind 6. Without the read back a kind 5 step would arrive with
        // no record.
        pmi.state = state;
        pmi.hints = hints ? &hintStream : nullptr;
        int answer = DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
        state = pmi.state;
        lastTooltip = pmi.tooltipKey;
        return answer;
    }

    // A ray straight down onto (x, y) from high above.
    static Ray down(double x, double y) { return {{x, y, 30}, {0, 0, -1}}; }

    int tooltip = 0;
    // Belongs to the relation: the fixture passes it on and compares it with null, but neither
    // looks inside nor frees it.
    void* state = nullptr;
    int lastTooltip = 0;
};

TEST_F(FreePointInSpaceTest, APickRayPlacesThePointOnTheGroundOrNowhere)
{
    sDEObject* relation = freePoint();
    EXPECT_EQ(place(relation, {{0, 0, 10}, {0, 0, -1}}), 1);
    expectAt(relation, {0, 0, 0});
    // Clears whatever setting up and linking scheduled, so the check further down that placing
    // schedules nothing is not upset by it.
    DEProcessTasks(0);

    struct Miss {
        const char* why;
        Ray ray;
    };
    // Each row breaks one condition. The ray pointing up would need t = -10 to reach z = 0, and
    // the one starting at z = -3 would need t = -3, both behind the eye. The hit at (41, 0, 0) is
    // in front but outside the ball of radius 40.
    const Miss misses[] = {
        {"the ray points up", {{1, 2, 10}, {0, 0, 1}}},
        {"the ray is horizontal", {{1, 2, 10}, {1, 0, 0.0005}}},
        {"the hit lies 41 from the origin", {{41, 0, 10}, {0, 0, -1}}},
        {"the ray starts below and points down", {{1, 2, -3}, {0, 0, -1}}},
        {"the ray starts nowhere", {{std::numeric_limits<double>::quiet_NaN(), 2, 10}, {0, 0, -1}}},
        {"the ray runs nowhere", {{1, 2, 10}, {std::numeric_limits<double>::infinity(), 0, -1}}},
    };
    // The point was placed at the origin above, so a refused ray that still wrote something would
    // show up in the second check.
    for (const auto& m : misses) {
        EXPECT_EQ(place(relation, m.ray), 0) << m.why;
        expectAt(relation, {0, 0, 0}, m.why);
    }
    // A pick vector without a ray and a null pointer both count as a plain refusal, answer 0,
    // where other messages here answer null with -1.
    DEPickVector noRay{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &noRay), 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, nullptr), 0);

    // A slanted ray meets the ground where it crosses z = 0; placing schedules nothing.
    EXPECT_EQ(place(relation, {{1, 1, 4}, {1, 0, -2}}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    // The height 4 - 2t is 0 at t = 2, so x = 1 + 2 = 3 while y stays 1.
    expectAt(relation, {3, 1, 0});
}

TEST_F(FreePointInSpaceTest, TheCreationRecordChoosesThePlaneOrVerticalLineAndTheGrid)
{
    // The record holds a base point, then the switch for the vertical line, then the switch for
    // the grid.
    const DEPointInSpaceInfo snapped{0, 0, 0, false, true};
    sDEObject* grid = freePoint(&snapped);
    EXPECT_EQ(place(grid, {{1.26, -0.74, 10}, {0, 0, -1}}), 1);
    // In steps of 0.5, 1.26 is 2.52 steps and rounds to 3, giving 1.5; -0.74 is -1.48 steps and
    // rounds to -1, giving -0.5. Rounding to whole units would give (1, -1) instead.
    expectAt(grid, {1.5, -0.5, 0});
    // The kernel keeps the point normalised: only x/w, y/w and z/w are (1.5, -0.5, 0).
    const auto h = coordinates(DEGetAttributeElement(grid, id::out_point, 0));
    // The plain vector (1.5, -0.5, 0, 1) has squared length 3.5, so the stored one is scaled down
    // by the root of 3.5 and its w is not 1.
    EXPECT_NEAR(h[0] * h[0] + h[1] * h[1] + h[2] * h[2] + h[3] * h[3], 1, 1e-12);

    const DEPointInSpaceInfo raised{0, 0, 2, false, false};
    sDEObject* high = freePoint(&raised);
    EXPECT_EQ(place(high, {{1, 2, 10}, {0, 0, -1}}), 1);
    // The ray from z = 10 stops at z = 2, the height of the record's base point, and not on the
    // ground.
    expectAt(high, {1, 2, 2});

    // On the vertical line through (2, 3), where the ray seen from above passes nearest to it.
    const DEPointInSpaceInfo vertical{2, 3, 0, true, false};
    sDEObject* column = freePoint(&vertical);
    EXPECT_EQ(place(column, {{10, 3, 5}, {-1, 0, -0.5}}), 1);
    // The ray is at (10 - t, 3, 5 - 0.5t) and reaches x = 2 at t = 8, where its height is 1.
    expectAt(column, {2, 3, 1});
    EXPECT_EQ(place(column, {{10, 3, 5}, {1, 0, 0}}), 0) << "the line is behind the eye";
    // A ray almost parallel to the line barely fixes a height on it: a tiny change of direction
    // would move the nearest point a long way.
    EXPECT_EQ(place(column, {{10, 3, 5}, {0.01, 0, -1}}), 0) << "a ray along the vertical";
    // This ray does meet the line, at (2, 3, 50), but that is about 50.1 from the origin.
    EXPECT_EQ(place(column, {{10, 3, 50}, {-1, 0, 0}}), 0) << "beyond 40";
    expectAt(column, {2, 3, 1});
}

TEST_F(FreePointInSpaceTest, APickStepWithNothingPickedMakesAPointInSpace)
{
    sDEObject* prototype = DECreateObject(id::free_point_in_space3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::get_constructor_flags, nullptr), 2049);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::get_manipulation_flags, nullptr), 2);

    // The answer is 2 when objects were made and 0 when the step does not apply. What is made is
    // appended to created, so a caller that counts must empty the vector first.
    auto step = [&](const Ray* ray, std::vector<sDEObject*> picks, std::vector<sDEObject*>& created, int& prompt) {
        DEPickVector pv = ray ? pickVector(*ray) : DEPickVector{};
        DEInputEvent event{};
        event.pickVector = &pv;
        DEObjectStreamToVector toCreated(created);
        sDEObjectStream stream = toCreated.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.owner = document;
        pci.created = &stream;
        // A value the relation would not set itself, so the prompt of 0 expected below proves that
        // the relation wrote it.
        pci.prompt = 77;
        int answer = DEProcessMessage(prototype, de::id::process_constructor_input, &pci);
        prompt = pci.prompt;
        return answer;
    };
    std::vector<sDEObject*> created;
    int prompt = 0;
    const Ray horizontal{{0, 0, 1}, {1, 0, 0}};
    const Ray downwards{{2, 1, 5}, {0, 0, -1}};
    EXPECT_EQ(step(nullptr, {}, created, prompt), 0);
    EXPECT_EQ(prompt, 0);
    // A horizontal ray makes nothing, unlike the upward ray further down, which still makes a
    // point at the origin.
    EXPECT_EQ(step(&horizontal, {}, created, prompt), 0);
    EXPECT_EQ(step(&downwards, {point(0, 0, 0)}, created, prompt), 0) << "something was picked";
    EXPECT_TRUE(created.empty());

    ASSERT_EQ(step(&downwards, {}, created, prompt), 2);
    EXPECT_EQ(prompt, id::free_point_in_space3);
    ASSERT_EQ(created.size(), 2u);
    // The relation comes first in the stream and its point second, already attached as out_point.
    EXPECT_EQ(DEGetClass(created[0]), id::free_point_in_space3);
    EXPECT_EQ(DEGetClass(created[1]), id::point3);
    EXPECT_EQ(DEGetOwner(created[0]), document);
    EXPECT_EQ(DEGetAttributeElement(created[0], id::out_point, 0), created[1]);
    DEProcessMessage(created[0], de::id::link_attributes, nullptr);
    expectAt(created[0], {2, 1, 0});

    // A ray that places nothing still makes the point, at the origin: the kernel's empty point
    // is no point, and a document holding it would not read back.
    created.clear();
    const Ray upwards{{2, 1, 5}, {0, 0, 1}};
    ASSERT_EQ(step(&upwards, {}, created, prompt), 2);
    ASSERT_EQ(created.size(), 2u);
    DEProcessMessage(created[0], de::id::operate, nullptr);
    // Compared exactly and with w = 1, because the origin has to be a real point and not four
    // zeros.
    EXPECT_EQ(coordinates(created[1]), (std::array<double, 4>{0, 0, 0, 1}));

    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"pci != 0"));

    // An owner that takes no points: the step fails and leaves no relation behind.
    constexpr int pointlessOwner = 7941;
    ASSERT_TRUE(registerScripted<pointlessOwner>(de::id::object));
    // Refuses points but accepts the relation, so the step fails halfway, after there may already
    // be a relation to remove.
    answer(pointlessOwner, de::id::query_accept_member,
           [](sDEObject*, void* data) { return static_cast<DEQueryAcceptMember*>(data)->classId == id::point3 ? 0 : 1; });
    sDEObject* owner = DECreateObject(pointlessOwner, document, nullptr);
    DEPickVector pv = pickVector(downwards);
    DEInputEvent event{};
    event.pickVector = &pv;
    DEProcessConstructorInput pci{};
    pci.event = &event;
    pci.owner = owner;
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), -1);
    std::vector<sDEObject*> owned;
    DEObjectStreamToVector toOwned(owned);
    sDEObjectStream ownedStream = toOwned.stream();
    // No member may remain: a relation without its point would otherwise stay in the owner after a
    // failed step.
    EXPECT_EQ(DEGetMembersMatchingClass(owner, 0, &ownedStream), 0);
}

TEST_F(FreePointInSpaceTest, ADragMovesThePointInItsPlaneOrWithShiftOnItsVertical)
{
    sDEObject* relation = freePoint();
    ASSERT_EQ(place(relation, down(0, 0)), 1);
    // Brings the output point up to date, so the drag starts from a defined point at the origin.
    DEProcessMessage(relation, de::id::operate, nullptr);

    const Ray toCorner = down(3, 4);
    EXPECT_EQ(drag(relation, 4, &toCorner), 1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(lastTooltip, tooltip);
    // Without this the comparison above would also pass if both keys were 0.
    EXPECT_NE(tooltip, 0);
    // Empties the schedule after the start event, so the next check shows that the kind 5 step
    // itself schedules operate.
    DEProcessTasks(0);

    EXPECT_EQ(drag(relation, 5, &toCorner), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    expectAt(relation, {3, 4, 0});

    // With Shift only the height changes: the vertical line through the point meets the ray
    // from the side at height 5.
    const Ray fromTheSide{{3, -10, 5}, {0, 1, 0}};
    EXPECT_EQ(drag(relation, 5, &fromTheSide, shift), 1);
    // The ray is at y = -10 + t and meets the vertical through (3, 4) at t = 14, still at height
    // 5.
    expectAt(relation, {3, 4, 5}, "shift");

    // The next plain step moves in the horizontal plane at the new height.
    const Ray onward = down(1, 1);
    EXPECT_EQ(drag(relation, 5, &onward), 1);
    // The ray comes down from z = 30 and stops at z = 5, so the plane follows the point and not
    // the ground.
    expectAt(relation, {1, 1, 5});

    // A step that would leave the ball of radius 40 keeps the point.
    const Ray tooFar = down(50, 0);
    // The hit (50, 0, 5) is refused as a place, yet the answer is 1: the drag goes on, whereas
    // place() answers 0 for a hit out of range.
    EXPECT_EQ(drag(relation, 5, &tooFar), 1);
    expectAt(relation, {1, 1, 5}, "beyond 40");

    // Option snaps to the half-unit grid.
    const Ray nearGrid = down(1.26, -0.74);
    EXPECT_EQ(drag(relation, 5, &nearGrid, option), 1);
    expectAt(relation, {1.5, -0.5, 5}, "option");

    // A nearly horizontal ray moves the point within the vertical plane that faces it.
    const Ray level{{-10, -0.5, 7}, {1, 0, 0.0002}};
    EXPECT_EQ(drag(relation, 5, &level), 1);
    // The plane is x = 1.5, through the point as it stands. From x = -10 the ray covers 11.5 units
    // and rises by 11.5 * 0.0002 = 0.0023 above 7.
    expectAt(relation, {1.5, -0.5, 7 + 11.5 * 0.0002}, "level");

    EXPECT_EQ(drag(relation, 5, nullptr), 0) << "no ray";
    EXPECT_EQ(drag(relation, 7, &onward), 0);
    // Ending needs no ray, and it must clear the record so that a stale one cannot be passed to a
    // later drag.
    EXPECT_EQ(drag(relation, 6, nullptr), 1);
    EXPECT_EQ(state, nullptr);
}

TEST_F(FreePointInSpaceTest, DragStepsShowWhereThePointIsAndWhereItCanGo)
{
    sDEObject* relation = freePoint();
    ASSERT_EQ(place(relation, down(1, 2)), 1);
    const Ray there = down(2, 3);
    ASSERT_EQ(drag(relation, 4, &there), 1);
    struct Case {
        int modifiers;
        std::vector<std::array<double, 3>> arrows;
    };
    // A plain drag has two free directions and one with Shift has one, so the hints number 1 + 2 =
    // 3 and 1 + 1 = 2.
    const Case cases[] = {{0, {{1, 0, 0}, {0, 1, 0}}}, {shift, {{0, 0, 1}}}};
    for (const auto& c : cases) {
        std::vector<sDEObject*> hints;
        ASSERT_EQ(drag(relation, 5, &there, c.modifiers, &hints), 1);
        ASSERT_EQ(hints.size(), 1 + c.arrows.size()) << c.modifiers;
        // The hint for the point's position leads; the arrows follow it.
        EXPECT_EQ(DEGetClass(hints[0]), id::pointhint3);
        for (sDEObject* hint : hints) {
            EXPECT_EQ(DEGetOwner(hint), document);
            if (hint != hints[0]) {
                EXPECT_EQ(DEGetClass(hint), id::arrowhint3);
            }
        }
    }
    // Ends the drag so that its record is given up before the test is over.
    EXPECT_EQ(drag(relation, 6, nullptr), 1);
}

TEST_F(FreePointInSpaceTest, DragEventsWithoutTheirRecordOrRayAreRefused)
{
    sDEObject* relation = freePoint();
    const Ray ray = down(0, 0);
    // No kind 4 event came before, so state is null. That breaks the order of calls and gives -1
    // with a console report, while a missing ray is an ordinary refusal with 0.
    EXPECT_EQ(drag(relation, 5, &ray), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"md != 0"));
    EXPECT_EQ(drag(relation, 6, nullptr), -1);
    EXPECT_EQ(drag(relation, 4, nullptr), 0);
    // A refused start leaves no record, so no kind 6 event is owed for it.
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(DEProcessMessage(relation, de::id::process_manipulator_input, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"pmi != 0"));
}

TEST_F(FreePointInSpaceTest, ADeltaOrTypedCoordinatesMoveThePointWithoutBound)
{
    sDEObject* relation = freePoint();
    // About 52 from the origin, so outside the ball of radius 40 that limits picks and drags.
    const double xyz[3] = {30, 30, 30};
    EXPECT_EQ(DEProcessMessage(relation, id::query_set_affine_double_coordinates_target, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(relation, id::set_affine_double_coordinates, const_cast<double*>(xyz)), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    // Clears the schedule so that the check after translate does not see what the typed
    // coordinates scheduled.
    DEProcessTasks(0);
    const double delta[3] = {1, -2, 0.5};
    EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(delta)), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    expectAt(relation, {31, 28, 30.5});
    EXPECT_EQ(DEProcessMessage(relation, de::id::translate, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"delta != 0"));
    EXPECT_EQ(DEProcessMessage(relation, id::set_affine_double_coordinates, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"coords != 0"));
    DEProcessTasks(0);
    // Numbers that are not finite move nothing, so the point can still be written.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        // The bad number sits between finite ones, so a move that took x before it met the bad y
        // would show in the position checked after the loop.
        const double notFinite[3] = {1, bad, 0};
        EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(notFinite)), 0) << bad;
        EXPECT_EQ(DEProcessMessage(relation, id::set_affine_double_coordinates, const_cast<double*>(notFinite)), 0)
            << bad;
        EXPECT_FALSE(DEOperateScheduled(relation)) << bad;
    }
    expectAt(relation, {31, 28, 30.5}, "not finite");

    // A selection moves it freely: the constraint record stays as it was.
    DEQueryFreeTranslate q{};
    q.kind = 9;
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 1);
    EXPECT_EQ(q.kind, 9);

    // A point at infinity does not move.
    const double infinite[4] = {1, 0, 0, 0};
    // With w = 0 there is no affine position to add the delta to. The message still answers 1, but
    // nothing is scheduled.
    sDEObject* far = DECreateObject(id::free_point_in_space3, document, const_cast<double*>(infinite));
    sDEObject* p = DECreateObject(id::point3, document, nullptr);
    DESetAttribute(far, id::out_point, 1, &p);
    EXPECT_EQ(DEProcessMessage(far, de::id::translate, const_cast<double*>(delta)), 1);
    EXPECT_FALSE(DEOperateScheduled(far));
}

TEST_F(FreePointInSpaceTest, ThePointIsWrittenAsItsPositionAndReadBack)
{
    sDEObject* relation = freePoint();
    ASSERT_EQ(place(relation, down(1.25, -2)), 1);
    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    ASSERT_EQ(DEProcessMessage(relation, de::id::serialize_elements, parent), 1);
    sDETreeRep* written = parent->child;
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->id, id::position);
    ASSERT_NE(written->text, nullptr);

    sDEObject* copy = freePoint();
    // The element borrows the text of the written tree, so the tree is destroyed only after it has
    // been parsed.
    DEElement element{id::position, written->text};
    EXPECT_EQ(DEProcessMessage(copy, de::id::parse_element, &element), 1);
    expectAt(copy, {1.25, -2, 0});
    DEElement unreadable{id::position, L"no point"};
    EXPECT_EQ(DEProcessMessage(copy, de::id::parse_element, &unreadable), 0);
    DEDestroyTreeRep(parent);

    // A copy takes the point and the creation record.
    const DEPointInSpaceInfo raised{0, 0, 3, false, true};
    sDEObject* source = freePoint(&raised);
    ASSERT_EQ(place(source, down(0.2, 0.3)), 1);
    sDEObject* target = freePoint();
    EXPECT_EQ(DEProcessMessage(target, de::id::copy_from, source), 1);
    // On the grid 0.2 rounds to 0 and 0.3 to 0.5; the height 3 comes from the source's record.
    expectAt(target, {0, 0.5, 3});
    EXPECT_EQ(place(target, down(1.7, 0)), 1);
    // Placing the target anew shows that the record was copied too: with its own defaults it would
    // land on (1.7, 0, 0).
    expectAt(target, {1.5, 0, 3});
    EXPECT_EQ(DEProcessMessage(target, de::id::copy_from, nullptr), -1);
}

TEST_F(FreePointInSpaceTest, TwoFreePointsAreNeverTheSameOutput)
{
    sDEObject* a = freePoint();
    sDEObject* b = freePoint();
    sDEObject* pa = DEGetAttributeElement(a, id::out_point, 0);
    sDEObject* pb = DEGetAttributeElement(b, id::out_point, 0);
    // Both relations are fresh and hold the same state, so equality cannot be decided by comparing
    // positions; a free point equals just itself.
    EXPECT_EQ(de::areOutputsEqual(pa, pb), 0);
    EXPECT_EQ(de::areOutputsEqual(pa, pa), 1);
}

TEST_F(FreePointInSpaceTest, ItDescribesItselfAndAnswersTheFreePointQuestions)
{
    addString(L"fpis3_description_string", L"free point");
    sDEObject* relation = freePoint();
    Pieces out;
    DEGetTextField gtf{};
    gtf.name = L"desc";
    gtf.out = &out.stream;
    EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, &gtf), 1);
    EXPECT_EQ(out.all(), L"free point");
    // A field the relation does not know is answered with 0, so the caller can tell it from an
    // empty text.
    gtf.name = L"coords";
    EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, &gtf), 0);

    EXPECT_EQ(DEProcessMessage(relation, id::query_accept_locked_bit, nullptr), 1);
    DEQueryAttributeArity outPoint{1, id::out_point};
    DEQueryAttributeArity twoPoints{2, id::out_point};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_attribute_arity, &outPoint), 1);
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_attribute_arity, &twoPoints), 0);
    EXPECT_EQ(DEProcessMessage(relation, id::set_fpis_creation_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-point-in-space3", L"ci != 0"));
    // Linking makes the relation the one that controls its point, which is how a drag on the point
    // can find its way to the relation.
    EXPECT_EQ(DEGetControllingRelation(DEGetAttributeElement(relation, id::out_point, 0)), relation);

    // Never given an out_point, so operate has nowhere to write and answers 0.
    sDEObject* alone = DECreateObject(id::free_point_in_space3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(alone, de::id::operate, nullptr), 0) << "no output";
}

} // namespace
} // namespace g3::test
