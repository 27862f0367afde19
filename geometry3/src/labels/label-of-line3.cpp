// label_of_line3 and label_of_subline3: a label that keeps its place as a parameter on the line.
// A pick moves the parameter into the drawn part of a segment or ray; operate turns it into the
// anchor point. A segment whose ends coincide, and a null vector, cannot be placed on.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

using Parameter = label::OneParameter<sMKLineParameter3, &DEMathKernel::CreateLineParameter3,
                                       &DEMathKernel::DestroyLineParameter3, &DEMathKernel::ParseLineParameter3,
                                       &DEMathKernel::SerializeLineParameter3>;
using Rep = Parameter::Rep;

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label);
    if (!object)
        return label::baseProc(label, de::id::operate, data);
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
    return label::baseProc(label, de::id::operate, data);
}

// A segment whose ends coincide, and a null vector, have no place for a label.
bool placeable(const DESubline3Info& info)
{
    return info.type != DE_SUBLINE_POINT && info.type != DE_SUBLINE_NULL_VECTOR;
}

int pick(const DEMathKernel& mk, const DESubline3Info& info, sMKPickingRay* ray, Rep& rep)
{
    return mk.PickPointOnLine3(info.line, ray, rep.labelPrm);
}

int project(const DEMathKernel& mk, const DESubline3Info& info, Rep& rep)
{
    return mk.ProjectParameterOnLineSubset3(rep.labelPrm, info.subset, info.line);
}

constexpr label::OnCurve<Rep, DESubline3Info> kCurve{
    id::line3, id::subline3, id::get_subline3_info, placeable, pick, project, label::asProjected<Rep, DESubline3Info>, G3_SOURCE};

constexpr label::Sliding<Rep> kSliding{Parameter::create, Parameter::destroy, operate, Parameter::parse,
                                       Parameter::serialize, label::scheduledWhenPlaced<label::placeOnCurve<kCurve>>, false,
                                       G3_SOURCE};

} // namespace

bool registerLabelOfLine3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_line3, sizeof(Rep), __LINE__);
}

bool registerLabelOfSubline3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_subline3, sizeof(Rep), __LINE__);
}

} // namespace g3
