/*
 * Finds the document's active page, active view, layers and target net by reading attributes and
 * class members of mDocument, and runs the task passes for a document just read. The active page
 * and view come from stored attributes; when one is absent, the first committed candidate is
 * chosen and written back, so these getters can change the document. The view fallback and both
 * layer getters go through the active page.
 */
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-geometry-records.h"
#include "de/de-streams.h"

#include <vector>

namespace ui {

namespace {

bool isCommitted(sDEObject* object)
{
    return DEGetObjectStateBits(object, notCommittedBit) == 0;
}

// The three task passes over a new document's members: activity, links, operation.
struct QueueTasks {
    // Set to 1, 2 or 3 by queueDocumentTasks; with another value the pass visits the members and
    // does nothing.
    int mode;

    static int process(void* data, sDEObject* object)
    {
        if (!object)
            return 1;
        switch (static_cast<QueueTasks*>(data)->mode) {
        case 1:
            if (DECheckObjectStateBits(object, noActivityUpdateBit, 0) > 0)
                DEUpdatePrimitiveActivity(object);
            break;
        case 2:
            DEScheduleUpdateLinks(object);
            break;
        case 3:
            DEScheduleOperate(object);
            break;
        default:
            break;
        }
        return 1;
    }
};

} // namespace

sDEObject* Document::getActivePage()
{
    if (sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page))
        return page;
    for (sDEObject* page : membersOfClass(mDocument, id::page))
        if (isCommitted(page)) {
            // Storing the choice lets later calls return from the lookup above, so the page stays
            // the same even if the member order changes.
            DESetAttribute(mDocument, id::active_page, 1, &page);
            return page;
        }
    return nullptr;
}

sDEObject* Document::getActiveView()
{
    if (sDEObject* view = DELookupAttributeElement(mDocument, id::active_view, 0, 1, id::view))
        return view;
    sDEObject* page = getActivePage();
    if (!page)
        return nullptr;
    // Views are tried in the page's own order. With a null entry, an uncommitted view and a
    // committed one, the third is taken at i = 2.
    const int count = DEGetAttributeSize(page, id::views);
    for (int i = 0; i < count; ++i) {
        sDEObject* view = DEGetAttributeElement(page, id::views, i);
        if (!view || !isCommitted(view))
            continue;
        DESetAttribute(mDocument, id::active_view, 1, &view);
        // The owner hears of a view only when this fallback picks it; a view already stored is
        // returned without a message.
        if (mOwner)
            DEProcessMessage(mOwner, id::notify_layout_active_changed, nullptr);
        return view;
    }
    return nullptr;
}

sDEObject* Document::getVisibleLayer()
{
    sDEObject* page = getActivePage();
    DEPageInfo info{};
    return page && DEProcessMessage(page, id::get_page_info, &info) == 1 ? info.defaultLayer : nullptr;
}

sDEObject* Document::getHiddenLayer()
{
    sDEObject* page = getActivePage();
    DEPageInfo info{};
    return page && DEProcessMessage(page, id::get_page_info, &info) == 1 ? info.hiddenLayer : nullptr;
}

// The record may be filled even when the answer is false, as a page without a default layer also
// fails, so callers must test the result before using info.
bool Document::getViewPageInfo(sDEObject* view, DEPageInfo* info)
{
    sDEObject* page = pageListingView(mDocument, view);
    return page && DEProcessMessage(page, id::get_page_info, info) == 1 && info->defaultLayer;
}

// Candidates are the nets folded by a folding relation: the one selected when exactly one is, or
// the only one when none is selected.
sDEObject* Document::getTargetNet(int)
{
    std::vector<sDEObject*> candidates;
    std::vector<sDEObject*> selected;
    for (sDEObject* net : membersOfClass(mDocument, geometry::polynet3)) {
        DEPolynet3Info info{};
        if (DEProcessMessage(net, geometry::get_polynet3_info, &info) < 1 || info.type != DE_POLYNET_FOLDED)
            continue;
        candidates.push_back(net);
        if (DEGetObjectStateBits(net, selectedBit))
            selected.push_back(net);
    }
    // Two selected folded nets out of three give null: an ambiguous selection does not fall back
    // to the candidates.
    if (selected.size() == 1)
        return selected.front();
    if (selected.empty() && candidates.size() == 1)
        return candidates.front();
    return nullptr;
}

void Document::destroyHints()
{
    for (sDEObject* hint : mHints)
        DEDestroyObject(hint);
    // The pointers are dead after the loop, so the list is emptied at once.
    mHints.clear();
}

// A document read from a file comes here before its first step.
int Document::queueDocumentTasks(int, void*)
{
    showPageLayersInBareViews();
    // One full pass ends before the next begins, so no links are scheduled until the activity pass
    // has visited the members, and no operation until the links pass has.
    for (int mode = 1; mode <= 3; ++mode) {
        QueueTasks pass{mode};
        sDEObjectStream stream{QueueTasks::process, &pass};
        DEGetMembersMatchingClass(mDocument, 0, &stream);
    }
    return 0;
}

} // namespace ui
