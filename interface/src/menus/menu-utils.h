// Colour items and choice menus. A colour item's value is a colour object; a choice menu lists in
// its submenus one item per choice object, keyed by the choice's key and "_menu" and holding the
// choice as a member named after its own key without "_menu". The chosen item is checked.
#ifndef KX3DE_INTERFACE_MENU_UTILS_H
#define KX3DE_INTERFACE_MENU_UTILS_H

#include "de/de.h"

namespace ui {

// Gives the item the colour; an item that does not apply is hidden, not grayed.
void menuInitColorMenu(sDEObject* menu, sDEObject* colour, bool enabled);
// True, with the picked colour stored through dest, when the activated item is the one of key and
// a colour was picked.
bool menuResultColorMenu(const DEMenuActivated* info, const wchar_t* key, sDEObject** dest);
// Hides a menu that does not apply; otherwise checks the item of the choice and clears every other
// item that is no separator.
void menuInitChoiceMenu(sDEObject* mainMenu, sDEObject* choice, bool enabled);
// True, with the choice of the activated item stored through dest, when the item's key ends with
// the suffix and "_menu" after at least one more character.
bool menuResultChoiceMenu(const DEMenuActivated* info, const wchar_t* suffix, sDEObject** dest);

} // namespace ui

#endif
