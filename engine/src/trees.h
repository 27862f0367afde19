// Tree elements as DECreateTreeRep makes them and DEDestroyTreeRep frees them: each element and
// its own copy of the text come from new.
#ifndef KX3DE_TREES_H
#define KX3DE_TREES_H

#include "de/de.h"

#include <memory>
#include <optional>
#include <string_view>

namespace de {

// A new element without siblings or children; its text is a copy, or null without one.
sDETreeRep* newTreeElement(int id, std::optional<std::wstring_view> text);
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
