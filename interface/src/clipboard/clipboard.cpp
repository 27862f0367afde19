// The clipboard object: one byte string per data kind, kept in a store of its own and passed on to
// its system_clipboard member when it has one. Changes are stored first, then forwarded; reads
// ask the member only for a kind the store does not hold. The object is transient, so documents
// are saved without what it holds.
#include "clipboard/clipboard-copies.h"
#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <cstring>
#include <map>
#include <string>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

struct ClipboardRep {
    std::map<int, std::string>* store;
    // A member, not owned; forgotten as soon as it leaves, so that no read reaches a member that
    // is gone.
    sDEObject* systemClipboard;
};

ClipboardRep* repOf(sDEObject* clipboard)
{
    return static_cast<ClipboardRep*>(DEGetRep(clipboard, id::clipboard));
}

bool isSystemClipboard(int classId)
{
    return DEIsClassA(classId, id::system_clipboard) > 0;
}

int forward(const ClipboardRep& rep, int messageId, void* data, int without)
{
    return rep.systemClipboard ? DEProcessMessage(rep.systemClipboard, messageId, data) : without;
}

int createRep(sDEObject* clipboard, void* data)
{
    ClipboardRep* rep = repOf(clipboard);
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = ClipboardRep{new std::map<int, std::string>, nullptr};
    DESetObjectStateBits(clipboard, DE_STATE_DEFINED | DE_STATE_LEFT_OUT, DE_STATE_DEFINED | DE_STATE_LEFT_OUT);
    return baseProc(clipboard, de::id::create_rep, data);
}

int destroyRep(sDEObject* clipboard, void* data)
{
    if (ClipboardRep* rep = repOf(clipboard)) {
        delete rep->store;
        *rep = ClipboardRep{};
    }
    return baseProc(clipboard, de::id::destroy_rep, data);
}

int memberChanged(sDEObject* clipboard, int messageId, void* data)
{
    ClipboardRep* rep = repOf(clipboard);
    auto* member = static_cast<sDEObject*>(data);
    if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(member != nullptr, "member != 0"))
        return -1;
    if (messageId == de::id::member_added && isSystemClipboard(DEGetClass(member)))
        rep->systemClipboard = member;
    else if (messageId == de::id::member_removed && rep->systemClipboard == member)
        rep->systemClipboard = nullptr;
    return baseProc(clipboard, messageId, data);
}

int queryAcceptMember(sDEObject* clipboard, void* data)
{
    ClipboardRep* rep = repOf(clipboard);
    auto* query = static_cast<DEQueryAcceptMember*>(data);
    if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(query != nullptr, "qam != 0"))
        return -1;
    if (isSystemClipboard(query->classId))
        return rep->systemClipboard ? 0 : 1;
    return baseProc(clipboard, de::id::query_accept_member, data);
}

// The text kept as the kind, up to its first null, and passed on to the system clipboard; a text
// handed over whole is kept without a copy.
bool storeText(ClipboardRep& rep, DEClipboardDataType kind, std::string text)
{
    if (UI_FAILS(rep.store != nullptr, "rep->clipboard!=0"))
        return false;
    text.resize(std::strlen(text.c_str()));
    std::string& stored = (*rep.store)[kind] = std::move(text);
    DEClipboardData data{kind, stored.data()};
    forward(rep, id::set_clipboard_data, &data, 0);
    return true;
}

int dataMessage(sDEObject* clipboard, int messageId, void* data)
{
    ClipboardRep* rep = repOf(clipboard);
    auto* request = static_cast<DEClipboardData*>(data);
    if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(request != nullptr, "clipboardData!=0"))
        return -1;
    if (UI_FAILS(rep->store != nullptr, "rep->clipboard!=0"))
        return forward(*rep, messageId, data, 0);
    std::map<int, std::string>& store = *rep->store;
    const auto stored = store.find(request->type);
    switch (messageId) {
    case id::set_clipboard_data:
        if (UI_FAILS(request->mData != nullptr, "clipboardData->mData!=0"))
            return -1;
        storeText(*rep, request->type, request->mData);
        return 1;
    case id::get_clipboard_data:
        if (stored != store.end()) {
            request->mData = stored->second.data();
            return 1;
        }
        request->mData = nullptr;
        return forward(*rep, messageId, data, 0);
    default:
        return stored != store.end() ? 1 : forward(*rep, messageId, data, 0);
    }
}

int clearClipboard(sDEObject* clipboard, void* data)
{
    ClipboardRep* rep = repOf(clipboard);
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (rep->store)
        rep->store->clear();
    return forward(*rep, id::clear_clipboard, data, 1);
}

int process(sDEObject* clipboard, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return createRep(clipboard, data);
    case de::id::destroy_rep:
        return destroyRep(clipboard, data);
    case de::id::member_added:
    case de::id::member_removed:
        return memberChanged(clipboard, messageId, data);
    case de::id::query_accept_member:
        return queryAcceptMember(clipboard, data);
    case id::clear_clipboard:
        return clearClipboard(clipboard, data);
    case id::flush_clipboard: {
        ClipboardRep* rep = repOf(clipboard);
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return forward(*rep, messageId, data, 1);
    }
    case id::get_clipboard_data:
    case id::has_clipboard_data:
    case id::set_clipboard_data:
        return dataMessage(clipboard, messageId, data);
    default:
        return baseProc(clipboard, messageId, data);
    }
}

} // namespace

bool setTreeAsKind(sDETreeRep* tree, sDEObject* clipboard, DEClipboardDataType kind)
{
    std::string text;
    DEByteBufferToString toText(text);
    sDEByteBuffer buffer = toText.buffer();
    const bool written = DESerializeTreeRepToUTF8(tree, &buffer) == 1;
    DEDestroyTreeRep(tree);
    if (!written || !clipboard)
        return false;
    // A class of another library derived from this one may take the data its own way.
    if (ClipboardRep* rep = DEGetClass(clipboard) == id::clipboard ? repOf(clipboard) : nullptr)
        return storeText(*rep, kind, std::move(text));
    DEClipboardData data{kind, text.data()};
    return DEProcessMessage(clipboard, id::set_clipboard_data, &data) == 1;
}

bool registerClipboardClass()
{
    return de::registerClassOnBase(id::clipboard, de::id::object, sizeof(ClipboardRep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
