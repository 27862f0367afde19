/*
 * Scans and rewrites live-text markup by searching for positions in the string, without building a
 * tree. resolveTag cuts one element into name, attribute list and content and leaves the list to
 * resolveAttributes; buildTag writes an element back from such parts. makeUniqueAnchor edits the
 * markup in place, and the anchors it writes are the ones findKxidAnchor looks for. The remaining
 * helpers escape text, read integers and handle subscripts, getCursorOffset and applyIndexStyle
 * both working from match to match.
 */
#include "text-kernel/tag-format.h"

namespace deqt::tk {

namespace {

qsizetype skipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

} // namespace

bool resolveTag(const QString& markup, qsizetype position, Attributes& attributes, QString* content, qsizetype* end,
                ClosingTagCache* cache)
{
    attributes.clear();
    if (content)
        content->clear();
    if (position < 0 || position >= markup.size() || markup.at(position) != u'<')
        return false;
    qsizetype nameEnd = position + 1;
    // The name runs to the first blank or ">", so a caller that found only the prefix "<t3object"
    // may be reading a longer name, and the closing tag is then sought for that longer name.
    while (nameEnd < markup.size() && !markup.at(nameEnd).isSpace() && markup.at(nameEnd) != u'>')
        ++nameEnd;
    const QString name = markup.mid(position + 1, nameEnd - position - 1);
    const qsizetype openEnd = markup.indexOf(u'>', nameEnd);
    if (openEnd < 0)
        return false;
    qsizetype close = -1;
    // The first closing tag from openEnd on is the one found last when the search started no
    // later and found it no earlier.
    if (cache && cache->name == name && cache->from >= 0 && cache->from <= openEnd && openEnd <= cache->at) {
        // If a search from 20 found the tag at 80, an opening ending at 50 has its first closing
        // tag at 80 too. A cached miss (-1) never passes the test and is searched again.
        close = cache->at;
    } else {
        close = markup.indexOf(QStringLiteral("</") + name + u'>', openEnd);
        if (cache)
            *cache = {name, openEnd, close};
    }
    if (close < 0)
        return false;
    if (!resolveAttributes(markup.mid(nameEnd, openEnd - nameEnd), attributes))
        return false;
    if (content)
        *content = markup.mid(openEnd + 1, close - openEnd - 1);
    // close is the position of "<", and the closing tag is name.size() + 3 units long. For
    // t3object closing at 20, the ">" is at 30. When the answer is false, end keeps its old value.
    if (end)
        *end = close + name.size() + 2;
    return true;
}

bool resolveAttributes(const QString& text, Attributes& attributes)
{
    // Every run of white space becomes one blank, which is why an unquoted value can be ended by
    // searching for u' ' alone. Runs inside quoted values shrink as well.
    const QString list = text.simplified();
    qsizetype at = 0;
    while (at < list.size()) {
        const qsizetype equals = list.indexOf(u'=', at);
        if (equals < 0)
            return false;
        // The key is everything before the "=", so a word without one joins the next key: "a b=1"
        // gives the key "a b". Trimming drops the blank left over after a quoted value.
        const QString key = list.mid(at, equals - at).trimmed();
        if (key.isEmpty())
            return false;
        qsizetype valueStart = skipSpaces(list, equals + 1);
        if (valueStart >= list.size())
            return false;
        QString value;
        if (list.at(valueStart) == u'"') {
            const qsizetype quote = list.indexOf(u'"', valueStart + 1);
            if (quote < 0)
                return false;
            value = list.mid(valueStart + 1, quote - valueStart - 1);
            at = quote + 1;
        } else {
            const qsizetype blank = list.indexOf(u' ', valueStart);
            value = list.mid(valueStart, blank < 0 ? -1 : blank - valueStart);
            at = blank < 0 ? list.size() : blank + 1;
        }
        // Only a quoted value can be empty here, and key="" makes the list malformed.
        if (value.isEmpty())
            return false;
        // A repeated key keeps its last value.
        attributes.insert(key, value);
    }
    return true;
}

QString buildTag(const QString& tag, const Attributes& attributes, const QString& content)
{
    QString element = u'<' + tag;
    for (auto a = attributes.cbegin(); a != attributes.cend(); ++a)
        element += u' ' + a.key() + u'=' + a.value();
    return element + u'>' + content + QStringLiteral("</") + tag + u'>';
}

bool makeUniqueAnchor(QString& markup, const QString& tag, int* counter)
{
    const QString open = u'<' + tag;
    const QString close = QStringLiteral("</") + tag + u'>';
    // After each element the search backs up by one unit less than the opening's length. With
    // "<t3anchor" (9 units) and a first change at 30 it resumes at 22, the earliest place where an
    // opening reaching into the changed text can start.
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = markup.indexOf(open, from);
        if (start < 0)
            return true;
        const qsizetype openEnd = markup.indexOf(u'>', start);
        if (openEnd < 0)
            return false;
        QString replacement;
        if (counter) {
            ++*counter;
            // The attribute text keeps its leading blank: "<t3anchor id=4>" as number 3 becomes <a
            // name="kxid=3  id=4"> with two blanks. The counter is raised first, so one starting
            // at 0 numbers its first anchor 1.
            const QString attributes = markup.mid(start + open.size(), openEnd - start - open.size());
            replacement = QStringLiteral("<a name=\"kxid=%1 ").arg(*counter) + escape(attributes) + QStringLiteral("\">");
        }
        markup.replace(start, openEnd - start + 1, replacement);
        const qsizetype closing = markup.indexOf(close);
        if (closing < 0)
            return false;
        markup.replace(closing, close.size(), counter ? QStringLiteral("</a>") : QString());
        // Nothing before the first changed place held an opening; one may only have formed across
        // a joint.
        from = std::max<qsizetype>(0, std::min(start, closing) - open.size() + 1);
    }
}

int getCursorOffset(const QString& typed, int position, bool fromDisplayed)
{
    const QRegularExpression& pattern = typedSubscript();
    // In "x_max" the underscore is at 1: typed position 1 counts none and 2 counts one. Displayed
    // position 1, just after the x, already counts one, so position plus count gives typed
    // position 2.
    int count = 0;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = pattern.match(typed, from); m.hasMatch(); m = pattern.match(typed, from)) {
        const qsizetype start = m.capturedStart();
        // A displayed position lies one unit further right in the typed text for each underscore
        // already passed.
        const bool before = fromDisplayed ? start < position + count : start + 1 < position;
        if (!before)
            break;
        ++count;
        // Resuming right after the underscore lets a subscript's letter be the base of the next
        // one: "a_b_c" counts two, while resuming at the end of the match would miss "b_c".
        from = start + 2;
    }
    return count;
}

QString escape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source, so the "&" of an entity just written is not escaped again.
    for (QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

bool toDecimal(const QString& text, int* value)
{
    bool ok = false;
    const int read = text.toInt(&ok, 10);
    // On text that is no number or overflows int, value keeps what it held. A null value makes the
    // call a mere check.
    if (ok && value)
        *value = read;
    return ok;
}

qsizetype findKxidAnchor(const QString& markup, int id, qsizetype from)
{
    // makeUniqueAnchor writes the blank even for an element without attributes; the two spellings
    // must change together.
    return markup.indexOf(QStringLiteral("<a name=\"kxid=%1 ").arg(id), from);
}

void applyIndexStyle(QString& text, const QRegularExpression& pattern)
{
    qsizetype from = 0;
    for (QRegularExpressionMatch m = pattern.match(text, from); m.hasMatch(); m = pattern.match(text, from)) {
        const QString replacement = m.captured(1) + QStringLiteral("<ts3ind>") + m.captured(2) + QStringLiteral("</ts3ind>");
        text.replace(m.capturedStart(), m.capturedLength(), replacement);
        // The search must go on behind the replacement: with trailingDigits, the "ts3" of the tag
        // just written would match again and the loop would not end.
        from = m.capturedStart() + replacement.size();
    }
}

const QRegularExpression& trailingDigits()
{
    static const QRegularExpression pattern(QStringLiteral("([a-zA-Z]+)(\\d+)"));
    return pattern;
}

const QRegularExpression& typedSubscript()
{
    // Exactly one letter stands before the underscore, and getCursorOffset relies on this when it
    // takes start + 1 as the underscore's position.
    static const QRegularExpression pattern(QStringLiteral("([a-zA-Z])\\_([a-zA-Z]+)"));
    return pattern;
}

} // namespace deqt::tk
