/*
 * Drives the animation palette against a scripted document and checks both what the palette shows
 * and what it sends. The document's answers read and write the fixture's fields, so a test sets
 * record, selection or state, calls refresh() to have the palette read them, acts on a widget, and
 * finds the result in the same fields. Sent speeds and recorded undo steps are counted apart,
 * because a drag sends many speeds but may record only one step. The slider works in quarters: a
 * position times 0.25 is the speed in cm/s.
 */
#include "palette-window-fixture.h"

#include "palettes/animation-palette.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace deqt::test {
namespace {

// Stands in for the document's animation side. What the palette sets is kept and given back on the
// next refresh, as a real document would do.
class AnimationPaletteTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        answer(kTestDocumentClass, de::id::query_can_animate, [this](sDEObject*, void*) { return canAnimate; });
        answer(kTestDocumentClass, id::get_document_animation_data, [this](sDEObject*, void* data) {
            static_cast<DEDocumentAnimationData*>(data)->state = state;
            return 1;
        });
        answer(kTestDocumentClass, id::set_document_animation_data, [this](sDEObject*, void* data) {
            state = static_cast<DEDocumentAnimationData*>(data)->state;
            return 1;
        });
        answer(kTestDocumentClass, id::get_selection_animation_data, [this](sDEObject*, void* data) {
            // The data is filled in only for the answer 2. For 0 and 1 the caller's record stays
            // as it was, so what the test put in record must not show in the palette.
            if (selection == 2)
                *static_cast<DEAnimationData*>(data) = record;
            return selection;
        });
        answer(kTestDocumentClass, id::set_selection_animation_data, [this](sDEObject*, void* data) {
            record = *static_cast<DEAnimationData*>(data);
            // Once an animation has been set, the object has one, and later queries answer with
            // the record.
            selection = 2;
            ++speedsSent;
            return 1;
        });
        // A value-initialized record is not animated, and the palette would show it with the
        // frozen box checked.
        record.animated = true;
        object = makePalette(id::animation_palette, false);
        palette = widgetNamed<AnimationPalette>("AnimationPalette");
        ASSERT_NE(palette, nullptr);
    }

    // The palette shows changed fields only after this message. It answers 1 even when there is no
    // active document.
    void refresh() { ASSERT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), 1); }

    // The slider's parts where its style draws them.
    static QRect sliderPart(const QSlider* slider, QStyle::SubControl part)
    {
        // QSlider's own initStyleOption is protected, so the option is filled by hand. It has to
        // match the slider's range and position, or the style would put the handle elsewhere.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.singleStep = slider->singleStep();
        option.pageStep = slider->pageStep();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
    }

    static void turnWheel(QWidget* widget, QPoint at)
    {
        // One notch of the wheel, turned away from the user, given as an angle with no pixel
        // distance.
        QWheelEvent wheel(at, widget->mapToGlobal(QPointF(at)), {}, QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }

    // A press at the place, moves by the offsets to the right, and the release where the last
    // move ended.
    static void drag(QWidget* widget, QPoint from, std::initializer_list<int> offsets)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QPoint at = from;
        for (int offset : offsets) {
            // Each offset counts from the press and not from the last move, so {10, 20} ends 20
            // pixels to the right and not 30.
            at = from + QPoint(offset, 0);
            // A move has no button of its own; the left button is passed as held, which makes it
            // part of a drag.
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    // The palette records an undo step by sending this message to the document, so the count is
    // the number of steps.
    std::size_t marks() const { return documentReceived(id::mark_document_recovery_state); }

    sDEObject* object = nullptr;
    AnimationPalette* palette = nullptr;
    int canAnimate = 1;
    // Start writes 1 here and Stop writes 0.
    int state = 0;
    // The answer to the selection query: 2 for an object with an animation, 1 for one that has
    // none yet, 0 when there is no single animatable object.
    int selection = 2;
    // Counts each time selection data is set, whether by the slider or by the frozen box.
    int speedsSent = 0;
    DEAnimationData record{};
};

TEST_F(AnimationPaletteTest, TheFormsSizesAndTheSlidersScale)
{
    QSlider* slider = palette->sliderObjectAnimationSpeed;
    // 48 steps of 0.25 make 12 cm/s to either side, and a page step of 4 is 1 cm/s.
    EXPECT_EQ(slider->minimum(), -48);
    EXPECT_EQ(slider->maximum(), 48);
    EXPECT_EQ(slider->pageStep(), 4);
    EXPECT_EQ(palette->pushButtonStartAnimation->width(), 161);
    EXPECT_EQ(palette->pushButtonStopAnimation->width(), 161);
    EXPECT_EQ(palette->pushButtonStartAnimation->height(), 32);
    EXPECT_GE(palette->labelSpeedValue->width(), 72);
}

TEST_F(AnimationPaletteTest, ASpeedShowsTruncatedOnTheSliderAndInTheLanguagesSeparator)
{
    struct Case {
        double speed;
        const wchar_t* separator;
        int position;
        const char* label;
        bool bold;
    };
    // Divided by 0.25, the speeds give 1.2, 1.2, -10.4 and 0.4, and the fraction is cut off
    // towards zero: -10.4 becomes -10, where rounding down would give -11. The last lands on 0 and
    // is bold, yet the label still shows the true 0.10.
    const Case cases[] = {
        {0.3, L",", 1, "0,30 cm/s", false},
        {0.3, L".", 1, "0.30 cm/s", false},
        {-2.6, L".", -10, "-2.60 cm/s", false},
        {0.1, L".", 0, "0.10 cm/s", true},
    };
    sDEObject* separator = setString(L"real_decimal_separator_string", L".");
    for (const Case& c : cases) {
        setStringValue(separator, c.separator);
        record.speed = c.speed;
        refresh();
        EXPECT_EQ(palette->sliderObjectAnimationSpeed->value(), c.position) << c.speed;
        EXPECT_EQ(palette->labelSpeedValue->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(palette->labelSpeedValue->font().bold(), c.bold) << c.speed;
    }
}

// The label is never narrower or lower than its text in its font: at the slider's ends, at zero in
// bold, and for a speed set elsewhere beyond the slider's range.
TEST_F(AnimationPaletteTest, TheSpeedLabelShowsItsWholeText)
{
    for (double speed : {0.0, -12.0, 12.0, -123.25}) {
        record.speed = speed;
        refresh();
        QLabel* label = palette->labelSpeedValue;
        // Taken after the refresh, because the font turns bold at zero and bold text is wider.
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << speed;
        EXPECT_GE(label->height(), metrics.height()) << speed;
        EXPECT_GE(label->width(), 72) << speed;
    }
}

TEST_F(AnimationPaletteTest, SmallSpeedsSnapToZeroInBold)
{
    // Speed 2 puts the slider on 8, so setting it to 1 is a real change.
    record.speed = 2;
    refresh();
    for (int value : {1, -1}) {
        // Positions 1 and -1 mean 0.25 and -0.25 cm/s. Both are too small to use, so the slider
        // jumps to 0 and a speed of 0 is sent.
        palette->sliderObjectAnimationSpeed->setValue(value);
        EXPECT_EQ(palette->sliderObjectAnimationSpeed->value(), 0) << value;
        EXPECT_EQ(record.speed, 0.0) << value;
        refresh();
        EXPECT_TRUE(palette->labelSpeedValue->font().bold());
        EXPECT_EQ(palette->labelSpeedValue->text(), QStringLiteral("0.00 cm/s"));
        // Back to a speed other than zero, or the checks for -1 would pass on the zero left by the
        // first round.
        record.speed = 2;
        refresh();
    }
}

// Every way a user moves the speed slider ends in one undo step, so that no preview's recovery of
// the last recorded state takes the speed back: a click on the track, a key and a wheel turn
// each record their change at once (none of them presses the handle), and a key that moves onto a
// speed too small to use records the snapped zero once.
TEST_F(AnimationPaletteTest, EveryChangeOfTheSpeedWithoutTheHandleIsOneStep)
{
    QSlider* slider = palette->sliderObjectAnimationSpeed;
    struct Case {
        const char* name;
        double from;
        std::function<void()> act;
        double speed;
    };
    const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
    // Four pixels in from the right end of the groove, well clear of the handle, which stands in
    // the middle at speed 0. A click there moves the slider by one page step, 4 * 0.25 = 1.0.
    const QPoint rightOfHandle(groove.right() - 4, groove.center().y());
    const Case cases[] = {
        {"a click on the track", 0.0, [&] { QTest::mouseClick(slider, Qt::LeftButton, {}, rightOfHandle); }, 1.0},
        {"a key", 0.0, [&] { QTest::keyClick(slider, Qt::Key_PageUp); }, 1.0},
        {"a key onto a speed too small", 0.5, [&] { QTest::keyClick(slider, Qt::Key_Left); }, 0.0},
        {"the wheel", 0.0, [&] { turnWheel(slider, rightOfHandle); },
         std::min(QApplication::wheelScrollLines(), slider->pageStep()) * 0.25},
    };
    for (const Case& c : cases) {
        record.speed = c.from;
        refresh();
        // Cleared after the refresh, so that only what the action itself causes is counted.
        forgetReceived();
        speedsSent = 0;
        c.act();
        EXPECT_EQ(record.speed, c.speed) << c.name;
        EXPECT_EQ(speedsSent, 1) << c.name;
        EXPECT_EQ(marks(), 1u) << c.name;
    }
}

// A drag of the handle sends the speed at every step but records one step, at the release, and
// none when the handle is let go where it was pressed.
TEST_F(AnimationPaletteTest, AHandleDragIsOneStepAndAPressWithoutAMoveNone)
{
    QSlider* slider = palette->sliderObjectAnimationSpeed;
    refresh();
    const QPoint handle = sliderPart(slider, QStyle::SC_SliderHandle).center();
    // With no offsets this is a press and a release at the same place. The handle has not moved,
    // so its point still serves for the drag below.
    drag(slider, handle, {});
    EXPECT_EQ(marks(), 0u);
    EXPECT_EQ(speedsSent, 0);

    drag(slider, handle, {10, 20, 30, 40, 50});
    EXPECT_GT(speedsSent, 1);
    EXPECT_GT(record.speed, 1.0);
    // Quarters are exact in binary floating point, so the comparison needs no tolerance.
    EXPECT_EQ(record.speed, slider->value() * 0.25);
    // The count was not cleared after the first press, so this also confirms that the press added
    // nothing.
    EXPECT_EQ(marks(), 1u);
}

TEST_F(AnimationPaletteTest, WithoutOneAnimatableObjectTheObjectControlsAreOffButStartWorks)
{
    // The record's speed of 3 is not handed out for this answer, so the label has to fall back to
    // 0.00.
    selection = 0;
    record.speed = 3;
    refresh();
    for (QWidget* widget : std::initializer_list<QWidget*>{palette->checkBoxObjectAnimationFrozenState,
                                                           palette->sliderObjectAnimationSpeed, palette->labelSpeedValue})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_FALSE(palette->checkBoxObjectAnimationFrozenState->isChecked());
    EXPECT_EQ(palette->labelSpeedValue->text(), QStringLiteral("0.00 cm/s"));
    ASSERT_TRUE(palette->pushButtonStartAnimation->isEnabled());
    QTest::mouseClick(palette->pushButtonStartAnimation, Qt::LeftButton);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(marks(), 1u);

    // The click changed only the document's state; the palette swaps Start for Stop when it reads
    // that state again.
    refresh();
    // isVisibleTo asks whether the button would show if the palette did, so the check holds even
    // when the palette itself is not on screen.
    EXPECT_FALSE(palette->pushButtonStartAnimation->isVisibleTo(palette));
    EXPECT_TRUE(palette->pushButtonStopAnimation->isVisibleTo(palette));
    QTest::mouseClick(palette->pushButtonStopAnimation, Qt::LeftButton);
    EXPECT_EQ(state, 0);
}

TEST_F(AnimationPaletteTest, ADocumentWithoutAnimatablePointsShowsOnlyADisabledStart)
{
    canAnimate = 0;
    // A state other than 0 would call for Stop, but a document that cannot animate takes
    // precedence.
    state = 2;
    refresh();
    EXPECT_TRUE(palette->pushButtonStartAnimation->isVisibleTo(palette));
    EXPECT_FALSE(palette->pushButtonStartAnimation->isEnabled());
    EXPECT_FALSE(palette->pushButtonStopAnimation->isVisibleTo(palette));
}

TEST_F(AnimationPaletteTest, TheFrozenBoxMakesTheAnimationOfAnObjectThatHadNone)
{
    // The answer 1 hands out no record, so the palette has to build one itself. Checking the box
    // sends it as not animated with speed 0, which overwrites the 5 set here.
    selection = 1;
    record.speed = 5;
    refresh();
    QTest::mouseClick(palette->checkBoxObjectAnimationFrozenState, Qt::LeftButton);
    EXPECT_FALSE(record.animated);
    EXPECT_EQ(record.speed, 0.0);
    EXPECT_EQ(marks(), 1u);
}

TEST_F(AnimationPaletteTest, WithoutADocumentThePaletteIsDisabledAndSendsNothing)
{
    // The box is first shown checked, so that finding it unchecked later proves that the refresh
    // without a document cleared it.
    record.animated = false;
    refresh();
    ASSERT_TRUE(palette->checkBoxObjectAnimationFrozenState->isChecked());
    activeDocument = nullptr;
    forgetReceived();
    refresh();
    EXPECT_FALSE(palette->isEnabled());
    EXPECT_FALSE(palette->checkBoxObjectAnimationFrozenState->isChecked());
    EXPECT_EQ(documentCommands({}), std::vector<int>{});
}

} // namespace
} // namespace deqt::test
