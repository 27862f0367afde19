/*
 * Each method looks up a menu by its key among the document's members and passes it on with the
 * given object and flag; a key that finds nothing ends the call first.
 */
#include "document/document.h"

#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "menus/menu-utils.h"

namespace ui {

void Document::initColorMenu(const wchar_t* key, sDEObject* colour, bool enabled)
{
    sDEObject* menu = memberNamed(mDocument, key);
    if (UI_FAILS(menu != nullptr, "menu!=0"))
        return;
    menuInitColorMenu(menu, colour, enabled);
}

void Document::initChoiceMenu(const wchar_t* key, sDEObject* choice, bool enabled)
{
    sDEObject* mainMenu = memberNamed(mDocument, key);
    if (UI_FAILS(mainMenu != nullptr, "mainMenu!=0"))
        return;
    menuInitChoiceMenu(mainMenu, choice, enabled);
}

} // namespace ui
