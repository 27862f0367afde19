/*
 * Shows the active document's animation in the palette and turns the user's input into engine
 * messages. updateContents reads the document's running state and the selection's record into the
 * widgets, keeping their signals disconnected while it writes. The slots go the other way: they
 * read the current record, change one field, send it back and record a step. For the slider,
 * mSpeedSteps decides whether the step is recorded at a change or at the release.
 */
#include "palettes/animation-palette.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/widgets.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdio>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;
// A slider step is a quarter of a centimetre per second.
constexpr double kSpeedStep = 0.25;
// 48 steps of 0.25 make 12 cm/s in either direction.
constexpr int kMaxSteps = 48;

PaletteWidget* makePalette(sDEObject*, QWidget* parent, Qt::WindowFlags flags)
{
    return new AnimationPalette(parent, QStringLiteral("AnimationPalette"), flags);
}

const PaletteClass kClass{id::animation_palette, "AnimationPaletteDock", 450, "rep->animationPalette!=0", DQ_SOURCE,
                          true, makePalette};

constexpr int kSpeedPointSize = 11;

// Shown as an unchecked frozen box and a slider at 0.
DEAnimationData defaultAnimationData()
{
    DEAnimationData record{};
    record.animated = true;
    record.speed = 0.0;
    return record;
}

} // namespace

bool registerAnimationPaletteClass()
{
    return AnimationPalette::registerDEClass();
}

bool AnimationPalette::registerDEClass()
{
    return registerPaletteClass(kClass, deClassProc, baseProc);
}

int AnimationPalette::deClassProc(sDEObject* object, int messageId, void* data)
{
    return paletteClassProc(object, messageId, data, kClass, baseProc);
}

AnimationPalette::AnimationPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : AnimationPaletteUI(parent, name, flags)
{
    // The controls stay disabled until updateContents finds a document that allows them.
    pushButtonStartAnimation->setEnabled(false);
    pushButtonStopAnimation->setEnabled(false);
    pushButtonStopAnimation->hide();
    checkBoxObjectAnimationFrozenState->setEnabled(false);
    checkBoxObjectAnimationFrozenState->setChecked(false);
    sliderObjectAnimationSpeed->setEnabled(false);
    labelSpeedValue->setEnabled(false);
    sliderObjectAnimationSpeed->setTracking(true);
    sliderObjectAnimationSpeed->setRange(-kMaxSteps, kMaxSteps);
    // A page is 4 steps, or 1 cm/s; the ticks below stand 16 steps, or 4 cm/s, apart, so one falls
    // on 0.
    sliderObjectAnimationSpeed->setPageStep(4);
    sliderObjectAnimationSpeed->setSingleStep(1);
    sliderObjectAnimationSpeed->setTickInterval(16);
    sliderObjectAnimationSpeed->setTickPosition(QSlider::TicksBelow);
    sliderObjectAnimationSpeed->setValue(0);
    setupDialogButtonsHeight(this);
    for (QPushButton* button : {pushButtonStartAnimation, pushButtonStopAnimation})
        button->setFixedWidth(button->width() + 36);
    labelSpeedValue->setFixedWidth(labelSpeedValue->width() + 10);
    // Taken after the label was widened, as this is the floor fitSpeedLabel works from.
    mLeastLabelSize = labelSpeedValue->size();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The number is printed first and its point then replaced by the object's separator: 3.25 with a
// comma becomes "3,25 cm/s".
QString AnimationPalette::speedText(double speed) const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf cm/s", speed);
    QString label = QString::fromLatin1(text);
    if (const auto point = label.indexOf(QLatin1Char('.')); point >= 0)
        label[point] = QChar(de::getDecimalSeparator(object));
    return label;
}

// Makes room for the widest slider value, "-12.00 cm/s" in bold, so that the label keeps its width
// while the number changes. The current text is measured too, since a document's speed may lie
// beyond the slider's range.
void AnimationPalette::fitSpeedLabel()
{
    QFont bold = labelSpeedValue->font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics widest(bold);
    const int width = std::max({mLeastLabelSize.width(), widest.horizontalAdvance(speedText(-kMaxSteps * kSpeedStep)),
                                labelSpeedValue->fontMetrics().horizontalAdvance(labelSpeedValue->text())});
    labelSpeedValue->setFixedSize(width, std::max(mLeastLabelSize.height(), widest.height()));
}

void AnimationPalette::languageChange()
{
    // The form's version sets no speed text, so updateContents follows to write it again.
    AnimationPaletteUI::languageChange();
    captionToDock();
    updateContents();
}

// Answers what the engine answered, and callers take anything above 0 as a selection. An answer of
// 1 therefore enables the controls but shows the default record; from 2 up the engine's own record
// is kept.
int AnimationPalette::readSelection(sDEObject* document, DEAnimationData* record) const
{
    *record = DEAnimationData{};
    const int answer = DEProcessMessage(document, id::get_selection_animation_data, record);
    if (answer < 2)
        *record = defaultAnimationData();
    return answer;
}

void AnimationPalette::updateContents()
{
    // Disconnected because setValue below would otherwise run sliderSpeedChanged and write the
    // rounded speed back: 1.3 cm/s would become 1.25 merely by being shown.
    disconnectFrom({pushButtonStartAnimation, pushButtonStopAnimation, sliderObjectAnimationSpeed,
                    checkBoxObjectAnimationFrozenState});
    sDEObject* document = getActiveDocument();
    // This return leaves the signals disconnected; the next update with a document connects them
    // again.
    if (!document) {
        checkBoxObjectAnimationFrozenState->setChecked(false);
        setEnabled(false);
        return;
    }
    if (DEProcessMessage(document, de::id::query_can_animate, nullptr) == 1) {
        DEDocumentAnimationData state{};
        DEProcessMessage(document, id::get_document_animation_data, &state);
        // Only the button that can act is shown: Stop while the animation runs, Start otherwise.
        const bool running = state.state != 0;
        pushButtonStartAnimation->setEnabled(!running);
        pushButtonStopAnimation->setEnabled(running);
        pushButtonStartAnimation->setVisible(!running);
        pushButtonStopAnimation->setVisible(running);
    } else {
        pushButtonStartAnimation->setEnabled(false);
        pushButtonStopAnimation->setEnabled(false);
        pushButtonStopAnimation->hide();
        pushButtonStartAnimation->show();
    }
    DEAnimationData record{};
    const bool selected = readSelection(document, &record) > 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{checkBoxObjectAnimationFrozenState,
                                                           sliderObjectAnimationSpeed, labelSpeedValue})
        widget->setEnabled(selected);
    // Truncated toward zero, as the slider's steps are.
    const int value = int(record.speed / kSpeedStep);
    // 1.3 cm/s gives 5.2 and so step 5; -1.3 gives -5. The slider clamps a value past its range,
    // so 20 cm/s sits at step 48.
    sliderObjectAnimationSpeed->setValue(value);
    checkBoxObjectAnimationFrozenState->setChecked(!record.animated);

    // The record's exact speed, not the slider's: 1.3 cm/s reads 1.30 with the slider at 1.25.
    labelSpeedValue->setText(speedText(record.speed));
    QFont font = labelSpeedValue->font();
    font.setPointSize(kSpeedPointSize);
    font.setWeight(sliderObjectAnimationSpeed->value() == 0 ? QFont::Bold : QFont::Normal);
    labelSpeedValue->setFont(font);
    // Comes after the text and the font, as it measures both.
    fitSpeedLabel();

    setEnabled(true);
    // Connected again only after all the widgets are set. The disconnect at the top keeps
    // connections from piling up, which would send each message several times.
    connect(pushButtonStartAnimation, &QPushButton::clicked, this, &AnimationPalette::buttonStartPressed);
    connect(pushButtonStopAnimation, &QPushButton::clicked, this, &AnimationPalette::buttonStopPressed);
    connect(sliderObjectAnimationSpeed, &QSlider::sliderPressed, this, &AnimationPalette::sliderSpeedPressed);
    connect(sliderObjectAnimationSpeed, &QSlider::valueChanged, this, &AnimationPalette::sliderSpeedChanged);
    connect(sliderObjectAnimationSpeed, &QSlider::sliderReleased, this, &AnimationPalette::sliderSpeedReleased);
    connect(checkBoxObjectAnimationFrozenState, &QCheckBox::clicked, this,
            &AnimationPalette::checkBoxObjectFrozenPressed);
}

// The current record is read only to see that the document answers 1; its content is not carried
// into the one sent.
void AnimationPalette::setDocumentAnimation(int state)
{
    sDEObject* document = getActiveDocument();
    DEDocumentAnimationData current{};
    if (!document || DEProcessMessage(document, id::get_document_animation_data, &current) != 1)
        return;
    DEDocumentAnimationData wanted{state};
    DEProcessMessage(document, id::set_document_animation_data, &wanted);
    recordStep(document);
}

void AnimationPalette::buttonStartPressed()
{
    setDocumentAnimation(1);
}

void AnimationPalette::buttonStopPressed()
{
    setDocumentAnimation(0);
}

void AnimationPalette::sliderSpeedPressed()
{
    mSpeedSteps.pressed();
}

void AnimationPalette::sliderSpeedChanged()
{
    double speed = sliderObjectAnimationSpeed->value() * kSpeedStep;
    // Speeds below half a centimetre per second are not used: the slider snaps to 0.
    if (speed > -0.5 && speed < 0.5) {
        // setValue runs this slot again, and that inner call sends the 0. Step 1 (0.25) snaps;
        // step 2 is exactly 0.5 and stays.
        if (sliderObjectAnimationSpeed->value() != 0)
            sliderObjectAnimationSpeed->setValue(0);
        speed = 0.0;
    }
    sDEObject* document = getActiveDocument();
    if (!document)
        return;
    DEAnimationData record{};
    // Read afresh so that the record sent back keeps the selection's animated flag.
    if (readSelection(document, &record) <= 0)
        return;
    // Quarters are exact in binary, so comparing doubles directly is enough to skip a speed
    // already set.
    if (record.speed != speed) {
        record.speed = speed;
        DEProcessMessage(document, id::set_selection_animation_data, &record);
        if (mSpeedSteps.stepAtChange())
            recordStep(document);
    }
    sliderObjectAnimationSpeed->repaint();
}

void AnimationPalette::sliderSpeedReleased()
{
    sDEObject* document = getActiveDocument();
    // stepAtRelease stands first so that it is called even when there is no document.
    if (mSpeedSteps.stepAtRelease() && document)
        recordStep(document);
}

void AnimationPalette::checkBoxObjectFrozenPressed()
{
    sDEObject* document = getActiveDocument();
    DEAnimationData record{};
    if (!document || readSelection(document, &record) <= 0)
        return;
    // The click has already switched the box, so this is its new state; checked means frozen, the
    // opposite of animated.
    record.animated = !checkBoxObjectAnimationFrozenState->isChecked();
    DEProcessMessage(document, id::set_selection_animation_data, &record);
    recordStep(document);
}

} // namespace deqt
