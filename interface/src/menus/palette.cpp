// The palette of the colour menus: an ordered list of colour objects (its attribute palette_colors,
// or else its owner's colour members) and the grid the colour picker lays them out in. The rep is
// the record DEPaletteValue; its colour array is a cache that each get_palette_value makes anew.
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "de/de-records.h"
#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/ids.h"

#include <cwchar>
#include <string>
#include <vector>

namespace ui {

namespace {

constexpr int kHexagonal = 1;
constexpr int kRectangular = 2;
constexpr wchar_t kHexagonalText[] = L"Hexagonal";
constexpr wchar_t kRectangularText[] = L"Rectangular";

DEMessageProc baseProc = nullptr;

// Deletes the array but not the colour objects it points to. Clearing the pointer and count makes
// a second call harmless, which matters because get, set and destroy_rep all call it.
void freeColors(DEPaletteValue& rep)
{
    delete[] rep.colors;
    rep.colors = nullptr;
    rep.count = 0;
}

// Maps an element id to the integer field it fills; nullptr tells parseElement that the element is
// not one of the plain numbers.
int* intElement(DEPaletteValue& rep, int elementId)
{
    switch (elementId) {
    case id::palette_item_size:
        return &rep.itemSize;
    case id::palette_hexa_base:
        return &rep.hexaBase;
    case id::palette_rect_width:
        return &rep.rectWidth;
    default:
        return nullptr;
    }
}

int parseElement(sDEObject* palette, DEPaletteValue& rep, DEElement* element)
{
    if (UI_FAILS(element != nullptr, "element != 0"))
        return -1;
    // An integer element without text is an error; otherwise the answer of DEParseInt is passed
    // on. Unlike the type below, a number does not mark the palette as defined.
    if (int* word = intElement(rep, element->id))
        return element->text ? DEParseInt(element->text, nullptr, word) : -1;
    if (element->id != id::palette_type)
        return baseProc(palette, de::id::parse_element, element);
    // Missing text is treated as empty, which matches neither name and so ends in -1.
    const wchar_t* text = element->text ? element->text : L"";
    if (std::wcscmp(text, kHexagonalText) == 0)
        rep.type = kHexagonal;
    else if (std::wcscmp(text, kRectangularText) == 0)
        rep.type = kRectangular;
    else
        return -1;
    // serializeElements writes the palette's own elements only while this bit is set.
    DESetObjectStateBits(palette, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return 1;
}

// The attribute wins: the owner's colour members are asked only when the list yields no colour at
// all. Entries without a colour are skipped, so a list of three with one such entry gives two
// colours in list order.
std::vector<sDEObject*> paletteColors(sDEObject* palette)
{
    std::vector<sDEObject*> colors;
    const int size = DEGetAttributeSize(palette, id::palette_colors);
    for (int i = 0; i < size; ++i)
        if (sDEObject* color = DELookupAttributeElement(palette, id::palette_colors, i, 0, de::id::color))
            colors.push_back(color);
    if (colors.empty())
        if (sDEObject* owner = DEGetOwner(palette)) {
            DEObjectStreamToVector to(colors);
            sDEObjectStream stream = to.stream();
            DEGetMembersMatchingClass(owner, de::id::color, &stream);
        }
    return colors;
}

// The record points into the rep's array, which stays until the next get or set.
int getValue(sDEObject* palette, DEPaletteValue& rep, DEPaletteValue* value)
{
    if (UI_FAILS(value != nullptr, "value != 0"))
        return -1;
    // Freed before the colours are gathered, so even a call that then fails on an empty palette
    // invalidates the array of an earlier record. On failure the caller's record is left
    // unwritten.
    freeColors(rep);
    const std::vector<sDEObject*> colors = paletteColors(palette);
    if (colors.empty())
        return -1;
    rep.colors = new sDEObject*[colors.size()];
    std::copy(colors.begin(), colors.end(), rep.colors);
    rep.count = static_cast<int>(colors.size());
    *value = rep;
    return 0;
}

int setValue(sDEObject* palette, DEPaletteValue& rep, const DEPaletteValue* value)
{
    if (UI_FAILS(value != nullptr, "value != 0"))
        return -1;
    // A record that get_palette_value filled points into the array freed below: its colours are
    // taken first.
    std::vector<sDEObject*> colors;
    if (value->colors && value->count > 0)
        colors.assign(value->colors, value->colors + value->count);
    freeColors(rep);
    // Copying the record also copies the caller's array pointer; the next two lines drop it, so
    // that freeColors never deletes an array the rep does not own.
    rep = *value;
    rep.colors = nullptr;
    rep.count = 0;
    DESetAttribute(palette, id::palette_colors, static_cast<int>(colors.size()), colors.data());
    DESetObjectStateBits(palette, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return 0;
}

// An undefined palette hands the message to the base class. A defined one writes its item size,
// its type and then only the number that belongs to that type: hexa base for Hexagonal, rect width
// for Rectangular.
int serializeElements(sDEObject* palette, const DEPaletteValue& rep, sDETreeRep* parent)
{
    if (!DECheckObjectStateBits(palette, DE_STATE_DEFINED, DE_STATE_DEFINED))
        return baseProc(palette, de::id::serialize_elements, parent);
    if (UI_FAILS(parent != nullptr, "value != 0"))
        return -1;
    if (UI_FAILS(appendElement(parent, id::palette_item_size, std::to_wstring(rep.itemSize).c_str()), "ve != 0"))
        return -1;
    const bool hexagonal = rep.type == kHexagonal;
    // Tested because set_palette_value stores the type unchecked, and any other type has no text
    // to write.
    if (!hexagonal && rep.type != kRectangular)
        return -1;
    const bool written = appendElement(parent, id::palette_type, hexagonal ? kHexagonalText : kRectangularText)
                         && appendElement(parent, hexagonal ? id::palette_hexa_base : id::palette_rect_width,
                                          std::to_wstring(hexagonal ? rep.hexaBase : rep.rectWidth).c_str());
    return UI_FAILS(written, "ve != 0") ? -1 : 0;
}

int process(sDEObject* palette, int messageId, void* data)
{
    if (!palette)
        return 0;
    auto* rep = static_cast<DEPaletteValue*>(DEGetRep(palette, id::palette));
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    // The new record is assigned without freeing, since no array exists yet; it gives freeColors a
    // null pointer to start from.
    case de::id::create_rep:
        *rep = DEPaletteValue{};
        break;
    case de::id::destroy_rep:
        freeColors(*rep);
        break;
    case de::id::parse_element:
        return parseElement(palette, *rep, static_cast<DEElement*>(data));
    case de::id::query_attribute_arity: {
        auto* query = static_cast<DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        // Both attributes take any number of elements: the count in the query is not looked at.
        if (query->attribute == id::palette_colors || query->attribute == de::id::color)
            return 1;
        break;
    }
    case id::get_palette_value:
        return getValue(palette, *rep, static_cast<DEPaletteValue*>(data));
    case id::set_palette_value:
        return setValue(palette, *rep, static_cast<const DEPaletteValue*>(data));
    case de::id::serialize_elements:
        return serializeElements(palette, *rep, static_cast<sDETreeRep*>(data));
    default:
        break;
    }
    return baseProc(palette, messageId, data);
}

} // namespace

bool registerPaletteClass()
{
    return de::registerClassOnBase(id::palette, de::id::object, sizeof(DEPaletteValue), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
