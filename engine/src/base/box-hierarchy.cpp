#include "de/de.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

// Layout boxes keep their origin relative to their parent's, so a box's place in the tree's
// coordinates is the sum of the origins above it. Trees are walked with stacks of their own:
// their depth is whatever the layout made.

namespace {

int saturated(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

struct Placed {
    DEBoxHierarchy* box;
    long long x, y;

    explicit operator bool() const { return box != nullptr; }
};

// Whether the point lies in the box placed at (x, y), grown by border on every side.
bool contains(const Placed& p, long long x, long long y, long long border)
{
    return x >= p.x - border && x < p.x + p.box->width + border && y >= p.y - border && y < p.y + p.box->height + border;
}

// Among the boxes of one list placed from the origin (ox, oy): the last that holds the point,
// else the last that holds it within the border. Later boxes are drawn over earlier ones.
Placed pickAmong(DEBoxHierarchy* first, long long ox, long long oy, long long x, long long y, long long border)
{
    Placed exact{nullptr, 0, 0};
    Placed near{nullptr, 0, 0};
    for (DEBoxHierarchy* b = first; b; b = b->next) {
        Placed p{b, ox + b->x, oy + b->y};
        if (contains(p, x, y, 0))
            exact = p;
        else if (border > 0 && contains(p, x, y, border))
            near = p;
    }
    return exact.box ? exact : near;
}

} // namespace

DE_EXPORT DEBoxHierarchy* DECreateBoxHierarchy(int x, int y, int width, int height, sDEObject* object, DEBoxHierarchy* parent)
{
    if (width < 0 || height < 0)
        return nullptr;
    return new (std::nothrow) DEBoxHierarchy{x, y, width, height, object, nullptr, nullptr, parent};
}

DE_EXPORT void DEDestroyBoxHierarchy(DEBoxHierarchy* tree)
{
    std::vector<DEBoxHierarchy*> pending;
    if (tree)
        pending.push_back(tree);
    while (!pending.empty()) {
        DEBoxHierarchy* box = pending.back();
        pending.pop_back();
        if (box->next)
            pending.push_back(box->next);
        if (box->child)
            pending.push_back(box->child);
        delete box;
    }
}

DE_EXPORT bool DEGetObjectBoxInHierarchy(DEBoxHierarchy* tree, sDEObject* object, DEBoxHierarchy** box, int* x, int* y)
{
    // Depth first, a box before its children and its children before its next sibling, so the
    // box found is the first one the drawing meets.
    std::vector<Placed> pending;
    if (tree)
        pending.push_back({tree, tree->x, tree->y});
    while (!pending.empty()) {
        Placed p = pending.back();
        pending.pop_back();
        if (p.box->object == object) {
            if (box)
                *box = p.box;
            if (x)
                *x = saturated(p.x);
            if (y)
                *y = saturated(p.y);
            return true;
        }
        if (DEBoxHierarchy* next = p.box->next)
            pending.push_back({next, p.x - p.box->x + next->x, p.y - p.box->y + next->y});
        if (DEBoxHierarchy* child = p.box->child)
            pending.push_back({child, p.x + child->x, p.y + child->y});
    }
    return false;
}

DE_EXPORT DEBoxHierarchy* DEPickBox(DEBoxHierarchy* tree, int x, int y, int* localX, int* localY, int, int border)
{
    const long long margin = std::max(border, 0);
    Placed hit = pickAmong(tree, 0, 0, x, y, margin);
    if (!hit.box)
        return nullptr;
    while (Placed inner = pickAmong(hit.box->child, hit.x, hit.y, x, y, margin))
        hit = inner;
    if (localX)
        *localX = saturated(x - hit.x);
    if (localY)
        *localY = saturated(y - hit.y);
    return hit.box;
}
