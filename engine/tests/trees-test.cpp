/*
 * Builds element trees by hand and checks how they hold their text, keep their children in order
 * and are destroyed. The elements are plain structs joined by child and next, which the tests read
 * and rewrite directly between calls. DEDestroyTreeRep takes a whole tree at once, so an element
 * to be freed alone has to be cut from its siblings first.
 */
#include "de/de.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace de::test {
namespace {

std::vector<int> childIds(const sDETreeRep* parent)
{
    std::vector<int> ids;
    for (const sDETreeRep* c = parent->child; c; c = c->next)
        ids.push_back(c->id);
    return ids;
}

TEST(Trees, ElementsKeepTheirOwnTextAndChildrenInOrder)
{
    std::wstring text = L"value";
    sDETreeRep* root = DECreateTreeRep(id::object, nullptr);
    sDETreeRep* first = DECreateTreeRep(id::value, text.c_str());
    text = L"changed";
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text, nullptr);
    EXPECT_STREQ(first->text, L"value");
    DEInsertTreeRepChild(root, first);
    DEInsertTreeRepChild(root, DECreateTreeRep(id::x, L""));
    DEInsertTreeRepChild(first, DECreateTreeRep(id::y, L"y"));
    EXPECT_EQ(childIds(root), (std::vector<int>{id::value, id::x}));
    EXPECT_EQ(childIds(first), (std::vector<int>{id::y}));

    // Inserting a child again, or an element into itself, would close a loop.
    DEInsertTreeRepChild(root, first);
    DEInsertTreeRepChild(root, root);
    DEInsertTreeRepChild(root, nullptr);
    EXPECT_EQ(childIds(root), (std::vector<int>{id::value, id::x}));

    // A single child is unlinked by its caller before it is destroyed.
    sDETreeRep* second = first->next;
    // Left in place, this link would lead the later destruction of root to an element already
    // freed.
    first->next = nullptr;
    DEDestroyTreeRep(second);
    EXPECT_EQ(childIds(root), (std::vector<int>{id::value}));
    DEDestroyTreeRep(root);
    DEDestroyTreeRep(nullptr);
}

// The sanitizers see a text freed the wrong way or not at all.
TEST(Trees, ACallerMayPutTextOfItsOwnInAnElement)
{
    sDETreeRep* root = DECreateTreeRep(id::object, L"made with the element");
    DEInsertTreeRepChild(root, DECreateTreeRep(id::value, nullptr));
    DEInsertTreeRepChild(root, DECreateTreeRep(id::x, L"dropped"));
    // The text made with the element is overwritten here without being freed, so the tree cannot
    // rely on this pointer to find it again.
    root->text = new wchar_t[4]{L'o', L'w', L'n', L'\0'};
    root->child->text = new wchar_t[2]{L'1', L'\0'};
    root->child->next->text = nullptr;
    EXPECT_STREQ(root->text, L"own");
    DEDestroyTreeRep(root);
}

TEST(Trees, DeepAndWideTreesAreDestroyed)
{
    sDETreeRep* deep = DECreateTreeRep(1, nullptr);
    sDETreeRep* last = deep;
    for (int i = 0; i < 1000000; ++i) {
        sDETreeRep* child = DECreateTreeRep(i, L"x");
        last->child = child;
        // On the first pass last is deep itself, so even the element handed to DEDestroyTreeRep
        // has a sibling. With a million levels, a destruction that recursed per level would run
        // out of an ordinary stack.
        last->next = DECreateTreeRep(-i, nullptr);
        last = child;
    }
    DEDestroyTreeRep(deep);
}

} // namespace
} // namespace de::test
