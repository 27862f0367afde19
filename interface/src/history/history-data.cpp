/*
 * Turns a document's construction into a marked-up list of its objects. An update indexes the
 * members by id, takes those on the active page's layers as candidates, walks their inputs depth
 * first so that parents come before what is made from them, and numbers the result by group. The
 * text pass then writes each listed object with its name and its relation's description, in which
 * parents appear by name or as nested constructions. Both passes share the facts and strings
 * cached in HistoryData, so the update has to come before any text is appended.
 */
#include "history/history-data.h"

#include "helpers/document-sets.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/number-text.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "tools/selection-moves.h"

#include "de/de-geometry-records.h"
#include "de/de-streams.h"

#include <cstdio>
#include <cwchar>
#include <string_view>
#include <unordered_set>

#include <algorithm>

namespace ui {

// HistoryUpdateData sets this from the language setting on each run, true for de_de. It is shared
// by the whole process, so text written outside such a run follows the language of the last one.
// While it is true, name keys carry neither article nor qualifier.
bool noArticleInDescription = false;

namespace {

// Tested together with selectedBit: 8 and 4 make the mask 12, so one query reads both states.
constexpr int highlightedBit = 8;

// The stream refers to the local vector, so the query must be finished with it when it returns.
std::vector<sDEObject*> streamed(auto&& query)
{
    std::vector<sDEObject*> found;
    DEObjectStreamToVector toFound(found);
    sDEObjectStream stream = toFound.stream();
    query(&stream);
    return found;
}

// The text of a field of the object, with its answer.
int textField(sDEObject* object, const wchar_t* field, const wchar_t* qualifier, std::wstring& text)
{
    DEOutStreamToString toText(text);
    sDEOutStream out = toText.stream();
    DEGetTextField request{};
    request.name = field;
    request.prefix = qualifier;
    request.out = &out;
    return DEProcessMessage(object, de::id::get_text_field, &request);
}

// A free point with an id. The synthetic view may drop such a point together with the construction
// of the one object it serves.
bool isDiscardCandidate(sDEObject* object)
{
    return DEGetID(object) != 0 && isA(HistoryGetControllingRelation(object), geometry::free_point_in_space3);
}

// The relations that take the object as input. Followed by outputsOf, this leads from an object to
// what is made from it.
std::vector<sDEObject*> inputObservers(sDEObject* object)
{
    return streamed([&](sDEObjectStream* s) { DEGetObservers(object, DE_LINK_INPUT, s); });
}

std::vector<sDEObject*> outputsOf(sDEObject* relation)
{
    return streamed([&](sDEObjectStream* s) { DEGetSubjects(relation, DE_LINK_OUTPUT, s); });
}

// The label text that shows a real, and whose layer and state stand for it.
sDEObject* containingLabel(sDEObject* object)
{
    // Null for anything but a real, which HistoryAppendFacetData takes to mean that the object
    // stands for itself.
    return isA(object, de::id::real) ? de::getFirstContainingLabel(object) : nullptr;
}

// About what one item takes, bullet, tags and construction included: the text is reserved at
// once rather than grown through copies of its whole length.
constexpr std::size_t kItemCharacters = 256;

// "#RRGGBB" in upper case, as "%02X" writes each channel.
void appendHexColour(std::wstring& out, const DERGBA& c)
{
    constexpr wchar_t digits[] = L"0123456789ABCDEF";
    out += L'#';
    for (unsigned channel : {unsigned(c.r), unsigned(c.g), unsigned(c.b)}) {
        // The high four bits come first: a channel of 200 is 0xC8, so digits 12 and 8 are written
        // as C8.
        out += digits[(channel >> 4) & 15];
        out += digits[channel & 15];
    }
}

// A placeholder of a relation description, "${id}" or "${id:qualifier}".
struct Placeholder {
    // A half-open range over the whole placeholder, from the dollar sign to one past the closing
    // brace, so the next search can start at end.
    std::size_t begin, end;
    // 0 when no number could be read; memberByID answers null for it, and the text then shows (?).
    int id;
    std::wstring qualifier;
};

// In "on ${12:of}." the opening is at 3 and the closing brace at 10, so begin is 3, end is 11, id
// is 12 and the qualifier is "of". An opening that is never closed counts as no placeholder, and
// the rest of the text is taken as plain.
bool findPlaceholder(const std::wstring& text, std::size_t from, Placeholder& found)
{
    const std::size_t open = text.find(L"${", from);
    if (open == std::wstring::npos)
        return false;
    const std::size_t close = text.find(L'}', open + 2);
    if (close == std::wstring::npos)
        return false;
    const std::wstring_view inside = std::wstring_view(text).substr(open + 2, close - open - 2);
    found.begin = open;
    found.end = close + 1;
    // The digits end at the "}" at the latest.
    if (DEParseInt(text.c_str() + open + 2, nullptr, &found.id) != 1)
        found.id = 0;
    // The caller passes the same Placeholder again and again, so the qualifier of the one before
    // must not linger when this one has none.
    found.qualifier.clear();
    if (const std::size_t colon = inside.rfind(L':'); colon != std::wstring_view::npos)
        found.qualifier = inside.substr(colon + 1);
    return true;
}

// Writes a relation text with its placeholders resolved. Parents that are not listed are written
// as their own constructions, as deep as the construction goes: the walk keeps its own stack, and
// a parent met again inside its own construction is written as "(?)".
class DescriptionWriter {
public:
    // Both are held by reference and must outlive the writer.
    DescriptionWriter(const HistoryData& data, std::wstring& out)
        : data_(data), out_(out)
    {
    }

    // Works until the stack is empty, so the whole expansion stands in out_ on return. The object
    // is marked first, which makes a construction that leads back to it end in (?). The text must
    // not be the output string itself, since that grows while the text is read. Without the tail,
    // whatever follows the last placeholder is dropped.
    void write(sDEObject* object, const std::wstring& text, bool withTail)
    {
        inProgress_.insert(object);
        push(object, text, withTail);
        run();
    }

    // The construction of the object, as the relation's "desc" field gives it.
    static bool description(const HistoryData& data, sDEObject* object, const wchar_t* qualifier, std::wstring& text)
    {
        // The relation comes from the cached facts, and an answer other than 1 counts as no
        // description.
        sDEObject* relation = data.controllingRelation(object);
        return relation && textField(relation, L"desc", qualifier, text) == 1;
    }

private:
    // One piece of pending work, told apart by its pointers: leave closes an object's
    // construction, expand asks for a parent's construction, and with neither set the step is
    // plain text.
    struct Step {
        std::wstring text;
        sDEObject* expand = nullptr;
        std::wstring qualifier;
        sDEObject* leave = nullptr;
    };

    static Step textStep(std::wstring text) { return {std::move(text), nullptr, {}, nullptr}; }

    // What comes before the first parent that must be expanded is written at once: nothing waits
    // on the stack ahead of it. From that parent on, the pieces wait their turn on the stack.
    void push(sDEObject* object, const std::wstring& text, bool withTail)
    {
        std::vector<Step> steps;
        // An empty steps list means that nothing is deferred yet, so the piece can go straight to
        // the output without breaking the order of the sentence.
        auto put = [&](std::wstring_view piece) {
            if (steps.empty())
                out_ += piece;
            else
                steps.push_back(textStep(std::wstring(piece)));
        };
        Placeholder p{};
        std::size_t from = 0;
        const std::wstring_view whole(text);
        while (findPlaceholder(text, from, p)) {
            put(whole.substr(from, p.begin - from));
            resolve(object, p, steps, put);
            from = p.end;
        }
        if (withTail)
            put(whole.substr(from));
        // Lies below the pieces, so it is popped after they and whatever they expand to have been
        // written. Until then the object counts as open.
        stack_.push_back({{}, nullptr, {}, object});
        // Reversed, because the last step pushed is the first one popped. For "A${7}B" with parent
        // 7 not listed, A is written at once and the stack holds the leave marker, B and parent 7
        // from bottom to top, so the construction of 7 comes out before B.
        for (auto s = steps.rbegin(); s != steps.rend(); ++s)
            stack_.push_back(std::move(*s));
    }

    void resolve(sDEObject* object, const Placeholder& p, std::vector<Step>& steps, auto&& put)
    {
        // The id is looked up in the owner of the object being described, so the same number can
        // mean another member under another owner.
        sDEObject* parent = data_.memberByID(DEGetOwner(object), p.id);
        if (!parent) {
            put(L"(?)");
            return;
        }
        // A listed parent has an item of its own, so its name is enough and its construction is
        // not repeated.
        if (const int number = data_.numberOf(parent); number > 0) {
            std::wstring& name = name_;
            name.clear();
            getObjectString(parent, false, p.qualifier.empty() ? nullptr : p.qualifier.c_str(), number, data_, name);
            // Once a parent has been deferred, the name has to queue behind it, or it would appear
            // too early in the sentence.
            if (steps.empty()) {
                HistoryAppendFacetData(parent, name, L"parent", 8, out_);
            } else {
                std::wstring written;
                HistoryAppendFacetData(parent, name, L"parent", 8, written);
                steps.push_back(textStep(std::move(written)));
            }
            return;
        }
        // The unlisted parent's description is asked for with the definite article: a qualifier
        // "of" becomes "the_of", and an empty one becomes "the". In the mode without articles the
        // qualifier is left empty.
        std::wstring qualifier;
        if (!noArticleInDescription)
            qualifier = p.qualifier.empty() ? L"the" : L"the_" + p.qualifier;
        steps.push_back({{}, parent, std::move(qualifier), nullptr});
    }

    void run()
    {
        while (!stack_.empty()) {
            // Taken off the stack before it is handled, because push may add steps and move the
            // stored ones.
            Step step = std::move(stack_.back());
            stack_.pop_back();
            if (step.leave) {
                inProgress_.erase(step.leave);
            } else if (!step.expand) {
                out_ += step.text;
            } else if (inProgress_.contains(step.expand)) {
                // Decided when the step is popped, not when it was queued. Two siblings may
                // therefore each expand the same parent; only a parent whose construction is still
                // open gives this mark.
                out_ += L"(?)";
            } else {
                std::wstring text;
                if (description(data_, step.expand, step.qualifier.empty() ? nullptr : step.qualifier.c_str(), text)) {
                    // The leave marker that push puts below the pieces undoes this entry. A parent
                    // without a description writes nothing and is never entered.
                    inProgress_.insert(step.expand);
                    push(step.expand, text, true);
                }
            }
        }
    }

    const HistoryData& data_;
    std::wstring& out_;
    std::vector<Step> stack_;
    // The path of open constructions from the described object down to the current one, not the
    // set of objects met so far.
    std::unordered_set<sDEObject*> inProgress_;
    // The name of the parent being written, kept for the next one.
    std::wstring name_;
};

} // namespace

// Takes the first relation that outputs the object, but prefers any other to one of
// engine_class_2095, which is returned only when no other is found.
sDEObject* HistoryGetControllingRelation(sDEObject* object)
{
    sDEObject* relation = DEGetFirstMatchingObserver(object, DE_LINK_OUTPUT, 0);
    // A null relation fails the class test too, so an object without a relation leaves here with
    // null.
    if (!isA(relation, de::id::engine_class_2095))
        return relation;
    for (sDEObject* other : streamed([&](sDEObjectStream* s) { DEGetMatchingObservers(object, DE_LINK_OUTPUT, 0, s); }))
        if (other && other != relation)
            return other;
    return relation;
}

// A text stands for the object it shows, found as the first entry of engine_attribute_2078 on its
// relation. Anything else is its own target, as is a text without a relation or entry, so the
// result is null only for a null object.
sDEObject* getPrimitiveTarget(sDEObject* object)
{
    if (!isA(object, de::id::text))
        return object;
    sDEObject* relation = HistoryGetControllingRelation(object);
    sDEObject* shown = relation ? DELookupAttributeElement(relation, de::id::engine_attribute_2078, 0, 0, 0) : nullptr;
    return shown ? shown : object;
}

// The flags choose the decoration: 1 uses the object's graphic colour, 2 writes a highlighted
// object in red, 8 writes it in blue and goes ahead of 2, and 4 underlines a selected one. Bullets
// pass 1, item names 6, which is 2 and 4 together, and parents in descriptions 8. Tags close in
// the reverse order of their opening.
void HistoryAppendFacetData(sDEObject* object, const std::wstring& text, const wchar_t* facet, int flags,
                            std::wstring& out)
{
    int state = DEGetObjectStateBits(object, selectedBit | highlightedBit);
    sDEObject* coloured = object;
    // For a real, a selection or highlight on its label counts as its own and the colour is the
    // label's, while the anchor below still carries the id of the real.
    if (sDEObject* label = containingLabel(object)) {
        state |= DEGetObjectStateBits(label, selectedBit | highlightedBit);
        coloured = label;
    }
    bool font = false;
    if (flags & 1) {
        DEGraphicAttributes attributes{};
        if (DEProcessMessage(coloured, de::id::get_graphic_attributes, &attributes) > 0) {
            // The first colour whose bit is set in the mask wins, in the order surface, curve,
            // point, text. With none of them set no font tag is opened here.
            const DERGBA* colour = (attributes.mask & 0x200) ? &attributes.surfaceColors[0]
                : (attributes.mask & 32)                     ? &attributes.curveColor
                : (attributes.mask & 4)                      ? &attributes.pointColor
                : (attributes.mask & 0x4000)                 ? &attributes.textColor
                                                             : nullptr;
            if (colour) {
                out += L"<font color=";
                appendHexColour(out, *colour);
                out += L'>';
                font = true;
            }
        }
    }
    const bool highlighted = (state & highlightedBit) != 0;
    // Left out when a colour is already open, so there is at most one font tag to close at the
    // end.
    if (!font && highlighted && (flags & (8 | 2))) {
        out += (flags & 8) ? L"<font color=#0000FF>" : L"<font color=#FF0000>";
        font = true;
    }
    const bool underline = (flags & 4) && (state & selectedBit);
    if (underline)
        out += L"<u>";
    const int id = DEGetID(object);
    // The anchor identifies the object by id, so an object with id 0 is written without one, as is
    // a bullet, which passes no facet.
    const bool anchor = facet && id != 0;
    if (anchor) {
        out += L"<t3anchor index=";
        appendIntegerText(out, id);
        out += L" facet=";
        out += facet;
        out += L'>';
    }
    out += text;
    if (anchor)
        out += L"</t3anchor>";
    if (underline)
        out += L"</u>";
    if (font)
        out += L"</font>";
}

// Appends to out and reports success by whether it grew, so earlier content does no harm. With
// specific set, points, sublines and subplanes are typed by what they are; otherwise they are
// typed by their relation first, like the remaining classes other than reals.
bool getTypeString(sDEObject* object, bool specific, std::wstring& out)
{
    const std::size_t before = out.size();
    if (specific && isA(object, geometry::point3)) {
        out += DEGetString(geometry::point3);
    } else if (isA(object, de::id::real)) {
        out += DEGetString(de::id::real);
    } else if (specific && (isA(object, geometry::subline3) || isA(object, geometry::subplane3))) {
        de::appendTextFacet(object, L"type", out);
    }
    // Nothing was written so far. The relation's type comes first, and the object's own type is
    // the fallback, also when the relation answered but wrote an empty text.
    if (out.size() == before) {
        sDEObject* relation = HistoryGetControllingRelation(object);
        if (!relation || !de::appendTextFacet(relation, L"type", out) || out.size() == before)
            de::appendTextFacet(object, L"type", out);
    }
    return out.size() > before;
}

namespace {

// The numbering group of an object's target; typeID names the target's specific type text
// (0 when it has none).
int groupOfTarget(sDEObject* object, auto&& typeID)
{
    // Grouping by target puts a text and the object it shows in the same group.
    sDEObject* target = getPrimitiveTarget(object);
    // For these classes the class id itself serves as the group.
    for (int kind : {int(de::id::real), geometry::point3, geometry::polynet3, geometry::vector3})
        if (isA(target, kind))
            return kind;
    if (isA(target, geometry::conic3)) {
        DEConic3Info info{};
        // A conic of type 7 goes on to be grouped by its type text. One that does not answer the
        // message stays with the ordinary conics.
        if (!(DEProcessMessage(target, geometry::get_conic3_info, &info) == 1 && info.type == 7))
            return geometry::conic3;
    } else if (isA(target, geometry::subplane3)) {
        DESubplane3Info info{};
        if (DEProcessMessage(target, geometry::get_subplane3_info, &info) == 1) {
            // Type 3 has a group of its own, types 4 and 5 share one, and other subplanes go by
            // their type text.
            if (info.type == 3)
                return DEGetStringIndex(L"triangle3", 1);
            if (info.type == 4 || info.type == 5)
                return DEGetStringIndex(L"polygon3", 1);
        }
    }
    return typeID(target);
}

} // namespace

int getTargetGroupID(sDEObject* object)
{
    // Works the type text out afresh on every call; HistoryData::targetGroupID follows the same
    // rules through its caches.
    return groupOfTarget(object, [](sDEObject* target) {
        std::wstring type;
        return getTypeString(target, true, type) ? DEGetStringIndex(type.c_str(), 1) : 0;
    });
}

// The wording is looked up under a key built from article, qualifier and type: a number above 0,
// the qualifier "of" and the type "line" give "the_of_line_string". With number 0 the article is
// "a_", and bare leaves it out. The name follows the wording. The result is false with nothing
// appended when the target has no type, and false with (?) appended when the key has no string.
bool getObjectString(sDEObject* object, bool bare, const wchar_t* qualifier, int number, const HistoryData& data,
                     std::wstring& out)
{
    sDEObject* target = getPrimitiveTarget(object);
    std::wstring labelled;
    std::wstring registered;
    const std::wstring* type = &registered;
    bool automatic = true;
    if (sDEObject* label = data.nameLabel(target)) {
        DEGraphicAttributes attributes{};
        const bool italic =
            DEProcessMessage(label, de::id::get_graphic_attributes, &attributes) > 0 && (attributes.textFont.style & 2);
        labelled = italic ? L"<b><i>" : L"<b>";
        de::appendTextFacet(label, L"value", labelled);
        labelled += italic ? L"</i></b>" : L"</b>";
        type = &data.typeOf(target, number != 0);
    } else if (DEGetID(target) > 0) {
        // An unlabelled target with a positive id takes the string of that id as its type and gets
        // no automatic name. If the id has no string, the type stays empty and the function fails
        // below.
        if (const wchar_t* text = DEGetString(DEGetID(target)))
            registered = text;
        automatic = false;
    } else {
        type = &data.typeOf(target, number != 0);
    }
    if (type->empty())
        return false;
    std::wstring_view name = labelled;
    if (automatic && name.empty() && number > 0)
        name = data.automaticName(target, number);
    // One text for every key: an update names each object once or more. Nothing it calls names
    // another object.
    thread_local std::wstring key;
    key.clear();
    if (!bare && !noArticleInDescription)
        key = number != 0 ? L"the_" : L"a_";
    if (!noArticleInDescription && qualifier) {
        key += qualifier;
        key += L'_';
    }
    key += *type;
    key += L"_string";
    const std::size_t before = out.size();
    if (!data.appendKeyString(target, key, out)) {
        // Cuts off whatever the failed lookup may have appended, so that only the mark remains.
        out.resize(before);
        out += L"(?)";
        return false;
    }
    if (!name.empty()) {
        out += L' ';
        out += name;
    }
    return true;
}

void HistoryAppendRelationDescription(sDEObject* object, const wchar_t* prefix, const wchar_t* qualifier,
                                      const HistoryData& data, std::wstring& out)
{
    std::wstring text;
    if (!DescriptionWriter::description(data, object, qualifier, text))
        return;
    // The prefix depends on a text that is not empty, so an item without a construction ends after
    // its name and not with a dangling comma.
    if (prefix && !text.empty())
        out += prefix;
    DescriptionWriter(data, out).write(object, text, true);
}

bool HistoryData::values(DEHistoryValues& out) const
{
    // A null history and a missing rep are both reported as the same failed condition; callers
    // answer -1 for it.
    auto* rep = history ? static_cast<DEHistoryValues*>(DEGetRep(history, id::history)) : nullptr;
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return false;
    out = *rep;
    return true;
}

sDEObject* HistoryData::memberByID(sDEObject* owner, int id) const
{
    if (!owner || id == 0)
        return nullptr;
    if (owner != document_)
        return DEGetMemberByID(owner, id);
    // The search relies on ids_ being sorted and on idMembers_ running parallel to it, as
    // updateData leaves them. Owners other than the document have no such index and are asked
    // through the engine above.
    const auto found = std::lower_bound(ids_.begin(), ids_.end(), id);
    return found == ids_.end() || *found != id ? nullptr : idMembers_[std::size_t(found - ids_.begin())];
}

sDEObject* HistoryData::nameLabel(sDEObject* object) const
{
    if (!object || DEGetOwner(object) != document_)
        return de::getNameLabel(object);
    // updateData recorded the labels of the document's own members, so missing facts mean that
    // there is no label. Objects of other owners were not part of that pass, which is why they are
    // looked up directly.
    const Facts* facts = knownFacts(object);
    return facts ? facts->nameLabel : nullptr;
}

// A group text P and number 2 give an italic P with 2 as its index, and an underscore is added for
// as long as a label already uses that name. The result is cached with its number, and another
// number rebuilds it. The view points into the cached text, so it is good only until that text is
// rebuilt or the facts are cleared.
std::wstring_view HistoryData::automaticName(sDEObject* target, int number) const
{
    Facts& facts = factsOf(target);
    if (facts.automaticNumber == number)
        return facts.automaticName;
    const int group = groupOf(target);
    const auto [labelled, first] = automaticLabels_.try_emplace(group);
    // The label text is looked up once for a group, through the first target that needs it, and
    // then shared by the rest of the group.
    if (first) {
        const wchar_t* groupName = DEGetString(group);
        std::wstring key = L"auto_label_";
        key += groupName ? groupName : L"";
        key += L"_string";
        appendKeyString(target, key, labelled->second);
    }
    std::pmr::wstring& text = facts.automaticName;
    facts.automaticNumber = number;
    text.reserve(labelled->second.size() + 40);
    text = L"<i>";
    text += labelled->second;
    text += L"<ts3ind>";
    thread_local std::wstring digits;
    digits.clear();
    appendIntegerText(digits, number);
    text += digits;
    text += L"</ts3ind>";
    // names holds label texts, without the italics around them.
    while (names.contains(std::wstring_view(text).substr(3)))
        text += L'_';
    text += L"</i>";
    return text;
}

const std::wstring& HistoryData::typeOf(sDEObject* target, bool specific) const
{
    const std::wstring*& text = factsOf(target).type[specific];
    if (!text) {
        thread_local std::wstring type;
        type.clear();
        getTypeString(target, specific, type);
        // Objects of one type share a single stored string, and their facts hold just a pointer to
        // it. An empty type is stored as well, so an object without one is not asked again.
        text = &*typeTexts_.insert(type).first;
    }
    return *text;
}

// A member of the document is asked for its own value under the key first, and the document's
// value is the fallback. The id of the key and the document's value are looked up once and kept,
// failures included. The document itself and objects of other owners bypass this cache.
bool HistoryData::appendKeyString(sDEObject* object, const std::wstring& key, std::wstring& out) const
{
    if (!object || object == document_ || DEGetOwner(object) != document_)
        return de::appendStringValue(object, key.c_str(), out);
    const auto [found, made] = keyStrings_.try_emplace(key);
    KeyString& entry = found->second;
    if (made) {
        entry.id = DEGetStringIndex(key.c_str(), 0);
        entry.found = entry.id != 0 && de::appendStringValue(document_, key.c_str(), entry.value);
    }
    // Without an id for the key no member can be found under it, so the object is not asked.
    if (entry.id == 0)
        return false;
    if (de::appendStringValue(DEGetMemberByID(object, entry.id), out))
        return true;
    if (entry.found)
        out += entry.value;
    return entry.found;
}

sDEObject* HistoryData::controllingRelation(sDEObject* object) const
{
    Facts& facts = factsOf(object);
    // A separate flag, because null is a valid answer that should be remembered too.
    if (!facts.relationKnown) {
        facts.relation = HistoryGetControllingRelation(object);
        facts.relationKnown = true;
    }
    return facts.relation;
}

int HistoryData::groupOf(sDEObject* target) const
{
    const Facts* facts = knownFacts(target);
    // Uses the group that numberObject stored. For a target that was not numbered it is worked out
    // again and not stored.
    return facts && facts->grouped ? facts->group : getTargetGroupID(target);
}

int HistoryData::numberOf(sDEObject* object) const
{
    // Numbers start at 1, so 0 means that the object is not listed. The description writer relies
    // on this to choose between naming a parent and expanding it.
    const auto found = index.find(object);
    return found == index.end() ? 0 : found->second;
}

// Whether the object belongs on the page: a geometric object by its own layer, a real by the
// layer of the label that shows it.
static bool isOnLayers(sDEObject* object, sDEObject* defaultLayer, sDEObject* hiddenLayer)
{
    // Objects of these classes stay out even when their layer would match.
    if (isA(object, de::id::engine_class_2067) || isA(object, de::id::text))
        return false;
    sDEObject* placed = nullptr;
    if (isA(object, de::id::real))
        placed = containingLabel(object);
    else if (isA(object, de::id::geometric_object))
        placed = object;
    else
        return false;
    sDEObject* layer = placed ? DEGetAttributeElement(placed, de::id::engine_attribute_2064, 0) : nullptr;
    // The test for null keeps an object without a layer from matching a page whose layer entries
    // are null. Objects on the hidden layer are candidates too; whether hidden objects are shown
    // is decided in appendText.
    return layer && (layer == defaultLayer || layer == hiddenLayer);
}

// Asked after an object's inputs have been walked, so an object turned down here can still have
// its inputs in the list.
bool HistoryData::isListable(sDEObject* object, sDEObject* document) const
{
    if (DEGetObjectStateBits(object, hiddenBit) || isA(object, geometry::angle_mark3)
        || isA(object, geometry::distance_mark3) || isA(object, de::id::text))
        return false;
    sDEObject* drawn = object;
    if (isA(object, de::id::real)) {
        drawn = containingLabel(object);
        if (!drawn)
            return false;
    }
    // The document's filter judges what is drawn, which for a real is its label. A real without a
    // label has already been turned down.
    return DEProcessMessage(document, id::replay_construction_rendering_object_filter, drawn) == 1;
}

HistoryData::Candidate* HistoryData::untakenCandidate(sDEObject* object)
{
    const int id = DEGetID(object);
    // The comparison has to be the one candidates_ was sorted with in updateData. It uses the
    // stored id, so the search does not query the engine for each candidate it passes.
    const auto found = std::lower_bound(candidates_.begin(), candidates_.end(), object, [id](const Candidate& c, sDEObject* key) {
        return historyOrder(c.id, c.object, id, key);
    });
    return found == candidates_.end() || found->object != object || found->taken ? nullptr : &*found;
}

// Inputs are listed before what is made from them, from each candidate in turn. A document
// decides how deep its constructions go, so the walk keeps its own stack; an object leaves the
// candidates as soon as it is visited, which also ends relations that form a cycle. The inputs of
// the frames on the stack lie in one list, each frame's after those of the frames below it.
void HistoryData::buildObjectList(sDEObject* document, bool numbered)
{
    // An object whose inputs are being visited: begin is where they start in the shared list, and
    // next is the first one not yet looked at.
    struct Frame {
        sDEObject* object;
        std::size_t begin;
        std::size_t next;
    };
    std::vector<Frame> stack;
    std::vector<sDEObject*> inputs;
    DEObjectStreamToVector toInputs(inputs);
    sDEObjectStream inputStream = toInputs.stream();
    // Every candidate lies on the page's layers, so it is a geometric object or a real and neither
    // a text nor of class 2067: of the walk's conditions only its id remains to be asked.
    auto enter = [&](Candidate& candidate) {
        candidate.taken = true;
        if (candidate.id == 0)
            return;
        // The query appends to the list, so its present length is where this frame's inputs will
        // begin. An object without a relation gets an empty range and is finished at once.
        const std::size_t begin = inputs.size();
        if (sDEObject* relation = controllingRelation(candidate.object))
            DEGetMatchingSubjects(relation, DE_LINK_INPUT, 0, &inputStream);
        stack.push_back({candidate.object, begin, begin});
    };
    for (Candidate& candidate : candidates_) {
        if (candidate.taken)
            continue;
        enter(candidate);
        // If S is made from A and B and comes first, S is entered, A and B are entered and
        // finished in turn, and S is finished last, so the list reads A, B, S.
        while (!stack.empty()) {
            Frame& top = stack.back();
            // The inputs of finished frames have been cut off, so the top frame's range ends where
            // the list ends.
            if (top.next < inputs.size()) {
                // next is advanced before enter is called, because enter may grow the stack and
                // move the frame that top refers to.
                if (sDEObject* input = inputs[top.next++])
                    if (Candidate* found = untakenCandidate(input))
                        enter(*found);
                continue;
            }
            // The object is copied out before the frame is popped. Shortening the list to begin
            // gives the frame below its old end back.
            sDEObject* object = top.object;
            inputs.resize(top.begin);
            stack.pop_back();
            if (isListable(object, document)) {
                objects.push_back(object);
                if (numbered)
                    numberObject(object);
            }
        }
    }
}

// True when the synthetic view leaves the object out. Children are met before their parents, so
// a child described without its construction takes the free points that serve only it along.
bool HistoryData::syntheticFilter(sDEObject* object)
{
    sDEObject* relation = HistoryGetControllingRelation(object);
    if (!relation || DEGetID(object) > 0) {
        // An object with a positive id or without a relation is kept only if something made
        // directly from it has a negative id.
        for (sDEObject* observer : inputObservers(object))
            for (sDEObject* output : outputsOf(observer))
                if (DEGetID(output) < 0)
                    return false;
        return true;
    }
    if (isDiscardCandidate(object)) {
        const std::vector<sDEObject*> observers = inputObservers(object);
        // A free point goes only when a single relation uses it, that relation has an id and one
        // output, and the output is already in discarded. This is why updateData has to judge the
        // output before the point.
        if (observers.size() != 1 || DEGetID(observers[0]) == 0)
            return false;
        const std::vector<sDEObject*> outputs = outputsOf(observers[0]);
        return outputs.size() == 1 && discarded.contains(outputs[0]);
    }
    const std::vector<sDEObject*> inputs = streamed([&](sDEObjectStream* s) { DEGetSubjects(relation, DE_LINK_INPUT, s); });
    // The object itself stays. If its inputs are all free points that serve nothing else, it is
    // remembered so that those points are dropped and appendText leaves out its construction. An
    // empty input list is excluded first, since all_of is true for it.
    const bool servedOnly = !inputs.empty() && std::ranges::all_of(inputs, [](sDEObject* input) {
        return isDiscardCandidate(input) && inputObservers(input).size() == 1;
    });
    if (servedOnly)
        discarded.insert(object);
    return false;
}

int HistoryData::targetGroupID(sDEObject* object)
{
    return groupOfTarget(object, [&](sDEObject* target) {
        const std::wstring& type = typeOf(target, true);
        if (type.empty())
            return 0;
        // Each distinct type text is turned into its id once per update, however many objects
        // share it.
        const auto [found, made] = typeIDs_.try_emplace(type);
        if (made)
            found->second = DEGetStringIndex(type.c_str(), 1);
        return found->second;
    });
}

void HistoryData::numberObject(sDEObject* object)
{
    sDEObject* target = getPrimitiveTarget(object);
    const int group = targetGroupID(object);
    Facts& facts = factsOf(object);
    // The group is stored only when the object is its own target; for a text it would otherwise
    // end up in the facts of the wrong object.
    if (target == object && !facts.grouped) {
        facts.grouped = true;
        facts.group = group;
    }
    // Counted within the group, so two points and a vector get 1, 2 and 1.
    const int number = ++groupCounts_[group];
    index[object] = number;
    // A description may refer to the shown object and not to the text, so both lead to the same
    // number.
    if (target != object)
        index[target] = number;
    // automaticName avoids these texts and caches its result, so names should be made only after
    // the whole list has been numbered.
    if (sDEObject* label = nameLabel(object)) {
        std::wstring value;
        de::appendTextFacet(label, L"value", value);
        names.insert(std::move(value));
    }
}

// Answers -1 without options, 0 when the history has no owner, and 1 otherwise. Without an active
// page the list stays empty, but the lookups by id and by label are still filled.
int HistoryData::updateData()
{
    DEHistoryValues options{};
    if (!values(options))
        return -1;
    sDEObject* document = DEGetOwner(history);
    if (!document)
        return 0;
    // Objects may have changed or gone since the last run, so whatever was derived from them is
    // dropped before the members are read again.
    objects.clear();
    index.clear();
    names.clear();
    discarded.clear();
    ids_.clear();
    idMembers_.clear();
    facts_.clear();
    automaticLabels_.clear();
    groupCounts_.clear();
    keyStrings_.clear();
    typeIDs_.clear();
    document_ = document;
    sDEObject* page = DELookupAttributeElement(document, id::active_page, 0, 1, 0);
    DEPageInfo info{};
    const bool paged = page && DEProcessMessage(page, id::get_page_info, &info) == 1;
    candidates_.clear();
    // One pass over the members: over a large document each member's record is out of the cache
    // by the time a second pass would come to it.
    const std::vector<sDEObject*> members = membersOfClass(document, 0);
    std::vector<std::pair<int, sDEObject*>> byID;
    byID.reserve(members.size());
    for (sDEObject* member : members) {
        const int id = DEGetID(member);
        if (id != 0)
            byID.emplace_back(id, member);
        // The id is stored with the candidate, for the sort and the searches that follow.
        if (paged && isOnLayers(member, info.defaultLayer, info.hiddenLayer))
            candidates_.push_back({id, member, false});
        if (!isA(member, de::id::label))
            continue;
        sDEObject* anchor = DELookupAttributeElement(member, de::id::in_object, 0, 1, 0);
        sDEObject* shown = DELookupAttributeElement(member, de::id::engine_attribute_2078, 0, 1, 0);
        sDEObject* text = DELookupAttributeElement(member, de::id::label_text, 0, 1, de::id::text);
        // A label names its anchor if it shows nothing or the anchor itself; a label that shows
        // some other object is not a name. The first such label in member order wins.
        if (anchor && text && (!shown || shown == anchor))
            if (Facts& facts = factsOf(anchor); !facts.nameLabel)
                facts.nameLabel = text;
    }
    // Stable, so of several members with one id the first in member order stays in front and is
    // the one memberByID finds.
    std::stable_sort(byID.begin(), byID.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    ids_.reserve(byID.size());
    idMembers_.reserve(byID.size());
    for (const auto& [id, member] : byID) {
        ids_.push_back(id);
        idMembers_.push_back(member);
    }
    if (!paged)
        return 1;
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return historyOrder(a.id, a.object, b.id, b.object); });
    objects.reserve(candidates_.size());
    facts_.reserve(members.size());
    // Without the synthetic view every object listed stays, so it is numbered as soon as it is
    // listed, while what the walk read of it is still in the cache.
    buildObjectList(document, !options.syntheticFilter);
    if (options.syntheticFilter) {
        std::vector<sDEObject*> kept;
        kept.reserve(objects.size());
        // Backwards, so that an object is judged before its inputs. That leaves kept in reverse,
        // and the assignment from its reverse iterators restores the order.
        for (auto o = objects.rbegin(); o != objects.rend(); ++o)
            if (!syntheticFilter(*o))
                kept.push_back(*o);
        objects.assign(kept.rbegin(), kept.rend());
        // Numbering waits for the filter so that dropped objects leave no gaps: of three points
        // with the second dropped, the others become 1 and 2.
        for (sDEObject* object : objects)
            numberObject(object);
    }
    return 1;
}

void HistoryData::appendOneObjectInfo(sDEObject* object, bool bullet, bool brief, std::wstring& out)
{
    const bool hidden = isObjectHidden(object);
    // Asked of the target, so a text is struck through when the object it shows is undefined.
    const bool undefined = DEGetObjectStateBits(getPrimitiveTarget(object), DE_STATE_DEFINED) == 0;
    if (bullet)
        HistoryAppendFacetData(object,
                               DEProcessMessage(object, de::id::query_is_animated, nullptr) == 1
                                   ? L"<ts3nor>&#x25B6; </ts3nor>"
                                   : L"<ts3nor>&#x25CF; </ts3nor>",
                               nullptr, 1, out);
    if (undefined)
        out += L"<s>";
    if (hidden)
        out += L"<font color=#A0A0A0>";
    // One text for the names of all items; what the construction writes below has its own.
    thread_local std::wstring name;
    name.clear();
    // Bare, because an item begins with its type and name and no article.
    getObjectString(object, true, nullptr, numberOf(object), *this, name);
    HistoryAppendFacetData(object, name, L"desc", 6, out);
    if (!brief)
        HistoryAppendRelationDescription(object, L", ", nullptr, *this, out);
    if (hidden)
        out += L"</font>";
    if (undefined)
        out += L"</s>";
}

int HistoryData::appendText(std::wstring& out)
{
    DEHistoryValues options{};
    if (!values(options))
        return -1;
    // Only a guess at the final length; longer items still fit by growing the text.
    out.reserve(out.size() + objects.size() * kItemCharacters);
    for (sDEObject* object : objects) {
        // Hidden objects are skipped here and not while listing, so they keep their numbers and
        // the visible ones are not renumbered when the option changes.
        const bool hidden = options.hiddenFilter && isObjectHidden(object);
        if (hidden)
            continue;
        out += L"<ts3li>";
        if (!options.wordwrap)
            out += L"<nobr>";
        // Brief items show no construction: objects with a positive id, objects whose free points
        // the synthetic view dropped and which would refer to points no longer listed, and
        // everything when shortDesc is set.
        const bool brief = DEGetID(object) > 0 || discarded.contains(object) || options.shortDesc;
        appendOneObjectInfo(object, true, brief, out);
        if (!options.wordwrap)
            out += L"</nobr>";
        out += L"</ts3li>";
    }
    return 1;
}

// Uses the relation's own "parents" text where it answers that field, and otherwise writes its
// inputs one to a line by name. The answer is 0 when there is no relation or no input, and nothing
// is appended then.
int HistoryData::appendParentList(sDEObject* object, std::wstring& out)
{
    DEHistoryValues options{};
    if (!values(options))
        return -1;
    sDEObject* relation = object ? DEGetControllingRelation(object) : nullptr;
    if (!relation)
        return 0;
    std::wstring text;
    if (textField(relation, L"parents", nullptr, text) != 0) {
        DescriptionWriter(*this, out).write(object, text, false);
        return 1;
    }
    const std::vector<sDEObject*> inputs =
        streamed([&](sDEObjectStream* s) { DEGetMatchingSubjects(relation, DE_LINK_INPUT, 0, s); });
    if (inputs.empty())
        return 0;
    bool first = true;
    for (sDEObject* input : inputs) {
        if (!first)
            out += L"<br>";
        first = false;
        appendOneObjectInfo(input, false, true, out);
    }
    return 1;
}

// Answers -1 when the history has no rep, 0 when it has no text handle or the text could not be
// built, and otherwise what the text parser answers. The data lives for this one call, so no
// cached fact carries over to the next update.
int HistoryUpdateData(sDEObject* history)
{
    if (UI_FAILS(DEGetRep(history, id::history) != nullptr, "rep != 0"))
        return -1;
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(history, de::id::get_text_handle, &handle) != 1)
        return 0;
    DESettingsStringData language{L"app_settings/language", nullptr};
    sDEObject* top = DEGetTopOwner(history);
    // Must be settled before any text is built, since the name keys and the qualifiers of nested
    // descriptions depend on it. If the setting cannot be read, articles stay in use.
    noArticleInDescription = top && DEProcessMessage(top, id::get_settings_string_value, &language) > 0
        && language.value && std::wcscmp(language.value, L"de_de") == 0;
    HistoryData data(history);
    std::wstring text;
    if (data.updateData() != 1 || data.appendText(text) != 1)
        return 0;
    return TKTextParse(handle, text.c_str());
}

} // namespace ui
