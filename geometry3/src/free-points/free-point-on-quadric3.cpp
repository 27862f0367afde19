// free_point_on_quadric3: a point the user places on a sphere, a cylinder or a cone and drags over
// it. It keeps the quadric parameter of the first hit of the pick ray, so that it follows the
// quadric when the quadric moves. It has no translation, typed coordinates, animation or locus.
#include "de/de-barrier.h"
#include "de/de-streams.h"
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <string>

namespace g3 {

namespace {

using free_point::kernel;

struct Rep {
    sMKQuadricParameter3* pos;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_point_on_quadric3;
// The relation as its registration guards it: the point, placed on its support.
constexpr construction::Class kRelation{classId, G3_SOURCE, id::out_point, id::point3,
                                        {{id::in_quadric, 1, 0}}, 1, nullptr, false};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, classId));
}

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_quadric, 0, 1, id::quadric3);
}

bool createParameters(const DEMathKernel& mk, Rep& rep)
{
    rep.pos = mk.CreateQuadricParameter3();
    return rep.pos != nullptr;
}

bool copyParameters(const DEMathKernel& mk, const Rep& from, Rep& to)
{
    return mk.CopyQuadricParameter3(from.pos, to.pos) >= 0;
}

void destroyParameters(const DEMathKernel& mk, Rep& rep)
{
    if (rep.pos)
        mk.DestroyQuadricParameter3(rep.pos);
}

// Places the point at the ray's first hit with the quadric, however far along the ray: 1 placed,
// 0 missed, -1 failed. A miss leaves the point where it was.
int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    if (!free_point::carriesRay(pv))
        return 0;
    const DEMathKernel* mk = kernel();
    if (!mk)
        return -1;
    sDEObject* support = supportOf(relation);
    if (!support)
        return 0;
    DEQuadric3Info info{};
    if (G3_FAILS(DEProcessMessage(support, id::get_quadric3_info, &info) >= 0, "status >= 0"))
        return -1;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return free_point::placeKept(*mk, *rep, [&](Rep& trial) {
        sMKPickingRay ray = de::pickingRay(pv);
        const int status = mk->PickPointOnQuadric3(info.quadric, &ray, trial.pos);
        if (G3_FAILS(status >= 0, "status >= 0"))
            return -1;
        return status == 0 ? 0 : 1;
    });
}

int createRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (G3_FAILS(createParameters(*mk, *rep), "rep->pos != 0"))
        return -1;
    return baseProc(relation, de::id::create_rep, data);
}

int destroyRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (rep && rep->pos) {
        const DEMathKernel* mk = DEGetMathKernelInstance();
        int s = mk ? mk->DestroyQuadricParameter3(rep->pos) : -1;
        rep->pos = nullptr;
        static_cast<void>(G3_FAILS(s >= 0, "s >= 0"));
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

// The point from whatever quadric the support holds; its defined bit is not asked. Every point
// of a quadric is a place the point may take.
int operate(sDEObject* relation, void* data)
{
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    if (!point)
        return 0;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sDEObject* support = supportOf(relation);
    sMKPoint3* handle = nullptr;
    DEQuadric3Info info{};
    const bool defined = support && DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 && handle
        && DEProcessMessage(support, id::get_quadric3_info, &info) >= 0 && info.quadric
        && mk->GetPointFromQuadricParameter3(rep->pos, info.quadric, handle) >= 1;
    if (free_point::publish(point, defined) < 0)
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::position)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    return element->text && mk->ParseQuadricParameter3(rep->pos, element->text, nullptr) >= 0 ? 1 : 0;
}

int serializeElements(sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if (mk->SerializeQuadricParameter3(rep->pos, &stream) < 0)
        return -1;
    if (G3_FAILS(kind::appendTextElement(parent, id::position, text) == Written::yes, "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

bool acceptsSupport(sDEObject* picked)
{
    sDEObject* support = DEDereference(picked);
    return support && DEIsA(support, id::quadric3) > 0;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(relation, data);
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_point);
        DELinkInputAttribute(relation, id::in_quadric);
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
        return (qaa->attribute == id::out_point || qaa->attribute == id::in_quadric) && qaa->count == 1
            ? 1
            : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::is_incident_to: {
        sDEObject* support = supportOf(relation);
        return support ? free_point::isIncidentTo(support, static_cast<sDEObject*>(data)) : 0;
    }
    case de::id::get_text_field: {
        int answer = free_point::getTextField(relation, static_cast<DEGetTextField*>(data), L"fpox3_description_string",
                                              DEGetAttributeElement(relation, id::in_quadric, 0),
                                              supportOf(relation) != nullptr, false);
        return answer == -2 ? baseProc(relation, messageId, data) : answer;
    }
    case de::id::process_constructor_input:
        return free_point::processConstructorInput(static_cast<DEProcessConstructorInput*>(data), classId,
                                                   id::in_quadric, L"fpoq3_point_on_x_string", acceptsSupport);
    case de::id::process_manipulator_input:
        // A step whose ray misses still recomputes the point, which then stays where it was.
        return free_point::processManipulatorInput(relation, data, repOf(relation) != nullptr, setPositionFromPickVector,
                                                   true);
    case de::id::get_constructor_flags:
        return free_point::constructorFlags;
    case de::id::get_manipulation_flags:
        return free_point::manipulationFlags;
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

int freePointOnQuadric3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerFreePointOnQuadric3Class()
{
    return construction::registerClass<freePointOnQuadric3MessageProc>(kRelation, sizeof(Rep), baseProc);
}

} // namespace g3
