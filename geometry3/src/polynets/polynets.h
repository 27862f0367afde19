// What the polyhedron constructions share: the net of a polynet and its type, the publication of
// a computed net's type, and the points a polynet or polygon stands for when picked. A class
// states its behaviour in the record below, as a construction does, with what a polyhedron may add
// (roots beyond its inputs, a rep of its own); dispatch answers from it. What several classes
// answer alike (a description of the inputs in an order of their own, the roots of a solid built
// on a constructed base, what lies on a cut) is stated here once.
#ifndef KX3DE_GEOMETRY3_POLYNETS_H
#define KX3DE_GEOMETRY3_POLYNETS_H

#include "constructions/construction.h"
#include "ids/ids.h"

#include <functional>

namespace g3::polynet {

// The class record of a solid: its polynet in out_polynet, the inputs in their linking order.
constexpr construction::Class solidClass(int id, const char* source, std::initializer_list<construction::Input> inputs,
                                         const wchar_t* descriptionKey)
{
    return construction::classRecord(id, source, {id::out_polynet, id::polynet3}, inputs, descriptionKey);
}

// The class record of a cut of a closed convex polynet by the half-space of a plane on a point's
// side, and the inputs its description names as stored, whatever they are.
constexpr construction::Class cutClass(int id, const char* source, const wchar_t* descriptionKey)
{
    return solidClass(id, source, {{id::in_point, 1, id::point3}, {id::in_plane, 1, 0}, {id::in_polynet, 1, id::polynet3}},
                      descriptionKey);
}
constexpr construction::Element cutSource{id::in_polynet, 0, 0};
constexpr construction::Element cutPlane{id::in_plane, 0, 0};

struct Behaviour {
    construction::Behaviour construction;
    // get_translation_roots answered by the class, where its roots are more than a list of inputs.
    int (*translationRoots)(sDEObject* relation, void* data) = nullptr;
    // The messages of a class with a rep of its own: its state made, destroyed, copied, read and
    // written; each passes on to the base proc as the protocol says. parseElement reads the
    // class's own element only (any other goes to the base), serializeElements gets the parent
    // once it is there.
    int (*createRep)(sDEObject* relation, void* data) = nullptr;
    int (*destroyRep)(sDEObject* relation, void* data) = nullptr;
    int (*copyFrom)(sDEObject* relation, void* data) = nullptr;
    int element = 0;
    int (*parseElement)(sDEObject* relation, const DEElement& element) = nullptr;
    int (*serializeElements)(sDEObject* relation, sDETreeRep& parent) = nullptr;
    // In place of createRep, element, parseElement and serializeElements for a rep that is one
    // number.
    construction::Number number{};
};

int dispatch(const construction::Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation,
             int messageId, void* data);

// A tetrahedron, a box or another convex solid: a net closed around a convex volume.
inline bool isClosedConvex(int type)
{
    return type >= DE_POLYNET_TETRAHEDRON && type <= DE_POLYNET_CONVEX;
}

// The info record of a polynet when it answers above 0; false otherwise.
bool infoOf(sDEObject* polynet, DEPolynet3Info& info);
// The polynet's type when it answers its info above 0, else -1.
int typeOf(sDEObject* polynet);
// Tells the output the type the kernel gave its net, with no reference solid: the output's answer.
int publish(sDEObject* output, int type);

// The number of vertices of a polygon (a subplane of kind 3 to 5) when the kernel counts at least
// three, else -1.
int polygonVertexCount(const DEMathKernel& mk, const DESubplane3Info& info);
bool isPolygonKind(int type);

// A solid over a polygon (a subplane of kind 3 to 5): the kernel's answer of build for the polygon's
// vertices and whether the polygon is convex, into the output's net; the answer is published
// whatever it is. The solid is defined when the publication succeeds and the answer is one of
// definedTypes.
struct Base {
    const DESubplane3Info& polygon;
    std::initializer_list<int> definedTypes;
};
int solidOverPolygon(const DEMathKernel& mk, sDEObject* output, const Base& base,
                     const std::function<int(int n, const sMKPoint3* const* vertices, bool convex, sMKNet3* net)>& build);

// The part of a closed convex source on the point's side of the plane, closed by the cut face,
// into the output, published as a convex solid: 1 defined, 0 undefined.
int cutByHalfSpace(const DEMathKernel& mk, sDEObject* output, sDEObject* source, const sMKPlane3* plane,
                   const sMKPoint3* side);

// stream_incident_objects of a cut: what lies on both the source polynet and the plane.
int streamCutIncidentObjects(const construction::Class& c, sDEObject* relation, void* data);

// get_translation_roots of a solid built on a base: the roots of the relation that controls the
// base; 0 when the base is free, -1 without it.
int rootsOfBase(sDEObject* base, void* data);
// stream_incident_objects of a solid over a base polygon: the polygon and the objects on it, the
// polygon before them or after them as the class streams it. 0, -1 without the polygon or the stream.
int streamBaseAndItsObjects(const construction::Class& c, sDEObject* relation, void* data, bool baseFirst);

// The pick step of a solid over a polygon and one other object (its apex, its vector), picked in
// either order: one pick is a polygon or the other object; of two picks one passes isBase and
// the other isOther. The base goes to in_subplane before the other goes to otherAttribute.
struct BaseAndOther {
    int otherAttribute;
    // The class of the other input, as it lies on the solid.
    int otherKind;
    bool (*isOther)(sDEObject* pick);
    bool (*isPolygon)(sDEObject* pick);
    bool (*isBase)(sDEObject* pick);
    // The prompts after one pick (the other, the base) and after the second (the base came
    // first, the other did).
    const wchar_t* prompts[4];
};
int baseAndOtherStep(const construction::Class& c, const BaseAndOther& b, sDEObject* prototype, void* data);

// What can hold a solid by construction: another polynet.
int holdsPolynets(sDEObject* x);

// The rep of a class with one, or null after a report against the class's file.
template <class Rep>
Rep* repOf(const construction::Class& c, sDEObject* relation)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, c.id));
    return CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0") ? nullptr : rep;
}

// operate of a class with a number of state over a source polynet (in_polynet):
// compute(mk, output, number, source) answers as construction::operate's compute; -1 without the
// rep, undefined without the source.
template <class Compute>
int operateOnSource(const construction::Class& c, sDEObject* relation, void* data, Compute&& compute)
{
    return construction::operate(c, relation, data, construction::objectProc,
                                 [&](const DEMathKernel& mk, sDEObject* out) {
                                     const int* number = construction::numberOf(c, relation);
                                     if (!number)
                                         return -1;
                                     sDEObject* source = construction::input(relation, id::in_polynet, 0, id::polynet3);
                                     return source ? compute(mk, out, *number, source) : 0;
                                 });
}

// get_text_field of a class whose description names its inputs in an order of its own, as stored
// whatever they are.
template <const construction::Class& C, const construction::Element&... Args>
int describedBy(sDEObject* relation, void* data)
{
    return kind::answer(construction::describe(C, relation, data, C.descriptionKey, {Args...}), construction::objectProc,
                        relation, de::id::get_text_field, data);
}

// The behaviour of a solid over a polygon and one other input: held by the polynets that the base
// and the other lie on, picked in either order by baseAndOtherStep, described by the base and
// then the other as stored whatever they are.
template <const construction::Class& C, const BaseAndOther& P>
struct OverPolygon {
    static constexpr construction::Element onOutput[] = {{id::in_subplane, 0, id::subplane3},
                                                         {P.otherAttribute, 0, P.otherKind}};
    static constexpr construction::Element polygon{id::in_subplane, 0, 0};
    static constexpr construction::Element other{P.otherAttribute, 0, 0};
};

template <const construction::Class& C, const BaseAndOther& P>
constexpr Behaviour overPolygon(int (*operate)(sDEObject*, void*), int (*streamIncidentObjects)(sDEObject*, void*),
                                int (*translationRoots)(sDEObject*, void*))
{
    using O = OverPolygon<C, P>;
    return {.construction = {.operate = operate,
                             .canHold = holdsPolynets,
                             .onOutput = O::onOutput,
                             .streamIncidentObjects = streamIncidentObjects,
                             .processConstructorInput = construction::bound<baseAndOtherStep, C, P>,
                             .textField = describedBy<C, O::polygon, O::other>},
            .translationRoots = translationRoots};
}

} // namespace g3::polynet

#endif
