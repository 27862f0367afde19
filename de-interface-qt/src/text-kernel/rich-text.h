// The laid-out form of one rich text: a QTextDocument filled from render markup by our own
// reader, with the system's style sheet. Every character of an element carries its kxid anchor's
// name, so an element is the run of consecutive characters whose names hold one kxid. Paragraph
// ids are block numbers and indices count QString units within a block. The document is laid
// out only by the measuring code (layout), which remembers the size it found; everything else
// reads that size, so that nothing lays the document out behind its back.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_RICH_TEXT_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_RICH_TEXT_H

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextCursor>

#include <optional>

class QPainter;
class QTextBlock;
class QTextDocument;

namespace deqt {

class KX3StyleSheet;

class RichText {
public:
    RichText();
    ~RichText();
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // Replaces the content; the layout, the edit cursor and the selection are dropped.
    void setText(const QString& text);
    // The base font of every character; the text is read again under it.
    void setFormatFont(const QFont& font);
    // Lays the document out at width for the painter's device and remembers its size.
    void layout(QPainter* painter, int width);
    // Draws the document with its top-left corner at (x, y), limited to clip unless it is null.
    void draw(QPainter* painter, int x, int y, const QRect& clip, bool drawCursor);
    // The character under (x, y) of the laid-out document; strict, a point outside the text or
    // right of the character found misses.
    bool pickCharIndex(int x, int y, bool strict, int* paragraph, int* index) const;
    // The text of the element's run, its paragraph (written only when found), the index of its
    // first character and its edit attribute; empty when there is no such element.
    QString getElementValue(int anchorId, int* paragraph, int* index, int* edit) const;
    // Restyles the element's characters: 0 bold, 1 italic, 2 colour 0xRRGGBB, 3 underline, the
    // others nothing; 1 when the element exists.
    int modifyAnchorStyle(int anchorId, int style, unsigned value);
    // The anchor name of a character, empty when it has none.
    QString anchorNameAt(int paragraph, int index) const;
    // The kxid of a character's anchor, none when it has none.
    std::optional<int> anchorIdAt(int paragraph, int index) const;
    // Where the first character whose anchor name, white space simplified, is name stands in the
    // laid-out document; (-1, -1) when none does.
    QPoint anchorPosition(const QString& name) const;
    // A cursor at index of the first paragraph, held inside it.
    QTextCursor cursorInFirstParagraph(int index) const;
    // The caret before the character at index of the block, one pixel wide and a line high, in
    // the laid-out document; empty when the block has no laid-out line there.
    QRect caretRect(const QTextBlock& block, int index) const;
    QString plainText() const;
    static int qt_int_sqrt(unsigned n);

    int usedWidth() const { return usedWidth_; }
    int usedHeight() const { return usedHeight_; }
    // How many times the document was laid out.
    int layoutCount() const { return layoutCount_; }

    QTextDocument* textDocument;
    KX3StyleSheet* styleSheet;
    QTextCursor editCursor;
    // Selection 0: what the attached editor has selected.
    QTextCursor selection;
    QFont formatFont;
    int layoutWidth = -1;

private:
    QString text_;
    int usedWidth_ = 0;
    int usedHeight_ = 0;
    int layoutCount_ = 0;
};

} // namespace deqt

#endif
