#include "text-kernel/text.h"

#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-building.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/tk-editor.h"
#include "utils/text.h"

#include <QRegularExpression>

#include <string_view>

namespace deqt {

namespace {

// A text holds a handful of live objects; past this many replacements in one build the markup
// is taken for malformed, so that values that keep forming new elements cannot loop.
constexpr int kMaxElements = 1 << 16;

} // namespace

Text::Text(sDEObject* textOwner)
    : richText(new RichText)
    , owner(textOwner)
{
    magic = kMagic;
}

Text::~Text()
{
    magic = 0;
    delete richText;
}

Text* Text::valid(sTKHandle* handle)
{
    auto* text = static_cast<Text*>(handle);
    return text && text->magic == kMagic ? text : nullptr;
}

QString Text::makeTextString(const QString& markup)
{
    static const QRegularExpression anchor(QStringLiteral("<a name=\"(kxid=\\d+)([^\"]*)\">"));
    QString text = markup;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = anchor.match(text, from); m.hasMatch(); m = anchor.match(text, from)) {
        const qsizetype start = m.capturedStart();
        qsizetype end = text.indexOf(QStringLiteral("</a>"), m.capturedEnd());
        if (end >= 0) {
            end += 4;
        } else {
            end = text.indexOf(QStringLiteral("</p>"), m.capturedEnd());
            if (end < 0)
                end = text.size();
        }
        text.replace(start, end - start, QStringLiteral("<t3object") + m.captured(2) + QStringLiteral("></t3object>"));
        // The element written has no anchor in it, and nothing before it had.
        from = start;
    }
    return text;
}

std::optional<QString> Text::makeRenderString(const QString& markup, int* counter, bool forEdit) const
{
    int* objectCounter = forEdit ? nullptr : counter;
    QString text = markup;
    qsizetype from = 0;
    int replaced = 0;
    for (qsizetype start = text.indexOf(tk::kObjectOpen, from); start >= 0; start = text.indexOf(tk::kObjectOpen, from)) {
        tk::Attributes attributes;
        QString content;
        qsizetype end = 0;
        if (++replaced > kMaxElements || !tk::resolveTag(text, start, attributes, &content, &end))
            return std::nullopt;
        QString value = tk::resolveDEObject(owner, attributes, objectCounter).value_or(content);
        tk::makeOneSubObject(owner, value, objectCounter);
        if (forEdit)
            value = tk::buildTag(QStringLiteral("t3_tmp"), attributes, value);
        text.replace(start, end - start + 1, value);
        // Nothing before the element held an opening; one may only have formed across the joint.
        from = std::max<qsizetype>(0, start - tk::kObjectOpen.size() + 1);
    }
    if (forEdit && !tk::makeUniqueAnchor(text, QStringLiteral("t3_tmp"), counter))
        return std::nullopt;
    if (!tk::makeUniqueAnchor(text, QStringLiteral("t3anchor"), objectCounter))
        return std::nullopt;
    tk::styleExpressions(text);
    return text;
}

void Text::update()
{
    if (uptodate)
        return;
    if (editor && editor->editAnchorId != -1) {
        TKISetFromEdit(this, toWide(editor->tkGetText()).c_str(), editor->editAnchorId);
    } else {
        int counter = 0;
        richText->setText(makeRenderString(sourceText(), &counter, false).value_or(QString()));
    }
    uptodate = 1;
}

QString Text::sourceText() const
{
    return toQString(source.c_str());
}

void putText(sDEOutStream* out, const QString& text)
{
    const std::wstring wide = toWide(text);
    out->putString(out->data, wide.c_str(), static_cast<int>(wide.size()));
}

// Texts are converted on every change and rebuild, and are mostly of the basic plane, where a
// character is one unit either way: those are copied unit by unit, the others converted by the
// library's rules.
QString toQString(const wchar_t* text)
{
    const std::wstring_view wide = text ? std::wstring_view(text) : std::wstring_view();
    QString converted(qsizetype(wide.size()), Qt::Uninitialized);
    char16_t* unit = reinterpret_cast<char16_t*>(converted.data());
    for (wchar_t c : wide) {
        if (c < 0 || c > 0xFFFF) {
            setTo(converted, text);
            return converted;
        }
        *unit++ = static_cast<char16_t>(c);
    }
    return converted;
}

std::wstring toWide(const QString& text)
{
    std::wstring converted(std::size_t(text.size()), L'\0');
    auto unit = converted.begin();
    for (QChar c : text) {
        if (c.isSurrogate()) {
            setTo(converted, text);
            return converted;
        }
        *unit++ = static_cast<wchar_t>(c.unicode());
    }
    return converted;
}

void Text::setSource(const QString& markup)
{
    std::wstring stored = toWide(markup);
    if (stored == source)
        return;
    source = std::move(stored);
    uptodate = 0;
}

} // namespace deqt
