// Workspace requests and pick vectors for tests that draw or pick through the traversal of a
// document's layout boxes.
#ifndef KX3DE_INTERFACE_TESTS_RENDER_FIXTURE_H
#define KX3DE_INTERFACE_TESTS_RENDER_FIXTURE_H

#include "gl-fixture.h"
#include "rendering/gl-render-node.h"

#include <algorithm>
#include <vector>

namespace ui::test {

class RenderNodeTest : public GLTest {
protected:
    sDEObject* makePage(double width, double height)
    {
        sDEObject* page = make(id::page);
        DEPageInfo info{width, height, 1, nullptr, nullptr};
        DEProcessMessage(page, id::set_page_info, &info);
        return page;
    }

    DERenderDocumentWorkspace request(DEBoxHierarchy* box, int flags = 0)
    {
        DERenderDocumentWorkspace r{};
        r.box = box;
        r.zoom = 1;
        r.clipWidth = kWidth;
        r.clipHeight = kHeight;
        r.height = kHeight;
        r.flags = flags;
        return r;
    }

    // A pick vector of the given capacity over entries the test owns.
    DEPickVector pickVector(int capacity)
    {
        entries.assign(static_cast<std::size_t>(std::max(capacity, 0)), DEPickInfo{});
        DEPickVector pv{};
        pv.nMax = capacity;
        pv.entries = entries.data();
        return pv;
    }

    // Picks through the traversal in a window of 3 x 3 pixels centred on (x, y).
    DEPickVector pickAt(DEBoxHierarchy* box, int x, int y, int capacity = 200)
    {
        DEPickVector pv = pickVector(capacity);
        DERenderDocumentWorkspace r = request(box);
        r.clipX = x - 1;
        r.clipY = y - 1;
        r.clipWidth = 3;
        r.clipHeight = 3;
        r.pickVector = &pv;
        EXPECT_TRUE(de::renderWorkspaceNode(&r));
        return pv;
    }

    std::vector<DEPickInfo> entries;
};

} // namespace ui::test

#endif
