/*
 * Turns tag markup into a QTextDocument and back. Reader goes through the markup once with a stack
 * of open elements and gathers characters until a tag, a new block or the end inserts them in the
 * innermost element's format. Characters and blocks keep the tags over them as user properties,
 * and writeRichText builds the markup from these and the text alone, not from fonts or margins.
 * Whoever changes a format later must therefore change its tags too: alignParagraphs does so for
 * blocks, and setInlineTags lets callers of rewriteCharFormats do it for characters.
 */
#include "text-kernel/rich-text-reader.h"

#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/tag-format.h"
#include "utils/text.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <limits>
#include <vector>

namespace deqt {

namespace {

// What each character and block keeps of the markup it was read from: the opening tags over it,
// as written. A block's entries start with a serial number, so that two paragraphs of one tag
// stay two elements.
enum Property { InlineTags = QTextFormat::UserProperty + 0x4b30, BlockTags };
constexpr QChar kSerialEnd = u'\x1f';

// Entities that writers and users put into rich text; others are kept as text.
struct Entity {
    const char* name;
    char16_t character;
};

constexpr Entity kEntities[] = {
    {"amp", u'&'},     {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},    {"apos", u'\''},
    {"nbsp", 0x00A0},  {"copy", 0x00A9},  {"reg", 0x00AE},   {"deg", 0x00B0},   {"plusmn", 0x00B1},
    {"sup2", 0x00B2},  {"sup3", 0x00B3},  {"micro", 0x00B5}, {"para", 0x00B6},  {"middot", 0x00B7},
    {"sect", 0x00A7},  {"laquo", 0x00AB}, {"raquo", 0x00BB}, {"times", 0x00D7}, {"divide", 0x00F7},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"bull", 0x2022},  {"hellip", 0x2026}, {"euro", 0x20AC},
    {"trade", 0x2122}, {"larr", 0x2190},  {"rarr", 0x2192},  {"harr", 0x2194},  {"infin", 0x221E},
    {"ne", 0x2260},    {"le", 0x2264},    {"ge", 0x2265},    {"pi", 0x03C0},    {"alpha", 0x03B1},
    {"beta", 0x03B2},  {"gamma", 0x03B3}, {"delta", 0x03B4}, {"theta", 0x03B8}, {"lambda", 0x03BB},
};

// An entity's name is short; a "&" without a ";" soon after it is text.
constexpr qsizetype kMaxEntityLength = 10;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Appends the character the entity at text[at] ("&" ...) stands for and answers the position
// after it, or answers at when it is none.
qsizetype readEntity(const QString& text, qsizetype at, QString& out)
{
    // The view is one longer than the longest name to leave room for the semicolon. With "&amp;"
    // at 0 the semicolon is found at 3 in the view, which is 4 in the text, and the answer is 5. A
    // find at 0 is an empty name.
    const qsizetype found = QStringView(text).mid(at + 1, kMaxEntityLength + 1).indexOf(u';');
    if (found <= 0)
        return at;
    const qsizetype semicolon = at + 1 + found;
    const QString name = text.mid(at + 1, semicolon - at - 1);
    if (name.at(0) == u'#') {
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        bool ok = false;
        // Without digits the conversion fails and the "&" stays text.
        const qulonglong code = name.mid(hex ? 2 : 1).toULongLong(&ok, hex ? 16 : 10);
        if (!ok)
            return at;
        // Zero and numbers past the last code point become the replacement character, so no null
        // character gets into the text.
        appendCharacter(out, static_cast<wchar_t>(code == 0 || code > kLastCodePoint ? 0xFFFD : code));
        return semicolon + 1;
    }
    // Names are compared with their case: "AMP" is no entity.
    for (const Entity& e : kEntities) {
        if (name == QLatin1String(e.name)) {
            out += QChar(e.character);
            return semicolon + 1;
        }
    }
    return at;
}

// Goes over the text once and does not read its own output again: "&amp;lt;" becomes "&lt;" and
// stays that.
QString decodeEntities(const QString& text)
{
    QString decoded;
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) == u'&') {
            const qsizetype after = readEntity(text, at, decoded);
            if (after != at) {
                at = after;
                continue;
            }
        }
        decoded += text.at(at++);
    }
    return decoded;
}

// An opening tag as written between "<" and ">": its name in lower case and its attributes with
// lower-case keys and decoded values.
struct Tag {
    QString name;
    tk::Attributes attributes;
    bool selfClosing = false;
};

// From font size="+1" color=red it reads the name font, the size +1 and the color red. A key
// without "=" gets an empty value.
Tag parseTag(const QString& inner)
{
    Tag tag;
    qsizetype at = 0;
    while (at < inner.size() && !inner.at(at).isSpace() && inner.at(at) != u'/')
        ++at;
    tag.name = inner.left(at).toLower();
    tag.selfClosing = inner.endsWith(u'/');
    const qsizetype end = tag.selfClosing ? inner.size() - 1 : inner.size();
    while (at < end) {
        while (at < end && inner.at(at).isSpace())
            ++at;
        const qsizetype keyStart = at;
        while (at < end && !inner.at(at).isSpace() && inner.at(at) != u'=')
            ++at;
        const QString key = inner.mid(keyStart, at - keyStart).toLower();
        while (at < end && inner.at(at).isSpace())
            ++at;
        QString value;
        if (at < end && inner.at(at) == u'=') {
            ++at;
            while (at < end && inner.at(at).isSpace())
                ++at;
            if (at < end && (inner.at(at) == u'"' || inner.at(at) == u'\'')) {
                const QChar quote = inner.at(at);
                // Without a closing quote the value runs to the end of the tag.
                qsizetype close = inner.indexOf(quote, at + 1);
                if (close < 0 || close > end)
                    close = end;
                value = inner.mid(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < end && !inner.at(at).isSpace())
                    ++at;
                value = inner.mid(valueStart, at - valueStart);
            }
        }
        // A stray "=" leaves an empty key, whose value is dropped. The step in the last branch
        // makes sure that a round which read nothing still moves on, so the loop ends.
        if (!key.isEmpty())
            tag.attributes.insert(key, decodeEntities(value));
        else if (at == keyStart)
            ++at;
    }
    return tag;
}

// An unknown or missing value gives no flag, which push takes as not stated and falls back on the
// item's alignment or the enclosing one.
Qt::Alignment alignmentOf(const QString& value)
{
    const QString v = value.toLower();
    if (v == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (v == QLatin1String("right"))
        return Qt::AlignRight;
    if (v == QLatin1String("justify"))
        return Qt::AlignJustify;
    if (v == QLatin1String("left"))
        return Qt::AlignLeft;
    return {};
}

// One open element and the state of the text inside it.
struct Frame {
    QString tag;
    const StyleItem* item = nullptr;
    QTextCharFormat format;
    // Runs from 1 to 7. push sets a point size only when this changes, so text that never leaves 3
    // keeps the document's default size.
    int logicalSize = 3;
    StyleItem::WhiteSpace whiteSpace = StyleItem::Normal;
    bool hidden = false;
    // Opening tags of the inline elements around the text, the outermost first, without their
    // brackets.
    QStringList inlineTags;
    // The block context: margins summed over the enclosing block elements, the innermost first
    // line indent and alignment, the innermost block element's item.
    bool block = false;
    int leftMargin = 0;
    int rightMargin = 0;
    int firstLine = 0;
    Qt::Alignment alignment;
    const StyleItem* blockItem = nullptr;
    QStringList blockTags;
    // The innermost list element (its stack index, -1 none) and the list its items join.
    int listFrame = -1;
    QTextList* list = nullptr;
    // Blocks started before the element was opened; closeTop sees from it whether the element has
    // a block to carry its bottom margin.
    int blocksAtOpen = 0;
};

// Only these collapse; a non-breaking space is text.
bool collapsible(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Margins are added up and compared in push and closeTop, so the marker for an unset one must not
// get there.
int marginOr0(const StyleItem& item, StyleItem::Margin which)
{
    return item.margins[which] == StyleItem::kUnset ? 0 : item.margins[which];
}

// Reads one markup string into a document. The bottom of the stack is a frame without an element
// that is never closed, so there is always a top frame. Block elements only set needBlock_ when
// they open or close; the next text or line break starts the block. Several elements opened in a
// row thus share one block, and an empty element makes none.
class Reader {
public:
    // A font sized in pixels answers -1 for its point size; 12 is then the base of the logical
    // sizes.
    Reader(QTextDocument& document, const KX3StyleSheet& styles)
        : cursor_(&document)
        , styles_(styles)
        , baseSize_(document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0)
    {
        stack_.emplace_back();
        // openTag stops at kMaxNesting elements over the bottom frame, so the stack never outgrows
        // this room.
        stack_.reserve(kMaxNesting + 1);
    }

    void read(const QString& markup)
    {
        for (qsizetype at = 0; at < markup.size();) {
            const QChar c = markup.at(at);
            if (c == u'<') {
                at = readTag(markup, at);
            } else if (c == u'&') {
                QString decoded;
                const qsizetype after = readEntity(markup, at, decoded);
                if (after == at) {
                    character(c);
                    ++at;
                } else {
                    // The character skips the collapsing of white space, so a blank written as an
                    // entity is kept, and a decoded "<" opens no tag.
                    for (QChar d : decoded)
                        literal(d);
                    at = after;
                }
            } else {
                character(c);
                ++at;
            }
        }
        // Elements left open are closed one by one, so that they still get their bottom margins.
        while (stack_.size() > 1)
            closeTop();
        flush();
    }

private:
    // Answers where reading goes on after the "<" at at.
    qsizetype readTag(const QString& markup, qsizetype at)
    {
        if (QStringView(markup).mid(at).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = markup.indexOf(QStringLiteral("-->"), at + 4);
            // A comment that never ends takes the rest of the markup with it.
            return end < 0 ? markup.size() : end + 3;
        }
        // Once no ">" follows a position none follows any later one.
        const qsizetype close = at + 1 >= noCloseFrom_ ? -1 : markup.indexOf(u'>', at + 1);
        // Without this, each stray "<" in a long text would search to its end again.
        if (close < 0)
            noCloseFrom_ = std::min(noCloseFrom_, at + 1);
        const bool closing = at + 1 < markup.size() && markup.at(at + 1) == u'/';
        const qsizetype nameAt = closing ? at + 2 : at + 1;
        // A "<" without a letter after it, as in "a < b", or without a ">" is text.
        if (close < 0 || nameAt >= close || !markup.at(nameAt).isLetter()) {
            character(u'<');
            return at + 1;
        }
        const QStringView inner = QStringView(markup).mid(at + 1, close - at - 1);
        if (closing)
            closeTag(inner.mid(1).trimmed());
        else
            openTag(inner);
        return close + 1;
    }

    // The item of a tag name, whatever its case. Markup repeats its tags: the last name looked up
    // is kept, so that a run of one tag costs no allocation.
    const StyleItem* lookUp(QStringView name)
    {
        if (name.compare(lastName_, Qt::CaseInsensitive) != 0) {
            lastName_ = name.toString().toLower();
            lastItem_ = styles_.item(lastName_);
        }
        return lastItem_;
    }

    void openTag(QStringView inner)
    {
        qsizetype nameEnd = 0;
        while (nameEnd < inner.size() && !inner.at(nameEnd).isSpace() && inner.at(nameEnd) != u'/')
            ++nameEnd;
        const QStringView name = inner.left(nameEnd);
        // Both are dealt with before the look-up and open no frame, so they need no closing tag.
        if (name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0) {
            lineBreak();
            return;
        }
        if (name.compare(QLatin1String("hr"), Qt::CaseInsensitive) == 0) {
            rule();
            return;
        }
        const StyleItem* item = lookUp(name);
        // An unknown tag is dropped, but the text inside it is read on as part of the enclosing
        // element.
        if (!item)
            return;
        if (stack_.size() > std::size_t(kMaxNesting)) {
            ++overflow_;
            return;
        }
        const QString source = inner.toString();
        const Tag tag = parseTag(source);
        // Only the innermost element is looked at: one that may not hold itself is ended by the
        // next tag of its name, but not across another open element.
        if (!item->selfNesting && stack_.back().tag == tag.name)
            closeTop();
        push(tag, *item, source);
        if (tag.selfClosing)
            closeTop();
    }

    void closeTag(QStringView name)
    {
        // Elements beyond the nesting bound were counted and not opened. Closings of known tags,
        // whatever their name, are set against that count first, or they would close elements
        // further down that are still meant to be open.
        if (overflow_ > 0 && lookUp(name)) {
            --overflow_;
            return;
        }
        // Searches from the innermost element outwards, leaving out the bottom frame. Elements
        // opened inside the one found are closed with it: closing b in b, i, text ends i and then
        // b. A closing tag without an open element does nothing.
        for (std::size_t k = stack_.size(); k-- > 1;) {
            if (name.compare(stack_[k].tag, Qt::CaseInsensitive) == 0) {
                while (stack_.size() > k)
                    closeTop();
                return;
            }
        }
    }

    void push(const Tag& tag, const StyleItem& item, const QString& source)
    {
        // Text gathered so far belongs to the enclosing element and has to be inserted before the
        // format changes. The new frame then starts as a copy of that element's, with the item's
        // settings laid over it and the tag's own attributes last.
        flush();
        Frame frame = stack_.back();
        frame.tag = tag.name;
        frame.item = &item;
        // The copy would hand on the enclosing list, and a list inside another would add its items
        // to it.
        frame.list = nullptr;
        QTextCharFormat& f = frame.format;
        if (!item.family.isEmpty())
            f.setFontFamilies({item.family});
        if (item.italic)
            f.setFontItalic(*item.italic);
        if (item.bold)
            f.setFontWeight(*item.bold ? QFont::Bold : QFont::Normal);
        if (item.underline)
            f.setFontUnderline(*item.underline);
        if (item.strikeOut)
            f.setFontStrikeOut(*item.strikeOut);
        if (item.verticalAlignment == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (item.verticalAlignment == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        int logicalSize = item.logicalFontSize > 0 ? item.logicalFontSize : frame.logicalSize + item.logicalFontSizeStep;
        if (item.whiteSpace)
            frame.whiteSpace = *item.whiteSpace;
        if (item.display == StyleItem::None)
            frame.hidden = true;
        if (tag.name == QLatin1String("font")) {
            const QColor color(tag.attributes.value(QStringLiteral("color")));
            if (color.isValid())
                f.setForeground(color);
            const QString face = tag.attributes.value(QStringLiteral("face"));
            if (!face.isEmpty())
                f.setFontFamilies({face});
            const QString size = tag.attributes.value(QStringLiteral("size"));
            int n = 0;
            // A sign makes the size relative to the enclosing element, as frame.logicalSize still
            // holds its value here. Inside size 3, "+2" gives 5, "2" gives 2, and "+9" gives 12,
            // which is then cut to 7.
            if (tk::toDecimal(size, &n))
                logicalSize = size.startsWith(u'+') || size.startsWith(u'-') ? frame.logicalSize + n : n;
        } else if (tag.name == QLatin1String("a")) {
            // Only names: a link would name an address that nothing here may open.
            const QString name = tag.attributes.value(QStringLiteral("name"));
            if (!name.isEmpty()) {
                f.setAnchor(true);
                f.setAnchorNames({name});
            }
        }
        logicalSize = std::clamp(logicalSize, 1, 7);
        if (logicalSize != frame.logicalSize)
            f.setFontPointSize(KX3StyleSheet::scaledPointSize(baseSize_, logicalSize));
        frame.logicalSize = logicalSize;

        frame.block = item.display == StyleItem::Block || item.display == StyleItem::ListItem;
        if (frame.block) {
            frame.leftMargin += marginOr0(item, StyleItem::MarginLeft);
            frame.rightMargin += marginOr0(item, StyleItem::MarginRight);
            frame.firstLine = marginOr0(item, StyleItem::MarginFirstLine);
            const Qt::Alignment align = alignmentOf(tag.attributes.value(QStringLiteral("align")));
            if (align)
                frame.alignment = align;
            else if (item.alignment)
                frame.alignment = item.alignment;
            frame.blockItem = &item;
            frame.blockTags.append(QString::number(++serial_) + kSerialEnd + source);
            // Elements that open together share one block, so their top margins do not add up: 10
            // and 18 give 18.
            pendingTop_ = std::max(pendingTop_, marginOr0(item, StyleItem::MarginTop));
            needBlock_ = true;
        } else {
            frame.inlineTags.append(source);
        }
        // The present stack size is the index this frame gets when it is pushed below.
        if (item.list != StyleItem::NoList)
            frame.listFrame = int(stack_.size());
        frame.blocksAtOpen = blocks_;
        stack_.push_back(std::move(frame));
    }

    void closeTop()
    {
        // The text still waiting takes its format from the top frame, so it is inserted before
        // that frame goes.
        flush();
        const Frame& frame = stack_.back();
        if (frame.block) {
            needBlock_ = true;
            // The margin goes to the last block started inside the element, and the larger one
            // wins when several elements end there: 4 and then 12 give 12. An element that started
            // no block must not change the paragraph before it.
            if (blocks_ > frame.blocksAtOpen) {
                QTextBlockFormat f = cursor_.blockFormat();
                f.setBottomMargin(std::max<qreal>(f.bottomMargin(), marginOr0(*frame.item, StyleItem::MarginBottom)));
                cursor_.setBlockFormat(f);
            }
        }
        stack_.pop_back();
    }

    // Text: white space collapses to one blank, and none at the start of a line, except where
    // the tags keep it.
    void character(QChar c)
    {
        const Frame& top = stack_.back();
        if (top.whiteSpace == StyleItem::Pre) {
            // Carriage returns are dropped, so that a line end of two characters gives one break.
            if (c == u'\n')
                lineBreak();
            else if (c != u'\r')
                literal(c);
            return;
        }
        if (collapsible(c)) {
            // Hidden blanks have to stop here: literal would leave them out, but lastSpace_ would
            // be set and swallow the next visible blank.
            if (lastSpace_ || atLineStart_ || needBlock_ || top.hidden)
                return;
            literal(top.whiteSpace == StyleItem::NoWrap ? QChar(QChar::Nbsp) : QChar(u' '));
            // Has to follow literal, which clears the flag for the non-breaking space of a no-wrap
            // element.
            lastSpace_ = true;
            return;
        }
        literal(c);
    }

    void literal(QChar c)
    {
        if (stack_.back().hidden)
            return;
        if (needBlock_)
            startBlock();
        pending_ += c;
        atLineStart_ = false;
        lastSpace_ = c == u' ';
    }

    void lineBreak()
    {
        if (stack_.back().hidden)
            return;
        if (needBlock_)
            startBlock();
        // The break stays inside the paragraph as a line separator, which writeText turns back
        // into its tag. Blanks after it are dropped as at any start of a line.
        pending_ += QChar(QChar::LineSeparator);
        atLineStart_ = true;
        lastSpace_ = false;
    }

    void rule()
    {
        // The rule gets a block of its own, and needBlock_ at the end sends the text after it to
        // another.
        startBlock();
        QTextBlockFormat f = cursor_.blockFormat();
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
        cursor_.setBlockFormat(f);
        needBlock_ = true;
    }

    void startBlock()
    {
        // The waiting text belongs to the block before; inserted later it would land in the new
        // one.
        flush();
        const Frame& top = stack_.back();
        QTextBlockFormat f;
        f.setLeftMargin(top.leftMargin);
        f.setRightMargin(top.rightMargin);
        f.setTextIndent(top.firstLine);
        f.setTopMargin(pendingTop_);
        if (top.alignment)
            f.setAlignment(top.alignment);
        if (top.whiteSpace == StyleItem::Pre)
            f.setNonBreakableLines(true);
        f.setProperty(BlockTags, top.blockTags);
        // The document's own first block takes the first block element, unless text came first.
        if (blocks_ == 0 && cursor_.block().length() <= 1) {
            // Inserting a block here would leave an empty paragraph at the top. A block's length
            // counts its separator, so 1 means empty.
            cursor_.setBlockFormat(f);
            cursor_.setBlockCharFormat(top.format);
        } else {
            cursor_.insertBlock(f, top.format);
        }
        // The list is kept in the frame of the list element, as an item's own frame is gone by the
        // time the next item comes. The first item creates the list with its block, and later ones
        // join it.
        if (top.blockItem && top.blockItem->display == StyleItem::ListItem && top.listFrame >= 0) {
            Frame& listFrame = stack_[std::size_t(top.listFrame)];
            if (listFrame.list) {
                listFrame.list->add(cursor_.block());
            } else {
                QTextListFormat list;
                list.setStyle(listFrame.item->list == StyleItem::Decimal ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
                list.setIndent(0);
                listFrame.list = cursor_.createList(list);
            }
        }
        ++blocks_;
        needBlock_ = false;
        pendingTop_ = 0;
        atLineStart_ = true;
        lastSpace_ = false;
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        // Format and tags come from the top frame as it is now, so whatever pushes or pops a frame
        // has to flush first.
        QTextCharFormat f = stack_.back().format;
        f.setProperty(InlineTags, stack_.back().inlineTags);
        cursor_.insertText(pending_, f);
        pending_.clear();
    }

    QTextCursor cursor_;
    const KX3StyleSheet& styles_;
    const double baseSize_;
    std::vector<Frame> stack_;
    // Known tags opened beyond the nesting bound and not yet closed.
    int overflow_ = 0;
    QString lastName_;
    const StyleItem* lastItem_ = nullptr;
    // The lowest position from which a search for ">" has failed.
    qsizetype noCloseFrom_ = std::numeric_limits<qsizetype>::max();
    // Characters of one format, gathered so that a run is inserted at once and not one by one.
    QString pending_;
    bool needBlock_ = false;
    int pendingTop_ = 0;
    bool atLineStart_ = true;
    bool lastSpace_ = false;
    // Counts the blocks started so far, those of rules included.
    int blocks_ = 0;
    int serial_ = 0;
};

// Gives the bare name for a closing tag: "p align=right" is closed as p.
QString tagName(const QString& source)
{
    qsizetype end = 0;
    while (end < source.size() && !source.at(end).isSpace() && source.at(end) != u'/')
        ++end;
    return source.left(end);
}

QString blockSource(const QString& entry)
{
    // An entry without the separator is taken whole, since indexOf then answers -1 and the cut is
    // at 0.
    return entry.mid(entry.indexOf(kSerialEnd) + 1);
}

// Closes the open tags from position keep on and opens those of wanted from there.
void switchTags(QString& out, QStringList& open, const QStringList& wanted, qsizetype keep, QString (*source)(const QString&))
{
    // The innermost element is closed first. With b and i open, b and u wanted and keep at 1, it
    // closes i, opens u and leaves b alone.
    for (qsizetype k = open.size(); k-- > keep;)
        out += QStringLiteral("</") + tagName(source(open.at(k))) + u'>';
    for (qsizetype k = keep; k < wanted.size(); ++k)
        out += u'<' + source(wanted.at(k)) + u'>';
    open = wanted;
}

qsizetype commonPrefix(const QStringList& a, const QStringList& b)
{
    // Entries are compared as whole strings: two font tags with different attributes are different
    // elements, and so are two paragraphs, by their serial numbers.
    qsizetype k = 0;
    while (k < a.size() && k < b.size() && a.at(k) == b.at(k))
        ++k;
    return k;
}

// For inline entries, which have no serial number in front.
QString asIs(const QString& source)
{
    return source;
}

QString writeText(const QString& text)
{
    QString out;
    // Blanks that a no-wrap element made non-breaking are written as the entity too, and so stay
    // non-breaking when read again.
    for (QChar c : text) {
        if (c == QChar::LineSeparator)
            out += QStringLiteral("<br>");
        else if (c == QChar::Nbsp)
            out += QStringLiteral("&nbsp;");
        else
            out += tk::escape(QString(c));
    }
    return out;
}

} // namespace

// The document's default font has to be set before this call, as Reader takes its base size from
// it at the start.
void readRichText(const QString& markup, QTextDocument& document, const KX3StyleSheet& styles)
{
    document.clear();
    Reader(document, styles).read(markup);
}

QString writeRichText(const QTextDocument& document)
{
    QString out;
    QStringList openBlocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QStringList tags = block.blockFormat().property(BlockTags).toStringList();
        qsizetype keep = commonPrefix(openBlocks, tags);
        // Splitting a paragraph copies its block format, serial number included, so both halves
        // have equal tags. Keeping one tag fewer closes the innermost element and opens it again;
        // otherwise the two texts would run together in one paragraph.
        if (block != document.begin() && keep == tags.size() && keep == openBlocks.size()) {
            // A block of the same element as the one before it: a line of its own.
            if (tags.isEmpty())
                out += QStringLiteral("<br>");
            else
                keep = tags.size() - 1;
        }
        switchTags(out, openBlocks, tags, keep, blockSource);
        QStringList openInline;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList wanted = fragment.charFormat().property(InlineTags).toStringList();
            switchTags(out, openInline, wanted, commonPrefix(openInline, wanted), asIs);
            out += writeText(fragment.text());
        }
        // Inline elements end before the block tags change, which keeps the elements properly
        // nested. They are thus written inside the block even where the markup had them around it.
        switchTags(out, openInline, {}, 0, asIs);
    }
    switchTags(out, openBlocks, {}, 0, blockSource);
    return out;
}

QStringList inlineTags(const QTextCharFormat& format)
{
    return format.property(InlineTags).toStringList();
}

void setInlineTags(QTextCharFormat& format, const QStringList& tags)
{
    // The tags have to be given without brackets, as switchTags adds them.
    format.setProperty(InlineTags, tags);
}

void rewriteCharFormats(QTextDocument& document, int start, int end, const std::function<void(QTextCharFormat&)>& change)
{
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    // Setting a format splits and merges fragments: the pieces are taken first.
    std::vector<Piece> pieces;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment may reach beyond the range: one from 10 to 30 with a range from 20 to 40
            // gives the piece 20 to 30. Each piece keeps a format of its own, so differences
            // within the range outlast the change.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                pieces.push_back({from, to, fragment.charFormat()});
        }
    }
    for (Piece& piece : pieces) {
        change(piece.format);
        QTextCursor cursor(&document);
        cursor.setPosition(piece.from);
        cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
        // Replaces the whole format and does not merge it, so that properties removed by change go
        // as well. The text does not move, and the positions of the later pieces stay right.
        cursor.setCharFormat(piece.format);
    }
}

void alignParagraphs(QTextDocument& document, int start, int end, Qt::Alignment alignment, const QString& value)
{
    // Matches the attribute with the blank before it, its value in double, single or no quotes. As
    // that blank is required, a longer key that ends in align is left alone.
    static const QRegularExpression oldAlign(QStringLiteral("\\s+align=(\"[^\"]*\"|'[^']*'|\\S+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Whole paragraphs are aligned, even if the range only touches them. With "<=" a paragraph
    // whose first position is end counts too, so a bare cursor at its start is enough.
    for (QTextBlock block = document.findBlock(start); block.isValid() && (block.position() <= end); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        QStringList tags = format.property(BlockTags).toStringList();
        if (tags.isEmpty()) {
            // A block without an element becomes a paragraph. The letter keeps its serial from
            // being equal to one of Reader's, which are plain numbers: block 4 gets a4.
            tags.append(QStringLiteral("a%1").arg(block.blockNumber()) + kSerialEnd + QStringLiteral("p"));
        }
        const qsizetype cut = tags.last().indexOf(kSerialEnd) + 1;
        QString source = tags.last().mid(cut);
        source.remove(oldAlign);
        // Only the innermost block element gets the attribute: "p align=left" becomes "p
        // align=center", its serial unchanged. The value is written without quotes and so must
        // hold no blank, and it has to name the same alignment as the flag set below, since one is
        // written out and the other shown.
        tags.last() = tags.last().left(cut) + source + QStringLiteral(" align=") + value;
        format.setProperty(BlockTags, tags);
        format.setAlignment(alignment);
        QTextCursor cursor(block);
        cursor.setBlockFormat(format);
    }
}

} // namespace deqt
