// The workspace of a document: its pages in a grid (one column, one row or two columns), or the one
// page or view to fit alone; the display scale that fits it into the window; and the scroll origin
// that centres what is shown when it is smaller than the window. A layout is made afresh on every
// request, and the box tree belongs to whoever asked.
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"
#include "helpers/document-sets.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "layout/layout-boxes.h"
#include "workspace/page-order.h"

#include "de/de-streams.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

namespace {

enum LayoutFlags { fitWidth = 0x1, fitHeight = 0x2, showAlone = 0x4, oneRow = 0x8, twoColumns = 0x10 };

struct Size {
    double width = 0.0;
    double height = 0.0;
};

std::optional<Size> viewSize(sDEObject* view)
{
    DEViewInfo info{};
    if (UI_FAILS(DEProcessMessage(view, id::get_view_info, &info) >= 0, "status >= 0"))
        return std::nullopt;
    return Size{info.values.width, info.values.height};
}

std::optional<Size> pageSize(sDEObject* page)
{
    DEPageInfo info{};
    if (UI_FAILS(DEProcessMessage(page, id::get_page_info, &info) >= 0, "status >= 0"))
        return std::nullopt;
    return Size{info.width, info.height};
}

// The pages of the grid, each with its size, and the widths of its columns and heights of its
// rows.
struct Grid {
    std::vector<sDEObject*> pages;
    std::vector<Size> sizes;
    std::vector<double> columnWidths;
    std::vector<double> rowHeights;
    int columns = 0;
    int rows = 0;

    Size total() const
    {
        Size t;
        for (double w : columnWidths)
            t.width += w;
        for (double h : rowHeights)
            t.height += h;
        return t;
    }
};

bool fillGrid(sDEObject* document, int flags, Grid& grid)
{
    int status = 0;
    grid.pages = membersOfClass(document, id::page, &status);
    if (UI_FAILS(status >= 0, "status >= 0"))
        return false;
    sortPagesByNumber(grid.pages);
    const int n = int(grid.pages.size());
    grid.rows = (flags & oneRow) ? 1 : (flags & twoColumns) ? (n + 1) / 2 : n;
    grid.columns = grid.rows > 0 ? (n + grid.rows - 1) / grid.rows : 0;
    if (n == 0)
        return true;
    grid.columnWidths.assign(std::size_t(grid.columns), 0.0);
    grid.rowHeights.assign(std::size_t((n + grid.columns - 1) / grid.columns), 0.0);
    for (int i = 0; i < n; ++i) {
        std::optional<Size> size = pageSize(grid.pages[std::size_t(i)]);
        if (!size)
            return false;
        grid.sizes.push_back(*size);
        double& width = grid.columnWidths[std::size_t(i % grid.columns)];
        double& height = grid.rowHeights[std::size_t(i / grid.columns)];
        width = std::max(width, size->width);
        height = std::max(height, size->height);
    }
    return true;
}

// Each page centred in its cell; each page places its views under its box.
bool layOutPages(const Grid& grid, DEBoxHierarchy* root, double s, double m, double rx, double ry)
{
    DEBoxHierarchy* last = nullptr;
    double cx = m;
    double cy = m;
    int c = 0;
    int r = 0;
    for (std::size_t i = 0; i < grid.pages.size(); ++i) {
        const Size& page = grid.sizes[i];
        const double columnWidth = grid.columnWidths[std::size_t(c)];
        const double rowHeight = grid.rowHeights[std::size_t(r)];
        DEBoxHierarchy* box = createBox(rx * ((s * columnWidth - s * page.width) * 0.5 + cx),
                                        ry * ((s * rowHeight - s * page.height) * 0.5 + cy), s * page.width * rx,
                                        s * page.height * ry, grid.pages[i], root);
        if (UI_FAILS(box != nullptr, "pageBox!=0"))
            return false;
        DEElementsLayout elements{box, s * rx, s * ry};
        DEProcessMessage(grid.pages[i], id::get_elements_layout, &elements);
        linkChildBox(root, last, box);
        cx += s * columnWidth + m;
        if (++c == grid.columns) {
            cy += s * rowHeight + m;
            ++r;
            cx = m;
            c = 0;
        }
    }
    return true;
}

// What goes with a view: the view and the document's members that nothing but what goes uses, up
// its inputs: its transformations and lens, the crystal ball that turns it with the centre the ball
// turns about, a text view's history. A member another view or any other relation still uses
// stays, and so do the layers, which are their page's and which the objects on them name, and the
// objects a user sees: a view's centre is hidden.
std::vector<sDEObject*> neededOnlyBy(sDEObject* document, sDEObject* view)
{
    OwnedObjectSet inputs = newObjectSet();
    if (!inputs)
        return {};
    DEInsertObjectInSet(inputs.get(), view);
    DEExtendSetToInputs(inputs.get(), 1, document);
    std::vector<sDEObject*> candidates;
    for (sDEObject* object : objectsIn(inputs.get()))
        if (object != view && DEGetOwner(object) == document && !isA(object, de::id::layer)
            && (!isA(object, de::id::geometric_object) || DEGetObjectStateBits(object, hiddenBit)))
            candidates.push_back(object);
    std::set<sDEObject*> going{view};
    auto usedOnlyByWhatGoes = [&](sDEObject* object) {
        std::vector<sDEObject*> users;
        DEObjectStreamToVector toUsers(users);
        sDEObjectStream stream = toUsers.stream();
        // A relation's outputs use it; an input is used by the relations that take it.
        DEGetMatchingSubjects(object, DE_LINK_OUTPUT, 0, &stream);
        DEGetMatchingObservers(object, DE_LINK_INPUT, 0, &stream);
        return std::ranges::all_of(users, [&](sDEObject* user) { return going.contains(user); });
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (sDEObject* object : candidates)
            if (!going.contains(object) && usedOnlyByWhatGoes(object))
                grew = going.insert(object).second;
    }
    std::vector<sDEObject*> gone{view};
    for (sDEObject* object : candidates)
        if (going.contains(object))
            gone.push_back(object);
    return gone;
}

} // namespace

bool Document::getWorkspaceLayout(DEDocumentWorkspaceLayout* layout)
{
    DEDocumentWorkspaceLayout& L = *layout;
    const double m = L.margin;
    const double rx = L.xResolution;
    const double ry = L.yResolution;
    const int available[2] = {L.width, L.height};

    Size content;
    if (L.view || L.page) {
        std::optional<Size> size = L.view ? viewSize(L.view) : pageSize(L.page);
        if (!size)
            return false;
        content = *size;
    }

    const bool single = (L.flags & showAlone) && (L.view || L.page);
    Grid grid;
    Size total;
    if (single) {
        grid.columns = grid.rows = 1;
        total = content;
        if (!L.view) {
            grid.pages = {L.page};
            grid.sizes = {content};
            grid.columnWidths = {content.width};
            grid.rowHeights = {content.height};
        }
    } else {
        if (!fillGrid(mDocument, L.flags, grid))
            return false;
        total = grid.total();
    }
    if (total.width == 0.0 || total.height == 0.0)
        return false;

    // Fitting a dimension needs content to fit; with none that dimension sets no bound.
    if (L.flags & (fitWidth | fitHeight)) {
        double s = 1e10;
        if ((L.flags & fitWidth) && content.width > 0.0)
            s = std::min(s, (available[0] / rx - 2 * m) / content.width);
        if ((L.flags & fitHeight) && content.height > 0.0)
            s = std::min(s, (available[1] / ry - 2 * m) / content.height);
        L.zoom = s;
    }
    const double s = L.zoom;

    L.xOffset = 0;
    L.yOffset = 0;
    std::optional<int> width = truncatedToInt((s * total.width + (grid.columns + 1) * m) * rx);
    std::optional<int> height = truncatedToInt((s * total.height + (grid.rows + 1) * m) * ry);
    if (UI_FAILS(width && height, "size fits"))
        return false;
    L.width = *width;
    L.height = *height;

    DEBoxHierarchy* root = DECreateBoxHierarchy(0, 0, L.width, L.height, mDocument, nullptr);
    if (UI_FAILS(root != nullptr, "root != 0"))
        return false;
    L.boxes = root;
    if (single && L.view) {
        DEBoxHierarchy* box = createBox(rx * m, ry * m, s * content.width * rx, s * content.height * ry, L.view, root);
        if (UI_FAILS(box != nullptr, "viewBox!=0"))
            return false;
        root->child = box;
    } else if (!layOutPages(grid, root, s, m, rx, ry)) {
        return false;
    }

    int x = 0;
    int y = 0;
    int shown[2] = {L.width, L.height};
    DEBoxHierarchy* box = nullptr;
    if (sDEObject* object = L.view ? L.view : L.page; object && DEGetObjectBoxInHierarchy(root, object, &box, &x, &y)) {
        shown[0] = box->width;
        shown[1] = box->height;
    } else {
        x = 0;
        y = 0;
    }
    if (shown[0] < available[0])
        x -= (available[0] - shown[0]) / 2;
    if (shown[1] < available[1])
        y -= (available[1] - shown[1]) / 2;
    L.xOffset = x;
    L.yOffset = y;
    return true;
}

void Document::setActiveLayout(DEBoxHierarchy* box)
{
    for (; box; box = box->parent) {
        sDEObject* object = box->object;
        if (!object)
            continue;
        if (DEIsA(object, id::view) > 0 && object != getActiveView()) {
            DESetAttribute(mDocument, id::active_view, 1, &object);
            if (mOwner)
                DEProcessMessage(mOwner, id::notify_layout_active_changed, nullptr);
        } else if (DEIsA(object, id::page) > 0 && object != getActivePage()) {
            DESetAttribute(mDocument, id::active_page, 1, &object);
        }
    }
}

// The view goes, and with it the objects it alone needs (its lens, its crystal ball); drawn
// objects stay. Every page forgets it.
void Document::removeView(sDEObject* view)
{
    if (view)
        for (sDEObject* object : neededOnlyBy(mDocument, view))
            DEDestroyObject(object);
    for (sDEObject* page : membersOfClass(mDocument, id::page)) {
        const int count = DEGetAttributeSize(page, id::views);
        std::vector<sDEObject*> kept;
        for (int i = 0; i < count; ++i)
            if (sDEObject* v = DEGetAttributeElement(page, id::views, i))
                kept.push_back(v);
        if (int(kept.size()) < count)
            DESetAttribute(page, id::views, int(kept.size()), kept.data());
    }
}

// A view of another page may show this page's layers, a view dragged over from it: the layers
// leave its list as the page goes, and a view left with none shows its own page's default layer,
// since a view without a layer draws nothing.
void Document::forgetPageLayers(sDEObject* page)
{
    DEPageInfo going{};
    if (DEProcessMessage(page, id::get_page_info, &going) != 1)
        return;
    for (sDEObject* other : membersOfClass(mDocument, id::page)) {
        DEPageInfo own{};
        if (other == page || DEProcessMessage(other, id::get_page_info, &own) != 1 || !own.defaultLayer)
            continue;
        for (int i = 0, n = DEGetAttributeSize(other, id::views); i < n; ++i) {
            sDEObject* view = DEGetAttributeElement(other, id::views, i);
            const int count = view ? DEGetAttributeSize(view, id::layers) : 0;
            std::vector<sDEObject*> kept;
            for (int j = 0; j < count; ++j)
                if (sDEObject* layer = DEGetAttributeElement(view, id::layers, j))
                    if (layer != going.defaultLayer && layer != going.hiddenLayer)
                        kept.push_back(layer);
            if (int(kept.size()) == count)
                continue;
            if (kept.empty())
                kept.push_back(own.defaultLayer);
            DESetAttribute(view, id::layers, int(kept.size()), kept.data());
        }
    }
}

// A file saved while the deletion of a view destroyed its page's layer holds 3D views that show no
// layer and draw nothing: each shows its page's default layer again, made anew for a page that
// lost it, with a number no layer of the document has.
void Document::showPageLayersInBareViews()
{
    for (sDEObject* page : membersOfClass(mDocument, id::page)) {
        DEPageInfo info{};
        for (int i = 0; i < DEGetAttributeSize(page, id::views); ++i) {
            sDEObject* view = DELookupAttributeElement(page, id::views, i, 1, id::gview3);
            if (!view || showsLayer(view) || DEProcessMessage(page, id::get_page_info, &info) != 1)
                continue;
            if (!info.defaultLayer)
                info.defaultLayer = newDefaultLayer(page);
            showPageLayerWhereNoneIsShown(view, info);
        }
    }
}

sDEObject* Document::newDefaultLayer(sDEObject* page)
{
    int highest = 0;
    for (sDEObject* other : membersOfClass(mDocument, id::page))
        for (sDEObject* layer : membersOfClass(other, de::id::layer)) {
            int number = 0;
            if (DEProcessMessage(layer, de::id::get_int_value, &number) == 1)
                highest = std::max(highest, number);
        }
    sDEObject* layer = DECreateObject(de::id::layer, page, nullptr);
    if (!layer)
        return nullptr;
    DEAssignSpecificID(layer, DEGetStringIndex(L"default_layer", 1));
    const std::wstring number = std::to_wstring(highest + 1);
    DEElement value{de::id::value, number.c_str()};
    DEProcessMessage(layer, de::id::parse_element, &value);
    return layer;
}

void Document::removePage(sDEObject* page)
{
    if (!page)
        return;
    if (DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page) == page)
        DEClearAttribute(mDocument, id::active_page);
    forgetPageLayers(page);
    // Each round takes at least the first view out of the page's list.
    for (int count = DEGetAttributeSize(page, id::views); count > 0;) {
        removeView(DEGetAttributeElement(page, id::views, 0));
        const int left = DEGetAttributeSize(page, id::views);
        if (left >= count)
            break;
        count = left;
    }
    DEDestroyObject(page);
    // The window's layout still has a box for the page: it is laid out again before it draws.
    sendWorkspaceUpdate(mDocument, true);
}

bool Document::addPageFromTemplate(const std::wstring& path)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
    if (!tree)
        return false;
    sDEObject* temporary = DEParseObject(tree, DEGetOwner(mDocument), 0);
    DEDestroyTreeRep(tree);
    if (!temporary)
        return false;
    DEProcessMessage(temporary, id::queue_document_tasks, nullptr);
    DEProcessTasks(0);
    std::unique_ptr<sDEObjectSet, void (*)(sDEObjectSet*)> layout(DECreateObjectSet(), DEDestroyObjectSet);
    if (!layout) {
        DEDestroyObject(temporary);
        return false;
    }
    for (int classId : {id::page, id::view})
        for (sDEObject* object : membersOfClass(temporary, classId))
            DEInsertObjectInSet(layout.get(), object);
    DEExtendSetToInputs(layout.get(), 1, temporary);
    sDEObject* clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    if (clipboard)
        copyLayoutObjectsToClipboard(temporary, layout.get(), clipboard);
    layout.reset();
    DEDestroyObject(temporary);
    if (!clipboard)
        return false;
    const bool pasted = pasteLayoutFromClipboard(mDocument, nullptr, clipboard, -1.0, -1.0);
    DEDestroyObject(clipboard);
    return pasted;
}

} // namespace ui
