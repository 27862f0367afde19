/*
 * Implements the message handler of menu objects, which keep a state word and one value pointer.
 * The handler answers reads and writes of that pair, gathers the text, accelerator and picture for
 * get_menu_info, and turns the state into element text and back. Cases that return end the message
 * there; those that break, and messages it does not know, go on to the base class.
 * registerMenuClass has to run before the handler can pass anything on.
 */
#include "menus/menu.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <string>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// The names of the flags written to documents, in bit order.
constexpr const wchar_t* MenuStateBitNames[] = {L"grayed", L"checked", L"separator"};
// Bounds both parsing and writing to bits 0 to 2, so hidden, bit 3, is neither read from a
// document nor written to one.
constexpr int kNamedBits = int(std::size(MenuStateBitNames));

// Joins the names of the set flags with single spaces: state 5 gives "grayed separator", while
// state 8, hidden alone, gives an empty string.
std::wstring stateText(unsigned state)
{
    std::wstring text;
    for (int bit = 0; bit < kNamedBits; ++bit) {
        if (!(state & (1u << bit)))
            continue;
        if (!text.empty())
            text += L' ';
        text += MenuStateBitNames[bit];
    }
    return text;
}

// A member named after the menu's key with the suffix overrides the attribute of that role.
sDEObject* roleMember(sDEObject* menu, const wchar_t* key, const wchar_t* suffix)
{
    return key ? memberNamed(menu, std::wstring(key) + suffix) : nullptr;
}

// Each role is looked for among the members first; the attributes fill only what is still null. A
// menu whose id is not positive has no key to build member names from and gets the attributes
// alone.
void fillInfo(sDEObject* menu, const MenuRep& rep, DEMenuInfo& info)
{
    info = DEMenuInfo{};
    info.state = rep.state;
    info.value = rep.value;
    if (int menuId = DEGetID(menu); menuId > 0) {
        const wchar_t* key = DEGetString(menuId);
        info.text = roleMember(menu, key, L"_string");
        info.accelerator = roleMember(menu, key, L"_accel");
        info.bitmap = roleMember(menu, key, L"_bitmap");
    }
    if (!info.bitmap)
        info.bitmap = DELookupAttributeElement(menu, id::menu_bitmap, 0, 1, de::id::bitmap);
    if (!info.text)
        info.text = DELookupAttributeElement(menu, id::menu_string, 0, 1, de::id::string);
    if (!info.accelerator)
        info.accelerator = DELookupAttributeElement(menu, id::menu_accel, 0, 1, de::id::string);
}

int process(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<MenuRep*>(DEGetRep(object, id::menu));
    switch (messageId) {
    // Copies the state and the value pointer, so both menus then refer to the same value object;
    // afterwards the base class handles the message too.
    case de::id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        if (UI_FAILS(source != nullptr, "xobject != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        auto* sourceRep = static_cast<const MenuRep*>(DEGetRep(source, id::menu));
        if (UI_FAILS(sourceRep != nullptr, "xrep != 0"))
            return -1;
        *rep = *sourceRep;
        break;
    }
    case de::id::create_rep:
        if (rep)
            *rep = MenuRep{0, nullptr};
        if (object)
            DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
        break;
    case de::id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (UI_FAILS(element != nullptr, "element != 0"))
            return -1;
        if (element->id != id::menu_state)
            break;
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // Parsed into a local first, so a text that fails to parse leaves the state as it was.
        // Success replaces the whole word, hidden included.
        int bits = 0;
        if (DEParseBitset(element->text, nullptr, kNamedBits, MenuStateBitNames, &bits) < 1)
            return -1;
        rep->state = unsigned(bits);
        return 1;
    }
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        const bool single = query->attribute == id::menu_bitmap || query->attribute == id::menu_string
            || query->attribute == id::menu_accel;
        // A text, accelerator or picture attribute is accepted here with exactly one element,
        // submenus with any number; other cases are left to the base class.
        if ((single && query->count == 1) || query->attribute == id::submenus)
            return 1;
        break;
    }
    case de::id::query_accept_member: {
        // Submenus live in the submenus attribute; members give texts and pictures, a choice
        // item's reference to its choice, and the colour picker's item its palette.
        auto* query = static_cast<const DEQueryAcceptMember*>(data);
        if (UI_FAILS(query != nullptr, "qam != 0"))
            return -1;
        return DEIsClassA(query->classId, de::id::bitmap) > 0 || DEIsClassA(query->classId, de::id::string) > 0
            || DEIsClassA(query->classId, de::id::reference) > 0 || DEIsClassA(query->classId, id::palette) > 0;
    }
    case de::id::serialize_elements: {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (UI_FAILS(parent != nullptr, "value != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // With no named flag set, no element is written, and the base class still gets the
        // message.
        const std::wstring text = stateText(rep->state);
        if (!text.empty() && UI_FAILS(appendElement(parent, id::menu_state, text.c_str()), "ve != 0"))
            return -1;
        break;
    }
    case id::get_menu_info: {
        auto* info = static_cast<DEMenuInfo*>(data);
        if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(info != nullptr, "result != 0"))
            return -1;
        fillInfo(object, *rep, *info);
        return 1;
    }
    case id::get_menu_value: {
        auto* value = static_cast<DEMenuValue*>(data);
        if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(value != nullptr, "value != 0"))
            return -1;
        value->value = rep->value;
        value->state = rep->state;
        return 1;
    }
    case id::set_menu_value: {
        auto* value = static_cast<const DEMenuValue*>(data);
        if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(value != nullptr, "value != 0"))
            return -1;
        // Nothing is merged: a caller that wants to keep the old value or some flags has to read
        // them with get_menu_value beforehand.
        rep->state = value->state;
        rep->value = value->value;
        return 1;
    }
    default:
        break;
    }
    return baseProc(object, messageId, data);
}

} // namespace

bool registerMenuClass()
{
    return de::registerClassOnBase(id::menu, de::id::object, sizeof(MenuRep), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
