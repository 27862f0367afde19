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

struct ArrayVertex {
    const Class& c;
    // The support's array: its info message's status (negative on failure) and the array.
    int (*read)(sDEObject* support, PointArray& array);
    // Picks and coordinates choose only among the first and the third entry (the ends of an arc).
    bool endsOnly;
    const wchar_t* typeKey;
};

int arrayVertexMessage(const ArrayVertex& v, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

} // namespace g3::sub_object

#endif
