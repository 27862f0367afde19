/*
 * Fetches the text of live objects from their owner and puts style tags into expressions.
 * makeOneSubObject calls resolveDEObject for one element after another until a value holds none,
 * and the counter passed through both keeps anchor numbers running on from value to value.
 * styleExpressions hands each expression to beautifyExpression, which walks it once and changes
 * style only through setStyle, so that opening and closing tags stay paired.
 */
#include "text-kernel/text-building.h"

#include "text-kernel/text.h"
#include "utils/text.h"

#include <string>

namespace deqt::tk {

namespace {

// The values index kOpenTags and kCloseTags, so all three must keep the same order. The entry for
// none is empty, which makes a change to or from it write a single tag.
enum Style { none, number, plain, variable, exponent };

const QString kOpenTags[] = {QString(), QStringLiteral("<ts3num>"), QStringLiteral("<ts3nor>"), QStringLiteral("<ts3var>"),
                             QStringLiteral("<ts3exp>")};
const QString kCloseTags[] = {QString(), QStringLiteral("</ts3num>"), QStringLiteral("</ts3nor>"), QStringLiteral("</ts3var>"),
                              QStringLiteral("</ts3exp>")};

bool isDigit(QChar c)
{
    // Only ASCII digits count; QChar::isDigit would also take those of other scripts.
    return c >= u'0' && c <= u'9';
}

// Judges one character without its neighbours, so a lone "-" or "." is a number too. Exponents
// depend on a preceding "^" and are set by beautifyExpression.
Style styleOf(QChar c)
{
    if (isDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u',' || c == QChar(0x00B0))
        return number;
    if (c == u'x' || c == u'y' || c == u'z')
        return variable;
    return plain;
}

} // namespace

std::optional<QString> resolveDEObject(sDEObject* owner, const Attributes& attributes, int* counter)
{
    int index = 0;
    if (!owner || !toDecimal(attributes.value(QStringLiteral("index")), &index))
        return std::nullopt;
    // info.name points into this string, so it has to live until the message has been answered.
    const std::wstring facet = toWide(attributes.value(QStringLiteral("facet")));
    int precision = 0;
    if (!toDecimal(attributes.value(QStringLiteral("precision")), &precision))
        precision = 0;
    int approx = 1;
    if (!toDecimal(attributes.value(QStringLiteral("approx")), &approx))
        approx = 1;
    QString answer = QStringLiteral("");
    DEOutStreamToQString sink(answer);
    sDEOutStream out = sink.stream();
    DETextFieldInfo info{};
    info.index = index;
    info.name = facet.c_str();
    info.precision = precision;
    info.approx = approx != 0;
    info.flag2 = false;
    info.out = &out;
    // Any answer but 1 means no value, and makeOneSubObject then falls back on the content written
    // in the element.
    if (DEProcessMessage(owner, de::id::get_text_field, &info) != 1)
        return std::nullopt;
    if (!makeUniqueAnchor(answer, QStringLiteral("t3anchor"), counter))
        return std::nullopt;
    return answer;
}

bool makeOneSubObject(sDEObject* owner, QString& value, int* counter)
{
    for (int replaced = 0;; ++replaced) {
        // Searched from the beginning each time, because the text just put in may hold a live
        // object or complete one with its surroundings.
        const qsizetype start = value.indexOf(kObjectOpen);
        if (start < 0)
            return true;
        Attributes attributes;
        QString content;
        qsizetype end = 0;
        // The limit counts only when another element is found: 64 replacements that leave none
        // succeed, a 65th element fails.
        if (replaced == kMaxNestedValues || !resolveTag(value, start, attributes, &content, &end)) {
            value.clear();
            return false;
        }
        value.replace(start, end - start + 1, resolveDEObject(owner, attributes, counter).value_or(content));
    }
}

QString beautifyExpression(const QString& expression)
{
    QString styled;
    int current = none;
    const qsizetype n = expression.size();
    // "2x^-3" becomes <ts3num>2</ts3num><ts3var>x</ts3var><ts3exp>-3</ts3exp>.
    for (qsizetype at = 0; at < n;) {
        const QChar c = expression.at(at);
        if (c == u'<') {
            // The style ends before markup is copied, so that no style element straddles a tag. A
            // "<" without ">" takes the rest of the expression with it.
            setStyle(styled, none, &current);
            const qsizetype close = expression.indexOf(u'>', at);
            const qsizetype end = close < 0 ? n : close + 1;
            styled += QStringView(expression).mid(at, end - at);
            at = end;
        } else if (c == u'^' && at + 1 < n) {
            // The "^" itself is not written, and only one sign and the digits after it are raised.
            // A "^" at the very end is styled as plain text.
            setStyle(styled, exponent, &current);
            ++at;
            if (expression.at(at) == u'+' || expression.at(at) == u'-')
                styled += expression.at(at++);
            while (at < n && isDigit(expression.at(at)))
                styled += expression.at(at++);
            setStyle(styled, none, &current);
        } else {
            setStyle(styled, styleOf(c), &current);
            styled += c;
            ++at;
        }
    }
    setStyle(styled, none, &current);
    return styled;
}

void setStyle(QString& text, int style, int* current)
{
    // Neighbours of one style share a pair of tags, so "12.5" is one number element.
    if (style == *current)
        return;
    text += kCloseTags[*current];
    text += kOpenTags[style];
    *current = style;
}

void styleExpressions(QString& markup)
{
    const QString open = QStringLiteral("<ts3ex>");
    const QString close = QStringLiteral("</ts3ex>");
    for (qsizetype start = markup.indexOf(open); start >= 0; start = markup.indexOf(open, start)) {
        const qsizetype end = markup.indexOf(close, start + open.size());
        if (end < 0)
            return;
        const QString styled = beautifyExpression(markup.mid(start + open.size(), end - start - open.size()));
        markup.replace(start, end + close.size() - start, styled);
        // Goes on behind the styled text, so markup copied out of an expression is not searched
        // again.
        start += styled.size();
    }
}

} // namespace deqt::tk
