// What the sphere constructions share: the output's quadric record, written back marked as a
// sphere, the radius a pick or an input stands for, and incidence with the output of an
// equivalent relation.
#ifndef KX3DE_GEOMETRY3_SPHERES_H
#define KX3DE_GEOMETRY3_SPHERES_H

#include "constructions/construction.h"

namespace g3::construction {

// The output's quadric record, into a zero-filled record; false when get_quadric3_info answers
// below minimum.
bool readQuadric(sDEObject* out, int minimum, DEQuadric3Info& info);
// Marks the record a sphere and sends it back; the answer of set_quadric3_info.
int writeSphere(sDEObject* out, DEQuadric3Info& info);

// The relation controlling x when x is a quadric3 made by a relation of the class, or null.
sDEObject* equivalentRelation(sDEObject* x, int classId);

enum class Radius { none, value, length };
// What a pick stands for as a radius: a number of sound status and a value above 0, or a
// segment or vector of non-zero length.
Radius radiusPick(const DEMathKernel& mk, sDEObject* pick);
// Gives r the radius of the object: 0 for a segment whose ends coincide or a null vector, the
// length of another segment or vector, a copy of a sound number. False when it gives none.
bool radiusValue(const DEMathKernel& mk, sDEObject* object, sMKReal* r);
// The other end of a radius that is a segment drawn from the centre by segment_by_two_points3:
// 1 with end set, 0 when the radius is no such segment, -1 when one of its ends is missing.
int farEndOfRadius(sDEObject* centre, sDEObject* radius, sDEObject*& end);
// The field "desc" of a construction on a radius (in_radius): numberKey when the radius is a
// number, lengthKey otherwise, with the elements as stored; without the radius no text and 0.
int describeByRadius(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data, const wchar_t* numberKey,
                     const wchar_t* lengthKey, std::initializer_list<Element> args);

} // namespace g3::construction

#endif
