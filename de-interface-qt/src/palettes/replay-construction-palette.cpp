/*
 * Sends the user's clicks and slider moves to the active document as commands and sets the
 * controls from the replay info the document returns. updateContents() is the centre: it cuts the
 * signals, asks the document, sets the controls and connects them again. The palette keeps no
 * replay state, and a command does not change the controls by itself; they follow at the next
 * refresh. Showing the palette refreshes it too, and hiding it ends replay mode.
 */
#include "palettes/replay-construction-palette.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/widgets.h"

#include <QLayout>
#include <QPushButton>
#include <QSlider>

namespace deqt {

namespace {

// Passed by reference to the registration, which must run before the first message: the class proc
// hands on to it whatever the frame does not answer itself.
DEMessageProc baseProc = nullptr;

// These numbers travel in the action data, so they must stay as the document knows them. Only GoTo
// is sent with an index; the others leave it at 0.
enum Action { First = 0, Previous = 1, Next = 2, Last = 3, GoTo = 4, StartCycling = 5, StopCycling = 6 };

// The engine object is not needed yet: the frame binds it at set_owner through create().
PaletteWidget* makePalette(sDEObject*, QWidget* parent, Qt::WindowFlags flags)
{
    return new ReplayConstructionPalette(parent, QStringLiteral("ReplayConstructionPalette"), flags);
}

const PaletteClass kClass{id::replay_construction_palette, "ReplayConstructionPaletteDock", 480,
                          "rep->replayPalette!=0", DQ_SOURCE, false, makePalette};

} // namespace

bool registerReplayConstructionPaletteClass()
{
    return ReplayConstructionPalette::registerDEClass();
}

bool ReplayConstructionPalette::registerDEClass()
{
    return registerPaletteClass(kClass, deClassProc, baseProc);
}

int ReplayConstructionPalette::deClassProc(sDEObject* object, int messageId, void* data)
{
    return paletteClassProc(object, messageId, data, kClass, baseProc);
}

ReplayConstructionPalette::ReplayConstructionPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : ReplayConstructionPaletteUI(parent, name, flags)
{
    setupDialogButtonsHeight(this);
    // With no spacing the second row is 4 * 40 + 98 = 258 wide, the width of the Enter, Quit and
    // Truncate buttons. Start and Stop get equal widths, so swapping them moves nothing.
    for (QPushButton* button : {pushButtonReplayConstruction_Start, pushButtonReplayConstruction_Stop})
        button->setFixedWidth(98);
    for (QPushButton* button : {pushButtonReplayConstruction_First, pushButtonReplayConstruction_Previous,
                                pushButtonReplayConstruction_Next, pushButtonReplayConstruction_Last})
        button->setFixedWidth(40);
    ReplayConstructionPaletteUILayout->setSpacing(0);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ReplayConstructionPalette::languageChange()
{
    ReplayConstructionPaletteUI::languageChange();
    // Needs the title the form has just set. Since create() calls this method, the refresh below
    // is also the palette's first read of the document.
    captionToDock();
    updateContents();
}

// Start and Stop share a cell, so every branch shows one and hides the other. Cycling picks which;
// it can be pressed only while the replay is active.
void ReplayConstructionPalette::initializeCycleButtons(const DEReplayConstructionInfo* info)
{
    QPushButton* start = pushButtonReplayConstruction_Start;
    QPushButton* stop = pushButtonReplayConstruction_Stop;
    if (!info) {
        start->show();
        stop->hide();
        start->setEnabled(false);
        stop->setEnabled(false);
    } else if (info->cycling) {
        stop->show();
        start->hide();
        start->setEnabled(false);
        stop->setEnabled(info->active);
    } else {
        start->show();
        stop->hide();
        start->setEnabled(info->active);
        stop->setEnabled(false);
    }
}

void ReplayConstructionPalette::initializeMoveToSlider(const DEReplayConstructionInfo* info)
{
    QSlider* slider = sliderReplayConstruction_MoveTo;
    slider->setEnabled(false);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    // A size of 0 would give a range ending at -1, so it counts as no replay. Size 8 with index 3
    // gives the range 0 to 7, ticks at 0 and 7, and the handle at 3.
    if (info && info->active && info->size > 0) {
        // Ticks only at the two ends.
        slider->setRange(0, info->size - 1);
        slider->setTickInterval(info->size - 1);
        // Comes after setRange(), because a slider clamps its value to the range it has at that
        // moment.
        slider->setValue(info->index);
        slider->setEnabled(true);
    } else {
        slider->setRange(0, 1);
        slider->setTickInterval(1);
        slider->setValue(0);
    }
}

void ReplayConstructionPalette::updateContents()
{
    QPushButton* enter = pushButtonReplayConstruction_EnterMode;
    QPushButton* quit = pushButtonReplayConstruction_QuitMode;
    QPushButton* truncate = pushButtonReplayConstruction_Truncate;
    const std::initializer_list<QPushButton*> backward = {pushButtonReplayConstruction_First,
                                                          pushButtonReplayConstruction_Previous};
    const std::initializer_list<QPushButton*> forward = {pushButtonReplayConstruction_Next,
                                                         pushButtonReplayConstruction_Last, truncate};
    // Must precede any change to the controls: setting the slider would otherwise send GoTo back
    // to the document. It also keeps repeated refreshes from stacking connections, which would
    // send a command several times per click.
    disconnectFrom({enter, quit, truncate, pushButtonReplayConstruction_First, pushButtonReplayConstruction_Previous,
                    pushButtonReplayConstruction_Next, pushButtonReplayConstruction_Last,
                    pushButtonReplayConstruction_Start, pushButtonReplayConstruction_Stop,
                    sliderReplayConstruction_MoveTo});
    DEReplayConstructionInfo info{};
    sDEObject* document = getActiveDocument();
    // Without a document the answer is -1, so 1 below always means that a document filled in the
    // info.
    const int answer = document ? DEProcessMessage(document, id::get_document_replay_construction_info, &info) : -1;
    setEnabled(true);
    if (answer == 1 && info.active) {
        quit->show();
        quit->setEnabled(true);
        enter->hide();
        enter->setEnabled(false);
        // With size 5, index 0 disables First and Previous, and index 4 disables Next, Last and
        // Truncate; in between all five work.
        for (QPushButton* button : backward)
            button->setEnabled(info.index != 0);
        for (QPushButton* button : forward)
            button->setEnabled(info.index != info.size - 1);
        initializeCycleButtons(&info);
        initializeMoveToSlider(&info);
        // Connected only now, when every value is set, so the refresh itself sends nothing.
        connect(enter, &QPushButton::clicked, this, &ReplayConstructionPalette::buttonEnterModePressed);
        connect(quit, &QPushButton::clicked, this, &ReplayConstructionPalette::buttonQuitModePressed);
        connect(truncate, &QPushButton::clicked, this, &ReplayConstructionPalette::buttonTruncate);
        connect(pushButtonReplayConstruction_First, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonFirstPressed);
        connect(pushButtonReplayConstruction_Previous, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonPreviousPressed);
        connect(pushButtonReplayConstruction_Next, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonNextPressed);
        connect(pushButtonReplayConstruction_Last, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonLastPressed);
        connect(pushButtonReplayConstruction_Start, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonStartPressed);
        connect(pushButtonReplayConstruction_Stop, &QPushButton::clicked, this,
                &ReplayConstructionPalette::buttonStopPressed);
        connect(sliderReplayConstruction_MoveTo, &QSlider::valueChanged, this,
                &ReplayConstructionPalette::sliderMoveToChanged);
        return;
    }
    // Reached without a document, without an answer of 1, or with replay off. Enter can be pressed
    // only if the document did answer.
    enter->show();
    quit->hide();
    enter->setEnabled(document && answer == 1);
    quit->setEnabled(false);
    for (QPushButton* button : backward)
        button->setEnabled(false);
    for (QPushButton* button : forward)
        button->setEnabled(false);
    // The info is inactive here, so both cycle buttons end up disabled; null stands for a document
    // that could not tell.
    initializeCycleButtons(answer == 1 ? &info : nullptr);
    initializeMoveToSlider(nullptr);
    connect(enter, &QPushButton::clicked, this, &ReplayConstructionPalette::buttonEnterModePressed);
}

// Looks the document up anew for each command, so a change of active document needs no notice
// here. Without one the command is dropped.
void ReplayConstructionPalette::sendToDocument(int messageId, void* data)
{
    if (sDEObject* document = getActiveDocument())
        DEProcessMessage(document, messageId, data);
}

void ReplayConstructionPalette::sendAction(int action, int index)
{
    // Lives only until the call returns, so the receiver must not keep the pointer.
    DEReplayConstructionActionData data{action, index};
    sendToDocument(id::replay_construction_process_action, &data);
}

void ReplayConstructionPalette::buttonEnterModePressed()
{
    sendToDocument(id::replay_construction_enter);
    // Entering is followed at once by First, so a replay starts from the beginning of the
    // construction.
    buttonFirstPressed();
}

void ReplayConstructionPalette::buttonQuitModePressed()
{
    sendToDocument(id::replay_construction_quit);
}

void ReplayConstructionPalette::buttonTruncate()
{
    // Sends no index: the document truncates from its own current one.
    sendToDocument(id::replay_construction_truncate_from_index);
}

void ReplayConstructionPalette::buttonFirstPressed()
{
    sendAction(First);
}

void ReplayConstructionPalette::buttonPreviousPressed()
{
    sendAction(Previous);
}

void ReplayConstructionPalette::buttonNextPressed()
{
    sendAction(Next);
}

void ReplayConstructionPalette::buttonLastPressed()
{
    sendAction(Last);
}

void ReplayConstructionPalette::buttonStartPressed()
{
    sendAction(StartCycling);
}

void ReplayConstructionPalette::buttonStopPressed()
{
    sendAction(StopCycling);
}

void ReplayConstructionPalette::sliderMoveToChanged()
{
    // With tracking on, this runs for each value passed during a drag, not just at the release.
    sendAction(GoTo, sliderReplayConstruction_MoveTo->value());
}

// Runs on hide_window before the window goes. The hide event that follows sends quit again, so the
// document has to accept a quit outside replay mode.
void ReplayConstructionPalette::hideStep()
{
    buttonQuitModePressed();
}

// Also covers hides that come without a hide_window message, such as the dock's close box.
void ReplayConstructionPalette::hideEvent(QHideEvent* event)
{
    // Closing or hiding the palette always leaves replay mode.
    buttonQuitModePressed();
    ReplayConstructionPaletteUI::hideEvent(event);
}

} // namespace deqt
