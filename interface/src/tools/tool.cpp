/*
 * Answers the engine's messages for tool objects. Messages enter at process, which handles the
 * info and help queries here and passes the rest to baseProc, after a small step of its own for
 * some. Both queries build a stem from the object's id and append suffixes to it to find the
 * title, picture and help text. Registration has to come first, since it is handed the baseProc
 * that process calls.
 */
#include "tools/tool.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <string>
#include <string_view>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// The key of the tool's id; empty for a tool without one.
std::wstring stemOf(sDEObject* tool)
{
    const int toolId = DEGetID(tool);
    const wchar_t* key = toolId != 0 ? DEGetString(toolId) : nullptr;
    // A null key becomes an empty string here, because a std::wstring must not be built from a
    // null pointer.
    return key ? key : L"";
}

bool isRegistered(const std::wstring& key)
{
    return DEGetStringIndex(key.c_str(), 0) > 0;
}

// Menu texts mark their shortcut letter with an ampersand; "&&" stands for one ampersand.
std::wstring withoutShortcutMarks(std::wstring_view title)
{
    std::wstring shown;
    for (std::size_t i = 0; i < title.size(); ++i) {
        // "&Save && Close" becomes "Save & Close": a single mark is dropped, also at the very end,
        // and of a pair the second is kept and skipped over.
        if (title[i] != L'&')
            shown += title[i];
        else if (i + 1 < title.size() && title[i + 1] == L'&')
            shown += title[++i];
    }
    return shown;
}

void put(const sDEOutStream& out, std::wstring_view text)
{
    out.putString(out.data, text.data(), int(text.size()));
}

int getToolInfo(sDEObject* tool, void* data)
{
    auto* info = static_cast<DEToolInfo*>(data);
    if (UI_FAILS(info != nullptr, "result != 0"))
        return -1;
    *info = DEToolInfo{};
    const std::wstring stem = stemOf(tool);
    // A tool without a key still succeeds, with the cleared info; getToolHelp answers -1 in the
    // same case.
    if (stem.empty())
        return 1;
    if (isRegistered(stem + L"_string"))
        info->text = memberNamed(tool, stem + L"_string");
    if (isRegistered(stem + L"_bitmap"))
        info->picture = memberNamed(tool, stem + L"_bitmap");
    return 1;
}

int getToolHelp(sDEObject* tool, void* data)
{
    auto* help = static_cast<DEToolHelp*>(data);
    if (UI_FAILS(help != nullptr && help->out != nullptr, "result != 0"))
        return -1;
    const std::wstring stem = stemOf(tool);
    if (stem.empty())
        return -1;
    const sDEOutStream& out = *help->out;
    // The picture sits in the title's table, so a tool without a title member shows neither.
    if (sDEObject* title = memberNamed(tool, stem + L"_string")) {
        put(out, L"<table cellpadding=\"0\" cellspacing=\"0\"><tr>");
        if (const std::wstring picture = stem + L"_bitmap"; isRegistered(picture)) {
            put(out, L"<td><img src=");
            put(out, L"\"" + picture + L"\"");
            put(out, L"></td>");
        }
        put(out, L"<td valign=\"middle\"><font color=\"#000080\"><b>");
        std::wstring text;
        de::appendStringValue(title, text);
        put(out, withoutShortcutMarks(text));
        put(out, L"</b></font></td></tr></table>");
    }
    // The "_mac" text wins when the tool has both.
    sDEObject* helpText = memberNamed(tool, stem + L"_help_string_mac");
    if (!helpText)
        helpText = memberNamed(tool, stem + L"_help_string");
    if (!helpText)
        return 1;
    // The help text writes itself straight to the caller's stream, after any title already put
    // there.
    return DEProcessMessage(helpText, de::id::get_string_value, help->out) < 0 ? -1 : 1;
}

int process(sDEObject* tool, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        if (tool)
            DESetObjectStateBits(tool, DE_STATE_DEFINED, DE_STATE_DEFINED);
        break;
    case de::id::query_attribute_arity:
        if (UI_FAILS(data != nullptr, "qaa != 0"))
            return -1;
        break;
    case id::get_tool_info:
        return getToolInfo(tool, data);
    case id::get_tool_help:
        return getToolHelp(tool, data);
    default:
        break;
    }
    return baseProc(tool, messageId, data);
}

} // namespace

bool registerToolClass()
{
    return de::registerClassOnBase(id::tool, de::id::object, 0, de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
