// The parts of the object-kind protocol that every kind whose value is one kernel handle shares:
// the handle's life with the object's rep, its copy, and its document value. Each kind's proc
// calls these for the messages of the protocol and passes what they leave to its base's proc;
// they report failed preconditions against the kind's own source file.
#ifndef KX3DE_GEOMETRY3_KIND_PROTOCOL_H
#define KX3DE_GEOMETRY3_KIND_PROTOCOL_H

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

// Appends to parent the element of that id holding the kernel's text of the value. A value that
// is not finite is refused: the kernel would write it, and no reader could read it back.
template <class Handle>
Written appendValueElement(const DEMathKernel& mk, const Handle* handle, sDETreeRep* parent,
                           const ValueFunctions<Handle>& f, int elementId)
{
    double values[16];
    if ((mk.*f.readDoubles)(handle, values) < 0)
        return Written::kernelFailed;
    for (int i = 0; i < f.doubleCount; ++i)
        if (!std::isfinite(values[i]))
            return Written::notFinite;
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if ((mk.*f.serialize)(handle, &stream) < 0)
        return Written::kernelFailed;
    sDETreeRep* element = DECreateTreeRep(elementId, text.c_str());
    if (!element)
        return Written::noElement;
    DEInsertTreeRepChild(parent, element);
    return Written::yes;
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
    Written written = appendValueElement(*mk, rep->handle, parent, f, de::id::value);
    if (written == Written::kernelFailed || G3_FAILS(written != Written::notFinite, "value is finite")
        || G3_FAILS(written != Written::noElement, "ve != 0"))
        return failed;
    return toBase;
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

// A drawn kind's create_rep hands its base the kind's creation word, not the message's data.
inline int answerWithCreationWord(Step step, DEMessageProc baseProc, sDEObject* object, int creationWord)
{
    return step.passOn ? baseProc(object, de::id::create_rep, &creationWord) : step.answer;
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
