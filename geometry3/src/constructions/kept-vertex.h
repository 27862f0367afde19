// What the figures placed on a plane about a centre through a vertex share (the regular polygon
// and the reference solid): the vertex is an input point or a position the relation keeps itself,
// as a position in the plane's coordinates and as the vector from the centre; the pick step takes
// a plane, a centre and a vertex on it; a drag turns and scales the figure about its centre so
// that the grabbed position follows the mouse. Each class keeps a KeptVertex in its rep and hands
// its own Class for the reports.
#ifndef KX3DE_GEOMETRY3_KEPT_VERTEX_H
#define KX3DE_GEOMETRY3_KEPT_VERTEX_H

#include "constructions/circles.h"
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "kinds/implicit-objects.h"

namespace g3::construction {

// The state bits of the objects an axis polygon's drag makes for itself, which do not hold a
// plane figure's vertex back.
constexpr int axisDragObjectBits = 0x700;

struct KeptVertex {
    sMKPlaneParameter3* pointPos;
    sMKVector3* pointVec;
};

// create_rep: both handles made; false after a report.
bool createKeptVertex(const Class& c, KeptVertex& kept);
// destroy_rep: both handles destroyed and cleared.
void destroyKeptVertex(KeptVertex& kept);

bool hasVertexInput(sDEObject* relation);

// The texts of a figure on a plane: without a vertex input, on a plane piece, on a plane.
struct OnPlaneDescriptions {
    const wchar_t* withoutVertex;
    const wchar_t* onPiece;
    const wchar_t* onPlane;
};
// get_text_field: "desc" names the plane, the centre and, when it is an input, the vertex.
Step describeOnPlane(const Class& c, sDEObject* relation, void* data, const OnPlaneDescriptions& keys);
// Translation roots: the vertex input, when there is one, and the centre.
int getOnPlaneTranslationRoots(const Class& c, sDEObject* relation, void* data);
// Incident objects: the vertex input; -1 when the relation keeps the vertex itself.
int streamOnPlaneIncidentObjects(const Class& c, sDEObject* relation, void* data);

// The vector from the centre to the point of the plane at the position: 1, 0 without centre or
// plane or when the kernel cannot, -1 without the kernel.
int getVector(const Class& c, sDEObject* relation, const sMKPlaneParameter3* position, sMKVector3* out);
// The position in the plane of centre + vector; answers as getVector.
int getPosition(const Class& c, sDEObject* relation, const sMKVector3* vector, sMKPlaneParameter3* out);
// The position of the plane the picking ray meets, not behind the eye nor too far ahead.
int getPositionFromPickVector(const Class& c, sDEObject* relation, const DEPickVector* pv, sMKPlaneParameter3* out);

// The vertex of operate: the input point, or the kept vertex made consistent with the centre and
// the plane and computed into the temporary point. Null when the figure is undefined.
sMKPoint3* vertexForOperate(const Class& c, const DEMathKernel& mk, sDEObject* relation, KeptVertex& kept,
                            sMKPlane3* plane, sMKPoint3* centre, sMKPoint3* temporary);

// operate of a figure whose rep holds its KeptVertex as `kept`: the rep asserted and the output's
// info read with the message (the figure undefined without it), then place(mk, rep, out, info,
// plane, centre, vertex) does the figure's kernel work with the vertex of operate.
template <const Class& C, class Rep, class Info, class Place>
int operateOnPlane(sDEObject* relation, void* data, int infoMessage, Place&& place)
{
    return operate(C, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        auto* rep = static_cast<Rep*>(DEGetRep(relation, C.id));
        if (CONSTRUCTION_FAILS(C, rep != nullptr, "rep != 0"))
            return -1;
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center));
        Info info{};
        if (DEProcessMessage(out, infoMessage, &info) < 0)
            return 0;
        TemporaryPoint3 keptVertex(&mk);
        sMKPoint3* vertex = vertexForOperate(C, mk, relation, rep->kept, plane, centre, keptVertex.get());
        return vertex ? place(mk, *rep, out, info, plane, centre, vertex) : 0;
    });
}

// parse_element of `vertex_position`: 1 read, 0 unreadable; any other element to the base.
Step parseVertexPosition(const Class& c, KeptVertex& kept, void* data);
// Appends the element `vertex_position` when there is no vertex input; false after a failure.
bool serializeVertexPosition(const Class& c, sDEObject* relation, const KeptVertex& kept, void* data);

// The drag state: the grabbed position and its vector from the centre, the plane's unit normal,
// the kept vertex vector in the frame {grabbed vector, normal x grabbed vector}, and for a solid
// the vertex picked and how its pick is turned into one on the plane.
struct PlaneDrag {
    sMKPlaneParameter3* draggedPos;
    sMKVector3* draggedVec;
    double n[3];
    double a;
    double b;
    int face;
    int vertex;
    int mode;
};

// The guard of every drag message: 1 when there is no vertex input or it is a free point on which
// neither the centre nor the plane depends; 0 otherwise, -1 failed.
int vertexMayMove(sDEObject* relation);
// The unit normal of the input plane; false when there is none.
bool unitNormal(const DEMathKernel& mk, sDEObject* relation, double n[3]);

// What a construction placed on a plane by a kept vertex answers besides its kernel work: its rep
// (the kept vertex, read and written with the document), the vertex's drags, the roots, the
// text field that names the plane, the drag within the plane and the incident objects.
struct OnPlane {
    OnPlaneDescriptions descriptions;
    PlaneStepPrompts prompts;
    Step (*createRep)(sDEObject* relation, void* data);
    KeptVertex* (*kept)(sDEObject* relation);
    Step (*parseElement)(sDEObject* relation, void* data);
    int (*serializeElements)(sDEObject* relation, int messageId, void* data);
    // The press of a drag: 1 when the pick vector grabs the figure, with the face and the vertex
    // grabbed where the figure has faces; 0 when it grabs nothing, -1 failed.
    int (*grab)(sDEObject* relation, const DEMathKernel& mk, const DEPickVector* pv, int& face, int& vertex);
    // For a figure that stands off the plane: the pick vector of the grabbed vertex turned into
    // one on the plane, at the press and while following; 1 with onPlane filled, 0 when it
    // cannot be, -1 failed. Null for a figure in the plane, which is grabbed where it is picked.
    int (*pickOnPlane)(sDEObject* relation, PlaneDrag& state, const DEPickVector* pv, DEPickVector& onPlane,
                       bool following);
};

// The pick step after its opening: a plane, a centre and a vertex on it, the record's prompts set.
// With the third pick the relation of the class and its output are made (made holds them, for the
// caller to give the new rep the tool's settings) and handed to the construction stream; when the
// current pick is a point of the plane that the relation takes over (an implicit vertex) its kept
// vertex takes the event's pick and the tool keeps no point. -1 failed, 0 refused, 1 more picks
// needed, 2 made.
int onPlaneStep(const Class& c, const OnPlane& o, DEProcessConstructorInput* pci, kind::Made& made);

// The kept vertex of a class whose rep holds it as `kept`; null without the rep.
template <const Class& C, class Rep>
KeptVertex* keptIn(sDEObject* relation)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, C.id));
    return rep ? &rep->kept : nullptr;
}

Answer onPlaneMessages(const Class& c, const OnPlane& o, DEMessageProc baseProc, sDEObject* relation, int messageId,
                       void* data);

template <const Class& C, const OnPlane& O>
Answer onPlaneOwn(sDEObject* relation, int messageId, void* data)
{
    return onPlaneMessages(C, O, objectProc, relation, messageId, data);
}

template <const Class& C, const OnPlane& O>
constexpr Behaviour onPlane(int (*operate)(sDEObject*, void*), int (*isIncidentTo)(sDEObject*, void*),
                            int (*processConstructorInput)(sDEObject*, void*))
{
    return {.operate = operate,
            .isIncidentTo = isIncidentTo,
            .streamIncidentObjects = bound<streamOnPlaneIncidentObjects, C>,
            .processConstructorInput = processConstructorInput,
            .translationConstraint = withinInputPlane,
            .own = onPlaneOwn<C, O>};
}

} // namespace g3::construction

#endif
