/*
 * Checks the relation that turns an azimuth, an elevation, a panning offset and a centre point
 * into a viewing transformation. The fixture links a ball to an output and a centre, both owned by
 * the document. Tests change the ball through parsed elements, simulated drags or rotation steps,
 * and read it back from what it writes or from the output after an operate message. Drags depend
 * on state kept between events: the same input record is passed each time and carries the drag
 * record from press to release. Time comes from a clock that the tests advance by hand.
 */
#include "geometry3-fixture.h"

#include <cmath>
#include <memory>

namespace g3::test {
namespace {

class FreeCrystalBall3Test : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The clock is read through a pointer to now, so a test moves time by changing that
        // member.
        DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
        // This scripted class stands for the top owner, and the messages its objects receive can
        // be looked up afterwards.
        registerScripted<kApplication>(de::id::object);
        ball = DECreateObject(id::free_crystal_ball3, document, nullptr);
        output = DECreateObject(id::transfo3, document, nullptr);
        centre = point(0, 0, 0);
        DESetAttribute(ball, id::out_transfo, 1, &output);
        DESetAttribute(ball, id::in_center, 1, &centre);
        DEProcessMessage(ball, de::id::link_attributes, nullptr);
    }

    void TearDown() override
    {
        // The time source points into this fixture, so it is removed before the fixture goes away.
        DESetTimeSource(nullptr, nullptr);
        ModuleTest::TearDown();
    }

    static constexpr int kApplication = 9101;

    struct Angles {
        double azimuth, elevation;
    };

    std::map<int, std::wstring> written()
    {
        std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)> parent(DECreateTreeRep(id::free_crystal_ball3, nullptr),
                                                                        DEDestroyTreeRep);
        EXPECT_GE(DEProcessMessage(ball, de::id::serialize_elements, parent.get()), 0);
        std::map<int, std::wstring> found;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            found[e->id] = e->text ? e->text : L"";
        return found;
    }

    Angles angles()
    {
        // Angles come back from text with three decimals, which limits how fine a difference a
        // test can see. An element that was not written would give an empty string, and stod
        // throws on that.
        auto w = written();
        return {std::stod(w[id::azimuth]), std::stod(w[id::elevation])};
    }

    int parse(int elementId, const wchar_t* text)
    {
        DEElement element{elementId, text};
        return DEProcessMessage(ball, de::id::parse_element, &element);
    }

    // Where the output sends the point, after a recomputation.
    std::array<double, 3> image(std::array<double, 3> p)
    {
        EXPECT_GE(DEProcessMessage(ball, de::id::operate, nullptr), 0);
        sMKTransfo3* T = nullptr;
        DEProcessMessage(output, de::id::get_kernel_handle, &T);
        double m[16];
        mk->GetTransfoDoubleMatrix3(T, m);
        std::array<double, 4> h{};
        const double x[4] = {p[0], p[1], p[2], 1};
        // The matrix is stored column by column, so row r of column c is at 4 * c + r. The result
        // is homogeneous and is divided by its last coordinate.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                h[r] += m[4 * c + r] * x[c];
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    // One event of a drag as the view sends it: after the first, the drag record says the ball
    // took the one before.
    int send(int kind, int x, int y, int modifiers = 0, double speedX = 0, double speedY = 0)
    {
        // The event is built afresh each time while pmi is kept, because its state links the
        // events of one drag. The kinds used here are 4 for the press, 5 for a move and 6 for the
        // release.
        event = DEInputEvent{};
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        event.speedX = speedX;
        event.speedY = speedY;
        pmi.event = &event;
        if (kind == 5 && pmi.state)
            static_cast<ProjManipulatorData*>(pmi.state)->handled = 1;
        return DEProcessMessage(ball, de::id::process_manipulator_input, &pmi);
    }

    // A press, an event that anchors, and the event at (x, y).
    int drag(int x, int y, int modifiers = 0)
    {
        // The first move just sets the point from which movement is measured, so x and y are the
        // whole distance the ball sees.
        send(4, 0, 0, modifiers);
        send(5, 0, 0, modifiers);
        return send(5, x, y, modifiers);
    }

    // The release also ends the drag record and sets pmi.state back to null, so the next press
    // starts anew.
    void release() { send(6, 0, 0); }

    sDEObject* choice(const wchar_t* name, double speed)
    {
        // The number is owned by the ball and identified by its name, which is how the ball finds
        // the speeds it can choose from. Its sign gives the direction of the turn.
        sDEObject* real = DECreateObject(de::id::real, ball, nullptr);
        DEAssignSpecificID(real, DEGetStringIndex(name, 1));
        sMKReal* handle = nullptr;
        DEProcessMessage(real, de::id::get_kernel_handle, &handle);
        mk->SetRealDoubleValue(speed, handle);
        DESetObjectStateBits(real, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return real;
    }

    // The member the last choice of rotation named, as the top owner received it.
    std::vector<void*> choices(sDEObject* application)
    {
        std::vector<void*> found;
        for (const auto& r : receivedBy(application, de::id::engine_message_2013))
            found.push_back(r.data);
        return found;
    }

    double now = 1000;
    sDEObject* ball = nullptr;
    sDEObject* output = nullptr;
    sDEObject* centre = nullptr;
    DEInputEvent event{};
    DEProcessManipulatorInput pmi{};
};

TEST_F(FreeCrystalBall3Test, ANewBallWritesItsDefaults)
{
    auto w = written();
    EXPECT_EQ(w[id::azimuth], L"30.000");
    EXPECT_EQ(w[id::elevation], L"20.000");
    EXPECT_EQ(w[id::panning], L"0.000 0.000");
    // The starting mode is not written. An unknown mode is refused and leaves the current one in
    // place, before and after a valid one is set.
    EXPECT_EQ(w.count(id::mode), 0u);
    EXPECT_EQ(parse(id::mode, L"banana"), 0);
    EXPECT_EQ(parse(id::mode, L"quadrant"), 1);
    EXPECT_EQ(written()[id::mode], L"quadrant");
    EXPECT_EQ(parse(id::mode, L"banana"), 0);
    EXPECT_EQ(written()[id::mode], L"quadrant");
    EXPECT_EQ(parse(id::azimuth, L"abc"), 0);
    EXPECT_EQ(angles().azimuth, 30);
    // An element named locked with the text true is accepted too, and is written back as the mode
    // locked.
    EXPECT_EQ(parse(DEGetStringIndex(L"locked", 1), L"true"), 1);
    EXPECT_EQ(written()[id::mode], L"locked");
}

TEST_F(FreeCrystalBall3Test, TheOutputLooksAtTheCentre)
{
    DESetObjectStateBits(centre, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sMKPoint3* c = pointHandle(centre);
    const double at[4] = {1, 2, 3, 1};
    mk->SetPointDoubleCoordinates3(at, c);
    // The centre itself is sent to the origin. With a panning of 1 2 it lands at (1, -2, 0), so
    // the second offset counts downwards.
    auto origin = image({1, 2, 3});
    for (double v : origin)
        EXPECT_NEAR(v, 0, 1e-12);
    ASSERT_EQ(parse(id::panning, L"1 2"), 1);
    auto panned = image({1, 2, 3});
    EXPECT_NEAR(panned[0], 1, 1e-12);
    EXPECT_NEAR(panned[1], -2, 1e-12);
    EXPECT_NEAR(panned[2], 0, 1e-12);
    EXPECT_GT(DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    // A last coordinate of 0 puts the centre at infinity, where no view can be built. The operate
    // message still succeeds, but the output becomes undefined.
    const double infinite[4] = {1, 0, 0, 0};
    mk->SetPointDoubleCoordinates3(infinite, c);
    EXPECT_GE(DEProcessMessage(ball, de::id::operate, nullptr), 0);
    EXPECT_EQ(DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
}

TEST_F(FreeCrystalBall3Test, TheCentreMovesOnlyWhenItIsTheBallsOwn)
{
    ASSERT_EQ(parse(id::panning, L"1 2"), 1);
    EXPECT_EQ(DEProcessMessage(ball, id::query_set_projection_center, nullptr), 1);
    // The centre takes the position of the given point, and the panning goes back to zero so that
    // the new centre is what the view looks at. A line is refused with -1.
    EXPECT_EQ(DEProcessMessage(ball, id::set_projection_center, point(4, 5, 6)), 1);
    const auto moved = coordinates(centre);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(moved[i] / moved[3], 4.0 + i, 1e-12);
    EXPECT_EQ(written()[id::panning], L"0.000 0.000");
    EXPECT_EQ(DEProcessMessage(ball, id::set_projection_center, line({0, 0, 0}, {1, 0, 0})), -1);
    // A centre under a relation is not the ball's to move.
    sDEObject* relation = DECreateObject(id::free_point_in_space3, document, nullptr);
    // Once a relation determines the centre, the query and the request both answer 0, so a caller
    // can tell beforehand that the move would not happen.
    DESetAttribute(relation, id::out_point, 1, &centre);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    EXPECT_EQ(DEProcessMessage(ball, id::query_set_projection_center, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(ball, id::set_projection_center, point(7, 8, 9)), 0);
}

// The centre a ball moves into its owner, or one a file written before holds there, is no object
// the user made: hidden, it is neither drawn, picked nor selected. A centre of the ball's own stays
// as it is.
TEST_F(FreeCrystalBall3Test, ACentreInTheBallsOwnerIsHidden)
{
    // A centre owned by the ball stays visible after linking. Setting the projection centre then
    // leaves the ball with a centre owned by the document, and that one is hidden.
    sDEObject* own = DECreateObject(id::point3, ball, nullptr);
    DESetAttribute(ball, id::in_center, 1, &own);
    DEProcessMessage(ball, de::id::link_attributes, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(own, DE_STATE_HIDDEN), 0);
    ASSERT_EQ(DEProcessMessage(ball, id::set_projection_center, point(4, 5, 6)), 1);
    sDEObject* moved = DEGetAttributeElement(ball, id::in_center, 0);
    ASSERT_EQ(DEGetOwner(moved), document);
    EXPECT_EQ(DEGetObjectStateBits(moved, DE_STATE_HIDDEN), DE_STATE_HIDDEN);

    // The bit is cleared first, so that finding it set afterwards shows that linking alone hides a
    // centre held by the document.
    DESetObjectStateBits(centre, DE_STATE_HIDDEN, 0);
    DESetAttribute(ball, id::in_center, 1, &centre);
    DEProcessMessage(ball, de::id::link_attributes, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(centre, DE_STATE_HIDDEN), DE_STATE_HIDDEN) << "as a file written before holds it";
}

TEST_F(FreeCrystalBall3Test, DragsTurnTheBall)
{
    struct Case {
        const char* what;
        int x, y, modifiers;
        const wchar_t* mode;
        Angles expected;
    };
    // A free drag turns half a degree per pixel: 100 px right takes 30 to -20, written as 340.
    // Elevation stops at 90 and -90. Snapping goes to multiples of 15, so 20 becomes 15. In
    // quadrant mode the distance is rounded to whole steps of 45 px, each a quarter turn: 22 px
    // gives none, 23 and 67 px give one (30 to 300), and 68 px gives two (210).
    const Case cases[] = {
        {"100 px right", 100, 0, 0, L"free", {340, 20}},
        {"400 px down", 0, 400, 0, L"free", {30, 90}},
        {"400 px up", 0, -400, 0, L"free", {30, -90}},
        {"snapped", 20, 0, 8, L"free", {15, 20}},
        {"quadrant 22 px", 22, 0, 0, L"quadrant", {30, 20}},
        {"quadrant 23 px", 23, 0, 0, L"quadrant", {300, 20}},
        {"quadrant 67 px", 67, 0, 0, L"quadrant", {300, 20}},
        {"quadrant 68 px", 68, 0, 0, L"quadrant", {210, 20}},
        {"shift and option", 100, 0, 12, L"free", {30, 20}},
        {"locked", 100, 0, 0, L"locked", {30, 20}},
    };
    for (const Case& c : cases) {
        // The angles and the mode are set again for each case, since the ball keeps what the case
        // before left.
        parse(id::azimuth, L"30");
        parse(id::elevation, L"20");
        parse(id::mode, c.mode);
        const int answer = drag(c.x, c.y, c.modifiers);
        // With both modifiers held the ball declines the event and answers 0. A locked ball still
        // answers 1 although it does not turn.
        EXPECT_EQ(answer, c.modifiers == 12 ? 0 : 1) << c.what;
        Angles a = angles();
        EXPECT_DOUBLE_EQ(a.azimuth, c.expected.azimuth) << c.what;
        EXPECT_DOUBLE_EQ(a.elevation, c.expected.elevation) << c.what;
        release();
    }
    // The last case left the ball locked, which is why the flags are 0 here and 16 once it is free
    // again.
    EXPECT_EQ(DEProcessMessage(ball, de::id::get_manipulation_flags, nullptr), 0);
    parse(id::mode, L"free");
    EXPECT_EQ(DEProcessMessage(ball, de::id::get_manipulation_flags, nullptr), 16);
}

TEST_F(FreeCrystalBall3Test, OnlyTheSecondEventOfAKindMoves)
{
    send(4, 0, 0);
    // The move to 50 turns nothing. The next one to 60 counts the 10 px between them, which is 5
    // degrees, so 30 becomes 25.
    EXPECT_EQ(send(5, 50, 0), 1);
    EXPECT_EQ(angles().azimuth, 30) << "the first event anchors";
    EXPECT_EQ(send(5, 60, 0), 1);
    EXPECT_EQ(angles().azimuth, 25);
    // Switching to panning anchors again.
    EXPECT_EQ(send(5, 100, 0, 4), 1);
    EXPECT_EQ(written()[id::panning], L"0.000 0.000");
    // Panning is measured from 100, where the modifier first appeared, and not from the last
    // turning event at 60. The 40 px from there give an offset of 1.000.
    EXPECT_EQ(send(5, 140, 0, 4), 1);
    EXPECT_EQ(written()[id::panning], L"1.000 0.000");
    EXPECT_EQ(event.cursor, DE_CURSOR_PANNING);
    // A record the view marks as not the ball's anchors too.
    static_cast<ProjManipulatorData*>(pmi.state)->handled = 0;
    // The message is sent directly because send would set handled back to 1.
    EXPECT_EQ(DEProcessMessage(ball, de::id::process_manipulator_input, &pmi), 1);
    EXPECT_EQ(written()[id::panning], L"1.000 0.000");
    EXPECT_EQ(send(6, 0, 0), 4);
    EXPECT_EQ(pmi.state, nullptr);
}

TEST_F(FreeCrystalBall3Test, AFlickChoosesASpeed)
{
    // The top owner hears of the choices.
    sDEObject* application = DECreateObject(kApplication, nullptr, nullptr);
    // This ball replaces the fixture's and is owned by the application, so that its choices reach
    // an object that records them.
    ball = DECreateObject(id::free_crystal_ball3, application, nullptr);
    sDEObject* fast = choice(L"fast_auto_rotate", 4);
    sDEObject* normalReverse = choice(L"normal_rev_auto_rotate", -2);
    sDEObject* still = choice(L"no_auto_rotate", 0);
    struct Case {
        double speedX, speedY;
        std::vector<void*> chosen;
    };
    // Each flick names the still member first. A horizontal speed of -20 then picks the fast
    // forward rotation and 10 the normal reverse one, so the size selects the member and the sign
    // the direction. At 2 the ball stays still.
    const Case cases[] = {{-20, 5, {still, fast}}, {10, 1, {still, normalReverse}}, {2, 0, {still}}};
    for (const Case& c : cases) {
        // Messages from the case before are dropped, otherwise the choices would add up across
        // cases.
        forgetReceived();
        send(4, 0, 0);
        EXPECT_EQ(send(6, 0, 0, 0, c.speedX, c.speedY), 4);
        EXPECT_EQ(choices(application), c.chosen) << c.speedX;
    }
    DEDestroyObject(application);
}

TEST_F(FreeCrystalBall3Test, SpinningTurnsBySpeedAndTime)
{
    sDEObject* speed = choice(L"normal_auto_rotate", 1);
    EXPECT_EQ(DEProcessMessage(ball, de::id::query_can_auto_rotate, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(ball, de::id::auto_rotation_step, speed), 1);
    EXPECT_EQ(angles().azimuth, 30) << "the first step does not turn";
    // The first step just notes the time. After 500 units of the clock at speed 1 the azimuth has
    // gone from 30 to 33, that is 6 degrees per 1000 units.
    now += 500;
    EXPECT_EQ(DEProcessMessage(ball, de::id::auto_rotation_step, speed), 1);
    EXPECT_DOUBLE_EQ(angles().azimuth, 33);
    // A speed of 0 or no number at all is answered with 0, meaning that no step was made.
    EXPECT_EQ(DEProcessMessage(ball, de::id::auto_rotation_step, choice(L"no_auto_rotate", 0)), 0);
    EXPECT_EQ(DEProcessMessage(ball, de::id::auto_rotation_step, nullptr), 0);
    // An azimuth from a document, however large, comes back into a turn.
    parse(id::azimuth, L"1e300");
    // After a reset the next step has no earlier time to measure from. It must still bring the
    // huge azimuth into the range from 0 up to, but not including, 360.
    EXPECT_EQ(DEProcessMessage(ball, de::id::reset_animation_clock, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(ball, de::id::auto_rotation_step, speed), 1);
    const double a = angles().azimuth;
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
}

} // namespace
} // namespace g3::test
