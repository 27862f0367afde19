#include "interface/interface.h"

#include "de/de-barrier.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "layout/layout-boxes.h"

#include "de/de-streams.h"

#include <algorithm>
#include <set>

DE_EXPORT bool layoutOrphelinViews(sDEObject* document, DEElementsLayout* layout)
{
    using namespace ui;
    if (!document || !layout || !layout->box)
        return false;
    return de::barrier(-1, [&] {
        std::set<sDEObject*> pages;
        std::set<sDEObject*> views;
        DEObjectStreamToSet toPages(pages);
        DEObjectStreamToSet toViews(views);
        sDEObjectStream pageStream = toPages.stream();
        sDEObjectStream viewStream = toViews.stream();
        DEGetMembersMatchingClass(document, id::page, &pageStream);
        DEGetMembersMatchingClass(document, id::view, &viewStream);
        for (sDEObject* page : pages) {
            const int nViews = DEGetAttributeSize(page, id::views);
            if (UI_FAILS(nViews >= 0, "nViews >= 0"))
                return 0;
            for (int i = 0; i < nViews; ++i)
                views.erase(DEGetAttributeElement(page, id::views, i));
        }
        DEBoxHierarchy* parent = layout->box;
        DEBoxHierarchy* last = parent->child;
        while (last && last->next)
            last = last->next;
        int placed = 0;
        for (sDEObject* view : views) {
            if (DEGetObjectStateBits(view, DE_STATE_LEFT_OUT))
                continue;
            DEViewInfo info{};
            if (UI_FAILS(DEProcessMessage(view, id::get_view_info, &info) >= 0, "status >= 0"))
                continue;
            DEBoxHierarchy* box = createBox(0, layout->yScale * info.values.y, layout->xScale * info.values.width,
                                            layout->yScale * info.values.height, view, parent);
            if (UI_FAILS(box != nullptr, "viewBox!=0"))
                continue;
            DEElementsLayout elements{box, layout->xScale, layout->yScale};
            DEProcessMessage(view, id::get_elements_layout, &elements);
            linkChildBox(parent, last, box);
            parent->width = std::max(parent->width, box->width);
            ++placed;
        }
        return placed > 0 ? 1 : 0;
    }) == 1;
}
