/*
 * Carries object lists between the engine's sets and streams and standard containers. A query that
 * reports through a stream fills a local container by way of an adapter, and the container is then
 * returned. The page search combines two of these helpers: it lists the document's pages and tests
 * the views of each. Nothing is kept between calls.
 */
#include "helpers/engine-objects.h"

#include "de/de-streams.h"
#include "ids/ids.h"

namespace ui {

std::set<sDEObject*> objectsIn(sDEObjectSet* set)
{
    std::set<sDEObject*> objects;
    if (!set)
        return objects;
    DEObjectStreamToSet toObjects(objects);
    sDEObjectStream stream = toObjects.stream();
    DEGetObjectsInSet(set, &stream);
    return objects;
}

OwnedObjectSet objectSetOf(const std::set<sDEObject*>& objects)
{
    OwnedObjectSet set = newObjectSet();
    if (set)
        for (sDEObject* object : objects)
            DEInsertObjectInSet(set.get(), object);
    return set;
}

std::vector<sDEObject*> membersOfClass(sDEObject* owner, int classId, int* status)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    // An empty list alone does not tell a failed query from an owner without such members; the
    // answer does.
    const int answer = DEGetMembersMatchingClass(owner, classId, &stream);
    if (status)
        *status = answer;
    return members;
}

bool listsView(sDEObject* page, sDEObject* view)
{
    const int count = DEGetAttributeSize(page, id::views);
    for (int i = 0; i < count; ++i)
        if (DEGetAttributeElement(page, id::views, i) == view)
            return true;
    return false;
}

sDEObject* pageListingView(sDEObject* document, sDEObject* view)
{
    if (!view)
        return nullptr;
    for (sDEObject* page : membersOfClass(document, id::page))
        if (listsView(page, view))
            return page;
    return nullptr;
}

bool pointCoordinates(const DEMathKernel* mk, sDEObject* point, double xyzw[4])
{
    sMKPoint3* handle = nullptr;
    // The handle is tested besides the answer, so a successful reply that leaves it null also
    // counts as no coordinates.
    return mk && point && DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 && handle
        && mk->GetPointDoubleCoordinates3(handle, xyzw) >= 0;
}

void sendWorkspaceUpdate(sDEObject* document, bool repaint)
{
    DEWorkspaceUpdate update{repaint, false, 0, 0};
    DEProcessMessage(document, id::update_workspace_layout, &update);
}

} // namespace ui
