// label_of_conic3 and label_of_subconic3: a label that keeps its place as a parameter on the
// conic, and on a circle arc through three points also as a parameter of the arc, which it
// follows there; only the parameter in use is written.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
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

// The subconic record's arc code of a circle arc through three points.
constexpr int kCircleArc = 1;

bool isCircleArc(const DESubconic3Info& info)
{
    return info.subset && info.arcType == kCircleArc;
}

bool create(const DEMathKernel& mk, Rep& rep)
{
    rep.labelPos = mk.CreatePoint3();
    if (G3_FAILS(rep.labelPos != nullptr, "rep->labelPos != 0"))
        return false;
    rep.labelPrm = mk.CreateConicParameter3();
    if (G3_FAILS(rep.labelPrm != nullptr, "rep->labelPrm != 0"))
        return false;
    rep.labelArcPrm = mk.CreateCircleArcParameter3();
    return !G3_FAILS(rep.labelArcPrm != nullptr, "rep->labelArcPrm != 0");
}

void destroy(const DEMathKernel& mk, Rep& rep)
{
    if (rep.labelPrm)
        mk.DestroyConicParameter3(rep.labelPrm);
    if (rep.labelArcPrm)
        mk.DestroyCircleArcParameter3(rep.labelArcPrm);
    if (rep.labelPos)
        mk.DestroyPoint3(rep.labelPos);
}

int operate(sDEObject* label, void* data)
{
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (!object)
        return label::baseProc(label, de::id::operate, data);
    DESubconic3Info info{};
    if (DEProcessMessage(object, id::get_subconic3_info, &info) < 0)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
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
    return label::baseProc(label, de::id::operate, data);
}

int pick(const DEMathKernel& mk, const DESubconic3Info& info, sMKPickingRay* ray, Rep& rep)
{
    return mk.PickPointOnConic3(info.conic, ray, rep.labelPrm);
}

int project(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep)
{
    return mk.ProjectParameterOnConicSubset3(rep.labelPrm, info.subset, info.conic);
}

// On a circle arc the label also keeps its place as a parameter of the arc.
int placeOnArc(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep, int status)
{
    if (!isCircleArc(info))
        return status;
    TemporaryPoint3 m(&mk);
    if (G3_FAILS(m.get() != nullptr, "m != 0")
        || G3_FAILS(mk.GetPointFromConicParameter3(rep.labelPrm, info.conic, m.get()) > 0, "status>0"))
        return -1;
    status = mk.GetParameterFromCircleArcPoint3(info.conic, info.subset, m.get(), rep.labelArcPrm);
    return G3_FAILS(status > 0, "status>0") ? -1 : status;
}

constexpr label::OnCurve<Rep, DESubconic3Info> kCurve{
    id::conic3, id::subconic3, id::get_subconic3_info, label::everyCurve<DESubconic3Info>, pick, project, placeOnArc, G3_SOURCE};

int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
{
    if (element.id == id::label_anchor)
        return label::readParameter(mk, &DEMathKernel::ParseConicParameter3, rep.labelPrm, element.text);
    if (element.id == id::label_arc_anchor)
        return label::readParameter(mk, &DEMathKernel::ParseCircleArcParameter3, rep.labelArcPrm, element.text);
    return label::notOwn;
}

// Only the parameter the object's kind uses.
bool serialize(const DEMathKernel& mk, sDEObject* label, Rep& rep, sDETreeRep* parent)
{
    DESubconic3Info info{};
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (object && DEProcessMessage(object, id::get_subconic3_info, &info) >= 0 && isCircleArc(info))
        return !rep.labelArcPrm
            || label::writeParameter(mk, &DEMathKernel::SerializeCircleArcParameter3, rep.labelArcPrm, parent,
                                     id::label_arc_anchor, G3_SOURCE, __LINE__);
    return !rep.labelPrm
        || label::writeParameter(mk, &DEMathKernel::SerializeConicParameter3, rep.labelPrm, parent, id::label_anchor,
                                 G3_SOURCE, __LINE__);
}

constexpr label::Sliding<Rep> kSliding{
    create, destroy, operate, parse, serialize, label::scheduledWhenPlaced<label::placeOnCurve<kCurve>>, false, G3_SOURCE};

} // namespace

bool registerLabelOfConic3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_conic3, sizeof(Rep), __LINE__);
}

bool registerLabelOfSubconic3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_subconic3, sizeof(Rep), __LINE__);
}

} // namespace g3
