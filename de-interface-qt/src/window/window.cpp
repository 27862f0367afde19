#include "window/window.h"

#include "ids/ids.h"
#include "utils/failure.h"

#include "platform/platform.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

// set_window_info applies the stored visibility unless load_window_info turned this off for a
// document window around its own send.
bool applyHiddenSwitch = true;

enum WindowState { unset = 0, normal = 1, maximised = 2, minimised = 3, dockedLeft = 4, dockedRight = 5, dockedTop = 6, dockedBottom = 7 };

constexpr int kDefaultWidth = 800;
constexpr int kApplicationWidth = 800;
constexpr int kApplicationHeight = 600;
constexpr int kToolWindowLift = 4;

struct Suffix {
    const wchar_t* text;
    int DEWindowInfo::*field;
};

constexpr Suffix kSuffixes[] = {
    {L"/x", &DEWindowInfo::x},         {L"/y", &DEWindowInfo::y},         {L"/width", &DEWindowInfo::width},
    {L"/height", &DEWindowInfo::height}, {L"/state", &DEWindowInfo::state}, {L"/hidden", &DEWindowInfo::hidden},
    {L"/dockinfo", &DEWindowInfo::dockinfo},
};
constexpr int kRequiredSuffixes = 5;

// The height at which a palette or help window with nothing stored first appears, centred
// across; any other window goes to (20, 20). The help pane, the one of them shown at the first
// start, goes to the right edge instead: it floats above the documents, and centred it would
// cover the tool bar of the document that opens at the top left.
struct DefaultPlace {
    int classId;
    int y;
    bool rightEdge = false;
};

constexpr DefaultPlace kDefaultPlaces[] = {
    {id::help_window, 28, true},    {id::view_palette, 98},
    {id::style_box, 168},           {id::animation_palette, 238},
    {id::coordinates_palette, 258}, {id::replay_construction_palette, 308},
    {id::expression_palette, 378},
};
constexpr int kOtherPlace = 20;

// The frame a window is managed by when it sits in a multiple-document workspace.
QWidget* workspaceFrame(QWidget* widget)
{
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

QMainWindow* dockOwner(const QDockWidget* dock)
{
    return qobject_cast<QMainWindow*>(dock->parentWidget());
}

std::wstring settingsKey(sDEObject* object, sDEObject* settings)
{
    std::wstring key = DEIsA(settings, id::application) > 0 ? L"app_settings/" : L"";
    int id = DEGetID(object);
    const wchar_t* name = DEGetString(id >= 1 ? id : DEGetClass(object));
    return key + (name ? name : L"");
}

int loadWindowInfo(sDEObject* object, sDEObject* settings)
{
    const std::wstring key = settingsKey(object, settings);
    DEWindowInfo info{};
    const bool stored = WindowLoadInfo(&info, key.c_str(), settings) == 1;
    info.state = normal;
    const bool documentWindow = DEIsA(object, id::document_window) > 0;
    if (!stored) {
        if (DEIsA(object, id::application_window) > 0) {
            info.x = 0;
            info.y = 0;
            info.width = kApplicationWidth;
            info.height = kApplicationHeight;
            info.hidden = 0;
        } else if (documentWindow) {
            return 0;
        } else {
            info.hidden = DEIsA(object, id::help_window) > 0 ? 0 : 1;
            // Non-zero, so that the place is applied while the window keeps its own size.
            info.width = -1;
            info.height = -1;
            info.x = kOtherPlace;
            info.y = kOtherPlace;
            for (const DefaultPlace& place : kDefaultPlaces) {
                if (DEIsA(object, place.classId) > 0) {
                    int width = 0;
                    getScreenSize(&width, nullptr);
                    // Past the right edge, the window is kept on the screen flush with it.
                    info.x = place.rightEdge ? width : (width - 150) / 2;
                    info.y = place.y;
                    break;
                }
            }
        }
    }
    applyHiddenSwitch = !documentWindow;
    int result = DEProcessMessage(object, id::set_window_info, &info);
    applyHiddenSwitch = true;
    return result;
}

int saveWindowInfo(sDEObject* object, sDEObject* settings)
{
    const std::wstring key = settingsKey(object, settings);
    DEWindowInfo info{};
    if (DEProcessMessage(object, id::get_window_info, &info) != 1)
        return 0;
    return WindowSaveInfo(&info, key.c_str(), settings);
}

// Moves a top-level frame rectangle onto the area: right and bottom first, then left and top,
// then cut to the area.
QRect keptOnArea(QRect target, const QRect& area)
{
    if (target.right() > area.right())
        target.moveRight(area.right());
    if (target.bottom() > area.bottom())
        target.moveBottom(area.bottom());
    if (target.left() < area.left())
        target.moveLeft(area.left());
    if (target.top() < area.top())
        target.moveTop(area.top());
    if (target.right() > area.right())
        target.setRight(area.right());
    if (target.bottom() > area.bottom())
        target.setBottom(area.bottom());
    return target;
}

// The docked states and the main window's areas they stand for.
constexpr std::pair<int, Qt::DockWidgetArea> kDockAreas[] = {
    {dockedLeft, Qt::LeftDockWidgetArea},
    {dockedRight, Qt::RightDockWidgetArea},
    {dockedTop, Qt::TopDockWidgetArea},
    {dockedBottom, Qt::BottomDockWidgetArea},
};

// The place a dock was given in an area, kept while it stays there: docks restored one by one,
// in any order, each find the places of those restored before them.
constexpr char kDockPlaceProperty[] = "tivraDockPlace";

struct DockPlace {
    int index;
    bool newLine;
};

// dockinfo: bit 0 the new line, bits 1 to 15 the index, bits 16 to 31 an extra offset, which Qt
// 6 has no use for: a dock fills its place in its line.
constexpr int kNewLineBit = 1;
constexpr int kIndexMask = 0x7FFF;

DockPlace unpackDockPlace(int dockinfo)
{
    return {(dockinfo >> 1) & kIndexMask, (dockinfo & kNewLineBit) != 0};
}

int packDockPlace(const DockPlace& place)
{
    return (place.newLine ? kNewLineBit : 0) | (place.index > 0 ? (place.index & kIndexMask) << 1 : 0);
}

// Lines of the left and right areas are columns, of the top and bottom areas rows.
bool inColumns(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

int lineOf(const QDockWidget* dock, Qt::DockWidgetArea area)
{
    return inColumns(area) ? dock->x() : dock->y();
}

// The docks of the area in the order of their places, line by line and along each line; a hidden
// dock has no place shown, except the one given.
QList<QDockWidget*> docksInArea(QMainWindow* mainWindow, Qt::DockWidgetArea area, const QDockWidget* also)
{
    QList<QDockWidget*> docks;
    for (QDockWidget* d : mainWindow->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!d->isFloating() && mainWindow->dockWidgetArea(d) == area && (d == also || !d->isHidden()))
            docks.append(d);
    const bool columns = inColumns(area);
    std::stable_sort(docks.begin(), docks.end(), [columns](const QDockWidget* a, const QDockWidget* b) {
        const QPoint p = a->pos();
        const QPoint q = b->pos();
        return columns ? std::pair(p.x(), p.y()) < std::pair(q.x(), q.y())
                       : std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    });
    return docks;
}

DockPlace currentPlace(const QList<QDockWidget*>& docks, qsizetype at, Qt::DockWidgetArea area)
{
    return {int(at), at > 0 && lineOf(docks[at], area) != lineOf(docks[at - 1], area)};
}

// Puts the dock into the area at its place: the area's docks are added again in the order of
// their places, each after the one before it in its line, or at the start of a new line.
void placeInArea(QMainWindow* mainWindow, QDockWidget* dock, Qt::DockWidgetArea area, const DockPlace& place)
{
    struct Placed {
        DockPlace place;
        QDockWidget* dock;
        bool hidden;
    };
    std::vector<Placed> order;
    QList<QDockWidget*> present = docksInArea(mainWindow, area, nullptr);
    present.removeAll(dock);
    for (qsizetype i = 0; i < present.size(); ++i) {
        const QVariantList kept = present[i]->property(kDockPlaceProperty).toList();
        const bool keptHere = kept.size() == 2 && kept[0].toInt() == int(area);
        const DockPlace p = keptHere ? unpackDockPlace(kept[1].toInt()) : currentPlace(present, i, area);
        order.push_back({p, present[i], present[i]->isHidden()});
    }
    const auto at = std::upper_bound(order.begin(), order.end(), place.index,
                                     [](int index, const Placed& p) { return index < p.place.index; });
    order.insert(at, {place, dock, dock->isHidden()});

    const Qt::Orientation along = inColumns(area) ? Qt::Vertical : Qt::Horizontal;
    const Qt::Orientation across = inColumns(area) ? Qt::Horizontal : Qt::Vertical;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || order[i].place.newLine)
            mainWindow->addDockWidget(area, order[i].dock, i == 0 ? along : across);
        else
            mainWindow->splitDockWidget(order[i - 1].dock, order[i].dock, along);
    }
    for (const Placed& p : order)
        p.dock->setVisible(!p.hidden);
    dock->setProperty(kDockPlaceProperty, QVariantList{int(area), packDockPlace(place)});
    // The docks take their places now, so that the next dock placed finds them there.
    if (QLayout* layout = mainWindow->layout())
        layout->activate();
}

void applyDockPlace(QDockWidget* dock, int state, int dockinfo)
{
    QMainWindow* mainWindow = dockOwner(dock);
    if (!mainWindow)
        return;
    if (state == normal) {
        dock->setFloating(true);
        return;
    }
    for (const auto& [docked, area] : kDockAreas)
        if (docked == state)
            placeInArea(mainWindow, dock, area, unpackDockPlace(dockinfo));
}

// A window that was never shown has no frame yet, and its stored frame size would be taken for
// its client size: it would grow by its frame each time it is saved and opened again. A shown
// window of the same type stands in, as the window manager frames them alike; with anyType, any
// shown window does after them, when only the frame's rough size matters.
QSize frameExtraOf(const QWidget* widget, bool anyType = false)
{
    const QSize extra = widget->frameGeometry().size() - widget->geometry().size();
    if (!widget->isWindow() || widget->isVisible() || !extra.isNull())
        return extra;
    for (bool sameType : {true, false}) {
        if (!sameType && !anyType)
            break;
        for (const QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown == widget || !shown->isVisible() || (sameType && shown->windowType() != widget->windowType()))
                continue;
            const QSize shownExtra = shown->frameGeometry().size() - shown->geometry().size();
            if (!shownExtra.isNull())
                return shownExtra;
        }
    }
    return extra;
}

void applyGeometry(QWidget* widget, const DEWindowInfo& info)
{
    const QSize frameExtra = frameExtraOf(widget);
    // A width or height below 1 asks for the place only: the window keeps its size, which is kept
    // on the area with the frame it is about to get, so that the place stored from it comes back.
    const bool sized = info.width > 0 && info.height > 0;
    const QSize kept = widget->geometry().size() + frameExtraOf(widget, true);
    QRect target(info.x, info.y, sized ? info.width : kept.width(), sized ? info.height : kept.height());
    if (widget->isWindow()) {
        QRect area = platform::availableWindowArea(widget->screen());
        if (widget->windowType() == Qt::Tool) {
            target.translate(0, -kToolWindowLift);
            area.setTop(area.top() - kToolWindowLift);
        }
        target = keptOnArea(target, area);
    }
    widget->move(target.topLeft());
    if (sized)
        widget->resize(target.size() - frameExtra);
}

int proc(sDEObject* object, int messageId, void* data)
{
    if (!object)
        return -1;
    auto* rep = static_cast<WindowRep*>(DEGetRep(object, id::window));
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::create_rep:
        rep->w = static_cast<QWidget*>(data);
        break;
    case id::get_window_info: {
        auto* info = static_cast<DEWindowInfo*>(data);
        if (DQ_FAILS(info != nullptr, "wi != 0"))
            return -1;
        *info = DEWindowInfo{};
        if (!rep->w)
            return 0;
        if (QWidget* frame = workspaceFrame(rep->w))
            return WindowGetInfo(frame, info, true);
        return WindowGetInfo(rep->w, info, false);
    }
    case id::hide_window:
        if (DQ_FAILS(rep->w != nullptr, "rep->w!=0"))
            return -1;
        rep->w->hide();
        return 1;
    case id::is_window_shown:
        if (DQ_FAILS(rep->w != nullptr, "rep->w!=0"))
            return -1;
        return rep->w->isVisible() ? 1 : 0;
    case id::load_window_info:
        if (DQ_FAILS(data != nullptr, "settings != 0"))
            return -1;
        return loadWindowInfo(object, static_cast<sDEObject*>(data));
    case id::save_window_info:
        if (DQ_FAILS(data != nullptr, "settings != 0"))
            return -1;
        return saveWindowInfo(object, static_cast<sDEObject*>(data));
    case id::set_window_info: {
        auto* info = static_cast<const DEWindowInfo*>(data);
        if (DQ_FAILS(info != nullptr, "wi != 0"))
            return -1;
        if (!rep->w)
            return 0;
        QWidget* target = workspaceFrame(rep->w);
        WindowSetInfo(target ? target : rep->w, info, applyHiddenSwitch);
        applyHiddenSwitch = true;
        return 1;
    }
    case id::show_window:
        if (DQ_FAILS(rep->w != nullptr, "rep->w!=0"))
            return -1;
        rep->w->show();
        return 1;
    default:
        break;
    }
    return baseProc(object, messageId, data);
}

} // namespace

bool registerWindowClass()
{
    baseProc = DEGetClassMessageProc(de::id::object);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::window, de::id::object, sizeof(WindowRep), proc) > 0;
}

int windowMessageProc(sDEObject* object, int messageId, void* data)
{
    return proc(object, messageId, data);
}

int WindowGetInfo(const QWidget* widget, DEWindowInfo* info, bool inWorkspace)
{
    const QRect frame = widget->frameGeometry();
    info->x = frame.left();
    info->y = frame.top();
    info->width = frame.right() - frame.left() + 1;
    info->height = frame.bottom() - frame.top() + 1;
    info->state = unset;
    info->hidden = 0;
    info->dockinfo = 0;
    if (info->x < 0 && !inWorkspace) {
        int width = 0;
        int height = 0;
        getScreenSize(&width, &height);
        info->x = 0;
        info->y = 0;
        info->width = std::min(width, kDefaultWidth);
        info->height = ((height - 20) * 4) / 5;
    }
    info->state = normal;
    if (auto* dock = qobject_cast<const QDockWidget*>(widget)) {
        QMainWindow* mainWindow = dockOwner(dock);
        auto* docked = const_cast<QDockWidget*>(dock);
        const Qt::DockWidgetArea area =
            mainWindow && !dock->isFloating() ? mainWindow->dockWidgetArea(docked) : Qt::NoDockWidgetArea;
        for (const auto& [state, dockArea] : kDockAreas) {
            if (dockArea != area)
                continue;
            info->state = state;
            const QList<QDockWidget*> docks = docksInArea(mainWindow, area, dock);
            info->dockinfo = packDockPlace(currentPlace(docks, docks.indexOf(docked), area));
        }
    } else if (widget->isMaximized()) {
        info->state = maximised;
    } else if (widget->isMinimized()) {
        info->state = minimised;
    }
    info->hidden = widget->isHidden() ? 1 : 0;
    return 1;
}

int WindowSetInfo(QWidget* widget, const DEWindowInfo* info, bool applyHidden)
{
    auto* dock = qobject_cast<QDockWidget*>(widget);
    if (dock)
        applyDockPlace(dock, info->state, info->dockinfo);
    if (info->width != 0 && info->height != 0)
        applyGeometry(widget, *info);
    if (!dock && qobject_cast<QDialog*>(widget))
        return 1;
    Qt::WindowStates states = widget->windowState();
    switch (info->state) {
    case maximised:
        widget->setWindowState((states & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    case minimised:
        widget->setWindowState((states & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case normal:
        widget->setWindowState(states & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    default:
        break;
    }
    if (applyHidden)
        widget->setVisible(info->hidden == 0);
    return 1;
}

int WindowLoadInfo(DEWindowInfo* info, const wchar_t* key, sDEObject* settings)
{
    *info = DEWindowInfo{};
    const std::wstring base = key ? key : L"";
    int found = 0;
    for (int i = 0; i < int(std::size(kSuffixes)); ++i) {
        const std::wstring name = base + kSuffixes[i].text;
        DESettingsIntData query{name.c_str(), 0};
        if (DEProcessMessage(settings, id::get_settings_int_value, &query) > 0) {
            info->*kSuffixes[i].field = query.value;
            if (i < kRequiredSuffixes)
                ++found;
        }
    }
    // Visibility is a flag, and a stored state is never restored.
    info->hidden = info->hidden != 0 ? 1 : 0;
    info->state = normal;
    if (found < kRequiredSuffixes) {
        info->x = 0;
        info->y = 0;
        info->width = 0;
        info->height = 0;
        return 0;
    }
    return 1;
}

int WindowSaveInfo(const DEWindowInfo* info, const wchar_t* key, sDEObject* settings)
{
    const std::wstring base = key ? key : L"";
    for (const Suffix& suffix : kSuffixes) {
        if (suffix.field == &DEWindowInfo::dockinfo && info->dockinfo == 0)
            continue;
        const std::wstring name = base + suffix.text;
        DESettingsIntData value{name.c_str(), info->*suffix.field};
        DEProcessMessage(settings, id::set_settings_int_value, &value);
    }
    return 1;
}

void getScreenSize(int* width, int* height)
{
    const QRect area = platform::availableWindowArea(nullptr);
    if (width)
        *width = area.right() - area.left();
    if (height)
        *height = area.bottom() - area.top();
}

} // namespace deqt
