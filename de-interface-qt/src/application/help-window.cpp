/*
 * Connects the help form to the engine's window class and fills it with the text that the active
 * document supplies. On create_rep the class proc picks a dock or a floating window and passes the
 * resulting top widget on to the base proc. The text is fetched anew on each show, language change
 * or refresh of a visible pane, by way of the object's owner and its active document. Either side
 * may go first: destroy_rep deletes the widgets, and a pane deleted by Qt clears the pointers that
 * the engine object still holds.
 */
#include "application/help-window.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/picture-text-browser.h"
#include "utils/text.h"
#include "utils/widgets.h"
#include "window/window.h"

#include "de/de-class-registration.h"

#include "platform/platform.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

// Lives in the engine object. Both pointers are null once the widgets are gone, so handlers test
// them before use.
struct HelpWindowRep {
    HelpWindow* pane;
    // The dock that holds the pane, or the floating pane itself.
    QWidget* top;
};

constexpr QPoint kFloatingPlace(600, 5);

HelpWindowRep* repOf(sDEObject* object)
{
    return static_cast<HelpWindowRep*>(DEGetRep(object, id::help_window));
}

// The pane in a dock on the right of the main window, hidden.
void dockPane(HelpWindowRep* rep, sDEObject* object, QMainWindow* mainWindow)
{
    auto* dock = new QDockWidget(mainWindow);
    dock->setObjectName(QStringLiteral("HelpDock"));
    rep->pane = new HelpWindow(dock, QStringLiteral("help"), {});
    rep->pane->create(object);
    dock->setWidget(rep->pane);
    // Read after create, which sets the pane's caption through languageChange.
    dock->setWindowTitle(rep->pane->windowTitle());
    setupDockWindow(dock);
    // Unlike a palette, the help pane may be widened, up to the pane's own bound.
    dock->setMinimumWidth(0);
    dock->setMaximumSize(rep->pane->maximumSize());
    // Shown explicitly while the dock is kept hidden, so that the pane appears as soon as the dock
    // does.
    rep->pane->show();
    mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    rep->top = dock;
}

void floatPane(HelpWindowRep* rep, sDEObject* object)
{
    constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    rep->pane = new HelpWindow(nullptr, QStringLiteral("Help"), kToolWindow);
    rep->pane->create(object);
    rep->pane->hide();
    // The offset counts from below the menu bar: with a bar 22 pixels high the window's top is at
    // 27.
    rep->pane->move(kFloatingPlace.x(), platform::GetMBarHeight() + kFloatingPlace.y());
    rep->top = rep->pane;
}

} // namespace

bool registerHelpWindowClass()
{
    return HelpWindow::registerDEClass();
}

bool HelpWindow::registerDEClass()
{
    return de::registerClassOnBase(id::help_window, id::window, sizeof(HelpWindowRep), deClassProc, baseProc,
                                   DQ_SOURCE, __LINE__);
}

int HelpWindow::deClassProc(sDEObject* object, int messageId, void* data)
{
    HelpWindowRep* rep = repOf(object);
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::create_rep: {
        QWidget* top = nullptr;
        if (!dialogParent(data, &top, DQ_SOURCE))
            return -1;
        if (auto* mainWindow = qobject_cast<QMainWindow*>(top))
            dockPane(rep, object, mainWindow);
        else
            floatPane(rep, object);
        platform::floatAboveApplicationWindows(rep->top);
        // The base proc receives the top widget in place of the creation data, so for a docked
        // pane it works on the dock and not on the pane inside.
        return baseProc(object, messageId, rep->top);
    }
    case de::id::destroy_rep:
        if (rep->pane) {
            QWidget* top = rep->top;
            // Cleared before the delete, because deleting the top widget also runs the pane's
            // destructor; that finds another value than itself in the rep and returns without
            // touching anything.
            rep->pane = nullptr;
            rep->top = nullptr;
            delete top;
        }
        break;
    case id::refresh_window:
        // A hidden pane needs no reload, since showEvent fetches the text anyway. The result tells
        // the cases apart: 0 for nothing done, 1 for reloaded.
        if (!rep->pane || !rep->top || !rep->top->isVisible())
            return 0;
        rep->pane->updateContents();
        return 1;
    case id::show_window: {
        const int status = baseProc(object, messageId, data);
        // The window manager decides whether the pane's window comes to the front.
        if (rep->pane && rep->pane->window()->isVisible()) {
            // For a docked pane window() is the main window, or the dock itself while it floats.
            rep->pane->window()->raise();
            rep->pane->window()->activateWindow();
        }
        return status;
    }
    default:
        break;
    }
    return baseProc(object, messageId, data);
}

HelpWindow::HelpWindow(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : HelpWindowUI(parent, name, flags)
{
    textBrowser1->setFrameShape(QFrame::NoFrame);
    HelpWindowUILayout->setContentsMargins(0, 0, 0, 0);
}

HelpWindow::~HelpWindow()
{
    // Without a call to create there is no engine object to tidy up.
    if (!mObject)
        return;
    // Deleted with the main window that held its dock: the object forgets the pane and its top
    // widget, and the window class the widget it showed, so nothing reaches them any more.
    HelpWindowRep* rep = repOf(mObject);
    if (!rep || rep->pane != this)
        return;
    auto* shown = static_cast<WindowRep*>(DEGetRep(mObject, id::window));
    if (shown && shown->w == rep->top)
        shown->w = nullptr;
    rep->pane = nullptr;
    rep->top = nullptr;
}

bool HelpWindow::create(sDEObject* object)
{
    if (DQ_FAILS(object != nullptr, "object!=0"))
        return false;
    // Has to precede languageChange, which loads the help text through mObject.
    mObject = object;
    prepareWidgetForPalette(this);
    languageChange();
    return true;
}

void HelpWindow::languageChange()
{
    HelpWindowUI::languageChange();
    updateContents();
    // A floating pane has no parent, so the cast yields null and only its own caption changes.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setWindowTitle(windowTitle());
}

void HelpWindow::updateContents()
{
    // Stays empty when there is no owner, no active document or no help, so the text of an earlier
    // tool is cleared and not left standing.
    QString text;
    sDEObject* owner = mObject ? DEGetOwner(mObject) : nullptr;
    sDEObject* document = nullptr;
    if (owner && DEProcessMessage(owner, id::get_active_document, &document) < 0)
        document = nullptr;
    if (document) {
        QString help;
        DEOutStreamToQString adapter(help);
        sDEOutStream stream = adapter.stream();
        DEToolHelp request{&stream};
        // Only an answer of 1 counts; whatever was written to the stream along with another answer
        // is dropped.
        if (DEProcessMessage(document, id::get_tool_help, &request) == 1)
            text = help;
    }
    textBrowser1->setText(text);
}

void HelpWindow::showEvent(QShowEvent* event)
{
    updateContents();
    HelpWindowUI::showEvent(event);
}

} // namespace deqt
