// Tree elements as DECreateTreeRep makes them and DEDestroyTreeRep frees them: each element is one
// block with its own copy of the text right after it, which halves the allocations of a document
// and keeps each text beside its element. A caller may still put text of its own from new[] in
// its place, which is then freed with delete[].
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
// A new element whose text has room for room characters and the terminator, left for the caller
// to write.
sDETreeRep* newTreeElementWithRoom(int id, std::size_t room);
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
