/*
 * Stores one font element of a document at a time into a font record, and writes a record back as
 * three elements. parseFont answers 1 for an element it stored, -1 for one it could not read and 0
 * for an id that is no font's, so a caller can try other readers.
 */
#include "de/de.h"

#include <cwchar>
#include <string>

namespace de {

int parseFont(const DEElement* element, DEFontInfo* font)
{
    if (DE_FAILS(element && font, "element != 0 && font != 0"))
        return -1;
    switch (element->id) {
    case id::font_family: {
        const wchar_t* text = element->text ? element->text : L"";
        std::size_t length = std::wcslen(text);
        auto* family = new wchar_t[length + 1];
        std::wmemcpy(family, text, length + 1);
        // The copy is finished before the old family is freed, so a failed allocation leaves the
        // record whole. The record owns its family, which must be null or come from new[].
        delete[] font->family;
        font->family = family;
        return 1;
    }
    case id::font_point:
        return element->text && DEParseInt(element->text, nullptr, &font->point) == 1 ? 1 : -1;
    case id::font_style:
        return element->text && DEParseInt(element->text, nullptr, &font->style) == 1 ? 1 : -1;
    default:
        return 0;
    }
}

int serializeFont(sDETreeRep* parent, const DEFontInfo* font)
{
    if (DE_FAILS(parent && font, "parent != 0 && font != 0"))
        return -1;
    sDETreeRep* elements[] = {
        DECreateTreeRep(id::font_family, font->family ? font->family : L""),
        DECreateTreeRep(id::font_point, std::to_wstring(font->point).c_str()),
        DECreateTreeRep(id::font_style, std::to_wstring(font->style).c_str()),
    };
    int answer = 1;
    // One element that could not be made turns the answer to -1, but the others still go into the
    // parent.
    for (sDETreeRep* element : elements) {
        if (element)
            DEInsertTreeRepChild(parent, element);
        else
            answer = -1;
    }
    return answer;
}

} // namespace de
