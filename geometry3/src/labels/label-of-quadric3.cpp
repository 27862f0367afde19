// label_of_quadric3: a label that keeps its place as a parameter on the quadric (a face and two
// numbers). Every point of a quadric may carry it, so a parameter once picked is kept as it is.
#include "de/de-barrier.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

struct Rep {
    sMKQuadricParameter3* labelPrm;
    sMKPoint3* labelPos;
};

DEMessageProc baseProc = nullptr;

const DEMathKernel* kernel()
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return G3_FAILS(mk != nullptr, "mk != 0") ? nullptr : mk;
}

int createRep(sDEObject* label, void* data)
{
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    *rep = {};
    rep->labelPos = mk->CreatePoint3();
    if (G3_FAILS(rep->labelPos != nullptr, "rep->labelPos != 0"))
        return -1;
    rep->labelPrm = mk->CreateQuadricParameter3();
    if (G3_FAILS(rep->labelPrm != nullptr, "rep->labelPrm != 0"))
        return -1;
    return baseProc(label, de::id::create_rep, data);
}

int destroyRep(sDEObject* label, void* data)
{
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (rep && mk) {
        if (rep->labelPrm)
            mk->DestroyQuadricParameter3(rep->labelPrm);
        if (rep->labelPos)
            mk->DestroyPoint3(rep->labelPos);
        *rep = {};
    }
    return baseProc(label, de::id::destroy_rep, data);
}

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label);
    if (!object)
        return baseProc(label, de::id::operate, data);
    DEQuadric3Info info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (rep && rep->labelPrm && rep->labelPos && mk)
        mk->GetPointFromQuadricParameter3(rep->labelPrm, info.quadric, rep->labelPos);
    return baseProc(label, de::id::operate, data);
}

int setLabelAnchorFromPick(sDEObject* label, void* data)
{
    auto* pv = static_cast<const DEPickVector*>(data);
    if (G3_FAILS(pv != nullptr, "pv != 0"))
        return -1;
    if (!pv->hasRay)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (!object)
        return -1;
    DEQuadric3Info info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return 0;
    sMKPickingRay ray = label::rayOf(pv);
    if (mk->PickPointOnQuadric3(info.quadric, &ray, rep->labelPrm) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

int parseElement(sDEObject* label, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::label_anchor)
        return baseProc(label, de::id::parse_element, data);
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    return label::readParameter(*mk, &DEMathKernel::ParseQuadricParameter3, rep->labelPrm, element->text);
}

int serializeElements(sDEObject* label, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (label::isDefined(label) && rep->labelPrm
        && !label::writeParameter(*mk, &DEMathKernel::SerializeQuadricParameter3, rep->labelPrm, parent,
                                  id::label_anchor, G3_SOURCE, __LINE__))
        return -1;
    return baseProc(label, de::id::serialize_elements, data);
}

int dispatch(sDEObject* label, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return createRep(label, data);
    case de::id::destroy_rep:
        return destroyRep(label, data);
    case de::id::operate:
        return operate(label, data);
    case de::id::parse_element:
        return parseElement(label, data);
    case de::id::serialize_elements:
        return serializeElements(label, data);
    case de::id::get_label_anchor:
        return label::labelPosAnchor<Rep>(label, data, G3_SOURCE);
    case de::id::set_label_anchor_from_pick:
        return setLabelAnchorFromPick(label, data);
    default:
        return baseProc(label, messageId, data);
    }
}

int labelOfQuadric3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(label, messageId, data); });
}

} // namespace

bool registerLabelOfQuadric3Class()
{
    return label::registerOnLabel(id::label_of_quadric3, sizeof(Rep), labelOfQuadric3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
