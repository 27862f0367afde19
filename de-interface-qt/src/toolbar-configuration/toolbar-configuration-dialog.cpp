/*
 * Lets the user rearrange a document's toolbar by dragging cells in a painted area, then writes
 * the result back as new toolbar objects. A toolMenu stands for a toolset and a toolItem for a
 * tool; items move between the edited menus and the menu of hidden tools. A run_modal_dialog
 * message reads the cell size, builds and lays out the menus and shows the dialog. The event
 * filter turns mouse events into hover, drag and drop state in the menus' flags, which painting
 * reads. Until the dialog is accepted only these menus change; applyChanges then replaces the
 * document's toolbar.
 */
#include "toolbar-configuration/toolbar-configuration-dialog.h"

#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/members.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"
#include "de/de-records.h"
#include "de/de-streams.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace deqt {

namespace {

// Passed to the registration below. process sends on to it the messages it doesn't handle, so the
// class must be registered before a dialog gets any.
DEMessageProc baseProc = nullptr;

// The storage registered for this class in the engine object; deClassProc reaches it by the class
// id.
struct DialogRep {
    ToolbarConfigurationDialog* dialog;
    QWidget* top;
};

// The number of rows the layout tries first; updateMenus counts down from it to 1.
constexpr int kMaxRows = 11;
constexpr int kX0 = 13;
constexpr int kY0 = 5;
constexpr int kDividerWidth = 7;
// The editing area ends this far below its lowest cell and right of its rightmost one.
constexpr int kAreaBottomMargin = 6;
constexpr int kAreaRightMargin = 12;
// Right of the edited toolbar: the divider, then the separator source, then the hidden tools.
constexpr int kDividerFromEdited = 12;
constexpr int kSeparatorSourceFromEdited = 31;
constexpr int kHiddenToolsFromSeparatorSource = kDividerWidth + 12;
// 31 + 19 = 50 from the right edge of the edited toolbar to the first hidden tool.
constexpr int kHiddenToolsFromEdited = kSeparatorSourceFromEdited + kHiddenToolsFromSeparatorSource;
constexpr int kToolTipDelayMs = 300;
// A drag whose pointer comes this close to an edge of the visible part of the editing area, or
// goes past it, scrolls the area by a step at each interval.
constexpr int kScrollEdge = 24;
constexpr int kScrollStep = 16;
constexpr int kScrollIntervalMs = 40;
constexpr int kDefaultBitmapSize = 48;
constexpr QColor kAreaColor(255, 255, 255);
constexpr QColor kHoverColor(255, 255, 255);
constexpr QColor kDragSourceColor(225, 225, 255);
constexpr QColor kCellColor(240, 240, 240);
constexpr QColor kDarkFrame(160, 160, 160);
constexpr QColor kLightFrame(230, 230, 230);
constexpr QColor kDividerColor(240, 240, 240);
constexpr QColor kOutlineColor(150, 150, 150);

// A null owner or a key whose index is 0 gives null, the same answer as a member that isn't there,
// so callers test only the result.
sDEObject* memberNamed(sDEObject* owner, const wchar_t* key)
{
    const int keyId = DEGetStringIndex(key, 0);
    return owner && keyId != 0 ? DEGetMemberByID(owner, keyId) : nullptr;
}

// The elements of an attribute that are of the class; a missing one is reported with nullText.
std::vector<sDEObject*> elementsOf(sDEObject* object, int attributeId, int classId, const char* nullText)
{
    std::vector<sDEObject*> found;
    for (int i = 0, n = DEGetAttributeSize(object, attributeId); i < n; ++i) {
        sDEObject* element = DEGetAttributeElement(object, attributeId, i);
        // A null element passes this test so that the check below can report it; an element of
        // another class is dropped without a report.
        if (element && DEIsA(element, classId) <= 0)
            continue;
        if (DEFailsHere(element != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, nullText) != 0)
            continue;
        found.push_back(element);
    }
    return found;
}

std::vector<sDEObject*> toolsetsOf(sDEObject* toolbar)
{
    return elementsOf(toolbar, id::toolsets, id::toolset, "toolset!=0");
}

std::vector<sDEObject*> toolsOf(sDEObject* toolset)
{
    return elementsOf(toolset, id::tools, id::tool, "tool!=0");
}

bool isDocument(sDEObject* object)
{
    return object && DEIsA(object, id::document) > 0;
}

// The right edge of a menu laid out and of its items.
int rightEdge(const toolMenu* menu)
{
    // Items can lie outside their menu's own cell, so their right edges are compared as well.
    int right = menu->x + menu->width;
    for (int j = 0; j < menu->nItems; ++j)
        if (const toolItem* item = menu->items[j])
            right = std::max(right, item->x + item->width);
    return right;
}

// Replaces the hover and drop bits as a group and leaves the bits outside that mask as they were.
void setFlags(int& flags, int lowBits)
{
    flags = (flags & ~kHoverAndDrop) | lowBits;
}

} // namespace

bool registerToolbarConfigurationDialogClass()
{
    return ToolbarConfigurationDialog::registerDEClass();
}

bool ToolbarConfigurationDialog::registerDEClass()
{
    return de::registerClassOnBase(id::toolbar_configuration_dialog, id::window, sizeof(DialogRep), deClassProc,
                                   baseProc, DQ_SOURCE, __LINE__);
}

int ToolbarConfigurationDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    // Makes the widget for a new engine object. Without a parent widget it returns null before
    // anything is allocated.
    auto make = [object](void* creation, QWidget** widget) -> ToolbarConfigurationDialog* {
        QWidget* parent = nullptr;
        if (!dialogParent(creation, &parent, DQ_SOURCE))
            return nullptr;
        auto* dialog = new ToolbarConfigurationDialog(object, parent);
        static_cast<DialogRep*>(DEGetRep(object, id::toolbar_configuration_dialog))->top = parent;
        *widget = dialog;
        return dialog;
    };
    return peerClassProc<ToolbarConfigurationDialog>(object, id::toolbar_configuration_dialog, messageId, data, make,
                                                     "aw != 0");
}

// The empty name makes the form use its default object name. No menus are built here, since the
// document isn't known until runModalDialog.
ToolbarConfigurationDialog::ToolbarConfigurationDialog(sDEObject* object, QWidget* parent)
    : ToolbarConfigurationDialogUI(parent, QString(), true, modalDialogFlags())
    , engineObject(object)
    , document(nullptr)
    , nShownToolsMenus(0)
    , shownToolsMenus(nullptr)
    , hiddenToolsMenu(nullptr)
    , hiddenSeparatorMenu(nullptr)
    , hoverMenu(nullptr)
    , hoverItem(nullptr)
    , dragMenu(nullptr)
    , dragItem(nullptr)
    , pointerX(0)
    , pointerY(0)
    , grabX(0)
    , grabY(0)
    , dividerX(0)
    , maxWidth(0)
    , maxHeight(0)
    , cellWidth(kDefaultBitmapSize)
    , cellHeight(kDefaultBitmapSize * 3 / 4)
    , toolTipSet(false)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The limits are 95% of the usable screen in whole pixels. QRect's right is left + width -
        // 1, so a width of 1920 gives 1919 * 95 / 100 = 1823.
        const QRect area = screen->availableGeometry();
        maxWidth = (area.right() - area.left()) * 95 / 100;
        maxHeight = (area.bottom() - area.top()) * 95 / 100;
    }
    // The area is a plain widget: its painting and mouse handling are done in eventFilter. Mouse
    // tracking makes moves arrive with no button held, which hovering needs.
    drawingArea->installEventFilter(this);
    drawingArea->setMouseTracking(true);
    QPalette palette = drawingArea->palette();
    palette.setColor(QPalette::Window, kAreaColor);
    drawingArea->setPalette(palette);
    drawingArea->setAutoFillBackground(true);
    // The form holds the label at a height of 50, so it becomes 55 here. updateMenus counts this
    // through the form's minimum size.
    helpText->setFixedHeight(helpText->height() + 5);

    connect(buttonReset, &QPushButton::clicked, this, &ToolbarConfigurationDialog::resetToFull);
    connect(buttonRestore, &QPushButton::clicked, this, &ToolbarConfigurationDialog::resetToEmbedded);
    buttonOk->setDefault(true);
    buttonOk->setFocus();
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);

    // The tip appears only after the pointer's target has stayed the same for the delay. Its text
    // and place are read when the timer fires, so they are the latest ones.
    mToolTipTimer.setSingleShot(true);
    mToolTipTimer.setInterval(kToolTipDelayMs);
    connect(&mToolTipTimer, &QTimer::timeout, this, [this] {
        if (toolTipSet)
            QToolTip::showText(drawingArea->mapToGlobal(mLastPointer), mToolTipText, drawingArea);
    });
    // Runs once per start: scrollWhileDragging starts it again after a step that moved the area,
    // and so the scrolling ends by itself at the limit.
    mScrollTimer.setSingleShot(true);
    mScrollTimer.setInterval(kScrollIntervalMs);
    connect(&mScrollTimer, &QTimer::timeout, this, &ToolbarConfigurationDialog::scrollWhileDragging);
}

ToolbarConfigurationDialog::~ToolbarConfigurationDialog()
{
    cleanup();
    engineObject = nullptr;
    document = nullptr;
    if (toolTipSet)
        QToolTip::hideText();
}

// Handles the one message that opens the dialog and leaves the rest to the base class's procedure.
int ToolbarConfigurationDialog::process(int messageId, void* data)
{
    if (messageId == id::run_modal_dialog)
        return runModalDialog(static_cast<sDEObject*>(data));
    return baseProc(engineObject, messageId, data);
}

// The setting gives a picture's width; its height is three quarters of that, and each gets 2 more
// for the cell. A size of 32 gives cells of 34 x 26. A setting that is missing, unreadable or not
// positive leaves the default 48, thus 50 x 38.
void ToolbarConfigurationDialog::readCellSize()
{
    int size = kDefaultBitmapSize;
    DESettingsStringData query{L"app_settings/bitmaps_size", nullptr};
    int parsed = 0;
    if (DEProcessMessage(DEGetTopOwner(document), id::get_settings_string_value, &query) == 1 && query.value
        && DEParseInt(query.value, nullptr, &parsed) == 1 && parsed > 0)
        size = parsed;
    cellWidth = size + 2;
    cellHeight = size * 3 / 4 + 2;
}

// Returns 1 whether the user accepts or cancels, and -1 when there is no document or the menus
// can't be built. The cell size must be read before initialize, which lays the menus out with it.
int ToolbarConfigurationDialog::runModalDialog(sDEObject* doc)
{
    if (DQ_FAILS(doc != nullptr, "doc!=0"))
        return -1;
    document = doc;
    readCellSize();
    if (DQ_FAILS(initialize(false) != 0, "b"))
        return -1;
    const bool accepted = exec() == QDialog::Accepted;
    // Sent after OK and Cancel alike, before any change is written.
    DEProcessMessage(engineObject, id::save_window_info, DEGetTopOwner(engineObject));
    if (accepted)
        applyChanges();
    return 1;
}

// Finds the toolbar that offers the whole choice of tools. The application's reference to a
// default toolbar comes first; if it is missing or names nothing, the 3D geometry toolbar is
// taken.
sDEObject* ToolbarConfigurationDialog::getFullToolbar()
{
    if (!isDocument(document))
        return nullptr;
    sDEObject* top = DEGetTopOwner(document);
    if (sDEObject* reference = memberNamed(top, L"default_document_toolbar")) {
        sDEObject* fullToolbar = DEDereference(reference);
        if (!DQ_FAILS(fullToolbar != nullptr, "fullToolbar!=0"))
            return fullToolbar;
    }
    sDEObject* fullToolbar = memberNamed(top, L"3d_geometry_toolbar");
    if (DQ_FAILS(fullToolbar != nullptr, "fullToolbar!=0"))
        return nullptr;
    return fullToolbar;
}

// Looks for the document's own toolbar in three steps: the embedded one, the one its reference
// names, then the first toolbar among its members that isn't the full one and has toolsets. Null
// means that there is none, and initialize then shows the full toolbar.
sDEObject* ToolbarConfigurationDialog::getEmbeddedToolbar()
{
    if (!isDocument(document))
        return nullptr;
    if (sDEObject* embedded = memberNamed(document, L"embedded_toolbar"))
        return embedded;
    // A reference that names nothing gives the application's toolbar, as the document does.
    if (sDEObject* named = DEDereference(memberNamed(document, L"document_toolbar")))
        return named;
    sDEObject* full = getFullToolbar();
    std::vector<sDEObject*> toolbars;
    DEObjectStreamToVector toToolbars(toolbars);
    sDEObjectStream stream = toToolbars.stream();
    DEGetMembersMatchingClass(document, id::toolbar, &stream);
    for (sDEObject* toolbar : toolbars) {
        if (toolbar == full)
            continue;
        const int n = DEGetAttributeSize(toolbar, id::toolsets);
        if (!DQ_FAILS(n > 0, "n>0"))
            return toolbar;
    }
    return nullptr;
}

// The tool is asked for its information before an item is made, so a tool that fails leaves no
// half-filled item in the menu. The new item belongs to the hidden menu until it is moved.
toolItem* ToolbarConfigurationDialog::appendHiddenTool(sDEObject* tool, sDEObject* separatorTool)
{
    DEToolInfo info{};
    if (DQ_FAILS(DEProcessMessage(tool, id::get_tool_info, &info) >= 0, "status >= 0"))
        return nullptr;
    toolItem* item = addItem(nullptr, &hiddenToolsMenu->nItems, &hiddenToolsMenu->items, nullptr, nullptr);
    if (!item)
        return nullptr;
    item->tool = tool;
    item->isSeparator = tool == separatorTool ? 1 : 0;
    item->caption = info.text;
    item->bitmap = info.picture;
    return item;
}

void ToolbarConfigurationDialog::fillHiddenTools(sDEObject* fullToolbar, sDEObject* separatorTool,
                                                 sDEObject* separatorToolset)
{
    for (sDEObject* toolset : toolsetsOf(fullToolbar)) {
        if (toolset == separatorToolset)
            continue;
        const std::vector<sDEObject*> tools = toolsOf(toolset);
        if (DQ_FAILS(!tools.empty(), "nTools>0"))
            continue;
        // An ordinary tool is listed once however often the toolbar holds it. The separator tool
        // is added at every occurrence, which gives showToolbar a stock to take from; layOutMenus
        // later brings the rest down to one.
        for (sDEObject* tool : tools)
            if (tool == separatorTool || !findItemFromTool(tool, 1, &hiddenToolsMenu))
                appendHiddenTool(tool, separatorTool);
    }
}

// Moves the toolbar's tools out of the hidden menu into one new menu per toolset, so hidden and
// shown tools don't overlap. If the hidden menu holds arrow, line and circle and a toolset has
// circle and text, circle is moved, text is first created as hidden and then moved, and arrow and
// line stay hidden.
void ToolbarConfigurationDialog::showToolbar(sDEObject* toolbar, sDEObject* separatorTool, sDEObject* separatorToolset)
{
    for (sDEObject* toolset : toolsetsOf(toolbar)) {
        if (toolset == separatorToolset) {
            // A separator toolset becomes a flagged menu that gets no items.
            if (toolMenu* menu = addMenu(nullptr, &nShownToolsMenus, &shownToolsMenus, nullptr, nullptr))
                menu->isSeparator = 1;
            continue;
        }
        toolMenu* menu = nullptr;
        for (sDEObject* tool : toolsOf(toolset)) {
            toolItem* item = findItemFromTool(tool, 1, &hiddenToolsMenu);
            if (!item)
                item = appendHiddenTool(tool, separatorTool);
            if (!item)
                continue;
            // The menu is made when the first usable tool turns up, so a toolset without one
            // leaves no empty menu.
            if (!menu && !(menu = addMenu(nullptr, &nShownToolsMenus, &shownToolsMenus, nullptr, nullptr)))
                return;
            // The item is taken out of one array before it enters the other, so that only one menu
            // owns it.
            removeItem(item, &hiddenToolsMenu->nItems, &hiddenToolsMenu->items);
            addItem(item, &menu->nItems, &menu->items, nullptr, nullptr);
        }
    }
}

// Builds the menus anew, from the full toolbar if asked or if the document has none of its own.
// The hidden menu must be filled before showToolbar takes items from it. Returns 0 without a
// document or without a usable full toolbar.
int ToolbarConfigurationDialog::initialize(bool full)
{
    cleanup();
    if (!engineObject || !isDocument(document))
        return 0;
    sDEObject* separatorTool = memberUpward(engineObject, L"separator_tool");
    sDEObject* separatorToolset = memberUpward(engineObject, L"separator_toolset");
    sDEObject* fullToolbar = getFullToolbar();
    if (DQ_FAILS(fullToolbar != nullptr, "fullToolbar!=0")
        || DQ_FAILS(DEGetAttributeSize(fullToolbar, id::toolsets) > 0, "nToolsets>0"))
        return 0;
    hiddenSeparatorMenu = newMenu();
    if (DQ_FAILS(hiddenSeparatorMenu != nullptr, "hiddenSeparatorMenu!=0"))
        return 0;
    hiddenSeparatorMenu->isSeparator = 1;
    hiddenToolsMenu = newMenu();
    if (DQ_FAILS(hiddenToolsMenu != nullptr, "hiddenToolsMenu!=0"))
        return 0;
    fillHiddenTools(fullToolbar, separatorTool, separatorToolset);
    sDEObject* embedded = full ? nullptr : getEmbeddedToolbar();
    sDEObject* toolbar = embedded ? embedded : fullToolbar;
    showToolbar(toolbar, separatorTool, separatorToolset);
    // This gets the count and the array by address and may change both, so the layout has to come
    // after it.
    cleanupMenus(&nShownToolsMenus, &shownToolsMenus, false);
    updateMenus();
    return 1;
}

// Leaves the menu with a single separator item, freshly made. Each call destroys the earlier ones,
// and layOutMenus calls this on every pass, so no hover or drag pointer to a hidden separator may
// be kept across a layout. Without a separator tool the menu stays as it is and the result is 0.
int ToolbarConfigurationDialog::forceSeparatorItemInMenu(toolMenu* menu)
{
    sDEObject* separatorTool = memberUpward(engineObject, L"separator_tool");
    if (!menu || !separatorTool)
        return 0;
    DEToolInfo info{};
    if (DQ_FAILS(DEProcessMessage(separatorTool, id::get_tool_info, &info) >= 0, "status>=0"))
        return 0;
    toolItem* newItem = addItem(nullptr, &menu->nItems, &menu->items, menu->nItems > 0 ? menu->items[0] : nullptr,
                                nullptr);
    if (DQ_FAILS(newItem != nullptr, "newItem!=0"))
        return 0;
    newItem->tool = separatorTool;
    newItem->isSeparator = 1;
    newItem->caption = info.text;
    newItem->bitmap = info.picture;
    // The surplus items are collected first, because removing them changes the array being
    // searched.
    std::vector<toolItem*> others;
    for (int j = 0; j < menu->nItems; ++j)
        if (menu->items[j] && menu->items[j] != newItem && menu->items[j]->isSeparator)
            others.push_back(menu->items[j]);
    for (toolItem* other : others) {
        const int r = removeItem(other, &menu->nItems, &menu->items);
        // An item that couldn't be removed is not destroyed, since the menu may still point to it.
        if (DQ_FAILS(r == 1, "r==1"))
            continue;
        destroyItem(&other);
    }
    return 1;
}

// Gives every menu and item its position for one choice of row count and wrapping, and returns the
// extent they cover. The positions are stored in the menus themselves, so the last call decides
// what is drawn and hit.
ToolbarConfigurationDialog::Extent ToolbarConfigurationDialog::layOutMenus(int maxRows, bool wrap)
{
    const int w = cellWidth;
    const int h = cellHeight;
    if (hiddenToolsMenu)
        forceSeparatorItemInMenu(hiddenToolsMenu);
    // Wrapped, the edited toolbar's bands leave the hidden tools' columns the rest of the width.
    int maxRight = 0;
    if (wrap) {
        int hiddenWidth = 0;
        if (hiddenToolsMenu) {
            // A trial layout at x = 0, where the right edge equals the width. The final position
            // depends on the edited toolbar and is set further down.
            buildMenusGeometry(maxRows, 1, &hiddenToolsMenu, 0, kY0, w, h, 0);
            hiddenWidth = rightEdge(hiddenToolsMenu);
        }
        // With a limit of 1823 and hidden tools 200 wide, the bands may reach to 1823 - 12 - 50 -
        // 200 = 1561. The floor of 1 matters because 0 is what the unwrapped layout passes.
        maxRight = std::max(maxWidth - kAreaRightMargin - kHiddenToolsFromEdited - hiddenWidth, 1);
    }
    buildMenusGeometry(maxRows, nShownToolsMenus, shownToolsMenus, kX0, kY0, w, h, maxRight);
    int right = kX0;
    Extent extent;
    // Takes a menu into the extent. Only the edited menus move the divider; the hidden tools,
    // which lie beyond it, count for the bottom alone here and for the right edge at the end.
    auto extend = [&](const toolMenu* menu, bool countsForDivider) {
        extent.anyMenu = true;
        if (countsForDivider)
            right = std::max(right, menu->x + menu->width);
        extent.bottom = std::max(extent.bottom, menu->y + menu->height);
        for (int j = 0; j < menu->nItems; ++j)
            if (const toolItem* item = menu->items[j]) {
                if (countsForDivider && j == menu->nItems - 1)
                    right = std::max(right, item->x + item->width);
                extent.bottom = std::max(extent.bottom, item->y + item->height);
            }
    };
    for (int i = 0; i < nShownToolsMenus; ++i)
        if (shownToolsMenus[i])
            extend(shownToolsMenus[i], true);
    // The starting place when no edited menu is left. Otherwise a right edge of 213 puts the
    // divider at 225, the separator source at 244 and the hidden tools at 263.
    int x = 32;
    dividerX = kX0;
    if (nShownToolsMenus > 0) {
        dividerX = right + kDividerFromEdited;
        x = right + kSeparatorSourceFromEdited;
    }
    if (hiddenSeparatorMenu)
        buildMenusGeometry(maxRows, 1, &hiddenSeparatorMenu, x, kY0, w, h, 0);
    if (hiddenToolsMenu) {
        buildMenusGeometry(maxRows, 1, &hiddenToolsMenu, x + kHiddenToolsFromSeparatorSource, kY0, w, h, 0);
        extend(hiddenToolsMenu, false);
    }
    // The area grows to hold every region: the largest right and bottom edges.
    for (int i = 0; i < nShownToolsMenus; ++i)
        if (shownToolsMenus[i])
            extent.right = std::max(extent.right, rightEdge(shownToolsMenus[i]));
    if (hiddenToolsMenu)
        extent.right = std::max(extent.right, rightEdge(hiddenToolsMenu));
    return extent;
}

void ToolbarConfigurationDialog::updateMenus()
{
    // The whole window stays within the screen's limits, its buttons included: what the window
    // holds besides the editing area is taken from the limit. The edited toolbar wraps into bands
    // within the width, its columns shortened as far as the height needs; where no such layout
    // fits, it stands in one band, shortened the same way, and the area scrolls what the window
    // cannot hold, so that every tool and every toolset stays within reach.
    // The form's sizes, its help text's height among them, are taken in once the layout is
    // brought up to date.
    layout()->activate();
    // The hint includes the view's present minimum, so the difference is what the margins, help
    // line and buttons take, whatever an earlier layout set. A hint of 460 with a view minimum of
    // 300 leaves 160; under a height limit of 987 the room is then 827.
    const int around = minimumSizeHint().height() - drawingScroll->minimumHeight();
    const int room = std::max(maxHeight - around, 0);
    const int bar = drawingScroll->horizontalScrollBar()->sizeHint().height();
    const auto whole = [](const Extent& e) {
        // The area is at least 500 wide: a right edge of 300 would give only 312.
        return QSize(std::max(e.right + kAreaRightMargin, 500), e.bottom + kAreaBottomMargin);
    };
    // The height the area takes in the window, with the bar that scrolls it across.
    const auto heightShown = [&](const Extent& e) {
        const QSize size = whole(e);
        return size.height() + (size.width() > maxWidth ? bar : 0);
    };
    Extent extent;
    bool fits = false;
    // Tries 11 rows down to 1 wrapped, then the same in one band, where width no longer counts.
    // Both loops stop laying out at the first fit, because a further call would overwrite the
    // positions. If nothing fits, the last try, one band with one row, stands.
    for (const bool wrap : {true, false})
        for (int rows = kMaxRows; rows > 0 && !fits; --rows) {
            extent = layOutMenus(rows, wrap);
            fits = heightShown(extent) <= room && (!wrap || whole(extent).width() <= maxWidth);
        }
    if (!extent.anyMenu)
        return;
    drawingArea->setMinimumSize(whole(extent));
    // The area keeps its whole size and only the view is capped. An area of 2000 x 400 under
    // limits of 1823 x 827, with a bar 15 high, gives a view of 1823 x 415.
    drawingScroll->setMinimumSize(std::min(whole(extent).width(), maxWidth), std::min(heightShown(extent), room));
}

// Draws one cell, with or without a picture. The offset is null for a cell in its place and is
// used to draw a dragged one at the pointer.
void ToolbarConfigurationDialog::drawBitmap(QPainter& painter, const QPoint* offset, sDEObject* bitmap, int flags,
                                            int x, int y, int w, int h)
{
    if (offset) {
        x += offset->x();
        y += offset->y();
    }
    // Hover wins over drag source when both bits are set.
    const QColor background = (flags & kHover) ? kHoverColor : (flags & kDragSource) ? kDragSourceColor : kCellColor;
    painter.fillRect(x, y, w, h, background);
    if (bitmap) {
        const QIcon icon = getIcon(bitmap, nullptr);
        const QList<QSize> sizes = icon.availableSizes();
        if (!sizes.isEmpty())
            painter.drawPixmap(x, y, icon.pixmap(sizes.first()));
    }
    // Swapping the two frame colours makes a hovered or dragged cell look pressed in.
    const bool sunken = flags & (kHover | kDragSource);
    const QColor topLeft = sunken ? kDarkFrame : kLightFrame;
    const QColor bottomRight = sunken ? kLightFrame : kDarkFrame;
    painter.setPen(QPen(topLeft, 2));
    painter.drawLine(x, y, x + w, y);
    painter.drawLine(x, y, x, y + h);
    painter.setPen(QPen(bottomRight, 2));
    painter.drawLine(x, y + h, x + w, y + h);
    painter.drawLine(x + w, y, x + w, y + h);

    // Each drop mark is a bar beside the cell with a short piece at both ends. For a cell at (100,
    // 50) of 50 x 38, the left mark's bar starts at x = 92 and its end pieces at x = 89, at y = 48
    // and y = 88.
    const struct {
        int bit;
        QRect bar, first, second;
    } marks[] = {
        {kDropTop, {x, y - 4, w, 3}, {x - 2, y - 6, 2, 7}, {x + w, y - 6, 2, 7}},
        {kDropBottom, {x, y + h, w, 4}, {x - 2, y + h - 2, 2, 7}, {x + w, y + h - 2, 2, 7}},
        {kDropLeft, {x - 8, y, 4, h}, {x - 11, y - 2, 10, 2}, {x - 11, y + h, 10, 2}},
        {kDropRight, {x + w + 4, y, 4, h}, {x + w + 1, y - 2, 10, 2}, {x + w + 1, y + h, 10, 2}},
    };
    for (const auto& mark : marks)
        if (flags & mark.bit)
            for (const QRect& r : {mark.bar, mark.first, mark.second})
                painter.fillRect(r, Qt::black);
}

void ToolbarConfigurationDialog::drawItems(QPainter& painter, const QPoint* offset, int flags, int count,
                                           toolItem** items)
{
    for (int j = 0; j < count; ++j)
        if (const toolItem* item = items[j])
            drawBitmap(painter, offset, item->bitmap, flags | item->flags, item->x, item->y, item->width, item->height);
}

void ToolbarConfigurationDialog::drawMenus(QPainter& painter, const QPoint* offset, int flags, int count,
                                           toolMenu** menus)
{
    sDEObject* popupArrow = memberUpward(document, L"popup_arrow_bitmap");
    for (int i = 0; i < count; ++i) {
        const toolMenu* menu = menus[i];
        if (!menu)
            continue;
        // A menu without items, such as a separator, gets an empty cell with no arrow.
        drawBitmap(painter, offset, menu->nItems > 0 ? popupArrow : nullptr, flags | menu->flags, menu->x, menu->y,
                   menu->width, menu->height);
        // Hovering over a menu lights its items too, while its drop marks and drag colour stay on
        // its own cell.
        drawItems(painter, offset, flags | (menu->flags & kHover), menu->nItems, menu->items);
    }
}

// Draws what is dragged a second time, at the pointer less the grab distance. A menu at x = 13
// with the pointer at 200 and a grab of 2 gets an offset of 185 and appears at 198. Its flags are
// set to hover for this drawing only, then restored so that the cell left in place keeps its drag
// colour.
void ToolbarConfigurationDialog::drawDragGhost(QPainter& painter)
{
    if (dragMenu) {
        const QPoint offset(pointerX - dragMenu->x - grabX, pointerY - dragMenu->y - grabY);
        const int saved = dragMenu->flags;
        dragMenu->flags = kHover;
        drawMenus(painter, &offset, 0, 1, &dragMenu);
        dragMenu->flags = saved;
    } else if (dragItem) {
        const QPoint offset(pointerX - dragItem->x - grabX, pointerY - dragItem->y - grabY);
        const int saved = dragItem->flags;
        dragItem->flags = kHover;
        drawItems(painter, &offset, 0, 1, &dragItem);
        dragItem->flags = saved;
    }
}

// Paints the whole area into a pixmap, which the paint event copies to the screen. Later steps
// cover earlier ones: the trash can lies under the cells, and the dragged cell is drawn last, on
// top of everything.
void ToolbarConfigurationDialog::updateContent()
{
    const QSize size = drawingArea->size();
    if (mContent.size() != size)
        mContent = QPixmap(size);
    mContent.fill(kAreaColor);
    {
        QPainter painter(&mContent);
        const int width = size.width();
        const int height = size.height();
        if (sDEObject* trashcan = memberUpward(DEGetOwner(document), L"trashcan_bitmap")) {
            const QPixmap picture = convertDEBitmapToPixmap(trashcan);
            const int x = width - 1 - picture.width() - 4;
            painter.drawPixmap(x, height - 1 - picture.height() - 4, picture);
            // In a narrow area the trash can would reach across the divider, so the part to its
            // left is painted over. With x = 220 and the divider at 225, the strip covers 219 to
            // 226, and the divider is drawn over its end.
            if (x < dividerX + kDividerWidth)
                painter.fillRect(x - 1, 0, dividerX - x + 3, height, kAreaColor);
        }
        drawMenus(painter, nullptr, 0, nShownToolsMenus, shownToolsMenus);
        if (hiddenSeparatorMenu)
            drawMenus(painter, nullptr, 0, 1, &hiddenSeparatorMenu);
        if (hiddenToolsMenu)
            drawMenus(painter, nullptr, 0, 1, &hiddenToolsMenu);
        painter.fillRect(dividerX, 0, kDividerWidth, height, kDividerColor);
        painter.setPen(kOutlineColor);
        painter.drawRect(0, 0, dividerX + 1, height);
        painter.drawRect(dividerX + kDividerWidth, 0, width - dividerX - kDividerWidth, height);
        drawDragGhost(painter);
    }
    // Without a toolbar there is nothing to compare: the button stays offered, unreported.
    sDEObject* embedded = getEmbeddedToolbar();
    sDEObject* full = getFullToolbar();
    // Done at every paint, so the two buttons follow each drop: each is enabled only while it
    // would change something.
    buttonRestore->setEnabled(!embedded || !isSameAsEditedToolbar(embedded));
    buttonReset->setEnabled(!full || !isSameAsEditedToolbar(full));
}

// Compares position by position: the same number of toolsets, separators in the same places, and
// the same tool objects in the same order. Arrow, line and line, arrow therefore differ. A null or
// empty toolset in the toolbar also gives 0.
int ToolbarConfigurationDialog::isSameAsEditedToolbar(sDEObject* toolbar)
{
    if (DQ_FAILS(toolbar != nullptr, "toolbar!=0"))
        return 0;
    const int nToolsets = DEGetAttributeSize(toolbar, id::toolsets);
    if (DQ_FAILS(nToolsets > 0, "nToolsets>0") || nToolsets != nShownToolsMenus || !shownToolsMenus)
        return 0;
    sDEObject* separatorToolset = memberUpward(engineObject, L"separator_toolset");
    for (int i = 0; i < nToolsets; ++i) {
        sDEObject* toolset = DEGetAttributeElement(toolbar, id::toolsets, i);
        const toolMenu* menu = shownToolsMenus[i];
        if (!toolset || !menu)
            return 0;
        // Separators match by kind alone; their tools are not compared.
        if (toolset == separatorToolset) {
            if (!menu->isSeparator)
                return 0;
            continue;
        }
        const int nTools = DEGetAttributeSize(toolset, id::tools);
        if (DQ_FAILS(nTools > 0, "nTools>0") || menu->isSeparator || nTools != menu->nItems)
            return 0;
        for (int j = 0; j < nTools; ++j) {
            sDEObject* tool = DEGetAttributeElement(toolset, id::tools, j);
            if (!tool || !menu->items[j] || menu->items[j]->tool != tool)
                return 0;
        }
    }
    return 1;
}

// Makes one toolset per edited menu, in order, without an owner yet. Two menus with a separator
// between them give three entries, the middle one being the shared separator toolset, which may
// appear several times. On false the list still holds what was made, so that the caller can
// destroy it.
bool ToolbarConfigurationDialog::writeToolsets(sDEObject* separatorToolset, std::vector<sDEObject*>& toolsets)
{
    for (int i = 0; i < nShownToolsMenus; ++i) {
        const toolMenu* menu = shownToolsMenus[i];
        if (!menu)
            continue;
        if (menu->isSeparator) {
            if (separatorToolset) {
                DEClearAttribute(separatorToolset, id::tools);
                toolsets.push_back(separatorToolset);
            }
            continue;
        }
        std::vector<sDEObject*> tools;
        for (int j = 0; j < menu->nItems; ++j)
            if (menu->items[j] && menu->items[j]->tool)
                tools.push_back(menu->items[j]->tool);
        // A menu without tools writes nothing, so the list can end up empty; the caller checks for
        // that.
        if (tools.empty())
            continue;
        sDEObject* toolset = DECreateObject(id::toolset, nullptr, nullptr);
        if (DQ_FAILS(toolset != nullptr, "toolsets[nToolsets]!=0"))
            return false;
        toolsets.push_back(toolset);
        DESetAttribute(toolset, id::tools, int(tools.size()), tools.data());
    }
    return true;
}

// Writes the edited toolbar into the document in two stages. Everything new is made first, and
// until that has succeeded the old toolbars stay, so a failure can be undone. Only then are the
// old objects destroyed, the new ones given to the document and the document told. Returns 1 only
// when all of it was done.
int ToolbarConfigurationDialog::applyChanges()
{
    if (!engineObject || !isDocument(document))
        return 0;
    cleanupMenus(&nShownToolsMenus, &shownToolsMenus, true);
    if (DQ_FAILS(nShownToolsMenus > 0, "nShownToolsMenus>0") || DQ_FAILS(shownToolsMenus != nullptr, "shownToolsMenus!=0"))
        return 0;
    sDEObject* top = DEGetTopOwner(document);
    sDEObject* arrowTool = DEGetMemberByID(top, id::arrow_tool);
    // The arrow tool can't be left out: if the user hid it, it goes back into the first menu.
    if (toolItem* arrow = findItemFromTool(arrowTool, 1, &hiddenToolsMenu)) {
        toolMenu* first = shownToolsMenus[0];
        removeItem(arrow, &hiddenToolsMenu->nItems, &hiddenToolsMenu->items);
        addItem(arrow, &first->nItems, &first->items, first->nItems > 0 ? first->items[0] : nullptr, nullptr);
    }
    sDEObject* separatorToolset = memberUpward(top, L"separator_toolset");

    sDEObject* reference = memberNamed(document, L"document_toolbar");
    sDEObject* madeReference = nullptr;
    // A missing reference is reported and then created. madeReference remembers this, so that a
    // failure removes the new reference but never one the document already had.
    if (DQ_FAILS(reference != nullptr, "docToolbarRef!=0")) {
        madeReference = reference = DECreateObject(de::id::reference, document, nullptr);
        if (!reference)
            return 0;
        DEAssignSpecificID(reference, DEGetStringIndex(L"document_toolbar", 1));
    }
    std::vector<sDEObject*> toolsets;
    sDEObject* toolbar = DECreateObject(id::toolbar, nullptr, nullptr);
    // Undoes what has been made so far. The separator toolset is shared and not made here, so it
    // is spared, as it is in the loops below.
    auto fail = [&] {
        for (sDEObject* toolset : toolsets)
            if (toolset != separatorToolset)
                DEDestroyObject(toolset);
        if (toolbar)
            DEDestroyObject(toolbar);
        if (madeReference)
            DEDestroyObject(madeReference);
        return 0;
    };
    if (DQ_FAILS(toolbar != nullptr, "toolbar!=0") || !writeToolsets(separatorToolset, toolsets)
        || DQ_FAILS(!toolsets.empty(), "nToolsets>0"))
        return fail();

    // The old objects are gathered before any is destroyed. The new toolbar and toolsets have no
    // owner yet and so are not among the document's members found here; giving them to the
    // document earlier would get them destroyed too.
    std::vector<sDEObject*> old;
    DEObjectStreamToVector toOld(old);
    sDEObjectStream stream = toOld.stream();
    DEGetMembersMatchingClass(document, id::toolbar, &stream);
    DEGetMembersMatchingClass(document, id::toolset, &stream);
    for (sDEObject* object : old)
        if (object != separatorToolset)
            DEDestroyObject(object);

    for (sDEObject* toolset : toolsets)
        if (toolset != separatorToolset) {
            DESetOwner(toolset, document);
            DEAssignID(toolset);
        }
    // The name is assigned after the old embedded toolbar is gone, so that it belongs to one
    // object only.
    DESetOwner(toolbar, document);
    DEAssignSpecificID(toolbar, DEGetStringIndex(L"embedded_toolbar", 1));
    DEClearAttribute(toolbar, id::toolsets);
    DESetAttribute(toolbar, id::toolsets, int(toolsets.size()), toolsets.data());
    DESetAttribute(reference, de::id::reference_target, 1, &toolbar);

    // The document is told only now that its reference names the finished toolbar. The arrow tool
    // is activated last, after the toolbar has been reloaded and set in the window.
    DEProcessMessage(document, id::reload_document_toolbar, nullptr);
    DEProcessMessage(document, id::set_window_toolbar, nullptr);
    DEProcessMessage(document, id::activate_tool, arrowTool);
    // The pointer itself is the flag.
    DEProcessMessage(document, id::set_document_dirty, reinterpret_cast<void*>(1));
    return 1;
}

// Destroys all menus and clears the hover and drag pointers, which point into them. initialize
// starts with it, so it also runs when nothing has been built.
void ToolbarConfigurationDialog::cleanup()
{
    for (int i = 0; i < nShownToolsMenus; ++i)
        destroyMenu(&shownToolsMenus[i]);
    std::free(shownToolsMenus);
    shownToolsMenus = nullptr;
    nShownToolsMenus = 0;
    destroyMenu(&hiddenToolsMenu);
    destroyMenu(&hiddenSeparatorMenu);
    hoverMenu = nullptr;
    hoverItem = nullptr;
    dragMenu = nullptr;
    dragItem = nullptr;
    pointerX = pointerY = 0;
    grabX = grabY = 0;
}

// Changes only the menus on screen; the document keeps its toolbar until OK.
void ToolbarConfigurationDialog::resetToFull()
{
    cleanup();
    initialize(true);
    drawingArea->update();
}

void ToolbarConfigurationDialog::resetToEmbedded()
{
    cleanup();
    initialize(false);
    drawingArea->update();
}

void ToolbarConfigurationDialog::languageChange()
{
    ToolbarConfigurationDialogUI::languageChange();
    drawingArea->update();
}

// --- The mouse and the keys on the editing area ---

void ToolbarConfigurationDialog::setHover(const DragTarget& target)
{
    hoverMenu = target.menu;
    hoverItem = target.item;
}

void ToolbarConfigurationDialog::areaLeft(AreaRequests& requests)
{
    if (hoverMenu)
        setFlags(hoverMenu->flags, 0);
    if (hoverItem)
        setFlags(hoverItem->flags, 0);
    // Must be worked out before the hover is cleared on the next line.
    requests.repaint = hoverMenu || hoverItem;
    setHover({});
    requests.toolTip = true;
}

// A drag starts from the cell already hovered over, not from a new search at the pointer. The
// hover is then cleared, so that the evaluation below looks for a drop target instead.
void ToolbarConfigurationDialog::areaPressed(QPoint position, AreaRequests& requests)
{
    if (hoverMenu || hoverItem) {
        pointerX = position.x();
        pointerY = position.y();
        dragMenu = hoverMenu;
        dragItem = hoverItem;
        int& flags = dragMenu ? dragMenu->flags : dragItem->flags;
        flags = (flags & ~kHoverAndDrop) | kDragSource;
        setHover({});
        // The dragged cell hangs with its top left corner 2 pixels left of and above the pointer.
        grabX = grabY = 2;
    }
    evaluatePointer(position, requests);
    requests.repaint = requests.toolTip = true;
}

// Ends a drag by dropping on the hovered target. The side to drop on is kept in the target's
// flags, so it is read before they are cleared. All hover and drag pointers are reset before the
// menus change, because the drop, cleanup and layout can leave them pointing at items that are
// gone.
void ToolbarConfigurationDialog::areaReleased(QPoint position, AreaRequests& requests)
{
    toolMenu* sourceMenu = dragMenu;
    toolItem* sourceItem = dragItem;
    DragTarget target = hover();
    if (hoverMenu) {
        target.side = hoverMenu->flags & kHoverAndDrop;
        setFlags(hoverMenu->flags, 0);
    } else if (hoverItem) {
        target.side = hoverItem->flags & kHoverAndDrop;
        setFlags(hoverItem->flags, 0);
    }
    if (sourceMenu)
        sourceMenu->flags &= ~kDragSource;
    if (sourceItem)
        sourceItem->flags &= ~kDragSource;
    setHover({});
    dragMenu = nullptr;
    dragItem = nullptr;
    pointerX = pointerY = grabX = grabY = 0;
    if (sourceMenu || sourceItem)
        dropOnTarget(regions(), sourceMenu, sourceItem, target);
    cleanupMenus(&nShownToolsMenus, &shownToolsMenus, false);
    updateMenus();
    // The cells have moved, so what lies under the pointer is looked up again, now with no drag
    // and no grab distance.
    evaluatePointer(position, requests);
    requests.repaint = requests.toolTip = true;
}

// Finds the cell under the pointer and moves the hover to it. In a drag the point tested is the
// dragged cell's top left corner: a pointer at (200, 60) tests (198, 58). Without a drag the grab
// distance is 0 and the pointer itself counts.
void ToolbarConfigurationDialog::evaluatePointer(QPoint position, AreaRequests& requests)
{
    mLastPointer = position;
    const bool dragging = dragMenu || dragItem;
    pointerX = dragging ? position.x() : 0;
    pointerY = dragging ? position.y() : 0;
    requests.repaint = requests.repaint || dragging;
    const DragTarget found
        = findDragTarget(regions(), dragMenu, dragItem, position.x() - grabX, position.y() - grabY);
    if (found.menu != hoverMenu || found.item != hoverItem) {
        if (hoverMenu)
            setFlags(hoverMenu->flags, 0);
        if (hoverItem)
            setFlags(hoverItem->flags, 0);
        setHover(found);
        requests.repaint = requests.toolTip = true;
    }
    // Set even when the target is the same, since the drop side can change within one cell. A drag
    // asks for a repaint at every move, which shows it.
    if (hoverMenu)
        setFlags(hoverMenu->flags, found.side);
    if (hoverItem)
        setFlags(hoverItem->flags, found.side);
}

// Scrolls one step when a drag is near the edge of the view, and plans the next one. In a view 600
// wide, a pointer at 10 or at -5 gives -16, one at 576 gives +16, and one at 300 gives 0.
void ToolbarConfigurationDialog::scrollWhileDragging()
{
    if (!dragMenu && !dragItem) {
        mScrollTimer.stop();
        return;
    }
    const QPoint shown = drawingArea->mapTo(drawingScroll->viewport(), mLastPointer);
    const QSize view = drawingScroll->viewport()->size();
    const auto step = [](int at, int length) {
        return at < kScrollEdge ? -kScrollStep : at >= length - kScrollEdge ? kScrollStep : 0;
    };
    QScrollBar* across = drawingScroll->horizontalScrollBar();
    QScrollBar* down = drawingScroll->verticalScrollBar();
    const QPoint before(across->value(), down->value());
    across->setValue(before.x() + step(shown.x(), view.width()));
    down->setValue(before.y() + step(shown.y(), view.height()));
    // The scroll bars keep their values within range, so the real movement can be less than the
    // step. With none, the timer isn't restarted; the next mouse move tries again.
    const QPoint moved = QPoint(across->value(), down->value()) - before;
    if (moved.isNull())
        return;
    // The pointer stays where it is while the area moves under it: it now points at what came
    // there.
    AreaRequests requests;
    evaluatePointer(mLastPointer + moved, requests);
    drawingArea->update();
    mScrollTimer.start();
}

// Drops a tip that is waiting or shown, then starts the delay for the new target. Tools show their
// caption and separator menus a common text; other menus, or an empty text, get no tip.
void ToolbarConfigurationDialog::refreshToolTip()
{
    if (toolTipSet) {
        QToolTip::hideText();
        mToolTipTimer.stop();
        toolTipSet = false;
    }
    QString text;
    if (hoverItem)
        setTo(text, hoverItem->caption);
    else if (hoverMenu && hoverMenu->isSeparator)
        setTo(text, memberUpward(document, L"separator_toolset_string"));
    mToolTipText = cleanMenuString(text);
    if (mToolTipText.isEmpty())
        return;
    toolTipSet = true;
    mToolTipTimer.start();
}

bool ToolbarConfigurationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != drawingArea)
        return ToolbarConfigurationDialogUI::eventFilter(watched, event);
    // The handlers only note what they need; the tip and the repaint are then dealt with once,
    // after the switch.
    AreaRequests requests;
    switch (event->type()) {
    case QEvent::Paint: {
        updateContent();
        QPainter painter(drawingArea);
        painter.drawPixmap(0, 0, mContent);
        // The event ends here, so the area's own painting doesn't run.
        return true;
    }
    case QEvent::Leave:
        areaLeft(requests);
        break;
    case QEvent::MouseButtonPress:
        areaPressed(static_cast<QMouseEvent*>(event)->position().toPoint(), requests);
        break;
    case QEvent::MouseButtonRelease:
        areaReleased(static_cast<QMouseEvent*>(event)->position().toPoint(), requests);
        break;
    case QEvent::MouseMove:
        evaluatePointer(static_cast<QMouseEvent*>(event)->position().toPoint(), requests);
        // While the timer runs, the next step is left to it, so that quick mouse moves don't speed
        // up the scrolling.
        if (!mScrollTimer.isActive())
            scrollWhileDragging();
        break;
    default:
        break;
    }
    if (requests.toolTip)
        refreshToolTip();
    if (requests.repaint)
        drawingArea->update();
    return ToolbarConfigurationDialogUI::eventFilter(watched, event);
}

// A key that arrives here during a drag and is Escape, Return or Enter cancels the drag instead of
// closing the dialog. Other keys, and these when nothing is dragged, go to the dialog as usual.
void ToolbarConfigurationDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool endsDrag = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!endsDrag || (!dragMenu && !dragItem)) {
        ToolbarConfigurationDialogUI::keyPressEvent(event);
        return;
    }
    // Keeps the target highlighted but removes its drop marks.
    if (hoverMenu)
        setFlags(hoverMenu->flags, kHover);
    if (hoverItem)
        setFlags(hoverItem->flags, kHover);
    if (dragMenu)
        dragMenu->flags &= ~kDragSource;
    if (dragItem)
        dragItem->flags &= ~kDragSource;
    // With these cleared, the mouse release that follows finds nothing to drop, and the dragged
    // cell stays where it was.
    dragMenu = nullptr;
    dragItem = nullptr;
    pointerX = pointerY = grabX = grabY = 0;
    drawingArea->update();
    event->accept();
}

} // namespace deqt
