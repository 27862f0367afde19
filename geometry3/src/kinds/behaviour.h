// The messages the drawn kinds answer alike, each by a routine of the kind's own file: a kind
// states its routines once in a behaviour record and registers kind::proc as its proc.
// A null routine leaves its message to what follows: the kind's own messages, then its base.
// Incidence goes to the controlling relation unless the kind answers is_incident_to itself,
// and every drawn kind is a target of a transformation.
#ifndef KX3DE_GEOMETRY3_BEHAVIOUR_H
#define KX3DE_GEOMETRY3_BEHAVIOUR_H

#include "kinds/kind-protocol.h"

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

} // namespace g3::kind

#endif
