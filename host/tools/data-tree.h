// The tree of a data file as the writer builds it before serialising it: members found by their
// key, members added as markup, and pictures added as the engine's bitmap objects serialise.
#ifndef TIVRA_TOOLS_DATA_TREE_H
#define TIVRA_TOOLS_DATA_TREE_H

#include "de/de.h"

#include <string>
#include <string_view>

namespace host::data {

// The element of the member of root with the given id, or root itself for an empty id.
sDETreeRep* elementOf(sDETreeRep* root, std::wstring_view key);

// The members written as markup, appended to root.
bool addXml(sDETreeRep* root, std::string_view members);

// A picture under the key, member of parent, painted on a transparent square of the side by
// paint(pixels, side), which answers whether it could.
template <class Paint>
bool addBitmap(sDETreeRep* parent, const std::wstring& key, int side, Paint&& paint)
{
    sDEObject* picture = parent ? DECreateObject(de::id::bitmap, nullptr, nullptr) : nullptr;
    if (!picture)
        return false;
    DEAssignSpecificID(picture, DEGetStringIndex(key.c_str(), 1));
    DEBitmapData data{side, side, 0, 0, nullptr};
    sDETreeRep* tree = nullptr;
    if (DEProcessMessage(picture, de::id::allocate_bitmap_data, &data) == 1 && paint(data.pixels, side))
        tree = DESerializeObject(picture);
    DEDestroyObject(picture);
    if (tree)
        DEInsertTreeRepChild(parent, tree);
    return tree != nullptr;
}

} // namespace host::data

#endif
