/*
 * Gives an engine document window a Qt peer that builds its widgets in the host's widget and keeps
 * them laid out. registerClasses has to run first, since it sets the base procedure that messages
 * fall through to. After that deClassProc creates the peer on create_rep, passes messages to
 * process and deletes the peer on destroy_rep. In the other direction, Qt's focus, key and tool
 * events arrive in eventFilter and toolActivated and go on to the document as engine messages. The
 * widgets are held in QPointers, because the host's widget can delete them first.
 */
#include "online/tivra3-document.h"

#include "app-instance.h"
#include "documents/document-text-forms.h"
#include "ids.h"
#include "online/tivra3-host.h"

#include "de/de-records.h"

#include "interface-qt/document-rendering-area.h"
#include "interface-qt/document-toolbar.h"
#include "interface-qt/menu-handler.h"

#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <vector>

#define TIVRA_FAILS(condition, text) (DEFailsHere((condition) ? 1 : 0, "src/qel-doc-instance", __LINE__, "" text) != 0)

namespace tivra {

namespace {

constexpr int kWindowStateBits = 0x200;
// The rendering area draws no layout grid.
constexpr int kNoLayoutGrid = 1;

// Returns the address of the slot in the engine object, not the peer itself, so that deClassProc
// can fill and clear it.
Tivra3Document** repOf(sDEObject* object)
{
    return static_cast<Tivra3Document**>(DEGetRep(object, id::document_window));
}

int collect(void* data, sDEObject* object)
{
    static_cast<std::vector<sDEObject*>*>(data)->push_back(object);
    return 1;
}

// A page that refuses the message counts as number 0 and so sorts ahead of pages numbered from 1.
int pageNumber(sDEObject* page)
{
    DEPageInfo info{};
    return DEProcessMessage(page, id::get_page_info, &info) >= 0 ? info.number : 0;
}

} // namespace

// Shared by all peers and null until registerClasses has run.
DEMessageProc Tivra3Document::baseProc = nullptr;

bool Tivra3Document::registerClasses()
{
    baseProc = DEGetClassMessageProc(de::id::object);
    if (TIVRA_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    // Registered first because document_window names it as its base class.
    const bool window = DERegisterClass(id::window, de::id::object, sizeof(void*), baseProc) > 0;
    // The registration stands before the && so that it is tried even when the one for window
    // failed.
    return DERegisterClass(id::document_window, id::window, sizeof(Tivra3Document*), deClassProc) > 0 && window;
}

int Tivra3Document::deClassProc(sDEObject* object, int messageId, void* data)
{
    Tivra3Document** rep = repOf(object);
    if (TIVRA_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // The peer is stored before the message is processed, so create_rep itself already reaches it
    // and runs create.
    if (messageId == de::id::create_rep)
        *rep = new Tivra3Document(object);
    Tivra3Document* document = *rep;
    // Without a peer, before creation or after destruction, a message is answered with 0 and goes
    // no further.
    if (!document)
        return 0;
    const int answer = document->process(messageId, data);
    // The peer handles destroy_rep while still whole. The slot is emptied before the delete, so a
    // message sent while the widgets go down finds no peer instead of a half-destroyed one.
    if (messageId == de::id::destroy_rep) {
        *rep = nullptr;
        delete document;
    }
    return answer;
}

Tivra3Document* Tivra3Document::fromDEObject(sDEObject* object)
{
    // The class is tested first because the slot exists only in objects of document_window or a
    // class derived from it.
    if (!object || DEIsA(object, id::document_window) <= 0)
        return nullptr;
    Tivra3Document** rep = repOf(object);
    if (TIVRA_FAILS(rep != nullptr, "rep != 0"))
        return nullptr;
    return *rep;
}

Tivra3Document::Tivra3Document(sDEObject* window)
{
    mData.window = window;
}

Tivra3Document::~Tivra3Document()
{
    // The widgets' last events must not reach a filter that is going.
    if (mData.parent)
        mData.parent->removeEventFilter(this);
    if (mData.area)
        mData.area->removeEventFilter(this);
    // The area's children still filtered by this object (a context menu waiting for its deferred
    // deletion) send events while they go: by then the area must no longer be taken for one.
    QWidget* area = mData.area.data();
    mData.area = nullptr;
    delete area;
    // If the parent widget has already deleted its children, the QPointers are null and the
    // deletes do nothing.
    delete mData.toolbar.data();
}

// Builds the widgets inside the host's widget; an answer of -1 means that the host or its widget
// is missing. The document is not known yet and comes later with set_owner.
int Tivra3Document::create(Tivra3Host* host)
{
    if (TIVRA_FAILS(host != nullptr, "host!=0"))
        return -1;
    mData.host = host;
    DESetObjectStateBits(mData.window, kWindowStateBits, kWindowStateBits);
    mData.parent = host->widget();
    if (TIVRA_FAILS(mData.parent != nullptr, "w!=0"))
        return -1;
    mData.area = new deqt::DocumentRenderingArea(mData.parent, false);
    mData.toolbar = new deqt::DocumentToolBar(mData.parent, nullptr);
    QPalette white = mData.area->palette();
    white.setColor(QPalette::Window, Qt::white);
    mData.area->setPalette(white);
    // Signals from the tool bar enter the same slot that the activate_tool message uses, so both
    // ways obey its rule about the current tool.
    connect(mData.toolbar, &deqt::DocumentToolBar::toolActivated, this, &Tivra3Document::toolActivated);
    mData.parent->installEventFilter(this);
    mData.area->installEventFilter(this);
    mData.area->setRenderFlags(kNoLayoutGrid);
    // The base class gets the message last, and its answer becomes the result of the creation.
    return baseProc(mData.window, de::id::create_rep, host);
}

int Tivra3Document::process(int messageId, void* data)
{
    if (TIVRA_FAILS(mData.window != nullptr, "mData->mWindow!=0"))
        return 0;
    // Null once Qt has deleted the area, which is why the cases below test it before use.
    deqt::DocumentRenderingArea* area = mData.area;
    switch (messageId) {
    case de::id::create_rep:
        return create(static_cast<Tivra3Host*>(data));
    case de::id::set_owner:
        // The owner is the document that the peer sends its messages to. The case ends in break
        // rather than return, so that the base procedure learns of the owner too.
        mData.document = static_cast<sDEObject*>(data);
        if (area)
            area->setDocument(mData.document);
        break;
    case id::activate_document:
        if (area) {
            area->createContext();
            // Clears only the minimized bit and leaves others, such as maximized, as they are.
            area->setWindowState(area->windowState() & ~Qt::WindowMinimized);
            area->raise();
            area->activateWindow();
            area->setFocus();
        }
        return 1;
    case id::activate_tool:
        if (!mData.toolbar) {
            // With no tool bar to keep in step, the document is told directly; otherwise
            // toolActivated decides whether it is told now.
            if (mData.document)
                DEProcessMessage(mData.document, id::notify_tool_activated, data);
        } else {
            toolActivated(data);
        }
        break;
    case id::get_object_layout_in_window: {
        auto* layout = static_cast<DEObjectLayoutInfo*>(data);
        if (TIVRA_FAILS(layout != nullptr, "layout != 0"))
            return -1;
        if (!area)
            return 0;
        const QRect box = area->getObjectLayout(layout->object);
        // An object without a valid box is reported as 0, 0, 0, 0, but the zoom and the scale are
        // filled in all the same.
        layout->x = box.isValid() ? box.left() : 0;
        layout->y = box.isValid() ? box.top() : 0;
        layout->width = box.isValid() ? box.width() : 0;
        layout->height = box.isValid() ? box.height() : 0;
        layout->zoom = area->getZoomFactor();
        layout->layoutScale = area->getLayoutScale();
        return 1;
    }
    case id::get_screen_coordinates:
    case id::map_picked_coord_in_window: {
        auto* point = static_cast<DEWindowPoint*>(data);
        if (TIVRA_FAILS(point != nullptr, "coord != 0"))
            return -1;
        if (!area)
            return 0;
        // Both messages turn the picked position into one within the area; only
        // get_screen_coordinates goes on to global screen coordinates. The result overwrites the
        // caller's point.
        QPoint mapped = area->mapPicked(QPoint(point->x, point->y));
        if (messageId == id::get_screen_coordinates)
            mapped = area->mapToGlobal(mapped);
        point->x = mapped.x();
        point->y = mapped.y();
        return 1;
    }
    case id::get_screen_window: {
        auto* wcd = static_cast<DEWindowCreationData*>(data);
        if (TIVRA_FAILS(wcd != nullptr, "wcd != 0"))
            return -1;
        wcd->reserved = 0;
        wcd->parent = area;
        return 1;
    }
    case id::notify_document_deactivated:
        // The context is kept while the area is visible in the active window. If it is hidden, or
        // another window is active, the context goes, and activate_document creates it again.
        if (area && !(area->isVisible() && area->window()->isActiveWindow()))
            area->releaseContext();
        return 1;
    case id::popup_context_menu:
        return popupContextMenu(data);
    case id::refresh_window:
        if (!area)
            return 0;
        area->repaint();
        return 1;
    case id::set_window_toolbar: {
        if (!mData.toolbar)
            return 0;
        mData.toolbar->populate(static_cast<sDEObject*>(data));
        void* tool = nullptr;
        // Asked after populate, so that the tool to be marked is looked for among the new entries.
        // An answer other than 1 leaves the marking alone.
        if (mData.document && DEProcessMessage(mData.document, id::get_active_tool, &tool) == 1)
            mData.toolbar->setCurrent(tool);
        return 1;
    }
    case id::show_window:
        // Sizes are settled before the widgets become visible.
        updateLayout();
        if (!area)
            return 0;
        if (mData.toolbar)
            mData.toolbar->show();
        area->show();
        area->setFocus();
        return 1;
    case id::update_workspace_layout:
        if (!area)
            return 0;
        area->setWorkspaceLayout(area->width(), area->height());
        return 1;
    default:
        break;
    }
    return baseProc(mData.window, messageId, data);
}

int Tivra3Document::popupContextMenu(void* data)
{
    auto* info = static_cast<DEContextMenu*>(data);
    if (TIVRA_FAILS(info != nullptr, "info != 0"))
        return -1;
    deqt::DocumentRenderingArea* area = mData.area;
    if (!area)
        return 0;
    // Held in a QPointer because exec runs a nested event loop, in which the area can be deleted
    // and take the handler with it. After exec only this local pointer is used; if it has become
    // null, the delete does nothing.
    QPointer<deqt::MenuHandler> handler = deqt::MenuHandler::createPopupMenuHandler(
        mData.document ? DEGetOwner(mData.document) : nullptr, info->menu, area);
    if (!handler)
        return -1;
    const QPoint global = area->mapToGlobal(area->mapPicked(QPoint(info->x, info->y)));
    area->setCursor(Qt::ArrowCursor);
    if (QMenu* menu = handler->popup())
        menu->exec(global);
    delete handler.data();
    return 1;
}

void Tivra3Document::activate()
{
    if (!mData.document)
        return;
    DEProcessMessage(mData.document, id::notify_document_activated, nullptr);
    if (mData.area)
        mData.area->setFocus();
}

// Accepts no value. The plug-in widget handles the names it knows itself and sends the rest here,
// where they end as false.
bool Tivra3Document::setValue(const QString&, const QString&)
{
    return false;
}

QString Tivra3Document::getValue(const QString& name)
{
    if (name != QLatin1String("tivraml") && name != QLatin1String("tivramlz"))
        return {};
    // Both forms start from the same bytes. The compressed one keeps the closing zero, the plain
    // one cuts it off below; a missing document gives an empty string.
    const std::optional<QByteArray> bytes = documents::serializeDocument(mData.document);
    if (!bytes)
        return {};
    if (name == QLatin1String("tivramlz"))
        return documents::compressDocumentText(*bytes);
    return QString::fromUtf8(bytes->constData(), bytes->size() - 1);
}

// Places the tool bar and the area in the parent, then fits the view to the first page. Does
// nothing until set_owner has supplied a document.
void Tivra3Document::updateLayout()
{
    QWidget* parent = mData.parent;
    if (!mData.document || !parent)
        return;
    const int width = parent->width();
    const int height = parent->height();
    int top = 0;
    if (deqt::DocumentToolBar* toolbar = mData.toolbar) {
        const QSize hint = toolbar->sizeHint();
        // In a parent of 800 by 600 with a hint of 500 by 40, the bar sits at x = (800 - 500) / 2
        // = 150 and the area gets 0, 40, 800, 560. In a parent 400 wide the bar shrinks to 400 at
        // x = 0.
        toolbar->resize(std::min(width, hint.width()), hint.height());
        // Read back from the widget, since resize holds it within its minimum and maximum size.
        top = toolbar->height();
        toolbar->move(toolbar->width() < width ? (width - toolbar->width()) / 2 : 0, 0);
    }
    if (mData.area)
        mData.area->setGeometry(0, top, width, height - top);
    std::vector<sDEObject*> pages;
    sDEObjectStream stream{collect, &pages};
    DEGetMembersMatchingClass(mData.document, id::page, &stream);
    // The stable sort leaves pages of equal number in the order in which the document listed them.
    std::stable_sort(pages.begin(), pages.end(), [](sDEObject* a, sDEObject* b) { return pageNumber(a) < pageNumber(b); });
    const auto first = std::find_if(pages.begin(), pages.end(), [](sDEObject* page) { return page != nullptr; });
    if (TIVRA_FAILS(first != pages.end(), "firstPage!=0"))
        return;
    DEDocumentValues values{};
    // The current values are fetched first, so that writing them back changes only the four fields
    // set below.
    DEProcessMessage(mData.document, id::get_document_values, &values);
    values.displayScale = 0.0;
    values.fitPage = *first;
    values.fitView = nullptr;
    values.layoutMode = 7;
    DEProcessMessage(mData.document, id::set_document_values, &values);
    DEWorkspaceUpdate update{true, false, 0, 0};
    // Sent last, when the area's geometry and the new values are both in place.
    DEProcessMessage(mData.document, id::update_workspace_layout, &update);
}

void Tivra3Document::toolActivated(void* tool)
{
    if (!tool || !mData.toolbar)
        return;
    // Only a tool that the bar already has as current is reported to the document. Another one is
    // made current and the call ends, leaving the report to a later call with the same tool.
    if (mData.toolbar->current() != tool) {
        mData.toolbar->setCurrent(tool);
        return;
    }
    if (mData.area)
        mData.area->setFocusProxy(nullptr);
    if (mData.document)
        DEProcessMessage(mData.document, id::notify_tool_activated, tool);
}

bool Tivra3Document::eventFilter(QObject* watched, QEvent* event)
{
    // Focus arriving at the parent, the area or one of the area's child widgets activates the
    // document. False lets the widget still handle the event.
    if (event->type() == QEvent::FocusIn) {
        activate();
        return false;
    }
    if (watched != mData.area)
        return false;
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // A child can be announced before its constructor has finished, so only the widget flag is
        // tested, not its actual class. The filter makes focus on the child count as focus on the
        // document.
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    // Arrow keys move through the tool bar and are swallowed with true; without a tool bar they
    // reach the area as usual.
    if (event->type() == QEvent::KeyPress && mData.toolbar) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            mData.toolbar->navigateLeft();
            return true;
        case Qt::Key_Up:
            mData.toolbar->navigateUp();
            return true;
        case Qt::Key_Right:
            mData.toolbar->navigateRight();
            return true;
        case Qt::Key_Down:
            mData.toolbar->navigateDown();
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace tivra
