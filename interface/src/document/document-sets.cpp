/*
 * Keeps the document's numbered object sets in step with the state bits on the objects in them,
 * and answers the messages that read or change those sets. The message handlers check the request,
 * then go through insertInDocumentSet, removeFromDocumentSet and clearDocumentSet, which change a
 * set and the matching bits together. Their bool result says whether the set really changed.
 * notifySetChanged then passes the news on for the selection and the layout selection; the other
 * sets change silently.
 */
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include <vector>

namespace ui {

namespace {

// The state bits that mirror each set's membership. Sets 1 and 3 share the selected bit, so an
// object in both loses it when it leaves either.
constexpr int kDocumentSetBits[kDocumentSetCount] = {0x8, selectedBit, 0x610, selectedBit, 0x0};

bool isSetIndex(int set)
{
    return set >= 0 && set < kDocumentSetCount;
}

} // namespace

bool Document::insertInDocumentSet(int set, sDEObject* object)
{
    // The index is tested first, since it selects both the set and its bits below.
    if (DEFails(isSetIndex(set)) || !object)
        return false;
    // A duplicate leaves the set as it was and gives false, so callers can tell a real change from
    // a repeat.
    if (!mDocumentSets[set].insert(object).second)
        return false;
    // The bits serve as both mask and value, which switches them on; for set 4 the mask is 0x0 and
    // the object's bits stay as they are.
    DESetObjectStateBits(object, kDocumentSetBits[set], kDocumentSetBits[set]);
    return true;
}

bool Document::removeFromDocumentSet(int set, sDEObject* object)
{
    if (DEFails(isSetIndex(set)) || mDocumentSets[set].erase(object) == 0)
        return false;
    DESetObjectStateBits(object, kDocumentSetBits[set], 0);
    return true;
}

bool Document::clearDocumentSet(int set)
{
    if (DEFails(isSetIndex(set)) || mDocumentSets[set].empty())
        return false;
    // The bits have to go first: once the set is emptied, nothing here lists the objects that
    // carry them.
    for (sDEObject* object : mDocumentSets[set])
        DESetObjectStateBits(object, kDocumentSetBits[set], 0);
    mDocumentSets[set].clear();
    return true;
}

bool Document::isInDocumentSet(int set, sDEObject* object) const
{
    // A bad index simply means "not a member" here and is not treated as a failure.
    return isSetIndex(set) && mDocumentSets[set].count(object) > 0;
}

// The selection tells the application; the layout selection has the workspace laid out again.
void Document::notifySetChanged(int set)
{
    if (set == selectionSet && mOwner) {
        DEProcessMessage(mOwner, id::notify_selection_changed, nullptr);
    } else if (set == layoutSelectionSet) {
        sendWorkspaceUpdate(mDocument, false);
    }
}

int Document::insertInDocumentSetMessage(int, void* data)
{
    auto* info = static_cast<const DEDocumentSetInfo*>(data);
    if (UI_FAILS(info != nullptr, "dsi != 0") || UI_FAILS(info->objects != nullptr, "dsi->objects != 0"))
        return -1;
    if (info->count == 0)
        return 0;
    bool added = false;
    // The insertion stands left of the || so that it runs for each object; the other way round,
    // the first success would skip the rest. With three objects of which one is already in, two
    // are added and a single notification follows.
    for (int i = 0; i < info->count; ++i)
        added = insertInDocumentSet(info->set, info->objects[i]) || added;
    if (added)
        notifySetChanged(info->set);
    return 1;
}

int Document::clearDocumentSetMessage(int, void* data)
{
    auto* info = static_cast<const DEDocumentSetInfo*>(data);
    if (UI_FAILS(info != nullptr, "dsi != 0"))
        return -1;
    if (clearDocumentSet(info->set))
        notifySetChanged(info->set);
    return 1;
}

// The set 1 and set 3 notifications go out whether or not anything changed.
int Document::removeOrInsertInDocumentSet(int, void* data)
{
    auto* info = static_cast<const DEDocumentSetInfo*>(data);
    if (UI_FAILS(info != nullptr, "dsi != 0") || UI_FAILS(info->objects != nullptr, "dsi->objects != 0"))
        return -1;
    if (info->count == 0)
        return 0;
    // Membership is tested afresh for each entry, so an object listed twice ends up as it began.
    for (int i = 0; i < info->count; ++i) {
        sDEObject* object = info->objects[i];
        if (isInDocumentSet(info->set, object))
            removeFromDocumentSet(info->set, object);
        else
            insertInDocumentSet(info->set, object);
    }
    notifySetChanged(info->set);
    return 1;
}

int Document::getDocumentSet(int, void* data)
{
    auto* info = static_cast<const DEDocumentSetInfo*>(data);
    if (UI_FAILS(info != nullptr, "dsi != 0"))
        return -1;
    // A bad index is answered as an empty set, 0, while a missing request is -1.
    if (UI_FAILS(isSetIndex(info->set), "dsi->set >= 0 && dsi->set < 5"))
        return 0;
    if (UI_FAILS(info->stream != nullptr && info->stream->process != nullptr, "dsi->stream != 0"))
        return -1;
    // A receiver may change the set while it is handed out.
    const std::vector<sDEObject*> members(mDocumentSets[info->set].begin(), mDocumentSets[info->set].end());
    for (sDEObject* object : members)
        info->stream->process(info->stream->data, object);
    return 1;
}

int Document::getDocumentSetSize(int, void* data)
{
    auto* info = static_cast<const DEDocumentSetInfo*>(data);
    if (UI_FAILS(info != nullptr, "dsi != 0"))
        return -1;
    if (UI_FAILS(isSetIndex(info->set), "dsi->set >= 0 && dsi->set < 5"))
        return 0;
    return int(mDocumentSets[info->set].size());
}

} // namespace ui
