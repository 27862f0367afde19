#include "platform/platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// By the window managers' conventions, a WM_TRANSIENT_FOR that names the root window reads as
// "transient for every window of the group", which they keep stacked above the group. The toolkit
// names its own group leader instead, a window that is never mapped and so stacks nothing.
void markTransientForGroup(QWidget* widget)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWindow* window = widget->windowHandle();
    if (!x11 || !x11->connection() || !window || !window->handle())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return;
    const xcb_window_t root = tree->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(connection);
}

// The toolkit writes its own WM_TRANSIENT_FOR each time it maps the window, inside the call that
// shows it: the group's is written once that call has returned.
class FloatAbove : public QObject {
public:
    static constexpr const char* kName = "floatAboveApplicationWindows";

    explicit FloatAbove(QWidget* widget)
        : QObject(widget)
    {
        setObjectName(QLatin1String(kName));
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && event->type() == QEvent::Show && widget->isWindow()) {
            QPointer<QWidget> shown(widget);
            QTimer::singleShot(0, this, [shown] {
                if (shown && shown->isVisible() && shown->isWindow())
                    markTransientForGroup(shown);
            });
        }
        return false;
    }
};

} // namespace

void floatAboveApplicationWindows(QWidget* window)
{
    if (window && !window->findChild<QObject*>(QLatin1String(FloatAbove::kName), Qt::FindDirectChildrenOnly))
        new FloatAbove(window);
}

} // namespace platform
