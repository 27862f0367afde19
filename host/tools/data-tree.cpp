/*
 * Finds members of a data file's tree by key and moves members parsed from markup into it.
 */
#include "data-tree.h"

namespace host::data {

sDETreeRep* elementOf(sDETreeRep* root, std::wstring_view key)
{
    if (key.empty())
        return root;
    // Members without an object_id text are passed over, and the first match wins.
    for (sDETreeRep* member = root->child; member; member = member->next)
        for (sDETreeRep* value = member->child; value; value = value->next)
            if (value->id == de::id::object_id && value->text && key == value->text)
                return member;
    return nullptr;
}

bool addXml(sDETreeRep* root, std::string_view members)
{
    const std::string text = "<object>" + std::string(members) + "</object>";
    sDETreeRep* parsed = DEParseTreeRepFromString(text.data(), text.size());
    if (!parsed)
        return false;
    // Each member is unlinked before it is inserted, so that destroying the parsed wrapper
    // afterwards does not reach members that root now holds.
    while (sDETreeRep* member = parsed->child) {
        parsed->child = member->next;
        member->next = nullptr;
        DEInsertTreeRepChild(root, member);
    }
    DEDestroyTreeRep(parsed);
    return true;
}

} // namespace host::data
