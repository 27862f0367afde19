// The construction history of a document: a rich text member of the document whose options (the
// filters, the font and word wrap) are kept in documents and whose text is rebuilt on request.
// The anchors of the text lead back here with get_text_field requests, which go to the object
// named, and for "parents" to the parent list the history writes itself.
#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "history/history-data.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <cwchar>

namespace ui {

namespace {

// Both stay null until registerHistoryClass fills them. baseProc belongs to the class the history
// is registered on; messages sent to objectBaseProc instead pass that class by and get the plain
// object's handling.
DEMessageProc baseProc = nullptr;
DEMessageProc objectBaseProc = nullptr;

// The flags kept as elements of their own, in the order they are written.
struct FlagElement {
    int id;
    int DEHistoryValues::*word;
};
// Parsing and serializing both walk this table, so a flag added here is read and written alike;
// its order is the order of the elements in a saved document.
constexpr FlagElement kFlagElements[] = {
    {id::synthetic_filter, &DEHistoryValues::syntheticFilter},
    {id::hidden_filter, &DEHistoryValues::hiddenFilter},
    {id::short_desc, &DEHistoryValues::shortDesc},
    {id::wordwrap, &DEHistoryValues::wordwrap},
};

// The cast holds because registerHistoryClass registers the class with the size of
// DEHistoryValues.
DEHistoryValues* repOf(sDEObject* history)
{
    return static_cast<DEHistoryValues*>(DEGetRep(history, id::history));
}

// The family must come from new[], as copyOf makes it. Clearing the pointer makes a second call
// harmless.
void releaseFamily(DEHistoryValues& values)
{
    delete[] values.font.family;
    values.font.family = nullptr;
}

// The caller owns the copy and frees it with delete[]. The text must not be null; "Arial" takes
// six characters, the terminator included.
const wchar_t* copyOf(const wchar_t* text)
{
    const std::size_t length = std::wcslen(text);
    auto* copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

int parseElement(sDEObject* history, DEHistoryValues& values, const DEElement* element)
{
    if (UI_FAILS(element != nullptr, "value != 0"))
        return -1;
    // Zero means the element is not one of the font's, so the flags are tried next; any other
    // answer settles it.
    const int font = de::parseFont(element, &values.font);
    if (font != 0)
        return font < 0 ? -1 : 1;
    // A flag element without text matches nothing here and falls through to the object's own
    // parsing.
    for (const FlagElement& flag : kFlagElements)
        if (element->id == flag.id && element->text)
            return DEParseInt(element->text, nullptr, &(values.*flag.word)) == 1 ? 1 : -1;
    return objectBaseProc(history, de::id::parse_element, const_cast<DEElement*>(element));
}

int serializeElements(sDEObject* history, const DEHistoryValues& values, sDETreeRep* parent)
{
    if (UI_FAILS(parent != nullptr, "value != 0"))
        return -1;
    // Without the defined state the options are left out, but the elements of the plain object are
    // still written.
    if (DEGetObjectStateBits(history, DE_STATE_DEFINED)) {
        for (const FlagElement& flag : kFlagElements)
            if (UI_FAILS(appendElement(parent, flag.id, std::to_wstring(values.*flag.word).c_str()), "ve != 0"))
                return -1;
        if (de::serializeFont(parent, &values.font) < 0)
            return -1;
    }
    return objectBaseProc(history, de::id::serialize_elements, parent);
}

int setHistoryValues(DEHistoryValues& values, const DEHistoryValues* given)
{
    if (!given)
        return -1;
    const wchar_t* family = values.font.family;
    // Pointers are compared, not texts: values fetched with get_history_values and handed back
    // with only wordwrap changed carry the history's own family, which then must be neither copied
    // nor released.
    if (given->font.family != family) {
        // Taken first: the caller may hand back a family that the history is about to release.
        const wchar_t* copy = given->font.family ? copyOf(given->font.family) : nullptr;
        releaseFamily(values);
        family = copy;
    }
    // The assignment also brings in the caller's family pointer, so the history's own is put back
    // right after it.
    values = *given;
    values.font.family = family;
    return 1;
}

int getTextField(sDEObject* history, DEGetTextField* request)
{
    if (!request)
        return baseProc(history, de::id::get_text_field, request);
    sDEObject* document = DEGetOwner(history);
    // Index 0 names no object, and an unknown index finds none; both answer 0.
    sDEObject* object = document && request->index != 0 ? DEGetMemberByID(document, request->index) : nullptr;
    if (!object)
        return 0;
    // The object named answers first. Only when it returns 0 does the history look at the field's
    // name itself.
    const int status = DEProcessMessage(object, de::id::get_text_field, request);
    if (UI_FAILS(status >= 0, "status>=0"))
        return -1;
    if (status >= 1)
        return status;
    if (!request->name || std::wcscmp(request->name, L"parents") != 0)
        return baseProc(history, de::id::get_text_field, request);
    HistoryData data(history);
    if (data.updateData() != 1)
        return 0;
    std::wstring parents;
    const int answer = data.appendParentList(object, parents);
    // The answer stays 1 even when there is nowhere to put the text.
    if (answer == 1 && request->out && !parents.empty())
        request->out->putString(request->out->data, parents.data(), int(parents.size()));
    return answer;
}

int process(sDEObject* history, int messageId, void* data)
{
    DEHistoryValues* rep = repOf(history);
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::link_attributes:
        return objectBaseProc(history, messageId, data);
    case de::id::create_rep:
        *rep = DEHistoryValues{};
        return baseProc(history, messageId, data);
    case de::id::destroy_rep:
        // The family goes before the reset, which would otherwise lose the only pointer to it.
        releaseFamily(*rep);
        *rep = DEHistoryValues{};
        return baseProc(history, messageId, data);
    case de::id::parse_element:
        return parseElement(history, *rep, static_cast<const DEElement*>(data));
    case de::id::query_attribute_arity:
        return 0;
    case de::id::serialize_elements:
        return serializeElements(history, *rep, static_cast<sDETreeRep*>(data));
    case de::id::get_text_field:
        return getTextField(history, static_cast<DEGetTextField*>(data));
    // The copy is shallow: its family still points at the history's string and is good only until
    // the history releases it.
    case id::get_history_values: {
        auto* values = static_cast<DEHistoryValues*>(data);
        if (!values)
            return -1;
        *values = *rep;
        return 1;
    }
    case id::set_history_values:
        return setHistoryValues(*rep, static_cast<const DEHistoryValues*>(data));
    case id::update_history_data:
        return HistoryUpdateData(history);
    default:
        return baseProc(history, messageId, data);
    }
}

} // namespace

bool registerHistoryClass()
{
    // Looked up before the class is registered, since process forwards to both from the first
    // message on.
    baseProc = DEGetClassMessageProc(de::id::engine_class_2161);
    objectBaseProc = DEGetClassMessageProc(de::id::object);
    if (UI_FAILS(baseProc != nullptr, "baseProc != 0") || UI_FAILS(objectBaseProc != nullptr, "objectBaseProc != 0"))
        return false;
    return DERegisterClass(id::history, de::id::engine_class_2161, sizeof(DEHistoryValues), de::messageProc<process>) > 0;
}

} // namespace ui
