/*
 * Treats a text's source markup as a label and changes single attributes of its live-object
 * elements. The label calls split the markup at the first live object: only the part before it is
 * escaped on the way in or turned into plain text on the way out, the rest passes as it stands.
 * The attribute calls go through the elements in one shared loop whose visitor replaces an element
 * or keeps it. The answers are 1 for done, 0 for nothing found and -1 for a bad handle or argument
 * or a malformed element.
 */
#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "utils/text.h"

#include <functional>
#include <optional>

namespace deqt {

namespace {

// A label's plain part, and the live objects from the first one on.
struct LabelParts {
    QString head;
    QString tail;
};

LabelParts splitLabel(const QString& markup)
{
    // Text that follows the first object belongs to the tail as well, so of text, object, text
    // only the first text counts as plain.
    const qsizetype cut = markup.indexOf(tk::kObjectOpen);
    if (cut < 0)
        return {markup, QString()};
    return {markup.left(cut), markup.mid(cut)};
}

bool matches(const tk::Attributes& attributes, int index, const wchar_t* facet)
{
    int read = 0;
    // An index that does not read as a decimal number matches nothing.
    if (!tk::toDecimal(attributes.value(QStringLiteral("index")), &read) || read != index)
        return false;
    return !facet || attributes.value(QStringLiteral("facet")) == toQString(facet);
}

// Goes through the live-object elements of the markup, each after the end of the one before it:
// visit gets an element's attributes and content and answers the element's new text, or none to
// keep it. False at the first malformed element, the markup then as it was.
bool rewriteObjects(QString& markup, const std::function<std::optional<QString>(tk::Attributes&, const QString&)>& visit)
{
    QString rewritten = markup;
    for (qsizetype at = rewritten.indexOf(tk::kObjectOpen); at >= 0; at = rewritten.indexOf(tk::kObjectOpen, at)) {
        tk::Attributes attributes;
        QString content;
        qsizetype end = 0;
        if (!tk::resolveTag(rewritten, at, attributes, &content, &end))
            return false;
        if (const std::optional<QString> element = visit(attributes, content)) {
            rewritten.replace(at, end - at + 1, *element);
            // The last character of the new text takes the place of the old end, so that the
            // search does not enter what was just written: an element at 10 to 29 replaced by 25
            // characters ends at 34.
            end = at + element->size() - 1;
        }
        at = end;
    }
    markup = rewritten;
    return true;
}

// Values are written unquoted: one that would end its element early is refused.
bool writable(const QString& text)
{
    for (QChar c : text)
        if (c.isSpace() || c == u'"' || c == u'>' || c == u'=')
            return false;
    return true;
}

} // namespace

int TKISetLabelText(sTKHandle* handle, const wchar_t* label)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    const LabelParts parts = splitLabel(toQString(label));
    QString head = tk::escape(parts.head);
    // Escaping comes first, as it would turn any markup put in by the index style into text.
    tk::applyIndexStyle(head, tk::trailingDigits());
    text->setSource(head + parts.tail);
    return 1;
}

int TKIGetLabelText(sTKHandle* handle, sDEOutStream* out)
{
    Text* text = Text::valid(handle);
    if (!text || !out)
        return -1;
    if (text->source.empty())
        return 0;
    const LabelParts parts = splitLabel(text->sourceText());
    RichText shown;
    shown.setText(parts.head);
    QString plain = shown.plainText();
    qsizetype start = 0;
    while (start < plain.size() && plain.at(start).isSpace())
        ++start;
    putText(out, plain.mid(start) + parts.tail);
    return 1;
}

int TKISetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, const wchar_t* value)
{
    Text* text = Text::valid(handle);
    if (!text || !value || !*value || !attribute || !*attribute)
        return -1;
    const QString key = toQString(attribute);
    const QString newValue = toQString(value);
    if (!writable(key) || !writable(newValue))
        return -1;
    QString markup = text->sourceText();
    bool changed = false;
    const bool read = rewriteObjects(markup, [&](tk::Attributes& attributes, const QString& content) -> std::optional<QString> {
        // An attribute that is missing or empty is not added, and each matching element is
        // changed, not just the first.
        if (!matches(attributes, index, facet) || attributes.value(key).isEmpty())
            return std::nullopt;
        attributes.insert(key, newValue);
        changed = true;
        return tk::buildTag(QStringLiteral("t3object"), attributes, content);
    });
    if (!read)
        return -1;
    if (!changed)
        return 0;
    setTo(text->source, markup);
    // The cleared flag tells TKIGetTextBoundingRect that the contents no longer agree with the
    // source.
    text->uptodate = 0;
    return 1;
}

int TKIGetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, sDEOutStream* out)
{
    Text* text = Text::valid(handle);
    if (!text || !attribute || !*attribute || !out)
        return -1;
    const QString key = toQString(attribute);
    QString markup = text->sourceText();
    QString found;
    const bool read = rewriteObjects(markup, [&](tk::Attributes& attributes, const QString&) -> std::optional<QString> {
        if (matches(attributes, index, facet))
            found = attributes.value(key);
        return std::nullopt;
    });
    if (!read)
        return -1;
    if (found.isEmpty())
        return 0;
    putText(out, found);
    return 1;
}

} // namespace deqt
