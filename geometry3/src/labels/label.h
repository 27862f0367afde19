// What the module's label classes share. A label is a relation of the engine's `label` class: the
// labelled object in in_object, its text in label_text. A label on a point, a vector or a mark
// computes its anchor from the object each time it is asked; a label on a curve or surface keeps
// kernel handles in its rep (created with the rep, destroyed with it) that place the anchor on the
// object, so that it slides with the object. The two classes of a pair (a line and a subline, ...)
// share one proc and one rep layout; the proc reaches the rep through the object's own class.
#ifndef KX3DE_GEOMETRY3_LABEL_H
#define KX3DE_GEOMETRY3_LABEL_H

#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"
#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <string>
#include <type_traits>

namespace g3::label {

// Registers the class on `label`, keeping the label class's proc in baseProc.
bool registerOnLabel(int classId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc, const char* source,
                     int line);

template <class Rep>
Rep* repOf(sDEObject* label)
{
    return static_cast<Rep*>(DEGetRep(label, DEGetClass(label)));
}

// The labelled object, dereferenced, of the class (0 for any).
sDEObject* objectOf(sDEObject* label, int classId = 0);
bool isDefined(sDEObject* label);

// The homogeneous point made affine into xyzw (w = 1): false at infinity (w 0 or below 2^-40 in
// magnitude).
bool makeAffine(double* xyzw);
// The anchor of a kernel point: 1 with the affine point, 0 without the point, at infinity or when
// the kernel cannot read it.
int anchorAt(const DEMathKernel& mk, const sMKPoint3* point, double* anchor);

// The kernel, or null after a report against source.
const DEMathKernel* kernel(const char* source, int line);

// A label that computes its anchor from its object each time: anchor(label, xyzw) answers
// get_label_anchor once the record is there; a pick changes nothing (1); create_rep clears the
// rep's one word when clearsWord. Everything else goes to the label class. Failed preconditions
// are reported against source.
struct Fixed {
    int (*anchor)(sDEObject* label, double* xyzw);
    bool clearsWord;
    const char* source;
};
int dispatch(const Fixed& f, DEMessageProc baseProc, sDEObject* label, int messageId, void* data);

// The anchor of a label on a mark: -1 without the mark; otherwise Anchor, given the mark's answer
// to its record message and the record, writes the point and answers, made affine (w = 1) once it
// answers 1.
template <class Info, int InfoMessage, int (*Anchor)(int status, const Info& info, double* xyz)>
int anchorOnMark(sDEObject* label, double* xyzw)
{
    sDEObject* mark = objectOf(label, de::id::geometric_object);
    if (!mark)
        return -1;
    Info info{};
    int answer = Anchor(DEProcessMessage(mark, InfoMessage, &info), info, xyzw);
    if (answer == 1)
        xyzw[3] = 1;
    return answer;
}

// The parts of a label with kernel handles that differ from class to class; everything else it
// answers alike (slidingLabelMessage).
template <class Rep>
struct Sliding {
    // The rep's handles, made (false after a report) and released.
    bool (*create)(const DEMathKernel& mk, Rep& rep);
    void (*destroy)(const DEMathKernel& mk, Rep& rep);
    // operate: the label class's answer once the anchor is computed; below 1 when it stopped
    // short of it.
    int (*operate)(sDEObject* label, void* data);
    // Reads an element of the class's own: 1, 0 refused, -1 failed; notOwn for another element.
    int (*parse)(const DEMathKernel& mk, Rep& rep, const DEElement& element);
    // Writes the class's elements: false on a failure.
    bool (*serialize)(const DEMathKernel& mk, sDEObject* label, Rep& rep, sDETreeRep* parent);
    // set_label_anchor_from_pick once the pick vector is there and carries a ray.
    int (*place)(sDEObject* label, const DEPickVector* pv);
    // Whether the elements are written also while the label is not defined.
    bool writesUndefined;
    // The class's file, which failed preconditions are reported against.
    const char* source;
};
constexpr int notOwn = -2;

// create_rep, destroy_rep, operate, parse_element, serialize_elements, get_label_anchor and
// set_label_anchor_from_pick of a label with kernel handles; other messages go to the label
// class.
template <class Rep>
int dispatch(const Sliding<Rep>& s, DEMessageProc baseProc, sDEObject* label, int messageId, void* data)
{
    auto fails = [&s](bool condition, int line, const char* text) {
        return DEFailsHere(condition ? 1 : 0, s.source, line, text) != 0;
    };
    Rep* rep = repOf<Rep>(label);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    switch (messageId) {
    case de::id::create_rep:
        if (fails(rep != nullptr, __LINE__, "rep != 0") || fails(mk != nullptr, __LINE__, "mk != 0"))
            return -1;
        *rep = {};
        return s.create(*mk, *rep) ? baseProc(label, messageId, data) : -1;
    case de::id::destroy_rep:
        if (rep && mk) {
            s.destroy(*mk, *rep);
            *rep = {};
        }
        return baseProc(label, messageId, data);
    case de::id::operate: {
        // The label class sets the label's defined bit once the anchor is computed; an operate
        // that stops short of it leaves the label undefined.
        const int answer = s.operate(label, data);
        if (answer < 1)
            DESetObjectStateBits(label, DE_STATE_DEFINED, 0);
        return answer;
    }
    case de::id::parse_element: {
        auto* element = static_cast<DEElement*>(data);
        if (fails(element != nullptr, __LINE__, "element != 0"))
            return -1;
        if (fails(rep != nullptr, __LINE__, "rep != 0") || fails(mk != nullptr, __LINE__, "mk != 0"))
            return -1;
        int answer = s.parse(*mk, *rep, *element);
        return answer == notOwn ? baseProc(label, messageId, data) : answer;
    }
    case de::id::serialize_elements: {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (fails(parent != nullptr, __LINE__, "value != 0") || fails(rep != nullptr, __LINE__, "rep != 0")
            || fails(mk != nullptr, __LINE__, "mk != 0"))
            return -1;
        if ((s.writesUndefined || isDefined(label)) && !s.serialize(*mk, label, *rep, parent))
            return -1;
        return baseProc(label, messageId, data);
    }
    case de::id::get_label_anchor:
        if (fails(data != nullptr, __LINE__, "labelAnchor != 0") || fails(rep != nullptr, __LINE__, "rep != 0")
            || fails(mk != nullptr, __LINE__, "mk != 0"))
            return -1;
        return anchorAt(*mk, rep->labelPos, static_cast<double*>(data));
    case de::id::set_label_anchor_from_pick: {
        auto* pv = static_cast<const DEPickVector*>(data);
        if (fails(pv != nullptr, __LINE__, "pv != 0"))
            return -1;
        return pv->hasRay ? s.place(label, pv) : 0;
    }
    default:
        return baseProc(label, messageId, data);
    }
}

template <const auto& Record, DEMessageProc& BaseProc>
int dispatchOf(sDEObject* label, int messageId, void* data)
{
    return dispatch(Record, BaseProc, label, messageId, data);
}

// The proc of `label`, the base every label class is registered on.
inline DEMessageProc baseProc = nullptr;

// Registers a class of the record's family with its dispatch behind the barrier.
template <const auto& Record>
bool registerOnLabel(int classId, int repBytes, int line)
{
    return registerOnLabel(classId, repBytes, de::messageProc<dispatchOf<Record, baseProc>>, baseProc, Record.source,
                           line);
}

// set_label_anchor_from_pick of a label that places itself by the pick (above 0 placed): a placed
// label is scheduled to operate (1); otherwise nothing else changes (0).
template <int (*Place)(sDEObject* label, const DEPickVector* pv)>
int scheduledWhenPlaced(sDEObject* label, const DEPickVector* pv)
{
    if (Place(label, pv) <= 0)
        return 0;
    DEScheduleOperate(label);
    return 1;
}

// How a label slides on a curve of two classes (the whole curve and a part of it): the record the
// curve answers, and the kernel steps that pick the parameter and move it into the drawn part.
template <class RepT, class InfoT>
struct OnCurve {
    using Rep = RepT;
    using Info = InfoT;
    int wholeClass;
    int partClass;
    int infoMessage;
    // False for a curve no label can be placed on.
    bool (*placeable)(const InfoT& info);
    int (*pick)(const DEMathKernel& mk, const InfoT& info, sMKPickingRay* ray, RepT& rep);
    int (*project)(const DEMathKernel& mk, const InfoT& info, RepT& rep);
    // What follows a projection that did not fail, given its answer.
    int (*projected)(const DEMathKernel& mk, const InfoT& info, RepT& rep, int status);
    // The class's file, which failed preconditions are reported against.
    const char* source;
};

// The OnCurve steps of a curve every label can be placed on, and whose projection ends the placing.
template <class Info>
bool everyCurve(const Info&)
{
    return true;
}

template <class Rep, class Info>
int asProjected(const DEMathKernel&, const Info&, Rep&, int status)
{
    return status;
}

// Places a label on its curve by the pick: 1 placed, 0 not placed, -1 failed.
template <const auto& Curve>
int placeOnCurve(sDEObject* label, const DEPickVector* pv)
{
    auto fails = [](bool condition, int line, const char* text) {
        return DEFailsHere(condition ? 1 : 0, Curve.source, line, text) != 0;
    };
    sMKPickingRay ray = de::pickingRay(pv);
    sDEObject* object = objectOf(label);
    if (!object)
        return 0;
    if (DEIsA(object, Curve.wholeClass) <= 0 && DEIsA(object, Curve.partClass) <= 0)
        return -1;
    using Record = std::remove_cvref_t<decltype(Curve)>;
    auto* rep = repOf<typename Record::Rep>(label);
    const DEMathKernel* mk = kernel(Curve.source, __LINE__);
    typename Record::Info info{};
    if (fails(rep != nullptr, __LINE__, "rep != 0") || !mk
        || fails(DEProcessMessage(object, Curve.infoMessage, &info) >= 0, __LINE__, "status >= 0"))
        return -1;
    if (!Curve.placeable(info))
        return 0;
    int status = Curve.pick(*mk, info, &ray, *rep);
    if (fails(status >= 0, __LINE__, "status >= 0"))
        return -1;
    if (status == 0 || !info.subset)
        return status;
    status = Curve.project(*mk, info, *rep);
    if (fails(status >= 0, __LINE__, "status >= 0"))
        return -1;
    return Curve.projected(*mk, info, *rep, status);
}

// set_label_anchor_from_pick of a label placed with its rep and the kernel on its object: -1
// when one of them is missing (after a report for the rep), else what place answers.
template <class Rep, int (*Place)(const DEMathKernel& mk, Rep& rep, sDEObject* object, sDEObject* label,
                                  const DEPickVector* pv)>
int placedOnObject(sDEObject* label, const DEPickVector* pv)
{
    Rep* rep = repOf<Rep>(label);
    const DEMathKernel* mk = kernel(G3_SOURCE, __LINE__);
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sDEObject* object = objectOf(label, de::id::geometric_object);
    if (!object)
        return -1;
    return Place(*mk, *rep, object, label, pv);
}

// Writes a kernel parameter's text as an element: true when written; false when the kernel or
// the tree failed (after a report "ve != 0" for the tree).
template <class Handle>
bool writeParameter(const DEMathKernel& mk, int (*DEMathKernel::*serialize)(const Handle*, sMKOutStream*),
                    const Handle* handle, sDETreeRep* parent, int elementId, const char* source, int line)
{
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if ((mk.*serialize)(handle, &stream) < 0)
        return false;
    sDETreeRep* element = DECreateTreeRep(elementId, text.c_str());
    if (DEFailsHere(element != nullptr, source, line, "ve != 0"))
        return false;
    DEInsertTreeRepChild(parent, element);
    return true;
}

// Reads a kernel parameter from an element's text: 1 read, 0 refused (the parameter unchanged).
template <class Handle>
int readParameter(const DEMathKernel& mk, int (*DEMathKernel::*parse)(Handle*, const wchar_t*, const wchar_t**),
                  Handle* handle, const wchar_t* text)
{
    return handle && text && (mk.*parse)(handle, text, nullptr) >= 0 ? 1 : 0;
}

// A label that keeps its place as one kernel parameter on its object (a line, a quadric): the
// parameter and the anchor point it gives are made and released with the rep, and the parameter
// is read and written as the label_anchor element. The kind's kernel entries fill in the rest.
template <class Parameter>
struct ParameterRep {
    Parameter* labelPrm;
    sMKPoint3* labelPos;
};

template <class Parameter, Parameter* (*DEMathKernel::*Create)(), int (*DEMathKernel::*Destroy)(Parameter*),
          int (*DEMathKernel::*Parse)(Parameter*, const wchar_t*, const wchar_t**),
          int (*DEMathKernel::*Serialize)(const Parameter*, sMKOutStream*)>
struct OneParameter {
    using Rep = ParameterRep<Parameter>;

    static bool create(const DEMathKernel& mk, Rep& rep)
    {
        rep.labelPos = mk.CreatePoint3();
        if (G3_FAILS(rep.labelPos != nullptr, "rep->labelPos != 0"))
            return false;
        rep.labelPrm = (mk.*Create)();
        return !G3_FAILS(rep.labelPrm != nullptr, "rep->labelPrm != 0");
    }

    static void destroy(const DEMathKernel& mk, Rep& rep)
    {
        if (rep.labelPrm)
            (mk.*Destroy)(rep.labelPrm);
        if (rep.labelPos)
            mk.DestroyPoint3(rep.labelPos);
    }

    static int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
    {
        if (element.id != id::label_anchor)
            return notOwn;
        return readParameter(mk, Parse, rep.labelPrm, element.text);
    }

    static bool serialize(const DEMathKernel& mk, sDEObject*, Rep& rep, sDETreeRep* parent)
    {
        return !rep.labelPrm || writeParameter(mk, Serialize, rep.labelPrm, parent, id::label_anchor, G3_SOURCE, __LINE__);
    }
};

} // namespace g3::label

#endif
