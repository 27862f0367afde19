// label_of_line3 and label_of_subline3: a label that keeps its place as a parameter on the line.
// A pick moves the parameter into the drawn part of a segment or ray; operate turns it into the
// anchor point. A segment whose ends coincide, and a null vector, cannot be placed on.
#include "de/de-barrier.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

struct Rep {
    sMKLineParameter3* labelPrm;
    sMKPoint3* labelPos;
};

DEMessageProc baseProc = nullptr;

bool create(const DEMathKernel& mk, Rep& rep)
{
    rep.labelPos = mk.CreatePoint3();
    if (G3_FAILS(rep.labelPos != nullptr, "rep->labelPos != 0"))
        return false;
    rep.labelPrm = mk.CreateLineParameter3();
    return !G3_FAILS(rep.labelPrm != nullptr, "rep->labelPrm != 0");
}

void destroy(const DEMathKernel& mk, Rep& rep)
{
    if (rep.labelPrm)
        mk.DestroyLineParameter3(rep.labelPrm);
    if (rep.labelPos)
        mk.DestroyPoint3(rep.labelPos);
}

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label);
    if (!object)
        return baseProc(label, de::id::operate, data);
    DESubline3Info info{};
    if (DEProcessMessage(object, id::get_subline3_info, &info) < 1)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (!rep || !rep->labelPrm || !rep->labelPos || !mk)
        return -1;
    if (info.type == DE_SUBLINE_POINT) {
        if (info.nVertices > 0 && info.vertices)
            mk->CopyPoint3(info.vertices[0], rep->labelPos);
    } else {
        mk->GetPointFromLineParameter3(rep->labelPrm, info.line, rep->labelPos);
    }
    return baseProc(label, de::id::operate, data);
}

// 1 placed, 0 not placed, -1 failed.
int setPositionFromPickingRayLOL3(sDEObject* label, sMKPickingRay* ray)
{
    if (!ray)
        return -1;
    sDEObject* object = label::objectOf(label);
    if (!object)
        return 0;
    if (DEIsA(object, id::line3) <= 0 && DEIsA(object, id::subline3) <= 0)
        return -1;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    DESubline3Info info{};
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk
        || G3_FAILS(DEProcessMessage(object, id::get_subline3_info, &info) >= 0, "status >= 0"))
        return -1;
    if (info.type == DE_SUBLINE_POINT || info.type == DE_SUBLINE_NULL_VECTOR)
        return 0;
    int status = mk->PickPointOnLine3(info.line, ray, rep->labelPrm);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0 || !info.subset)
        return status;
    status = mk->ProjectParameterOnLineSubset3(rep->labelPrm, info.subset, info.line);
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
}

int place(sDEObject* label, const DEPickVector* pv)
{
    sMKPickingRay ray = de::pickingRay(pv);
    if (setPositionFromPickingRayLOL3(label, &ray) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
{
    if (element.id != id::label_anchor)
        return label::notOwn;
    return label::readParameter(mk, &DEMathKernel::ParseLineParameter3, rep.labelPrm, element.text);
}

bool serialize(const DEMathKernel& mk, sDEObject*, Rep& rep, sDETreeRep* parent)
{
    return !rep.labelPrm
        || label::writeParameter(mk, &DEMathKernel::SerializeLineParameter3, rep.labelPrm, parent, id::label_anchor,
                                 G3_SOURCE, __LINE__);
}

constexpr label::Sliding<Rep> kSliding{create, destroy, operate, parse, serialize, place, false};

int labelOfLine3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return label::slidingLabelMessage(kSliding, baseProc, G3_SOURCE, label, messageId, data); });
}

} // namespace

bool registerLabelOfLine3Class()
{
    return label::registerOnLabel(id::label_of_line3, sizeof(Rep), labelOfLine3MessageProc, baseProc, G3_SOURCE, __LINE__);
}

bool registerLabelOfSubline3Class()
{
    return label::registerOnLabel(id::label_of_subline3, sizeof(Rep), labelOfLine3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
