/*
 * Builds value elements under a parent tree and finds members by name, with the optional and
 * string overloads passing on to the pointer ones.
 */
#include "helpers/tree-elements.h"

namespace ui {

bool appendElement(sDETreeRep* parent, int id, const wchar_t* text)
{
    if (!text)
        return false;
    sDETreeRep* element = DECreateTreeRep(id, text);
    if (!element)
        return false;
    DEInsertTreeRepChild(parent, element);
    return true;
}

bool appendElement(sDETreeRep* parent, int id, const std::optional<std::wstring>& text)
{
    return text && appendElement(parent, id, text->c_str());
}

sDEObject* memberNamed(sDEObject* owner, const wchar_t* name)
{
    // Members without an id carry 0, so the 0 of an unknown name must not reach the search.
    int id = DEGetStringIndex(name, 0);
    return owner && id != 0 ? DEGetMemberByID(owner, id) : nullptr;
}

sDEObject* memberNamed(sDEObject* owner, const std::wstring& name)
{
    return memberNamed(owner, name.c_str());
}

} // namespace ui
