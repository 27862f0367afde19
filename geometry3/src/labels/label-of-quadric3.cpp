// label_of_quadric3: a label that keeps its place as a parameter on the quadric (a face and two
// numbers). Every point of a quadric may carry it, so a parameter once picked is kept as it is.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

using Parameter = label::OneParameter<sMKQuadricParameter3, &DEMathKernel::CreateQuadricParameter3,
                                       &DEMathKernel::DestroyQuadricParameter3, &DEMathKernel::ParseQuadricParameter3,
                                       &DEMathKernel::SerializeQuadricParameter3>;
using Rep = Parameter::Rep;

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label);
    if (!object)
        return label::baseProc(label, de::id::operate, data);
    DEQuadric3Info info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (rep && rep->labelPrm && rep->labelPos && mk)
        mk->GetPointFromQuadricParameter3(rep->labelPrm, info.quadric, rep->labelPos);
    return label::baseProc(label, de::id::operate, data);
}

int place(const DEMathKernel& mk, Rep& rep, sDEObject* object, sDEObject* label, const DEPickVector* pv)
{
    DEQuadric3Info info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return 0;
    sMKPickingRay ray = de::pickingRay(pv);
    if (mk.PickPointOnQuadric3(info.quadric, &ray, rep.labelPrm) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

constexpr label::Sliding<Rep> kSliding{Parameter::create, Parameter::destroy, operate, Parameter::parse,
                                       Parameter::serialize, label::placedOnObject<Rep, place>, false,
                                       G3_SOURCE};

} // namespace

bool registerLabelOfQuadric3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_quadric3, sizeof(Rep), __LINE__);
}

} // namespace g3
