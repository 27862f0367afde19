// The construction history's text: the listed objects of the active page in construction order,
// one item each with a coloured bullet, the object's name and kind and how it was built from its
// parents. A HistoryData is built afresh from the document for every update and parent list;
// nothing outlives it but the text written and the article flag of the language.
#ifndef KX3DE_INTERFACE_HISTORY_DATA_H
#define KX3DE_INTERFACE_HISTORY_DATA_H

#include "de/de.h"
#include "document/object-order.h"

#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ui {

// Set at the start of every update: descriptions in German take neither article nor qualifier.
extern bool noArticleInDescription;

class HistoryData {
    // What an update works out for each object lives as long as the update: its entries take
    // their storage from one block after another here and go all at once, instead of a heap block
    // each. Declared first, so that it outlives the maps that use it.
    mutable std::pmr::monotonic_buffer_resource arena_;

public:
    explicit HistoryData(sDEObject* history)
        : history(history)
    {
    }

    // Collects, filters and numbers the objects: 1, 0 when the history has no owner, -1 without
    // its record.
    int updateData();
    // The whole text: 1, -1 without the record.
    int appendText(std::wstring& out);
    // The object's parents for the pane's popup: 1 written, 0 nothing to write, -1 without the
    // record.
    int appendParentList(sDEObject* object, std::wstring& out);
    void appendOneObjectInfo(sDEObject* object, bool bullet, bool brief, std::wstring& out);

    // The numbering group of a target (getTargetGroupID), kept from the numbering of the listed
    // objects so that writing their automatic names does not work it out again.
    int groupOf(sDEObject* target) const;
    // HistoryGetControllingRelation, asked of the engine once per object and update: the walk
    // and every description need it.
    sDEObject* controllingRelation(sDEObject* object) const;
    // "<i>" + the group's automatic label + the number in "<ts3ind>" tags, "_" added while a name
    // label holds it, "</i>"; made once per target and number, as parents are named again and again.
    std::wstring_view automaticName(sDEObject* target, int number) const;
    // The object's number within its group; 0 when it is not listed.
    int numberOf(sDEObject* object) const;
    // The owner's member with the id, found without walking the document's members for each
    // placeholder.
    sDEObject* memberByID(sDEObject* owner, int id) const;
    // The object's name label text, as de::getNameLabel finds it, from the labels of the document
    // gathered once per update.
    sDEObject* nameLabel(sDEObject* object) const;
    // getTypeString of a target, worked out once per update for each specificity: an object is
    // named as an item, as a parent and for its numbering group.
    const std::wstring& typeOf(sDEObject* target, bool specific) const;
    // de::appendStringValue for an object: its own string of the key first, then the one its
    // owners give, which for members of the document is looked up once per key and update.
    bool appendKeyString(sDEObject* object, const std::wstring& key, std::wstring& out) const;

    std::vector<sDEObject*> objects;
    std::pmr::unordered_map<sDEObject*, int> index{&arena_};
    std::set<std::wstring, std::less<>> names;
    std::set<sDEObject*> discarded;
    sDEObject* history;

private:
    sDEObject* document_ = nullptr;
    // The document's members with an id, by id; among equal ids the first member comes first, as
    // DEGetMemberByID finds it. The ids are searched apart from their members: over a large
    // document a search then reads a quarter of the bytes.
    std::vector<int> ids_;
    std::vector<sDEObject*> idMembers_;
    // What the update knows of one object, in one entry: an item and its parents are named from
    // several of these at once, and over a large document each separate table costs a cache miss
    // per object.
    struct Facts {
        using allocator_type = std::pmr::polymorphic_allocator<>;
        explicit Facts(const allocator_type& allocator)
            : automaticName(allocator)
        {
        }

        sDEObject* nameLabel = nullptr;
        sDEObject* relation = nullptr;
        // The numbering group of a listed object that is its own target.
        int group = 0;
        // The automatic name made for this number; 0 before the first.
        int automaticNumber = 0;
        bool grouped = false;
        bool relationKnown = false;
        std::pmr::wstring automaticName;
        // Its type texts, each one of the few distinct texts of the update.
        const std::wstring* type[2] = {nullptr, nullptr};
    };
    mutable std::pmr::unordered_map<sDEObject*, Facts> facts_{&arena_};
    // A group's automatic label ("auto_label_" + group + "_string").
    mutable std::unordered_map<int, std::wstring> automaticLabels_;
    mutable std::unordered_set<std::wstring> typeTexts_;
    struct KeyString {
        int id = 0;
        bool found = false;
        std::wstring value;
    };
    mutable std::unordered_map<std::wstring, KeyString> keyStrings_;
    // How many listed objects each numbering group has so far.
    std::unordered_map<int, int> groupCounts_;
    // Type texts registered as names, for the numbering groups.
    std::unordered_map<std::wstring, int> typeIDs_;
    // The objects on the page's layers in the history's order, with their ids: a walk from each
    // one not yet taken lists it after its inputs.
    struct Candidate {
        int id;
        sDEObject* object;
        bool taken;
    };
    std::vector<Candidate> candidates_;

    Facts& factsOf(sDEObject* object) const { return facts_.try_emplace(object).first->second; }
    // Null when the update has learnt nothing of the object yet.
    const Facts* knownFacts(sDEObject* object) const
    {
        const auto found = facts_.find(object);
        return found == facts_.end() ? nullptr : &found->second;
    }
    bool values(DEHistoryValues& out) const;
    // Null when the object is no candidate or was taken before.
    Candidate* untakenCandidate(sDEObject* object);
    // Lists the objects; numbered: each is numbered as it is listed.
    void buildObjectList(sDEObject* document, bool numbered);
    bool isListable(sDEObject* object, sDEObject* document) const;
    bool syntheticFilter(sDEObject* object);
    // Numbers the object next within its group; objects are numbered in the order listed.
    void numberObject(sDEObject* object);
    int targetGroupID(sDEObject* object);
};

// The text of the history object rebuilt into its text handle: the answer of the text parse, 0
// when a step fails, -1 without the history's record.
int HistoryUpdateData(sDEObject* history);

// The writers of the text, for the history and its tests.
sDEObject* HistoryGetControllingRelation(sDEObject* object);
sDEObject* getPrimitiveTarget(sDEObject* object);
// flags: 1 object colour, 2 red when highlighted, 4 underline when selected, 8 blue when
// highlighted.
void HistoryAppendFacetData(sDEObject* object, const std::wstring& text, const wchar_t* facet, int flags,
                            std::wstring& out);
bool getTypeString(sDEObject* object, bool specific, std::wstring& out);
int getTargetGroupID(sDEObject* object);
bool getObjectString(sDEObject* object, bool bare, const wchar_t* qualifier, int number, const HistoryData& data,
                     std::wstring& out);
void HistoryAppendRelationDescription(sDEObject* object, const wchar_t* prefix, const wchar_t* qualifier,
                                      const HistoryData& data, std::wstring& out);

} // namespace ui

#endif
