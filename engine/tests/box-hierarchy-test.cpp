/*
 * Tests a tree of rectangles, each placed relative to its parent and tied to an object: finding
 * the innermost box at a point, finding an object's box, and creating and destroying trees. The
 * fixture builds the tree drawn below and links its children and siblings by hand. Expected
 * coordinates follow from adding or subtracting the origins on the way between the top box and the
 * one found. The last test uses a very deep chain to show that the functions do not depend on the
 * call stack.
 */
#include "engine-fixture.h"

#include <string>
#include <vector>

namespace de::test {
namespace {

// workspace (0, 0, 1000 x 800)
//   page A (10, 10, 400 x 300)
//     view V1 (20, 30, 200 x 100): handles H1 (0, 0, 4 x 4) and H2 (196, 96, 4 x 4)
//     view V3 (100, 100, 50 x 50), over V1
//     view V4 (222, 30, 50 x 20), 2 pixels right of V1
//   page B (10, 320, 400 x 300)
//     view V2 (50, 50, 100 x 100)
class BoxHierarchyTest : public EngineTest {
protected:
    // The objects come first because box() looks them up by name. Creating a box sets only its
    // parent link, so child and next are joined here; the order of siblings matters, since V3 lies
    // over V1 by coming after it.
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char* name : {"workspace", "A", "B", "V1", "V2", "V3", "V4", "H1", "H2"})
            objects[name] = DECreateObject(id::object, nullptr, nullptr);
        workspace = box(0, 0, 1000, 800, "workspace", nullptr);
        DEBoxHierarchy* a = box(10, 10, 400, 300, "A", workspace);
        DEBoxHierarchy* b = box(10, 320, 400, 300, "B", workspace);
        workspace->child = a;
        a->next = b;
        DEBoxHierarchy* v1 = box(20, 30, 200, 100, "V1", a);
        DEBoxHierarchy* v3 = box(100, 100, 50, 50, "V3", a);
        DEBoxHierarchy* v4 = box(222, 30, 50, 20, "V4", a);
        a->child = v1;
        v1->next = v3;
        v3->next = v4;
        v1->child = box(0, 0, 4, 4, "H1", v1);
        v1->child->next = box(196, 96, 4, 4, "H2", v1);
        b->child = box(50, 50, 100, 100, "V2", b);
    }

    void TearDown() override
    {
        // Destroying the top box releases the whole tree. The boxes merely refer to their objects,
        // which are destroyed separately.
        DEDestroyBoxHierarchy(workspace);
        for (auto& [name, o] : objects)
            DEDestroyObject(o);
        EngineTest::TearDown();
    }

    DEBoxHierarchy* box(int x, int y, int w, int h, const char* name, DEBoxHierarchy* parent)
    {
        DEBoxHierarchy* made = DECreateBoxHierarchy(x, y, w, h, objects.at(name), parent);
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(made->parent, parent);
        return made;
    }

    // Identifies a box by its object, so that a failed comparison prints a name such as "V1" and
    // not an address.
    std::string nameOf(const DEBoxHierarchy* b) const
    {
        if (!b)
            return "none";
        for (const auto& [name, o] : objects)
            if (o == b->object)
                return name;
        return "?";
    }

    std::map<std::string, sDEObject*> objects;
    DEBoxHierarchy* workspace = nullptr;
};

TEST_F(BoxHierarchyTest, APickFindsTheInnermostBoxAndThePointInItsCoordinates)
{
    struct Case {
        int x, y, border;
        const char* box;
        int localX, localY;
    };
    // Each level subtracts its origin: (40, 50) is (30, 40) in A and (10, 10) in V1. The border is
    // inclusive, so (5, 5) with border 5 still catches A at (-5, -5), while (3, 3) does not. For
    // (229, 50), x is 219 in A, inside V1, which ends at 220, so V1 wins although V4's border
    // reaches that point.
    const Case cases[] = {
        {3, 3, 5, "workspace", 3, 3},
        {5, 5, 5, "A", -5, -5},
        {5, 5, 0, "workspace", 5, 5},
        {15, 15, 5, "A", 5, 5},
        {40, 50, 5, "V1", 10, 10},
        {70, 380, 5, "V2", 10, 10},
        // Later boxes lie over earlier ones.
        {120, 120, 5, "V3", 10, 10},
        // Within the border of a small box: its handle is caught.
        {36, 46, 5, "H1", 6, 6},
        {36, 46, 0, "V1", 6, 6},
        {224, 134, 5, "H2", -2, -2},
        // A box that holds the point wins over a neighbour whose border reaches it.
        {229, 50, 5, "V1", 199, 10},
        {231, 50, 5, "V4", -1, 10},
        {231, 50, 0, "A", 221, 40},
        {29, 80, 5, "V1", -1, 40},
        {29, 45, 5, "H1", -1, 5},
        {-3, -3, 5, "workspace", -3, -3},
        {-3, -3, 0, "none", 77, 77},
        {2000, 2000, 5, "none", 77, 77},
    };
    for (const auto& c : cases) {
        // 77 is an arbitrary mark: a pick that finds nothing must leave both outputs as they were.
        int localX = 77, localY = 77;
        DEBoxHierarchy* hit = DEPickBox(workspace, c.x, c.y, &localX, &localY, 0, c.border);
        std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " border " + std::to_string(c.border);
        EXPECT_EQ(nameOf(hit), c.box) << where;
        EXPECT_EQ(localX, c.localX) << where;
        EXPECT_EQ(localY, c.localY) << where;
    }
    EXPECT_EQ(DEPickBox(nullptr, 1, 1, nullptr, nullptr, 0, 5), nullptr);
    // The local coordinates are optional; null pointers do not change which box is found.
    EXPECT_EQ(nameOf(DEPickBox(workspace, 40, 50, nullptr, nullptr, 0, 5)), "V1");
}

TEST_F(BoxHierarchyTest, AnObjectsBoxComesWithItsOriginInTheTreesCoordinates)
{
    struct Case {
        const char* object;
        int x, y;
    };
    // Origins add up along the parents: H2 lies at 10 + 20 + 196 = 226 across and 10 + 30 + 96 =
    // 136 down.
    const Case cases[] = {
        {"workspace", 0, 0}, {"A", 10, 10}, {"V1", 30, 40}, {"H2", 226, 136}, {"V2", 60, 370}, {"V4", 232, 40},
    };
    for (const auto& c : cases) {
        DEBoxHierarchy* found = nullptr;
        int x = -1, y = -1;
        ASSERT_TRUE(DEGetObjectBoxInHierarchy(workspace, objects.at(c.object), &found, &x, &y)) << c.object;
        EXPECT_EQ(nameOf(found), c.object);
        EXPECT_EQ(x, c.x) << c.object;
        EXPECT_EQ(y, c.y) << c.object;
    }
    sDEObject* elsewhere = DECreateObject(id::object, nullptr, nullptr);
    // The outputs are preset to recognisable values because a failed search must not write to
    // them.
    DEBoxHierarchy* found = workspace;
    int x = 7;
    EXPECT_FALSE(DEGetObjectBoxInHierarchy(workspace, elsewhere, &found, &x, &x));
    EXPECT_EQ(found, workspace);
    EXPECT_EQ(x, 7);
    DEDestroyObject(elsewhere);
    // A subtree's coordinates start at its own top level.
    EXPECT_TRUE(DEGetObjectBoxInHierarchy(workspace->child->child, objects.at("H2"), nullptr, &x, nullptr));
    // V1's own offset of 20 still counts, since V1 is a box of the level where the search starts;
    // A's offset of 10 does not.
    EXPECT_EQ(x, 20 + 196);
}

TEST_F(BoxHierarchyTest, NegativeSizesMakeNoBox)
{
    EXPECT_EQ(DECreateBoxHierarchy(0, 0, -1, 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(DECreateBoxHierarchy(0, 0, 5, -1, nullptr, nullptr), nullptr);
    // A size of zero is allowed, unlike a negative one. With border 0 such a box does not even
    // hold its own corner.
    DEBoxHierarchy* empty = DECreateBoxHierarchy(-5, -5, 0, 0, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(DEPickBox(empty, -5, -5, nullptr, nullptr, 0, 0), nullptr) << "an empty box holds no point";
    DEDestroyBoxHierarchy(empty);
    DEDestroyBoxHierarchy(nullptr);
}

TEST_F(BoxHierarchyTest, DeepTreesAreWalkedWithoutRecursion)
{
    // A function calling itself once per level would need 200000 nested calls here and could
    // exhaust the stack. Lookup, pick and destruction all go through this chain.
    constexpr int depth = 200000;
    DEBoxHierarchy* top = DECreateBoxHierarchy(0, 0, 10, 10, nullptr, nullptr);
    DEBoxHierarchy* last = top;
    for (int i = 1; i < depth; ++i) {
        last->child = DECreateBoxHierarchy(0, 0, 10, 10, nullptr, last);
        last = last->child;
    }
    // Only the deepest box gets an object, so the lookup has to go down the entire chain. All
    // boxes share the same origin and size, so the pick at (5, 5) is inside each and must return
    // the innermost.
    last->object = objects.at("V1");
    int x = -1;
    EXPECT_TRUE(DEGetObjectBoxInHierarchy(top, objects.at("V1"), nullptr, &x, nullptr));
    EXPECT_EQ(DEPickBox(top, 5, 5, nullptr, nullptr, 0, 0), last);
    DEDestroyBoxHierarchy(top);
}

} // namespace
} // namespace de::test
