#include "text-kernel/rich-text.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"

#include <QTextDocument>

namespace deqt {

namespace {

// Without an editor the text goes to the end of the markup, the document staying as up to date
// as it was; with one, to the editor's cursor.
int insert(sTKHandle* handle, const wchar_t* markup, bool asMarkup)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    const QString given = toQString(markup);
    if (!text->editor) {
        text->source += markup ? std::wstring_view(markup) : std::wstring_view();
        return 1;
    }
    if (!asMarkup) {
        text->editor->tkInsertText(given);
        return 1;
    }
    // Each live object arrives as one anchor numbered after those already in the editor.
    if (const std::optional<QString> edit = text->makeRenderString(given, &text->editor->anchorCounter, true))
        text->editor->tkInsertText(*edit);
    return 1;
}

} // namespace

int TKIInsertText(sTKHandle* handle, const wchar_t* markup)
{
    return insert(handle, markup, true);
}

int TKIInsertHTML(sTKHandle* handle, const wchar_t* html)
{
    return insert(handle, html, false);
}

QString listedMarkup(sTKHandle* handle)
{
    Text* text = Text::valid(handle);
    if (!text || text->source.empty())
        return {};
    QString plain = text->makeRenderString(text->sourceText(), nullptr, false).value_or(QString());
    plain.replace(QStringLiteral("<ts3li>"), QString()).replace(QStringLiteral("</ts3li>"), QStringLiteral("<br>"));
    return plain;
}

int TKIGetHtmlString(sTKHandle* handle, sDEOutStream* out)
{
    Text* text = Text::valid(handle);
    if (!text || !out)
        return -1;
    if (text->source.empty())
        return 0;
    RichText shown;
    shown.setText(listedMarkup(handle));
    putText(out, shown.textDocument->toHtml());
    return 1;
}

} // namespace deqt
