// The style, precision and lock state of a document set's members, read as one group and changed
// for each member. Members that do not answer a question are left out of its merged answer.
#include "document/document.h"

#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <vector>

namespace ui {

namespace {

constexpr int lockedBit = 64;
constexpr int kNoAnswerYet = -2;
// Handed to the caller as the answer when members disagree.
constexpr int kMixed = -1;

// Passed by address with the getter and setter messages. The second word goes in as 0 and is not
// read back here.
struct ValueRecord {
    int value;
    int reserved;
};

// The common first word of the members' answers to a getter, or kMixed; nullopt-like false when
// no member answered.
bool mergedValue(const std::set<sDEObject*>& members, int getter, int* out)
{
    int merged = kNoAnswerYet;
    bool found = false;
    // Answers 3 and 3 give 3; 3, 5, 3 give kMixed, since the third answer differs from kMixed and
    // leaves it in place. A member that does not return 1 has no influence.
    for (sDEObject* member : members) {
        ValueRecord record{0, 0};
        if (DEProcessMessage(member, getter, &record) != 1)
            continue;
        found = true;
        if (merged == kNoAnswerYet)
            merged = record.value;
        else if (merged != record.value)
            merged = kMixed;
    }
    // When no member answers, the caller's variable keeps its old value, so the result must be
    // checked before it is read.
    if (found && out)
        *out = merged;
    return found;
}

bool sendValue(const std::set<sDEObject*>& members, int setter, int value)
{
    bool taken = false;
    for (sDEObject* member : members) {
        ValueRecord record{value, 0};
        // The message is sent before the "or" is evaluated, so every member gets the value even
        // after one has taken it. The result says that at least one did.
        taken = DEProcessMessage(member, setter, &record) == 1 || taken;
    }
    return taken;
}

// Static, so the reference handed out stays valid after the call.
const std::set<sDEObject*>& noMembers()
{
    static const std::set<sDEObject*> none;
    return none;
}

} // namespace

bool Document::getSelectionAttributes(DEGraphicAttributesInfo* info, int set)
{
    if (!info)
        return false;
    *info = DEGraphicAttributesInfo{};
    // The set index is checked before the array is touched; an index out of range ends like an
    // empty set, with info already cleared to its defaults.
    const auto& members = set >= 0 && set < kDocumentSetCount ? mDocumentSets[set] : noMembers();
    if (members.empty())
        return false;
    // The class message takes a plain array, so the members are copied into contiguous storage
    // that lives until the call returns.
    std::vector<sDEObject*> objects(members.begin(), members.end());
    DEGraphicAttributesList list{info, static_cast<int>(objects.size()), objects.data()};
    const int answer = DEProcessClassMessage(de::id::geometric_object, de::id::engine_message_2048, &list);
    // Runs after the class message, so the lock counts written here are the ones the caller sees.
    getSelectionLockUnlockInfo(&info->unlockedCount, &info->lockedCount);
    return answer == 1;
}

int Document::setSelectionAttributes(DEGraphicAttributesInfo* info, int set)
{
    if (set < 0 || set >= kDocumentSetCount)
        return 1;
    // A member's change may reach the set (a restyled label); send to the members as they were.
    const std::vector<sDEObject*> members(mDocumentSets[set].begin(), mDocumentSets[set].end());
    // The members' answers are not collected: the method returns 1 whether or not they accept the
    // attributes.
    for (sDEObject* member : members)
        DEProcessMessage(member, de::id::engine_message_2136, info);
    // A style is no change of the figure: nothing else asks the views to draw it again.
    if (!members.empty())
        DEProcessMessage(mDocument, id::refresh_window, nullptr);
    return 1;
}

bool Document::getSelectionNumericalPrecision(int set, int* out)
{
    // The range test must come first, as it guards the array access. False means either a bad
    // index or that no member answered.
    return set >= 0 && set < kDocumentSetCount &&
           mergedValue(mDocumentSets[set], de::id::get_numerical_precision, out);
}

bool Document::setSelectionNumericalPrecision(int set, int value)
{
    return set >= 0 && set < kDocumentSetCount &&
           sendValue(mDocumentSets[set], de::id::set_numerical_precision, value);
}

bool Document::getSelectionAllowApprox(int set, int* out)
{
    return set >= 0 && set < kDocumentSetCount && mergedValue(mDocumentSets[set], de::id::get_allow_approx, out);
}

bool Document::setSelectionAllowApprox(int set, int value)
{
    return set >= 0 && set < kDocumentSetCount && sendValue(mDocumentSets[set], de::id::set_allow_approx, value);
}

int Document::getSelectionLockUnlockInfo(int* lockable, int* locked)
{
    int unlockedCount = 0, lockedCount = 0;
    std::vector<sDEObject*> selection;
    DEObjectStreamToVector toSelection(selection);
    sDEObjectStream stream = toSelection.stream();
    DEDocumentSetInfo info{selectionSet, 0, nullptr, &stream};
    // A failed request may have left objects in the stream's vector; clearing it makes both counts
    // 0.
    if (DEProcessMessage(mDocument, id::get_document_set, &info) != 1)
        selection.clear();
    for (sDEObject* object : selection) {
        sDEObject* relation = object ? DEGetControllingRelation(object) : nullptr;
        // Objects with no controlling relation, or whose relation does not accept the locked bit,
        // count on neither side.
        if (!relation || DEProcessMessage(relation, geometry::query_accept_locked_bit, nullptr) != 1)
            continue;
        if (DECheckObjectStateBits(object, lockedBit, lockedBit))
            ++lockedCount;
        else
            ++unlockedCount;
    }
    // Despite its name, this receives only the members that could be locked but are not. With
    // three accepting members, one of them locked, the results are 2 and 1.
    if (lockable)
        *lockable = unlockedCount;
    if (locked)
        *locked = lockedCount;
    return 1;
}

// engine_message_2038, engine_message_2136, get_selection_numerical_precision,
// set_selection_numerical_precision.
int Document::selectionAttributesMessage(int messageId, void* data)
{
    if (messageId == de::id::engine_message_2038)
        return getSelectionAttributes(static_cast<DEGraphicAttributesInfo*>(data), selectionSet) ? 1 : 0;
    if (messageId == de::id::engine_message_2136)
        return setSelectionAttributes(static_cast<DEGraphicAttributesInfo*>(data), selectionSet);
    // The two precision messages carry a plain int, read or written in place, so null is refused
    // here. The attribute messages above pass their data on untested.
    auto* value = static_cast<int*>(data);
    if (UI_FAILS(value != nullptr, "data != 0"))
        return -1;
    if (messageId == id::get_selection_numerical_precision)
        return getSelectionNumericalPrecision(selectionSet, value) ? 1 : 0;
    // Reached for any id not matched above, so the caller must send only the four listed messages
    // here.
    return setSelectionNumericalPrecision(selectionSet, *value) ? 1 : 0;
}

} // namespace ui
