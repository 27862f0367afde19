// The vertex relations of a support that keeps its vertices in a point array: the ends of a
// segment or ray, the first, middle and last points of a circle arc. The index names an entry of
// the array; an index outside it never names a point.
#ifndef KX3DE_GEOMETRY3_ARRAY_VERTEX_H
#define KX3DE_GEOMETRY3_ARRAY_VERTEX_H

#include "sub-objects/sub-object.h"

namespace g3::sub_object {

struct PointArray {
    int n;
    sMKPoint3** points;
};

// The array of a support whose info record (asked with InfoMessage) holds it: the message's status.
template <class Info, int InfoMessage>
int readVertices(sDEObject* support, PointArray& array)
{
    Info info{};
    int status = DEProcessMessage(support, InfoMessage, &info);
    array = {info.nVertices, info.vertices};
    return status;
}

struct ArrayVertex {
    const Class& c;
    // The support's array: its info message's status (negative on failure) and the array.
    int (*read)(sDEObject* support, PointArray& array);
    // Picks and coordinates choose only among the first and the third entry (the ends of an arc).
    bool endsOnly;
    const wchar_t* typeKey;
};

bool computeArrayVertex(const ArrayVertex& v, const DEMathKernel& mk, sDEObject* support, const Rep& rep,
                        sDEObject* output);
int arrayVertexFromPick(const ArrayVertex& v, sDEObject* relation, const DEPickVector* pv);
int arrayVertexFromCoordinates(const ArrayVertex& v, sDEObject* relation, const double* xyzw);
// A point the support declares incident lies at this vertex when it equals the array's entry.
int arrayVertexIsIncidentTo(const ArrayVertex& v, sDEObject* relation, sDEObject* other);

// The behaviour of a vertex of the array v describes.
template <const ArrayVertex& V>
constexpr Behaviour arrayVertexBehaviour()
{
    return {.compute = [](const DEMathKernel& mk, sDEObject* support, const Rep& rep,
                          sDEObject* output) { return computeArrayVertex(V, mk, support, rep, output); },
            .setPositionFromPickVector = [](sDEObject* relation,
                                            const DEPickVector* pv) { return arrayVertexFromPick(V, relation, pv); },
            .setPositionFromCoordinates = [](sDEObject* relation,
                                             const double* xyzw) { return arrayVertexFromCoordinates(V, relation, xyzw); },
            .isIncidentTo = [](sDEObject* relation,
                               sDEObject* other) { return arrayVertexIsIncidentTo(V, relation, other); },
            .typeKey = V.typeKey};
}

} // namespace g3::sub_object

#endif
