/*
 * Gives the answers that classes fall back on when their own message procedure does not settle a
 * message: the object's file name, plain consent to the life-cycle messages, one element per
 * attribute, and a structural test of equivalence. That test finds the relation controlling each
 * object, then compares the two relations by class, by the place of the object among the outputs
 * and by inputs.
 */
#include "classes/engine-classes.h"

#include "graph/links.h"
#include "graph/object-graph.h"

#include <algorithm>

namespace de {

namespace {

// The relation's input attribute of that id, or null.
const Attribute* inputOf(sDEObject* relation, int attributeId)
{
    const Attribute* a = findAttribute(relation, attributeId);
    return a && a->link == inputLink ? a : nullptr;
}

bool sameInputs(sDEObject* a, sDEObject* b)
{
    auto inputCount = [](const sDEObject* r) {
        return std::count_if(r->attributes.begin(), r->attributes.end(),
                             [](const Attribute& x) { return x.link == inputLink; });
    };
    // Equal counts make the one-way check below enough: with inputs 1 and 2 against 1, 2 and 3,
    // each input of the first has its match, yet the relations differ.
    if (inputCount(a) != inputCount(b))
        return false;
    return std::all_of(a->attributes.begin(), a->attributes.end(), [&](const Attribute& x) {
        if (x.link != inputLink)
            return true;
        const Attribute* y = inputOf(b, x.id);
        return y && y->elements == x.elements;
    });
}

struct OutputPlace {
    int attributeId = 0;
    std::ptrdiff_t index = -1;
    bool operator==(const OutputPlace&) const = default;
};

// The third element of output attribute 7 gives {7, 2}. An object that is no output gives {0, -1},
// and two such places compare equal, which is why areObjectsEquivalent also asks for an index of
// at least 0.
OutputPlace placeAmongOutputs(const sDEObject* relation, const sDEObject* output)
{
    for (const Attribute& a : relation->attributes)
        if (a.link == outputLink)
            if (auto found = std::find(a.elements.begin(), a.elements.end(), output); found != a.elements.end())
                return {a.id, found - a.elements.begin()};
    return {};
}

// Without knowledge of its own, a relation is equivalent to another of its class when both take
// the same inputs; two outputs are then the same output when they sit at the same place.
int areObjectsEquivalent(void* data)
{
    auto* pair = static_cast<sDEObject**>(data);
    if (DE_FAILS(pair != nullptr, "aoe != 0"))
        return -1;
    sDEObject* a = pair[0];
    sDEObject* b = pair[1];
    if (!a || !b)
        return 0;
    sDEObject* ra = DEGetControllingRelation(a);
    sDEObject* rb = DEGetControllingRelation(b);
    if (!ra || !rb || ra->cls != rb->cls)
        return 0;
    OutputPlace place = placeAmongOutputs(ra, a);
    return place.index >= 0 && place == placeAmongOutputs(rb, b) && sameInputs(ra, rb) ? 1 : 0;
}

} // namespace

int objectMessageProc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::get_file_name: {
        auto* out = static_cast<sDEOutStream*>(data);
        if (!object || DE_FAILS(out && out->putString, "out != 0"))
            return object ? -1 : 0;
        // An empty name writes nothing and still counts as answered.
        if (!object->fileName.empty())
            out->putString(out->data, object->fileName.data(), static_cast<int>(object->fileName.size()));
        return 1;
    }
    case id::set_file_name:
        if (!object)
            return 0;
        // Null data clears the name.
        object->fileName = data ? static_cast<const wchar_t*>(data) : L"";
        return 1;
    // Classes do their own part of these and then break to this procedure, so the 1 here becomes
    // their answer; without it their success would read as 0, not handled.
    case id::create_rep:
    case id::destroy_rep:
    case id::copy_from:
    case id::link_attributes:
    case id::operate:
    case id::serialize_elements:
    case id::query_accept_member:
        return 1;
    case id::query_attribute_arity: {
        // Every attribute holds one element unless its class says otherwise.
        auto* query = static_cast<DEQueryAttributeArity*>(data);
        if (DE_FAILS(query != nullptr, "query != 0"))
            return -1;
        return query->count == 1 ? 1 : 0;
    }
    case id::are_objects_equivalent:
        return areObjectsEquivalent(data);
    default:
        return 0;
    }
}

} // namespace de
