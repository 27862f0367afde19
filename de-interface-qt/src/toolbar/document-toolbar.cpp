/*
 * Builds a bar of checkable buttons from a toolbar object, one button per toolset with a popup of
 * its tools. DocumentToolBar::populate reads the toolsets and makes a ToolGroup for each; addItem
 * gives a tool an id, which becomes the popup entry's data, the key of the button's icon and the
 * key of the bar's tool map. A click, a popup choice or a navigation step ends in
 * ToolGroup::buttonClicked and from there in selectTool, which checks that button alone and emits
 * toolActivated. Hovering goes through highlighItem to toolHighlighted. While a popup is visible,
 * its button's eventFilter sees the mouse and keys first.
 */
#include "interface-qt/document-toolbar.h"

#include "ids/ids.h"
#include "interface-qt/picture-resolver.h"
#include "interface-qt/pictures.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/members.h"
#include "utils/press-timer.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <string_view>

namespace deqt {

namespace {

// Milliseconds a press on a button must last before its popup opens; a release before that stops
// the timer.
constexpr int kPopupDelayMs = 200;
// Long enough for the closed popup to leave its event loop before the next one opens.
constexpr int kPopupSwitchMs = 1;

sDEObject* member(sDEObject* owner, const wchar_t* key)
{
    int id = DEGetStringIndex(key, 0);
    return id != 0 ? DEGetMemberByID(owner, id) : nullptr;
}

int entryId(const QAction* action)
{
    // 0 stands for no entry: a null action, or one whose data is no number, as with separators.
    bool ok = false;
    int id = action ? action->data().toInt(&ok) : 0;
    return ok ? id : 0;
}

// Separators among items: dropped before the first item and after the last, several in a row
// counting once. Each item asks, before it is added, whether a separator goes in front of it.
class SeparatorRun {
public:
    // For separator, A, separator, separator, B, separator: the first is ignored as no item was
    // seen, the middle two set pending_ once, B answers true and clears it, and the last stays
    // pending without being asked for.
    void separator() { pending_ = seenItem_; }

    bool beforeItem()
    {
        bool put = pending_;
        pending_ = false;
        seenItem_ = true;
        return put;
    }

private:
    bool pending_ = false;
    bool seenItem_ = false;
};

} // namespace

DocumentToolBar::DocumentToolBar(QWidget* parent, QMainWindow* mainWindow)
    : QToolBar(parent)
{
    setMovable(false);
    setContentsMargins(0, 0, 0, 0);
    if (mainWindow)
        mainWindow->addToolBar(this);
}

DocumentToolBar::~DocumentToolBar() = default;

// The live buttons in bar order. A QPointer turns null when its button is destroyed, so callers
// get a list without nulls.
std::vector<ToolGroup*> DocumentToolBar::groups() const
{
    std::vector<ToolGroup*> found;
    for (const QPointer<ToolGroup>& g : mGroups)
        if (g)
            found.push_back(g);
    return found;
}

void DocumentToolBar::clear()
{
    mToolMap.clear();
    mCurrent = nullptr;
    // Copied first, because QToolBar::clear empties the bar's action list and the actions could
    // not be reached afterwards.
    const QList<QAction*> items = actions();
    QToolBar::clear();
    // Later, as clearing may come from a button's own signal; a button action takes its button.
    for (QAction* item : items)
        item->deleteLater();
    // The buttons live on until the deferred deletion runs, so they are hidden now, and dropping
    // them from mGroups keeps groups() from answering them meanwhile.
    for (const QPointer<ToolGroup>& g : mGroups)
        if (g)
            g->hide();
    mGroups.clear();
}

// Empties the bar before reading anything, so a toolbar without a readable toolset count leaves it
// empty. A 0 from inside the loop leaves the buttons built up to then.
int DocumentToolBar::populate(sDEObject* toolbar)
{
    clear();
    const int nToolsets = DEGetAttributeSize(toolbar, id::toolsets);
    if (DQ_FAILS(nToolsets >= 0, "nToolsets >= 0"))
        return 0;
    // The dialog writes a toolbar of its own into the document, with the application's
    // separators and pictures: they are found from the toolbar upward.
    sDEObject* arrow = memberUpward(toolbar, L"popup_arrow_bitmap");
    sDEObject* separatorTool = memberUpward(toolbar, L"separator_tool");
    sDEObject* separatorToolset = memberUpward(toolbar, L"separator_toolset");
    SeparatorRun barSeparators;
    for (int i = 0; i < nToolsets; ++i) {
        sDEObject* toolset = DELookupAttributeElement(toolbar, id::toolsets, i, 0, id::toolset);
        if (DQ_FAILS(toolset != nullptr, "toolset != 0"))
            continue;
        // Separators are recognised by identity with the shared separator object. When none was
        // found the pointer is null, and since null toolsets were skipped above, nothing matches.
        if (toolset == separatorToolset) {
            barSeparators.separator();
            continue;
        }
        const int nTools = DEGetAttributeSize(toolset, id::tools);
        if (DQ_FAILS(nTools >= 0, "nTools >= 0"))
            return 0;
        if (barSeparators.beforeItem())
            addSeparator();
        auto* group = new ToolGroup(this);
        // The action that addWidget creates owns the button from here on, which is why clear()
        // deletes actions and not buttons.
        addWidget(group);
        mGroups.emplace_back(group);
        SeparatorRun popupSeparators;
        for (int j = 0; j < nTools; ++j) {
            sDEObject* tool = DELookupAttributeElement(toolset, id::tools, j, 0, id::tool);
            if (!tool)
                continue;
            if (tool == separatorTool) {
                popupSeparators.separator();
                continue;
            }
            DEToolInfo info{};
            int status = DEProcessMessage(tool, id::get_tool_info, &info);
            if (DQ_FAILS(status >= 0, "status >= 0"))
                return 0;
            if (!info.picture) {
                info.picture = member(tool, L"default_tool_bitmap");
                if (info.picture)
                    writeConsoleLine(DEDebug, L"DocumentWindow::setToolbar() : ASSIGN DEFAULT BITMAP");
            }
            // A tool without a picture is left out before popupSeparators is asked, so it does not
            // count as an item and cannot bring a separator in.
            if (!info.picture)
                continue;
            QIcon icon = getIcon(info.picture, nTools >= 2 ? arrow : nullptr);
            QString text;
            setTo(text, info.text);
            if (popupSeparators.beforeItem())
                group->addSeparator();
            group->addItem(icon, text, tool);
        }
    }
    return 1;
}

// Looks the tool up by value and then finds the button whose popup holds its id. Activation takes
// the same path as a user's choice, so toolActivated is emitted. A tool found under several ids is
// activated for each, and the last one visited stays checked; an unknown tool changes nothing.
void DocumentToolBar::setCurrent(void* tool)
{
    for (auto entry = mToolMap.cbegin(); entry != mToolMap.cend(); ++entry) {
        if (entry.value() != tool)
            continue;
        for (ToolGroup* group : groups()) {
            const QList<QAction*> items = group->popup()->actions();
            if (std::any_of(items.begin(), items.end(), [&](QAction* a) { return entryId(a) == entry.key(); })) {
                group->activateItem(entry.key());
                break;
            }
        }
    }
}

// Keeps one button checked at a time. A checkable button toggles itself before it emits clicked,
// so a click on the checked one would switch it off; select(true) puts it back. An id that is not
// in the map makes the current tool null.
void DocumentToolBar::selectTool(ToolGroup* group, int id)
{
    for (ToolGroup* g : groups())
        g->select(g == group);
    mCurrent = mToolMap.value(id, nullptr);
    emit toolActivated(mCurrent);
}

void DocumentToolBar::addMapEntry(int id, void* tool)
{
    mToolMap.insert(id, tool);
}

void DocumentToolBar::highlightTool(int id)
{
    emit toolHighlighted(mToolMap.value(id, nullptr));
}

void DocumentToolBar::highlightCurrentTool()
{
    emit toolHighlighted(mCurrent);
}

QMenu* DocumentToolBar::openedMenu() const
{
    for (ToolGroup* g : groups())
        if (g->popup()->isVisible())
            return g->popup();
    return nullptr;
}

void DocumentToolBar::popupStep(int step)
{
    const std::vector<ToolGroup*> all = groups();
    const int n = int(all.size());
    for (int i = 0; i < n; ++i) {
        if (all[i]->popup()->isVisible()) {
            // Adding n keeps the index from going negative and the remainder wraps it: with 4
            // buttons, step -1 from 0 gives 3 and step 1 from 3 gives 0.
            all[(i + step + n) % n]->tryOpenPopup();
            return;
        }
    }
}

void DocumentToolBar::popupNext()
{
    popupStep(1);
}

void DocumentToolBar::popupPrevious()
{
    popupStep(-1);
}

ToolGroup* DocumentToolBar::groupOn() const
{
    for (ToolGroup* g : groups())
        if (g->isChecked())
            return g;
    return nullptr;
}

void DocumentToolBar::navigateStep(int step)
{
    const std::vector<ToolGroup*> all = groups();
    const int n = int(all.size());
    for (int i = 0; i < n; ++i) {
        if (all[i]->isChecked()) {
            all[(i + step + n) % n]->buttonClicked();
            // Leaving at once matters: the neighbour is checked by now, and going on to the right
            // would find it and step again.
            return;
        }
    }
}

void DocumentToolBar::navigateLeft()
{
    navigateStep(-1);
}

void DocumentToolBar::navigateRight()
{
    navigateStep(1);
}

void DocumentToolBar::navigateUp()
{
    if (ToolGroup* g = groupOn())
        g->navigateUp();
}

void DocumentToolBar::navigateDown()
{
    if (ToolGroup* g = groupOn())
        g->navigateDown();
}

ToolGroup::ToolGroup(DocumentToolBar* bar)
    : QToolButton(bar)
    , mPopup(new QMenu(this))
    , mToolbar(bar)
    , mPopupDelay(new PressTimer(kPopupDelayMs, [this] { delayedOpenPopup(); }, this))
{
    setCheckable(true);
    setMenu(mPopup);
    // Slots run in the order they were connected. The timer must start before buttonPressed runs,
    // because buttonPressed stops it again when it opens the popup itself.
    connect(this, &QToolButton::pressed, mPopupDelay, &PressTimer::start);
    connect(this, &QToolButton::released, mPopupDelay, &PressTimer::stop);
    connect(this, &QToolButton::clicked, this, &ToolGroup::buttonClicked);
    connect(this, &QToolButton::pressed, this, &ToolGroup::buttonPressed);
    connect(mPopup, &QMenu::triggered, this, [this](QAction* a) { activateItem(entryId(a)); });
    connect(mPopup, &QMenu::hovered, this, [this](QAction* a) { highlighItem(entryId(a)); });
    // Lets eventFilter see the popup's events before the popup does.
    mPopup->installEventFilter(this);
}

ToolGroup::~ToolGroup() = default;

// Separators are tested for explicitly: their entryId is 0, which is also mSelected before the
// first item is added, so entry(0) would otherwise answer a separator.
QAction* ToolGroup::entry(int id) const
{
    for (QAction* a : mPopup->actions())
        if (!a->isSeparator() && entryId(a) == id)
            return a;
    return nullptr;
}

void ToolGroup::loadPictures()
{
    mOnPicture = resolvePixmap(QStringLiteral("btn_on_bitmap"));
    mOffPicture = resolvePixmap(QStringLiteral("btn_off_bitmap"));
    mInactivePicture = resolvePixmap(QStringLiteral("btn_on_inactive_bitmap"));
    mDimmedPicture = resolvePixmap(QStringLiteral("btn_dimmed_bitmap"));
}

// The first item added becomes the selected one and gives the button its icon and tool tip.
void ToolGroup::addItem(const QIcon& icon, const QString& text, void* tool)
{
    const int id = nextItemId();
    QAction* item = mPopup->addAction(text);
    item->setData(id);
    mIcons.insert(id, icon);
    // Grows to hold the widest and the tallest picture: sizes 24x20 and 20x28 give 24x28. sizeHint
    // answers this, so updateGeometry has the layout ask again.
    for (const QSize& size : icon.availableSizes())
        mPictureSize = mPictureSize.expandedTo(size);
    setIconSize(mPictureSize);
    updateGeometry();
    if (mSelected == 0) {
        mSelected = id;
        // Highlighted before it is mapped: the bar reports a null tool once per button.
        highlighItem(id);
        setToolTip(cleanMenuString(text));
    }
    mToolbar->addMapEntry(id, tool);
    loadPictures();
}

QSize ToolGroup::sizeHint() const
{
    return mPictureSize.isEmpty() ? QToolButton::sizeHint() : mPictureSize;
}

// Same as the preferred size, so that a layout does not squeeze the button below its largest
// picture.
QSize ToolGroup::minimumSizeHint() const
{
    return sizeHint();
}

void ToolGroup::addSeparator()
{
    mPopup->addSeparator();
}

void ToolGroup::select(bool on)
{
    setChecked(on);
}

void ToolGroup::activateItem(int id)
{
    QAction* item = entry(id);
    setIcon(mIcons.value(id));
    if (item)
        setToolTip(cleanMenuString(item->text()));
    // Set before buttonClicked, which passes mSelected on to the bar.
    mSelected = id;
    buttonClicked();
}

void ToolGroup::buttonClicked()
{
    mToolbar->selectTool(this, mSelected);
}

void ToolGroup::buttonPressed()
{
    // The check state changes on release, so here it is still the one from before the press:
    // pressing the button that is already current opens its popup without the delay. The timer is
    // stopped so that it does not fire while the popup is up.
    if (isChecked() && !mPopup->isVisible()) {
        mPopupDelay->stop();
        showMenu();
        return;
    }
    // Forgetting the last id makes highlighItem report the selected tool again even if it was the
    // last one reported.
    mHighlighted = 0;
    highlighItem(mSelected);
}

// Shows the entry's icon on the button and reports its tool through the bar. The same id twice in
// a row is dropped, so mouse moves within one entry do not repeat the signal.
void ToolGroup::highlighItem(int id)
{
    if (id == mHighlighted)
        return;
    mHighlighted = id;
    setIcon(mIcons.value(id));
    mToolbar->highlightTool(id);
}

void ToolGroup::delayedOpenPopup()
{
    // Time has passed since the timer started, and another popup or a modal dialog may have come
    // up; this one then stays closed.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    mHighlighted = 0;
    highlighItem(mSelected);
    setDown(true);
    showMenu();
}

// Moves an open popup from another button to this one. With no popup open it does nothing, so
// merely passing over the bar opens none.
void ToolGroup::tryOpenPopup()
{
    QMenu* open = mToolbar->openedMenu();
    if (!open || open == mPopup)
        return;
    open->close();
    QTimer::singleShot(kPopupSwitchMs, this, &ToolGroup::delayedOpenPopup);
}

void ToolGroup::navigateStep(int step)
{
    const QList<QAction*> items = mPopup->actions();
    const int n = int(items.size());
    int from = -1;
    for (int i = 0; i < n; ++i)
        if (!items[i]->isSeparator() && entryId(items[i]) == mSelected)
            from = i;
    if (from < 0)
        return;
    for (int k = 1; k < n; ++k) {
        // Adding n * k keeps the index positive: with 4 entries, step -1 from 0 tries 3, 2 and 1.
        // k stays below n, so the search ends before it returns to the selected entry; if no other
        // entry can be used, nothing changes.
        QAction* candidate = items[(from + step * k + n * k) % n];
        if (!candidate->isSeparator() && candidate->isEnabled()) {
            activateItem(entryId(candidate));
            return;
        }
    }
}

void ToolGroup::navigateUp()
{
    navigateStep(-1);
}

void ToolGroup::navigateDown()
{
    navigateStep(1);
}

void ToolGroup::mousePressEvent(QMouseEvent* event)
{
    // Bit 2 is the secondary action. Ignoring the event passes it to the parent widget, and the
    // button neither goes down nor starts its popup timer.
    if (getMouseModifierFlags(event) & 2) {
        event->ignore();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void ToolGroup::enterEvent(QEnterEvent* event)
{
    tryOpenPopup();
    QToolButton::enterEvent(event);
}

// Paints the whole button without the base class, in layers: the background for the checked or
// pressed state, the icon, and the dimming picture on top when the window is not active.
void ToolGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    const bool active = window() == QApplication::activeWindow();
    const QRect area = rect();
    if (isChecked())
        painter.drawPixmap(area, active ? mOnPicture : mInactivePicture);
    else if (isDown())
        painter.drawPixmap(area, mInactivePicture);
    const QIcon shown = icon();
    const QList<QSize> sizes = shown.availableSizes();
    const QPixmap picture = shown.pixmap(sizes.isEmpty() ? iconSize() : sizes.first());
    // Sizes are compared in logical pixels: a 48 pixel wide picture with a device ratio of 2
    // counts as 24, and in a button 40 wide it starts at (40 - 24) / 2 = 8.
    const QSize size = picture.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, picture);
    if (!active)
        painter.drawPixmap(area, mDimmedPicture);
}

// Needed because an open popup holds the mouse and also receives events from outside its own area.
bool ToolGroup::popupHasMouse(const QPoint& global) const
{
    return mPopup->rect().contains(mPopup->mapFromGlobal(global));
}

void ToolGroup::makeSelectedActive()
{
    if (QAction* item = entry(mSelected); item && mPopup->activeAction() != item)
        mPopup->setActiveAction(item);
}

// Answering true keeps an event from the popup; a break hands it on through the base class.
bool ToolGroup::eventFilter(QObject* object, QEvent* event)
{
    if (object != mPopup || !mPopup->isVisible())
        return QToolButton::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press outside the popup selects the button's current tool, as a click on the button
        // would.
        if (!popupHasMouse(mouse->globalPosition().toPoint()))
            buttonClicked();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // The popup holds the mouse, so the button under the pointer is looked up by position.
        // Comparing parents limits the switch to buttons of the same bar.
        auto* under = qobject_cast<ToolGroup*>(QApplication::widgetAt(global));
        if (under && under != this && under->parentWidget() == parentWidget())
            under->tryOpenPopup();
        QAction* item = mPopup->actionAt(mPopup->mapFromGlobal(global));
        if (!item || item->isSeparator()) {
            // Between entries the move is swallowed and the active entry stays. Once the pointer
            // is outside the popup, the selected entry becomes active again.
            if (!popupHasMouse(global) && mHighlighted != mSelected)
                makeSelectedActive();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (popupHasMouse(global))
            break;
        makeSelectedActive();
        // Releasing over the button itself is swallowed, so the popup stays open after a long
        // press and an entry can be picked with a second click.
        if (hitButton(mapFromGlobal(global)))
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left) {
            mToolbar->popupPrevious();
            return true;
        }
        if (key == Qt::Key_Right) {
            mToolbar->popupNext();
            return true;
        }
        break;
    }
    case QEvent::Leave:
        return true;
    case QEvent::Paint:
    case QEvent::Move:
    case QEvent::Resize:
        // Marks the selected entry when the popup appears with none active. Once an entry is
        // active, these events change nothing.
        if (!mPopup->activeAction()) {
            mPopup->setUpdatesEnabled(false);
            makeSelectedActive();
            mPopup->setUpdatesEnabled(true);
        }
        break;
    case QEvent::Hide:
        highlighItem(mSelected);
        mToolbar->highlightCurrentTool();
        break;
    default:
        break;
    }
    return QToolButton::eventFilter(object, event);
}

} // namespace deqt
