#include "documents/document-writer.h"

#include "documents/member-ordinals.h"
#include "support/console.h"
#include "support/trees.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace de {

namespace {

class TreeWriter {
public:
    TreeWriter(Engine& engine, Serialisation kind)
        : engine_(engine)
        , kind_(kind)
    {
    }

    sDETreeRep* write(sDEObject* root)
    {
        collect(root);
        std::vector<std::vector<std::pair<int, std::wstring>>> attributes;
        attributes.reserve(objects_.size());
        for (const WeakObject& o : objects_)
            attributes.push_back(referencesOf(o.object));
        OwnedTree tree;
        std::unordered_map<const sDEObject*, sDETreeRep*> elements;
        // Where the next member element of an object's element goes.
        std::unordered_map<const sDETreeRep*, sDETreeRep**> tails;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const WeakObject& o = objects_[i];
            // A class may have destroyed what is not written yet.
            if (!engine_.objects.isLive(o.object, o.serial))
                continue;
            sDETreeRep* element = newTreeElement(o.object->cls->id, std::nullopt);
            if (i == 0) {
                tree.reset(element);
            } else {
                auto parent = elements.find(o.object->owner);
                if (parent == elements.end()) {
                    destroyTree(element);
                    continue;
                }
                sDETreeRep**& tail = tails.at(parent->second);
                *tail = element;
                tail = &element->next;
            }
            elements.emplace(o.object, element);
            tails.emplace(element, writeOwnElements(o.object, element, attributes[i]));
        }
        return tree.release();
    }

private:
    // The object and its members not left out, each owner before its members, members in order.
    void collect(sDEObject* root)
    {
        std::vector<sDEObject*> pending{root};
        while (!pending.empty()) {
            sDEObject* o = pending.back();
            pending.pop_back();
            index_.emplace(o, objects_.size());
            objects_.push_back({o, o->serial});
            for (auto m = o->members.rbegin(); m != o->members.rend(); ++m)
                if (!((*m)->stateBits & DE_STATE_LEFT_OUT))
                    pending.push_back(*m);
        }
    }

    // Objects left out on purpose are working state (the sizes of a pulse, say): a reference to
    // one is written as a missing element, and an attribute that holds nothing else is not
    // written at all, or files and undo states would carry that state and differ by it.
    std::vector<std::pair<int, std::wstring>> referencesOf(const sDEObject* object)
    {
        std::vector<std::pair<int, std::wstring>> written;
        for (const Attribute& a : object->attributes) {
            std::wstring text;
            bool kept = false;
            for (sDEObject* target : a.elements) {
                if (!text.empty())
                    text += L' ';
                const std::optional<std::wstring> path = pathTo(object, target);
                kept = kept || path.has_value();
                text += path.value_or(L"0");
            }
            if (kept)
                written.emplace_back(a.id, std::move(text));
        }
        return written;
    }

    // None for an object that is left out on purpose and that no id reaches.
    std::optional<std::wstring> pathTo(const sDEObject* from, sDEObject* target)
    {
        if (!target)
            return L"0";
        if (std::optional<std::wstring> path = idPath(from, target))
            return path;
        if (index_.count(target))
            return labelToken(labelOf(target));
        if (isLeftOut(target))
            return std::nullopt;
        report(DEWarning, L"DESerializeObject: a reference of a " + className(from)
                   + L" to an object that no id reaches and that is not written is left out");
        return L"0";
    }

    static bool isLeftOut(const sDEObject* object)
    {
        for (const sDEObject* o = object; o; o = o->owner)
            if (o->stateBits & DE_STATE_LEFT_OUT)
                return true;
        return false;
    }

    // Up from the referring object's owner to the first owner of the target, then down by ids;
    // none when an object on the way down has no id that finds it.
    std::optional<std::wstring> idPath(const sDEObject* from, sDEObject* target) const
    {
        std::vector<sDEObject*> chain;
        for (sDEObject* o = target; o; o = o->owner)
            chain.push_back(o);
        int ups = 0;
        const sDEObject* base = from->owner;
        auto below = chain.end();
        for (; base; base = base->owner, ++ups)
            if ((below = std::find(chain.begin(), chain.end(), base)) != chain.end())
                break;
        if (!base)
            return std::nullopt;
        std::wstring path;
        for (int i = 0; i < ups; ++i)
            path += i == 0 ? L".." : L"/..";
        for (auto step = std::make_reverse_iterator(below); step != chain.rend(); ++step) {
            std::optional<std::wstring> token = stepTo(*step);
            if (!token)
                return std::nullopt;
            if (!path.empty())
                path += L'/';
            path += *token;
        }
        return path.empty() ? L"." : path;
    }

    // The token that finds the object among its owner's members.
    std::optional<std::wstring> stepTo(sDEObject* o) const
    {
        if (o->id != 0)
            return DEGetMemberByID(o->owner, o->id) == o ? std::optional(idToken(engine_.names, o->id)) : std::nullopt;
        if (kind_ == Serialisation::undo)
            if (std::optional<Ordinal> ordinal = ordinalOf(o))
                return ordinalToken(*ordinal);
        return std::nullopt;
    }

    int labelOf(const sDEObject* object)
    {
        auto [found, added] = labels_.try_emplace(object, static_cast<int>(labels_.size()) + 1);
        return found->second;
    }

    std::wstring className(const sDEObject* object) const
    {
        const wchar_t* key = engine_.names.name(object->cls->id);
        return key ? key : std::to_wstring(object->cls->id);
    }

    // Appends the object's own elements and answers where its first member element goes.
    sDETreeRep** writeOwnElements(sDEObject* object, sDETreeRep* element,
                                  const std::vector<std::pair<int, std::wstring>>& attributes)
    {
        std::wstring identity;
        if (object->id != 0)
            identity = idToken(engine_.names, object->id);
        else if (std::optional<Ordinal> ordinal = kind_ == Serialisation::undo ? ordinalOf(object) : std::nullopt)
            identity = ordinalToken(*ordinal);
        if (auto label = labels_.find(object); label != labels_.end())
            identity += (identity.empty() ? L"" : L" ") + labelToken(label->second);
        if (!identity.empty())
            element->child = newTreeElement(id::object_id, identity);
        // A class keeps the elements it appended even when it answers below 0 (settings do so by
        // design).
        send(object, id::serialize_elements, element);
        sDETreeRep** tail = &element->child;
        while (*tail)
            tail = &(*tail)->next;
        auto append = [&](sDETreeRep* e) {
            *tail = e;
            tail = &e->next;
        };
        if (unsigned kept = static_cast<unsigned>(object->stateBits) & ~static_cast<unsigned>(transientStateBits))
            append(newTreeElement(id::object_state, std::to_wstring(kept)));
        if (!attributes.empty()) {
            sDETreeRep* all = newTreeElement(id::object_attributes, std::nullopt);
            append(all);
            sDETreeRep** slot = &all->child;
            for (const auto& [attributeId, text] : attributes) {
                *slot = newTreeElement(attributeId, text);
                slot = &(*slot)->next;
            }
        }
        return tail;
    }

    Engine& engine_;
    const Serialisation kind_;
    std::vector<WeakObject> objects_;
    std::unordered_map<const sDEObject*, std::size_t> index_;
    std::unordered_map<const sDEObject*, int> labels_;
};

} // namespace

sDETreeRep* serializeObject(Engine& engine, sDEObject* root, Serialisation kind)
{
    return TreeWriter(engine, kind).write(root);
}

} // namespace de
