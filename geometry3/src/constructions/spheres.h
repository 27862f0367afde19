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
// Whether two relations have the same object at the element (dereferenced): 1, 0, or -1 when
// either lacks it.
int sameInput(sDEObject* a, sDEObject* b, const Element& e);

enum class Radius { none, value, length };
// What a pick stands for as a radius: a number of sound status and a value above 0, or a
// segment or vector of non-zero length.
Radius radiusPick(const DEMathKernel& mk, sDEObject* pick);
// Gives r the radius of the object: 0 for a segment whose ends coincide or a null vector, the
// length of another segment or vector, a copy of a sound number. False when it gives none.
bool radiusValue(const DEMathKernel& mk, sDEObject* object, sMKReal* r);

} // namespace g3::construction

#endif
