/*
 * Shows a document's history text in a scrolling pane with an options panel, a context menu, a
 * parents popup, copying and printing. The pane remembers its document but binds the view to it
 * only once visible; the view then finds or creates the history object and takes its text handle.
 * A refresh asks that object for new data, then lays out and repaints. Options live in the history
 * object and travel as one DEHistoryValues record that is read, changed and written back. Mouse
 * events become picks sent to the document, except over the "parents" facet, where a click opens
 * the popup.
 */
#include "history/document-history.h"

#include "clipboard/system-clipboard.h"
#include "dialogs/font-dialog.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/rich-text-reader.h"
#include "text-kernel/text-kernel.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "window/window.h"

#include "de/de-streams.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

#include <algorithm>
#include <string>

namespace deqt {

namespace {

// 72 points per inch divided by 2.54 centimetres per inch.
constexpr double kPointsPerCm = 28.346456692913385;
// Two centimetres in inches.
constexpr double kMarginInches = 0.7874015748031495;
constexpr int kButtonSize = 20;
constexpr int kLineStep = 30;
// Panes higher than this scroll by a twelfth of their height. The two rules meet without a drop:
// at 371 the step is the fixed 30, at 372 it is 372 / 12 = 31.
constexpr int kTallPane = 371;
constexpr int kTallLineDivisor = 12;
constexpr int kPopupTextWidth = 200;
constexpr int kPageNumberGap = 5;
constexpr int kFamilyCapacity = 1024;

enum PickKind { containingLabelPick = 20, objectPick = 28 };
enum { definedBit = 1, hiddenBit = 1024, secondaryButton = 2, pointingHandCursor = 13 };
enum { clickKind = 1, moveKind = 3 };
enum { textColorStyle = 2 };

constexpr const wchar_t* kHistoryDataKey = L"history_data";
constexpr const wchar_t* kWindowKey = L"history_window";

const wchar_t kDefaultFamily[] = L"Helvetica";

// Answers null when the key has no index or there is no owner, so callers need only test the
// result.
sDEObject* member(sDEObject* owner, const wchar_t* key)
{
    const int id = DEGetStringIndex(key, 0);
    return id != 0 && owner ? DEGetMemberByID(owner, id) : nullptr;
}

// A missing bitmap gives an empty icon, which leaves the button without a picture but still
// usable.
QIcon iconOf(sDEObject* owner, const wchar_t* key)
{
    sDEObject* bitmap = member(owner, key);
    const QPixmap picture = bitmap ? convertDEBitmapToPixmap(bitmap) : QPixmap();
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void sendInput(sDEObject* document, DEInputEvent* event)
{
    DEProcessMessage(document, id::process_input_event, event);
}

} // namespace

// --- The text view ---

DocumentHistoryView::DocumentHistoryView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("history"));
    // Qt is told not to clear the background, so paintEvent must cover the whole exposed area
    // itself; it does so with a white fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Hovering over anchors needs move events while no button is down.
    setMouseTracking(true);
}

// Binds the view to a document by following the reference stored under kHistoryDataKey to its
// history object. Null only unbinds. Setting the same document again does nothing, so the scroll
// offset survives.
void DocumentHistoryView::setDocument(sDEObject* document)
{
    if (document == mDocument)
        return;
    mHistory = nullptr;
    mText = nullptr;
    mScrollOffset = 0;
    mDocument = document;
    if (!document)
        return;
    const int key = DEGetStringIndex(kHistoryDataKey, 1);
    sDEObject* reference = DEGetMemberByID(document, key);
    sDEObject* found = reference ? DEDereference(reference) : nullptr;
    // The reference may be missing, lead nowhere or lead to an object of another class; in each
    // case a new history is made below.
    if (found && DEIsA(found, id::history) > 0)
        mHistory = found;
    if (!mHistory) {
        mHistory = DECreateObject(id::history, document, nullptr);
        if (DQ_FAILS(mHistory != nullptr, "mHistory!=0"))
            return;
        DEAssignID(mHistory);
        // An existing reference is kept and pointed at the new history, so the key is assigned
        // only when there was none.
        if (!reference) {
            reference = DECreateObject(de::id::reference, document, nullptr);
            if (reference)
                DEAssignSpecificID(reference, key);
        }
        if (reference)
            DESetAttribute(reference, de::id::reference_target, 1, &mHistory);
        // Only a newly created history gets these defaults; one that was found keeps its own
        // values.
        DEHistoryValues values{0, 0, 0, {kDefaultFamily, 10, 0}, 1};
        setHistoryValues(&values);
    }
    // This handle comes from the history object and the view does not destroy it, unlike the text
    // the popup creates for itself.
    mText = de::getTextHandle(mHistory);
    // Reported only: the view then draws nothing and ignores the mouse.
    (void)DQ_FAILS(mText != nullptr, "mText!=0");
}

int DocumentHistoryView::getHistoryValues(DEHistoryValues* values) const
{
    *values = DEHistoryValues{};
    // The record was zeroed first, so callers that ignore the answer still read defined values
    // when there is no history.
    return mHistory ? DEProcessMessage(mHistory, id::get_history_values, values) : 0;
}

int DocumentHistoryView::setHistoryValues(DEHistoryValues* values) const
{
    return mHistory ? DEProcessMessage(mHistory, id::set_history_values, values) : 0;
}

// Pixels per centimetre divided by points per centimetre. At 96 dots per inch that is 37.8 /
// 28.35, about 1.33 pixels per point.
double DocumentHistoryView::screenPixelsPerPoint(const QWidget* widget)
{
    double x = 0.0, y = 0.0;
    getScreenResolution(widget, &x, &y);
    return y / kPointsPerCm;
}

// Makes a text device that draws or measures through the painter, with the history's font at the
// given scale. The caller must test for null and release it with TKIDestroyDevice while the
// painter still exists.
sTKRenderDevice* DocumentHistoryView::createDevice(QPainter* painter, double scale) const
{
    sTKRenderDevice* device = TKICreateQtDevice(painter);
    if (!device)
        return nullptr;
    DEHistoryValues values{};
    getHistoryValues(&values);
    TKISetFont(device, &values.font, scale);
    return device;
}

void DocumentHistoryView::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    QPixmap pixmap(size());
    // A widget of zero width or height gives a null pixmap, which cannot be painted on.
    if (pixmap.isNull())
        return;
    {
        // The inner block ends this painter before the pixmap is copied to the screen. Drawing off
        // screen first keeps the white fill from flickering.
        QPainter painter(&pixmap);
        painter.fillRect(exposed, Qt::white);
        if (mText) {
            if (sTKRenderDevice* device = createDevice(&painter, screenPixelsPerPoint(this))) {
                // The text is shifted up by the scroll offset: with an offset of 120, the text's
                // row 130 lands on view row 10.
                TKIRenderText(mText, device, 0, -mScrollOffset, exposed.x(), exposed.y(), width(), exposed.height(), false);
                TKIDestroyDevice(device);
            }
        }
    }
    QPainter(this).drawPixmap(exposed, pixmap, exposed);
}

// Runs when the pointer reaches a new anchor and again after a refresh that brought new data. An
// id of zero or less means that no anchor is marked.
void DocumentHistoryView::highlightSpecialPickID()
{
    if (mSpecialPickId <= 0 || !mText)
        return;
    TKIModifyAnchorStyle(mText, mSpecialPickId, textColorStyle, 0);
    repaint();
}

void DocumentHistoryView::clearSpecialPickID()
{
    // Ordinary moves call this each time, so the early return spares a repaint when nothing was
    // marked.
    if (mSpecialPickId <= 0)
        return;
    if (mText)
        TKIModifyAnchorStyle(mText, mSpecialPickId, textColorStyle, 0);
    // Forgetting the id makes a later return to the same anchor count as a change in
    // processMouseEvent.
    mSpecialPickId = -1;
    repaint();
}

// Sends a zero-filled event, which has neither the click nor the move kind and carries no picks.
// Callers make sure that mDocument is set.
void DocumentHistoryView::sendPointerGone()
{
    DEInputEvent gone{};
    sendInput(mDocument, &gone);
}

// The empty override leaves the press accepted, where QWidget's own handler would ignore it. The
// view therefore holds the mouse and receives the release, on which clicks are handled.
void DocumentHistoryView::mousePressEvent(QMouseEvent*) {}

void DocumentHistoryView::mouseReleaseEvent(QMouseEvent* event)
{
    processMouseEvent(event);
}

void DocumentHistoryView::mouseMoveEvent(QMouseEvent* event)
{
    processMouseEvent(event);
}

void DocumentHistoryView::leaveEvent(QEvent* event)
{
    if (mDocument) {
        clearSpecialPickID();
        sendPointerGone();
    }
    QWidget::leaveEvent(event);
}

// Picks the text element under the pointer, then takes one of two routes. Over ordinary text the
// event goes to the document as a move or click; over a "parents" facet a move marks the anchor
// and a release opens the parents popup.
void DocumentHistoryView::processMouseEvent(QMouseEvent* event)
{
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!mDocument || !mText)
        return;
    const int modifiers = getMouseModifierFlags(event);
    // At most two entries are filled: a containing label and the object itself.
    DEPickInfo entries[3]{};
    DEPickVector picks{};
    picks.nMax = 3;
    picks.entries = entries;
    const QPoint position = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    int element = 0, facet = 0, anchor = 0;
    // The pick works in text coordinates, so the scroll offset that painting subtracts is added
    // back: view row 10 at offset 120 picks at 130.
    if (TKIPickTextElement(mText, position.x(), position.y() + mScrollOffset, &element, &facet, &anchor) > 0) {
        sDEObject* object = element != 0 ? DEGetMemberByID(mDocument, element) : nullptr;
        // Undefined or hidden objects give no pick, so the document sees the pointer as over
        // nothing.
        if (object && DEGetObjectStateBits(object, definedBit) && !DEGetObjectStateBits(object, hiddenBit)) {
            // A non-geometric object also offers its visible containing label. The label goes
            // first, so it is also what the parents popup gets as its object.
            if (DEIsA(object, de::id::geometric_object) <= 0) {
                sDEObject* label = de::getFirstContainingLabel(object);
                if (label && !DEGetObjectStateBits(label, hiddenBit)) {
                    entries[picks.n].kind = containingLabelPick;
                    entries[picks.n++].objects[0] = label;
                }
            }
            entries[picks.n].kind = objectPick;
            entries[picks.n++].objects[0] = object;
        }
    }
    if (facet == 0 || facet != DEGetStringIndex(L"parents", 1)) {
        clearSpecialPickID();
        DEWindowPoint origin{0, 0};
        // The document fills in its screen origin, and the event's position is made relative to
        // it: global x 500 with origin x 200 is sent as 300.
        DEProcessMessage(mDocument, id::get_screen_coordinates, &origin);
        DEBoxHierarchy box{0, 0, width(), height(), mDocument, nullptr, nullptr, nullptr};
        DEInputEvent input{};
        input.kind = release ? clickKind : moveKind;
        input.x = global.x() - origin.x;
        input.y = global.y() - origin.y;
        input.modifiers = modifiers;
        input.pickVector = &picks;
        input.viewBox = &box;
        sendInput(mDocument, &input);
        // The cursor is read only after the event was sent, so that a choice made by the document
        // while handling it takes effect.
        setCursor(getCursor(input.cursor, DEGetTopOwner(mDocument)));
        DocumentHistoryPopup* popup = nullptr;
        // The same view class serves the pane and the popup. Finding a popup among the parents
        // tells which one this is, and a click inside a popup then closes it.
        for (QWidget* w = parentWidget(); w && !popup; w = w->parentWidget())
            popup = qobject_cast<DocumentHistoryPopup*>(w);
        if (release && popup) {
            popup->hide();
        } else if (release && picks.n == 0 && (modifiers & secondaryButton)) {
            // Left to the pane, which opens its context menu.
            event->ignore();
            return;
        }
        event->accept();
        return;
    }
    if (!release) {
        // Moves within one anchor do no further work. On reaching another, the document is first
        // told that the pointer has gone, since it gets no move events while a parents anchor is
        // hovered.
        if (anchor != mSpecialPickId) {
            sendPointerGone();
            mSpecialPickId = anchor;
            highlightSpecialPickID();
            setCursor(getCursor(pointingHandCursor, DEGetTopOwner(mDocument)));
        }
        event->accept();
        return;
    }
    auto* popup = new DocumentHistoryPopup(mHistory, this);
    // Stored before the menu runs, because popupParentList blocks until the menu closes and a
    // refresh in the meantime updates the popup through this pointer.
    mPopup = popup;
    popup->popupParentList(picks.n > 0 ? entries[0].objects[0] : nullptr, global);
    delete mPopup.data();
    mPopup = nullptr;
    event->accept();
}

// --- The parents popup ---

DocumentHistoryPopup::DocumentHistoryPopup(sDEObject* history, QWidget* parent)
    : QMenu(parent)
    , mView(new DocumentHistoryView(this))
    , mAction(new QWidgetAction(this))
{
    mView->setHistory(history);
    // The popup parses its lists into a text of its own, so the pane's text stays untouched; the
    // destructor releases it.
    mView->setText(history ? TKICreateText(history) : nullptr);
    // The action takes ownership of the view, and the menu then shows it as its single entry.
    mAction->setDefaultWidget(mView);
    addAction(mAction);
}

DocumentHistoryPopup::~DocumentHistoryPopup()
{
    // The view still exists here, because child objects are destroyed only after this body has
    // run.
    if (mView->text())
        TKIDestroyText(mView->text());
}

// Fills the text before showing the menu, so the menu opens at the right size. The call returns
// only when the menu has closed.
int DocumentHistoryPopup::popupParentList(sDEObject* object, QPoint global)
{
    mFocus = object;
    updateContents();
    exec(global);
    return 1;
}

// Asks the history for the "parents" field of the focused object, parses the markup into the
// popup's text and resizes the view to it. A refresh calls it again while the popup is open.
void DocumentHistoryPopup::updateContents()
{
    sDEObject* history = mView->history();
    if (!history || !mView->text())
        return;
    std::wstring parents;
    DEOutStreamToString collect(parents);
    sDEOutStream out = collect.stream();
    DEGetTextField field{};
    // With no object in focus the request goes out with index 0.
    field.index = mFocus ? DEGetID(mFocus) : 0;
    field.name = L"parents";
    field.out = &out;
    DEProcessMessage(history, de::id::get_text_field, &field);
    TKITextParse(mView->text(), parents.c_str());
    // The view's own document is the history's: the owner of what it lists.
    mView->setDocumentOnly(DEGetOwner(history));
    // Nothing is drawn on this one-pixel image; it only gives the text device something to measure
    // fonts against.
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter painter(&measure);
    // The width goes in as the proposed text width and comes back measured. Without a device the
    // view keeps 200 by 0.
    int width = kPopupTextWidth, height = 0;
    if (sTKRenderDevice* device = mView->createDevice(&painter, 1.0)) {
        TKIGetTextBoundingRect(mView->text(), device, &width, &height);
        TKIDestroyDevice(device);
    }
    mView->setMinimumSize(width, height);
    mView->update();
}

// --- The options panel ---

DocumentHistoryConfigPanelButton::DocumentHistoryConfigPanelButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(kButtonSize, kButtonSize);
}

DocumentHistoryConfigPanel::DocumentHistoryConfigPanel(QWidget* parent)
    : QWidget(parent)
    , printButton(new DocumentHistoryConfigPanelButton(this))
    , copyButton(new DocumentHistoryConfigPanelButton(this))
    , fontButton(new DocumentHistoryConfigPanelButton(this))
    , showHidden(new QCheckBox(this))
    , shortDesc(new QCheckBox(this))
    , synthetic(new QCheckBox(this))
    , wordWrap(new QCheckBox(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(fontButton);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addWidget(showHidden);
    column->addWidget(shortDesc);
    column->addWidget(synthetic);
    column->addWidget(wordWrap);
    // A layout reserves no room for hidden boxes, so the size hint that doLayout uses for the
    // panel counts only the two visible ones.
    shortDesc->hide();
    wordWrap->hide();
    languageChange();
}

// The pictures belong to the document, so they can be set only when the pane is bound to one, not
// in the constructor.
void DocumentHistoryConfigPanel::setupIcons(sDEObject* owner)
{
    printButton->setIcon(iconOf(owner, L"print_bitmap"));
    copyButton->setIcon(iconOf(owner, L"copy_bitmap"));
    fontButton->setIcon(iconOf(owner, L"font_bitmap"));
}

// Kept apart from the constructor so that the texts can be set again when the language changes.
void DocumentHistoryConfigPanel::languageChange()
{
    showHidden->setText(tr("view_show_hidden_string"));
    shortDesc->setText(tr("history_short_desc_menu_string"));
    synthetic->setText(tr("history_synthetic_menu_string"));
    wordWrap->setText(tr("history_wordwrap_menu_string"));
    printButton->setToolTip(tr("history_print_menu_string"));
    copyButton->setToolTip(tr("history_copy_menu_string"));
    fontButton->setToolTip(tr("te_font_menu_string"));
}

// --- The pane ---

DocumentHistory::DocumentHistory(QWidget* parent)
    : QWidget(parent)
    , mView(new DocumentHistoryView(this))
    , mPanel(new DocumentHistoryConfigPanel(this))
    , mScrollBar(new QScrollBar(Qt::Vertical, this))
    , mCloseButton(new DocumentHistoryConfigPanelButton(this))
    , mOpenButton(new DocumentHistoryConfigPanelButton(this))
{
    setObjectName(QStringLiteral("history"));
    setMouseTracking(true);
    QPalette white = palette();
    white.setColor(backgroundRole(), Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    mScrollBar->hide();
    connect(mScrollBar, &QScrollBar::valueChanged, this, &DocumentHistory::slotScrollBarValueChanged);
    connect(mCloseButton, &QToolButton::clicked, this, &DocumentHistory::slotToggleConfigPanel);
    connect(mOpenButton, &QToolButton::clicked, this, &DocumentHistory::slotToggleConfigPanel);
    // The boxes are connected through clicked, which setChecked does not emit. Refresh can
    // therefore set their state without triggering a toggle and another refresh.
    connect(mPanel->showHidden, &QCheckBox::clicked, this, &DocumentHistory::slotShowHidden);
    connect(mPanel->synthetic, &QCheckBox::clicked, this, &DocumentHistory::slotSynthetic);
    connect(mPanel->shortDesc, &QCheckBox::clicked, this, &DocumentHistory::slotShortDesc);
    connect(mPanel->wordWrap, &QCheckBox::clicked, this, &DocumentHistory::slotWordWrap);
    connect(mPanel->printButton, &QToolButton::clicked, this, &DocumentHistory::slotPrint);
    connect(mPanel->copyButton, &QToolButton::clicked, this, &DocumentHistory::slotCopy);
    connect(mPanel->fontButton, &QToolButton::clicked, this, &DocumentHistory::slotFont);
    mPanel->hide();
    mCloseButton->hide();
    languageChange();
}

// Binding may create a history object in the document, so a hidden pane puts it off until
// showEvent. Null is bound at once, so that the view lets go of the old document even while
// hidden.
void DocumentHistory::setDocument(sDEObject* document)
{
    mDocument = document;
    if (!document || isVisible())
        bindDocument();
}

void DocumentHistory::bindDocument()
{
    // Makes repeated calls cheap, as showEvent binds each time the pane appears.
    if (mView->document() == mDocument)
        return;
    mView->setDocument(mDocument);
    if (!mDocument)
        return;
    mCloseButton->setIcon(iconOf(mDocument, L"arrow_down_bitmap"));
    mOpenButton->setIcon(iconOf(mDocument, L"arrow_left_bitmap"));
    mPanel->setupIcons(mDocument);
}

void DocumentHistory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Binding comes first because layout and refresh both need the view's text and history.
    bindDocument();
    doLayout(false);
    // Hidden, the pane let every refresh pass: what it shows is made now.
    refresh();
}

void DocumentHistory::languageChange()
{
    // The title is set only when a dock is the pane's direct parent.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setWindowTitle(tr("history_title_string"));
    mOpenButton->setToolTip(tr("history_config_menu_string"));
    mPanel->languageChange();
}

// Saves the window state of the parent, not of the pane itself. Answers 0 when there is no parent
// or its state cannot be read.
int DocumentHistory::serialize(sDEObject* settings)
{
    DEWindowInfo info{};
    if (!parentWidget() || WindowGetInfo(parentWidget(), &info, false) != 1)
        return 0;
    return WindowSaveInfo(&info, kWindowKey, settings);
}

int DocumentHistory::parse(sDEObject* settings)
{
    DEWindowInfo info{};
    const int status = WindowLoadInfo(&info, kWindowKey, settings);
    if (status == 1 && parentWidget())
        WindowSetInfo(parentWidget(), &info, true);
    // The load status is returned even when there was no parent to apply the state to.
    return status;
}

// Places the panel at the top, the text below it, and a scroll bar if the text is too high. With
// keep set, as after a refresh, the panel and buttons stay as they are and an unchanged scroll bar
// is left alone; showing, resizing, a font change or toggling the panel lay out everything.
void DocumentHistory::doLayout(bool keep)
{
    const int W = width(), H = height();
    int area = H;
    if (mPanel->isVisible()) {
        if (!keep) {
            const QSize hint = mPanel->sizeHint();
            mPanel->setGeometry(0, 0, std::max(W, hint.width()), hint.height());
            mCloseButton->move(W - mCloseButton->width(), 0);
            mCloseButton->show();
            mCloseButton->raise();
            mOpenButton->hide();
        }
        // The text gets what the panel leaves: a pane 500 high with a panel of 120 has an area of
        // 380.
        area = H - mPanel->height();
    } else if (!keep) {
        mOpenButton->show();
        mCloseButton->hide();
    }
    const int barWidth = mScrollBar->sizeHint().width();
    int textWidth = 0, textHeight = 0;
    {
        QImage measure(1, 1, QImage::Format_RGB32);
        QPainter painter(&measure);
        sTKRenderDevice* device = mView->createDevice(&painter, DocumentHistoryView::screenPixelsPerPoint(this));
        // Proposes a width and the free height, and gets back the size the text really takes.
        // Without a device or text the height is 0, which leads to the layout without a scroll
        // bar.
        auto measureFor = [&](int width) {
            textWidth = width;
            textHeight = area;
            if (device && mView->text())
                TKIGetTextBoundingRect(mView->text(), device, &textWidth, &textHeight);
            else
                textHeight = 0;
        };
        measureFor(mScrollBar->isVisible() ? W - barWidth : W);
        // The bar itself takes width and can make the text wrap higher, so an overflow found at
        // full width is measured again. With W 300 and a bar of 16, the second measure uses 284.
        if (textHeight > area && !mScrollBar->isVisible())
            measureFor(W - barWidth);
        if (device)
            TKIDestroyDevice(device);
    }
    // The number of pixels that cannot be seen at once, which is also the bar's maximum: a text of
    // 900 in an area of 380 gives 520.
    const int overflow = textHeight - area;
    if (overflow < 1) {
        mView->setScrollOffset(0);
        mView->setGeometry(0, H - area, W, std::max(textHeight, 0));
        if (!mPanel->isVisible())
            mOpenButton->move(W - mOpenButton->width(), 0);
        if (mScrollBar->isVisible()) {
            // Disabled before hiding, because slotScrollBarValueChanged takes the position of a
            // disabled bar as 0.
            mScrollBar->setEnabled(false);
            mScrollBar->hide();
        }
        return;
    }
    // Same overflow and same pane size mean that the present geometry and range still hold.
    if (mScrollBar->isVisible() && keep && overflow == mScrollBar->maximum())
        return;
    mScrollBar->setUpdatesEnabled(false);
    mScrollBar->setGeometry(W - barWidth, H - area, barWidth, area);
    // If the range shrinks below the current value, Qt clamps it and emits valueChanged, which
    // moves the view's offset along.
    mScrollBar->setRange(0, overflow);
    mScrollBar->setSingleStep(H > kTallPane ? H / kTallLineDivisor : kLineStep);
    mScrollBar->setPageStep(area);
    mScrollBar->setEnabled(true);
    mScrollBar->show();
    mView->setGeometry(0, H - area, W - barWidth, area);
    // The button stands left of the bar and is raised, since the view lies under the same corner.
    mOpenButton->move(W - barWidth - mOpenButton->width(), 0);
    mOpenButton->raise();
    mScrollBar->setUpdatesEnabled(true);
    mScrollBar->update();
}

// Brings the pane up to date and answers 1 only if the history delivered new data. A hidden or
// unbound pane does nothing, as showEvent catches up later.
int DocumentHistory::refresh()
{
    if (!isVisible() || !mView->history())
        return 0;
    if (mPanel->isVisible()) {
        DEHistoryValues values{};
        mView->getHistoryValues(&values);
        mPanel->synthetic->setChecked(values.syntheticFilter > 0);
        mPanel->shortDesc->setChecked(values.shortDesc != 0);
        // The stored value is a filter, so it is the inverse of the box: 0 means that hidden
        // objects are shown.
        mPanel->showHidden->setChecked(values.hiddenFilter == 0);
        mPanel->wordWrap->setChecked(values.wordwrap != 0);
    }
    if (DEProcessMessage(mView->history(), id::update_history_data, nullptr) != 1)
        return 0;
    // The new text may have another height, so the layout must be settled before painting.
    doLayout(true);
    mView->highlightSpecialPickID();
    mView->repaint();
    // An open parents popup lists data from the same history and is rebuilt along with the pane.
    if (DocumentHistoryPopup* popup = mView->popup()) {
        popup->updateContents();
        popup->view()->repaint();
    }
    return 1;
}

void DocumentHistory::slotScrollBarValueChanged(int)
{
    const int value = mScrollBar->isEnabled() ? mScrollBar->value() : 0;
    if (value == mView->scrollOffset())
        return;
    mView->setScrollOffset(value);
    mView->repaint();
}

void DocumentHistory::wheelEvent(QWheelEvent* event)
{
    // With nothing to scroll the event is ignored, so that a parent widget may use it.
    if (!mScrollBar->isVisible() || !mScrollBar->isEnabled() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    QWheelEvent forwarded(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          Qt::MouseEventNotSynthesized);
    QApplication::sendEvent(mScrollBar, &forwarded);
    event->accept();
}

void DocumentHistory::resizeEvent(QResizeEvent*)
{
    doLayout(false);
    mView->repaint();
}

// Flips one option, chosen by member pointer, between zero and one; any nonzero value becomes 0.
// The whole record is read first so that writing it back leaves the other options unchanged. The
// boxes follow from the stored values in refresh.
void DocumentHistory::toggle(int DEHistoryValues::*field)
{
    DEHistoryValues values{};
    mView->getHistoryValues(&values);
    values.*field = values.*field == 0 ? 1 : 0;
    mView->setHistoryValues(&values);
    if (mView->document())
        DEProcessMessage(mView->document(), id::mark_document_recovery_state, nullptr);
    refresh();
}

void DocumentHistory::slotWordWrap()
{
    toggle(&DEHistoryValues::wordwrap);
}

void DocumentHistory::slotSynthetic()
{
    toggle(&DEHistoryValues::syntheticFilter);
}

void DocumentHistory::slotShortDesc()
{
    toggle(&DEHistoryValues::shortDesc);
}

void DocumentHistory::slotShowHidden()
{
    // Ticking the box means clearing the filter, which a plain flip does as long as box and value
    // are in step.
    toggle(&DEHistoryValues::hiddenFilter);
}

void DocumentHistory::slotToggleConfigPanel()
{
    mPanel->setVisible(!mPanel->isVisible());
    doLayout(false);
}

void DocumentHistory::slotFont()
{
    DEHistoryValues values{};
    mView->getHistoryValues(&values);
    // The dialog edits the family name in place, so it gets a local buffer and its capacity
    // instead of the pointer the history returned.
    wchar_t family[kFamilyCapacity] = {};
    setTo(family, kFamilyCapacity, values.font.family ? values.font.family : L"");
    DEFontDialogData data{family, values.font.point, values.font.style, kFamilyCapacity};
    if (FontDialog::getFont(&data, this) != 1)
        return;
    values.font = DEFontInfo{family, data.pointSize, data.style};
    mView->setHistoryValues(&values);
    if (mView->document())
        DEProcessMessage(mView->document(), id::mark_document_recovery_state, nullptr);
    // A new font changes the text's height but not the history data, so a layout is enough and no
    // update is requested.
    doLayout(false);
    mView->repaint();
}

// Callers must make sure that the view has a text, as slotCopy does.
QString DocumentHistory::html() const
{
    QString html;
    DEOutStreamToQString collect(html);
    sDEOutStream out = collect.stream();
    TKIGetHtmlString(mView->text(), &out);
    return html;
}

void DocumentHistory::slotCopy()
{
    if (!mView->text())
        return;
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(createTextMimeSource(html().toUtf8().constData()));
}

void DocumentHistory::slotPrint()
{
    if (!mView->text())
        return;
    const QString text = listedMarkup(mView->text());
    DEHistoryValues values{};
    mView->getHistoryValues(&values);
    const QFont font = convertDEFont(&values.font);
    QPrinter printer(QPrinter::HighResolution);
    // Coordinates then start at the paper's edge, which printHistoryText relies on when it adds
    // its own margins.
    printer.setFullPage(true);
    {
        QPrintDialog dialog(&printer, this);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int accepted = dialog.exec();
        // Restored before the result is examined, so that cancelling leaves no override cursor
        // behind.
        QApplication::restoreOverrideCursor();
        if (accepted != QDialog::Accepted)
            return;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    printHistoryText(painter, QRect(0, 0, printer.width(), printer.height()), printer.logicalDpiY(), text, font);
}

// Receives releases on the pane's own surface as well as secondary-button releases the view
// ignored because nothing was picked. Other buttons go back to the view's handling; the secondary
// one opens the context menu.
void DocumentHistory::mouseReleaseEvent(QMouseEvent* event)
{
    if ((getMouseModifierFlags(event) & secondaryButton) == 0) {
        mView->processMouseEvent(event);
        event->accept();
        return;
    }
    event->accept();
    DEHistoryValues values{};
    mView->getHistoryValues(&values);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("doc_history_menu"));
    menu.addAction(tr("te_font_menu_string"), this, &DocumentHistory::slotFont);
    menu.addSeparator();
    QAction* hidden = menu.addAction(tr("view_show_hidden_string"), this, &DocumentHistory::slotShowHidden);
    hidden->setCheckable(true);
    hidden->setChecked(values.hiddenFilter == 0);
    QAction* synthetic = menu.addAction(tr("history_synthetic_menu_string"), this, &DocumentHistory::slotSynthetic);
    synthetic->setCheckable(true);
    synthetic->setChecked(values.syntheticFilter != 0);
    menu.addSeparator();
    menu.addAction(tr("history_copy_menu_string"), this, &DocumentHistory::slotCopy);
    menu.addAction(tr("history_print_menu_string"), this, &DocumentHistory::slotPrint);
    // The menu lives on the stack, so the pointer is valid only while exec runs and is cleared
    // right after.
    mContextMenu = &menu;
    menu.exec(event->globalPosition().toPoint());
    mContextMenu = nullptr;
}

// Lays the markup out afresh for the painter's device and prints it page by page with a number
// under each. Returns the number of pages, or 0 when the margins leave no room.
int printHistoryText(QPainter& painter, const QRect& page, int dpiY, const QString& markup, const QFont& font)
{
    // Null when the painter's device has no pages, in which case no page breaks are requested.
    auto* device = dynamic_cast<QPagedPaintDevice*>(painter.device());
    // At 600 dots per inch the margin is 600 * 0.7874, cut to 472 dots.
    const int margin = int(dpiY * kMarginInches);
    const QRect body(QPoint(page.left() + margin, page.top() + margin),
                     QPoint(page.right() - margin, page.bottom() - margin));
    const int bodyHeight = body.height();
    if (bodyHeight <= 0 || body.width() <= 0)
        return 0;
    QTextDocument document;
    // Set before the text is read so that fonts are measured at the device's resolution, not the
    // screen's.
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(font);
    // Sizes and margins of the text's tags follow the print's font, not the screen's.
    KX3StyleSheet styles;
    styles.fixStyleSheetMargins(1.0, font);
    readRichText(markup, document, styles);
    rewriteCharFormats(document, 0, document.characterCount() - 1, [](QTextCharFormat& format) {
        if (format.isAnchor()) {
            format.setForeground(QColor(Qt::blue));
            format.setFontUnderline(true);
        }
    });
    // A fixed page size makes the document break its text into pages, which pageCount then
    // reports.
    document.setPageSize(QSizeF(body.width(), bodyHeight));
    const int pages = std::max(document.pageCount(), 1);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    for (int number = 1; number <= pages; ++number) {
        // The first page is already open once the painter has begun.
        if (number > 1 && device)
            device->newPage();
        painter.save();
        // The document is one tall column, so each page shifts it up by the pages before it: with
        // a body of 1000, page 3 moves it by 2000 and draws the slice from 2000 to 3000.
        painter.translate(body.left(), body.top() - (number - 1) * bodyHeight);
        document.drawContents(&painter, QRectF(0, (number - 1) * bodyHeight, body.width(), bodyHeight));
        painter.restore();
        const QString label = QString::number(number);
        // The number stands in the bottom margin, just under the body and flush with its right
        // edge.
        const int baseline = body.bottom() + kPageNumberGap + metrics.ascent();
        painter.drawText(body.right() - metrics.horizontalAdvance(label), baseline, label);
    }
    return pages;
}

} // namespace deqt
