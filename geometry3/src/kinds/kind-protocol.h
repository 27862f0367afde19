// The object-kind protocol: what every kind answers alike. A kind states itself once (its class,
// creation word, edit field, label class and pick rank; for a kind whose value is one kernel
// handle, that handle's kernel functions too; for a kind whose rep is a record of several, each
// handle field with its life cycle) and its proc hands each message first to the
// protocol, keeping in its own file only what differs. What the protocol leaves goes to the
// kind's base proc; failed preconditions are reported against the kind's own source file.
#ifndef KX3DE_GEOMETRY3_KIND_PROTOCOL_H
#define KX3DE_GEOMETRY3_KIND_PROTOCOL_H

#include "de/de-message-proc.h"
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "helpers/vertex-array-utils.h"
#include "ids/ids.h"
#include "kinds/subtypes.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace g3::kind {

template <class Handle>
struct HandleRep {
    Handle* handle;
};

// The kernel's life cycle of one handle kind.
template <class Handle>
struct HandleFunctions {
    Handle* (*DEMathKernel::*create)();
    int (*DEMathKernel::*destroy)(Handle*);
    int (*DEMathKernel::*copy)(const Handle*, Handle*);
};

// A kind's kernel functions, as members of the engine's kernel table: its life cycle, then its
// text forms.
template <class Handle>
struct ValueFunctions : HandleFunctions<Handle> {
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

// One kernel handle of a rep that holds several: where the rep keeps it, its life cycle, and the
// text create_rep reports when the kernel gives none.
template <class Rep, class Handle>
struct HandleField {
    Handle* Rep::*member;
    HandleFunctions<Handle> functions;
    const char* createdText;
};

template <class Rep, class Handle>
constexpr HandleField<Rep, Handle> field(Handle* Rep::*member, HandleFunctions<Handle> functions,
                                         const char* createdText)
{
    return {member, functions, createdText};
}

// The handles of a rep, in the order they are made. Creation and copying stop at the first
// handle the kernel refuses; destruction releases every handle and clears its field.
template <class Rep, class... Handles>
struct HandleFields {
    std::tuple<HandleField<Rep, Handles>...> fields;

    bool create(const DEMathKernel& mk, Rep& rep) const
    {
        auto made = [&](const auto& f) { return createHandle(mk, rep.*f.member, f.functions.create, f.createdText); };
        return std::apply([&](const auto&... f) { return (made(f) && ...); }, fields);
    }

    bool destroy(const DEMathKernel& mk, Rep& rep) const
    {
        bool destroyed = true;
        auto release = [&](const auto& f) { destroyed = destroyHandle(mk, rep.*f.member, f.functions.destroy) && destroyed; };
        std::apply([&](const auto&... f) { (release(f), ...); }, fields);
        return destroyed;
    }

    bool copy(const DEMathKernel& mk, const Rep& from, Rep& to) const
    {
        auto copied = [&](const auto& f) { return (mk.*f.functions.copy)(from.*f.member, to.*f.member) >= 0; };
        return std::apply([&](const auto&... f) { return (copied(f) && ...); }, fields);
    }
};

template <class Rep, class... Handles>
constexpr HandleFields<Rep, Handles...> handleFields(HandleField<Rep, Handles>... fields)
{
    return {{fields...}};
}

// The subtypes of a kind: the code that a tool's mask filters (query_compatible_subtype), and the
// names by code that element 2000 lists to set the mask.
template <class Rep>
struct Subtypes {
    int Rep::*code;
    const wchar_t* const* names;
    int count;
};

// A kind or relation whose rep is a record of several handles and plain fields, stated once.
template <class Rep, class... Handles>
struct RecordKind {
    Description description;
    HandleFields<Rep, Handles...> handles;
    // What create_rep sets besides the handles in the zeroed rep, from the message's data; false
    // after a report. Null for nothing.
    bool (*initialise)(const DEMathKernel& mk, Rep& rep, void* data);
    // What copy_from takes from the source besides the handles; false fails the copy. Null for
    // nothing.
    bool (*copyRest)(Rep& to, const Rep& from);
    // What destroy_rep releases besides the handles; false when it could not. Null for nothing.
    bool (*destroyRest)(Rep& rep);
    // The message that hands out the whole rep, and the one that takes from a record what takeInfo
    // takes; 0 for none.
    int getInfo;
    int setInfo;
    bool (*takeInfo)(Rep& to, const Rep& from);
    // Empty for a kind without subtypes.
    Subtypes<Rep> subtypes;
    // The name get_text_field "type" writes; null leaves the field to the kind.
    std::wstring (*typeName)(const Rep& rep);
};

// What a record takes from another besides its handles: the plain fields named, and for the
// records that hold vertices, a copy of the vertices.
template <auto... members, class Rep>
bool takeFields(Rep& to, const Rep& from)
{
    ((to.*members = from.*members), ...);
    return true;
}

template <auto... members, class Rep>
bool takeFieldsAndVertices(Rep& to, const Rep& from)
{
    takeFields<members...>(to, from);
    return copyVertexArray(to.nVertices, to.vertices, from.nVertices, from.vertices);
}

template <class Rep>
bool clearVertices(Rep& rep)
{
    return clearVertexArray(rep.nVertices, rep.vertices);
}

template <class Rep, class... Handles>
Rep* recordOf(const RecordKind<Rep, Handles...>& k, sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, k.description.classId));
}

// The message's record and the kind's rep (RepOf, the kind's own), each reported when missing (the
// record with recordText); the rep is null then.
template <class Record, auto RepOf>
std::pair<Record*, decltype(RepOf(nullptr))> recordAndRep(sDEObject* object, void* data, const char* recordText)
{
    auto* record = static_cast<Record*>(data);
    if (DEFailsHere(record != nullptr, G3_SOURCE, __LINE__, recordText))
        return {record, nullptr};
    auto* rep = RepOf(object);
    static_cast<void>(G3_FAILS(rep != nullptr, "rep != 0"));
    return {record, rep};
}

// The ratio of one length of rep to the same length of other, into factor: first(kernel, rep,
// scratch, length) answers 1 with the length, 0 when it is zero, -1 when the kernel fails. 1, 0
// when either length is zero, -1 when the kernel fails.
template <auto First, class Rep>
int writeFirstLengthRatio(const DEMathKernel& mk, const Rep& rep, const Rep& other, sMKReal* factor)
{
    sMKReal* l = mk.CreateReal();
    if (G3_FAILS(l != nullptr, "l != 0"))
        return -1;
    double mine = 0;
    double theirs = 0;
    int answer = First(mk, rep, l, mine);
    if (answer == 1)
        answer = First(mk, other, l, theirs);
    if (answer == 1 && mk.SetRealDoubleValue(mine / theirs, factor) != 0)
        answer = -1;
    mk.DestroyReal(l);
    return answer;
}

// The rep's kernel, or null after a report against the caller's source and line.
inline const DEMathKernel* kernelFor(const void* rep, const char* source, int line)
{
    if (DEFailsHere(rep != nullptr, source, line, "rep != 0"))
        return nullptr;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return DEFailsHere(mk != nullptr, source, line, "mk != 0") ? nullptr : mk;
}

// The point of get_barycenter whose kernel handle takes the barycenter: null, after a report
// against the caller's source and line without the argument, or when it is no point.
inline sDEObject* barycenterPoint(void* data, const char* source, int line)
{
    auto* argument = static_cast<sDEObject*>(data);
    if (DEFailsHere(argument != nullptr, source, line, "argument != 0"))
        return nullptr;
    return DEIsA(argument, id::point3) > 0 ? argument : nullptr;
}

template <class Rep, class... Handles>
int createRecord(const RecordKind<Rep, Handles...>& k, DEMessageProc baseProc, sDEObject* object, void* data)
{
    Rep* rep = recordOf(k, object);
    const DEMathKernel* mk = kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    *rep = Rep{};
    if (!k.handles.create(*mk, *rep) || (k.initialise && !k.initialise(*mk, *rep, data)))
        return -1;
    return answerCreation(toBase, k.description, baseProc, object, data);
}

// The base releases its own part even when a handle failed, so the object leaves nothing behind;
// -1 when one did.
template <class Rep, class... Handles>
int destroyRecord(const RecordKind<Rep, Handles...>& k, DEMessageProc baseProc, sDEObject* object, void* data)
{
    Rep* rep = recordOf(k, object);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    bool destroyed = rep && mk;
    if (destroyed) {
        destroyed = k.handles.destroy(*mk, *rep);
        if (k.destroyRest)
            destroyed = k.destroyRest(*rep) && destroyed;
    }
    int base = baseProc(object, de::id::destroy_rep, data);
    return destroyed ? base : -1;
}

// data is the source object, of the same class.
template <class Rep, class... Handles>
int copyRecord(const RecordKind<Rep, Handles...>& k, DEMessageProc baseProc, sDEObject* object, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = recordOf(k, object);
    const DEMathKernel* mk = kernelFor(rep, G3_SOURCE, __LINE__);
    Rep* from = recordOf(k, source);
    if (!mk || G3_FAILS(from != nullptr, "xrep != 0"))
        return -1;
    if (!k.handles.copy(*mk, *from, *rep) || (k.copyRest && !k.copyRest(*rep, *from)))
        return -1;
    return baseProc(object, de::id::copy_from, data);
}

template <class Rep, class... Handles>
int getRecord(const RecordKind<Rep, Handles...>& k, sDEObject* object, void* data)
{
    auto* result = static_cast<Rep*>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return -1;
    Rep* rep = recordOf(k, object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *result = *rep;
    return 1;
}

template <class Rep, class... Handles>
int setRecord(const RecordKind<Rep, Handles...>& k, sDEObject* object, void* data)
{
    auto* x = static_cast<const Rep*>(data);
    if (G3_FAILS(x != nullptr, "x != 0"))
        return -1;
    Rep* rep = recordOf(k, object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return k.takeInfo(*rep, *x) ? 1 : -1;
}

// apply_transfo3's two reps and the kernel, when the target is of the kind's class; otherwise
// source is null and answer is 0, or -1 after a report.
template <class Rep>
struct TransfoReps {
    const DEApplyTransfo3* at;
    Rep* source;
    Rep* target;
    const DEMathKernel* mk;
    int answer;
};

template <class Rep, class... Handles>
TransfoReps<Rep> transfoReps(const RecordKind<Rep, Handles...>& k, sDEObject* object, void* data)
{
    auto* at = static_cast<const DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0"))
        return {at, nullptr, nullptr, nullptr, -1};
    if (DEIsA(at->target, k.description.classId) <= 0)
        return {at, nullptr, nullptr, nullptr, 0};
    Rep* source = recordOf(k, object);
    Rep* target = recordOf(k, at->target);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(source != nullptr, "src != 0") || G3_FAILS(target != nullptr, "dst != 0")
        || G3_FAILS(mk != nullptr, "mk != 0"))
        return {at, nullptr, nullptr, nullptr, -1};
    return {at, source, target, mk, 0};
}

// The rep type of a record kind.
template <const auto& Record>
using RecordRep = std::remove_pointer_t<decltype(recordOf(Record, nullptr))>;

// apply_transfo3 of a record kind: Map(mk, transfo, source, target) writes the image of the
// source's rep into the target's once transfoReps found both; otherwise what transfoReps answers.
template <const auto& Record,
          int (*Map)(const DEMathKernel& mk, const sMKTransfo3* transfo, const RecordRep<Record>& source,
                     RecordRep<Record>& target)>
int applyRecordTransfo(sDEObject* object, void* data)
{
    auto [at, source, target, mk, answer] = transfoReps(Record, object, data);
    return source ? Map(*mk, at->transfo, *source, *target) : answer;
}

// get_text_field's record when it asks for the kind's own field `name`; otherwise null and the
// answer: the base's for another field, -1 after a report (against source) without the record.
inline std::pair<DEGetTextField*, int> ownTextField(sDEObject* object, void* data, const wchar_t* name,
                                                    DEMessageProc baseProc, const char* source)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (DEFailsHere(gtf != nullptr && gtf->out != nullptr, source, __LINE__, "gtf != 0"))
        return {nullptr, -1};
    if (!gtf->name || std::wcscmp(gtf->name, name) != 0)
        return {nullptr, baseProc(object, de::id::get_text_field, data)};
    return {gtf, 0};
}

// ownTextField for a kind that writes its field from its rep and the kernel: all three, or a
// null record and the answer (-1 after a report without the rep or the kernel).
template <auto RepOf>
struct TextFieldOpening {
    DEGetTextField* gtf;
    decltype(RepOf(nullptr)) rep;
    const DEMathKernel* mk;
    int answer;
};

template <auto RepOf>
TextFieldOpening<RepOf> openTextField(sDEObject* object, void* data, const wchar_t* name, DEMessageProc baseProc,
                                      const char* source)
{
    auto [gtf, answer] = ownTextField(object, data, name, baseProc, source);
    if (!gtf)
        return {nullptr, nullptr, nullptr, answer};
    auto* rep = RepOf(object);
    const DEMathKernel* mk = kernelFor(rep, source, __LINE__);
    return {mk ? gtf : nullptr, rep, mk, -1};
}

// apply_inversion3's record when its target is of the class; otherwise null and the answer: 0 for
// another class, -1 after a report (against source) without the record.
inline std::pair<const DEApplyInversion3*, int> inversionTo(int classId, void* data, const char* source)
{
    auto* ai = static_cast<const DEApplyInversion3*>(data);
    if (DEFailsHere(ai != nullptr, source, __LINE__, "ai != 0"))
        return {nullptr, -1};
    return {DEIsA(ai->target, classId) > 0 ? ai : nullptr, 0};
}

// Element 2000 sets the subtype mask; any other element is the kind's.
template <class Rep, class... Handles>
Answer subtypeElement(const RecordKind<Rep, Handles...>& k, sDEObject* object, const DEElement* element)
{
    if (G3_FAILS(element != nullptr, "element != 0"))
        return {true, -1};
    if (element->id != de::id::engine_element_2000 || !element->text)
        return notHandled;
    Rep* rep = recordOf(k, object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return {true, -1};
    return {true, parseSubtypeMask(*element, k.subtypes.names, k.subtypes.count, rep->subtypeMask)};
}

// get_text_field "type"; any other field is the kind's.
template <class Rep, class... Handles>
Answer typeField(const RecordKind<Rep, Handles...>& k, sDEObject* object, const DEGetTextField* gtf)
{
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return {true, -1};
    if (!gtf->name || std::wcscmp(gtf->name, L"type") != 0)
        return notHandled;
    Rep* rep = recordOf(k, object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return {true, -1};
    return {true, writeTypeName(*gtf, k.typeName(*rep).c_str())};
}

// The life cycle, copy and record messages of a record kind, then what every kind describes.
template <class Rep, class... Handles>
Answer recordProtocol(const RecordKind<Rep, Handles...>& k, DEMessageProc baseProc, sDEObject* object, int messageId,
                      void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return {true, createRecord(k, baseProc, object, data)};
    case de::id::destroy_rep:
        return {true, destroyRecord(k, baseProc, object, data)};
    case de::id::copy_from:
        return {true, copyRecord(k, baseProc, object, data)};
    default:
        break;
    }
    if (k.getInfo != 0 && messageId == k.getInfo)
        return {true, getRecord(k, object, data)};
    if (k.setInfo != 0 && k.takeInfo && messageId == k.setInfo)
        return {true, setRecord(k, object, data)};
    if constexpr (requires(Rep r) { r.subtypeMask; }) {
        if (k.subtypes.code && messageId == de::id::query_compatible_subtype) {
            Rep* rep = recordOf(k, object);
            if (G3_FAILS(rep != nullptr, "rep != 0"))
                return {true, -1};
            return {true, compatibleSubtype<Rep>(k.description.classId, k.getInfo, rep->subtypeMask, k.subtypes.code,
                                                 data)};
        }
        if (k.subtypes.names && messageId == de::id::parse_element)
            return subtypeElement(k, object, static_cast<const DEElement*>(data));
    }
    if (k.typeName && messageId == de::id::get_text_field)
        return typeField(k, object, static_cast<const DEGetTextField*>(data));
    return described(k.description, messageId, data);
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
