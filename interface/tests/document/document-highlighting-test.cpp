/*
 * Checks two ways the document draws attention to objects: the tooltip beside the pointer and the
 * short pulse of objects in the created set. Tooltip tests run setTooltip against a text interface
 * double and a scripted view that records the values it is given, so placement and markup can be
 * compared exactly. Pulse tests replace the engine's time source with a variable, then call
 * hiliteCreated once for each rendering and read the reals it drives. The last group covers how
 * free points get into that same created set, and when the mode that puts them there switches
 * itself off.
 */
#include "interface-fixture.h"

#include "de-test/text-interface-double.h"
#include "de/de-records.h"
#include "ids/geometry-ids.h"

#include <cmath>
#include <optional>

namespace ui::test {
namespace {

constexpr int tooltipView = 7120;
constexpr int tooltipText = 7121;
constexpr int relationClass = 7122;

// The view and its text are scripted classes, and the text hands out a handle made by the double.
// What setTooltip computes ends up in two places: the markup of that handle and the list of view
// values in shown.
class TooltipTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        ASSERT_TRUE(registerScripted<tooltipView>(de::id::object));
        ASSERT_TRUE(registerScripted<tooltipText>(de::id::object));
        // Fixes the text's size at 120 by 30, from which the expected tooltip sizes and positions
        // below follow.
        handle = textInterface().makeText(120, 30);
        answer(tooltipText, de::id::get_text_handle, [this](sDEObject*, void* data) {
            *static_cast<sTKHandle**>(data) = handle;
            return 1;
        });
        answer(tooltipView, id::get_tview_info, [](sDEObject*, void* data) {
            static_cast<DETViewInfo*>(data)->font = DEFontInfo{L"Sans", 11, 2};
            return 1;
        });
        // The first four values differ from what the tests expect, so a placement that failed to
        // replace them would show. showLocked is true here and is still true in the placed values.
        answer(tooltipView, id::get_view_values, [](sDEObject*, void* data) {
            *static_cast<DEViewValues*>(data) = DEViewValues{1, 2, 3, 4, true};
            return 1;
        });
        // Keeps a copy of each set of values in order, so shown.size() tells how many times the
        // view was changed.
        answer(tooltipView, id::set_view_values, [this](sDEObject*, void* data) {
            shown.push_back(*static_cast<DEViewValues*>(data));
            return 1;
        });
        view = make(tooltipView);
        DEAssignSpecificID(view, DEGetStringIndex(L"tooltip_view", 1));
        text = make(tooltipText);
        DESetAttribute(view, id::in_text, 1, &text);
        objects = {make(cls::recorded_object), make(cls::recorded_object)};
    }

    // Makes a named string and returns its id, the form in which setTooltip takes its prompt and
    // detail. The owner decides whether the string belongs to the document or the application.
    int stringMember(const wchar_t* key, const wchar_t* value, sDEObject* owner = nullptr)
    {
        sDEObject* s = make(de::id::string, owner);
        name(s, key);
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(value));
        return DEGetID(s);
    }

    // A hidden tooltip is one whose view values are all zero, with showLocked off as well.
    static bool zero(const DEViewValues& v) { return v.width == 0 && v.height == 0 && v.x == 0 && v.y == 0 && !v.showLocked; }

    sTKHandle* handle = nullptr;
    sDEObject* view = nullptr;
    sDEObject* text = nullptr;
    std::vector<sDEObject*> objects;
    std::vector<DEViewValues> shown;
};

TEST_F(TooltipTest, IsSizedByItsTextAndPlacedBesideThePointer)
{
    const int prompt = stringMember(L"test_prompt", L"Point on ${0}");
    document->setTooltip(prompt, 0, 2, objects.data(), 100, 200, false, true, false, 1, false, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].width, 120);
    EXPECT_EQ(shown[0].height, 30);
    EXPECT_EQ(shown[0].x, 100);
    // This call places the tooltip above the pointer: its height is taken from the pointer's y,
    // 200 - 30 = 170, while x stays at 100.
    EXPECT_EQ(shown[0].y, 170);
    EXPECT_TRUE(shown[0].showLocked);
    ASSERT_EQ(textInterface().deviceRequests.size(), 1u);
    EXPECT_EQ(textInterface().deviceRequests[0].width, 32);
    EXPECT_EQ(textInterface().deviceRequests[0].height, 32);
    EXPECT_FALSE(textInterface().backgrounds[0]);
    ASSERT_EQ(textInterface().fonts.size(), 1u);
    EXPECT_EQ(textInterface().fonts[0].zoom, 1.0);
    EXPECT_EQ(textInterface().layoutWidths, std::vector<int>{300});
    // Text is measured on a small bitmap device made for the call. None may remain open
    // afterwards, or each tooltip would leave one behind.
    EXPECT_TRUE(textInterface().devices.empty()) << "the device lives for one call";
    // The placeholder's number becomes the index into the objects, which is why the objects are
    // also stored in the text's in_objects attribute.
    EXPECT_EQ(textInterface().text(handle)->markup, L"Point on <t3object index=0 facet=the_type_label></t3object>");
    ASSERT_EQ(DEGetAttributeSize(text, de::id::in_objects), 2);
    EXPECT_EQ(DEGetAttributeElement(text, de::id::in_objects, 1), objects[1]);

    document->setTooltip(prompt, 0, 2, objects.data(), 100, 200, true, false, false, 1, false, false);
    ASSERT_EQ(shown.size(), 2u);
    // Here the tooltip goes to the left of the pointer: its width is taken from x, 100 - 120 =
    // -20. The result may be negative and is not clamped.
    EXPECT_EQ(shown[1].x, -20);
    EXPECT_EQ(shown[1].y, 200);

    // A tooltip without objects must clear the list the previous call stored, or the text would
    // still refer to those objects.
    document->setTooltip(prompt, 0, 0, nullptr, 100, 200, false, false, false, 1, false, false);
    EXPECT_EQ(DEGetAttributeSize(text, de::id::in_objects), 0);

    document->setTooltip(0, 0, 2, objects.data(), 100, 200, false, false, false, 1, false, false);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(zero(shown[3])) << "an empty text hides the tooltip";
    // Three earlier calls had a text and asked for one device each. The empty text needs no
    // measuring, so the count stays at 3.
    EXPECT_EQ(textInterface().deviceRequests.size(), 3u);

    // Puts the objects back first, because the list is already empty and clearTooltip would
    // otherwise have nothing to clear.
    DESetAttribute(text, de::id::in_objects, 2, objects.data());
    document->clearTooltip();
    EXPECT_EQ(DEGetAttributeSize(text, de::id::in_objects), 0);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(zero(shown[4]));
}

TEST_F(TooltipTest, TheDetailFillsItsPlaceholder)
{
    const int prompt = stringMember(L"test_prompt", L"${x} ${1}");
    const int detail = stringMember(L"test_detail", L"Plane");
    document->setTooltip(prompt, detail, 2, objects.data(), 0, 0, false, false, true, 1, true, false);
    // The detail replaces ${x}, and ${1} names the second object. Compared with the first test,
    // the flags set here change the facet to a_new_type_label and add the ellipsis at the end.
    EXPECT_EQ(textInterface().text(handle)->markup,
              L"Plane <t3object index=1 facet=a_new_type_label></t3object>&hellip;");
}

// The application holds the wording of the prompts; a string of the document's own comes first.
TEST_F(TooltipTest, ThePromptIsTheDocumentsStringOrElseTheApplications)
{
    const int prompt = stringMember(L"test_prompt", L"Line through ${0}", application);
    document->setTooltip(prompt, 0, 1, objects.data(), 0, 0, false, false, false, 1, false, false);
    EXPECT_EQ(textInterface().text(handle)->markup, L"Line through <t3object index=0 facet=the_type_label></t3object>");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(zero(shown[0]));

    // The id passed stays that of the application's string. A string of the document's with the
    // same key is still preferred.
    stringMember(L"test_prompt", L"Own", documentObject);
    document->setTooltip(prompt, 0, 1, objects.data(), 0, 0, false, false, false, 1, false, false);
    EXPECT_EQ(textInterface().text(handle)->markup, L"Own");
}

TEST_F(TooltipTest, NothingIsShownWithoutAViewOrADevice)
{
    const int prompt = stringMember(L"test_prompt", L"tip");
    // Makes the double refuse the bitmap device, so the text cannot be measured and no values
    // reach the view.
    textInterface().answers[de::id::tk_create_bitmap_device] = 0;
    document->setTooltip(prompt, 0, 0, nullptr, 0, 0, false, false, false, 1, false, false);
    EXPECT_TRUE(shown.empty()) << "without a device the view keeps its values";

    // The scripted refusal is removed first, so that in the calls below the missing view is the
    // only reason nothing is shown.
    textInterface().answers.clear();
    DEDestroyObject(view);
    document->setTooltip(prompt, 0, 0, nullptr, 0, 0, false, false, false, 1, false, false);
    document->clearTooltip();
    EXPECT_TRUE(shown.empty());
    // Only one of the two setTooltip calls got as far as parsing its text.
    EXPECT_EQ(textInterface().count(de::id::tk_text_parse), 1);
}

class CreationHighlightTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        // The engine reads the clock through the address of now, so a test moves time simply by
        // assigning to it.
        DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
    }

    void TearDown() override
    {
        // The time source points into this fixture, so it is taken away before the fixture goes.
        DESetTimeSource(nullptr, nullptr);
        InterfaceTest::TearDown();
    }

    static double value(sDEObject* real)
    {
        double v = 0;
        EXPECT_EQ(DEProcessMessage(real, de::id::get_double_value, &v), 1);
        return v;
    }

    // Milliseconds, whereas the document keeps its start time in seconds: 1000 here is stored as
    // 1.0.
    double now = 0;
};

TEST_F(CreationHighlightTest, PulsesForFourTenthsOfASecondThenEmptiesTheCreatedSet)
{
    sDEObject* point = make(cls::point3);
    sDEObject* label = make(de::id::text);
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, point));
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, label));
    // The first three reals double by 200 ms and return by 400 ms: at 100 ms the factor is 1 +
    // 100/200 = 1.5, so 0.1 becomes 0.15. The fourth rises only by a quarter, to 1.25 at the peak.
    const struct {
        double ms;
        std::array<double, 4> reals;
    } frames[] = {
        {0, {0.1, 0.05, 0.02, 1.0}},
        {100, {0.15, 0.075, 0.03, 1.125}},
        {200, {0.2, 0.1, 0.04, 1.25}},
        {300, {0.15, 0.075, 0.03, 1.125}},
        {400, {0.1, 0.05, 0.02, 1.0}},
    };
    std::array<sDEObject*, 4> reals{};
    for (const auto& frame : frames) {
        now = 1000 + frame.ms;
        document->hiliteCreated();
        // Remembers the reals of the first frame. Later frames must change the values of these
        // same four objects and not replace them.
        if (!reals[0])
            reals = document->mHiliteReals;
        EXPECT_EQ(document->mHiliteReals, reals) << "made once";
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(reals[i], nullptr);
            EXPECT_NEAR(value(reals[i]), frame.reals[i], 1e-12) << frame.ms << " ms, real " << i;
            EXPECT_EQ(stateBits(reals[i], 512 | 1), i < 3 ? 513 : 512) << i;
        }
        // A point takes three of the reals, one in each attribute. The text takes only the fourth,
        // in the attribute the point uses for its first.
        EXPECT_EQ(DEGetAttributeElement(point, de::id::engine_attribute_2005, 0), reals[0]);
        EXPECT_EQ(DEGetAttributeElement(point, de::id::engine_attribute_2004, 0), reals[1]);
        EXPECT_EQ(DEGetAttributeElement(point, de::id::engine_attribute_2006, 0), reals[2]);
        EXPECT_EQ(DEGetAttributeSize(point, de::id::engine_attribute_2005), 1);
        EXPECT_EQ(DEGetAttributeElement(label, de::id::engine_attribute_2005, 0), reals[3]);
        EXPECT_EQ(DEGetAttributeSize(label, de::id::engine_attribute_2004), 0);
    }
    EXPECT_EQ(document->mHiliteStartTime, 1.0);
    // At 401 ms after the start the pulse is over. This rendering empties the set, detaches the
    // reals from both objects and resets the start time to -1.
    now = 1401;
    document->hiliteCreated();
    EXPECT_TRUE(document->mDocumentSets[createdSet].empty());
    EXPECT_EQ(document->mHiliteStartTime, -1.0);
    for (int attribute : {de::id::engine_attribute_2004, de::id::engine_attribute_2005, de::id::engine_attribute_2006}) {
        EXPECT_EQ(DEGetAttributeSize(point, attribute), 0) << attribute;
        EXPECT_EQ(DEGetAttributeSize(label, attribute), 0) << attribute;
    }
    // No state bit may stay set on the point once the highlight has gone.
    EXPECT_EQ(stateBits(point, 0x7FFFFFFF), 0);
}

TEST_F(CreationHighlightTest, TwoRenderingsAtOneClockReadingEndThePulse)
{
    sDEObject* point = make(cls::point3);
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, point));
    now = 50;
    document->hiliteCreated();
    EXPECT_EQ(document->mHiliteStartTime, 0.05);
    EXPECT_EQ(document->mDocumentSets[createdSet].size(), 1u);
    // The clock has not moved since the pulse began at 0.05 s. The second rendering therefore ends
    // it at once, long before the usual 400 ms.
    document->hiliteCreated();
    EXPECT_TRUE(document->mDocumentSets[createdSet].empty());
    EXPECT_EQ(DEGetAttributeSize(point, de::id::engine_attribute_2005), 0);
    document->hiliteCreated();
    EXPECT_EQ(document->mHiliteStartTime, -1.0) << "an empty set starts nothing";
}

TEST_F(CreationHighlightTest, AnObjectMadeDuringAPulseJoinsItForItsRemainingTime)
{
    sDEObject* first = make(cls::point3);
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, first));
    now = 0;
    document->hiliteCreated();
    sDEObject* late = make(cls::point3);
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, late));
    now = 300;
    document->hiliteCreated();
    // Zero is a valid start time, distinct from -1, which stands for no pulse.
    EXPECT_EQ(document->mHiliteStartTime, 0.0) << "the pulse does not start again";
    // The late object takes the value of the running pulse: at 300 ms the factor is back to 1.5,
    // giving 0.15. Its own pulse would only have been starting, at 0.1.
    EXPECT_NEAR(value(DEGetAttributeElement(late, de::id::engine_attribute_2005, 0)), 0.15, 1e-12);
    now = 450;
    document->hiliteCreated();
    EXPECT_TRUE(document->mDocumentSets[createdSet].empty());
    EXPECT_EQ(DEGetAttributeSize(late, de::id::engine_attribute_2005), 0);
}

// Registers scripted relation classes to control the points: the free point relation itself, a
// class derived from it, and an unrelated one.
class FreePointHighlightTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<geometry::free_point_in_space3>(de::id::object));
        ASSERT_TRUE(registerScripted<relationClass>(geometry::free_point_in_space3));
        ASSERT_TRUE(registerScripted<cls::points_by_two_circles3 + 100>(de::id::object));
    }

    sDEObject* pointOf(int relationClassId)
    {
        sDEObject* relation = make(relationClassId);
        sDEObject* point = make(cls::point3);
        DESetAttribute(relation, geometry::out_point, 1, &point);
        // Linking the output is what makes the relation the point's controlling relation, which
        // the next line confirms.
        DELinkOutputAttribute(relation, geometry::out_point);
        EXPECT_EQ(DEGetControllingRelation(point), relation);
        return point;
    }

    int mode(int on)
    {
        return DEProcessMessage(documentObject, id::set_free_points_hilite_mode, &on);
    }
};

TEST_F(FreePointHighlightTest, OnlyUnlockedFreePointsEnterTheCreatedSet)
{
    sDEObject* free = pointOf(geometry::free_point_in_space3);
    sDEObject* locked = pointOf(geometry::free_point_in_space3);
    // Sets the state bit that marks the point as locked.
    DESetObjectStateBits(locked, 64, 64);
    // The remaining points must stay out too: one whose relation is merely derived from the free
    // point class, one with another relation, and one with no relation.
    pointOf(relationClass);
    pointOf(cls::points_by_two_circles3 + 100);
    make(cls::point3);
    forgetReceived();
    EXPECT_TRUE(document->hiliteFreePoints());
    EXPECT_EQ(document->mDocumentSets[createdSet], std::set<sDEObject*>{free});
    EXPECT_EQ(receivedBy(documentObject, id::refresh_window).size(), 1u);
}

TEST_F(FreePointHighlightTest, TheModeEndsWhenNoFreePointIsLeft)
{
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::hilite_free_points, nullptr), 0);
    EXPECT_TRUE(receivedBy(documentObject, id::refresh_window).empty());

    EXPECT_EQ(mode(1), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_free_points_hilite_mode, nullptr), 1);
    // Switching the mode on succeeds without any free point. The first highlighting request then
    // finds none, answers 0 and turns the mode off by itself.
    EXPECT_EQ(DEProcessMessage(documentObject, id::hilite_free_points, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_free_points_hilite_mode, nullptr), 0);

    sDEObject* free = pointOf(geometry::free_point_in_space3);
    EXPECT_EQ(mode(1), 1);
    // With a free point present the request answers 1 and puts the point into the created set,
    // whose objects are the ones that pulse.
    EXPECT_EQ(DEProcessMessage(documentObject, id::hilite_free_points, nullptr), 1);
    EXPECT_TRUE(document->isInDocumentSet(createdSet, free));

    // A null argument is refused with -1, whereas switching off explicitly answers 1, just as
    // switching on does.
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_free_points_hilite_mode, nullptr), -1);
    EXPECT_EQ(mode(0), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_free_points_hilite_mode, nullptr), 0);
}

} // namespace
} // namespace ui::test
