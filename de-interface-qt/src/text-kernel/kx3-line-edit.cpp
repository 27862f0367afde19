/*
 * Ties a one-line Qt edit to a kernel text, so that typing and clicking work on text the kernel
 * draws. A change goes from textChanged to slotTextChanged(), which hands the whole string to the
 * kernel and asks for a repaint. Mouse events enter through event() or, for a label,
 * eventFilter(), and meet in filterMouseEvent(), where textPoint() and the kernel turn pixels into
 * a cursor index. pressPosition carries state from a press to the drag after it, scrollOffset from
 * painting to the next hit test.
 */
#include "text-kernel/kx3-line-edit.h"

#include "ids/ids.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace deqt {

namespace {

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseMove;
}

} // namespace

QPoint labelTextPoint(QPoint at, const DEObjectLayoutInfo& layout, const DELabelPositionInfo& label, int textHeight)
{
    // Dividing by layoutScale turns view units into pixels. With layout.x and layout.y 0, width
    // 200, height 100, scale 2, a label at (20, 10) and a text height of 16, left is 100 + 10 =
    // 110 and top is -16 + 50 - 5 = 29, so the point (120, 35) becomes (10, 6).
    const double left = layout.x + (layout.width / 2 + label.x / layout.layoutScale);
    const double top = (layout.y - textHeight) + (layout.height / 2 - label.y / layout.layoutScale);
    return QPoint(int(std::trunc(at.x() - left)), int(std::trunc(at.y() - top)));
}

Kx3LineEdit::Kx3LineEdit(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
    connect(this, &QLineEdit::textChanged, this, &Kx3LineEdit::slotTextChanged);
    if (parent)
        parent->installEventFilter(this);
}

void Kx3LineEdit::tkSetFont(const QFont& font, double)
{
    setFont(font);
}

void Kx3LineEdit::tkSetText(const QString& text, int cursor)
{
    // setText() moves the cursor to the end and clears the modified flag, so a negative cursor
    // leaves it at the end and tkHasTextChanged() reports just the user's edits since.
    setText(text);
    if (cursor >= 0)
        setCursorPosition(cursor);
}

QString Kx3LineEdit::tkGetText()
{
    return text();
}

int Kx3LineEdit::tkGetCursorPosition(int* position)
{
    *position = cursorPosition();
    return 1;
}

int Kx3LineEdit::tkGetSelection(int* start, int* end)
{
    // Without a selection both outputs are left as they were, so the caller has to look at the
    // result first.
    if (!hasSelectedText())
        return 0;
    *start = selectionStart();
    *end = selectionEnd();
    return 1;
}

bool Kx3LineEdit::tkHasTextChanged()
{
    return isModified();
}

void Kx3LineEdit::slotTextChanged(const QString& text)
{
    if (textHandle)
        TKISetFromEdit(textHandle, toWide(text).c_str(), editAnchorId);
    // A label is drawn in the parent, so repainting this widget would not show the change.
    if (!viewObject)
        update();
    else if (parentWidget())
        parentWidget()->update();
    // An index taken from the old text must not anchor a drag in the new one.
    pressPosition = -1;
}

// The composition is not part of text() until it is committed; it is shown where it is typed.
void Kx3LineEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // The base class goes first, so text() and cursorPosition() already include what was
    // committed. With "abc", the cursor at 2 and "x" being composed, "abxc" is passed on.
    QLineEdit::inputMethodEvent(e);
    QString shown = text();
    shown.insert(cursorPosition(), e->preeditString());
    slotTextChanged(shown);
}

bool Kx3LineEdit::event(QEvent* e)
{
    if (isMouseEvent(e->type()) && kernelDrawn()) {
        // The event counts as handled whatever the filter answers, since QLineEdit would place the
        // cursor by its own layout instead of the kernel's.
        filterMouseEvent(this, static_cast<QMouseEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::KeyPress && labelBehaviour()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            e->ignore();
            return false;
        }
    }
    return QLineEdit::event(e);
}

bool Kx3LineEdit::eventFilter(QObject* object, QEvent* e)
{
    if (object == parentWidget() && isMouseEvent(e->type()) && labelBehaviour())
        return filterMouseEvent(parentWidget(), static_cast<QMouseEvent*>(e));
    return false;
}

std::optional<QPoint> Kx3LineEdit::textPoint(const QMouseEvent* e) const
{
    const QPoint at = e->position().toPoint();
    // The text is drawn shifted by scrollOffset, so the shift is taken back: at an offset of -31 a
    // click at 10 falls on 41 in the text.
    if (!labelBehaviour())
        return QPoint(at.x() - scrollOffset, at.y());
    DELabelPositionInfo label{viewObject, 0, 0};
    if (DEProcessMessage(textOwner, de::id::engine_message_2046, &label) != 1)
        return std::nullopt;
    DEObjectLayoutInfo layout{};
    layout.object = viewObject;
    if (DEProcessMessage(documentObject, id::get_object_layout_in_window, &layout) != 1)
        return std::nullopt;
    int width = 0;
    int height = 0;
    TKIGetTextBoundingRect(textHandle, nullptr, &width, &height);
    return labelTextPoint(at, layout, label, height);
}

bool Kx3LineEdit::filterMouseEvent(QWidget* w, QMouseEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        // Done before the text point is worked out, so a drag ends even where no point can be had.
        pressPosition = -1;
        return false;
    }
    const std::optional<QPoint> p = textPoint(e);
    if (!p)
        return false;
    const int length = int(text().size());
    switch (e->type()) {
    case QEvent::MouseButtonDblClick: {
        if (e->button() != Qt::LeftButton)
            return false;
        // Moves with the button still down would otherwise replace the selection that selectAll()
        // makes below.
        pressPosition = -1;
        if (TKIGetEditCursor(textHandle, p->x(), p->y(), editAnchorId, true) < 0)
            return false;
        selectAll();
        w->setCursor(Qt::IBeamCursor);
        return false;
    }
    case QEvent::MouseMove: {
        if (e->buttons() & Qt::LeftButton) {
            if (pressPosition == -1)
                return false;
            const int c = TKIGetEditCursor(textHandle, p->x(), p->y(), editAnchorId, false);
            w->setCursor(Qt::IBeamCursor);
            // The selection is rebuilt from the press on every move. A negative step count selects
            // backwards: a press at 5 dragged to 2 selects characters 2 to 4 and leaves the cursor
            // at 2.
            setCursorPosition(pressPosition);
            cursorForward(true, c - pressPosition);
            return true;
        }
        if (pressPosition != -1)
            return false;
        const int c = TKIGetEditCursor(textHandle, p->x(), p->y(), editAnchorId, true);
        if (c < 0 || c > length)
            return false;
        w->setCursor(Qt::IBeamCursor);
        return true;
    }
    case QEvent::MouseButtonPress: {
        if (e->button() != Qt::LeftButton)
            return false;
        int c = TKIGetEditCursor(textHandle, p->x(), p->y(), editAnchorId, true);
        if (c < 0) {
            // Outside the edited text: the rendering area gets a label's press.
            if (labelBehaviour())
                return false;
            c = length;
        }
        if (c > length)
            return false;
        pressPosition = c;
        setCursorPosition(c);
        w->setCursor(Qt::IBeamCursor);
        return true;
    }
    default:
        return false;
    }
}

void Kx3LineEdit::paintEvent(QPaintEvent* e)
{
    if (!kernelDrawn()) {
        QLineEdit::paintEvent(e);
        return;
    }
    if (!caretTimer_.isActive())
        caretTimer_.start(std::max(QApplication::cursorFlashTime() / 2, 1), this);
    QPainter painter(this);
    sTKRenderDevice* device = TKICreateQtDevice(&painter);
    if (!device)
        return;
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int m = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    const int available = width() - 2 * m;
    int used = 1000;
    int height = 0;
    TKIGetTextBoundingRect(textHandle, device, &used, &height);
    if (used < available) {
        scrollOffset = 0;
    } else {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        if (TKIGetCursorRect(textHandle, &x, &y, &w, &h) == 1) {
            // With 100 pixels available, a caret at 130 and no offset, the offset becomes -31 and
            // the caret shows at 99. If the caret then moves to 20, it would show at -11, so the
            // offset becomes -20 and the caret shows at 0.
            const int shown = x + scrollOffset;
            if (shown > available)
                scrollOffset = available - x - 1;
            if (shown < 0)
                scrollOffset = -x;
        }
    }
    TKIRenderText(textHandle, device, scrollOffset, 0, m, 0, used, this->height(), hasFocus() && caretShown_);
    TKIDestroyDevice(device);
}

void Kx3LineEdit::timerEvent(QTimerEvent* e)
{
    // QLineEdit runs timers of its own, which must still reach it.
    if (e->timerId() != caretTimer_.timerId()) {
        QLineEdit::timerEvent(e);
        return;
    }
    caretShown_ = !caretShown_;
    update();
}

Kx3DoubleEdit::Kx3DoubleEdit(QWidget* parent, const char* name)
    : Kx3LineEdit(parent, name)
{
    // Values are read back with a '.', whatever the user's locale.
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    setValidator(validator);
}

} // namespace deqt
