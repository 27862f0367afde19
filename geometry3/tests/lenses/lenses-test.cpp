// The lenses: the projection matrices of the parallel and the photo lens, the zoom factor every
// lens carries, what each writes into a document, and the free lens that zooms by a drag.
#include "geometry3-fixture.h"

#include <cmath>
#include <numbers>

namespace g3::test {
namespace {

using Matrix = std::array<double, 16>;

// Each helper sends one message to an object and checks the reply inside itself, so a failing
// message shows up even where the test goes on to compare values. parse is the exception: it hands
// its reply back, because the tests also feed it text that must be refused.
class LensesTest : public ModuleTest {
protected:
    Matrix matrix(sDEObject* lens)
    {
        Matrix m;
        // The reply is 0 for a lens that fills the array and for the plain lens alike, so it
        // cannot tell whether anything was written. An element the lens leaves alone stays 99 and
        // fails the comparison with the expected matrix.
        m.fill(99);
        EXPECT_EQ(DEProcessMessage(lens, id::get_lens_matrix, m.data()), 0);
        return m;
    }

    double scale(sDEObject* lens)
    {
        // A scale of -1 in a failure message means that the lens answered without writing a
        // number.
        double s = -1;
        EXPECT_EQ(DEProcessMessage(lens, id::get_lens_scale, &s), 0);
        return s;
    }

    // The elements an object writes, as (id, text).
    std::vector<std::pair<int, std::wstring>> written(sDEObject* object)
    {
        // The tree serves as a bare parent for the elements to hang from. Their ids and texts are
        // copied into the vector before the tree is destroyed, so the result does not depend on
        // it. An element without text is recorded as an empty string.
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_EQ(DEProcessMessage(object, de::id::serialize_elements, parent), 1);
        std::vector<std::pair<int, std::wstring>> elements;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            elements.emplace_back(e->id, e->text ? e->text : L"");
        DEDestroyTreeRep(parent);
        return elements;
    }

    // Replies 1 when the text was taken and 0 when it could not be read as a number.
    int parse(sDEObject* object, int elementId, const wchar_t* text)
    {
        DEElement element{elementId, text};
        return DEProcessMessage(object, de::id::parse_element, &element);
    }

    // A free lens driving a new lens, linked as a view makes it.
    std::pair<sDEObject*, sDEObject*> scalable(int lensClass = id::lens)
    {
        sDEObject* lens = DECreateObject(lensClass, document, nullptr);
        sDEObject* free = DECreateObject(id::free_lens, document, nullptr);
        // The output attribute is set before link_attributes is sent, so the lens is already there
        // when the free lens links what it drives.
        DESetAttribute(free, id::out_lens, 1, &lens);
        DEProcessMessage(free, de::id::link_attributes, nullptr);
        return {free, lens};
    }

    // Comparing with > 0 makes a negative reply count as not defined too.
    static bool defined(sDEObject* object) { return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0; }
};

TEST_F(LensesTest, ANewParallelLensDrawsDepthAtFortyFiveDegrees)
{
    sDEObject* lens = DECreateObject(id::parallel_lens, document, nullptr);
    EXPECT_TRUE(defined(lens));
    EXPECT_GT(DEIsA(lens, id::lens), 0);
    EXPECT_EQ(scale(lens), 1.0);
    // Elements 8 to 11 are what depth adds to x, y, z and w. At 45 degrees and vanishing scale 1,
    // depth moves x and y by -cos 45 and -sin 45 per unit, and -1/30 brings depths from -30 to 30
    // into 1 to -1.
    const Matrix expected = {1, 0, 0, 0, 0, 1, 0, 0, -0.7071067811865476, -0.7071067811865475, -1.0 / 30, 0, 0, 0, 0, 1};
    const Matrix m = matrix(lens);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-15) << i;
    EXPECT_EQ(m[10], -0.03333333333333333);

    double twice = 2;
    EXPECT_EQ(DEProcessMessage(lens, id::set_lens_scale, &twice), 0);
    // The zoom multiplies the slant as well as x and y: with scale 2, angle 90 and vanishing scale
    // 0.5, element 9 is -2 * 0.5 * sin 90 = -1, and element 8 vanishes up to rounding because cos
    // 90 is 0.
    ASSERT_EQ(parse(lens, id::vanishing_angle, L"90"), 1);
    ASSERT_EQ(parse(lens, id::vanishing_scale, L"0.5"), 1);
    const Matrix zoomed = matrix(lens);
    EXPECT_EQ(zoomed[0], 2);
    EXPECT_EQ(zoomed[5], 2);
    EXPECT_NEAR(zoomed[8], 0, 1e-15);
    EXPECT_NEAR(zoomed[9], -1, 1e-15);
    // A null result is answered with -1 and a console report that names the failed condition.
    EXPECT_EQ(DEProcessMessage(lens, id::get_lens_matrix, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/parallel-lens", L"result != 0"));
}

TEST_F(LensesTest, APhotoLensDividesByOneMinusPcoefTimesDepth)
{
    sDEObject* lens = DECreateObject(id::photo_lens, document, nullptr);
    EXPECT_TRUE(defined(lens));
    struct Case {
        const wchar_t* pcoef;
        double m10, m11, m14;
    };
    // The numbers send depth -60 to 1 after the division by w = 1 - pcoef * depth. For 0.01, depth
    // 60 goes to (-1 + 0.6) / 0.4 = -1. At 0.015, w at depth 60 is down to 0.1. For 0.1 it would
    // be -5 there, so the other end moves to depth 9, where w is again 0.1: (-0.926 + 0.826) / 0.1
    // = -1.
    const Case cases[] = {
        {L"0", -1.0 / 60, 0, 0},
        {L"0.01", -1.0 / 60, -0.01, 0.6},
        {L"0.015", -1.0 / 60, -0.015, 0.9},
        {L"0.1", -0.10289855072463769, -0.1, 57.0 / 69},
        {L"-0.5", -1.0 / 60, 0.5, -30},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(parse(lens, id::pcoef, c.pcoef), 1);
        const Matrix m = matrix(lens);
        EXPECT_NEAR(m[10], c.m10, 1e-15) << c.pcoef;
        EXPECT_NEAR(m[11], c.m11, 1e-15) << c.pcoef;
        EXPECT_NEAR(m[14], c.m14, 1e-15) << c.pcoef;
        // The remaining elements stay 0 for each pcoef, so x and y are changed by the division
        // alone.
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13})
            EXPECT_EQ(m[i], 0) << c.pcoef << " " << i;
        EXPECT_EQ(m[0], 1);
        EXPECT_EQ(m[5], 1);
        EXPECT_EQ(m[15], 1);
    }
    // The plain lens makes no matrix of its own.
    sDEObject* plain = DECreateObject(id::lens, document, nullptr);
    double m[16] = {};
    EXPECT_EQ(DEProcessMessage(plain, id::get_lens_matrix, m), 0);
}

TEST_F(LensesTest, LensesWriteTheirNumbersOnlyWhileDefined)
{
    sDEObject* lens = DECreateObject(id::lens, document, nullptr);
    sDEObject* parallel = DECreateObject(id::parallel_lens, document, nullptr);
    sDEObject* photo = DECreateObject(id::photo_lens, document, nullptr);
    using Elements = std::vector<std::pair<int, std::wstring>>;
    // The comparison covers order and format: a derived lens writes its own numbers first and the
    // scale last, with three decimals, or six for the vanishing scale.
    EXPECT_EQ(written(lens), (Elements{{id::scale, L"1.000"}}));
    EXPECT_EQ(written(parallel), (Elements{{id::vanishing_angle, L"45.000"}, {id::vanishing_scale, L"1.000000"}, {id::scale, L"1.000"}}));
    EXPECT_EQ(written(photo), (Elements{{id::pcoef, L"0.000"}, {id::scale, L"1.000"}}));
    for (sDEObject* o : {lens, parallel, photo}) {
        // The first argument after the object selects the bits and the second gives their new
        // value, so this clears the defined bit and leaves the others as they are.
        DESetObjectStateBits(o, DE_STATE_DEFINED, 0);
        EXPECT_TRUE(written(o).empty());
    }

    // What one writes another reads back.
    sDEObject* read = DECreateObject(id::parallel_lens, document, nullptr);
    EXPECT_EQ(parse(read, id::scale, L"2.500"), 1);
    EXPECT_EQ(parse(read, id::vanishing_angle, L"30.000"), 1);
    EXPECT_EQ(parse(read, id::vanishing_scale, L"0.250000"), 1);
    EXPECT_EQ(written(read), (Elements{{id::vanishing_angle, L"30.000"}, {id::vanishing_scale, L"0.250000"}, {id::scale, L"2.500"}}));
    EXPECT_EQ(parse(read, id::scale, L"big"), 0);
    EXPECT_EQ(parse(read, id::vanishing_angle, L"wide"), 0);
    // The refused text "big" left the earlier scale in place.
    EXPECT_EQ(scale(read), 2.5);

    // A copy takes the numbers of its class and of lens.
    sDEObject* copy = DECreateObject(id::parallel_lens, document, nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, read), 1);
    // Comparing the written texts checks the numbers of both classes at once, since the angle and
    // vanishing scale come from one and the scale from the other.
    EXPECT_EQ(written(copy), written(read));
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/parallel-lens", L"xobject != 0"));
}

TEST_F(LensesTest, ReadingAScaleNotifiesTheLensesObserversAndSettingItDoesNot)
{
    sDEObject* lens = DECreateObject(id::lens, document, nullptr);
    sDEObject* view = DECreateObject(de::id::object, document, nullptr);
    DESetAttribute(view, id::in_object, 1, &lens);
    DELinkInputAttribute(view, id::in_object);
    // Runs the work that creating and linking left waiting, so that what is scheduled later comes
    // from the messages below.
    DEProcessTasks(0);
    double half = 0.5;
    EXPECT_EQ(DEProcessMessage(lens, id::set_lens_scale, &half), 0);
    EXPECT_EQ(scale(lens), 0.5);
    // set_lens_scale changes the number without scheduling the view, while parsing the same
    // element does schedule it. Code that relies on the observers being updated gets no help from
    // set_lens_scale.
    EXPECT_FALSE(DEOperateScheduled(view));
    EXPECT_EQ(parse(lens, id::scale, L"3"), 1);
    EXPECT_TRUE(DEOperateScheduled(view));
    EXPECT_EQ(DEProcessMessage(lens, id::set_lens_scale, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/lens", L"src != 0"));
    EXPECT_EQ(DEProcessMessage(lens, id::get_lens_scale, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/lens", L"result != 0"));
}

// The scale is (e^val - 1) / (e - 1), so val 0 gives 0, val 1 gives 1 and val 2 gives e + 1, about
// 3.718. Parsing stores val; the lens receives the new scale when the free lens operates, hence an
// operate message before each reading.
TEST_F(LensesTest, AFreeLensGivesItsLensTheScaleOfItsValue)
{
    auto [free, lens] = scalable(id::photo_lens);
    EXPECT_EQ(DEGetControllingRelation(lens), free);
    EXPECT_EQ(DEProcessMessage(free, de::id::get_manipulation_flags, nullptr), 16);
    // A new free lens leaves the lens at scale 1.
    EXPECT_EQ(DEProcessMessage(free, de::id::operate, nullptr), 1);
    EXPECT_NEAR(scale(lens), 1, 1e-15);
    EXPECT_TRUE(defined(lens));

    // It keeps val under the name of the scale.
    using Elements = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(written(free), (Elements{{id::scale, L"1.000"}}));
    EXPECT_EQ(parse(free, id::scale, L"0"), 1);
    EXPECT_EQ(parse(free, id::scale, L"zoom"), 0);
    // The refused "zoom" left val at 0, so this step works with the 0 parsed before it.
    DEProcessMessage(free, de::id::operate, nullptr);
    EXPECT_EQ(scale(lens), 0) << "val 0 is scale 0: not clamped here";
    EXPECT_EQ(parse(free, id::scale, L"2"), 1);
    DEProcessMessage(free, de::id::operate, nullptr);
    EXPECT_NEAR(scale(lens), (std::exp(2.0) - 1) / (std::numbers::e - 1), 1e-12);

    // A value whose scale no double holds leaves the lens undefined, and it then writes no scale.
    EXPECT_EQ(parse(free, id::scale, L"1000"), 1);
    DEProcessMessage(free, de::id::operate, nullptr);
    EXPECT_FALSE(defined(lens));
    EXPECT_TRUE(written(lens).empty());

    sDEObject* copy = DECreateObject(id::free_lens, document, nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, free), 1);
    // The free lens still holds and writes val 1000, although the lens it drives is undefined.
    EXPECT_EQ(written(copy), (Elements{{id::scale, L"1000.000"}}));

    sDEObject* alone = DECreateObject(id::free_lens, document, nullptr);
    EXPECT_EQ(DEProcessMessage(alone, de::id::operate, nullptr), 0) << "no lens";
    // The arity query gives a count and an attribute: one output lens is accepted, two are
    // refused.
    DEQueryAttributeArity one{1, id::out_lens};
    DEQueryAttributeArity two{2, id::out_lens};
    EXPECT_EQ(DEProcessMessage(alone, de::id::query_attribute_arity, &one), 1);
    EXPECT_EQ(DEProcessMessage(alone, de::id::query_attribute_arity, &two), 0);
}

// Plays the part of the host during a drag: it builds the input events and carries the handler's
// drag record from one event to the next. Kind 4 starts a drag, 5 is a step and 6 ends it.
class FreeLensDragTest : public LensesTest {
protected:
    int event(int kind, int y, int modifiers = 4 | 8, int reanchor = 0)
    {
        // Before the first event and after the end of a drag there is no record to mark, so the
        // flag is set only when one exists.
        if (state)
            static_cast<LensManipulatorData*>(state)->reanchor = reanchor;
        DEInputEvent e{};
        e.kind = kind;
        e.x = 10;
        e.y = y;
        e.modifiers = modifiers;
        // A cursor still at -1 afterwards would mean that the handler did not choose one.
        e.cursor = -1;
        DEProcessManipulatorInput pmi{};
        pmi.event = &e;
        pmi.state = state;
        int answer = DEProcessMessage(free, de::id::process_manipulator_input, &pmi);
        // The handler creates the record on kind 4 and nulls the pointer on kind 6, so the pointer
        // is taken back after each event.
        state = pmi.state;
        cursor = e.cursor;
        return answer;
    }

    // A step changes val and schedules the free lens; operating it here brings the lens up to date
    // before its scale is read.
    double zoom()
    {
        DEProcessMessage(free, de::id::operate, nullptr);
        return scale(lens);
    }

    void SetUp() override
    {
        // The base runs first because scalable creates its objects in the document.
        LensesTest::SetUp();
        std::tie(free, lens) = scalable();
    }

    sDEObject* free = nullptr;
    sDEObject* lens = nullptr;
    void* state = nullptr;
    int cursor = 0;
};

TEST_F(FreeLensDragTest, ShiftAndOptionDragsZoomWithinTheirRange)
{
    ASSERT_EQ(event(4, 500), 1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(cursor, 18);
    DEProcessTasks(0);

    // Moving up by 100 adds 0.2 to val, or 0.002 per unit of y, which takes it from 1 to 1.2.
    EXPECT_EQ(event(5, 400), 1);
    EXPECT_EQ(cursor, 17);
    EXPECT_TRUE(DEOperateScheduled(free));
    EXPECT_NEAR(zoom(), (std::exp(1.2) - 1) / (std::numbers::e - 1), 1e-12) << "val 1.2";

    // 1000 up from the start would be val 3 and scale 11.1, and 1000 down would be val -1 and a
    // negative scale. The drag holds the scale between 0.3 and 4, a range that parsed values do
    // not have.
    EXPECT_EQ(event(5, -500), 1);
    EXPECT_NEAR(zoom(), 4.0, 1e-12);
    EXPECT_EQ(event(5, 1500), 1);
    EXPECT_NEAR(zoom(), 0.3, 1e-12);

    // Shift alone or Option alone belong to the crystal ball.
    EXPECT_EQ(event(5, 400, 4), 0);
    EXPECT_EQ(event(5, 400, 8), 0);
    EXPECT_NEAR(zoom(), 0.3, 1e-12);

    EXPECT_EQ(event(6, 400), 4);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(cursor, 0);
}

TEST_F(FreeLensDragTest, AStepAfterAnotherHandlersStepAnchorsAfresh)
{
    ASSERT_EQ(event(4, 500), 1);
    EXPECT_EQ(event(5, 450), 1);
    const double at450 = zoom();
    // The ball took the steps in between: the lens goes on from where the pointer is now.
    EXPECT_EQ(event(5, 100, 4 | 8, 1), 1);
    // Measured from the start at 500, y 100 would give val 1.8. With reanchor set, the step takes
    // 100 as its new origin and keeps val 1.1, and the next 50 up then add 0.1.
    EXPECT_NEAR(zoom(), at450, 1e-15);
    EXPECT_EQ(event(5, 50), 1);
    EXPECT_NEAR(zoom(), (std::exp(1.1 + 0.1) - 1) / (std::numbers::e - 1), 1e-12);
    EXPECT_EQ(event(6, 50), 4);

    // The drag ended above, so the record is gone: kinds 5 and 6 fail without one, while kind 7 is
    // merely declined.
    EXPECT_EQ(event(5, 50), -1) << "no drag record";
    EXPECT_TRUE(console.reported(L"src/free-lens", L"md != 0"));
    EXPECT_EQ(event(6, 50), -1);
    EXPECT_EQ(event(7, 50), 0);
    EXPECT_EQ(DEProcessMessage(free, de::id::process_manipulator_input, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/free-lens", L"pmi != 0"));
}

} // namespace
} // namespace g3::test
