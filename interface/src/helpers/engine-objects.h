// Small helpers over engine handles that the library's operations share: owned object sets, the
// objects of a set or of an owner in a fixed order, class tests and a point's coordinates.
#ifndef KX3DE_INTERFACE_ENGINE_OBJECTS_H
#define KX3DE_INTERFACE_ENGINE_OBJECTS_H

#include "de/de.h"

#include <memory>
#include <set>
#include <vector>

namespace ui {

struct ObjectSetDeleter {
    void operator()(sDEObjectSet* set) const { DEDestroyObjectSet(set); }
};
using OwnedObjectSet = std::unique_ptr<sDEObjectSet, ObjectSetDeleter>;

inline OwnedObjectSet newObjectSet()
{
    return OwnedObjectSet(DECreateObjectSet());
}

inline bool isA(sDEObject* object, int classId)
{
    return object && DEIsA(object, classId) > 0;
}

// The set's objects ordered by handle value; none for a null set.
std::set<sDEObject*> objectsIn(sDEObjectSet* set);
// An engine set holding the objects; null when the engine made none.
OwnedObjectSet objectSetOf(const std::set<sDEObject*>& objects);
// The owner's members of a class (0: any), in the engine's order; status, when given, takes the
// engine's answer.
std::vector<sDEObject*> membersOfClass(sDEObject* owner, int classId, int* status = nullptr);
// The homogeneous coordinates of a point object through its kernel handle; false when it has none
// or the kernel does not answer.
bool pointCoordinates(const DEMathKernel* mk, sDEObject* point, double xyzw[4]);
// Asks the document's window to lay its workspace out again, repainting it when repaint is set.
void sendWorkspaceUpdate(sDEObject* document, bool repaint);
// Whether the page's views list the view.
bool listsView(sDEObject* page, sDEObject* view);
// The page of the document whose views list the view; null when none does.
sDEObject* pageListingView(sDEObject* document, sDEObject* view);

} // namespace ui

#endif
