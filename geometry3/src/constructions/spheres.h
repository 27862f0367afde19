// What the sphere constructions share: the output's quadric record, written back marked as a
// sphere and the radius a pick or an input stands for.
#ifndef KX3DE_GEOMETRY3_SPHERES_H
#define KX3DE_GEOMETRY3_SPHERES_H

#include "constructions/construction.h"

namespace g3::construction {

// The output's quadric record, into a zero-filled record; false when get_quadric3_info answers
// below minimum.
bool readQuadric(sDEObject* out, int minimum, DEQuadric3Info& info);
// Marks the record a sphere and sends it back; the answer of set_quadric3_info.
int writeSphere(sDEObject* out, DEQuadric3Info& info);

enum class Radius { none, value, length };
// What a pick stands for as a radius: a number of sound status and a value above 0, or a
// segment or vector of non-zero length.
Radius radiusPick(const DEMathKernel& mk, sDEObject* pick);
// The places of a centre (a point) and a radius among the picks from index from on, in either
// order, and what the radius pick stands for; false when a pick is neither or a second of its role.
bool centreAndRadius(const DEMathKernel& mk, const DEProcessConstructorInput* pci, int from, int& centre, int& radius,
                     Radius& kind);
// Gives r the radius of the object: 0 for a segment whose ends coincide or a null vector, the
// length of another segment or vector, a copy of a sound number. False when it gives none.
bool radiusValue(const DEMathKernel& mk, sDEObject* object, sMKReal* r);
// Hands the far end of a radius segment drawn from the centre (in_center, in_radius) to the
// stream: it lies on the output, in the plane input as well when inPlane and the segment lies in
// that plane. 0, or -1 when an input is missing.
int streamFarEndOfRadius(const Class& c, sDEObject* relation, void* data, bool inPlane);
// The field "desc" of a construction on a radius (in_radius): numberKey when the radius is a
// number, lengthKey otherwise, with the elements as stored; without the radius no text and 0.
int describeByRadius(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data, const wchar_t* numberKey,
                     const wchar_t* lengthKey, std::initializer_list<Element> args);

} // namespace g3::construction

#endif
