// The plug-in's widgets inside the browser's window, the browser's events delivered to them, and
// printing. Per browser window one window widget "kx3PlugWin" covers the window's content; each
// instance has a clip widget "kx3PlugClip" in it, holding the part of the instance in view, and
// its own widget inside that. A browser window that is a widget of this process gets the window
// widget as a child; another process's window gets it as a native child window.
#include "plugin/browser-calls.h"
#include "plugin/np-instance-record.h"
#include "plugin/plugin-functions.h"
#include "plugin/qnp-instance.h"
#include "plugin/qnp-widget.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWindow>

namespace tivra::plugin {

// Set by NPP_SetWindow when the process has no application object yet.
extern QApplication* pluginApplication;

namespace {

const QString kWindowWidgetName = QStringLiteral("kx3PlugWin");
const QString kClipWidgetName = QStringLiteral("kx3PlugClip");

// Window widgets by browser window, shared by the instances in that window. An entry turns null if
// the widget is deleted along with its host, and windowWidgetFor then makes a new one.
QHash<std::uintptr_t, QPointer<QWidget>> windowWidgets;
// The global position of the last mouse event handled, shared by all instances; it tells whether a
// null event stands for a move.
QPoint lastMousePoint;
// The widget a synthesised press went to: the release and the moves until then go there too.
QPointer<QWidget> mouseReceiver;

// The browser window's area with its corner at 0,0. For a window that is no widget of this
// process, a temporary QWindow is made just to read the size; if that fails, the rectangle is
// empty.
QRect contentBounds(std::uintptr_t browserWindow)
{
    if (QWidget* host = QWidget::find(WId(browserWindow)))
        return host->rect();
    const QWindow* foreign = QWindow::fromWinId(WId(browserWindow));
    const QRect bounds(QPoint(0, 0), foreign ? foreign->size() : QSize());
    delete foreign;
    return bounds;
}

QWidget* windowWidgetFor(std::uintptr_t browserWindow)
{
    if (QWidget* found = windowWidgets.value(browserWindow))
        return found;
    QWidget* widget = nullptr;
    if (QWidget* host = QWidget::find(WId(browserWindow))) {
        widget = new QWidget(host);
    } else {
        widget = new QWidget;
        widget->setAttribute(Qt::WA_NativeWindow);
        // Asking for the id forces the native window into being; windowHandle() would be null
        // before that.
        widget->winId();
        widget->windowHandle()->setParent(QWindow::fromWinId(WId(browserWindow)));
    }
    widget->setObjectName(kWindowWidgetName);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setGeometry(contentBounds(browserWindow));
    widget->show();
    windowWidgets.insert(browserWindow, widget);
    return widget;
}

bool clipIsEmpty(const NPRect& clip)
{
    // The right and bottom edges lie outside the area: left 10 and right 11 leave one column to
    // show, left 10 and right 10 leave none.
    return !(clip.left <= clip.right - 1 && clip.top <= clip.bottom - 1);
}

// Needs the widget inside its clip and the clip inside the window widget. The clip is hidden while
// the geometries change, and stays hidden when no part of the instance is in view.
void placeWidgets(_NPInstance* record, const NPWindow* window)
{
    QWidget* clip = record->widget->parentWidget();
    QWidget* windowWidget = clip->parentWidget();
    record->x = window->x;
    record->y = window->y;
    record->width = std::int32_t(window->width);
    record->height = std::int32_t(window->height);
    clip->hide();
    windowWidget->setGeometry(contentBounds(record->browserWindow));
    const NPRect& r = window->clipRect;
    clip->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The widget's position is relative to the clip. With the instance at x 50 and the clip
    // starting at 80, the widget sits at -30, and the clip cuts off its first 30 columns.
    record->widget->setGeometry(record->x - clip->x(), record->y - clip->y(), record->width, record->height);
    if (!clipIsEmpty(r))
        clip->show();
}

// The widget of the instance under a global position, or null over the bare window widget.
QWidget* widgetUnder(_NPInstance* record, const QPoint& global)
{
    QWidget* clip = record->widget ? record->widget->parentWidget() : nullptr;
    QWidget* windowWidget = clip ? clip->parentWidget() : nullptr;
    if (!windowWidget)
        return nullptr;
    // childAt finds the innermost visible child, so an event reaches the control itself rather
    // than the instance widget around it.
    return windowWidget->childAt(windowWidget->mapFromGlobal(global));
}

// The page's events carry the browser's modifier keys. Command and Control both ask for the
// secondary action, which the rendering area reads from the toolkit's Control; Meta is not used,
// since the rendering area takes it for Option.
Qt::KeyboardModifiers modifiersOf(std::uint16_t modifiers)
{
    Qt::KeyboardModifiers qt;
    if (modifiers & NPModShift)
        qt |= Qt::ShiftModifier;
    if (modifiers & (NPModControl | NPModCommand))
        qt |= Qt::ControlModifier;
    if (modifiers & NPModOption)
        qt |= Qt::AltModifier;
    return qt;
}

void sendMouseEvent(_NPInstance* record, QEvent::Type type, const QPoint& global, std::uint16_t modifiers)
{
    // Read before a release clears mouseReceiver, so the release still reaches the widget that got
    // the press, even when the pointer has left it.
    QWidget* target = mouseReceiver ? mouseReceiver.data() : widgetUnder(record, global);
    if (type == QEvent::MouseButtonPress)
        mouseReceiver = target;
    else if (type == QEvent::MouseButtonRelease)
        mouseReceiver = nullptr;
    if (!target)
        return;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // These are the buttons held after the event: none for a release, the left one for a move only
    // while a press is outstanding.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && mouseReceiver)
                                         ? Qt::LeftButton
                                         : Qt::NoButton;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    const QPointF scene = target->window()->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, scene, QPointF(global), button, buttons, modifiersOf(modifiers));
    QApplication::sendEvent(target, &event);
}

// Classic virtual key codes of the keys that type no character.
int qtKeyOf(int keyCode, const QString& text)
{
    switch (keyCode) {
    case 123:
        return Qt::Key_Left;
    case 124:
        return Qt::Key_Right;
    case 125:
        return Qt::Key_Down;
    case 126:
        return Qt::Key_Up;
    case 36:
        return Qt::Key_Return;
    case 48:
        return Qt::Key_Tab;
    case 51:
        return Qt::Key_Backspace;
    case 53:
        return Qt::Key_Escape;
    case 117:
        return Qt::Key_Delete;
    default:
        // Other keys take their code from the first character in upper case, as Qt's codes for
        // letters do: "a" gives 0x41, which is Key_A.
        return text.isEmpty() ? int(Qt::Key_unknown) : int(text.at(0).toUpper().unicode());
    }
}

void sendKeyEvent(_NPInstance* record, QEvent::Type type, const NPEvent& event)
{
    // Keys go to the focused widget only if it belongs to this instance. Otherwise they go to the
    // child that last had the focus within the instance, or to the instance widget if there is
    // none.
    QWidget* target = QApplication::focusWidget();
    if (!target || !record->widget->isAncestorOf(target))
        target = record->widget->focusWidget() ? record->widget->focusWidget() : record->widget;
    const QString text = QString::fromUtf8(event.text ? event.text : "");
    // The key code is in bits 8 to 15 of the message: 0x7B00 gives 123, the left arrow.
    QKeyEvent key(type, qtKeyOf(int((event.message >> 8) & 0xFF), text), modifiersOf(event.modifiers), text);
    QApplication::sendEvent(target, &key);
}

void takeFocus(_NPInstance* record)
{
    record->widget->activateWindow();
    record->widget->setFocus();
}

// Returns 1 for an event that was taken and 0 for one that was not. Mouse events are taken only
// between NPEventFocusGained and NPEventFocusLost; key events do not look at the flag.
std::int16_t handle(_NPInstance* record, const NPEvent& event)
{
    const QPoint where(event.where.h, event.where.v);
    switch (event.what) {
    case NPEventNull:
        if (!record->focus)
            return 0;
        // Moves have no event of their own here: a null event becomes a move when the pointer is
        // somewhere else than last time.
        if (where != lastMousePoint)
            sendMouseEvent(record, QEvent::MouseMove, where, event.modifiers);
        lastMousePoint = where;
        return 1;
    case NPEventMouseDown:
        if (!record->focus)
            return 0;
        takeFocus(record);
        sendMouseEvent(record, QEvent::MouseButtonPress, where, event.modifiers);
        lastMousePoint = where;
        return 1;
    case NPEventMouseUp:
        if (!record->focus)
            return 0;
        sendMouseEvent(record, QEvent::MouseButtonRelease, where, event.modifiers);
        lastMousePoint = where;
        return 1;
    case NPEventKeyDown:
        sendKeyEvent(record, QEvent::KeyPress, event);
        return 1;
    case NPEventKeyUp:
        sendKeyEvent(record, QEvent::KeyRelease, event);
        return 1;
    case NPEventUpdate: {
        QWidget* windowWidget = record->widget->parentWidget()->parentWidget();
        windowWidget->setGeometry(contentBounds(record->browserWindow));
        record->widget->update();
        for (QWidget* child : record->widget->findChildren<QWidget*>())
            child->update();
        return 1;
    }
    case NPEventFocusGained:
        record->focus = true;
        takeFocus(record);
        return 1;
    case NPEventFocusLost:
        record->focus = false;
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Deletes the widget with its clip, and the window widget with its last clip. Does nothing when
// the record has no widget, so it can be called again.
void deleteInstanceWidget(_NPInstance* record)
{
    QWidget* widget = record->widget;
    if (!widget)
        return;
    // Cleared first, so that code running during the deletion finds no widget in the record.
    record->widget = nullptr;
    QWidget* clip = widget->parentWidget();
    // A widget that never got a clip was not placed in a browser window and is deleted alone.
    if (!clip) {
        delete widget;
        return;
    }
    QWidget* windowWidget = clip->parentWidget();
    delete clip;
    if (windowWidget && !windowWidget->findChild<QWidget*>(kClipWidgetName, Qt::FindDirectChildrenOnly)) {
        // The entry is found by the widget's pointer, so it has to go before the widget does.
        windowWidgets.remove(windowWidgets.key(windowWidget));
        delete windowWidget;
    }
}

// The first call with a window makes the widgets; later calls with the same window only place them
// again. A null window removes them, and another window removes them and builds new ones there.
NPError NPP_SetWindow(NPP instance, NPWindow* window)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    _NPInstance* record = recordOf(instance);
    if (!record)
        return NPERR_NO_ERROR;
    ensurePlugin();
    if (record->widget) {
        if (window && window->window == record->browserWindow && record->widget->parentWidget()) {
            placeWidgets(record, window);
            return NPERR_NO_ERROR;
        }
        deleteInstanceWidget(record);
        if (!window)
            return NPERR_NO_ERROR;
    }
    if (!window || !record->instance)
        return NPERR_NO_ERROR;
    record->browserWindow = window->window;
    if (!qApp) {
        // QApplication keeps a reference to argc, so the variable must live as long as the
        // application.
        static int argc = 0;
        pluginApplication = new QApplication(argc, nullptr);
    }
    // The QNPWidget constructor takes its record from here and enters itself as record->widget.
    // The reset afterwards matters when newWindow made no widget, as the constructor did not clear
    // it then.
    next_pi = record;
    record->instance->newWindow();
    next_pi = nullptr;
    if (!record->widget)
        return NPERR_NO_ERROR;
    QWidget* windowWidget = windowWidgetFor(record->browserWindow);
    auto* clip = new QWidget(windowWidget);
    clip->setObjectName(kClipWidgetName);
    clip->setAttribute(Qt::WA_NoSystemBackground);
    // Passing Qt::Widget drops the window flags set in the constructor, which turns the widget
    // from a top-level window into a child.
    record->widget->setParent(clip, Qt::Widget);
    record->widget->move(0, 0);
    placeWidgets(record, window);
    // Events posted by the steps above are delivered before control goes back to the browser.
    QCoreApplication::sendPostedEvents();
    return NPERR_NO_ERROR;
}

std::int16_t NPP_HandleEvent(NPP instance, void* event)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    _NPInstance* record = recordOf(instance);
    if (!record || !record->widget || !event)
        return 0;
    // The record is the script object, so this reference keeps it alive if handling the event
    // makes the page drop the instance.
    NPN_RetainObject(&record->object);
    const std::int16_t handled = handle(record, *static_cast<const NPEvent*>(event));
    QCoreApplication::sendPostedEvents();
    NPN_ReleaseObject(&record->object);
    return handled;
}

void NPP_Print(NPP instance, NPPrint* print)
{
    _NPInstance* record = recordOf(instance);
    if (!record || !record->instance || !print)
        return;
    if (print->mode == NP_FULL) {
        record->pluginPrinted = record->instance->printFullPage();
        // True tells the browser the page is done; after false it asks again for embedded
        // printing.
        print->print.fullPrint.pluginPrinted = record->pluginPrinted;
        return;
    }
    if (print->mode != NP_EMBED || !record->widget)
        return;
    auto* painter = static_cast<QPainter*>(print->print.embedPrint.platformPrint);
    if (!painter)
        return;
    const QPixmap picture = record->widget->grab();
    const NPWindow& area = print->print.embedPrint.window;
    // The picture is scaled to the print area, so a widget 200 wide fills an area 400 wide at
    // double size. It is drawn at the painter's origin; the area's own x and y are not used.
    painter->drawPixmap(QRect(0, 0, int(area.width), int(area.height)), picture);
}

} // namespace tivra::plugin
