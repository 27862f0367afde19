// free_point_on_conic3: a point the user places on a conic or a circle arc and drags along it. It
// keeps its conic parameter and, on a circle arc, a parameter relative to the arc's three points,
// so that it keeps its place on the arc when those points move. It animates on circles and
// circle arcs only, and a selection moving it stays in the conic's plane.
#include "de/de-barrier.h"
#include "de/de-streams.h"
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <string>

namespace g3 {

namespace {

using free_point::kernel;

struct Rep {
    sMKConicParameter3* pos;
    sMKCircleArcParameter3* arcpos;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_point_on_conic3;
// The relation as its registration guards it: the point, placed on its support.
constexpr construction::Class kRelation{classId, G3_SOURCE, id::out_point, id::point3,
                                        {{id::in_conic, 1, 0}}, 1, nullptr, false};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, classId));
}

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_conic, 0, 1, 0);
}

bool isConicLike(sDEObject* support)
{
    return support && (DEIsA(support, id::conic3) > 0 || DEIsA(support, id::subconic3) > 0);
}

// The record of a conic or subconic support, asked whatever its defined bit.
bool readRecord(sDEObject* support, DESubconic3Info& info)
{
    info = DESubconic3Info{};
    return isConicLike(support) && DEProcessMessage(support, id::get_subconic3_info, &info) == 1 && info.conic;
}

bool isCircleArc(const DESubconic3Info& info)
{
    return info.subset && info.arcType == 1 && info.nVertices >= 3;
}

bool createParameters(const DEMathKernel& mk, Rep& rep)
{
    rep.pos = mk.CreateConicParameter3();
    rep.arcpos = mk.CreateCircleArcParameter3();
    return rep.pos && rep.arcpos;
}

bool copyParameters(const DEMathKernel& mk, const Rep& from, Rep& to)
{
    return mk.CopyConicParameter3(from.pos, to.pos) >= 0 && mk.CopyCircleArcParameter3(from.arcpos, to.arcpos) >= 0;
}

void destroyParameters(const DEMathKernel& mk, Rep& rep)
{
    if (rep.pos)
        mk.DestroyConicParameter3(rep.pos);
    if (rep.arcpos)
        mk.DestroyCircleArcParameter3(rep.arcpos);
}

// Sets arcpos from pos on a circle arc: 1, or -1 when the kernel refuses.
int setArcParameter(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep)
{
    TemporaryPoint3 n(&mk);
    if (G3_FAILS(n.get() != nullptr, "m != 0"))
        return -1;
    if (G3_FAILS(mk.GetPointFromConicParameter3(rep.pos, info.conic, n.get()) > 0
                     && mk.GetParameterFromCircleArcPoint3(info.conic, info.subset, n.get(), rep.arcpos) > 0,
                 "status>0"))
        return -1;
    return 1;
}

// Moves pos onto the support's part of its conic and, on a circle arc, sets arcpos from it: 1
// placed, 0 not, -1 failed. Any other part answers otherPart.
int fitToSubset(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep, int otherPart)
{
    if (!info.subset)
        return 1;
    const int projected = mk.ProjectParameterOnConicSubset3(rep.pos, info.subset, info.conic);
    if (G3_FAILS(projected >= 0, "status >= 0"))
        return -1;
    if (projected == 0)
        return 0;
    return isCircleArc(info) ? setArcParameter(mk, info, rep) : otherPart;
}

// The support's record when it is a conic or subconic: picks and coordinates place on nothing
// else. As the point is computed on an undefined support, so it is placed on one.
bool placeableOn(sDEObject* relation, DESubconic3Info& info)
{
    return readRecord(supportOf(relation), info);
}

int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    if (!free_point::carriesRay(pv))
        return 0;
    const DEMathKernel* mk = kernel();
    if (!mk)
        return -1;
    DESubconic3Info info;
    if (!placeableOn(relation, info))
        return 0;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return free_point::placeKept(*mk, *rep, [&](Rep& trial) {
        sMKPickingRay ray = de::pickingRay(pv);
        int status = mk->PickPointOnConic3(info.conic, &ray, trial.pos);
        if (G3_FAILS(status >= 0, "status >= 0"))
            return -1;
        if (status == 0 || !free_point::isRayParameterInRange(ray))
            return 0;
        return fitToSubset(*mk, info, trial, 0);
    });
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    if (!xyzw || !free_point::areFinite(xyzw, 4))
        return 0;
    const DEMathKernel* mk = kernel();
    Rep* rep = repOf(relation);
    if (!mk || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    DESubconic3Info info;
    if (!placeableOn(relation, info))
        return 0;
    TemporaryPoint3 p(mk);
    if (G3_FAILS(p.get() != nullptr, "pt != 0") || G3_FAILS(mk->SetPointDoubleCoordinates3(xyzw, p.get()) >= 0, "status >= 0"))
        return -1;
    const int status = mk->GetParameterFromConicPoint3(p.get(), info.conic, rep->pos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    return fitToSubset(*mk, info, *rep, 1);
}

int createRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    createParameters(*mk, *rep);
    if (G3_FAILS(rep->pos != nullptr, "rep->pos != 0") || G3_FAILS(rep->arcpos != nullptr, "rep->arcpos != 0"))
        return -1;
    return baseProc(relation, de::id::create_rep, data);
}

int destroyRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (rep && mk) {
        int s1 = rep->pos ? mk->DestroyConicParameter3(rep->pos) : 0;
        int s2 = rep->arcpos ? mk->DestroyCircleArcParameter3(rep->arcpos) : 0;
        rep->pos = nullptr;
        rep->arcpos = nullptr;
        static_cast<void>(G3_FAILS((s1 >= 0) && (s2 >= 0), "(s1 >= 0) && (s2 >=0)"));
    }
    return baseProc(relation, de::id::destroy_rep, data);
}

int copyFrom(sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(relation);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(from != nullptr, "xrep != 0"))
        return -1;
    const DEMathKernel* mk = kernel();
    if (!mk || !copyParameters(*mk, *from, *rep))
        return -1;
    return baseProc(relation, de::id::copy_from, data);
}

// The point from whatever conic the support's record holds; its defined bit is not asked.
bool computePoint(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point)
{
    DESubconic3Info info;
    if (!readRecord(support, info))
        return false;
    if (isCircleArc(info))
        return mk.GetPointFromCircleArcParameter3(rep.arcpos, info.conic, info.subset, info.vertices[0],
                                                  info.vertices[1], info.vertices[2], point)
            >= 1;
    return mk.GetPointFromConicParameter3(rep.pos, info.conic, point) >= 1;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    if (!point)
        return 0;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sMKPoint3* handle = nullptr;
    const bool defined = DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 && handle
        && computePoint(*mk, supportOf(relation), *rep, handle);
    if (free_point::publish(point, defined) < 0)
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::position && element->id != id::arc_position)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!element->text)
        return 0;
    const int status = element->id == id::position ? mk->ParseConicParameter3(rep->pos, element->text, nullptr)
                                                   : mk->ParseCircleArcParameter3(rep->arcpos, element->text, nullptr);
    return status >= 0 ? 1 : 0;
}

// A point on a circle arc is written by its place on the arc, any other by its conic parameter.
int serializeElements(sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    DESubconic3Info info;
    const bool onArc = readRecord(supportOf(relation), info) && isCircleArc(info);
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    const int status = onArc ? mk->SerializeCircleArcParameter3(rep->arcpos, &stream)
                             : mk->SerializeConicParameter3(rep->pos, &stream);
    if (status < 0)
        return -1;
    if (G3_FAILS(kind::appendTextElement(parent, onArc ? id::arc_position : id::position, text) == Written::yes,
                 "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// One step along a circle, or back and forth along a circle arc.
int animationStep(sDEObject* relation, void* data)
{
    return free_point::animationStep(relation, data, [relation](double distance, bool& turned) {
        sDEObject* support = supportOf(relation);
        if (G3_FAILS(support != nullptr, "conic != 0"))
            return -1;
        DESubconic3Info info{};
        if (G3_FAILS(readRecord(support, info), "sci.conic != 0"))
            return -1;
        const bool circle = !info.subset && (info.type == DE_CONIC_CIRCULAR || info.type == DE_CONIC_CIRCLE);
        if (!circle && !isCircleArc(info))
            return -1;
        sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
        if (G3_FAILS(point != nullptr, "point != 0"))
            return -1;
        sMKPoint3* current = nullptr;
        DEProcessMessage(point, de::id::get_kernel_handle, &current);
        Rep* rep = repOf(relation);
        if (G3_FAILS(current != nullptr, "p != 0") || G3_FAILS(rep != nullptr, "rep!=0"))
            return -1;
        const DEMathKernel* mk = kernel();
        if (!mk)
            return -1;
        TemporaryPoint3 next(mk);
        TemporaryReal length(mk);
        if (!next.get() || !length.get())
            return -1;
        mk->SetRealDoubleValue(distance, length.get());
        if (mk->GetPointOnConicFromPointAndArcLength3(info.conic, current, length.get(), next.get()) != 1)
            return -1;
        // The new place is worked out on a copy, so that a failed step leaves the point as it was.
        return free_point::placeKept(*mk, *rep, [&](Rep& trial) {
            if (mk->GetParameterFromConicPoint3(next.get(), info.conic, trial.pos) < 0)
                return -1;
            if (!info.subset)
                return 1;
            const int inside = mk->IsParameterInConicSubset3(trial.pos, info.conic, info.subset);
            if (inside < 0)
                return -1;
            if (inside == 0) {
                if (mk->ProjectParameterOnConicSubset3(trial.pos, info.subset, info.conic) < 0)
                    return -1;
                turned = true;
            }
            return mk->GetPointFromConicParameter3(trial.pos, info.conic, next.get()) == 1
                    && mk->GetParameterFromCircleArcPoint3(info.conic, info.subset, next.get(), trial.arcpos) == 1
                ? 1
                : -1;
        });
    });
}

bool acceptsSupport(sDEObject* picked)
{
    return de::getMKConic3(picked) != nullptr;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(relation, data);
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_point);
        DELinkInputAttribute(relation, id::in_conic);
        return baseProc(relation, messageId, data);
    case de::id::create_rep:
        return createRep(relation, data);
    case de::id::destroy_rep:
        return destroyRep(relation, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::parse_element:
        return parseElement(relation, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        return (qaa->attribute == id::out_point || qaa->attribute == id::in_conic) && qaa->count == 1
            ? 1
            : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::is_incident_to:
        return free_point::isIncidentTo(supportOf(relation), static_cast<sDEObject*>(data));
    case de::id::get_text_field: {
        int answer = free_point::getTextField(relation, static_cast<DEGetTextField*>(data), L"fpox3_description_string",
                                              DEGetAttributeElement(relation, id::in_conic, 0),
                                              supportOf(relation) != nullptr, true);
        return answer == -2 ? baseProc(relation, messageId, data) : answer;
    }
    case de::id::animation_step:
        return animationStep(relation, data);
    case de::id::process_constructor_input:
        return free_point::processConstructorInput(static_cast<DEProcessConstructorInput*>(data), classId, id::in_conic,
                                                   L"fpoc3_point_on_x_string", acceptsSupport);
    case de::id::process_manipulator_input:
        return free_point::processManipulatorInput(relation, data, repOf(relation) != nullptr, setPositionFromPickVector);
    case de::id::get_constructor_flags:
        return free_point::constructorFlags;
    case de::id::query_free_translate: {
        auto* q = static_cast<DEQueryFreeTranslate*>(data);
        if (!q || !kernel())
            return 0;
        sDEObject* conic = DELookupAttributeElement(relation, id::in_conic, 0, 1, id::conic3);
        sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
        return de::getConicTranslationConstraint(conic, point, q) ? 1 : 0;
    }
    case de::id::get_manipulation_flags:
        return free_point::manipulationFlags;
    case de::id::set_position_from_coordinates:
        return setPositionFromCoordinates(relation, static_cast<const double*>(data));
    case de::id::set_position_from_pick_vector:
        return setPositionFromPickVector(relation, static_cast<const DEPickVector*>(data));
    case de::id::are_objects_equivalent:
        return free_point::areObjectsEquivalent(data);
    case id::query_accept_locked_bit:
        return 1;
    default:
        return baseProc(relation, messageId, data);
    }
}

int freePointOnConic3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerFreePointOnConic3Class()
{
    return construction::registerClass<freePointOnConic3MessageProc>(kRelation, sizeof(Rep), baseProc);
}

} // namespace g3
