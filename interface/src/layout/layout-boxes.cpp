/*
 * Turns fractional measures into whole-number boxes, refusing a box if one measure does not fit,
 * and chains siblings through the caller's last pointer without walking the list.
 */
#include "layout/layout-boxes.h"

#include <cmath>
#include <limits>

namespace ui {

std::optional<int> truncatedToInt(double value)
{
    const double truncated = std::trunc(value);
    // The range is tested after truncation, so 2147483647.9 still passes as 2147483647.
    if (!std::isfinite(truncated) || truncated < double(std::numeric_limits<int>::min())
        || truncated > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(truncated);
}

DEBoxHierarchy* createBox(double x, double y, double width, double height, sDEObject* object, DEBoxHierarchy* parent)
{
    auto ix = truncatedToInt(x);
    auto iy = truncatedToInt(y);
    auto iwidth = truncatedToInt(width);
    auto iheight = truncatedToInt(height);
    if (!ix || !iy || !iwidth || !iheight)
        return nullptr;
    return DECreateBoxHierarchy(*ix, *iy, *iwidth, *iheight, object, parent);
}

void linkChildBox(DEBoxHierarchy* parent, DEBoxHierarchy*& last, DEBoxHierarchy* box)
{
    (last ? last->next : parent->child) = box;
    last = box;
}

} // namespace ui
