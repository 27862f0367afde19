// A tree the engine made, destroyed with its last owner: undo steps and the copies onto the
// clipboard hold their trees this way.
#ifndef KX3DE_INTERFACE_OWNED_TREE_H
#define KX3DE_INTERFACE_OWNED_TREE_H

#include "de/de.h"

#include <memory>

namespace ui {

struct TreeDeleter {
    void operator()(sDETreeRep* tree) const { DEDestroyTreeRep(tree); }
};
using OwnedTree = std::unique_ptr<sDETreeRep, TreeDeleter>;

} // namespace ui

#endif
