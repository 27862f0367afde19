// label_of_conic3 and label_of_subconic3: a label that keeps its place as a parameter on the
// conic, and on a circle arc through three points also as a parameter of the arc, which it
// follows there; only the parameter in use is written.
#include "de/de-barrier.h"
#include "helpers/failure.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

struct Rep {
    sMKConicParameter3* labelPrm;
    sMKCircleArcParameter3* labelArcPrm;
    sMKPoint3* labelPos;
};

DEMessageProc baseProc = nullptr;

// The subconic record's arc code of a circle arc through three points.
constexpr int kCircleArc = 1;

const DEMathKernel* kernel()
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return G3_FAILS(mk != nullptr, "mk != 0") ? nullptr : mk;
}

bool isCircleArc(const DESubconic3Info& info)
{
    return info.subset && info.arcType == kCircleArc;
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
    rep->labelPrm = mk->CreateConicParameter3();
    if (G3_FAILS(rep->labelPrm != nullptr, "rep->labelPrm != 0"))
        return -1;
    rep->labelArcPrm = mk->CreateCircleArcParameter3();
    if (G3_FAILS(rep->labelArcPrm != nullptr, "rep->labelArcPrm != 0"))
        return -1;
    return baseProc(label, de::id::create_rep, data);
}

int destroyRep(sDEObject* label, void* data)
{
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (rep && mk) {
        if (rep->labelPrm)
            mk->DestroyConicParameter3(rep->labelPrm);
        if (rep->labelArcPrm)
            mk->DestroyCircleArcParameter3(rep->labelArcPrm);
        if (rep->labelPos)
            mk->DestroyPoint3(rep->labelPos);
        *rep = {};
    }
    return baseProc(label, de::id::destroy_rep, data);
}

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (!object)
        return baseProc(label, de::id::operate, data);
    DESubconic3Info info{};
    if (DEProcessMessage(object, id::get_subconic3_info, &info) < 0)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (!rep || !rep->labelPos || !rep->labelPrm || !mk)
        return -1;
    if (isCircleArc(info)) {
        if (!rep->labelArcPrm)
            return -1;
        // The arc is given by its first three points; an arc without them has no place to show.
        if (info.nVertices >= 3 && info.vertices)
            mk->GetPointFromCircleArcParameter3(rep->labelArcPrm, info.conic, info.subset, info.vertices[0],
                                                info.vertices[1], info.vertices[2], rep->labelPos);
    } else {
        mk->GetPointFromConicParameter3(rep->labelPrm, info.conic, rep->labelPos);
    }
    return baseProc(label, de::id::operate, data);
}

// 1 placed, 0 not placed, -1 failed.
int setPositionFromPickingRayLOC3(sDEObject* label, sMKPickingRay* ray)
{
    if (!ray)
        return -1;
    sDEObject* object = label::objectOf(label);
    if (!object)
        return 0;
    if (DEIsA(object, id::conic3) <= 0 && DEIsA(object, id::subconic3) <= 0)
        return -1;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    DESubconic3Info info{};
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk
        || G3_FAILS(DEProcessMessage(object, id::get_subconic3_info, &info) >= 0, "status >= 0"))
        return -1;
    int status = mk->PickPointOnConic3(info.conic, ray, rep->labelPrm);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0 || !info.subset)
        return status;
    status = mk->ProjectParameterOnConicSubset3(rep->labelPrm, info.subset, info.conic);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (!isCircleArc(info))
        return status;
    TemporaryPoint3 m(mk);
    if (G3_FAILS(m.get() != nullptr, "m != 0")
        || G3_FAILS(mk->GetPointFromConicParameter3(rep->labelPrm, info.conic, m.get()) > 0, "status>0"))
        return -1;
    status = mk->GetParameterFromCircleArcPoint3(info.conic, info.subset, m.get(), rep->labelArcPrm);
    return G3_FAILS(status > 0, "status>0") ? -1 : status;
}

int setLabelAnchorFromPick(sDEObject* label, void* data)
{
    auto* pv = static_cast<const DEPickVector*>(data);
    if (G3_FAILS(pv != nullptr, "pv != 0"))
        return -1;
    if (!pv->hasRay)
        return 0;
    sMKPickingRay ray = label::rayOf(pv);
    if (setPositionFromPickingRayLOC3(label, &ray) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

int parseElement(sDEObject* label, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::label_anchor && element->id != id::label_arc_anchor)
        return baseProc(label, de::id::parse_element, data);
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (element->id == id::label_anchor)
        return label::readParameter(*mk, &DEMathKernel::ParseConicParameter3, rep->labelPrm, element->text);
    return label::readParameter(*mk, &DEMathKernel::ParseCircleArcParameter3, rep->labelArcPrm, element->text);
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
    if (label::isDefined(label)) {
        DESubconic3Info info{};
        sDEObject* object = label::objectOf(label, de::id::geometric_object);
        const bool arc = object && DEProcessMessage(object, id::get_subconic3_info, &info) >= 0 && isCircleArc(info);
        const bool written = arc ? !rep->labelArcPrm
                || label::writeParameter(*mk, &DEMathKernel::SerializeCircleArcParameter3, rep->labelArcPrm, parent,
                                         id::label_arc_anchor, G3_SOURCE, __LINE__)
                                 : !rep->labelPrm
                || label::writeParameter(*mk, &DEMathKernel::SerializeConicParameter3, rep->labelPrm, parent,
                                         id::label_anchor, G3_SOURCE, __LINE__);
        if (!written)
            return -1;
    }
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

int labelOfConic3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(label, messageId, data); });
}

} // namespace

bool registerLabelOfConic3Class()
{
    return label::registerOnLabel(id::label_of_conic3, sizeof(Rep), labelOfConic3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

bool registerLabelOfSubconic3Class()
{
    return label::registerOnLabel(id::label_of_subconic3, sizeof(Rep), labelOfConic3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
