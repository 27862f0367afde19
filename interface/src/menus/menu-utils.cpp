/*
 * Fills in colour items and choice menus and reads back what was picked from them. The init
 * functions send set_menu_value, which writes state and value in one go; the result functions
 * inspect the activated item and answer true only after storing through dest. A choice and its
 * item find each other by key text alone, so renaming a key on one side breaks the match.
 */
#include "menus/menu-utils.h"

#include "helpers/failure.h"
#include "ids/ids.h"
#include "menus/menu.h"

#include <string>
#include <string_view>

namespace ui {

namespace {

constexpr std::wstring_view kMenuSuffix = L"_menu";

// Answers an empty string for a null object or one without a key text, so callers can compare
// without a null check.
std::wstring keyOf(sDEObject* object)
{
    const wchar_t* key = object ? DEGetString(DEGetID(object)) : nullptr;
    return key ? key : L"";
}

void setMenuValue(sDEObject* menu, sDEObject* value, unsigned state)
{
    DEMenuValue record{menu, value, state};
    DEProcessMessage(menu, id::set_menu_value, &record);
}

} // namespace

void menuInitColorMenu(sDEObject* menu, sDEObject* colour, bool enabled)
{
    if (UI_FAILS(menu != nullptr, "menu!=0"))
        return;
    setMenuValue(menu, colour, enabled ? 0u : unsigned(menuHidden));
}

bool menuResultColorMenu(const DEMenuActivated* info, const wchar_t* key, sDEObject** dest)
{
    if (UI_FAILS(info != nullptr, "info!=0") || UI_FAILS(dest != nullptr, "dest!=0"))
        return false;
    const int menuId = DEGetID(info->menu);
    // Ids of zero or less are turned away first, so that a lookup of key that gives 0 cannot
    // match.
    if (menuId <= 0 || !info->value || menuId != DEGetStringIndex(key, 0))
        return false;
    *dest = info->value;
    return true;
}

void menuInitChoiceMenu(sDEObject* mainMenu, sDEObject* choice, bool enabled)
{
    if (UI_FAILS(mainMenu != nullptr, "mainMenu!=0"))
        return;
    setMenuValue(mainMenu, nullptr, enabled ? 0u : unsigned(menuHidden));
    if (!enabled)
        return;
    const std::wstring target = choice ? keyOf(choice) + std::wstring(kMenuSuffix) : std::wstring();
    const int count = DEGetAttributeSize(mainMenu, id::submenus);
    for (int i = 0; i < count; ++i) {
        sDEObject* item = DELookupAttributeElement(mainMenu, id::submenus, i, 0, id::menu);
        if (!item)
            continue;
        // set_menu_value replaces value and state together, so the item's value is read first and
        // written back with the new state.
        DEMenuValue answered{item, nullptr, 0};
        DEProcessMessage(item, id::get_menu_value, &answered);
        if (answered.state & menuSeparator)
            continue;
        const bool chosen = !target.empty() && keyOf(item) == target;
        setMenuValue(item, answered.value, chosen ? unsigned(menuChecked) : 0u);
    }
}

bool menuResultChoiceMenu(const DEMenuActivated* info, const wchar_t* suffix, sDEObject** dest)
{
    if (UI_FAILS(info != nullptr, "info != 0") || UI_FAILS(dest != nullptr, "dest != 0"))
        return false;
    if (DEGetID(info->menu) <= 0)
        return false;
    const std::wstring key = keyOf(info->menu);
    const std::wstring ending = std::wstring(suffix ? suffix : L"") + std::wstring(kMenuSuffix);
    if (key.size() <= ending.size() || !std::wstring_view(key).ends_with(ending))
        return false;
    // Only _menu is cut off: with suffix _x the key a_x_menu gives the choice key a_x.
    const std::wstring choiceKey = key.substr(0, key.size() - kMenuSuffix.size());
    const int choiceId = DEGetStringIndex(choiceKey.c_str(), 0);
    sDEObject* member = choiceId != 0 ? DEGetMemberByID(info->menu, choiceId) : nullptr;
    if (!member)
        return false;
    *dest = DEDereference(member);
    return true;
}

} // namespace ui
