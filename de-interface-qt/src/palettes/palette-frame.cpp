/*
 * Carries a palette from creation to deletion by turning engine messages into calls on its widget.
 * The rep of the engine object holds the palette and its top widget: create_rep fills both,
 * set_owner binds the palette to the object, refresh_window and show_window reread the document,
 * and destroy_rep deletes the top widget. So create_rep has to succeed first, since a refresh or a
 * binding without a palette answers -1. Rep and widget point at each other, and whichever goes
 * first clears the link, so neither is left with a dangling pointer.
 */
#include "palettes/palette-frame.h"

#include "ids/ids.h"
#include "utils/dialog-parent.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"
#include "platform/platform.h"

#include <QAbstractSlider>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>

namespace deqt {

namespace {

// A tool window that keeps its title bar's close box and system menu and nothing else.
constexpr Qt::WindowFlags kToolWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// Palettes dock at the sides and the bottom: the top area belongs to the application's bars.
constexpr Qt::DockWidgetAreas kDockAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea;

PaletteRep* repOf(sDEObject* object, const PaletteClass& palette)
{
    auto* rep = static_cast<PaletteRep*>(DEGetRep(object, palette.classId));
    if (DEFailsHere(rep != nullptr ? 1 : 0, palette.sourceFile, __LINE__, "rep != 0") != 0)
        return nullptr;
    return rep;
}

// DEFailsHere answers nonzero for a failed condition, so comparing with 0 turns its answer into
// "the palette is there".
bool paletteSet(const PaletteRep* rep, const PaletteClass& palette)
{
    return DEFailsHere(rep->palette != nullptr ? 1 : 0, palette.sourceFile, __LINE__, palette.paletteText) == 0;
}

} // namespace

PaletteWidget::PaletteWidget(QWidget* parent)
    : QWidget(parent)
{
}

PaletteWidget::~PaletteWidget()
{
    if (!mRepOwner)
        return;
    // Reads the rep's first word as the palette pointer, so a rep used with setRepOwner() must
    // keep that pointer first. The comparison leaves alone a rep that is already cleared, as in
    // destroy_rep, or that holds another widget.
    if (auto* rep = static_cast<PaletteWidget**>(DEGetRep(mRepOwner, mRepClass)); rep && *rep == this)
        *rep = nullptr;
}

// Set at creation and used by the destructor alone. The object that messages go through comes
// later, with create(), and until then getActiveDocument() answers null.
void PaletteWidget::setRepOwner(sDEObject* owner, int classId)
{
    mRepOwner = owner;
    mRepClass = classId;
}

int PaletteWidget::create(sDEObject* engineObject)
{
    object = engineObject;
    if (!object)
        return 0;
    prepareWidgetForPalette(this);
    // Virtual: an override may already read the document here, as the replay palette's does, so
    // the object must be stored before this call.
    languageChange();
    return 1;
}

void PaletteWidget::languageChange() {}

bool PaletteWidget::processMore(int, void*, int*)
{
    return false;
}

sDEObject* PaletteWidget::getActiveDocument() const
{
    sDEObject* owner = object ? DEGetOwner(object) : nullptr;
    if (!owner)
        return nullptr;
    // Starts as null, so an owner that writes nothing into it yields "no document".
    sDEObject* document = nullptr;
    DEProcessMessage(owner, id::get_active_document, &document);
    return document;
}

void PaletteWidget::captionToDock()
{
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setWindowTitle(windowTitle());
}

// Null for signal and slot matches every connection from the widget to this palette; other
// receivers keep theirs. A refresh that calls this must connect again afterwards, or the controls
// stay dead.
void PaletteWidget::disconnectFrom(std::initializer_list<QObject*> widgets)
{
    for (QObject* widget : widgets)
        QObject::disconnect(widget, nullptr, this, nullptr);
}

int PaletteWidget::send(sDEObject* receiver, int messageId, void* data) const
{
    return receiver ? DEProcessMessage(receiver, messageId, data) : -1;
}

void PaletteWidget::recordStep(sDEObject* document) const
{
    send(document, id::mark_document_recovery_state);
}

void SliderSteps::pressed()
{
    mPressedValue = mSlider->value();
}

bool SliderSteps::stepAtChange() const
{
    return !mSlider->isSliderDown();
}

// Pressed at 3 and released at 7 is a step; dragged to 7 and back to 3 is none. The comparison
// relies on pressed() having run at the start of the drag.
bool SliderSteps::stepAtRelease() const
{
    return mSlider->value() != mPressedValue;
}

QWidget* createPaletteWindow(sDEObject* object, void* parentWindow, const PaletteClass& palette, PaletteWidget** made)
{
    QWidget* parent = nullptr;
    if (!dialogParent(parentWindow, &parent, palette.sourceFile))
        return nullptr;
    auto* mainWindow = qobject_cast<QMainWindow*>(parent);
    PaletteWidget* widget = nullptr;
    QWidget* top = nullptr;
    if (mainWindow) {
        auto* dock = new QDockWidget(mainWindow);
        dock->setObjectName(QString::fromLatin1(palette.dockName));
        widget = palette.make(object, dock, {});
        dock->setWidget(widget);
        // A form may set only its own title while it is constructed, as the replay form does, so
        // the dock gets its first title here.
        dock->setWindowTitle(widget->windowTitle());
        if (palette.closeAlways)
            dock->setFeatures(dock->features() | QDockWidget::DockWidgetClosable);
        setupDockWindow(dock);
        // The dock's fixed extent is a least width: a palette wider than it keeps its own.
        dock->setFixedWidth(std::max(dock->width(), widget->minimumSizeHint().width()));
        dock->setAllowedAreas(kDockAreas);
        widget->show();
        mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
        // Only the dock is hidden. The palette inside keeps its shown state and appears as soon as
        // the dock does.
        dock->hide();
        top = dock;
    } else {
        widget = palette.make(object, nullptr, kToolWindowFlags);
        widget->hide();
        widget->move(palette.toolWindowX, platform::GetMBarHeight() + 5);
        top = widget;
    }
    platform::floatAboveApplicationWindows(top);
    widget->setRepOwner(object, palette.classId);
    *made = widget;
    return top;
}

void keepDockUsable(QWidget* topWidget)
{
    auto* dock = qobject_cast<QDockWidget*>(topWidget);
    auto* mainWindow = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (!mainWindow || dock->isFloating() || !dock->widget())
        return;
    // Only the height decides: a dock wanting 300 in a main window 60 high floats, while one in a
    // window 300 high or more stays docked.
    const QSize wanted = dock->sizeHint();
    if (mainWindow->height() >= wanted.height())
        return;
    dock->setFloating(true);
    // Its own size: the palette's layout, with the floating dock's title above it.
    dock->widget()->adjustSize();
    if (QLayout* layout = dock->layout())
        layout->activate();
    dock->adjustSize();
    // At the right, below the strip: where the main window's right dock area would have it.
    const QRect area = platform::availableWindowArea(mainWindow->screen());
    // With an area from 0 to 1919 and a width of 270, x is 1919 - 270 - 20 = 1629. On an area too
    // narrow for that, the maximum keeps the left edge on the screen.
    dock->move(std::max(area.left(), area.right() - wanted.width() - 20), area.top() + 5);
}

bool passUndoToApplication(const QLineEdit* line, QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool undo = event->key() == Qt::Key_Z && !shift;
    // Shift turns Z from undo into redo; Y means redo with or without it.
    const bool redo = event->key() == Qt::Key_Y || (event->key() == Qt::Key_Z && shift);
    // A line edit takes the override even with nothing to undo: it is asked first.
    if ((undo && !line->isUndoAvailable()) || (redo && !line->isRedoAvailable())) {
        event->ignore();
        return true;
    }
    return false;
}

bool registerPaletteClass(const PaletteClass& palette, DEMessageProc proc, DEMessageProc& baseProc)
{
    return de::registerClassOnBase(palette.classId, id::window, sizeof(PaletteRep), proc, baseProc,
                                   palette.sourceFile, __LINE__);
}

int paletteClassProc(sDEObject* object, int messageId, void* data, const PaletteClass& palette, DEMessageProc baseProc)
{
    PaletteRep* rep = repOf(object, palette);
    if (!rep)
        return -1;
    switch (messageId) {
    case de::id::create_rep: {
        PaletteWidget* widget = nullptr;
        QWidget* top = createPaletteWindow(object, data, palette, &widget);
        if (!top)
            return -1;
        rep->palette = widget;
        rep->topWidget = top;
        // The base class gets the top widget in place of the creation data, after the rep is
        // filled.
        return baseProc(object, messageId, top);
    }
    case de::id::destroy_rep:
        if (rep->palette) {
            QWidget* top = rep->topWidget;
            // Both pointers are cleared before the deletion, so a message arriving meanwhile finds
            // no palette. Deleting the top widget also deletes a palette inside a dock, as its
            // child.
            rep->palette = nullptr;
            rep->topWidget = nullptr;
            delete top;
        }
        return baseProc(object, messageId, data);
    case de::id::set_owner:
        // Without an owner there is no way to a document, so the palette is not bound and only the
        // base class sees the message.
        if (DEGetOwner(object)) {
            if (!paletteSet(rep, palette))
                return -1;
            rep->palette->create(object);
        }
        return baseProc(object, messageId, data);
    case id::refresh_window:
        if (!paletteSet(rep, palette))
            return -1;
        rep->palette->updateContents();
        return 1;
    case id::show_window: {
        if (!rep->palette)
            return baseProc(object, messageId, data);
        // Contents and dock are put right before the base class shows the window, so it does not
        // appear with old state.
        rep->palette->updateContents();
        keepDockUsable(rep->topWidget);
        const int answer = baseProc(object, messageId, data);
        // Selecting the window is the window manager's to grant: it is asked, not forced.
        if (QWidget* top = rep->palette->window(); top && top->isVisible()) {
            top->raise();
            top->activateWindow();
        }
        return answer;
    }
    case id::hide_window:
        if (rep->palette)
            rep->palette->hideStep();
        return baseProc(object, messageId, data);
    default:
        // The palette is asked first; the base class gets the message only when there is no
        // palette or it declines.
        if (int answer = 0; rep->palette && rep->palette->processMore(messageId, data, &answer))
            return answer;
        return baseProc(object, messageId, data);
    }
}

} // namespace deqt
