// The in-place editor of a text view's whole rich text: a QTextEdit over the view's rectangle,
// styled by the system's style sheet, read and written in the tag format by our own translator.
// Return breaks the line inside the paragraph and Control+Return starts a paragraph; Escape goes
// on to the rendering area, which decides what it does; the first modification marks the document
// dirty. Its popup menu formats the selection: colour, font, vertical and paragraph alignment.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_TEXT_EDIT_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_TEXT_EDIT_H

#include "text-kernel/tk-editor.h"

#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>

class QMenu;

namespace deqt {

class KX3StyleSheet;

class Kx3TextEdit : public QTextEdit, public TKEditor {
    Q_OBJECT

public:
    enum Flags { NoColorEntry = 1, SingleParagraph = 2, NoFontEntry = 4 };

    Kx3TextEdit(QWidget* parent, int flags);
    ~Kx3TextEdit() override;

    void tkSetBackground(const QColor& color) override;
    void tkSetFont(const QFont& font, double zoom) override;
    void tkSetText(const QString& text, int cursor) override;
    QString tkGetText() override;
    int tkInsertText(const QString& html) override;
    QWidget* widget() override { return this; }
    // The editor draws its own cursor and selection: the text kernel draws none for it.
    int tkGetCursorPosition(int*) override { return 0; }
    int tkGetSelection(int*, int*) override { return 0; }
    bool tkHasTextChanged() override;

    // The standard edit menu with the formatting entries; the caller runs and deletes it.
    QMenu* createPopupMenu(const QPoint& position);

    int editorFlags;
    double fontZoom = 1.0;
    KX3StyleSheet* styleSheet;

public slots:
    void slotColor(unsigned int rgb);
    void slotFont();
    void slotAlignSubScript();
    void slotAlignSuperScript();
    void slotAlignNormal();
    void slotAlignLeft();
    void slotAlignRight();
    void slotAlignJustify();
    void slotAlignCenter();
    void slotModificationChanged(bool modified);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Changes the selected characters' formats, or without a selection the format of what is
    // typed next.
    void formatSelection(const std::function<void(QTextCharFormat&)>& change);
    void leaveLiveValue();
    void setVerticalAlignment(QTextCharFormat::VerticalAlignment alignment);
    void setParagraphAlignment(Qt::Alignment alignment, const QString& value);
};

} // namespace deqt

#endif
