/*
 * Routes the messages of image relations and runs their pick steps. A message goes first to the
 * shared protocol, then to the class's Behaviour and last to the base proc. The pick steps sort
 * the picks into roles by testing each object, answer 1 while picks are still needed and 0 when
 * one does not fit, and make the relation once the roles are filled. The image itself is computed
 * by the input object, which is sent the transformation or the inversion together with the output
 * to fill.
 */
#include "images/image.h"

#include "helpers/intersection-utils.h"

namespace g3::image {

using namespace construction;

bool applyTransfo(sDEObject* object, sMKTransfo3* transfo, sDEObject* out)
{
    DEApplyTransfo3 at{transfo, out};
    // An answer of 0 counts as no image, just as a negative one does.
    return DEProcessMessage(object, id::apply_transfo3, &at) >= 1;
}

bool applyInversion(sDEObject* object, sMKReal* factor, sMKPoint3* centre, sDEObject* out)
{
    DEApplyInversion3 ai{factor, centre, out};
    return DEProcessMessage(object, id::apply_inversion3, &ai) >= 1;
}

int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(c, baseProc, relation, messageId, data, b.describe); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return b.operate(relation, data);
    case de::id::process_constructor_input:
        return b.processConstructorInput(data);
    case de::id::stream_incident_objects:
        // The class's own function comes before mirrorAttribute, because a reflection sets the
        // attribute even when it streams its own objects.
        if (b.streamIncidentObjects)
            return b.streamIncidentObjects(relation, data);
        if (b.mirrorAttribute)
            return streamCommonObjects(c, relation, data, b.mirrorAttribute);
        break;
    default:
        break;
    }
    return baseProc(relation, messageId, data);
}

bool isTransformable(sDEObject* object)
{
    return ask(object, id::query_transfo3_target) >= 1;
}

int inversionTarget(sDEObject* object)
{
    return ask(object, id::query_inversion3_target);
}

int rolePrompt(int count, const RoleKeys& keys)
{
    return promptOf(count == 1 ? keys.alone : keys.later);
}

bool takeRoles(DEProcessConstructorInput* pci, std::span<bool (*const)(sDEObject*)> takes, std::span<int> taken,
               int& last)
{
    const int roles = static_cast<int>(takes.size());
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        int role = 0;
        while (role < roles && (taken[role] >= 0 || !takes[role](pick)))
            ++role;
        if (role == roles) {
            pci->prompt = -1;
            return false;
        }
        last = role;
        taken[role] = i;
    }
    return true;
}

int complete(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs, int outputClass)
{
    return make(pci->owner, c.id, inputs, outputClass, c.outputAttribute, pci->created) == 1 ? 2 : -1;
}

int inversionStep(const Class& c, const Inversion& inversion, DEProcessConstructorInput* pci)
{
    if (auto early = opening(c, pci))
        return *early;
    // The object's slot follows those of the roles: with two roles, object is 2 and taken has
    // three entries.
    const std::size_t object = inversion.roles.size();
    const int count = static_cast<int>(object) + 1;
    if (pci->nInput > count)
        return 0;
    std::vector<int> taken(object + 1, -1);
    int imageClass = 0;
    std::size_t last = object;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        last = 0;
        while (last < object && (taken[last] >= 0 || !inversion.roles[last].takes(pick)))
            ++last;
        // The image class is asked for only when no role took the pick and the object's slot is
        // free, so a later pick cannot overwrite the class kept for the output. A second object,
        // or one without an image, ends the step.
        if (last == object && (taken[object] >= 0 || (imageClass = inversionTarget(pick)) < 1))
            return 0;
        taken[last] = i;
    }
    pci->prompt = rolePrompt(pci->nInput, last == object ? inversion.objectKeys : inversion.roles[last].keys);
    if (pci->nInput < count)
        return 1;
    // Here nInput equals count and each pick took a different slot, so no entry of taken is still
    // -1 and each can index the input.
    std::vector<PickedInput> inputs{{id::in_object, {pci->input[taken[object]]}}};
    for (std::size_t r = 0; r < object; ++r)
        inputs.push_back({inversion.roles[r].attribute, {pci->input[taken[r]]}});
    return completeWith(c, pci, inputs, imageClass);
}

int reflectionStep(const Class& c, const Reflection& r, DEProcessConstructorInput* pci)
{
    if (auto early = opening(c, pci))
        return *early;
    if (pci->nInput == 1) {
        // The mirror test comes first, so an object that could be either is announced as the
        // mirror.
        if (r.isMirrorAlone(pci->input[0]))
            pci->prompt = promptOf(r.reflectInKey);
        else if (isTransformable(pickAt(pci, 0)))
            pci->prompt = promptOf(r.reflectKey);
        else
            return 0;
        return 1;
    }
    if (pci->nInput != 2)
        return 0;
    // Of two planes that both pass as mirrors, the first is the mirror and the second is reflected
    // in it. 1 - mirror is the index of the other pick.
    const int mirror = r.isMirror(pickAt(pci, 0)) ? 0 : r.isMirror(pickAt(pci, 1)) ? 1 : -1;
    if (mirror < 0 || !isTransformable(pickAt(pci, 1 - mirror)))
        return 0;
    // The relation is linked to the object as picked; only the class of the output is read from
    // the dereferenced object.
    sDEObject* object = pci->input[1 - mirror];
    pci->prompt = promptOf(mirror == 0 ? r.objectKey : r.mirrorKey);
    return complete(c, pci, {{id::in_object, {object}}, {r.mirrorAttribute, {pci->input[mirror]}}},
                    DEGetClass(DEDereference(object)));
}

int streamCommonObjects(const Class& c, sDEObject* relation, void* data, int mirrorAttribute)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* object = input(relation, id::in_object);
    sDEObject* mirror = input(relation, mirrorAttribute);
    if (!object || !mirror)
        return -1;
    std::vector<sDEObject*> common;
    // The objects are collected before the first is handed on, so a failure streams none of them.
    // Repeated entries are passed along as they are.
    if (de::getCommonObjects(object, mirror, common) < 0)
        return -1;
    for (sDEObject* o : common)
        handTo(os, o);
    return 0;
}

} // namespace g3::image
