// Images of an object by a transformation: relations of base `object` whose one output, in
// out_object, is an object of the input object's class (of the class the input names for an
// inversion), made with the relation in the pick step. A transformation class builds a kernel
// transformation from its other inputs and asks the input object to map itself into the output;
// an inversion hands the object its centre and factor instead. Everything the kernel makes lives
// for one message.
#ifndef KX3DE_GEOMETRY3_IMAGE_H
#define KX3DE_GEOMETRY3_IMAGE_H

#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <span>

namespace g3::image {

using construction::Class;
using construction::Element;
using g3::TemporaryTransfo3;
using g3::TemporaryVector3;

// The class record of an image: out_object of any class, the inputs in their linking order.
constexpr Class imageClass(int id, const char* source, std::initializer_list<construction::Input> inputs)
{
    Class c{id, source, id::out_object, 0, {}, 0, nullptr, false};
    for (const construction::Input& input : inputs)
        c.inputs[c.inputCount++] = input;
    return c;
}

// True when the object now holds the image in out.
bool applyTransfo(sDEObject* object, sMKTransfo3* transfo, sDEObject* out);
bool applyInversion(sDEObject* object, sMKReal* factor, sMKPoint3* centre, sDEObject* out);

// operate of a transformation class: the object to map is looked up with the output's class as
// filter, so an object of another class leaves the image undefined. build(mk, transfo) sets the
// transformation from the other inputs, or answers false to leave the image undefined. A
// transformation the kernel cannot make is reported with creationText when there is one; the
// image is undefined then too.
template <class Build>
int operateTransformation(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc,
                          const char* creationText, Build&& build)
{
    return construction::operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* object = construction::input(relation, id::in_object, 0, DEGetClass(out));
        if (!object)
            return 0;
        TemporaryTransfo3 transfo(&mk);
        if (!transfo) {
            if (creationText)
                construction::fails(c, false, __LINE__, creationText);
            return 0;
        }
        return build(mk, transfo.get()) && applyTransfo(object, transfo.get(), out) ? 1 : 0;
    });
}

// The messages every image answers alike (link_attributes, query_attribute_arity,
// get_constructor_flags), with get_text_field answered by describe(relation, data). Any other
// message is not handled here.
template <class Describe>
construction::Answer protocol(const Class& c, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data,
                              Describe&& describe)
{
    switch (messageId) {
    case de::id::get_text_field:
        return {true, kind::answer(describe(relation, data), baseProc, relation, messageId, data)};
    case de::id::get_constructor_flags:
        return {true, construction::constructionFlags};
    default:
        return construction::protocol(c, baseProc, relation, messageId, data);
    }
}

// What an image's own file supplies. stream_incident_objects streams what lies on the object and
// on the input of mirrorAttribute, or is answered by streamIncidentObjects; neither leaves it to
// the base.
struct Behaviour {
    int (*operate)(sDEObject* relation, void* data);
    construction::Step (*describe)(sDEObject* relation, void* data);
    int (*processConstructorInput)(void* data);
    int mirrorAttribute;
    int (*streamIncidentObjects)(sDEObject* relation, void* data);
};
int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The proc of `object`, the base every image is registered on.
inline DEMessageProc baseProc = nullptr;

// What a class file's register function answers: the class with the family's dispatch.
template <const Class& C, const Behaviour& B>
bool registerClass()
{
    return construction::registerClass<C, B, baseProc>();
}

// Pick steps.
bool isTransformable(sDEObject* object);
// The class of the object's image by an inversion, or below 1 when it has none.
int inversionTarget(sDEObject* object);

// A role's prompts: after the first pick, and after a later pick that took the role.
struct RoleKeys {
    const wchar_t* alone;
    const wchar_t* later;
};
int rolePrompt(int count, const RoleKeys& keys);
// Gives each pick the first role, in the order of takes, not yet taken whose test takes it:
// taken[r] is the pick of role r (-1 while none) and last the role of the latest pick. False,
// with the prompt cleared, when a pick fits no free role.
bool takeRoles(DEProcessConstructorInput* pci, std::span<bool (*const)(sDEObject*)> takes, std::span<int> taken,
               int& last);

// The relation and its output, of outputClass, made in the owner with the inputs set, handed to
// the created stream; 2, or -1 (nothing left behind).
int complete(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs, int outputClass);

// The reflections' pick steps: the mirror and the object, in either order. One pick is a mirror
// when isMirrorAlone takes it as picked, else an object; of two picks the first that isMirror
// takes (dereferenced) is the mirror and the other the object.
struct Reflection {
    bool (*isMirrorAlone)(sDEObject* asPicked);
    bool (*isMirror)(sDEObject* dereferenced);
    int mirrorAttribute;
    const wchar_t* reflectInKey;
    const wchar_t* reflectKey;
    // The second pick's prompt: the object after the mirror, the mirror after the object.
    const wchar_t* objectKey;
    const wchar_t* mirrorKey;
    // The description, naming the object and the mirror as stored.
    const wchar_t* descriptionKey;
};
int reflectionStep(const Class& c, const Reflection& r, DEProcessConstructorInput* pci);

// The process_constructor_input of a reflection class.
template <const Class& C, const Reflection& R>
int reflect(void* data)
{
    return reflectionStep(C, R, static_cast<DEProcessConstructorInput*>(data));
}

// The behaviour of a reflection class: its picks and its description by the reflection, and what lies on the object
// and on the mirror lies on the image unless the class streams its own incident objects.
template <const Class& C, const Reflection& R>
construction::Step describeReflection(sDEObject* relation, void* data)
{
    return construction::describe(C, relation, data, R.descriptionKey,
                                  {{id::in_object, 0, 0}, {R.mirrorAttribute, 0, 0}});
}

template <const Class& C, const Reflection& R>
constexpr Behaviour reflection(int (*operate)(sDEObject*, void*),
                               int (*streamIncidentObjects)(sDEObject*, void*) = nullptr)
{
    return {operate, describeReflection<C, R>, reflect<C, R>, R.mirrorAttribute, streamIncidentObjects};
}

// The inversions' pick steps: each pick takes the first role still free that takes it (tried in
// order), else is the object when it has an image by an inversion; the prompt follows the latest
// pick's role. Once every role is taken the image, of the class the object names, is made with
// the object first and then the roles in order.
struct InversionRole {
    int attribute;
    bool (*takes)(sDEObject* dereferenced);
    RoleKeys keys;
};
struct Inversion {
    std::span<const InversionRole> roles;
    RoleKeys objectKeys;
};
int inversionStep(const Class& c, const Inversion& inversion, DEProcessConstructorInput* pci);

// The process_constructor_input of an inversion class.
template <const Class& C, const Inversion& I>
int invert(void* data)
{
    return inversionStep(C, I, static_cast<DEProcessConstructorInput*>(data));
}

// stream_incident_objects of the rotations and the line and plane reflections: what lies on the
// object and on the axis, line or plane (mirror) by construction lies on the image too.
int streamCommonObjects(const Class& c, sDEObject* relation, void* data, int mirrorAttribute);

} // namespace g3::image

#endif
