// label_of_polynet3: a label on an edge of a polyhedral net, kept by face and edge number and a
// parameter on that edge's line. While the net has no such edge the label shows on edge 0 of face
// 0, and goes back to its own edge once the net has it again.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/position-text.h"
#include "ids/ids.h"
#include "labels/label.h"

#include <cstdint>

namespace g3 {

namespace {

struct Rep {
    std::int32_t face;
    std::int32_t edge;
    sMKLineParameter3* labelPrm;
    sMKPoint3* labelPos;
};

using TemporaryLineSubset3 = de::Temporary<sMKLineSubset3, &DEMathKernel::CreateLineSubset3, &DEMathKernel::DestroyLineSubset3>;

bool create(const DEMathKernel& mk, Rep& rep)
{
    rep.labelPos = mk.CreatePoint3();
    if (G3_FAILS(rep.labelPos != nullptr, "rep->labelPos != 0"))
        return false;
    rep.labelPrm = mk.CreateLineParameter3();
    if (G3_FAILS(rep.labelPrm != nullptr, "rep->labelPrm != 0"))
        return false;
    // The anchor is written before the label is ever placed, and a new parameter is no point of a
    // line: its text would not read back. Until a pick places it, the label sits at its edge's start.
    return !G3_FAILS(mk.ParseLineParameter3(rep.labelPrm, L"(1,0)", nullptr) >= 0, "status >= 0");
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
        return label::baseProc(label, de::id::operate, data);
    DEPolynet3Info info{};
    if (!DELookupAttributeElement(label, de::id::label_text, 0, 1, de::id::text) || DEIsA(object, id::polynet3) <= 0
        || DEProcessMessage(object, id::get_polynet3_info, &info) != 1)
        return 0;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    TemporaryLine3 line(mk);
    TemporaryLineSubset3 subset(mk);
    if (line.get() && subset.get() && rep->labelPrm && rep->labelPos) {
        if (mk->GetNetEdge3(info.handle, rep->face, rep->edge, line.get(), subset.get()) < 1)
            mk->GetNetEdge3(info.handle, 0, 0, line.get(), subset.get());
        mk->ProjectParameterOnLineSubset3(rep->labelPrm, subset.get(), line.get());
        mk->GetPointFromLineParameter3(rep->labelPrm, line.get(), rep->labelPos);
    }
    return label::baseProc(label, de::id::operate, data);
}

// 1 placed, 0 not placed, -1 failed: an edge of the face under the ray, else the edge nearest it.
int setPositionFromPickVectorLOP3(sDEObject* label, const DEPickVector* pv)
{
    sDEObject* object = label::objectOf(label, id::polynet3);
    if (!object)
        return 0;
    DEPolynet3Info info{};
    if (G3_FAILS(DEProcessMessage(object, id::get_polynet3_info, &info) >= 0, "status >= 0"))
        return -1;
    Rep* rep = label::repOf<Rep>(label);
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    rep->face = rep->edge = -1;
    sMKPickingRay ray = de::pickingRay(pv);
    sMKNetElement element{-1, -1};
    int status = mk->PickNetElement3(info.handle, 3, &ray, &element);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    ray.distance = DE_PICKING_DISTANCE3;
    ray.depth = DE_PICKING_LAMBDA3;
    status = status > 0 ? mk->PickNetFaceElement3(info.handle, 2, &ray, &element)
                        : mk->PickNetElement3(info.handle, 2, &ray, &element);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    rep->face = element.face;
    rep->edge = element.element;
    TemporaryLine3 line(mk);
    TemporaryLineSubset3 subset(mk);
    if (!line.get() || !subset.get() || mk->GetNetEdge3(info.handle, rep->face, rep->edge, line.get(), subset.get()) < 1)
        return 0;
    status = mk->PickPointOnLine3(line.get(), &ray, rep->labelPrm);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    status = mk->ProjectParameterOnLineSubset3(rep->labelPrm, subset.get(), line.get());
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
}

int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
{
    if (element.id == id::position)
        return readPositionPair(element.text, rep.face, rep.edge) ? 1 : -1;
    if (element.id == id::label_anchor)
        return label::readParameter(mk, &DEMathKernel::ParseLineParameter3, rep.labelPrm, element.text);
    return label::notOwn;
}

bool serialize(const DEMathKernel& mk, sDEObject*, Rep& rep, sDETreeRep* parent)
{
    const std::wstring position = L"(" + std::to_wstring(rep.face) + L"," + std::to_wstring(rep.edge) + L")";
    sDETreeRep* element = DECreateTreeRep(id::position, position.c_str());
    if (G3_FAILS(element != nullptr, "ve != 0"))
        return false;
    DEInsertTreeRepChild(parent, element);
    return !rep.labelPrm
        || label::writeParameter(mk, &DEMathKernel::SerializeLineParameter3, rep.labelPrm, parent, id::label_anchor,
                                 G3_SOURCE, __LINE__);
}

// The edge and the parameter are written whether the label is defined or not.
constexpr label::Sliding<Rep> kSliding{
    create, destroy, operate, parse, serialize, label::scheduledWhenPlaced<setPositionFromPickVectorLOP3>, true,
    G3_SOURCE};

} // namespace

bool registerLabelOfPolynet3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_polynet3, sizeof(Rep), __LINE__);
}

} // namespace g3
