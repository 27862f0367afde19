// Menu objects: every menu, submenu and item the toolkit shows is an object of class menu keyed by
// its command. The object keeps its state flags and one value word (the colour of a colour item,
// the choice of a choice menu); its text, accelerator and picture are its members or attributes.
#ifndef KX3DE_INTERFACE_MENU_H
#define KX3DE_INTERFACE_MENU_H

#include "de/de.h"

namespace ui {

// The state flags. Only the first three are written to documents; hidden lives in memory only.
enum MenuState : unsigned { menuGrayed = 1, menuChecked = 2, menuSeparator = 4, menuHidden = 8 };

struct MenuRep {
    unsigned state;
    sDEObject* value;
};

bool registerMenuClass();

} // namespace ui

#endif
