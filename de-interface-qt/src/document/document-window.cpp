/*
 * Implements the document window: a Qt main window paired with an engine window object. Engine
 * messages enter at deClassProc, which finds the Qt window through the object's rep and hands them
 * to process; messages without a case there go on to the base class procedure. In the other
 * direction, Qt focus, toolbar and close events become messages to the document or its owner. The
 * scroll bars drive the rendering area's offsets, and setWindowLayout fits area, bars and corner
 * into the container. Either side may be torn down first, so each teardown path clears the links
 * before going on. registerClass has to run before the first object is made, because it fetches
 * the base procedure.
 */
#include "document/document-window.h"

#include "history/document-history.h"
#include "ids/ids.h"
#include "interface-qt/document-rendering-area.h"
#include "interface-qt/document-toolbar.h"
#include "interface-qt/menu-handler.h"
#include "interface-qt/pictures.h"
#include "printing/offscreen-print.h"
#include "printing/print-progress.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "window/window.h"

#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSizeGrip>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace deqt {

namespace {

// Message procedure of the parent window class, filled in by registerClass. deClassProc and toBase
// call it without a check, so it must be set before an object of this class gets its first
// message.
DEMessageProc baseProc = nullptr;

// Per-object data kept by the engine, linking the object to its Qt window. The pointer is cleared
// by whichever side is torn down first, and a null sends messages straight to the base procedure.
struct DocumentWindowRep {
    DocumentWindow* window;
};

// Engine state bit of objects that a window stands for.
constexpr int kWindowStateBit = 512;

constexpr int kMinimumWidth = 150;
constexpr int kMinimumHeight = 200;
constexpr int kContainerMinimumWidth = 148;
constexpr int kContainerMinimumHeight = 100;
// A letter-wide, A4-high page in centimetres, and the room around it.
constexpr double kPageWidthCm = 21.59;
constexpr double kPageHeightCm = 29.7;
// Added to the page size in sizeHint. At 38 pixels per cm a page gives 820 + 108 = 928 wide and
// 1128 + 192 = 1320 high, before the limits of the screen are applied.
constexpr int kExtraWidth = 108;
constexpr int kExtraHeight = 192;
constexpr int kTitleRoom = 30;

constexpr int kHistoryWidth = 220;
constexpr int kLineStep = 30;
// Above this visible length a line step is a twelfth of it, otherwise kLineStep. The first length
// past the limit gives 372 / 12 = 31, so the step does not drop below 30 at the changeover.
constexpr int kWideLineThreshold = 371;
constexpr int kWideLineDivisor = 12;
constexpr int kScrollStep = 50;
constexpr int kScrollTopRoom = 49;
// The modifier bit of a context press: the right button, or Control held.
constexpr int kContextModifier = 2;

constexpr const wchar_t* kPluginLimitationKey = L"default_app_settings/plugin_limitation";
constexpr const wchar_t* kXOffsetKey = L"doc_settings/window_x_offset";
constexpr const wchar_t* kYOffsetKey = L"doc_settings/window_y_offset";
constexpr const wchar_t* kAntialiasKey = L"app_settings/antialias";

// Only an answer of exactly 1 counts as limited; a null owner, a failure or any other value counts
// as not limited.
bool limitedOwner(sDEObject* owner)
{
    return owner
           && DEProcessMessage(owner, id::check_settings_bool_value, const_cast<wchar_t*>(kPluginLimitationKey)) == 1;
}

DocumentWindowRep* repOf(sDEObject* object)
{
    return static_cast<DocumentWindowRep*>(DEGetRep(object, id::document_window));
}

} // namespace

bool registerDocumentWindowClass()
{
    return DocumentWindow::registerClass();
}

bool DocumentWindow::registerClass()
{
    // Fetched before registering, since deClassProc relies on it from create_rep onwards.
    baseProc = DEGetClassMessageProc(id::window);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::document_window, id::window, sizeof(DocumentWindowRep), deClassProc) > 0;
}

// Entry point for the engine's messages to objects of this class. It deals with the start and end
// of the Qt window itself and leaves the rest to process.
int DocumentWindow::deClassProc(sDEObject* object, int messageId, void* data)
{
    DocumentWindowRep* rep = repOf(object);
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (messageId == de::id::create_rep) {
        QWidget* parent = nullptr;
        // The data of create_rep is the object to create the window in, which is asked for its Qt
        // parent. Without it the parent stays null and the window is a top-level one.
        if (auto* creation = static_cast<sDEObject*>(data)) {
            DEWindowCreationData wcd{};
            const int status = DEProcessMessage(creation, id::get_child_window_creation_data, &wcd);
            if (DQ_FAILS(status >= 0, "status >= 0"))
                return -1;
            parent = static_cast<QWidget*>(wcd.parent);
        }
        // The link is stored before the base procedure runs, so a message sent back to this object
        // from there already finds its window. The base receives the new window as its data
        // instead of the creation object.
        rep->window = new DocumentWindow(object, parent);
        DESetObjectStateBits(object, kWindowStateBit, kWindowStateBit);
        return baseProc(object, messageId, rep->window);
    }
    DocumentWindow* window = rep->window;
    if (!window)
        return baseProc(object, messageId, data);
    // destroy_rep goes through process as well, and reaches the base while mDEObject is still set.
    // The links are therefore cut only after this call.
    const int status = window->process(messageId, data);
    if (messageId == de::id::destroy_rep) {
        // Both links are cut before setOwner: its toBase call then returns 0 instead of messaging
        // an object being destroyed, and the destructor, run later by deleteLater, sees a null
        // mDEObject and does not destroy the object a second time.
        rep->window = nullptr;
        window->mDEObject = nullptr;
        // The document goes with the window's object; events until the deletion reach nothing.
        window->setOwner(nullptr);
        window->hide();
        // The window may be inside one of its own handlers (a close asked the document to go):
        // it goes once that handler has returned.
        window->deleteLater();
    }
    return status;
}

DocumentWindow::DocumentWindow(sDEObject* object, QWidget* parent)
    : QMainWindow(parent)
    , mDEObject(object)
    , mContainer(new QFrame(this))
    , mVScrollBar(new QScrollBar(Qt::Vertical, mContainer))
    , mHScrollBar(new QScrollBar(Qt::Horizontal, mContainer))
    , mCorner(new QWidget(mContainer))
    , mCornerFiller(mCorner)
    , mGLWindow(new DocumentRenderingArea(mContainer, false))
    , mHistoryDock(new QDockWidget(this))
    , mHistory(new DocumentHistory(mHistoryDock))
{
    setObjectName(QStringLiteral("Doc"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(minimumSizeHint());
    move(platform::availableWindowArea(nullptr).topLeft());
    resize(sizeHint());

    mContainer->setObjectName(QStringLiteral("mContainer"));
    mContainer->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    mContainer->setAttribute(Qt::WA_NoSystemBackground);
    mContainer->setMinimumSize(kContainerMinimumWidth, kContainerMinimumHeight);
    mHScrollBar->hide();
    mVScrollBar->hide();
    mCorner->hide();
    setCentralWidget(mContainer);

    // Focus given to the window lands in the rendering area, so setFocus calls on the window
    // elsewhere in this class are enough to send keys to the figure.
    setFocusProxy(mGLWindow);
    setFocusPolicy(Qt::StrongFocus);
    // The bars drive the view: setting a bar's value from code moves the document too, which
    // loading, workspace updates and scrolling to an object rely on.
    connect(mHScrollBar, &QScrollBar::valueChanged, mGLWindow, &DocumentRenderingArea::setXOffset);
    connect(mVScrollBar, &QScrollBar::valueChanged, mGLWindow, &DocumentRenderingArea::setYOffset);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // eventFilter takes the area's focus, key and child events from here, and the container's
    // resizes.
    mGLWindow->installEventFilter(this);
    mContainer->installEventFilter(this);

    mHistoryDock->setObjectName(QStringLiteral("histo-dock"));
    mHistoryDock->setWidget(mHistory);
    mHistoryDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
    mHistoryDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    mHistory->setMinimumWidth(kHistoryWidth);
    addDockWidget(Qt::LeftDockWidgetArea, mHistoryDock);
    mHistoryDock->hide();
    mHistory->languageChange();
}

DocumentWindow::~DocumentWindow()
{
    // A null object means the engine side went first through destroy_rep and nothing is left to
    // destroy.
    if (!mDEObject)
        return;
    DocumentWindowRep* rep = repOf(mDEObject);
    if (!rep || rep->window != this)
        return;
    // Deleted from the toolkit's side (its parent went): the document goes, and its window
    // object with it, exactly once.
    rep->window = nullptr;
    // Both pointers are cleared before the destroy call, so a destroy_rep coming back finds no
    // window and goes to the base procedure alone. Without a document, the window object itself is
    // destroyed.
    sDEObject* object = mDEObject;
    mDEObject = nullptr;
    DEDestroyObject(mDocument ? mDocument : object);
}

// Passes a message to the parent class. Once the window is detached from its object it answers 0
// and sends nothing.
int DocumentWindow::toBase(int messageId, void* data)
{
    return mDEObject ? baseProc(mDEObject, messageId, data) : 0;
}

QString DocumentWindow::captionOf(const QString& title)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole title is kept. For
    // example, "dir/a[*]b" becomes "a[*]b", then "a[*][*]b", and is returned as "a[*][*]b[*]".
    QString name = title.mid(title.lastIndexOf(QLatin1Char('/')) + 1);
    // A literal placeholder is written twice; a single one is where the modified mark goes.
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return name + QLatin1String("[*]");
}

// Handles the messages this window knows and passes the others to the base. Cases that need data
// check it first and answer -1 when it is null; the other return values depend on the message.
int DocumentWindow::process(int messageId, void* data)
{
    switch (messageId) {
    case de::id::set_owner:
        return setOwner(static_cast<sDEObject*>(data));
    case id::activate_document:
        // Counterpart of releaseContext under notify_document_deactivated: a limited document may
        // have given up its context while in the background, so it is made again before the window
        // comes forward.
        mGLWindow->createContext();
        // Only the minimized bit is removed, so a maximized window comes back maximized.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        raise();
        activateWindow();
        setFocus();
        return 1;
    case id::activate_tool:
        toolActivated(data);
        return 0;
    case id::get_child_window_creation_data: {
        auto* wcd = static_cast<DEWindowCreationData*>(data);
        if (DQ_FAILS(wcd != nullptr, "wcd != 0"))
            return -1;
        wcd->reserved = 0;
        wcd->parent = this;
        return 0;
    }
    case id::get_history_window_visibility:
        if (DQ_FAILS(data != nullptr, "visible != 0"))
            return -1;
        *static_cast<int*>(data) = mHistoryDock->isVisible() ? 1 : 0;
        return 1;
    case id::set_history_window_visibility:
        if (DQ_FAILS(data != nullptr, "visible != 0"))
            return -1;
        mHistoryDock->setVisible(*static_cast<const int*>(data) != 0);
        return 1;
    case id::get_object_layout_in_window: {
        auto* layout = static_cast<DEObjectLayoutInfo*>(data);
        if (DQ_FAILS(layout != nullptr, "layout != 0"))
            return -1;
        // An object without a valid box is reported as an all-zero rectangle and still answers 1;
        // zoom and layout scale are filled in either way.
        const QRect box = mGLWindow->getObjectLayout(layout->object);
        layout->x = box.isValid() ? box.left() : 0;
        layout->y = box.isValid() ? box.top() : 0;
        layout->width = box.isValid() ? box.width() : 0;
        layout->height = box.isValid() ? box.height() : 0;
        layout->zoom = mGLWindow->getZoomFactor();
        layout->layoutScale = mGLWindow->getLayoutScale();
        return 1;
    }
    case id::get_screen_coordinates:
    case id::map_picked_coord_in_window: {
        auto* point = static_cast<DEWindowPoint*>(data);
        if (DQ_FAILS(point != nullptr, "coord != 0"))
            return -1;
        // Both messages turn the picked point into the area's own coordinates; only
        // get_screen_coordinates goes on to global ones. The result overwrites the caller's point.
        QPoint mapped = mGLWindow->mapPicked(QPoint(point->x, point->y));
        if (messageId == id::get_screen_coordinates)
            mapped = mGLWindow->mapToGlobal(mapped);
        point->x = mapped.x();
        point->y = mapped.y();
        return 1;
    }
    case id::get_screen_window: {
        auto* wcd = static_cast<DEWindowCreationData*>(data);
        if (DQ_FAILS(wcd != nullptr, "wcd != 0"))
            return -1;
        wcd->reserved = 0;
        // Readers take the parent as a QWidget.
        wcd->parent = static_cast<QWidget*>(mGLWindow);
        return 1;
    }
    case id::load_window_info:
        return loadWindowInfo(messageId, static_cast<sDEObject*>(data));
    case id::save_window_info:
        return saveWindowInfo(messageId, static_cast<sDEObject*>(data));
    case id::notify_document_deactivated:
        // The context is given up only for a limited document, and only if the window is hidden or
        // no longer the active one.
        if (pluginLimitation() && (!isVisible() || !isActiveWindow()))
            mGLWindow->releaseContext();
        return 0;
    case id::notify_language_changed:
        applyAntialias();
        mHistory->languageChange();
        return toBase(messageId, data);
    case id::popup_context_menu:
        return popupContextMenu(static_cast<const DEContextMenu*>(data));
    case id::print_to_bitmap: {
        auto* request = static_cast<const DEPrintToBitmap*>(data);
        if (DQ_FAILS(request != nullptr, "printBitmap != 0"))
            return -1;
        // The picture goes into the request's bitmap. The returned image is filled only when no
        // bitmap is given, so it is not used here.
        renderDocumentImage(request->document, request->firstObject, request->secondObject, request->width,
                            request->height, request->resolution, request->scale, request->bitmap,
                            request->progressive, this);
        return 1;
    }
    case id::refresh_window:
        mGLWindow->update();
        if (mHistoryDock->isVisible())
            mHistory->refresh();
        return 0;
    case id::request_mouse_move_event:
        return mGLWindow->resendMouseMoveEvent() ? 1 : 0;
    case id::scroll_to_layout_object:
        if (DQ_FAILS(data != nullptr, "obj != 0"))
            return -1;
        // For a limited document the request is answered as done without moving the view.
        if (!pluginLimitation())
            scrollToLayoutObject(static_cast<sDEObject*>(data));
        return 1;
    case id::set_window_title: {
        auto* title = static_cast<const DEWindowTitleInfo*>(data);
        if (DQ_FAILS(title != nullptr, "windowTitle != 0"))
            return -1;
        QString text;
        setTo(text, title->title);
        // Qt shows the modified state at the [*] mark, which captionOf puts at the end of the
        // name, so the title is set along with the flag.
        setWindowTitle(captionOf(text));
        setWindowModified(title->modified);
        return 0;
    }
    case id::set_window_toolbar:
        setToolbar(static_cast<sDEObject*>(data));
        return 0;
    case id::show_window:
        if (DQ_FAILS(data != nullptr, "swd!=0"))
            return -1;
        showNormal();
        setFocus();
        // A window shown is the active one from then on, as a workspace makes its new child; the
        // window system's focus comes later, after the caller has handed the active document
        // its first tool, which would then go to the document active before.
        if (mDocument)
            DEProcessMessage(mDocument, id::notify_document_activated, nullptr);
        return 1;
    case id::update_workspace_layout:
        return updateWorkspaceLayout(static_cast<const DEWorkspaceUpdate*>(data));
    default:
        return toBase(messageId, data);
    }
}

bool DocumentWindow::pluginLimitation() const
{
    // Asked anew on each call, so the answer follows the current document and its owner's
    // settings. With no document the window counts as not limited.
    return mDocument && limitedOwner(DEGetOwner(mDocument));
}

// Attaches the window to a document, or detaches it when given null, and brings the look and
// picking settings in line with the document's owners.
int DocumentWindow::setOwner(sDEObject* document)
{
    // Set before anything else, because pluginLimitation and applyAntialias below read it.
    mDocument = document;
    mHistory->setDocument(document);
    mGLWindow->setDocument(document);
    if (document) {
        const int iconKey = DEGetStringIndex(L"app_icon32_bitmap", 0);
        sDEObject* icon = iconKey > 0 && mDEObject ? DEGetMemberByID(mDEObject, iconKey) : nullptr;
        if (icon)
            setWindowIcon(getIcon(icon, nullptr));
    }
    // A limited document gets a bare white area without frame or pick border; otherwise the area
    // takes the palette's dark colour and the window gets a size grip.
    if (pluginLimitation()) {
        mGLWindow->setPickBorder(0);
        mGLWindow->setRenderFlags(7);
        mGLWindow->setUseLayoutOffsets(false);
        QPalette white = mGLWindow->palette();
        white.setColor(mGLWindow->backgroundRole(), Qt::white);
        mGLWindow->setPalette(white);
        mContainer->setFrameStyle(QFrame::NoFrame);
    } else {
        QPalette dark = mGLWindow->palette();
        dark.setColor(mGLWindow->backgroundRole(), palette().color(QPalette::Dark));
        mGLWindow->setPalette(dark);
        // The two pointers are equal only until the first grip is made. After that mCorner is the
        // grip and mCornerFiller the plain widget, so repeated calls do not add more grips.
        if (mCorner == mCornerFiller) {
            mCornerFiller->show();
            auto* grip = new QSizeGrip(mContainer);
            grip->resize(grip->sizeHint());
            mCorner = grip;
        }
    }
    if (document) {
        sDEObject* top = DEGetTopOwner(document);
        const bool enabled = top && DEProcessMessage(top, id::check_settings_bool_value,
                                                     const_cast<wchar_t*>(L"app_settings/enable_picking_mouse_speed"))
                                        == 1;
        DESettingsDoubleData low{L"app_settings/picking_mouse_speed_low", -1.0};
        DESettingsDoubleData med{L"app_settings/picking_mouse_speed_med", -1.0};
        // The two speeds count only as a pair: if either cannot be read, both go back to -1.0, and
        // the negative values keep the area's present range untouched below.
        if (!top || DEProcessMessage(top, id::get_settings_double_value, &low) != 1
            || DEProcessMessage(top, id::get_settings_double_value, &med) != 1) {
            low.value = -1.0;
            med.value = -1.0;
        }
        mGLWindow->setMouseSpeedPicking(enabled);
        if (low.value >= 0.0 && med.value >= 0.0)
            mGLWindow->setMouseSpeedRange(low.value, med.value);
        applyAntialias();
    }
    return toBase(de::id::set_owner, document);
}

void DocumentWindow::applyAntialias()
{
    sDEObject* owner = mDocument ? DEGetOwner(mDocument) : nullptr;
    DESettingsStringData value{kAntialiasKey, nullptr};
    // Only the exact value "antialias_on" turns smoothing on, and any other string turns it off.
    // If the setting cannot be read, the area keeps its present state.
    if (owner && DEProcessMessage(owner, id::get_settings_string_value, &value) == 1 && value.value)
        mGLWindow->setAntialias(std::wcscmp(value.value, L"antialias_on") == 0);
}

int DocumentWindow::loadWindowInfo(int messageId, sDEObject* settings)
{
    if (DQ_FAILS(settings != nullptr, "settings!=0"))
        return -1;
    toBase(messageId, settings);
    // Offsets are restored through the bars, which limit them to their current range and pass
    // changes on to the area. A setting that cannot be read leaves its bar alone.
    DESettingsIntData x{kXOffsetKey, 0};
    if (DEProcessMessage(settings, id::get_settings_int_value, &x) == 1)
        mHScrollBar->setValue(x.value);
    DESettingsIntData y{kYOffsetKey, 0};
    if (DEProcessMessage(settings, id::get_settings_int_value, &y) == 1)
        mVScrollBar->setValue(y.value);
    mHistory->parse(settings);
    return 1;
}

int DocumentWindow::saveWindowInfo(int messageId, sDEObject* settings)
{
    if (DQ_FAILS(settings != nullptr, "settings!=0"))
        return -1;
    toBase(messageId, settings);
    // The area's own offsets are saved, not the bar values, because a disabled bar is reset to 0
    // without telling the area.
    DESettingsIntData x{kXOffsetKey, mGLWindow->xOffset()};
    DEProcessMessage(settings, id::set_settings_int_value, &x);
    DESettingsIntData y{kYOffsetKey, mGLWindow->yOffset()};
    DEProcessMessage(settings, id::set_settings_int_value, &y);
    mHistory->serialize(settings);
    return 1;
}

int DocumentWindow::updateWorkspaceLayout(const DEWorkspaceUpdate* update)
{
    if (DQ_FAILS(update != nullptr, "uwl != 0"))
        return -1;
    // The area lays the document out again from its current layout, which it must not forget
    // first: a drag under way goes on in its view (a page lays itself out again each time a turn
    // changes its view) and the scroll offsets stay where the user left them.
    setWindowLayout(true, update->repaintArea);
    // Done after the layout, since a bar clips a value to its range. If the range grows from 100
    // to 400, an offset of 300 set first would end up as 100.
    if (update->setOffsets) {
        mHScrollBar->setValue(update->xOffset);
        mVScrollBar->setValue(update->yOffset);
    }
    return 0;
}

QSize DocumentWindow::minimumSizeHint() const
{
    return {kMinimumWidth, kMinimumHeight};
}

// Proposes a page-sized window, limited to the available screen area less the title room in
// height. On a 1920 by 1080 area at 38 pixels per cm this gives 928 by 1050.
QSize DocumentWindow::sizeHint() const
{
    double rx = 0.0, ry = 0.0;
    platform::displayPixelsPerCm(&rx, &ry);
    const QRect area = platform::availableWindowArea(nullptr);
    const int screenWidth = std::min(int(rx * kPageWidthCm) + kExtraWidth, area.width());
    const int screenHeight = std::min(int(ry * kPageHeightCm) + kExtraHeight, area.height() - kTitleRoom);
    int width = screenWidth;
    int height = screenHeight;
    // With a layout at hand the window need not be larger than the document. A negative full size
    // is not usable, so that dimension goes back to the screen-based value.
    if (mGLWindow && mGLWindow->hasLayout()) {
        const QSize full = mGLWindow->getFullSize();
        width = std::min(width, full.width());
        height = std::min(height, full.height());
        if (width < 0)
            width = screenWidth;
        if (height < 0)
            height = screenHeight;
    }
    return {width, height};
}

// Fits one scroll bar to the document's extent and brings the view's offset back into range. With
// full 1000 and visible 600 the range is 0 to 400, the line step 50 and the page step 600; an
// offset of 450 becomes 400.
void DocumentWindow::layoutBar(QScrollBar* bar, int full, int visible, int offset, bool horizontal)
{
    const int range = full - visible;
    if (range < 1) {
        bar->setEnabled(false);
        // When everything fits, the bar is reset with its signals blocked, so the reset does not
        // reach the area and its offset stays as it is.
        QSignalBlocker quiet(bar);
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, range);
    bar->setSingleStep(visible > kWideLineThreshold ? visible / kWideLineDivisor : kLineStep);
    bar->setPageStep(visible);
    // The offset was read by the caller before setRange, which may itself move the bar and so the
    // view. It is given to the area directly, because setValue emits nothing when the bar already
    // holds that value.
    const int kept = std::clamp(offset, 0, range);
    if (horizontal)
        mGLWindow->setXOffset(kept);
    else
        mGLWindow->setYOffset(kept);
    bar->setValue(kept);
    bar->setEnabled(true);
}

// Places area, bars and corner inside the container. Without force it does nothing while the
// container keeps its last size, so repeated layout requests cost little.
void DocumentWindow::setWindowLayout(bool force, bool repaintArea)
{
    if (!mGLWindow)
        return;
    const int fw = mContainer->frameWidth();
    if (!force && mContainer->width() == mLastWidth && mContainer->height() == mLastHeight)
        return;
    mLastWidth = mContainer->width();
    mLastHeight = mContainer->height();
    // Painting is held back while the pieces move, so that half-finished steps are not drawn.
    // Every path from here on must reach the loop that turns updates on again.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(mContainer), mCorner,
                       static_cast<QWidget*>(mGLWindow)})
        w->setUpdatesEnabled(false);
    int w = mContainer->width() - 2 * fw;
    int h = mContainer->height() - 2 * fw;
    const int barWidth = mVScrollBar->sizeHint().width();
    const int barHeight = mHScrollBar->sizeHint().height();
    auto placeCorners = [&] {
        for (QWidget* corner : {mCorner, mCornerFiller}) {
            corner->resize(barWidth, barHeight);
            corner->move(mContainer->width() - fw - barWidth, mContainer->height() - fw - barHeight);
        }
    };
    // A limited document has no scroll bars, so the area fills the container inside its frame.
    if (pluginLimitation()) {
        placeCorners();
        mGLWindow->setGeometry(fw, fw, w, h);
        mGLWindow->setWorkspaceLayout(w, h);
        mHScrollBar->hide();
        mVScrollBar->hide();
    } else {
        // Room for both bars is kept even when they are disabled. A container of 800 by 600 with a
        // frame of 1 and bars of 16 leaves 782 by 582 for the area.
        h -= barHeight;
        w -= barWidth;
        mGLWindow->setGeometry(fw, fw, w, h);
        mGLWindow->setWorkspaceLayout(w, h);
        // Read after setWorkspaceLayout, so the bar ranges come from the layout made for the new
        // size.
        const QSize full = mGLWindow->getFullSize();
        placeCorners();
        mHScrollBar->setGeometry(fw, fw + h, w + 1, barHeight);
        layoutBar(mHScrollBar, full.width(), w, mGLWindow->xOffset(), true);
        mVScrollBar->setGeometry(fw + w, fw, barWidth, h + 1);
        layoutBar(mVScrollBar, full.height(), h, mGLWindow->yOffset(), false);
        mHScrollBar->show();
        mVScrollBar->show();
    }
    for (QWidget* widget : {mCorner, static_cast<QWidget*>(mHScrollBar), static_cast<QWidget*>(mVScrollBar),
                            static_cast<QWidget*>(mGLWindow), static_cast<QWidget*>(mContainer),
                            static_cast<QWidget*>(this)})
        widget->setUpdatesEnabled(true);
    mCorner->update();
    mContainer->update();
    update();
    if (repaintArea)
        mGLWindow->update();
}

// Null removes the bar. Otherwise it is created on first use and later calls only fill it again. A
// toolbar whose top owner is limited is ignored, yet reported as success.
bool DocumentWindow::setToolbar(sDEObject* toolbar)
{
    if (!toolbar) {
        delete mToolbar;
        mToolbar = nullptr;
        return true;
    }
    if (limitedOwner(DEGetTopOwner(toolbar)))
        return true;
    if (!mToolbar) {
        mToolbar = new DocumentToolBar(this, this);
        if (DQ_FAILS(mToolbar != nullptr, "mToolbar!=0"))
            return false;
        addToolBar(Qt::TopToolBarArea, mToolbar);
        // The filter sends mouse presses on the bar to pressOnToolbar.
        mToolbar->installEventFilter(this);
        connect(mToolbar, &DocumentToolBar::toolActivated, this, &DocumentWindow::toolActivated);
        connect(mToolbar, &DocumentToolBar::toolHighlighted, this, &DocumentWindow::toolHighlighted);
    }
    return mToolbar->populate(toolbar) == 1;
}

void DocumentWindow::toolActivated(void* tool)
{
    if (!tool)
        return;
    // The nested call that comes from setCurrent finds the tool already current and skips this
    // step, so the two do not call each other endlessly.
    if (mToolbar && mToolbar->current() != tool) {
        // The bar selects it and reports the activation again. A tool on none of its buttons (one a
        // tool calls in, such as the arrow's expression tool) is activated all the same.
        mToolbar->setCurrent(tool);
    }
    // An editor set up as the area's focus proxy would keep receiving the keys meant for the new
    // tool. The area takes the focus only if the editor had it, so that focus is not pulled from
    // elsewhere.
    if (QWidget* editor = mGLWindow->focusProxy()) {
        const bool hadFocus = editor->hasFocus();
        mGLWindow->setFocusProxy(nullptr);
        if (hadFocus)
            mGLWindow->setFocus();
    }
    if (mDocument)
        DEProcessMessage(mDocument, id::notify_tool_activated, tool);
}

void DocumentWindow::toolHighlighted(void* tool)
{
    if (mDocument)
        DEProcessMessage(mDocument, id::notify_tool_highlighted, tool);
}

int DocumentWindow::popupContextMenu(const DEContextMenu* info)
{
    if (DQ_FAILS(info != nullptr, "info != 0"))
        return -1;
    // exec runs a nested event loop in which the handler may be deleted. The QPointer then turns
    // null, and the delete at the end does nothing.
    QPointer<MenuHandler> handler
        = MenuHandler::createPopupMenuHandler(mDocument ? DEGetOwner(mDocument) : nullptr, info->menu, this);
    if (!handler)
        return -1;
    const QPoint global = mGLWindow->mapToGlobal(mGLWindow->mapPicked(QPoint(info->x, info->y)));
    mGLWindow->setCursor(Qt::ArrowCursor);
    if (QMenu* menu = handler->popup())
        menu->exec(global);
    delete handler.data();
    return 0;
}

// Scrolls in steps of 50 until the object's box is in view, both directions at once. A box that is
// already visible, or has no valid layout, causes no scrolling.
void DocumentWindow::scrollToLayoutObject(sDEObject* object)
{
    if (!object)
        return;
    QRect box = mGLWindow->getObjectLayout(object);
    if (box.isValid()) {
        // A positive step lowers the bar's value and moves the content right or down. If the box
        // sticks out on both sides, the left or top edge wins. QRect's right and bottom lie one
        // pixel inside the edge, hence the + 1.
        int stepX = box.left() < 0 ? kScrollStep : (box.right() + 1 > mGLWindow->width() ? -kScrollStep : 0);
        int stepY = box.top() < 0 ? kScrollStep : (box.bottom() + 1 > mGLWindow->height() ? -kScrollStep : 0);
        int top = box.top();
        int left = box.left();
        // The position is reckoned from the steps, not measured again, so the loop ends even if a
        // bar has reached its limit. A top of -120 goes to -70, -20 and 30, then stops.
        while (stepX != 0 || stepY != 0) {
            if (stepY > 0 && top < 0) {
                mVScrollBar->setValue(mVScrollBar->value() - stepY);
                top += stepY;
            } else if (stepY < 0 && top > kScrollTopRoom && box.bottom() + (top - box.top()) > mGLWindow->height()) {
                // Ends once the bottom fits or the top comes within 49 pixels of the upper edge,
                // so the start of a tall object is not scrolled away. In a height of 400, a bottom
                // of 519 goes to 469, 419 and 369.
                mVScrollBar->setValue(mVScrollBar->value() - stepY);
                top += stepY;
            } else {
                stepY = 0;
            }
            if (stepX > 0 && left < 0) {
                mHScrollBar->setValue(mHScrollBar->value() - stepX);
                left += stepX;
            } else if (stepX < 0 && left > kScrollTopRoom && box.right() + (left - box.left()) > mGLWindow->width()) {
                mHScrollBar->setValue(mHScrollBar->value() - stepX);
                left += stepX;
            } else {
                stepX = 0;
            }
            // Each step is seen.
            if (stepX != 0 || stepY != 0)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

bool DocumentWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            // Delete goes to the figure as a key, not to the menu.
            event->accept();
            return true;
        }
    }
    const bool handled = QMainWindow::event(event);
    // Runs after Qt's own handling, so the container's size is already up to date when it is
    // compared with the last one.
    if (event->type() == QEvent::LayoutRequest)
        setWindowLayout(false, false);
    return handled;
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering any watched object makes this document the active one; this covers the area,
    // its child widgets, the container and the toolbar.
    if (event->type() == QEvent::FocusIn && mDocument)
        DEProcessMessage(mDocument, id::notify_document_activated, nullptr);
    if (watched == mGLWindow) {
        if (event->type() == QEvent::ChildAdded) {
            // Widgets added to the area later are watched too, so that focus going into them
            // activates the document. Their key presses are not taken over below, since only the
            // area itself is compared.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
        } else if (event->type() == QEvent::KeyPress && mToolbar) {
            // Arrow keys move through the toolbar and are used up here; without a toolbar, and for
            // other keys, the area gets them as usual.
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
                mToolbar->navigateLeft();
                return true;
            case Qt::Key_Right:
                mToolbar->navigateRight();
                return true;
            case Qt::Key_Up:
                mToolbar->navigateUp();
                return true;
            case Qt::Key_Down:
                mToolbar->navigateDown();
                return true;
            default:
                break;
            }
        }
    } else if (watched == mContainer && event->type() == QEvent::Resize) {
        setWindowLayout(false, true);
    } else if (watched == mToolbar && event->type() == QEvent::MouseButtonPress) {
        pressOnToolbar(static_cast<QMouseEvent*>(event));
        // The press is used up, so the bar's own handling does not see it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The bar sees presses beside its buttons, and the context presses that its buttons pass on: a
// plain one goes back to the default tool, a context one opens the document's toolbar menu.
void DocumentWindow::pressOnToolbar(const QMouseEvent* event)
{
    if (!mDocument)
        return;
    if (!(getMouseModifierFlags(event) & kContextModifier)) {
        // A null tool asks the owner for the default one.
        DEProcessMessage(DEGetOwner(mDocument), id::activate_tool, nullptr);
        return;
    }
    if (DQ_FAILS(mToolbar != nullptr, "mToolbar!=0") || DQ_FAILS(mGLWindow != nullptr, "mGLWindow!=0"))
        return;
    const int menuKey = DEGetStringIndex(L"toolbar_context_menu", 0);
    sDEObject* menu = menuKey ? DEGetMemberByID(mDocument, menuKey) : nullptr;
    if (DQ_FAILS(menu != nullptr, "info.mMenu!=0"))
        return;
    // popupContextMenu runs the point through mapPicked, so it has to be given in workspace
    // coordinates and not in those of the area.
    const QPoint at = mGLWindow->workspacePoint(mGLWindow->mapFromGlobal(event->globalPosition().toPoint()));
    DEContextMenu info{at.x(), at.y(), menu};
    DEProcessMessage(mDocument, id::popup_context_menu, &info);
}

void DocumentWindow::wheelEvent(QWheelEvent* event)
{
    // The larger movement picks the bar and a tie goes to the vertical one: (-240, 120) scrolls
    // sideways, (0, 120) up or down. A hidden or disabled bar gets nothing.
    const bool horizontal = std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QScrollBar* bar = horizontal ? mHScrollBar : mVScrollBar;
    if (bar->isVisible() && bar->isEnabled())
        QApplication::sendEvent(bar, event);
}

void DocumentWindow::focusInEvent(QFocusEvent* event)
{
    if (mDocument)
        DEProcessMessage(mDocument, id::notify_document_activated, nullptr);
    QMainWindow::focusInEvent(event);
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // Inside a nested loop (a modal dialog's) the document cannot go.
    const bool outermost = QThread::currentThread()->loopLevel() == 1;
    sDEObject* owner = mDocument ? DEGetOwner(mDocument) : nullptr;
    // An answer of 0 means the document has closed, and only then is the close accepted. The
    // document may take this window's object with it during the call, which empties mDocument, so
    // only the event is touched afterwards.
    if (outermost && mDocument && owner && DEProcessMessage(owner, id::close_document, mDocument) == 0)
        event->accept();
    else
        event->ignore();
}

// Renders a document off screen, with or without visible progress. Given a bitmap, it draws into
// that and returns a null image; without one, it draws into a temporary bitmap and returns it as a
// QImage.
QImage renderDocumentImage(sDEObject* document, sDEObject* firstObject, sDEObject* secondObject, int width, int height,
                           int resolution, int scale, sDEObject* bitmap, bool progressive, QWidget* parent)
{
    DEDocumentWorkspaceLayout layout{};
    // The flags tell which fields are in use: 1 for width, 2 for height, 4 for a page or view. A
    // width of 800 with no height and a first object gives 1 + 4 = 5.
    layout.flags = (width > 0 ? 1 : 0) | (height > 0 ? 2 : 0) | (firstObject || secondObject ? 4 : 0);
    // Converts dots per inch to dots per cm: 300 becomes about 118.1.
    layout.xResolution = layout.yResolution = resolution / 2.54;
    layout.width = width;
    layout.height = height;
    layout.zoom = 1.0;
    layout.page = firstObject;
    layout.view = secondObject;
    QImage image;
    {
        // The print works on layout through a pointer, so this block ends its life before the
        // boxes in layout are destroyed below.
        const QWidgetList tops = QApplication::topLevelWidgets();
        DEPrintInit init{};
        init.document = document;
        init.layout = &layout;
        init.factor = scale;
        init.topDown = true;
        OffscreenPrint print(init, tops.isEmpty() ? nullptr : tops.first());
        if (print.valid()) {
            sDEObject* target = bitmap ? bitmap : DECreateObject(de::id::bitmap, nullptr, nullptr);
            // In progressive mode this call leaves tiles for renderRemainingTiles to draw;
            // otherwise no second pass follows.
            if (print.printToBitmap(target, !progressive) == 0 && progressive) {
                std::unique_ptr<PrintProgress> progress = makePrintProgress(parent, true);
                const int state = print.renderRemainingTiles(
                    [&progress](int done, int total) {
                        // Handling events between tiles lets the progress display repaint and a
                        // cancel arrive; returning false asks for the rendering to stop.
                        progress->setProgress(done, total);
                        QApplication::processEvents();
                        return !progress->cancelled();
                    },
                    nullptr);
                DEPrintStateData last{};
                // After a run that ended with state 1 the bar is moved to its end, whatever the
                // last reported count was.
                if (state == 1 && print.state(&last) >= 0)
                    progress->setProgress(last.total, last.total);
            }
            if (!bitmap && target) {
                // Reached even if printing failed or was cancelled, so the temporary bitmap is
                // always released. A bitmap given by the caller stays theirs.
                image = convertDEBitmapToImage(target);
                DEDestroyObject(target);
            }
        }
    }
    // Boxes left in the layout belong to this function and are freed whether or not the print was
    // valid.
    if (layout.boxes)
        DEDestroyBoxHierarchy(layout.boxes);
    return image;
}

} // namespace deqt
