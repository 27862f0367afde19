#include "documents/document-reader.h"

#include "documents/document-tokens.h"
#include "documents/member-ordinals.h"
#include "documents/xml-text.h"
#include "graph/links.h"
#include "support/console.h"

#include <cwchar>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace de {

namespace {

class TreeReader {
public:
    TreeReader(Engine& engine, bool update)
        : engine_(engine)
        , update_(update)
    {
    }

    sDEObject* makeRoot(const sDETreeRep* tree, sDEObject* owner)
    {
        const ClassInfo* c = engine_.classes.find(tree->id);
        if (!c) {
            report(DEError, L"DEParseObject: the root element names no class (" + std::to_wstring(tree->id) + L")");
            return nullptr;
        }
        sDEObject* object = make(*c, owner, tree);
        if (object)
            setIdentity(object, tree, true);
        return object;
    }

    // The object keeps its id; a label on it still serves references.
    void applyRoot(sDEObject* object, const sDETreeRep* tree) { setIdentity(object, tree, false); }

    // Each member element of the root becomes a new member of owner with an id of its own; the
    // root's other elements are the container's, not the fragment's. References by the id the
    // fragment gave a member lead to its copy, and each member's labels are its own: the members
    // of a fragment are written one by one.
    void readFragment(sDEObject* owner, const sDETreeRep* tree)
    {
        cloneOwner_ = owner;
        const std::uint64_t ownerSerial = owner->serial;
        for (const sDETreeRep* element = tree->child; element; element = element->next) {
            const ClassInfo* c = engine_.classes.find(element->id);
            if (!c || !engine_.objects.isLive(owner, ownerSerial))
                continue;
            ++scope_;
            sDEObject* made = make(*c, owner, element);
            if (!made)
                continue;
            setIdentity(made, element, false);
            if (int fragmentId = idOf(element)) {
                DEAssignID(made);
                fragmentIds_.try_emplace(fragmentId, WeakObject{made, made->serial});
            }
            fragment_.push_back({made, made->serial});
            read(made, element);
        }
    }

    // Reads the elements of tree into object, members first made or found, then the attributes.
    void read(sDEObject* object, const sDETreeRep* tree)
    {
        struct Frame {
            WeakObject object;
            const sDETreeRep* next;
        };
        // Documents choose their depth, so the walk keeps its own stack; it visits elements in
        // document order.
        std::vector<Frame> frames{{{object, object->serial}, tree->child}};
        while (!frames.empty()) {
            Frame& top = frames.back();
            const sDETreeRep* element = top.next;
            if (!element || !isLive(top.object)) {
                frames.pop_back();
                continue;
            }
            top.next = element->next;
            sDEObject* o = top.object.object;
            if (element->id == id::object_id)
                continue;
            if (element->id == id::object_state) {
                readState(o, element);
            } else if (element->id == id::object_attributes) {
                attributes_.push_back({{o, o->serial}, element, scope_});
            } else if (element->id == id::object_order && update_) {
                orders_.push_back({{o, o->serial}, element});
            } else if (const ClassInfo* c = engine_.classes.find(element->id)) {
                if (update_ && isRemoval(element))
                    remove(*c, o, element);
                else if (sDEObject* member = memberFor(*c, o, element))
                    frames.push_back({{member, member->serial}, element->child});
            } else {
                const bool takenBack = update_ && isRemoval(element);
                DEElement value{element->id, takenBack ? nullptr : element->text};
                if (send(o, takenBack ? id::take_back_element : id::parse_element, &value) <= 0)
                    partial_ = true;
                touch(o);
            }
        }
    }

    // Orders members and sets every attribute read, then updates links and reports what changed.
    // Objects read into an existing object are linked at once, so that a relation a delta made
    // again controls its outputs when the read returns; new objects are linked in the next task
    // step, with the rest of the document.
    void finish(sDEObjectStream* changed)
    {
        for (const auto& [owner, element] : orders_)
            if (isLive(owner))
                reorder(owner.object, element);
        for (const auto& [object, element, scope] : attributes_) {
            if (!isLive(object))
                continue;
            for (const sDETreeRep* a = element->child; a; a = a->next) {
                std::vector<sDEObject*> targets;
                for (std::wstring_view path : splitAt(a->text ? a->text : L"", isBlank))
                    targets.push_back(resolve(object.object, path, scope));
                setAttribute(object.object, a->id, targets);
            }
            touch(object.object);
            relink(object.object);
        }
        for (const WeakObject& o : relinked_) {
            if (!isLive(o))
                continue;
            if (update_)
                send(o.object, id::link_attributes, nullptr);
            else
                engine_.tasks.scheduleLinks(o.object);
        }
        if (!changed || !changed->process)
            return;
        for (const WeakObject& o : cloneOwner_ ? fragment_ : changed_)
            if (isLive(o))
                changed->process(changed->data, o.object);
    }

    bool partial() const { return partial_; }

private:
    bool isLive(const WeakObject& o) const { return engine_.objects.isLive(o.object, o.serial); }

    sDEObject* make(const ClassInfo& c, sDEObject* owner, const sDETreeRep* element)
    {
        bool refused = false;
        sDEObject* made = engine_.objects.create(c, owner, nullptr, &refused);
        // A member its owner does not take is no loss: the document refuses its preview picture.
        if (!made && !refused) {
            const wchar_t* key = engine_.names.name(element->id);
            report(DEWarning, std::wstring(L"DEParseObject: a ") + (key ? key : L"member") + L" could not be made");
            partial_ = true;
        }
        if (made) {
            touch(made);
            relink(made);
        }
        return made;
    }

    sDEObject* memberFor(const ClassInfo& c, sDEObject* owner, const sDETreeRep* element)
    {
        if (update_) {
            sDEObject* existing = existingMember(owner, element);
            if (existing && existing->cls == &c) {
                setIdentity(existing, element, false);
                return existing;
            }
        }
        sDEObject* made = make(c, owner, element);
        if (made)
            setIdentity(made, element, true);
        return made;
    }

    // The member an element's id names, by id or by ordinal.
    sDEObject* existingMember(sDEObject* owner, const sDETreeRep* element)
    {
        if (std::optional<Ordinal> ordinal = ordinalOf(element))
            return memberAtOrdinal(owner, *ordinal);
        int id = idOf(element);
        return id != 0 ? DEGetMemberByID(owner, id) : nullptr;
    }

    std::optional<Ordinal> ordinalOf(const sDETreeRep* element)
    {
        std::optional<Identity> identity = identityOf(element);
        return identity ? placeOf(identity->reference) : std::nullopt;
    }

    static bool isRemoval(const sDETreeRep* element)
    {
        for (const sDETreeRep* c = element->child; c; c = c->next)
            if (c->id == id::object_removed)
                return true;
        return false;
    }

    void remove(const ClassInfo& c, sDEObject* owner, const sDETreeRep* element)
    {
        sDEObject* member = existingMember(owner, element);
        if (!member || member->cls != &c) {
            partial_ = true;
            return;
        }
        engine_.objects.destroy(member);
    }

    // Puts the members the element names into its order, in the places they hold; the others
    // stay where they are.
    void reorder(sDEObject* owner, const sDETreeRep* element)
    {
        std::vector<sDEObject*> wanted;
        std::unordered_set<const sDEObject*> named;
        for (std::wstring_view token : splitAt(element->text ? element->text : L"", isBlank)) {
            sDEObject* member = nullptr;
            if (std::optional<Ordinal> ordinal = placeOf(token))
                member = memberAtOrdinal(owner, *ordinal);
            else if (int id = idOfToken(engine_.names, token, false))
                member = DEGetMemberByID(owner, id);
            if (!member || !named.insert(member).second) {
                partial_ = true;
                return;
            }
            wanted.push_back(member);
        }
        auto next = wanted.begin();
        for (sDEObject*& slot : owner->members)
            if (named.count(slot))
                slot = *next++;
    }

    // Only deltas name members by their place, given once in an owner's life: a file that did
    // would name no member, or move the owner's count of places to its end.
    std::optional<Ordinal> placeOf(std::wstring_view token) const
    {
        return update_ ? ordinalOfToken(token) : std::nullopt;
    }

    static const sDETreeRep* identityElement(const sDETreeRep* element)
    {
        for (const sDETreeRep* c = element->child; c; c = c->next)
            if (c->id == id::object_id)
                return c;
        return nullptr;
    }

    struct Identity {
        int label = 0;
        // The id or ordinal token, empty when there is none.
        std::wstring_view reference;
    };

    // What an element's object_id gives: a label and an id or ordinal, each at most once. Other
    // text is refused and makes the read partial: an object under two labels or two ids would
    // take a reference meant for another, so that links led where the order of reading chose.
    std::optional<Identity> identityOf(const sDETreeRep* element)
    {
        Identity identity;
        const sDETreeRep* given = identityElement(element);
        if (!given || !given->text)
            return identity;
        for (std::wstring_view token : splitAt(given->text, isBlank)) {
            if (int label = labelOfToken(token); label > 0 && identity.label == 0) {
                identity.label = label;
            } else if ((isIdToken(token) || placeOf(token)) && identity.reference.empty()) {
                identity.reference = token;
            } else {
                partial_ = true;
                return std::nullopt;
            }
        }
        return identity;
    }

    int idOf(const sDETreeRep* element)
    {
        std::optional<Identity> identity = identityOf(element);
        return identity && isIdToken(identity->reference) ? boundId(identity->reference) : 0;
    }

    // The token's id, binding a key not known yet while this read has bound fewer than the bound:
    // bound names stay for the engine's life.
    int boundId(std::wstring_view token)
    {
        if (int id = idOfToken(engine_.names, token, false))
            return id;
        if (newNames_ >= maxNewNames) {
            partial_ = true;
            return 0;
        }
        int id = idOfToken(engine_.names, token, true);
        if (id)
            ++newNames_;
        return id;
    }

    // A label given twice keeps its first object, so that every reference by it leads there
    // whatever else the document holds.
    void setIdentity(sDEObject* object, const sDETreeRep* element, bool withId)
    {
        std::optional<Identity> identity = identityOf(element);
        if (!identity)
            return;
        if (identity->label != 0 && !labels_.try_emplace({scope_, identity->label}, WeakObject{object, object->serial}).second)
            partial_ = true;
        if (!withId)
            return;
        if (isIdToken(identity->reference)) {
            if (int id = boundId(identity->reference))
                setMemberId(object, id);
        } else if (std::optional<Ordinal> ordinal = placeOf(identity->reference)) {
            restoreOrdinal(object, *ordinal);
        }
    }

    void readState(sDEObject* object, const sDETreeRep* element)
    {
        const wchar_t* end = nullptr;
        unsigned long long bits = element->text ? std::wcstoull(element->text, const_cast<wchar_t**>(&end), 10) : 0;
        if (!element->text || end == element->text || bits > 0xFFFFFFFFull) {
            partial_ = true;
            return;
        }
        const unsigned kept = ~static_cast<unsigned>(transientStateBits);
        object->stateBits = static_cast<int>((static_cast<unsigned>(object->stateBits) & ~kept) | (static_cast<unsigned>(bits) & kept));
        touch(object);
    }

    // The object a path leads to from the referring object; null for "0" and, making the read
    // partial, for a path that leads nowhere.
    sDEObject* resolve(sDEObject* from, std::wstring_view path, int scope)
    {
        if (path == L"0")
            return nullptr;
        std::vector<std::wstring_view> steps = splitAt(path, isStepSeparator);
        sDEObject* at = from->owner;
        std::size_t first = 0;
        if (!steps.empty()) {
            if (int label = labelOfToken(steps[0])) {
                auto found = labels_.find({scope, label});
                at = found != labels_.end() && isLive(found->second) ? found->second.object : nullptr;
                first = 1;
            }
        }
        for (std::size_t i = first; i < steps.size() && at; ++i) {
            if (steps[i] == L"..") {
                at = at->owner;
            } else if (std::optional<Ordinal> ordinal = placeOf(steps[i])) {
                at = memberAtOrdinal(at, *ordinal);
            } else if (steps[i] != L".") {
                int id = idOfToken(engine_.names, steps[i], false);
                auto copy = at == cloneOwner_ ? fragmentIds_.find(id) : fragmentIds_.end();
                if (copy != fragmentIds_.end())
                    at = isLive(copy->second) ? copy->second.object : nullptr;
                else
                    at = id != 0 ? DEGetMemberByID(at, id) : nullptr;
            }
        }
        if (!at || steps.empty())
            partial_ = true;
        return steps.empty() ? nullptr : at;
    }

    void touch(sDEObject* object)
    {
        if (seen_.insert(object->serial).second)
            changed_.push_back({object, object->serial});
    }

    void relink(sDEObject* object)
    {
        if (relinkSeen_.insert(object->serial).second)
            relinked_.push_back({object, object->serial});
    }

    Engine& engine_;
    const bool update_;
    bool partial_ = false;
    std::size_t newNames_ = 0;
    // Labels by the member of a fragment they were written with (0 outside fragments).
    std::map<std::pair<int, int>, WeakObject> labels_;
    struct AttributesRead {
        WeakObject object;
        const sDETreeRep* element;
        int scope;
    };
    std::vector<AttributesRead> attributes_;
    sDEObject* cloneOwner_ = nullptr;
    int scope_ = 0;
    std::unordered_map<int, WeakObject> fragmentIds_;
    std::vector<WeakObject> fragment_;
    std::vector<std::pair<WeakObject, const sDETreeRep*>> orders_;
    std::vector<WeakObject> changed_;
    std::unordered_set<std::uint64_t> seen_;
    std::vector<WeakObject> relinked_;
    std::unordered_set<std::uint64_t> relinkSeen_;
};

} // namespace

sDEObject* parseNewObject(Engine& engine, const sDETreeRep* tree, sDEObject* owner, bool& partial)
{
    TreeReader reader(engine, false);
    sDEObject* object = reader.makeRoot(tree, owner);
    if (!object) {
        partial = true;
        return nullptr;
    }
    const std::uint64_t serial = object->serial;
    reader.read(object, tree);
    reader.finish(nullptr);
    partial = reader.partial();
    return engine.objects.isLive(object, serial) ? object : nullptr;
}

ReadOutcome applyTree(Engine& engine, const sDETreeRep* tree, sDEObject* object, sDEObjectStream* changed)
{
    if (engine.classes.find(tree->id) && !object->cls->isA(tree->id)) {
        report(DEError, L"DEParseObjectElements: the tree is of another class than the object");
        return {-1, true};
    }
    TreeReader reader(engine, true);
    reader.applyRoot(object, tree);
    reader.read(object, tree);
    reader.finish(changed);
    return {reader.partial() ? DE_PARSE_PARTIAL : DE_PARSE_COMPLETE, reader.partial()};
}

} // namespace de

namespace de {

ReadOutcome parseFragment(Engine& engine, const sDETreeRep* tree, sDEObject* owner, sDEObjectStream* created)
{
    if (engine.classes.find(tree->id) && !owner->cls->isA(tree->id)) {
        report(DEError, L"DEParseAndCloneObjectElements: the fragment is of another class than the owner");
        return {-1, true};
    }
    TreeReader reader(engine, false);
    reader.readFragment(owner, tree);
    reader.finish(created);
    return {reader.partial() ? DE_PARSE_PARTIAL : DE_PARSE_COMPLETE, reader.partial()};
}

} // namespace de
