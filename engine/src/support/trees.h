// Tree elements as DECreateTreeRep makes them and DEDestroyTreeRep frees them: each element holds
// its own copy of the text in its block. Elements come from blocks that hold many of them (a
// reader fills one block after another), and a block is freed with the last of its elements, so
// any element may still be freed on its own. A caller may put text of its own from new[] in an
// element's place, which is then freed with delete[].
#ifndef KX3DE_TREES_H
#define KX3DE_TREES_H

#include "de/de.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace de {

// A new element without siblings or children; its text is a copy, or null without one.
sDETreeRep* newTreeElement(int id, std::optional<std::wstring_view> text);

// Makes elements one after another in shared blocks, as a reader makes a whole tree.
class TreeElements {
public:
    // Blocks of about blockBytes; 0 makes each element a block of its own.
    explicit TreeElements(std::size_t blockBytes);
    TreeElements(const TreeElements&) = delete;
    TreeElements& operator=(const TreeElements&) = delete;
    ~TreeElements();

    // A new element whose text has room for room characters and the terminator, left for the
    // caller to write.
    sDETreeRep* withRoom(int id, std::size_t room);
    // A new element without text.
    sDETreeRep* withoutText(int id);

    // Shared by a maker and the elements it made.
    struct Block;

private:
    sDETreeRep* take(int id, std::size_t textBytes);

    std::size_t blockBytes_;
    Block* block_ = nullptr;
    // Elements handed out from block_.
    std::size_t handed_ = 0;
};

// Frees the element alone.
void freeTreeElement(sDETreeRep* element);
// Frees the element, its children and its following siblings, however deep the tree.
void destroyTree(sDETreeRep* tree);

// A copy of the element with its children, without its following siblings.
sDETreeRep* copyTree(const sDETreeRep* element);
// The element's text, or none.
inline std::optional<std::wstring_view> textOf(const sDETreeRep* element)
{
    return element->text ? std::optional<std::wstring_view>(element->text) : std::nullopt;
}

struct TreeDeleter {
    void operator()(sDETreeRep* tree) const { destroyTree(tree); }
};
using OwnedTree = std::unique_ptr<sDETreeRep, TreeDeleter>;

} // namespace de

#endif
