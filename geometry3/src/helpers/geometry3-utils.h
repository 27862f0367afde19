// Helpers that the object kinds, the constructions, the measures and the labels share: the kernel
// handle or info record of an object of a given kind, the plane an object lies on, the drag
// constraint along a line or within a plane, and small tests on relations and picks. The handles
// they hand out stay the objects' own.
#ifndef KX3DE_GEOMETRY3_GEOMETRY3_UTILS_H
#define KX3DE_GEOMETRY3_GEOMETRY3_UTILS_H

#include "de/de-geometry-records.h"

namespace de {

// The kernel value of a defined object of the kind; null otherwise. getMKLine3 refuses a segment
// of two equal ends and a null vector, whose lines mean nothing.
sMKPoint3* getMKPoint3(sDEObject* object);
sMKLine3* getMKLine3(sDEObject* object);
sMKConic3* getMKConic3(sDEObject* object);
sMKPlane3* getMKPlane3(sDEObject* object);

// The info record of a defined line-like, plane-like or polynet object, into a record the caller
// has zeroed.
bool getSubline3Info(sDEObject* object, DESubline3Info* info);
bool getSubplane3Info(sDEObject* object, DESubplane3Info* info);
bool getPolynet3Info(sDEObject* object, DEPolynet3Info* info);
// A polynet folded by a folding relation: its net, the relation's folding context and the relation.
bool getPolynet3FoldingInfo(sDEObject* object, DEPolynet3FoldingInfo* info);

bool isFreePointRelation(sDEObject* object);
// The ray the kernel picks with: the pick's origin and direction (it points into them), at the
// module's picking distance and parameter.
sMKPickingRay pickingRay(const double* origin, const double* direction);
sMKPickingRay pickingRay(const DEPickVector* pv);
// The first plane among the object's owner's members that the object lies on, or null.
sDEObject* getSupportPlane(sDEObject* object);
// Typed coordinates beyond this bound are refused; always true.
bool getEditCoordinatesThresholdValue(sDEObject* object, double* threshold);
// True when the current pick of the step stands for an object the pick made, not the one it hit.
bool isPickedObjectImplicit(DEProcessConstructorInput* pci);

// An orthonormal frame whose first row is d's direction (the identity for a d too short to have
// one): the rows of a Householder reflection, oriented so that the frame is right-handed.
void reflectionFrame(const double* d, double h[3][3]);

// Drag constraints of a point on the object: along the line, along the plane's normal, or within
// the plane. The constraining object is other when the object is a bounded part of its line or
// plane, else null.
bool getLineTranslationConstraint(sDEObject* line, sDEObject* other, DEQueryFreeTranslate* q);
bool getNormalToPlaneTranslationConstraint(sDEObject* plane, DEQueryFreeTranslate* q);
bool getPlaneTranslationConstraint(sDEObject* plane, sDEObject* other, DEQueryFreeTranslate* q);
// Within the plane of a whole conic (a conic3, whatever its defined bit), constrained by other.
bool getConicTranslationConstraint(sDEObject* conic, sDEObject* other, DEQueryFreeTranslate* q);

// A measure made for a one-pick step: the relation of the class with the first pick as in_object
// and a new number as out_real, both handed to the step's created stream, then its label as
// instanciateRealLabel makes it, anchored on the pick.
bool instanciateMeasureRelation(DEProcessConstructorInput* pci, int measureClass, int textMemberId);
// The label that shows a measure's number in the 3D view under the step's pointer: the measure is
// linked and operated, then a label relation (of the anchor's label class, or a default label
// placed at the pointer without an anchor) and its text are made in the owner, handed to the
// created stream and given the text of the string key of that id (the owner's, else its owners'),
// or the number's live value. False when the view is no 3D view or a step fails; what was handed
// over stays the tool's.
bool instanciateRealLabel(DEProcessConstructorInput* pci, sDEObject* relation, sDEObject* number, sDEObject* anchor,
                          int textMemberId);

} // namespace de

#endif
