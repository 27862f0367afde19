/*
 * Joins the expression line to the document's active expression tool. Engine messages enter
 * through deClassProc and process, and applyState puts the tool's text, result, button state and
 * cursor into the widgets. In the other direction, typing and cursor moves go to the tool as
 * window input, while a commit goes to the document as a Return key. cursorPosition, editMode and
 * hiding are shared by both directions and keep the palette from reporting changes that it was
 * told to make. The class has to be registered before any message arrives, since registration sets
 * mBaseProc.
 */
#include "palettes/expression-palette.h"

#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/registration.h"
#include "text-kernel/kx3-line-edit.h"
#include "text-kernel/text-building.h"
#include "text-kernel/text-kernel.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QLayout>
#include <QDockWidget>
#include <QDrag>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>

#include <string>

namespace deqt {

// The window class's procedure, called without a test for null, so registerDEClass refuses to
// register the class when there is none.
DEMessageProc ExpressionPalette::mBaseProc = nullptr;

namespace {

// The cursor that tells that the result can be dragged.
constexpr int kDragCursor = 17;
// The line's anchor id in the expression-line mode.
constexpr int kExpressionLineAnchor = -3;
// These two mark the event that sendCommit builds as a Return key.
constexpr int kKeyEventKind = 9;
constexpr int kReturnKey = 1;

PaletteWidget* makePalette(sDEObject* object, QWidget* parent, Qt::WindowFlags flags)
{
    return new ExpressionPalette(object, parent, QStringLiteral("ExpressionPalette"), flags);
}

const PaletteClass kClass{id::expression_palette, "ExpressionPaletteDock", 450, "rep != 0", DQ_SOURCE, false,
                          makePalette};

} // namespace

bool registerExpressionPaletteClass()
{
    return ExpressionPalette::registerDEClass();
}

// The engine object stores just a pointer to the palette, hence the size given here; deClassProc
// fills it on create_rep.
bool ExpressionPalette::registerDEClass()
{
    mBaseProc = DEGetClassMessageProc(id::window);
    if (DEFailsHere(mBaseProc != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "ExpressionPalette::mBaseProc != 0") != 0)
        return false;
    return DERegisterClass(id::expression_palette, id::window, sizeof(ExpressionPalette*), deClassProc) > 0;
}

// rep is the place in the engine object where the palette pointer is kept. Before the palette is
// created and after it is destroyed that pointer is null, and messages go straight to the window
// class.
int ExpressionPalette::deClassProc(sDEObject* object, int messageId, void* data)
{
    auto** rep = static_cast<ExpressionPalette**>(DEGetRep(object, id::expression_palette));
    if (DEFailsHere(rep != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "rep != 0") != 0)
        return -1;
    if (messageId == de::id::create_rep) {
        PaletteWidget* made = nullptr;
        QWidget* top = createPaletteWindow(object, data, kClass, &made);
        if (!top)
            return -1;
        // The cast holds because makePalette, named in kClass, makes no other type.
        auto* palette = static_cast<ExpressionPalette*>(made);
        palette->topWidget = top;
        if (auto* dock = qobject_cast<QDockWidget*>(top)) {
            // Stays true until the first show_window, which uses it to float the dock once.
            palette->docked = true;
            dock->setFocusProxy(palette);
        }
        *rep = palette;
    }
    // Read again, because create_rep has just set it; the same message then goes on to process,
    // which passes the new window to the window class.
    ExpressionPalette* palette = *rep;
    if (!palette)
        return mBaseProc(object, messageId, data);
    const int answer = palette->process(messageId, data);
    // process has already run, so the window class handled the message while the palette was
    // whole. The answer was saved beforehand, as the palette does not outlive the next lines.
    if (messageId == de::id::destroy_rep) {
        // The rep is cleared first: the palette's destructor then finds nothing to clear.
        QWidget* top = (*rep)->topWidget;
        *rep = nullptr;
        delete top;
    }
    return answer;
}

// Unlike the form's constructor, the call of languageChange here reaches this class's version, so
// the object is stored before it. The form's sizes are then adjusted and the kernel text is
// attached to the line last, once the line is set up.
ExpressionPalette::ExpressionPalette(sDEObject* engineObject, QWidget* parent, const QString& name,
                                     Qt::WindowFlags flags)
    : ExpressionPaletteUI(parent, name, flags)
{
    object = engineObject;
    setupDialogButtonsHeight(this);
    prepareWidgetForPalette(this);
    languageChange();
    resultEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    expressionEdit->setMaxLength(255);
    connect(commitButton, &QPushButton::clicked, this, &ExpressionPalette::commitButtonPressed);
    connect(expressionEdit, &QLineEdit::returnPressed, this, &ExpressionPalette::commitButtonPressed);
    connect(expressionEdit, &QLineEdit::textChanged, this, &ExpressionPalette::expressionEditTextChanged);
    setEnabled(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{expressionEdit, resultEdit, commitButton}) {
        widget->show();
        widget->setEnabled(true);
    }
    resultEdit->setReadOnly(true);
    resultEdit->setAcceptRichText(true);
    // A text edit receives drops through its viewport, so both refuse them. A drag that starts on
    // the result can then pass to the palette underneath.
    resultEdit->setAcceptDrops(false);
    resultEdit->viewport()->setAcceptDrops(false);
    // Focus given to the palette, or to its dock, whose proxy is the palette, ends up in the
    // expression line.
    setFocusProxy(expressionEdit);
    expressionEdit->installEventFilter(this);
    // In a scroll area the mouse events go to the viewport, so a filter on resultEdit itself would
    // miss the presses.
    resultEdit->viewport()->installEventFilter(this);
    // The form fixed the width at 50, so the button becomes 86 wide.
    commitButton->setFixedWidth(commitButton->width() + 36);
    expressionEdit->setFixedHeight(25);
    resultEdit->setFixedHeight(25);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    textHandle = object ? TKCreateText(object) : nullptr;
    expressionEdit->editAnchorId = kExpressionLineAnchor;
    if (textHandle)
        TKIAttachEditor(textHandle, expressionEdit);
    QFont font(QStringLiteral("Times"), 12);
    expressionEdit->setFont(font);
}

ExpressionPalette::~ExpressionPalette()
{
    // The line edit is a child of this widget and goes with it; the handle goes first, so that it
    // never points to a deleted editor.
    if (textHandle)
        TKDestroyText(textHandle);
}

void ExpressionPalette::languageChange()
{
    ExpressionPaletteUI::languageChange();
    captionToDock();
    // The form's version has just written the plain commit text, which is wrong while an existing
    // expression is being edited.
    if (editMode)
        commitButton->setText(tr("expression_edit_commit_button_string"));
}

int ExpressionPalette::process(int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return mBaseProc(object, messageId, topWidget);
    case id::refresh_window:
        return 1;
    case id::hide_window:
        // The focus is given back before the window goes. hide delivers the hide event before it
        // returns, so hiding is true just for that event and hideEvent leaves the active tool
        // alone.
        captureFocus(false);
        hiding = true;
        topWidget->hide();
        hiding = false;
        return 1;
    case id::show_window:
        // Only the first show floats the dock; docked is cleared below, so a dock that the user
        // has since placed stays there.
        if (auto* dock = qobject_cast<QDockWidget*>(topWidget); dock && docked)
            dock->setFloating(true);
        captureFocus(true);
        topWidget->show();
        topWidget->setFocus();
        docked = false;
        return 1;
    case id::update_expression_window_state: {
        const auto* state = static_cast<const DEExpressionWindowState*>(data);
        if (DEFailsHere(state != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "uws != 0") != 0)
            return -1;
        applyState(*state);
        return 1;
    }
    case id::set_window_info: {
        auto* info = static_cast<DEWindowInfo*>(data);
        if (DEFailsHere(info != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "wi != 0") != 0)
            return -1;
        // Stored window info never shows the palette: the tool does.
        info->hidden = 1;
        docked = false;
        return mBaseProc(object, messageId, data);
    }
    default:
        return mBaseProc(object, messageId, data);
    }
}

// Each bit of flags says that one part of the state is valid, so 5 = 1 + 4 sets the text and the
// cursor and leaves the rest. The order matters: the edit mode comes before the mouse cursor that
// depends on it, and the text before the cursor position, because setText moves the cursor to the
// end.
void ExpressionPalette::applyState(const DEExpressionWindowState& state)
{
    if (state.flags & 1) {
        // The tool is not told of its own change.
        disconnect(expressionEdit, &QLineEdit::textChanged, this, &ExpressionPalette::expressionEditTextChanged);
        QString text;
        setTo(text, state.text);
        expressionEdit->setText(text);
        connect(expressionEdit, &QLineEdit::textChanged, this, &ExpressionPalette::expressionEditTextChanged);
    }
    if (state.flags & 2) {
        QString result;
        setTo(result, state.result);
        resultEdit->setHtml(tk::beautifyExpression(result));
    }
    if (state.flags & 16) {
        editMode = state.editing;
        commitButton->setText(tr(editMode ? "expression_edit_commit_button_string" : "expression_commit_button_string"));
    }
    if (state.flags & 8) {
        commitButton->setEnabled(state.usable);
        // The drag cursor appears only when the result is usable and no existing expression is
        // being edited, as resultEditPressed starts no drag in edit mode.
        resultEdit->viewport()->setCursor(!state.usable || editMode ? QCursor(Qt::ArrowCursor)
                                                                    : getCursor(kDragCursor, object));
    }
    if (state.flags & 4) {
        // A negative position means the end: with "x+12" and -1 it is 4. It is stored before the
        // cursor moves, so that eventFilter finds no difference and does not report the move back
        // to the tool.
        cursorPosition = state.cursor < 0 ? int(expressionEdit->text().size()) : state.cursor;
        expressionEdit->setCursorPosition(cursorPosition);
    }
}

// Null when there is no document, the query fails, or the active tool is of another class, so
// input from the line never reaches a tool that does not expect it.
sDEObject* ExpressionPalette::expressionTool() const
{
    sDEObject* document = getActiveDocument();
    sDEObject* tool = nullptr;
    if (!document || DEProcessMessage(document, id::get_active_tool, &tool) < 0 || !tool)
        return nullptr;
    return DEGetID(tool) == DEGetStringIndex(L"expression_tool", 0) ? tool : nullptr;
}

void ExpressionPalette::expressionEditTextChanged(const QString& text)
{
    sDEObject* tool = expressionTool();
    if (!tool)
        return;
    std::wstring wide;
    setTo(wide, text);
    // Input of kind 0 carries the text and the cursor, kind 1 the cursor alone. The text is only
    // pointed to, so wide has to live until the message returns.
    DEExpressionWindowInput input{0, wide.c_str(), expressionEdit->cursorPosition()};
    DEProcessMessage(tool, id::process_expression_window_input, &input);
}

void ExpressionPalette::cursorPositionChanged(int position)
{
    // Stored even when no tool is there to hear of it; otherwise eventFilter would see the same
    // move again at every event.
    cursorPosition = position;
    if (sDEObject* tool = expressionTool()) {
        DEExpressionWindowInput input{1, nullptr, position};
        DEProcessMessage(tool, id::process_expression_window_input, &input);
    }
}

void ExpressionPalette::sendCommit()
{
    sDEObject* document = getActiveDocument();
    if (!document)
        return;
    // Return in the document: the active expression tool commits.
    DEInputEvent event{};
    event.kind = kKeyEventKind;
    event.key.type = kReturnKey;
    event.key.unicode = 0;
    DEProcessMessage(document, id::process_input_event, &event);
}

void ExpressionPalette::commitButtonPressed()
{
    sendCommit();
}

// Runs a whole drag of the result, carrying the tool's id as decimal text. The palette accepts
// drops just for this time and the line refuses them, so that a drop on the line is not inserted
// as text. exec returns when the drag is over, and only a completed move commits; the drop
// settings are restored either way.
void ExpressionPalette::resultEditPressed()
{
    sDEObject* tool = expressionTool();
    if (editMode || !tool)
        return;
    setAcceptDrops(true);
    expressionEdit->setAcceptDrops(false);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("tivra3d/interobj"), QByteArray::number(DEGetID(tool)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (drag->exec(Qt::MoveAction) == Qt::MoveAction)
        sendCommit();
    setAcceptDrops(false);
    expressionEdit->setAcceptDrops(true);
    expressionEdit->setFocus();
}

void ExpressionPalette::dragMoveEvent(QDragMoveEvent* event)
{
    // resultEditPressed names the palette as the source of its drag, so drags from elsewhere are
    // not accepted here.
    if (event->source() == this)
        event->accept();
}

bool ExpressionPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == expressionEdit) {
        // The cursor is compared at every event of the line, whatever its type, so moves by key,
        // mouse or program are all noticed at the next event.
        if (expressionEdit->cursorPosition() != cursorPosition) {
            cursorPositionChanged(expressionEdit->cursorPosition());
            expressionEdit->update();
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                // The hide event then takes the document back to its default tool.
                topWidget->hide();
                event->accept();
                return true;
            }
            // The line would emit returnPressed, which commits without looking at the button, so
            // the key is stopped here while the button is disabled.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commitButton->isEnabled())
                return true;
        }
        if (event->type() == QEvent::ShortcutOverride &&
            passUndoToApplication(expressionEdit, static_cast<QKeyEvent*>(event)))
            return true;
        return ExpressionPaletteUI::eventFilter(watched, event);
    }
    // Consuming the press keeps the text edit from starting a selection. With the button disabled,
    // the press takes its normal course.
    if (watched == resultEdit->viewport() && event->type() == QEvent::MouseButtonPress && commitButton->isEnabled()) {
        resultEditPressed();
        return true;
    }
    return ExpressionPaletteUI::eventFilter(watched, event);
}

void ExpressionPalette::showEvent(QShowEvent* event)
{
    // A line that was not empty reports the empty text to the tool.
    expressionEdit->clear();
    ExpressionPaletteUI::showEvent(event);
}

void ExpressionPalette::hideEvent(QHideEvent* event)
{
    // When the user closes the palette, the expression tool must not stay active without its
    // window. A hide asked for by hide_window skips this.
    if (!hiding)
        if (sDEObject* document = getActiveDocument())
            DEProcessMessage(document, id::activate_tool, nullptr);
    ExpressionPaletteUI::hideEvent(event);
}

// While on, focus given to the document's screen window goes to the palette's window instead, and
// so to the expression line; off removes the proxy.
void ExpressionPalette::captureFocus(bool on)
{
    sDEObject* document = getActiveDocument();
    if (!document)
        return;
    // Zeroed first, so that a query that fills nothing leaves parent null for the check below.
    DEWindowCreationData screen{};
    DEProcessMessage(document, id::get_screen_window, &screen);
    auto* window = static_cast<QWidget*>(screen.parent);
    if (DEFailsHere(window != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "wcd.parent!=0") != 0)
        return;
    window->setFocusProxy(on ? topWidget : nullptr);
}

} // namespace deqt
