// Typing on a label, one key at a time: the keys edit the plain part of the label's text, its live
// value (a t3object tag) stays at the end, an input-method composition replaces its own characters
// as it changes, and an object without a name label gets one, placed next to it, on the first key.
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "rendering/selection-picking.h"

#include "de/de-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace ui {

namespace {

// The composition kinds form a sequence kept in mLabelIMLength: a start sets it to 0, each change
// sets it to the number of characters now composed, and the end puts it back to -1.
enum KeyType {
    characterKey = 0,
    backspaceKey = 3,
    liveValueKey = 4,
    leftKey = 5,
    rightKey = 6,
    deleteKey = 7,
    compositionStarts = 4097,
    compositionChanges = 4098,
    compositionEnds = 4099,
};

constexpr int notCommittedTextBit = 1024;
// Bounds the search in createNameLabel and also scales it, because try i uses i / 5000 + 0.1 as
// its spread.
constexpr int kPlacementTries = 5000;

// The tag must go on beginning with the prefix that processLabelInputEvent searches for, or the
// live value would be read back as plain, editable text.
std::wstring liveValue(const std::wstring& field)
{
    return L"<t3object index=0 facet=" + field + L" precision=1 approx=1></t3object>";
}

// An empty result means either an empty label or a text without a handle; callers can't tell the
// two apart.
std::wstring labelText(sDEObject* text)
{
    std::wstring plain;
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(text, de::id::get_text_handle, &handle) == 1 && handle) {
        DEOutStreamToString toPlain(plain);
        sDEOutStream out = toPlain.stream();
        TKGetLabelText(handle, &out);
    }
    return plain;
}

void setLabelText(sDEObject* text, const std::wstring& value)
{
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(text, de::id::get_text_handle, &handle) == 1 && handle)
        TKSetLabelText(handle, value.c_str());
}

// Both ends trimmed and every inner run of white space reduced to its first character.
std::wstring compacted(const wchar_t* text)
{
    std::wstring out;
    bool inBlank = false;
    for (const wchar_t* c = text; *c; ++c) {
        if (std::iswspace(*c)) {
            inBlank = true;
            continue;
        }
        // A blank is written only when a later visible character turns up, which drops trailing
        // blanks, and the test on out drops leading ones. c[-1] is the blank directly before this
        // character, so of a space followed by a tab the tab stays.
        if (inBlank && !out.empty())
            out += c[-1];
        inBlank = false;
        out += *c;
    }
    return out;
}

// Every run of white space becomes one space and one leading blank goes; the cursor moves back
// for each character removed before it.
void collapseBlanks(std::wstring& text, int& cursor)
{
    // A single blank at the end survives, so a space typed after a word is still there when the
    // next letter comes. Leading blanks all go, since each is either first or preceded by another
    // blank.
    std::wstring out;
    int newCursor = cursor;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool blank = std::iswspace(text[i]);
        const bool dropped = blank && (i == 0 || std::iswspace(text[i - 1]));
        if (dropped) {
            // With two spaces in "a  b" and the cursor at 3, the blank at index 2 is dropped and
            // the cursor becomes 2, still just before the b. A blank dropped at or after the
            // cursor doesn't move it.
            if (static_cast<int>(i) < cursor)
                --newCursor;
            continue;
        }
        out += blank ? L' ' : text[i];
    }
    text = out;
    cursor = newCursor;
}

} // namespace

// Returns true when the label was written, created or deleted, and false when the key was refused.
// The text is read afresh for each key; only the target, the cursor and the composition length are
// kept between keys.
bool Document::processLabelInputEvent(sDEObject* object, DEKeyEvent* key, bool keepEmpty)
{
    if (!key)
        return false;
    bool starts = false;
    if (object != mLabelTarget) {
        // Deleting keys can't begin typing on a new object; they are refused before the kept
        // target changes.
        if (key->type == backspaceKey || key->type == deleteKey)
            return false;
        mLabelTarget = object;
        // A cursor of -1 stands for the end of the text, and a composition length of -1 means that
        // none is open, while 0 is an open one without characters.
        mLabelCursor = -1;
        mLabelIMLength = -1;
        starts = true;
    }
    // Checked only after the reset above, so a null object still ends typing on the previous
    // target.
    if (!object)
        return false;

    sDEObject* text = nullptr;
    sDEObject* labelled = nullptr;
    bool liveAllowed = false;
    // A selected text leads through its relation to the object it labels; a text without a
    // relation counts as its own labelled object.
    if (isA(object, de::id::text)) {
        text = object;
        sDEObject* relation = DEGetControllingRelation(object);
        labelled = relation ? DEGetAttributeElement(relation, de::id::in_object, 0) : object;
        liveAllowed = labelled || (relation && DEGetAttributeSize(relation, de::id::engine_attribute_2078) > 0);
    } else {
        labelled = object;
        text = de::getNameLabel(object);
        liveAllowed = true;
    }
    if (!text && !labelled)
        return false;
    if (!text && DEProcessMessage(labelled, de::id::engine_message_2111, nullptr) < 1)
        return false;

    std::wstring edited = text ? labelText(text) : std::wstring();
    std::wstring live;
    // Everything from the tag onward is set aside, so cursor positions count only the plain part
    // and no key can cut into the tag.
    if (auto tag = edited.find(L"<t3object"); tag != std::wstring::npos) {
        live = edited.substr(tag);
        edited.erase(tag);
    }
    const int length = static_cast<int>(edited.size());
    int cursor = mLabelCursor < 0 || mLabelCursor > length ? length : mLabelCursor;
    // Composed characters sit directly before the cursor. If fewer characters than that are there,
    // the text has changed, and the next change inserts instead of replacing.
    if (mLabelIMLength > 0 && mLabelIMLength > cursor)
        mLabelIMLength = 0;

    switch (key->type) {
    case characterKey:
        if (!key->unicode)
            return false;
        edited.insert(edited.begin() + cursor, static_cast<wchar_t>(key->unicode));
        ++cursor;
        break;
    case backspaceKey:
        if (cursor > 0) {
            edited.erase(static_cast<std::size_t>(cursor - 1), 1);
            --cursor;
        }
        break;
    case deleteKey:
        if (cursor < static_cast<int>(edited.size()))
            edited.erase(static_cast<std::size_t>(cursor), 1);
        break;
    case leftKey:
    case rightKey: {
        const int moved = cursor + (key->type == leftKey ? -1 : 1);
        // Arrows are refused during a composition because its characters are found by counting
        // back from the cursor.
        if (mLabelIMLength >= 0 || moved < 0 || moved > static_cast<int>(edited.size()))
            return false;
        cursor = moved;
        break;
    }
    case liveValueKey: {
        if (!liveAllowed)
            return false;
        // The key is a toggle: a label that has a live value loses it, and otherwise one is built
        // from the field name the object supplies.
        if (!live.empty()) {
            live.clear();
            break;
        }
        std::wstring field;
        DEOutStreamToString toField(field);
        sDEOutStream out = toField.stream();
        if (!labelled || DEProcessMessage(labelled, de::id::get_edit_field_name, &out) < 1 || field.empty())
            return false;
        live = liveValue(field);
        break;
    }
    case compositionStarts:
        mLabelIMLength = 0;
        break;
    case compositionChanges:
    case compositionEnds: {
        if (UI_FAILS(mLabelIMLength >= 0, "mLabelIMLength>=0") || UI_FAILS(key->imString != nullptr, "key->imString!=0"))
            return false;
        const std::wstring composed = key->type == compositionChanges ? compacted(key->imString) : key->imString;
        // With "ab" and the cursor at 2, composing "n" gives "abn", length 1 and cursor 3; a
        // change to "ni" then starts at 3 - 1 = 2 and gives "abni" with cursor 4.
        const int start = std::max(0, cursor - mLabelIMLength);
        edited.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(cursor - start), composed);
        mLabelIMLength = static_cast<int>(composed.size());
        cursor = start + mLabelIMLength;
        if (key->type == compositionEnds)
            mLabelIMLength = -1;
        break;
    }
    default:
        return false;
    }
    // Blanks are left alone while a composition is open, since removing one would put
    // mLabelIMLength out of step with the text.
    if (mLabelIMLength < 0)
        collapseBlanks(edited, cursor);

    const std::wstring result = edited + live;
    if (result.empty()) {
        // A key that is refused leaves the cursor where it was.
        if (!text || keepEmpty)
            return false;
        OwnedObjectSet doomed = newObjectSet();
        DEInsertObjectInSet(doomed.get(), text);
        // The label goes when its last character does, and the cleared target makes the next key
        // start afresh.
        deleteObjects(DEGetOwner(text), doomed.get());
        mLabelTarget = nullptr;
        return true;
    }
    mLabelCursor = cursor;
    if (text) {
        sDEObject* relation = DEGetControllingRelation(text);
        // Only the first key of a typing session moves an existing label to the kept pick; later
        // keys leave its place alone.
        if (starts && relation && mKeptPickVector.hasRay)
            DEProcessMessage(relation, de::id::set_label_anchor_from_pick, &mKeptPickVector);
        setLabelText(text, result);
        return true;
    }
    return createNameLabel(labelled, result);
}

// On failure nothing made here remains: each exit after a creation destroys what exists. The value
// is written only once an anchor has been found.
bool Document::createNameLabel(sDEObject* labelled, const std::wstring& value)
{
    sDEObject* owner = DEGetOwner(labelled);
    sDEObject* view = owner ? DEDereference(DEGetAttributeElement(owner, id::active_view, 0)) : nullptr;
    sDEObject* layer = getVisibleLayer();
    if (!isA(view, id::gview3) || !layer)
        return false;
    DEGView3Info info{};
    if (UI_FAILS(DEProcessMessage(view, id::get_gview3_info, &info) >= 0, "status >= 0"))
        return false;
    const int labelClass = DEProcessMessage(labelled, de::id::get_label_class, nullptr);
    sDEObject* relation = labelClass > 0 ? DECreateObject(labelClass, owner, nullptr) : nullptr;
    if (UI_FAILS(relation != nullptr, "r!=0"))
        return false;
    sDEObject* text = DECreateObject(de::id::text, owner, nullptr);
    if (!text) {
        DEDestroyObject(relation);
        return false;
    }
    DESetObjectStateBits(text, notCommittedTextBit, 0);
    DESetReplayID(text, DEGetReplayID(labelled));
    DESetAttribute(text, de::id::engine_attribute_2064, 1, &layer);
    // These two attributes join object and text, and processLabelInputEvent follows in_object back
    // from the text on later keys.
    DESetAttribute(relation, de::id::in_object, 1, &labelled);
    DESetAttribute(relation, de::id::label_text, 1, &text);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEAssignID(relation);
    DEAssignID(text);
    DEScheduleUpdateActivity(relation);
    DEScheduleUpdateActivity(text);
    DEProcessMessage(relation, de::id::operate, nullptr);

    // The kept ray first, then random rays ever farther from the view's centre.
    for (int i = 0; i < kPlacementTries; ++i) {
        // Each try works on a fresh copy, so random rays never overwrite the kept one.
        DEPickVector pick = mKeptPickVector;
        // Without a kept ray even the first try is random. The spread grows evenly from 0.1, for
        // example to 0.6 at try 2500.
        if (i > 0 || !pick.hasRay)
            de::setRandomPickVector3(&info, &pick, i / double(kPlacementTries) + 0.1);
        if (DEProcessMessage(relation, de::id::set_label_anchor_from_pick, &pick) <= 0)
            continue;
        // The relation is recomputed before it is asked for its anchor; a try counts only if both
        // the placing and the anchor query succeed.
        DEProcessMessage(relation, de::id::operate, nullptr);
        double anchor[4] = {0, 0, 0, 1};
        if (DEProcessMessage(relation, de::id::get_label_anchor, anchor) > 0) {
            setLabelText(text, value);
            return true;
        }
    }
    DEDestroyObject(text);
    DEDestroyObject(relation);
    return false;
}

} // namespace ui
