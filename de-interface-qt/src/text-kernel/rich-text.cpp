/*
 * Fills a QTextDocument from markup, lays it out for a paint device, draws it, and answers
 * questions about its characters and anchors. Text set by setText is kept beside the document, so
 * a change of base font can read it again. The layout method must run before picking, caret or
 * anchor positions mean anything, since those read the line geometry it leaves behind. Element
 * lookups walk blocks and their fragments, decode the kxid from each fragment's anchor name, and
 * hand paragraph and index on to the restyling code.
 */
#include "text-kernel/rich-text.h"

#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/rich-text-reader.h"
#include "text-kernel/tag-format.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace deqt {

namespace {

// The layout asks its paint device for the resolution while it lays out and draws; the device
// is the caller's only for that time.
class PaintDeviceScope {
public:
    PaintDeviceScope(QTextDocument& document, QPainter* painter)
        : layout_(document.documentLayout())
    {
        // Without a painter the device is null and the layout falls back on its default
        // resolution. The destructor also sets null rather than the earlier device, so a nested
        // scope on one document would clear the outer one's.
        layout_->setPaintDevice(painter ? painter->device() : nullptr);
    }
    ~PaintDeviceScope() { layout_->setPaintDevice(nullptr); }
    PaintDeviceScope(const PaintDeviceScope&) = delete;
    PaintDeviceScope& operator=(const PaintDeviceScope&) = delete;

private:
    QAbstractTextDocumentLayout* layout_;
};

// The kxid of a character's anchor name, with the name's attributes; none without one.
std::optional<int> kxidOf(const QTextCharFormat& format, tk::Attributes& attributes)
{
    // Only the first anchor name counts. Callers compare the result with a plain id, and an empty
    // optional equals no id, so text without a kxid never matches.
    if (!format.isAnchor() || format.anchorNames().isEmpty())
        return std::nullopt;
    int kxid = 0;
    if (!tk::resolveAttributes(format.anchorNames().constFirst(), attributes))
        return std::nullopt;
    const QString value = attributes.value(QStringLiteral("kxid"));
    if (value.isEmpty() || !tk::toDecimal(value, &kxid))
        return std::nullopt;
    return kxid;
}

} // namespace

RichText::RichText()
    : textDocument(new QTextDocument)
    , styleSheet(new KX3StyleSheet)
{
    // With no margin, document coordinates start at the text itself, and a word wider than the
    // line is broken instead of widening the document.
    textDocument->setUndoRedoEnabled(false);
    textDocument->setDocumentMargin(0);
    QTextOption option = textDocument->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textDocument->setDefaultTextOption(option);
    textDocument->setDefaultFont(formatFont);
}

RichText::~RichText()
{
    delete textDocument;
    delete styleSheet;
}

void RichText::setText(const QString& text)
{
    text_ = text;
    readRichText(text, *textDocument, *styleSheet);
    layoutWidth = -1;
    // The old cursors refer to content that has just been replaced, so they become null; draw then
    // shows neither caret nor selection until new ones are set.
    editCursor = QTextCursor();
    selection = QTextCursor();
}

void RichText::setFormatFont(const QFont& font)
{
    formatFont = font;
    textDocument->setDefaultFont(font);
    // Reading from text_ again discards whatever was changed in the document alone, such as the
    // styles merged by modifyAnchorStyle.
    setText(text_);
}

void RichText::layout(QPainter* painter, int width)
{
    ++layoutCount_;
    PaintDeviceScope device(*textDocument, painter);
    // Even at an unchanged width everything is marked for a new layout, because the content's
    // measures depend on the device, which may differ from the last one.
    if (textDocument->textWidth() == width)
        textDocument->markContentsDirty(0, textDocument->characterCount());
    else
        textDocument->setTextWidth(width);
    // Sizes are rounded up so that the last fraction of a pixel still counts: an ideal width of
    // 99.2 gives 100.
    usedWidth_ = static_cast<int>(std::ceil(textDocument->idealWidth()));
    usedHeight_ = static_cast<int>(std::ceil(textDocument->size().height()));
}

void RichText::draw(QPainter* painter, int x, int y, const QRect& clip, bool drawCursor)
{
    painter->save();
    // The painter is clipped in the caller's coordinates, before the translation, while the layout
    // needs the same rectangle in document coordinates: a clip at (15, 30) with the document at
    // (10, 20) becomes (5, 10).
    const QRect r = clip.isNull() ? QRect() : clip.translated(-x, -y);
    if (!clip.isNull())
        painter->setClipRect(clip);
    painter->translate(x, y);
    if (!textDocument->isEmpty()) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = QGuiApplication::palette();
        context.palette.setCurrentColorGroup(QPalette::Active);
        if (!r.isNull())
            context.clip = r;
        if (drawCursor && !editCursor.isNull())
            context.cursorPosition = editCursor.position();
        if (selection.hasSelection()) {
            QAbstractTextDocumentLayout::Selection s;
            s.cursor = selection;
            s.format.setBackground(context.palette.brush(QPalette::Highlight));
            s.format.setForeground(context.palette.brush(QPalette::HighlightedText));
            context.selections.append(s);
        }
        PaintDeviceScope device(*textDocument, painter);
        textDocument->documentLayout()->draw(painter, context);
    }
    painter->restore();
}

bool RichText::pickCharIndex(int x, int y, bool strict, int* paragraph, int* index) const
{
    // The bounds are the sizes remembered by the last layout: with a used width of 100, x passes
    // from 0 to 99. On any miss the outputs stay untouched.
    if (strict && (x < 0 || x > usedWidth_ - 1 || y < 0 || y > usedHeight_ - 1))
        return false;
    const int position = textDocument->documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
    const QTextBlock block = position < 0 ? QTextBlock() : textDocument->findBlock(position);
    if (!block.isValid() || !block.layout())
        return false;
    const int at = position - block.position();
    if (strict) {
        // A point right of the character found is a miss; past a line's last character there is
        // no character.
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(at);
        if (!line.isValid())
            return false;
        const int lineEnd = line.textStart() + line.textLength();
        // The line's x is relative to the block, so the layout's own offset is added to compare it
        // with x. In a line holding indices 0 to 4, both index 4 and the end position 5 are
        // measured to the caret at 5.
        const qreal right = layout->position().x() + line.cursorToX(at < lineEnd ? at + 1 : at);
        if (x > right)
            return false;
    }
    if (paragraph)
        *paragraph = block.blockNumber();
    if (index)
        *index = at;
    return true;
}

QString RichText::getElementValue(int anchorId, int* paragraph, int* index, int* edit) const
{
    QString value;
    if (index)
        *index = 0;
    if (edit)
        *edit = 0;
    bool found = false;
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            tk::Attributes attributes;
            // Fragments split wherever the format changes, so one element may span several.
            // Fragments "ab" and "cd" of id 7, then "e" of id 8 and "f" of id 7, yield "abcd": the
            // first run wins and later ones are ignored.
            if (kxidOf(fragment.charFormat(), attributes) != anchorId) {
                if (found)
                    return value;
                continue;
            }
            if (!found) {
                found = true;
                if (paragraph)
                    *paragraph = block.blockNumber();
                if (index)
                    *index = fragment.position() - block.position();
                if (edit && !tk::toDecimal(attributes.value(QStringLiteral("edit")), edit))
                    *edit = 0;
            }
            value += fragment.text();
        }
        // A run ends with its paragraph.
        if (found)
            return value;
    }
    return value;
}

int RichText::modifyAnchorStyle(int anchorId, int style, unsigned value)
{
    int paragraph = 0;
    int index = 0;
    const QString text = getElementValue(anchorId, &paragraph, &index, nullptr);
    // An element counts as existing only if its run has text. Past this point 1 is returned even
    // for a style that changes nothing.
    if (text.isEmpty())
        return 0;
    const bool on = value != 0;
    QTextCharFormat format;
    switch (style) {
    case 0:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case 1:
        format.setFontItalic(on);
        break;
    case 2:
        // The top byte is masked off, so 0xFF102030 gives 0x102030; zero here means black, not
        // "off" as in the other styles.
        format.setForeground(QColor::fromRgb(value & 0xFFFFFFu));
        break;
    case 3:
        format.setFontUnderline(on);
        break;
    default:
        return 1;
    }
    const int start = textDocument->findBlockByNumber(paragraph).position() + index;
    QTextCursor cursor(textDocument);
    cursor.setPosition(start);
    // The run never leaves its paragraph, so the text's length equals the number of document
    // positions to select. Merging alters just the property set above and keeps the rest,
    // including the anchor name.
    cursor.setPosition(start + int(text.size()), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    return 1;
}

QString RichText::anchorNameAt(int paragraph, int index) const
{
    const QTextBlock block = textDocument->findBlockByNumber(paragraph);
    const int position = block.position() + index;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragments use document positions, hence the block's start added to index. An index at
        // the paragraph's end lies in no fragment, and an unknown paragraph has none, so both give
        // an empty name.
        if (fragment.contains(position)) {
            const QTextCharFormat format = fragment.charFormat();
            return format.isAnchor() && !format.anchorNames().isEmpty() ? format.anchorNames().constFirst() : QString();
        }
    }
    return QString();
}

std::optional<int> RichText::anchorIdAt(int paragraph, int index) const
{
    const QTextBlock block = textDocument->findBlockByNumber(paragraph);
    const int position = block.position() + index;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        tk::Attributes attributes;
        if (fragment.contains(position))
            return kxidOf(fragment.charFormat(), attributes);
    }
    return std::nullopt;
}

QPoint RichText::anchorPosition(const QString& name) const
{
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Only the stored name is simplified, so the caller must pass name with its white
            // space already simplified.
            if (format.isAnchor() && !format.anchorNames().isEmpty() && format.anchorNames().constFirst().simplified() == name)
                return caretRect(block, it.fragment().position() - block.position()).topLeft();
        }
    }
    return QPoint(-1, -1);
}

QTextCursor RichText::cursorInFirstParagraph(int index) const
{
    const QTextBlock first = textDocument->begin();
    QTextCursor cursor(textDocument);
    // A block's length includes its separator, so "abc" has length 4 and index 9 is held at 3,
    // just after the last character.
    cursor.setPosition(first.position() + std::clamp(index, 0, std::max(first.length() - 1, 0)));
    return cursor;
}

QRect RichText::caretRect(const QTextBlock& block, int index) const
{
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(index) : QTextLine();
    if (!line.isValid())
        return QRect(0, 0, 0, 0);
    const QPointF origin = layout->position();
    return QRect(int(origin.x() + line.cursorToX(index)), int(origin.y() + line.y()), 1, int(line.height()));
}

QString RichText::plainText() const
{
    return textDocument->toPlainText();
}

int RichText::qt_int_sqrt(unsigned n)
{
    // For larger n the search for q below would overflow 32 bits and never end, so the root of n /
    // 4 is doubled and corrected by at most one. For 4294967295 the quarter's root is 32767,
    // doubled 65534, and 65535 squared still fits, giving 65535.
    if (n >= 1073741823u) {
        const int s = 2 * qt_int_sqrt(n / 4);
        const std::uint64_t next = std::uint64_t(s) + 1;
        return next * next <= n ? s + 1 : s;
    }
    // Digit by digit, from the smallest power of 4 above n.
    unsigned q = 1;
    while (q <= n)
        q <<= 2;
    unsigned p = 0;
    unsigned r = n;
    // Each round tries one binary digit of the root, with r holding what is left of n. For n = 10,
    // q starts at 16; q = 4 leaves p = 4 and r = 6, then q = 1 leaves p = 3 and r = 1, so the
    // result is 3, rounded down. Zero skips the loop and returns 0.
    while (q != 1) {
        q >>= 2;
        const unsigned h = p + q;
        p >>= 1;
        if (r >= h) {
            p += q;
            r -= h;
        }
    }
    return static_cast<int>(p);
}

} // namespace deqt
