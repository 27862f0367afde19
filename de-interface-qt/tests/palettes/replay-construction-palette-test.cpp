/*
 * Drives the replay construction palette against a scripted document and checks both directions of
 * their exchange. Going in, a test edits info, sends the refresh message, and the palette queries
 * the document and sets its buttons and slider from the copy it gets. Coming out, a click or
 * slider move reaches the document as a message, which the fixture keeps as an action record or as
 * a command number. Because info persists between refreshes, a test changes only the fields it is
 * about.
 */
#include "palette-window-fixture.h"

#include "palettes/replay-construction-palette.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace deqt::test {
namespace {

class ReplayConstructionPaletteTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        // The handler reads info when the query arrives, not when it is registered, so a test can
        // change a field and see it after the next refresh().
        answer(kTestDocumentClass, id::get_document_replay_construction_info, [this](sDEObject*, void* data) {
            *static_cast<DEReplayConstructionInfo*>(data) = info;
            return infoAnswer;
        });
        answer(kTestDocumentClass, id::replay_construction_process_action, [this](sDEObject*, void* data) {
            // The action data is copied out of the message, so a test can look at it after the
            // send has returned.
            actions.push_back(*static_cast<DEReplayConstructionActionData*>(data));
            return 1;
        });
        // The answers are registered first, so that a query sent while the palette is being made
        // already finds them.
        object = makePalette(id::replay_construction_palette, false);
        palette = widgetNamed<ReplayConstructionPalette>("ReplayConstructionPalette");
        ASSERT_NE(palette, nullptr);
    }

    // An ASSERT in a helper leaves only the helper: a failed refresh is reported, but the calling
    // test runs on.
    void refresh() { ASSERT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), 1); }

    // The result is in the fixed order First, Previous, Next, Last, Truncate, which the expected
    // lists in the tests rely on.
    std::vector<bool> stepsEnabled() const
    {
        std::vector<bool> enabled;
        for (QPushButton* b : {palette->pushButtonReplayConstruction_First, palette->pushButtonReplayConstruction_Previous,
                               palette->pushButtonReplayConstruction_Next, palette->pushButtonReplayConstruction_Last,
                               palette->pushButtonReplayConstruction_Truncate})
            enabled.push_back(b->isEnabled());
        return enabled;
    }

    // The messages the document received since the last forgetReceived(), queries left out.
    std::vector<int> commands() const { return documentCommands({id::get_document_replay_construction_info}); }

    sDEObject* object = nullptr;
    ReplayConstructionPalette* palette = nullptr;
    // An active replay of five steps at index 0, not cycling, unless a test changes it.
    DEReplayConstructionInfo info{true, 5, 0, false};
    int infoAnswer = 1;
    std::vector<DEReplayConstructionActionData> actions;
};

TEST_F(ReplayConstructionPaletteTest, TheStepButtonsFollowTheIndex)
{
    struct Case {
        int size;
        int index;
        std::vector<bool> enabled;
    };
    // The first two buttons need a step before the index, the other three a step after it. With
    // size 5 the last index is 4, so {5, 4} turns Next, Last and Truncate off, while {5, 2} leaves
    // all five on.
    const Case cases[] = {
        {5, 0, {false, false, true, true, true}},
        {5, 2, {true, true, true, true, true}},
        {5, 4, {true, true, false, false, false}},
        {2, 0, {false, false, true, true, true}},
        {2, 1, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        info.size = c.size;
        info.index = c.index;
        refresh();
        EXPECT_EQ(stepsEnabled(), c.enabled) << c.size << " " << c.index;
        QSlider* slider = palette->sliderReplayConstruction_MoveTo;
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), c.size - 1);
        // The tick interval is the whole range, 4 for five steps, so ticks fall only at the two
        // ends.
        EXPECT_EQ(slider->tickInterval(), c.size - 1);
        EXPECT_EQ(slider->value(), c.index);
        EXPECT_TRUE(slider->isEnabled());
        // isVisibleTo() tells whether the button would show along with the palette, so the check
        // holds even while the palette itself is not on screen.
        EXPECT_TRUE(palette->pushButtonReplayConstruction_QuitMode->isVisibleTo(palette));
        EXPECT_FALSE(palette->pushButtonReplayConstruction_EnterMode->isVisibleTo(palette));
    }
}

TEST_F(ReplayConstructionPaletteTest, EnterSendsTheEnterCommandThenGoesToTheFirstStep)
{
    info.active = false;
    refresh();
    ASSERT_TRUE(palette->pushButtonReplayConstruction_EnterMode->isEnabled());
    // Drops what the refresh sent, so that commands() holds only the result of the click.
    forgetReceived();
    QTest::mouseClick(palette->pushButtonReplayConstruction_EnterMode, Qt::LeftButton);
    // The order matters here: the document has to be in replay mode before it is asked to go to a
    // step.
    EXPECT_EQ(commands(), (std::vector<int>{id::replay_construction_enter, id::replay_construction_process_action}));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].action, 0);
    EXPECT_EQ(actions[0].index, 0);
}

TEST_F(ReplayConstructionPaletteTest, EachControlSendsItsAction)
{
    // Index 2 of 5 has steps on both sides, so every step button is enabled; a click on a disabled
    // button would send nothing.
    info.index = 2;
    refresh();
    const std::pair<QPushButton*, int> buttons[] = {
        {palette->pushButtonReplayConstruction_First, 0}, {palette->pushButtonReplayConstruction_Previous, 1},
        {palette->pushButtonReplayConstruction_Next, 2}, {palette->pushButtonReplayConstruction_Last, 3},
        {palette->pushButtonReplayConstruction_Start, 5},
    };
    for (const auto& [button, action] : buttons) {
        actions.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(actions.size(), 1u) << action;
        EXPECT_EQ(actions[0].action, action);
    }
    actions.clear();
    // The scripted document does not move info.index when it takes an action, so the slider still
    // stands at 2 and setting 3 is a real change. Setting the value it already has would emit no
    // signal.
    palette->sliderReplayConstruction_MoveTo->setValue(3);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].action, 4);
    EXPECT_EQ(actions[0].index, 3);
    forgetReceived();
    QTest::mouseClick(palette->pushButtonReplayConstruction_Truncate, Qt::LeftButton);
    // Truncating goes out as a command of its own, not as a process action with a number.
    EXPECT_EQ(commands(), (std::vector<int>{id::replay_construction_truncate_from_index}));
}

TEST_F(ReplayConstructionPaletteTest, WhileCyclingStopReplacesStartAndOutsideReplayItIsDisabled)
{
    info.cycling = true;
    refresh();
    EXPECT_TRUE(palette->pushButtonReplayConstruction_Stop->isVisibleTo(palette));
    EXPECT_FALSE(palette->pushButtonReplayConstruction_Start->isVisibleTo(palette));
    EXPECT_TRUE(palette->pushButtonReplayConstruction_Stop->isEnabled());
    actions.clear();
    QTest::mouseClick(palette->pushButtonReplayConstruction_Stop, Qt::LeftButton);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].action, 6);

    // Cycling stays true, so Stop keeps its place instead of Start, but with the replay inactive
    // it can no longer be pressed.
    info.active = false;
    refresh();
    EXPECT_TRUE(palette->pushButtonReplayConstruction_Stop->isVisibleTo(palette));
    EXPECT_FALSE(palette->pushButtonReplayConstruction_Stop->isEnabled());
    EXPECT_FALSE(palette->sliderReplayConstruction_MoveTo->isEnabled());
}

TEST_F(ReplayConstructionPaletteTest, WithoutADocumentTheControlsAreDisabledButThePaletteIsNot)
{
    // The info still describes an active replay, so the disabled controls below come from the
    // missing document alone.
    activeDocument = nullptr;
    refresh();
    EXPECT_TRUE(palette->isEnabled());
    EXPECT_TRUE(palette->pushButtonReplayConstruction_EnterMode->isVisibleTo(palette));
    EXPECT_FALSE(palette->pushButtonReplayConstruction_EnterMode->isEnabled());
    EXPECT_EQ(stepsEnabled(), (std::vector<bool>(5, false)));
    EXPECT_FALSE(palette->pushButtonReplayConstruction_Start->isEnabled());
    EXPECT_FALSE(palette->pushButtonReplayConstruction_Stop->isVisibleTo(palette));
}

TEST_F(ReplayConstructionPaletteTest, HidingThePaletteLeavesReplayMode)
{
    refresh();
    // The palette is shown first, because a window that is already hidden gets no hide event.
    DEProcessMessage(object, id::show_window, nullptr);
    forgetReceived();
    DEProcessMessage(object, id::hide_window, nullptr);
    // Once from the class proc, once from the hide event.
    EXPECT_EQ(documentReceived(id::replay_construction_quit), 2u);
    EXPECT_FALSE(palette->isVisible());
}

} // namespace
} // namespace deqt::test
