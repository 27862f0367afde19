// Pages and views copied as page layout, pasted into a document, and moved between pages.
#include "clipboard/clipboard-copies.h"

#include "helpers/document-sets.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/owned-tree.h"
#include "ids/ids.h"
#include "workspace/page-order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

namespace {

// Moves pages and views through the clipboard as a serialised tree, and views from page to page. A
// paste notes the document's pages, views and members before it parses the tree into the document,
// so that whatever is there afterwards and was not before counts as pasted. Pasted views that no
// page lists then go onto the target page, after which the pages are renumbered; if either step
// fails, the pasted members are destroyed. A move rewrites the pages' view lists first and
// positions the view last.
constexpr wchar_t kLayoutGridSize[] = L"app_settings/layout_grid_size";

// A size of zero or below gives an empty list, so a caller that must tell an error from an empty
// page tests the size itself.
std::vector<sDEObject*> viewsOf(sDEObject* page)
{
    std::vector<sDEObject*> views;
    const int count = DEGetAttributeSize(page, id::views);
    for (int i = 0; i < count; ++i)
        views.push_back(DEGetAttributeElement(page, id::views, i));
    return views;
}

std::set<sDEObject*> setOf(const std::vector<sDEObject*>& objects)
{
    return {objects.begin(), objects.end()};
}

// Left or top of a pasted view: at the pointer when there is one (a coordinate that is no number
// counts as one), pulled back into the page, else centred.
double placed(double at, double size, double pageSize)
{
    // NaN fails every comparison and would otherwise fall through to the centring below; as 0 it
    // lands on the page's left or top edge.
    if (std::isnan(at))
        at = 0.0;
    // On a page 21 wide, a view 5 wide at 18 would end at 23, so it is pulled back to 16. The
    // caller has already cut the size to the page's, so the result does not go below 0.
    if (at >= 0.0)
        return at + size > pageSize ? pageSize - size : at;
    return (pageSize - size) * 0.5;
}

DEViewValues pastedViewValues(sDEObject* view, const DEPageInfo& page, double x, double y)
{
    DEViewValues values{};
    if (DEProcessMessage(view, id::get_view_values, &values) > 0) {
        // The size is cut before the position is worked out, because placed() relies on a size no
        // larger than the page.
        values.width = std::min(values.width, page.width);
        values.height = std::min(values.height, page.height);
        values.x = placed(x, values.width, page.width);
        values.y = placed(y, values.height, page.height);
        return values;
    }
    // A view that reports no values gets a square half the page's shorter side, and x and y are
    // ignored: on a page of 21 by 29.7 it is 10.5 wide and high, at 5.25, 5.25.
    const double side = std::min(page.width, page.height);
    values.width = values.height = side * 0.5;
    values.x = values.y = side * 0.25;
    return values;
}

// Places the views that no page lists onto the page; the first placed view, or null.
std::optional<sDEObject*> placeOrphanViews(sDEObject* document, sDEObject* page, const DEPageInfo& info,
                                           const std::set<sDEObject*>& newViews, double x, double y)
{
    // The pasted pages are searched too, so a view that arrived together with its own page stays
    // there and only the unlisted ones remain.
    std::set<sDEObject*> orphans = newViews;
    for (sDEObject* other : membersOfClass(document, id::page)) {
        if (UI_FAILS(DEGetAttributeSize(other, id::views) >= 0, "nViews >= 0"))
            return std::nullopt;
        for (sDEObject* listed : viewsOf(other))
            orphans.erase(listed);
    }
    const int count = DEGetAttributeSize(page, id::views);
    if (UI_FAILS(count >= 0, "nViews >= 0")
        || UI_FAILS(count + int(orphans.size()) > 0, "(nViews + orphelinViews.size()) > 0"))
        return std::nullopt;
    // Cleared only after the checks above, then filled view by view below, so that the layout
    // selection ends up holding just the placed views.
    DEDocumentSetInfo clear{layoutSelectionSet, 0, nullptr, nullptr};
    DEProcessMessage(document, id::clear_document_set, &clear);
    std::vector<sDEObject*> placed;
    for (sDEObject* view : orphans) {
        if (DEGetObjectStateBits(view, DE_STATE_LEFT_OUT))
            continue;
        DEViewValues values = pastedViewValues(view, info, x, y);
        DEProcessMessage(view, id::set_view_values, &values);
        showPageLayerWhereNoneIsShown(view, info);
        DEDocumentSetInfo select{layoutSelectionSet, 1, &view, nullptr};
        DEProcessMessage(document, id::insert_in_document_set, &select);
        if (placed.empty())
            DESetAttribute(document, id::active_view, 1, &view);
        placed.push_back(view);
    }
    // An optional that holds null: nothing was placed, yet the paste goes on. Failure is nullopt
    // instead.
    if (placed.empty())
        return nullptr;
    // The placed views are added behind those the page already lists, and the list is written
    // once.
    std::vector<sDEObject*> views = viewsOf(page);
    views.insert(views.end(), placed.begin(), placed.end());
    DESetAttribute(page, id::views, int(views.size()), views.data());
    return placed.front();
}

// Numbers the pages from 1: the old ones up to the target, the new ones, the rest of the old. The
// first new page becomes the active one and goes to firstNew.
bool renumberPages(sDEObject* document, sDEObject* target, const std::vector<sDEObject*>& oldPages,
                   sDEObject*& firstNew)
{
    const std::set<sDEObject*> old = setOf(oldPages);
    std::vector<sDEObject*> added;
    for (sDEObject* page : membersOfClass(document, id::page))
        if (!old.contains(page))
            added.push_back(page);
    sortPagesByNumber(added);
    std::vector<sDEObject*> order;
    // With a null target, or one that is not among the old pages, the split stays at the end and
    // the new pages come last. Otherwise it moves just past the target: old pages A, B, C with
    // target B and new page N become A 1, B 2, N 3, C 4.
    auto split = target ? std::find(oldPages.begin(), oldPages.end(), target) : oldPages.end();
    if (split != oldPages.end())
        ++split;
    order.insert(order.end(), oldPages.begin(), split);
    order.insert(order.end(), added.begin(), added.end());
    order.insert(order.end(), split, oldPages.end());
    int number = 1;
    for (sDEObject* page : order) {
        // The whole record is read and written back with only its number changed, so that the
        // page's other values are kept.
        DEPageInfo info{};
        if (UI_FAILS(DEProcessMessage(page, id::get_page_info, &info) >= 0, "status >= 0"))
            return false;
        info.number = number++;
        if (UI_FAILS(DEProcessMessage(page, id::set_page_info, &info) >= 0, "status >= 0"))
            return false;
    }
    firstNew = added.empty() ? nullptr : added.front();
    if (firstNew)
        DESetAttribute(document, id::active_page, 1, &firstNew);
    return true;
}

} // namespace

bool showsLayer(sDEObject* view)
{
    // The size of the list is not enough: an element counts only when the lookup yields a layer
    // for it.
    for (int i = 0; i < DEGetAttributeSize(view, id::layers); ++i)
        if (DELookupAttributeElement(view, id::layers, i, 1, de::id::layer))
            return true;
    return false;
}

void showPageLayerWhereNoneIsShown(sDEObject* view, const DEPageInfo& page)
{
    if (!page.defaultLayer || showsLayer(view))
        return;
    sDEObject* layer = page.defaultLayer;
    DESetAttribute(view, id::layers, 1, &layer);
}

bool copyLayoutObjectsToClipboard(sDEObject* document, sDEObjectSet* objects, sDEObject* clipboard)
{
    if (UI_FAILS(document != nullptr, "owner!=0") || UI_FAILS(objects != nullptr, "set!=0")
        || UI_FAILS(clipboard != nullptr, "clipboard!=0"))
        return false;
    OwnedTree tree(DESerializeObjectMembers(document, objects));
    // A root without children means that nothing in the set was written; stopping here leaves the
    // clipboard's present content in place.
    if (!tree || !tree->child)
        return false;
    // Ownership is released because setTreeAsKind destroys the tree whether or not it succeeds.
    return setTreeAsKind(tree.release(), clipboard, DE_CLIPBOARD_LAYOUT);
}

bool pasteLayoutFromClipboard(sDEObject* document, sDEObject* page, sDEObject* clipboard, double x, double y)
{
    if (!document || !clipboard)
        return false;
    // Sorted here because renumberPages keeps the old pages in the order it receives them.
    std::vector<sDEObject*> oldPages = membersOfClass(document, id::page);
    sortPagesByNumber(oldPages);
    const std::set<sDEObject*> oldViews = setOf(membersOfClass(document, id::view));
    DEClipboardData data{DE_CLIPBOARD_LAYOUT, nullptr};
    if (DEProcessMessage(clipboard, id::get_clipboard_data, &data) != 1 || !data.mData)
        return false;
    sDETreeRep* tree = DEParseTreeRepFromString(data.mData, std::strlen(data.mData));
    if (!tree)
        return false;
    // Taken right before the clone, since this comparison is the only way the pasted members are
    // told from the others.
    const std::set<sDEObject*> before = setOf(membersOfClass(document, 0));
    const int status = DEParseAndCloneObjectElements(tree, document, nullptr);
    DEDestroyTreeRep(tree);
    // What the paste made goes again when it cannot be laid out, rather than stay in the document
    // where no page shows it.
    OwnedObjectSet made = newObjectSet();
    if (!made)
        return false;
    for (sDEObject* member : membersOfClass(document, 0))
        if (!before.contains(member))
            DEInsertObjectInSet(made.get(), member);
    auto fail = [&] {
        // Destroying one object can take others with it, and these leave the set, so membership is
        // tested again before each destruction.
        for (sDEObject* object : objectsIn(made.get()))
            if (DEIsObjectInSet(made.get(), object) > 0)
                DEDestroyObject(object);
        return false;
    };
    // Tested only now that the set is filled, so that members made before the clone failed are
    // removed as well.
    if (status < 0)
        return fail();
    std::set<sDEObject*> newViews;
    for (sDEObject* view : membersOfClass(document, id::view))
        if (!oldViews.contains(view))
            newViews.insert(view);
    DEPageInfo info{};
    if (page)
        DEProcessMessage(page, id::get_page_info, &info);
    sDEObject* scrollTo = nullptr;
    if (page) {
        std::optional<sDEObject*> first = placeOrphanViews(document, page, info, newViews, x, y);
        if (!first)
            return fail();
        scrollTo = *first;
    }
    sDEObject* firstNewPage = nullptr;
    if (!renumberPages(document, page, oldPages, firstNewPage))
        return fail();
    // A placed view takes precedence over the first new page as the place to scroll to.
    if (!scrollTo)
        scrollTo = firstNewPage;
    DEProcessMessage(document, id::queue_document_tasks, nullptr);
    sendWorkspaceUpdate(document, true);
    if (scrollTo)
        DEProcessMessage(document, id::scroll_to_layout_object, scrollTo);
    return true;
}

bool moveViewInPage(sDEObject* document, sDEObject* view, sDEObject* page, double x, double y, bool snap)
{
    if (!document || !view)
        return false;
    std::vector<sDEObject*> pages = membersOfClass(document, id::page);
    std::sort(pages.begin(), pages.end());
    bool layoutChanged = false;
    for (sDEObject* p : pages) {
        if (UI_FAILS(DEGetAttributeSize(p, id::views) >= 0, "nViews >= 0"))
            return false;
        std::vector<sDEObject*> kept;
        bool listed = false;
        for (sDEObject* v : viewsOf(p)) {
            if (v == view)
                listed = true;
            else
                kept.push_back(v);
        }
        // The view is taken out of the list and added at its end, so it appears once and last even
        // when the page listed it already.
        if (p == page) {
            kept.push_back(view);
            DESetAttribute(p, id::views, int(kept.size()), kept.data());
            continue;
        }
        if (!listed)
            continue;
        // A page that loses its last view has the attribute cleared instead of set to an empty
        // list.
        if (kept.empty())
            DEClearAttribute(p, id::views);
        else
            DESetAttribute(p, id::views, int(kept.size()), kept.data());
        // Set only when a page other than the target lost the view; it decides below whether the
        // workspace is told.
        layoutChanged = true;
    }
    DEViewValues values{};
    // The lists are already rewritten here, so a view without values still counts as moved, only
    // without a position.
    if (DEProcessMessage(view, id::get_view_values, &values) != 1) {
        if (layoutChanged)
            sendWorkspaceUpdate(document, page == nullptr);
        return true;
    }
    double left = x;
    double top = y;
    DEPageInfo info{};
    if (page && DEProcessMessage(page, id::get_page_info, &info) == 1) {
        // With a page 21 wide and a view 8 wide, an x of 15 becomes 13.
        left = std::max(left, 0.0);
        top = std::max(top, 0.0);
        if (values.width + left > info.width)
            left = info.width - values.width;
        if (values.height + top > info.height)
            top = info.height - values.height;
    }
    // Snapping follows the clamping and rounds down, so it cannot push the view past the right or
    // bottom edge: with a grid of 0.5, 13.3 becomes 13.0. A missing or non-positive grid size
    // leaves the position as it is, which also avoids dividing by zero.
    if (snap) {
        DESettingsDoubleData grid{kLayoutGridSize, 0.0};
        sDEObject* application = DEGetOwner(document);
        if (application && DEProcessMessage(application, id::get_settings_double_value, &grid) == 1 && grid.value > 0.0) {
            left = std::floor(left / grid.value) * grid.value;
            top = std::floor(top / grid.value) * grid.value;
        }
    }
    values.x = left;
    values.y = top;
    DEProcessMessage(view, id::set_view_values, &values);
    // When no other page lost the view, setting its values is enough; taking it off its page, or
    // moving it from another, needs the workspace update.
    if (page && !layoutChanged)
        return true;
    sendWorkspaceUpdate(document, page == nullptr);
    return true;
}

} // namespace ui
