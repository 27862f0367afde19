// What the free points on a support share: the pick ray they place by, the checks on what a
// caller hands them, the text fields that name the support, creation by a pick step and the
// equivalence that keeps two points on one support apart.
#ifndef KX3DE_GEOMETRY3_FREE_POINT_H
#define KX3DE_GEOMETRY3_FREE_POINT_H

#include "constructions/construction.h"
#include "de/de-geometry-records.h"
#include "de/de-kernel-temporaries.h"
#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <string>

namespace g3::free_point {

// The flags every free point on a support answers.
constexpr int constructorFlags = 1025;
constexpr int manipulationFlags = 2;
// A pick whose point lies behind the eye or beyond this many lengths of the ray's direction
// places nothing.
constexpr double farthestRayParameter = 1000.0;

const DEMathKernel* kernel();

bool carriesRay(const DEPickVector* pv);
bool isRayParameterInRange(const sMKPickingRay& ray);

// No NaN or infinity among the n numbers: what a caller types or sends must not reach the kernel
// or a document otherwise.
bool areFinite(const double* values, int n);

// "desc": the description under key naming the support as stored. "implicit_def": the text of
// "free_point_on_" + the support's type + "_implicit_string", the type asked of the support's
// controlling relation first when askRelationFirst. usable: the dereferenced support gives the
// kernel value the point needs. Other fields: -2, for the base proc.
int getTextField(sDEObject* relation, DEGetTextField* gtf, const wchar_t* descKey, sDEObject* storedSupport,
                 bool usable, bool askRelationFirst);

// One step of creation by a pick: no input waits for the support (prompt = the class id, 1); one
// accepted support makes the relation with the support as picked and its point, hands both to the
// created stream and places the relation with set_position_from_pick_vector (2, also when nothing
// was placed). 0 for anything else.
int processConstructorInput(DEProcessConstructorInput* pci, int classId, int supportAttribute,
                            const wchar_t* promptKey, bool (*accepts)(sDEObject* picked));

// Two free points are one output only when they are one object.
int areObjectsEquivalent(void* data);

// What a free point on a support answers alike, given its own placing functions: 1 placed, 0
// not placed, -1 failed.
using PlaceByRay = int (*)(sDEObject* relation, const DEPickVector* pv);
using PlaceAt = int (*)(sDEObject* relation, const double* xyzw);

// set_position_from_pick_vector of a point that places itself by a pick ray with the kernel: 0
// without a ray, -1 without a kernel, else what place answers.
template <int (*Place)(const DEMathKernel& mk, sDEObject* relation, const DEPickVector* pv)>
int placeByRay(sDEObject* relation, const DEPickVector* pv)
{
    if (!carriesRay(pv))
        return 0;
    const DEMathKernel* mk = kernel();
    if (!mk)
        return -1;
    return Place(*mk, relation, pv);
}

// Drag begin and end do nothing; a step places the point at the ray and schedules the relation,
// when nothing was placed too if scheduleUnplaced.
int processManipulatorInput(sDEObject* relation, void* data, bool hasRep, PlaceByRay place,
                            bool scheduleUnplaced = false);
// Typed x, y and z place the point at its nearest place on the support and schedule the relation;
// numbers that are not finite answer 0 and change nothing.
int setAffineDoubleCoordinates(sDEObject* relation, void* data, PlaceAt placeAt);
// query_free_translate: the constraint, as constrain gives it for the support, that keeps the
// output point on the support; 0 without one.
int queryFreeTranslate(sDEObject* relation, void* data, sDEObject* support,
                       bool (*constrain)(sDEObject* support, sDEObject* point, DEQueryFreeTranslate* q));
// 1 when other is the support or lies on it; -1 without either.
int isIncidentTo(sDEObject* support, sDEObject* other);
// The output point's defined bit set and its observers told: -1 when they could not be.
int publish(sDEObject* point, bool defined);

// What a free point on a support states about itself; onSupport answers the messages that
// follow from it.
struct OnSupport {
    int classId;
    int supportAttribute;
    const wchar_t* promptKey;
    sDEObject* (*support)(sDEObject* relation);
    bool (*accepts)(sDEObject* picked);
    // Whether the support gives the kernel value the point needs; null when any support does.
    bool (*usable)(sDEObject* support);
    bool askRelationFirst;
    PlaceByRay placeByRay;
    // Null for a point that typed coordinates do not place.
    PlaceAt placeAt;
    // A drag step whose ray places nothing still recomputes the point.
    bool scheduleUnplaced;
};

// The messages every free point on a support answers alike; any other goes to the base.
int onSupport(const OnSupport& point, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The relation as its registration guards it: the point, placed on its support.
constexpr construction::Class relationOnSupport(int classId, const char* source, int supportAttribute)
{
    return {classId, source, id::out_point, id::point3, {{supportAttribute, 1, 0}}, 1, nullptr, false};
}

// The rep of a free point: its kernel parameters and what create_rep sets in them first (null for
// nothing); it describes nothing and hands out no info record.
template <class Rep, class... Handles>
constexpr kind::RecordKind<Rep, Handles...>
parameterRecord(int classId, kind::HandleFields<Rep, Handles...> handles,
                bool (*initialise)(const DEMathKernel& mk, Rep& rep, void* data) = nullptr)
{
    return {{classId, 0, nullptr, 0, 0}, handles, initialise, nullptr, nullptr, 0, 0, nullptr, {}, nullptr};
}

// Whether a support, or a pick dereferenced, carries the kernel value Get reads.
template <auto Get>
bool carries(sDEObject* support)
{
    return Get(support) != nullptr;
}
template <auto Get>
bool carriesDereferenced(sDEObject* picked)
{
    return Get(DEDereference(picked)) != nullptr;
}

// One parameter of a rep as the document writes it: its element and the kernel's text forms.
template <class Rep, class Handle>
struct ParameterElement {
    Handle* Rep::*member;
    int elementId;
    int (*DEMathKernel::*parse)(Handle*, const wchar_t*, const wchar_t**);
    int (*DEMathKernel::*serialize)(const Handle*, sMKOutStream*);
};

template <class Rep, class Handle>
constexpr ParameterElement<Rep, Handle> element(Handle* Rep::*member, int elementId,
                                                int (*DEMathKernel::*parse)(Handle*, const wchar_t*, const wchar_t**),
                                                int (*DEMathKernel::*serialize)(const Handle*, sMKOutStream*))
{
    return {member, elementId, parse, serialize};
}

// parse_element: an element of one of the parameters reads into it (1, or 0 when the kernel
// cannot read it); any other goes to the base.
template <class Rep, class... Handles>
int parseParameter(sDEObject* relation, void* data, Rep* rep, DEMessageProc baseProc,
                   const ParameterElement<Rep, Handles>&... parameters)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (((element->id != parameters.elementId) && ...))
        return baseProc(relation, de::id::parse_element, data);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!element->text)
        return 0;
    int status = -1;
    auto read = [&](const auto& parameter) {
        if (element->id == parameter.elementId)
            status = (mk->*parameter.parse)(rep->*parameter.member, element->text, nullptr);
    };
    (read(parameters), ...);
    return status >= 0 ? 1 : 0;
}

// serialize_elements: each parameter as its element, then the base's.
template <class Rep, class... Handles>
int serializeParameters(sDEObject* relation, void* data, Rep* rep, DEMessageProc baseProc,
                        const ParameterElement<Rep, Handles>&... parameters)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    auto append = [&](const auto& parameter) {
        std::wstring text;
        MKOutStreamToString toText(text);
        sMKOutStream stream = toText.stream();
        if ((mk->*parameter.serialize)(rep->*parameter.member, &stream) < 0)
            return false;
        return !G3_FAILS(kind::appendTextElement(parent, parameter.elementId, text) == Written::yes, "ve != 0");
    };
    if (!(append(parameters) && ...))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// operate: the output point computed from the rep and the support, defined when it could be; 0
// without an output point.
template <class Rep>
int operate(sDEObject* relation, void* data, sDEObject* support, Rep* rep, DEMessageProc baseProc,
            bool (*compute)(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point))
{
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    if (!point)
        return 0;
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sMKPoint3* handle = nullptr;
    const bool defined = DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 && handle
        && compute(*mk, support, *rep, handle);
    if (publish(point, defined) < 0)
        return -1;
    return baseProc(relation, de::id::operate, data);
}

// The proc of `object`, the base every free point on a support is registered on.
inline DEMessageProc baseProc = nullptr;

// What a class file's register function answers: the class's dispatch behind the barrier and the
// guard of every construction, with a rep of repBytes.
template <int (*Dispatch)(sDEObject* relation, int messageId, void* data)>
bool registerOnSupport(const construction::Class& relation, int repBytes)
{
    return construction::registerClass<de::messageProc<Dispatch>>(relation, repBytes, baseProc);
}

// The messages a free point on a support answers from its rep: the record's life cycle, operate
// with compute, and its parameters read and written as their elements; the rest as onSupport
// answers them. A class answers what it does its own way before it hands over to this.
template <class Rep, class... Handles, class... Parameters>
int dispatchOnSupport(const OnSupport& point, const kind::RecordKind<Rep, Handles...>& k, sDEObject* relation,
                      int messageId, void* data,
                      bool (*compute)(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point),
                      const ParameterElement<Rep, Parameters>&... parameters)
{
    if (kind::Answer a = kind::recordProtocol(k, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data, point.support(relation), kind::recordOf(k, relation), baseProc, compute);
    case de::id::parse_element:
        return parseParameter(relation, data, kind::recordOf(k, relation), baseProc, parameters...);
    case de::id::serialize_elements:
        return serializeParameters(relation, data, kind::recordOf(k, relation), baseProc, parameters...);
    default:
        return onSupport(point, baseProc, relation, messageId, data);
    }
}

// Runs place on a copy of the rep's parameters and keeps them only when it placed the point: a
// refused pick leaves the point where it was, so that what is written and recomputed next is the
// last accepted place, not one behind the eye or far away.
template <class Rep, class... Handles, class Place>
int placeKept(const DEMathKernel& mk, Rep& rep, const kind::HandleFields<Rep, Handles...>& parameters, Place place)
{
    Rep trial{};
    int answer = -1;
    if (parameters.create(mk, trial) && !G3_FAILS(parameters.copy(mk, rep, trial), "status >= 0")) {
        answer = place(trial);
        if (answer > 0 && G3_FAILS(parameters.copy(mk, trial, rep), "status >= 0"))
            answer = -1;
    }
    parameters.destroy(mk, trial);
    return answer;
}

// A placing at the pick ray, worked out on a copy of the rep as placeKept does: pick(ray, trial)
// is the kernel's pick of the support into the trial's parameter (1 hit, 0 missed, below 0
// failed); a hit places when it lies near enough along the ray (or anywhere when anyDistance) and
// fit(trial) places it on the support's part. 1 placed, 0 not, -1 failed.
template <class Rep, class... Handles, class Pick, class Fit>
int placeAtPick(const DEMathKernel& mk, sDEObject* relation, const kind::RecordKind<Rep, Handles...>& record,
                const DEPickVector* pv, bool anyDistance, Pick pick, Fit fit)
{
    Rep* rep = kind::recordOf(record, relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return placeKept(mk, *rep, record.handles, [&](Rep& trial) {
        sMKPickingRay ray = de::pickingRay(pv);
        const int status = pick(ray, trial);
        if (G3_FAILS(status >= 0, "status >= 0"))
            return -1;
        if (status == 0 || (!anyDistance && !isRayParameterInRange(ray)))
            return 0;
        return fit(trial);
    });
}

// A placing at typed homogeneous coordinates: finite numbers, the kernel and the rep, the
// support's record read by read(info) (nothing placed without one), then toParameter(mk, point,
// info, rep) sets the rep's parameter from the point (1 set, 0 not, below 0 failed) and fit(mk,
// info, rep) places it on the support's part. 1 placed, 0 not, -1 failed.
template <class Info, class Rep, class... Handles, class Read, class ToParameter, class Fit>
int placeAtCoordinates(sDEObject* relation, const double* xyzw, const kind::RecordKind<Rep, Handles...>& record,
                       Read read, ToParameter toParameter, Fit fit)
{
    if (!xyzw || !areFinite(xyzw, 4))
        return 0;
    const DEMathKernel* mk = kernel();
    Rep* rep = kind::recordOf(record, relation);
    if (!mk || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    Info info{};
    if (!read(info))
        return 0;
    de::TemporaryPoint3 p(mk);
    if (G3_FAILS(p.get() != nullptr, "pt != 0") || G3_FAILS(mk->SetPointDoubleCoordinates3(xyzw, p.get()) >= 0, "status >= 0"))
        return -1;
    const int status = toParameter(*mk, p.get(), info, *rep);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    return fit(*mk, info, *rep);
}

// Where a step along the support starts: the output point's kernel value, the rep and the kernel,
// all set; or a null rep after a report (with the class's own texts for the point, its value and
// the rep) or without the kernel.
template <class Rep>
struct RunStart {
    sMKPoint3* current;
    Rep* rep;
    const DEMathKernel* mk;
};
struct RunTexts {
    const char* point;
    const char* current;
    const char* rep;
};

template <class Rep, class... Handles>
RunStart<Rep> runStart(sDEObject* relation, const kind::RecordKind<Rep, Handles...>& record, const RunTexts& texts)
{
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    if (DEFailsHere(point != nullptr, G3_SOURCE, __LINE__, texts.point))
        return {};
    sMKPoint3* current = nullptr;
    DEProcessMessage(point, de::id::get_kernel_handle, &current);
    Rep* rep = kind::recordOf(record, relation);
    if (DEFailsHere(current != nullptr, G3_SOURCE, __LINE__, texts.current)
        || DEFailsHere(rep != nullptr, G3_SOURCE, __LINE__, texts.rep))
        return {};
    const DEMathKernel* mk = kernel();
    return {current, mk ? rep : nullptr, mk};
}

// One animation step of a point running along its support: the unit, restart and animated
// checks, then run(length, turned) moves the point by that signed kernel length (the speed in
// cm/s as lengths per second, negated while reversing) and answers 1 moved or -1 failed, setting
// turned when it stopped at an end. A moved point stamps the time, turns back when it reached an
// end and schedules the relation; a failed step changes nothing in the record. A template, so
// that its assertions name the calling file.
template <class Run>
int animationStep(sDEObject* relation, void* data, Run run)
{
    auto* ad = static_cast<DEAnimationData*>(data);
    if (G3_FAILS(ad != nullptr, "ad!=0"))
        return -1;
    if (G3_FAILS(ad->animationSpeedUnit == DE_ANIMATION_SPEED_UNIT_CM_PER_SEC,
                 "ad->animationSpeedUnit==DE_ANIMATION_SPEED_UNIT_CM_PER_SEC"))
        return 0;
    const double now = DEGetTimeInMS();
    if (ad->restart) {
        ad->restart = false;
        ad->lastStepTime = now;
        return 1;
    }
    if (!ad->animated || ad->speed == 0)
        return 1;
    const double speed = ad->reverse ? -ad->speed : ad->speed;
    bool turned = false;
    if (run((now - ad->lastStepTime) * speed / 1000.0, turned) != 1)
        return -1;
    ad->lastStepTime = now;
    if (turned)
        ad->reverse = !ad->reverse;
    DEScheduleOperate(relation);
    return 1;
}

} // namespace g3::free_point

#endif
