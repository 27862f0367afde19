#include "workspace/page-order.h"

#include "ids/ids.h"

#include <algorithm>

namespace ui {

namespace {

int pageNumber(sDEObject* page)
{
    DEPageInfo info{};
    return DEProcessMessage(page, id::get_page_info, &info) < 0 ? 0 : info.number;
}

} // namespace

bool cmpPageNumbers(sDEObject* a, sDEObject* b)
{
    return pageNumber(a) < pageNumber(b);
}

void sortPagesByNumber(std::vector<sDEObject*>& pages)
{
    std::ranges::stable_sort(pages, cmpPageNumbers);
}

} // namespace ui
