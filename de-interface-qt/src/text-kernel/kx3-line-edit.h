// The one-line in-place editor. Three behaviours, told apart by what it is attached to:
// - label (a view and a text handle): the label in the view shows every change at once, mouse
//   actions on the drawn label reach the editor through an event filter on its parent, and the
//   widget itself lies outside the visible area;
// - kernel-drawn (a text handle, no view; the expression palette's line): the widget draws the
//   handle's rendered text with the caret and selection, scrolled to keep the caret in sight;
// - plain (neither; an element of a text view): an ordinary line edit over the element.
// Escape, Return and Enter of a label edit go on to the parent: the tools end edits, never this.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_LINE_EDIT_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_LINE_EDIT_H

#include "text-kernel/tk-editor.h"

#include <QBasicTimer>
#include <QLineEdit>

#include <optional>

class QMouseEvent;

namespace deqt {

class Kx3LineEdit : public QLineEdit, public TKEditor {
    Q_OBJECT

public:
    Kx3LineEdit(QWidget* parent, const char* name);

    void tkSetBackground(const QColor&) override {}
    void tkSetFont(const QFont& font, double zoom) override;
    void tkSetText(const QString& text, int cursor) override;
    QString tkGetText() override;
    int tkInsertText(const QString&) override { return 0; }
    QWidget* widget() override { return this; }
    int tkGetCursorPosition(int* position) override;
    int tkGetSelection(int* start, int* end) override;
    bool tkHasTextChanged() override;

    // True when the event is used up. w is the widget the event came to: this one, or the parent
    // a label is drawn in.
    bool filterMouseEvent(QWidget* w, QMouseEvent* e);

    // Where the cursor landed at the last left press; -1 when none.
    int pressPosition = -1;
    // Where the kernel-drawn behaviour draws the text: 0 or left of it.
    int scrollOffset = 0;

public slots:
    void slotTextChanged(const QString& text);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* object, QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    bool labelBehaviour() const { return viewObject && textHandle; }
    bool kernelDrawn() const { return !viewObject && textHandle; }
    // The point of the laid-out text under the event's point, none when the label's place or the
    // view's layout cannot be had.
    std::optional<QPoint> textPoint(const QMouseEvent* e) const;

    // The kernel-drawn caret blinks at half the platform's flash time.
    QBasicTimer caretTimer_;
    bool caretShown_ = true;
};

// A line edit that takes numbers only, written with a '.' whatever the user's locale.
class Kx3DoubleEdit : public Kx3LineEdit {
    Q_OBJECT

public:
    Kx3DoubleEdit(QWidget* parent, const char* name);
};

// The point of a label's laid-out text under the point (x, y) of the rendering area: the view's
// rectangle and layout scale, the lower-left corner of the label's text box in view units from
// the view's centre (y upwards) and the text's height.
QPoint labelTextPoint(QPoint at, const DEObjectLayoutInfo& layout, const DELabelPositionInfo& label, int textHeight);

} // namespace deqt

#endif
