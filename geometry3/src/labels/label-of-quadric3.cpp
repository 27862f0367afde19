// label_of_quadric3: a label that keeps its place as a parameter on the quadric (a face and two
// numbers). Every point of a quadric may carry it, so a parameter once picked is kept as it is.
#include "de/de-barrier.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

struct Rep {
    sMKQuadricParameter3* labelPrm;
    sMKPoint3* labelPos;
};

DEMessageProc baseProc = nullptr;

bool create(const DEMathKernel& mk, Rep& rep)
{
    rep.labelPos = mk.CreatePoint3();
    if (G3_FAILS(rep.labelPos != nullptr, "rep->labelPos != 0"))
        return false;
    rep.labelPrm = mk.CreateQuadricParameter3();
    return !G3_FAILS(rep.labelPrm != nullptr, "rep->labelPrm != 0");
}

void destroy(const DEMathKernel& mk, Rep& rep)
{
    if (rep.labelPrm)
        mk.DestroyQuadricParameter3(rep.labelPrm);
    if (rep.labelPos)
        mk.DestroyPoint3(rep.labelPos);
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
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (rep && rep->labelPrm && rep->labelPos && mk)
        mk->GetPointFromQuadricParameter3(rep->labelPrm, info.quadric, rep->labelPos);
    return baseProc(label, de::id::operate, data);
}

int place(sDEObject* label, const DEPickVector* pv)
{
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (!object)
        return -1;
    DEQuadric3Info info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return 0;
    sMKPickingRay ray = de::pickingRay(pv);
    if (mk->PickPointOnQuadric3(info.quadric, &ray, rep->labelPrm) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
{
    if (element.id != id::label_anchor)
        return label::notOwn;
    return label::readParameter(mk, &DEMathKernel::ParseQuadricParameter3, rep.labelPrm, element.text);
}

bool serialize(const DEMathKernel& mk, sDEObject*, Rep& rep, sDETreeRep* parent)
{
    return !rep.labelPrm
        || label::writeParameter(mk, &DEMathKernel::SerializeQuadricParameter3, rep.labelPrm, parent, id::label_anchor,
                                 G3_SOURCE, __LINE__);
}

constexpr label::Sliding<Rep> kSliding{create, destroy, operate, parse, serialize, place, false};

int labelOfQuadric3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return label::slidingLabelMessage(kSliding, baseProc, G3_SOURCE, label, messageId, data); });
}

} // namespace

bool registerLabelOfQuadric3Class()
{
    return label::registerOnLabel(id::label_of_quadric3, sizeof(Rep), labelOfQuadric3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
