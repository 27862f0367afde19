/*
 * Turns Qt's paint, pointer, key, input method, focus and drop events into engine messages for a
 * document, and draws that document through OpenGL at its zoom and scroll offset. A paint or
 * snapshot lays the document out when no box hierarchy is held, and that hierarchy then serves
 * drawing, picking and finding the view under the pointer. Pointer events are stored in
 * mMouseEvent, then processMouseEvent matches them to the current layout, picks, delivers and acts
 * on the cursor, tooltip delay and drag data the document wrote back. A press is held back until
 * it has lasted, moved or ended, which tells a click from a drag.
 */
#include "interface-qt/document-rendering-area.h"

#include "clipboard/system-clipboard.h"
#include "ids/ids.h"
#include "interface-qt/dropped-files-event.h"
#include "interface-qt/pictures.h"
#include "printing/offscreen-print.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/press-timer.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-streams.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace deqt {

namespace {

// These numbers travel to the document in DEInputEvent::kind, so they must keep agreeing with what
// it expects. A short click arrives as clickKind alone; a held or moved press arrives as
// pressKind, then dragKind for further moves, then releaseKind.
enum InputKind {
    pointerGoneKind = 0,
    clickKind = 1,
    doubleClickKind = 2,
    moveKind = 3,
    pressKind = 4,
    dragKind = 5,
    releaseKind = 6,
    keyKind = 9,
    dragOverKind = 10,
    dropKind = 11
};

// The bits of DEInputEvent::modifiers that this code handles itself. contextBit is frozen at the
// press for the length of a drag, shiftBit and optionBit follow the keyboard, and insideBit says
// that the position lies within the widget.
enum ModifierBits { contextBit = 2, shiftBit = 4, optionBit = 8, insideBit = 16 };

// Values of key.type for input method text, as opposed to the types convertKeyEvent yields for
// ordinary keys.
enum KeyTypes { inputMethodCompose = 4098, inputMethodEnd = 4099 };

// Render flags the area adds: a tooltip is waiting; the area has not the keyboard.
constexpr int kTooltipWaiting = 0x20;
// 0x60 is 0x40 and 0x20 together, so an area without the keyboard also carries the bit of
// kTooltipWaiting.
constexpr int kWithoutFocus = 0x60;

// The pick buffer in processMouseEvent is sized by this same constant that pickPass announces as
// nMax. The two must stay equal, or the engine could be told of more room than there is.
constexpr int kPickCapacity = 200;
constexpr int kPickRegion = 5;
// The rank of the one empty pick that stands for "moving too fast to pick".
constexpr int kNothingPickedRank = 30;
constexpr int kMouseSpeedRetryMs = 200;
constexpr int kActivationResendMs = 10;
constexpr int kMultisamples = 4;
// Further file drops within this time join the command already waiting instead of making a second
// one.
constexpr int kDropHandOverMs = 100;

constexpr const wchar_t* kPluginLimitationKey = L"default_app_settings/plugin_limitation";
constexpr const wchar_t* kLayoutMarginKey = L"app_settings/workspace_layout_margin";

// A whole number of pixels per centimetre, as the screen reports it.
double truncatedResolution(double perCm)
{
    return std::trunc(perCm);
}

// Scales the old middle of the window by the zoom ratio and steps back half the new extent. With
// offset 100, zoom going from 1 to 2 and both extents 400, the middle 300 becomes 600 and the new
// offset is 400.
int workspaceOffset(int oldOffset, double oldZoom, double newZoom, int widgetExtent, int available)
{
    // An unchanged zoom keeps the offset exactly, even if the two extents differ. A zero old zoom
    // means there was no earlier layout, and it would divide by zero below.
    if (oldZoom == newZoom || oldZoom == 0.0)
        return oldOffset;
    // The point at the middle of the window stays there.
    const double kept = newZoom * (oldOffset + widgetExtent / 2.0) / oldZoom - available / 2.0;
    // A negative, NaN or too large result becomes 0 and is not clamped to the nearest limit. The
    // comparisons come before the cast because converting a double outside the range of int is
    // undefined.
    const double offset = std::trunc(kept);
    return offset > 0.0 && offset < 2147483647.0 ? int(offset) : 0;
}

} // namespace

DocumentRenderingArea::DocumentRenderingArea(QWidget* parent, bool antialias)
    : QOpenGLWidget(parent)
    , mDragTimer(new PressTimer(kDragDelayMs, [this] { dragTimerDone(); }, this))
    , mMouseSpeedTimer(new QTimer(this))
    , mAntialias(antialias)
{
    // Multisampling is always there and switched per draw, because a widget's format cannot
    // change once its context exists.
    QSurfaceFormat format = compatibilityFormat(true);
    format.setSamples(kMultisamples);
    setFormat(format);
    double x = 0.0, y = 0.0;
    getScreenResolution(this, &x, &y);
    // A resolution that is not reported leaves the speed meter at its own default, so that it is
    // not given a zero scale.
    if (x > 0.0 && y > 0.0)
        mMouseSpeed.setDpCm(truncatedResolution(x), truncatedResolution(y));
    mMouseSpeedTimer->setSingleShot(true);
    connect(mMouseSpeedTimer, &QTimer::timeout, this, &DocumentRenderingArea::mouseSpeedTimerDone);
    // Without tracking Qt sends moves only while a button is down, and the document would get no
    // moveKind events for hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
}

// The context data has to go here: the base class destructor, which runs afterwards, takes the
// OpenGL context with it. Drag data still held belongs to the area and is destroyed too.
DocumentRenderingArea::~DocumentRenderingArea()
{
    if (mDragData)
        DEDestroyObject(mDragData);
    releaseContextData();
    clearWorkspaceLayout();
}

// The message goes to the document class and not to mDocument, so it works with no document set.
// Before the widget has a context there is nothing to release.
void DocumentRenderingArea::releaseContextData()
{
    if (!context())
        return;
    // The document keeps display lists and textures per context: they go before the context.
    makeCurrent();
    DEProcessClassMessage(id::document, id::glrelease_context_data, nullptr);
    doneCurrent();
}

// The old boxes refer to objects of the old document, so they go before the pointer changes, and
// the next paint lays out the new one. Resetting mToldNoPage lets the warning about a missing page
// appear once for the new document as well.
void DocumentRenderingArea::setDocument(sDEObject* document)
{
    clearWorkspaceLayout();
    mDocument = document;
    mToldNoPage = false;
}

// The multisample switch itself happens in paintGL, which reads mAntialias at each draw. The data
// held for the context is released first, while the old setting still stands.
void DocumentRenderingArea::setAntialias(bool on)
{
    if (on == mAntialias)
        return;
    releaseContextData();
    mAntialias = on;
    update();
}

void DocumentRenderingArea::createContext()
{
    mContextReleased = false;
}

void DocumentRenderingArea::releaseContext()
{
    mContextReleased = true;
}

// The length that one pixel covers, by the horizontal resolution. Zoom 2 at 40 pixels per
// centimetre gives 1/80, or 0.0125 cm. The result is 0 when zoom or resolution is 0, so callers
// must not divide by it unchecked.
double DocumentRenderingArea::getLayoutScale() const
{
    const double perUnit = mLayout.zoom * mLayout.xResolution;
    return perUnit != 0.0 ? 1.0 / perUnit : 0.0;
}

// The result is in widget coordinates: a box at workspace x 300 with an offset of 120 lies at 180.
// The failure value runs from (0, 0) to (-1, -1), which Qt counts as a null rectangle of width and
// height 0.
QRect DocumentRenderingArea::getObjectLayout(sDEObject* object) const
{
    DEBoxHierarchy* box = nullptr;
    int x = 0, y = 0;
    if (!object || !mLayout.boxes || !DEGetObjectBoxInHierarchy(mLayout.boxes, object, &box, &x, &y) || !box)
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    return QRect(x - mXOffset, y - mYOffset, box->width, box->height);
}

// The shift is taken from the old offset, so it must be computed before the member changes. Going
// from 10 to 30 moves the children by -20, to the left, as the drawing does. The value is not
// clamped here.
void DocumentRenderingArea::setXOffset(int offset)
{
    if (offset == mXOffset)
        return;
    scrollChildren(QPoint(mXOffset - offset, 0));
    mXOffset = offset;
    update();
}

void DocumentRenderingArea::setYOffset(int offset)
{
    if (offset == mYOffset)
        return;
    scrollChildren(QPoint(0, mYOffset - offset));
    mYOffset = offset;
    update();
}

// Only direct children are moved, since deeper ones travel with their parents. Hidden children
// stay where they are.
void DocumentRenderingArea::scrollChildren(QPoint shift)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // In-place editors follow the scroll by themselves.
        if (!child->isVisible() || child->inherits("deqt::StringInput"))
            continue;
        child->hide();
        child->move(child->pos() + shift);
        child->show();
    }
}

// Repeats the last hover or drag at its stored position, for cases where the answer may differ
// although the pointer stood still. A stored press, click or release is not repeated, because the
// document would take it for a second one.
bool DocumentRenderingArea::resendMouseMoveEvent()
{
    if (!underMouse() || (mMouseEvent.kind != moveKind && mMouseEvent.kind != dragKind))
        return false;
    // The cursor is an answer the document writes into the event, so the previous answer is
    // cleared before asking again.
    mMouseEvent.cursor = 0;
    mMouseEventTime = inputTime(nullptr);
    processMouseEvent(&mMouseEvent, mMouseEventTime, false);
    return true;
}

namespace {

bool hasPage(sDEObject* document)
{
    std::vector<sDEObject*> pages;
    DEObjectStreamToVector toPages(pages);
    sDEObjectStream stream = toPages.stream();
    return DEGetMembersMatchingClass(document, id::page, &stream) >= 0 && !pages.empty();
}

} // namespace

// Fills the layout from the document's values and asks the document to place its boxes in it. With
// keepBoxes the caller owns layout->boxes after success and must destroy it; without it just the
// measures remain. A document with no owner is not laid out.
bool DocumentRenderingArea::calculateLayout(int width, int height, DEDocumentWorkspaceLayout* layout, bool keepBoxes)
{
    if (!mDocument || !layout)
        return false;
    *layout = DEDocumentWorkspaceLayout{};
    // The margin starts at 0 and stays so when the setting is not answered.
    DESettingsDoubleData margin{kLayoutMarginKey, 0.0};
    if (DEProcessMessage(DEGetTopOwner(mDocument), id::get_settings_double_value, &margin) == 1)
        layout->margin = margin.value;
    layout->width = width;
    layout->height = height;
    DEDocumentValues values{};
    DEProcessMessage(mDocument, id::get_document_values, &values);
    layout->zoom = values.displayScale;
    layout->page = values.fitPage;
    layout->view = values.fitView;
    layout->flags = values.layoutMode;
    getScreenResolution(this, &layout->xResolution, &layout->yResolution);
    if (!DEGetOwner(mDocument))
        return false;
    // A negative status is expected in one case, a document with no page that is not being fitted
    // to a page or view. Any other negative status goes through DQ_FAILS below and drops the
    // boxes.
    const int status = DEProcessMessage(mDocument, id::get_document_workspace_layout, layout);
    if (status < 0 && !layout->page && !layout->view && !hasPage(mDocument)) {
        // A document may hold no page; it then has nothing to show, which is said once and not
        // at every paint.
        if (!mToldNoPage) {
            mToldNoPage = true;
            writeConsoleLine(DEWarning, L"The document has no page: none of its objects can be shown.");
        }
        return false;
    }
    if (DQ_FAILS(status >= 0, "status >= 0")) {
        DEDestroyBoxHierarchy(layout->boxes);
        layout->boxes = nullptr;
        return false;
    }
    if (!keepBoxes) {
        DEDestroyBoxHierarchy(layout->boxes);
        layout->boxes = nullptr;
    }
    return true;
}

// Returns to the state before any layout, so the next paint makes a new one. The stored event may
// point into the hierarchy being destroyed, hence its viewBox is cleared too. The zoom and offsets
// are lost here, so a caller that wants to keep the scroll position must read them first.
void DocumentRenderingArea::clearWorkspaceLayout()
{
    DEDestroyBoxHierarchy(mLayout.boxes);
    mLayout = DEDocumentWorkspaceLayout{};
    mXOffset = 0;
    mYOffset = 0;
    mMouseEvent.viewBox = nullptr;
}

// Replaces the layout while keeping the scroll position and the view under the pointer where
// possible. The remembered object, zoom and offsets are read first because clearWorkspaceLayout
// wipes them. On failure the area is left without boxes, which paintGL checks.
void DocumentRenderingArea::setWorkspaceLayout(int width, int height)
{
    sDEObject* remembered = mMouseEvent.viewBox ? mMouseEvent.viewBox->object : nullptr;
    const double oldZoom = mLayout.zoom;
    const int oldX = mXOffset;
    const int oldY = mYOffset;
    clearWorkspaceLayout();
    if (!mDocument || !calculateLayout(width, height, &mLayout, true) || !mLayout.boxes)
        return;
    // The zoom the layout arrived at, for example by fitting a page, is written back so that the
    // document's displayScale agrees with what is drawn. The values are read first so that the
    // others go back unchanged.
    DEDocumentValues values{};
    DEProcessMessage(mDocument, id::get_document_values, &values);
    values.displayScale = mLayout.zoom;
    DEProcessMessage(mDocument, id::set_document_values, &values);

    // With no earlier zoom, or when fitting a page or view, there is no scroll position worth
    // keeping and the layout's own offsets apply. Otherwise each axis is treated alone: the old
    // middle is kept where the layout fills the given extent, and a smaller layout takes its own
    // offset.
    const bool fresh = oldZoom == 0.0 || mLayout.page || mLayout.view;
    const int layoutX = mUseLayoutOffsets ? mLayout.xOffset : 0;
    const int layoutY = mUseLayoutOffsets ? mLayout.yOffset : 0;
    int x = layoutX;
    int y = layoutY;
    if (!fresh) {
        if (width <= mLayout.width)
            x = workspaceOffset(oldX, oldZoom, mLayout.zoom, this->width(), width);
        if (height <= mLayout.height)
            y = workspaceOffset(oldY, oldZoom, mLayout.zoom, this->height(), height);
    }
    setXOffset(x);
    setYOffset(y);
    DEBoxHierarchy* box = nullptr;
    // The same object is looked up again and its new box copied, so that a drag can go on across a
    // new layout. If the object has no box any more, viewBox stays null.
    if (remembered && DEGetObjectBoxInHierarchy(mLayout.boxes, remembered, &box, nullptr, nullptr) && box) {
        mViewBox = *box;
        mMouseEvent.viewBox = &mViewBox;
    }
}

void DocumentRenderingArea::initializeGL() {}

// Focus in a direct child of CoordinatesPalette counts as focus here, so the figure is still drawn
// as having the keyboard while the user types there.
int DocumentRenderingArea::renderFlags() const
{
    int flags = mRenderFlags;
    const QWidget* focused = QApplication::focusWidget();
    const bool palette = focused && focused->parentWidget()
                         && focused->parentWidget()->objectName() == QLatin1String("CoordinatesPalette");
    if (!hasFocus() && !focusProxy() && !palette)
        flags |= kWithoutFocus;
    return flags;
}

void DocumentRenderingArea::paintGL()
{
    const QColor background = palette().color(backgroundRole());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(float(background.redF()), float(background.greenF()), float(background.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!mDocument)
        return;
    // The layout is made on demand, so clearing it and asking for an update is enough to have it
    // computed anew.
    if (!mLayout.boxes)
        setWorkspaceLayout(width(), height());
    if (!mLayout.boxes)
        return;
    if (mAntialias)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    DERenderDocumentWorkspace request{};
    request.box = mLayout.boxes;
    request.zoom = mLayout.zoom;
    // The offsets are negated because scrolling right by 50 moves the drawing 50 pixels left.
    request.x = -mXOffset;
    request.y = -mYOffset;
    request.clipWidth = width();
    request.clipHeight = height();
    request.height = height();
    request.flags = renderFlags();
    // mTooltipTime has three states: 0 draws the tooltip at once, a positive value is the engine
    // time in milliseconds from which it is due, and a negative one, set by pointerGone, means no
    // tooltip.
    bool tooltipDue = mTooltipTime == 0.0;
    if (mTooltipTime > 0.0) {
        tooltipDue = DEGetTimeInMS() >= mTooltipTime;
        if (!tooltipDue)
            request.flags |= kTooltipWaiting;
    }
    DEProcessMessage(mDocument, id::glrender_document_workspace, &request);
    if (tooltipDue)
        renderTooltip(mDocument, request);
}

// Draws the view named tooltip_view over the finished figure with a second request that differs in
// box and zoom. Its position is in workspace pixels and is moved as needed to stay within the
// window.
void DocumentRenderingArea::renderTooltip(sDEObject* document, const DERenderDocumentWorkspace& request)
{
    const int tooltipKey = DEGetStringIndex(L"tooltip_view", 0);
    sDEObject* view = tooltipKey > 0 ? DEGetMemberByID(document, tooltipKey) : nullptr;
    DEViewInfo info{};
    if (!view || DEProcessMessage(view, id::get_view_info, &info) != 1)
        return;
    const int width = int(info.values.width);
    const int height = int(info.values.height);
    // The doubles and the truncated integers are both tested: a width of 0.6 passes the first test
    // but truncates to 0 and is refused by the second.
    if (!(info.values.width > 0.0) || !(info.values.height > 0.0) || width <= 0 || height <= 0)
        return;
    int x = int(info.values.x);
    int y = int(info.values.y);
    // With clipWidth 800, request.x -100, width 200 and x 750, the right edge would fall at 850. x
    // becomes 700, which puts that edge at 800.
    if (x + width + request.x > request.clipWidth)
        x = request.clipWidth - width - request.x;
    if (y + height + request.y > request.clipHeight)
        y = request.clipHeight - height - request.y;
    // The left and top edges are corrected last, so a tooltip larger than the window shows its
    // beginning and is cut at the right or bottom.
    if (request.x + x < 0)
        x = -request.x;
    if (request.y + y < 0)
        y = -request.y;
    // The box lives on the stack and is valid just for the message below. Zoom 1 draws the tooltip
    // at its own pixel size, whatever the zoom of the figure.
    DEBoxHierarchy box{x, y, width, height, view, nullptr, nullptr, nullptr};
    DERenderDocumentWorkspace tooltip = request;
    tooltip.box = &box;
    tooltip.zoom = 1.0;
    DEProcessMessage(document, id::glrender_document_workspace, &tooltip);
}

// Fills an event for a widget position: x and y in workspace pixels, localX and localY within the
// box found there. With boxCopy the event points to the caller's copy, which outlives the
// hierarchy; without it the event points into mLayout.boxes. The whole event is reset first, so
// callers set kind afterwards.
void DocumentRenderingArea::setMouseEvent(QPoint position, int modifiers, DEInputEvent* event, DEBoxHierarchy* boxCopy)
{
    if (DQ_FAILS(event != nullptr, "mi!=0"))
        return;
    *event = DEInputEvent{};
    event->x = position.x() + mXOffset;
    event->y = position.y() + mYOffset;
    if (mLayout.boxes) {
        DEBoxHierarchy* box
            = DEPickBox(mLayout.boxes, event->x, event->y, &event->localX, &event->localY, 0, mPickBorder);
        if (box && boxCopy) {
            *boxCopy = *box;
            event->viewBox = boxCopy;
        } else {
            event->viewBox = box;
        }
    }
    event->zoom = mLayout.zoom;
    event->scale = getLayoutScale();
    event->modifiers = modifiers | (rect().contains(position) ? insideBit : 0);
}

// The flag returns to its former value and not to false, because deliveries can nest: when an
// inner one ends, the outer one is still running.
int DocumentRenderingArea::deliver(DEInputEvent* event)
{
    if (!mDocument)
        return 0;
    const bool wasDelivering = mDelivering;
    mDelivering = true;
    const int status = DEProcessMessage(mDocument, id::process_input_event, event);
    mDelivering = wasDelivering;
    return status;
}

// Draws the one view under the pointer in a small region and collects what is hit there. The event
// keeps pointers to picks and the request to buffer and oneBox, so the caller must keep them all
// alive until delivery ends, and must call doneCurrent afterwards if there is a context.
void DocumentRenderingArea::pickPass(DEInputEvent* event, DEBoxHierarchy* viewBox, DEPickVector* picks,
                                     DEPickInfo* buffer, DERenderDocumentWorkspace* request, DEBoxHierarchy* oneBox)
{
    picks->n = 0;
    picks->nMax = kPickCapacity;
    picks->entries = buffer;
    picks->pointerX = event->x;
    picks->pointerY = event->y;
    *oneBox = DEBoxHierarchy{viewBox->x, viewBox->y, viewBox->width, viewBox->height, viewBox->object,
                             nullptr, nullptr, nullptr};
    *request = DERenderDocumentWorkspace{};
    request->box = oneBox;
    request->zoom = mLayout.zoom;
    // The region is centred on the pointer: at x 100 the integer division gives 98, and 5 pixels
    // cover 98 to 102.
    request->clipX = event->x - kPickRegion / 2;
    request->clipY = event->y - kPickRegion / 2;
    request->clipWidth = kPickRegion;
    request->clipHeight = kPickRegion;
    request->height = height();
    request->pickVector = picks;
    event->pickVector = picks;
    // The widget draws into a framebuffer object of its own: the selection pass needs that
    // context current, outside the painting. It stays current until the event is delivered,
    // because the document picks a second time with the same request to see which of the
    // objects made under the pointer show.
    if (context()) {
        makeCurrent();
        glDisable(GL_MULTISAMPLE);
        DEProcessMessage(mDocument, id::glrender_document_workspace, request);
    } else {
        DEProcessMessage(mDocument, id::glrender_document_workspace, request);
    }
}

// The common path of pointer, key and drop events: match the stored box to the current layout,
// measure the speed, pick, deliver, then act on the answers left in the event. An event over no
// view is still delivered, without picks. setTooltipTime is false for keys and repeated moves, so
// they do not restart the tooltip's delay.
void DocumentRenderingArea::processMouseEvent(DEInputEvent* event, double time, bool setTooltipTime)
{
    if (DQ_FAILS(event != nullptr, "mi!=0") || !mDocument)
        return;
    event->pickVector = nullptr;
    event->pickRequest = nullptr;
    std::vector<DEPickInfo> buffer;
    DEPickVector picks{};
    DERenderDocumentWorkspace request{};
    DEBoxHierarchy oneBox{};
    bool picked = false;
    if (event->viewBox && event->viewBox->object) {
        DEBoxHierarchy* box = nullptr;
        int boxX = 0, boxY = 0;
        // The layout changed under a stored event whose view is gone: nothing to send it to.
        if (!DEGetObjectBoxInHierarchy(mLayout.boxes, event->viewBox->object, &box, &boxX, &boxY) || !box)
            return;
        *event->viewBox = *box;
        event->scale = getLayoutScale();
        event->zoom = mLayout.zoom;
        event->localX = event->x - boxX;
        event->localY = event->y - boxY;
        // Speed has a meaning for kinds that follow the pointer. A click, key or drop resets it,
        // so the next move is not measured from an unrelated position.
        const int kind = event->kind;
        if (kind == moveKind || kind == pressKind || kind == dragKind || kind == releaseKind)
            mMouseSpeed.calculateMouseSpeed(event->x, event->y, time);
        else
            mMouseSpeed.resetMouseSpeed();
        event->speedX = mMouseSpeed.speedX;
        event->speedY = mMouseSpeed.speedY;

        sDEObject* object = box->object;
        // Picking keeps clear of the border by mPickBorder pixels. With a border of 3 and a width
        // of 100, localX from 3 to 96 is picked; nearer the edge the event goes out without picks.
        const bool awayFromEdges = event->localX >= mPickBorder && event->localY >= mPickBorder
                                   && box->width - 1 - event->localX >= mPickBorder
                                   && box->height - 1 - event->localY >= mPickBorder;
        if (DEIsA(object, id::view) > 0 && awayFromEdges) {
            buffer.assign(kPickCapacity, DEPickInfo{});
            // The pass draws this box cut off from the rest of the hierarchy, so it gets the
            // position found by the lookup in place of its own x and y.
            DEBoxHierarchy placed = *box;
            placed.x = boxX;
            placed.y = boxY;
            pickPass(event, &placed, &picks, buffer.data(), &request, &oneBox);
            picked = true;
            if (mMouseSpeedPicking) {
                if (DEIsA(object, id::gview3) > 0 && mMouseSpeed.checkCurrentMouseSpeed()) {
                    // Too fast to pick: nothing is picked now, and the pick is tried again soon.
                    buffer[0] = DEPickInfo{};
                    buffer[0].kind = kNothingPickedRank;
                    picks.n = 1;
                    mMouseSpeedTimer->start(kMouseSpeedRetryMs);
                } else {
                    // A real pick was made, so a retry still waiting from an earlier fast move is
                    // no longer needed.
                    mMouseSpeedTimer->stop();
                }
            }
            event->pickRequest = &request;
        }
    }
    deliver(event);
    // The context was left current by pickPass for the document's second pick, so it is let go
    // only after the delivery.
    if (picked && context())
        doneCurrent();
    // A delay of 500 answered at time 10000 makes the tooltip due at 10500. With no delay, or
    // while picking depends on the speed, it is due at once.
    if (setTooltipTime)
        mTooltipTime = event->tooltipDelay == 0 || mMouseSpeedPicking ? 0.0 : DEGetTimeInMS() + event->tooltipDelay;
    setCursor(getCursor(event->cursor, DEGetTopOwner(mDocument)));
    // A drop's data stays in the event: whether the document cleared it says whether it took it.
    if (event->kind != dragOverKind && event->kind != dropKind) {
        // The drag data is taken out of the event before dragOut, which sends a release through
        // this same method with mMouseEvent. Left in place, it would start the drag again from
        // inside itself.
        sDEObject* data = event->dragData;
        sDEObject* extra = event->dragSource;
        event->dragData = nullptr;
        event->dragSource = nullptr;
        if (data)
            dragOut(data, extra);
    }
    // Both pointers refer to locals of this call, while mMouseEvent lives on.
    event->pickVector = nullptr;
    event->pickRequest = nullptr;
}

bool DocumentRenderingArea::acceptsMouse() const
{
    return mDocument && !inputSuspended() && isActiveWindow();
}


// Gives the time on the clock of Qt's event timestamps, also when there is no event or it has no
// stamp. If stamp 5000 was read at engine time 90000, a call at 90040 answers 5040. Speeds and
// press lengths thus compare times of one clock.
double DocumentRenderingArea::inputTime(const QInputEvent* event)
{
    const double now = DEGetTimeInMS();
    if (!event || event->timestamp() == 0)
        return mLastStamp + (now - mLastStampReadAt);
    const double stamp = double(event->timestamp());
    // A release the area makes itself for a moment already past tells nothing of the clock now.
    if (stamp >= mLastStamp) {
        mLastStamp = stamp;
        mLastStampReadAt = now;
    }
    return stamp;
}

void DocumentRenderingArea::storeMouseEvent(const QMouseEvent* event, DEBoxHierarchy* boxCopy)
{
    setMouseEvent(event->position().toPoint(), getMouseModifierFlags(event), &mMouseEvent, boxCopy);
    mMouseEventTime = inputTime(event);
}

// Just stores the press and starts the timer; nothing goes to the document yet. What follows
// decides: a quick release makes it a click, while the timer or enough movement sends it as
// pressKind.
void DocumentRenderingArea::mousePressEvent(QMouseEvent* event)
{
    if (!acceptsMouse())
        return;
    event->accept();
    if (mSkipNextPress) {
        mSkipNextPress = false;
        return;
    }
    // A second button pressed during a press is ignored, so it does not overwrite the stored
    // position and start time.
    if (mPressPending)
        return;
    mDragTimer->stop();
    storeMouseEvent(event, &mViewBox);
    mPressPending = true;
    mPressTime = mMouseEventTime;
    mDragTimer->start();
}

// The press goes out once it is held: the pointer has then stood at the press for the whole delay,
// which its speed must show, however late the timer ran.
void DocumentRenderingArea::dragTimerDone()
{
    sendPress(mPressTime + kDragDelayMs);
}

// time: when the press became a drag's start, by the events' own clock.
void DocumentRenderingArea::sendPress(double time)
{
    mDragTimer->stop();
    if (inputSuspended() || !mPressPending || mPressSent)
        return;
    // Set before delivering, so that a call nested in the delivery does not send the press twice.
    // The event still holds the position of the press itself, since moves before this point are
    // not stored.
    mPressSent = true;
    mMouseEvent.kind = pressKind;
    processMouseEvent(&mMouseEvent, time, true);
}

void DocumentRenderingArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!acceptsMouse())
        return;
    event->accept();
    // A move shows that the pointer is in use here, so the next press is meant for the figure.
    mSkipNextPress = false;
    const QPoint position = event->position().toPoint();
    if (mPressPending && !(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        // The release happened where the area could not see it, before the pointer came here: the
        // press ends where and when the pointer was last seen, so that a drag ends with its own
        // speed and not with that of the jump (a crystal ball would take the jump for a flick),
        // and this move goes on as one.
        const QPoint lastSeen(mMouseEvent.x - mXOffset, mMouseEvent.y - mYOffset);
        QMouseEvent release(QEvent::MouseButtonRelease, lastSeen, mapToGlobal(QPointF(lastSeen)), Qt::NoButton,
                            Qt::NoButton, event->modifiers());
        release.setTimestamp(quint64(mMouseEventTime));
        mouseReleaseEvent(&release);
    }
    if (!mPressPending) {
        storeMouseEvent(event, &mViewBox);
        mMouseEvent.kind = moveKind;
        processMouseEvent(&mMouseEvent, mMouseEventTime, true);
        return;
    }
    if (mPressSent) {
        // Storing the move resets the event, so the box and context bit of the press are saved and
        // put back. The drag thus stays with the view it began in, even when the pointer leaves
        // it, and keeps the button it began with.
        DEBoxHierarchy* pressBox = mMouseEvent.viewBox;
        const int context = mMouseEvent.modifiers & contextBit;
        storeMouseEvent(event, nullptr);
        mMouseEvent.viewBox = pressBox;
        mMouseEvent.modifiers = (mMouseEvent.modifiers & ~contextBit) | context;
        mMouseEvent.kind = dragKind;
        processMouseEvent(&mMouseEvent, mMouseEventTime, true);
        return;
    }
    const int dx = std::abs(position.x() + mXOffset - mMouseEvent.x);
    const int dy = std::abs(position.y() + mYOffset - mMouseEvent.y);
    const double time = inputTime(event);
    // The press is dated no later than the end of the delay. If the delay were 300 ms, a press at
    // 1000 and a move at 1120 give 1120, while a move at 1500 gives 1300. This move itself is not
    // sent as a drag; the next one is.
    if (dx >= kDragDistance || dy >= kDragDistance || time - mPressTime >= kDragDelayMs)
        sendPress(std::min(time, mPressTime + kDragDelayMs));
}

void DocumentRenderingArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!acceptsMouse())
        return;
    event->accept();
    mDragTimer->stop();
    if (!mPressPending)
        return;
    const double time = inputTime(event);
    // A release read after the press was held long enough, but before the timer said so, ends a
    // held press.
    if (!mPressSent && time - mPressTime >= kDragDelayMs)
        dragTimerDone();
    // Cleared before delivery, so that events arriving during it do not find the press still open.
    mPressPending = false;
    const QPoint position = event->position().toPoint();
    if (mPressSent) {
        // Just the position is replaced, so the release reaches the view and carries the modifiers
        // of the drag. An unsent press goes out as a click at the point where it was pressed.
        mMouseEvent.x = position.x() + mXOffset;
        mMouseEvent.y = position.y() + mYOffset;
        mMouseEvent.kind = releaseKind;
        mPressSent = false;
    } else {
        mMouseEvent.kind = clickKind;
    }
    processMouseEvent(&mMouseEvent, time, true);
    // A move at the release point follows, so that cursor and hover state match what is there now,
    // and the stored event is again one that resendMouseMoveEvent can repeat.
    storeMouseEvent(event, &mViewBox);
    mMouseEvent.kind = moveKind;
    processMouseEvent(&mMouseEvent, mMouseEventTime, true);
}

// Qt sends this in place of the second press, so no press is pending and the release that follows
// is dropped. The document sees a click, a move and then doubleClickKind.
void DocumentRenderingArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!acceptsMouse())
        return;
    event->accept();
    if (mSkipNextPress) {
        mSkipNextPress = false;
        return;
    }
    storeMouseEvent(event, &mViewBox);
    mMouseEvent.kind = doubleClickKind;
    processMouseEvent(&mMouseEvent, mMouseEventTime, true);
}

void DocumentRenderingArea::wheelEvent(QWheelEvent* event)
{
    // The document window's scroll bars take it.
    if (QWidget* top = window(); top && top != this)
        QApplication::sendEvent(top, event);
}

// Repeats the last move or drag with the new shift and option bits, so the document reacts to the
// key without the pointer moving. Unchanged bits send nothing, which also silences key repeat.
void DocumentRenderingArea::modifiersChanged(const QKeyEvent* event)
{
    if (mMouseEvent.kind != dragKind && mMouseEvent.kind != moveKind)
        return;
    const int bits = getKeyModifierFlags(event);
    if ((mMouseEvent.modifiers & (shiftBit | optionBit)) == bits)
        return;
    mMouseEvent.modifiers = (mMouseEvent.modifiers & ~(shiftBit | optionBit)) | bits;
    mMouseEventTime = inputTime(event);
    processMouseEvent(&mMouseEvent, mMouseEventTime, false);
}

bool DocumentRenderingArea::pluginLimitation() const
{
    sDEObject* owner = mDocument ? DEGetOwner(mDocument) : nullptr;
    return owner
           && DEProcessMessage(owner, id::check_settings_bool_value, const_cast<wchar_t*>(kPluginLimitationKey)) == 1;
}

void DocumentRenderingArea::keyPressEvent(QKeyEvent* event)
{
    if (!mDocument || inputSuspended())
        return;
    if (pluginLimitation()) {
        event->ignore();
        return;
    }
    // Runs before the test for a held press, so shift and option take effect during a drag while
    // other keys are swallowed.
    modifiersChanged(event);
    if (mPressSent)
        return;
    if (event->key() == Qt::Key_Menu) {
        event->accept();
        const QPoint global = QCursor::pos();
        const QPoint local = mapFromGlobal(global);
        // The menu key is played as a right click at the pointer. Press and release follow each
        // other at once, so they normally pass as a click and not as a held press.
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(this, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(this, &release);
        return;
    }
    DEKeyEvent key{};
    if (convertKeyEvent(event, &key) != 1) {
        event->ignore();
        return;
    }
    event->accept();
    // A key gets an event and box of its own, so that mMouseEvent keeps the last pointer state.
    DEInputEvent input{};
    DEBoxHierarchy box{};
    setMouseEvent(mapFromGlobal(QCursor::pos()), 0, &input, &box);
    input.kind = keyKind;
    input.key.type = key.type;
    input.key.unicode = key.unicode;
    processMouseEvent(&input, inputTime(event), false);
}

void DocumentRenderingArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!mDocument || inputSuspended())
        return;
    modifiersChanged(event);
}

void DocumentRenderingArea::inputMethodEvent(QInputMethodEvent* event)
{
    if (!mDocument || inputSuspended())
        return;
    event->accept();
    // Committed text, or an empty composition, ends the input: a preedit of "ni" composes, a
    // commit of "é" ends with that text, and both empty ends with no text.
    const bool ending = !event->commitString().isEmpty() || event->preeditString().isEmpty();
    const std::wstring text
        = (ending ? event->commitString() : event->preeditString()).toStdWString();
    DEInputEvent input{};
    input.kind = keyKind;
    input.key.type = ending ? inputMethodEnd : inputMethodCompose;
    // The event borrows the characters of text, which must therefore live until deliver returns.
    input.key.imString = text.c_str();
    deliver(&input);
}

void DocumentRenderingArea::focusInEvent(QFocusEvent* event)
{
    // A press that only brings the keyboard here from elsewhere (a tab, a window switch) is not
    // meant for the figure.
    if (event->reason() != Qt::MouseFocusReason)
        mSkipNextPress = true;
    QOpenGLWidget::focusInEvent(event);
}

// Tells the document, with an event that names no view, that the pointer no longer counts. It also
// runs when the keyboard or window activation is lost. The negative tooltip time keeps paintGL
// from drawing a tooltip.
void DocumentRenderingArea::pointerGone()
{
    if (mDocument) {
        DEInputEvent gone{};
        gone.kind = pointerGoneKind;
        deliver(&gone);
    }
    setCursor(Qt::ArrowCursor);
    mTooltipTime = -1.0;
    update();
}

void DocumentRenderingArea::focusOutEvent(QFocusEvent* event)
{
    pointerGone();
    QOpenGLWidget::focusOutEvent(event);
}

void DocumentRenderingArea::leaveEvent(QEvent* event)
{
    pointerGone();
    QOpenGLWidget::leaveEvent(event);
}

void DocumentRenderingArea::changeEvent(QEvent* event)
{
    QOpenGLWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        pointerGone();
        return;
    }
    if (!mDocument)
        return;
    activateWindow();
    DEProcessMessage(mDocument, id::activate_document, nullptr);
    // Activation brings no pointer position, so it is read from the cursor and sent as a move. The
    // move is repeated shortly after, if the pointer is over the area.
    setMouseEvent(mapFromGlobal(QCursor::pos()), 0, &mMouseEvent, &mViewBox);
    mMouseEventTime = inputTime(nullptr);
    mMouseEvent.kind = moveKind;
    processMouseEvent(&mMouseEvent, mMouseEventTime, true);
    update();
    QTimer::singleShot(kActivationResendMs, this, &DocumentRenderingArea::mouseSpeedTimerDone);
}

void DocumentRenderingArea::mouseSpeedTimerDone()
{
    resendMouseMoveEvent();
}

// Takes ownership of data, which is destroyed here whether or not a drag can start; extra is
// merely remembered for drops back on this area.
void DocumentRenderingArea::dragOut(sDEObject* data, sDEObject* extra)
{
    if (mDragData)
        DEDestroyObject(mDragData);
    mDragData = nullptr;
    QDrag* drag = acceptDrops() ? createQDragObject(this, data) : nullptr;
    if (!drag) {
        DEDestroyObject(data);
        return;
    }
    // Set before the drag runs, because drop events arriving during exec look here to recognise
    // the area's own data.
    mDragData = data;
    mDragExtra = extra;
    // The press that started the drag ends here: the toolkit's drag takes the real release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    mouseReleaseEvent(&release);
    // Blocks until the drag ends, with drop events handled meanwhile. processDropEvent may have
    // destroyed and cleared mDragData by then, hence the test that follows.
    drag->exec(Qt::CopyAction);
    if (mDragData)
        DEDestroyObject(mDragData);
    mDragData = nullptr;
    mDragExtra = nullptr;
    setCursor(Qt::ArrowCursor);
}

void DocumentRenderingArea::dragEnterEvent(QDragEnterEvent* event)
{
    processDropEvent(event, true);
}

void DocumentRenderingArea::dragMoveEvent(QDragMoveEvent* event)
{
    processDropEvent(event, true);
}

void DocumentRenderingArea::dropEvent(QDropEvent* event)
{
    processDropEvent(event, false);
}

// Serves both hovering and dropping. The document is asked first, then its owner, and whoever
// clears input.dragData has taken the data; if neither does, the event is ignored. mInDrop refuses
// drop events that arrive while one is being handled.
void DocumentRenderingArea::processDropEvent(QDropEvent* event, bool isMove)
{
    if (!mDocument || mInDrop || pluginLimitation()) {
        event->ignore();
        return;
    }
    mInDrop = true;
    DEInputEvent input{};
    DEBoxHierarchy box{};
    setMouseEvent(event->position().toPoint(), 0, &input, &box);
    input.kind = isMove ? dragOverKind : dropKind;
    sDEObject* temporary = nullptr;
    sDEObject* data = nullptr;
    // A drag from this area uses the engine object itself and its remembered source. Anything else
    // is converted from the MIME data to a temporary object, and leftover data of an earlier drag
    // is dropped.
    if (event->source() == this && mDragData) {
        data = mDragData;
        input.dragSource = mDragExtra;
    } else {
        mDragExtra = nullptr;
        if (mDragData)
            DEDestroyObject(mDragData);
        mDragData = nullptr;
        temporary = createDEClipboardObject(event->mimeData());
        data = temporary;
    }
    if (!data) {
        event->ignore();
        mInDrop = false;
        return;
    }
    input.dragData = data;
    QString files;
    DEClipboardData list{DE_CLIPBOARD_FILES, nullptr};
    if (DEProcessMessage(data, id::get_clipboard_data, &list) == 1) {
        files = QString::fromUtf8(list.mData ? list.mData : "");
        // Files are only looked at here: opening them is the host's, once the drop is over.
        input.kind = dragOverKind;
    }
    processMouseEvent(&input, inputTime(nullptr), true);
    bool taken = input.dragData == nullptr;
    if (!taken) {
        if (sDEObject* owner = DEGetOwner(mDocument)) {
            input.dragData = data;
            const bool wasDelivering = mDelivering;
            mDelivering = true;
            DEProcessMessage(owner, id::process_input_event, &input);
            mDelivering = wasDelivering;
            taken = input.dragData == nullptr;
        }
    }
    // File names are gathered for a later hand-over on a real drop, not while hovering. Dropping
    // "a" and then "b" before the timer fires gives "pipo;a;b", and the timer is started for the
    // first drop alone.
    if (taken) {
        if (!isMove && !files.isEmpty()) {
            if (!mDropFilesPending)
                mDelayedDropFileCmd = QStringLiteral("pipo;");
            else
                mDelayedDropFileCmd += QLatin1Char(';');
            mDelayedDropFileCmd += files;
            if (!mDropFilesPending)
                QTimer::singleShot(kDropHandOverMs, this, &DocumentRenderingArea::delayedDropFiles);
            mDropFilesPending = true;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Clearing dragData in the event means acceptance, not a change of owner, so the temporary
    // object is destroyed in either case. The area's own drag data stays until dragOut ends.
    if (temporary)
        DEDestroyObject(temporary);
    mInDrop = false;
}

void DocumentRenderingArea::delayedDropFiles()
{
    if (DQ_FAILS(mDropFilesPending, "mDelayedDropFileCmd!=0"))
        return;
    // Reset before posting, so the next drop begins a new command with a timer of its own. Qt owns
    // the posted event and deletes it after delivery.
    mDropFilesPending = false;
    QCoreApplication::postEvent(qApp, new DroppedFilesEvent(mDelayedDropFileCmd));
    mDelayedDropFileCmd.clear();
}

// Draws the part of the workspace the window shows, with the same offsets, size and background,
// into an image. The result is a null image if there is no document, layout, valid print or
// bitmap.
QImage DocumentRenderingArea::renderOffscreen()
{
    if (!mDocument)
        return {};
    if (!mLayout.boxes)
        setWorkspaceLayout(width(), height());
    if (!mLayout.boxes)
        return {};
    const QColor background = palette().color(backgroundRole());
    DEPrintInit init{};
    init.document = mDocument;
    // The print borrows the area's layout, so mLayout must not be cleared while it runs.
    init.layout = &mLayout;
    init.factor = 1;
    init.topDown = true;
    init.background[0] = static_cast<unsigned char>(background.red());
    init.background[1] = static_cast<unsigned char>(background.green());
    init.background[2] = static_cast<unsigned char>(background.blue());
    init.background[3] = 255;
    init.x = mXOffset;
    init.y = mYOffset;
    init.width = width();
    init.height = height();
    QImage image;
    sDEObject* bitmap = nullptr;
    {
        // The inner block ends the print before the bitmap is converted. The bitmap belongs to
        // this method and is destroyed once its pixels are in the image.
        OffscreenPrint print(init, this);
        if (!print.valid())
            return {};
        bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
        if (bitmap)
            print.printToBitmap(bitmap, true);
    }
    if (bitmap) {
        image = convertDEBitmapToImage(bitmap);
        DEDestroyObject(bitmap);
    }
    return image;
}

} // namespace deqt
