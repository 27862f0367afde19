// What the polyhedron constructions share: the net of a polynet and its type, the publication of
// a computed net's type, and the points a polynet or polygon stands for when picked.
#ifndef KX3DE_GEOMETRY3_POLYNETS_H
#define KX3DE_GEOMETRY3_POLYNETS_H

#include "constructions/construction.h"

#include <functional>

namespace g3::polynet {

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

// Hands a new relation of the class, its new polynet as out_polynet and the inputs to the stream.
// 1, or -1 when an object could not be made.
int makeSolid(sDEObject* owner, int relationClass, std::initializer_list<kind::Input> inputs, sDEObjectStream* to);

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

} // namespace g3::polynet

#endif
