// The messages the drawn kinds answer alike, each by a routine of the kind's own file: a kind
// states its routines once in a behaviour record and registers kind::proc as its proc.
// A null routine leaves its message to what follows: the kind's own messages, then its base.
// Incidence goes to the controlling relation unless the kind answers is_incident_to itself,
// and every drawn kind is a target of a transformation.
#ifndef KX3DE_GEOMETRY3_BEHAVIOUR_H
#define KX3DE_GEOMETRY3_BEHAVIOUR_H

#include "ids/ids.h"
#include "kinds/kind-protocol.h"
#include "kinds/recording.h"

namespace g3::kind {

using Routine = int (*)(sDEObject* object, void* data);

struct Behaviour {
    Routine parseElement = nullptr;
    Routine serializeElements = nullptr;
    Routine createImplicitObjects = nullptr;
    Routine isIncidentTo = nullptr;
    Routine getTextField = nullptr;
    Routine render = nullptr;
    Routine applyInversion = nullptr;
    Routine applyTransfo = nullptr;
    Routine computeDistance = nullptr;
    Routine computeLength = nullptr;
    Routine computeArea = nullptr;
    Routine computeVolume = nullptr;
    Routine getBarycenter = nullptr;
    Routine getDilationFactor = nullptr;
    // The messages the kind answers its own way; it hands what it leaves to its base.
    DEMessageProc own = nullptr;
};

// render of a kind that draws nothing while undefined: draw(object, device, kernel) once the
// device and the kernel are checked and the object is defined.
template <int (*Draw)(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)>
int renderDefined(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    return isDefined(object) ? Draw(object, *dev, *mk) : 0;
}

// The record of a measuring message: the real it fills and the text its check reports.
template <class Record>
struct Measuring;
template <>
struct Measuring<DEComputeLength3> {
    static constexpr sMKReal* DEComputeLength3::*real = &DEComputeLength3::length;
    static constexpr const char* text = "acl != 0";
};
template <>
struct Measuring<DEComputeArea3> {
    static constexpr sMKReal* DEComputeArea3::*real = &DEComputeArea3::area;
    static constexpr const char* text = "aca != 0";
};
template <>
struct Measuring<DEComputeVolume3> {
    static constexpr sMKReal* DEComputeVolume3::*real = &DEComputeVolume3::volume;
    static constexpr const char* text = "acv != 0";
};

// The opening of a kind's routine for a message with a record: the record (its check reporting
// recordText), the rep (RepOf, the kind's own) and the kernel; the kernel is null, after a report,
// when any of them is missing.
template <class Record, auto RepOf>
struct Opening {
    Record* record;
    decltype(RepOf(nullptr)) rep;
    const DEMathKernel* mk;
};

template <class Record, auto RepOf>
Opening<Record, RepOf> opening(sDEObject* object, void* data, const char* recordText)
{
    auto* record = static_cast<Record*>(data);
    if (DEFailsHere(record != nullptr, G3_SOURCE, __LINE__, recordText))
        return {record, nullptr, nullptr};
    auto* rep = RepOf(object);
    return {record, rep, kernelFor(rep, G3_SOURCE, __LINE__)};
}

// compute_length3, compute_area3 or compute_volume3 of a kind: measure(kernel, object, rep,
// record) once the record, the real it fills, the rep and the kernel are there; -1 when one is
// missing.
template <class Record, auto RepOf, auto Measure>
int measuredBy(sDEObject* object, void* data)
{
    auto [record, rep, mk] = opening<Record, RepOf>(object, data, Measuring<Record>::text);
    if (!mk || !(record->*Measuring<Record>::real))
        return -1;
    return Measure(*mk, object, *rep, *record);
}

// get_barycenter of a kind: centre(kernel, rep, point) once the argument is a point that hands
// its kernel handle and the rep and the kernel are there; -1 when one is missing.
template <auto RepOf, auto Centre>
int barycenterBy(sDEObject* object, void* data)
{
    auto [argument, rep, mk] = opening<sDEObject, RepOf>(object, data, "argument != 0");
    sMKPoint3* handle = nullptr;
    if (!mk || DEIsA(argument, id::point3) <= 0 || DEProcessMessage(argument, de::id::get_kernel_handle, &handle) != 1)
        return -1;
    return Centre(*mk, *rep, handle);
}

// The answer of a kind to a message that its rep alone decides: answer(object, rep, messageId,
// data) once the rep (RepOf, the kind's own) is there; -1 after a report without it.
template <auto RepOf, auto Answer>
int byRep(sDEObject* object, int messageId, void* data)
{
    auto* rep = RepOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return Answer(object, *rep, messageId, data);
}

// parse_element of a kind whose value element holds its value: read(kernel, rep, text) tells
// whether it was read, which sets the defined bit, and the observers hear of it; any other element
// goes to the base. 1 read, 0 not, -1 after a report without the element, the rep or the kernel.
template <auto RepOf, auto Read, DEMessageProc& BaseProc>
int valueElement(sDEObject* object, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != de::id::value || !element->text)
        return BaseProc(object, de::id::parse_element, data);
    auto* rep = RepOf(object);
    const DEMathKernel* mk = kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    const bool read = Read(*mk, *rep, element->text);
    DESetObjectStateBits(object, DE_STATE_DEFINED, read ? DE_STATE_DEFINED : 0);
    DENotifyObservers(object, 1);
    return read ? 1 : 0;
}

// render of a kind that draws its rep: draw(kernel, device, rep) once the device, the rep and the
// kernel are checked and the object is defined.
template <auto RepOf, auto Draw>
int renderRep(sDEObject* object, void* data)
{
    auto [dev, rep, mk] = opening<DEGraphicDevice, RepOf>(object, data, "dev != 0");
    if (!mk)
        return -1;
    return isDefined(object) ? Draw(*mk, *dev, *rep) : 0;
}

// The behaviour's answer, or notHandled.
Answer behave(const Behaviour& b, sDEObject* object, int messageId, void* data);

Answer protocolAnswer(const auto& k, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    if constexpr (requires { k.handles; })
        return recordProtocol(k, baseProc, object, messageId, data);
    else
        return handleProtocol(k, baseProc, object, messageId, data);
}

// A kind's whole proc: the protocol of its record, its behaviour, its own messages, its base.
template <class Kind>
int dispatch(const Kind& k, const Behaviour& b, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    Answer a = protocolAnswer(k, baseProc, object, messageId, data);
    if (!a.handled)
        a = behave(b, object, messageId, data);
    if (a.handled)
        return a.value;
    return b.own ? b.own(object, messageId, data) : baseProc(object, messageId, data);
}

template <const auto& K, const Behaviour& B, DEMessageProc& BaseProc>
int proc(sDEObject* object, int messageId, void* data)
{
    return dispatch(K, B, BaseProc, object, messageId, data);
}

// Registers a geometric object kind that a trace may record, its proc behind the barrier.
template <const auto& K, const Behaviour& B, DEMessageProc& BaseProc>
bool registerRecorded(int repBytes, const Recording& recording)
{
    return registerKind(recording.classId, de::id::geometric_object, repBytes, de::messageProc<proc<K, B, BaseProc>>,
                        BaseProc, recording);
}

} // namespace g3::kind

#endif
