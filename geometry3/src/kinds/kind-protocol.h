// The object-kind protocol: what every kind answers alike. A kind states itself once (its class,
// creation word, edit field, label class and pick rank; for a kind whose value is one kernel
// handle, that handle's kernel functions too) and its proc hands each message first to the
// protocol, keeping in its own file only what differs. What the protocol leaves goes to the
// kind's base proc; failed preconditions are reported against the kind's own source file.
#ifndef KX3DE_GEOMETRY3_KIND_PROTOCOL_H
#define KX3DE_GEOMETRY3_KIND_PROTOCOL_H

#include "de/de-message-proc.h"
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"

#include <cmath>
#include <string>

namespace g3::kind {

template <class Handle>
struct HandleRep {
    Handle* handle;
};

// A kind's kernel functions, as members of the engine's kernel table.
template <class Handle>
struct ValueFunctions {
    Handle* (*DEMathKernel::*create)();
    int (*DEMathKernel::*destroy)(Handle*);
    int (*DEMathKernel::*copy)(const Handle*, Handle*);
    int (*DEMathKernel::*parse)(Handle*, const wchar_t*, const wchar_t**);
    int (*DEMathKernel::*serialize)(const Handle*, sMKOutStream*);
    // The value as doubles, to refuse writing a value that could not be read back.
    int (*DEMathKernel::*readDoubles)(const Handle*, double*);
    int doubleCount;
};

inline bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

// The answer of a protocol step, or passOn when the caller hands the message to its base's proc.
struct Step {
    int answer;
    bool passOn;
};
constexpr Step failed{-1, false};
constexpr Step toBase{0, true};

template <class Handle>
Step createRep(HandleRep<Handle>* rep, const ValueFunctions<Handle>& f)
{
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return failed;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return failed;
    rep->handle = (mk->*f.create)();
    if (G3_FAILS(rep->handle != nullptr, "rep->handle != 0"))
        return failed;
    return toBase;
}

// The handle goes whatever happens, so the object never keeps a handle it can no longer reach, and
// the base always releases its own part.
template <class Handle>
Step destroyRep(HandleRep<Handle>* rep, const ValueFunctions<Handle>& f)
{
    if (!rep || !rep->handle)
        return toBase;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return toBase;
    int s = (mk->*f.destroy)(rep->handle);
    rep->handle = nullptr;
    static_cast<void>(G3_FAILS(s >= 0, "s >= 0"));
    return toBase;
}

// data is the source object, of the same class. The texts name the two reps as each kind does.
template <class Handle>
Step copyFrom(sDEObject* object, int classId, void* data, const ValueFunctions<Handle>& f, const char* destinationText,
              const char* sourceText)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return failed;
    auto* destination = static_cast<HandleRep<Handle>*>(DEGetRep(object, classId));
    if (DEFailsHere(destination != nullptr, G3_SOURCE, __LINE__, destinationText))
        return failed;
    auto* from = static_cast<HandleRep<Handle>*>(DEGetRep(source, classId));
    if (DEFailsHere(from != nullptr, G3_SOURCE, __LINE__, sourceText))
        return failed;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return failed;
    if ((mk->*f.copy)(from->handle, destination->handle) < 0)
        return failed;
    return toBase;
}

// A value element sets the value and the defined bit from the kernel's reading of its text.
template <class Handle>
Step parseElement(sDEObject* object, HandleRep<Handle>* rep, void* data, const ValueFunctions<Handle>& f)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return failed;
    if (element->id != de::id::value || !element->text)
        return toBase;
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return failed;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return failed;
    int rc = (mk->*f.parse)(rep->handle, element->text, nullptr);
    DESetObjectStateBits(object, DE_STATE_DEFINED, rc >= 0 ? DE_STATE_DEFINED : 0);
    DENotifyObservers(object, 1);
    return {rc >= 0 ? 1 : 0, false};
}

// Appends the kernel's text of the value to text. A value that is not finite is refused: the
// kernel would write it, and no reader could read it back.
template <class Handle>
Written appendValueText(const DEMathKernel& mk, const Handle* handle, const ValueFunctions<Handle>& f, std::wstring& text)
{
    double values[16];
    if ((mk.*f.readDoubles)(handle, values) < 0)
        return Written::kernelFailed;
    for (int i = 0; i < f.doubleCount; ++i)
        if (!std::isfinite(values[i]))
            return Written::notFinite;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    return (mk.*f.serialize)(handle, &stream) < 0 ? Written::kernelFailed : Written::yes;
}

// Appends to parent the element of that id holding the text.
inline Written appendTextElement(sDETreeRep* parent, int elementId, const std::wstring& text)
{
    sDETreeRep* element = DECreateTreeRep(elementId, text.c_str());
    if (!element)
        return Written::noElement;
    DEInsertTreeRepChild(parent, element);
    return Written::yes;
}

// Appends to parent the element of that id holding the kernel's text of the value.
template <class Handle>
Written appendValueElement(const DEMathKernel& mk, const Handle* handle, sDETreeRep* parent,
                           const ValueFunctions<Handle>& f, int elementId)
{
    std::wstring text;
    Written written = appendValueText(mk, handle, f, text);
    return written == Written::yes ? appendTextElement(parent, elementId, text) : written;
}

// The checks every writer makes: false, after a report for anything but a kernel failure, when
// the element was not written.
inline bool isWritten(Written written)
{
    return !(written == Written::kernelFailed || G3_FAILS(written != Written::notFinite, "value is finite")
             || G3_FAILS(written != Written::noElement, "ve != 0"));
}

// appendValueElement with the checks every writer makes.
template <class Handle>
bool appendCheckedElement(const DEMathKernel& mk, const Handle* handle, sDETreeRep* parent,
                          const ValueFunctions<Handle>& f, int elementId)
{
    return isWritten(appendValueElement(mk, handle, parent, f, elementId));
}

// A defined object writes its value as a value element of the parent; an undefined one writes
// none and comes back undefined.
template <class Handle>
Step serializeElements(sDEObject* object, HandleRep<Handle>* rep, void* data, const ValueFunctions<Handle>& f)
{
    if (!isDefined(object))
        return toBase;
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return failed;
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return failed;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return failed;
    return appendCheckedElement(*mk, rep->handle, parent, f, de::id::value) ? toBase : failed;
}

template <class Handle>
Step getKernelHandle(HandleRep<Handle>* rep, void* data, int answer)
{
    auto* result = static_cast<Handle**>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return failed;
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return failed;
    *result = rep->handle;
    return {answer, false};
}

// Writes a whole text to an engine out-stream.
inline void write(sDEOutStream* out, const std::wstring& text)
{
    out->putString(out->data, text.c_str(), static_cast<int>(text.size()));
}

// The localised text of a kind's undefined value, looked up from the object.
inline void writeUndefined(sDEObject* object, const wchar_t* key, sDEOutStream* out)
{
    std::wstring text;
    de::appendStringValue(object, key, text);
    write(out, text);
}

inline int answer(Step step, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    return step.passOn ? baseProc(object, messageId, data) : step.answer;
}

// What a kind states about itself for the messages every kind answers alike.
struct Description {
    int classId;
    // A drawn kind's create_rep hands its base this word, which tells the engine's drawn-object
    // base the kind's graphic attributes; 0 for a kind that is not drawn, whose base gets the
    // message's own data.
    int creationWord;
    // The text field that get_edit_field_name names; null leaves the message to the base.
    const wchar_t* editFieldName;
    // The answers of get_label_class and get_pick_rank; 0 leaves the message to the base.
    int labelClass;
    int pickRank;
};

struct Answer {
    bool handled;
    int value;
};
constexpr Answer notHandled{false, 0};

// create_rep's last step: the base gets the kind's creation word, or the message's data.
inline int answerCreation(Step step, const Description& d, DEMessageProc baseProc, sDEObject* object, void* data)
{
    if (!step.passOn)
        return step.answer;
    int word = d.creationWord;
    return baseProc(object, de::id::create_rep, word != 0 ? static_cast<void*>(&word) : data);
}

// get_edit_field_name, get_label_class and get_pick_rank.
inline Answer described(const Description& d, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_edit_field_name: {
        if (!d.editFieldName)
            return notHandled;
        auto* result = static_cast<sDEOutStream*>(data);
        if (G3_FAILS(result != nullptr, "result != 0"))
            return {true, -1};
        write(result, d.editFieldName);
        return {true, 1};
    }
    case de::id::get_label_class:
        return d.labelClass != 0 ? Answer{true, d.labelClass} : notHandled;
    case de::id::get_pick_rank:
        return d.pickRank != 0 ? Answer{true, d.pickRank} : notHandled;
    default:
        return notHandled;
    }
}

// A kind whose value is one kernel handle.
template <class Handle>
struct HandleKind {
    Description description;
    ValueFunctions<Handle> value;
    // How copy_from names the two reps in its reports.
    const char* destinationRepText;
    const char* sourceRepText;
    // get_kernel_handle's answer once the handle is handed out.
    int kernelHandleAnswer;
};

// The life cycle, copy, document value and kernel handle of a one-handle kind, then what every
// kind describes.
template <class Handle>
Answer handleProtocol(const HandleKind<Handle>& k, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    const int classId = k.description.classId;
    auto* rep = static_cast<HandleRep<Handle>*>(DEGetRep(object, classId));
    Step step = toBase;
    switch (messageId) {
    case de::id::copy_from:
        step = copyFrom(object, classId, data, k.value, k.destinationRepText, k.sourceRepText);
        break;
    case de::id::create_rep:
        return {true, answerCreation(createRep(rep, k.value), k.description, baseProc, object, data)};
    case de::id::destroy_rep:
        step = destroyRep(rep, k.value);
        break;
    case de::id::parse_element:
        step = parseElement(object, rep, data, k.value);
        break;
    case de::id::serialize_elements:
        step = serializeElements(object, rep, data, k.value);
        break;
    case de::id::get_kernel_handle:
        step = getKernelHandle(rep, data, k.kernelHandleAnswer);
        break;
    default:
        return described(k.description, messageId, data);
    }
    return {true, answer(step, baseProc, object, messageId, data)};
}

// The handles of a kind whose rep holds several, one at a time, each reported with its own text.
// False after a report.
template <class Handle>
bool createHandle(const DEMathKernel& mk, Handle*& field, Handle* (*DEMathKernel::*create)(), const char* text)
{
    field = (mk.*create)();
    return DEFailsHere(field != nullptr, G3_SOURCE, __LINE__, text) == 0;
}

// Destroys the handle when there is one and clears the field whatever the kernel answers.
template <class Handle>
bool destroyHandle(const DEMathKernel& mk, Handle*& field, int (*DEMathKernel::*destroy)(Handle*))
{
    if (!field)
        return true;
    int s = (mk.*destroy)(field);
    field = nullptr;
    return !G3_FAILS(s >= 0, "s >= 0");
}

// destroy_rep's last step for a kind with several handles: the base releases its own part even
// when a handle failed, so the object leaves nothing behind; -1 when one did.
inline int afterDestroy(bool destroyed, DEMessageProc baseProc, sDEObject* object, void* data)
{
    int base = baseProc(object, de::id::destroy_rep, data);
    return destroyed ? base : -1;
}

// is_incident_to and stream_incident_objects of a kind that leaves incidence to its relation:
// the relation's answer, 0 without one.
inline int forwardToRelation(sDEObject* object, int messageId, void* data)
{
    sDEObject* relation = DEGetControllingRelation(object);
    return relation ? DEProcessMessage(relation, messageId, data) : 0;
}

// apply_transfo3 of a one-handle kind whose image is of its own class: 0 for a target of another
// class, else the kernel's answer (1 defined, 0 not).
template <class Handle>
int applyTransfo(int classId, sDEObject* object, void* data,
                 int (*DEMathKernel::*image)(const sMKTransfo3*, const Handle*, Handle*))
{
    auto* at = static_cast<DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0"))
        return -1;
    if (DEIsA(at->target, classId) <= 0)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    auto* source = static_cast<HandleRep<Handle>*>(DEGetRep(object, classId));
    auto* target = static_cast<HandleRep<Handle>*>(DEGetRep(at->target, classId));
    if (G3_FAILS(source != nullptr, "rep != 0") || G3_FAILS(target != nullptr, "rep != 0"))
        return -1;
    if (G3_FAILS(source->handle && target->handle, "hSrc != 0 && hDst != 0"))
        return -1;
    int status = (mk->*image)(at->transfo, source->handle, target->handle);
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
}

// Registers a kind the way every register function of the module does.
inline bool registerKind(int classId, int baseId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc)
{
    baseProc = DEGetClassMessageProc(baseId);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, baseId, repBytes, proc) > 0;
}

} // namespace g3::kind

#endif
