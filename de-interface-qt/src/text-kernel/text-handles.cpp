/*
 * Creates and destroys text handles and moves markup in and out of them. Functions given a handle
 * pass it through Text::valid before touching it. Changes only clear uptodate; the document is
 * rebuilt later by Text::update.
 */
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"

#include <string_view>

namespace deqt {

sTKHandle* TKICreateText(sDEObject* owner)
{
    return new Text(owner);
}

int TKIDestroyText(sTKHandle* handle)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    // The edit has to end while the handle is still valid, hence before the delete.
    TKIEndEdit(handle, false);
    delete text;
    return 1;
}

int TKIInvalidateText(sTKHandle* handle)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    text->uptodate = 0;
    return 1;
}

int TKICheckUptodate(sTKHandle* handle)
{
    Text* text = Text::valid(handle);
    return text ? text->uptodate : -1;
}

int TKIAttachEditor(sTKHandle* handle, TKEditor* editor)
{
    Text* text = Text::valid(handle);
    if (!text || !editor)
        return -1;
    text->editor = editor;
    text->editorKept = true;
    editor->textHandle = handle;
    // Text::update takes its text from an attached editor whose editAnchorId is not -1, so
    // attaching one can change what is shown.
    text->uptodate = 0;
    return 1;
}

int TKITextParse(sTKHandle* handle, const wchar_t* markup)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    const std::wstring_view given = markup ? std::wstring_view(markup) : std::wstring_view();
    const QString checked = toQString(markup);
    // Only live objects are checked: everything else is Qt's rich text, shown as it comes.
    tk::ClosingTagCache closing;
    // Stepping by one unit also checks elements nested in others. The cache may serve all of them
    // because checked does not change, and a malformed element returns before source is touched.
    for (qsizetype at = checked.indexOf(tk::kObjectOpen); at >= 0; at = checked.indexOf(tk::kObjectOpen, at + 1)) {
        tk::Attributes attributes;
        if (!tk::resolveTag(checked, at, attributes, nullptr, nullptr, &closing))
            return -1;
    }
    if (given != text->source) {
        text->source = given;
        text->uptodate = 0;
    }
    // Unchanged markup still answers 1 if the text had been invalidated before.
    return text->uptodate ? 0 : 1;
}

int TKITextSerialize(sTKHandle* handle, sDEOutStream* out)
{
    Text* text = Text::valid(handle);
    if (!text || !out)
        return -1;
    if (text->source.empty())
        return 0;
    out->putString(out->data, text->source.c_str(), static_cast<int>(text->source.size()));
    return 1;
}

} // namespace deqt
