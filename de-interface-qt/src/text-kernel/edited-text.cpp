/*
 * Brings typed text back into a text at two levels. TKISetFromEdit rebuilds only what is displayed
 * and leaves the stored markup alone; TKISetFromRender makes the edit lasting, either in the
 * text's own source or, for an element, by a message to the owner. The mode selects the part: -1
 * the whole text, -2 the label before its first live object, -3 the expression line, and otherwise
 * the number of an element.
 */
#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "utils/text.h"

#include <string>

namespace deqt {

namespace {

// The stored markup from its first live object on; empty when it has none.
QString liveObjectTail(const Text& text)
{
    const QString markup = text.sourceText();
    const qsizetype cut = markup.indexOf(tk::kObjectOpen);
    return cut < 0 ? QString() : markup.mid(cut);
}

// The render form of the stored markup, when it numbers the anchor id.
std::optional<QString> renderFormWith(const Text& text, int id)
{
    int counter = 0;
    std::optional<QString> rendered = text.makeRenderString(text.sourceText(), &counter, false);
    // The counter tells how far the numbering went: after 3 elements, id 3 passes and id 4 gives
    // none.
    if (!rendered || counter < id)
        return std::nullopt;
    return rendered;
}

// The edited element's content replaced by what is typed, for display only.
std::optional<QString> withElementShown(const Text& text, const QString& edited, int id)
{
    std::optional<QString> shown = renderFormWith(text, id);
    if (!shown)
        return std::nullopt;
    // A failed search hands -1 on to the next step, so the single test of close covers a missing
    // anchor, an unclosed tag and a missing end tag.
    const qsizetype anchor = tk::findKxidAnchor(*shown, id);
    const qsizetype open = anchor < 0 ? -1 : shown->indexOf(u'>', anchor);
    const qsizetype close = open < 0 ? -1 : shown->indexOf(QStringLiteral("</a>"), open + 1);
    if (close < 0)
        return std::nullopt;
    // Typed text is shown as typed: "<" is no tag.
    const QString content = edited.isEmpty() ? QStringLiteral("&nbsp;") : tk::escape(edited);
    // Only what lies between the tags is replaced, so the anchor keeps its name and number. The
    // blank used for an empty value gives the anchor a character to stand on.
    shown->replace(open + 1, close - open - 1, QStringLiteral("<ts3nor>") + content + QStringLiteral("</ts3nor>"));
    return shown;
}

// Sends the value typed for an element to the object behind it; 1 when the object took it.
int commitElement(const Text& text, const QString& edited, int id)
{
    const std::optional<QString> rendered = renderFormWith(text, id);
    const qsizetype anchor = rendered ? tk::findKxidAnchor(*rendered, id) : -1;
    if (anchor < 0)
        return 0;
    tk::Attributes attributes;
    int index = 0;
    // The tag's name attribute holds further attributes, which are resolved into the same set;
    // index and facet are read from there.
    if (!tk::resolveTag(*rendered, anchor, attributes, nullptr, nullptr) ||
        !tk::resolveAttributes(attributes.value(QStringLiteral("name")), attributes) ||
        !tk::toDecimal(attributes.value(QStringLiteral("index")), &index))
        return 0;
    // Both strings have to live until the message returns, because info holds only pointers to
    // their characters.
    const std::wstring facet = toWide(attributes.value(QStringLiteral("facet")));
    const std::wstring value = toWide(edited);
    DESetTextFieldInfo info{};
    info.index = index;
    info.name = facet.c_str();
    info.text = value.c_str();
    // Any answer other than 1 counts as refused, as does a text without an owner.
    return text.owner && DEProcessMessage(text.owner, de::id::set_text_field, &info) == 1 ? 1 : 0;
}

} // namespace

int TKISetFromEdit(sTKHandle* handle, const wchar_t* typed, int mode)
{
    Text* text = Text::valid(handle);
    if (!text)
        return 0;
    const QString edited = toQString(typed);
    std::optional<QString> shown;
    int counter = 0;
    if (mode == -2) {
        // Escaping comes before the index style, so that typed characters are neutralised but
        // markup added by the style is not.
        QString head = tk::escape(edited);
        tk::applyIndexStyle(head, tk::trailingDigits());
        // The live objects are not part of the typed label, so they are appended again from the
        // stored markup; otherwise they would vanish from the display.
        shown = text->makeRenderString(head + liveObjectTail(*text), &counter, false);
    } else if (mode == -3) {
        QString line = tk::escape(edited);
        tk::applyIndexStyle(line, tk::typedSubscript());
        // HTML collapses runs of blanks; non-breaking ones keep each typed blank visible.
        line.replace(u' ', QStringLiteral("&nbsp;"));
        shown = text->makeRenderString(line, &counter, false);
    } else {
        shown = withElementShown(*text, edited, mode);
        if (!shown)
            return 0;
    }
    // For -2 and -3 a failed rendering shows an empty text and still answers 1; an element that
    // cannot be shown has already returned 0 with the display untouched.
    text->richText->setText(shown.value_or(QString()));
    return 1;
}

int TKISetFromRender(sTKHandle* handle, const wchar_t* typed, int mode)
{
    Text* text = Text::valid(handle);
    if (!text)
        return 0;
    const QString edited = toQString(typed);
    if (mode == -1) {
        setTo(text->source, Text::makeTextString(edited));
    } else if (mode == -2) {
        // The stored live objects are put back behind the typed label, since setting the label
        // text from the typed part alone would lose them.
        TKISetLabelText(handle, toWide(edited + liveObjectTail(*text)).c_str());
    } else if (commitElement(*text, edited, mode) != 1) {
        return 0;
    }
    // Reached only when the edit was taken; a refused element value returns before this and leaves
    // the text as it was.
    TKIInvalidateText(handle);
    return 1;
}

} // namespace deqt
