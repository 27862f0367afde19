/*
 * Implements the color class, which holds three 8-bit channels and stores them in documents as the
 * text of one value element. The message proc lets valueElementMessage deal with saving and
 * parsing first, then answers requests for the raw bytes, and leaves the rest to the root object's
 * proc.
 */
#include "classes/engine-classes.h"

#include <string>

namespace de {

namespace {

struct ColorRep {
    unsigned char red, green, blue;
};

// "red green blue", each 0 to 255.
bool readColor(const wchar_t* text, ColorRep& color)
{
    // The channels are read as ints and checked before narrowing, since 256 would otherwise wrap
    // to 0. The colour changes only after three good numbers, so "10 300 0" leaves it as it was.
    int channels[3];
    const wchar_t* at = text;
    for (int& c : channels)
        if (!at || DEParseInt(at, &at, &c) != 1 || c < 0 || c > 255)
            return false;
    color = {static_cast<unsigned char>(channels[0]), static_cast<unsigned char>(channels[1]),
             static_cast<unsigned char>(channels[2])};
    return true;
}

int colorMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<ColorRep*>(DEGetRep(object, id::color));
    std::optional<int> answer = valueElementMessage(
        rep != nullptr, messageId, data,
        [&] {
            return std::optional(std::to_wstring(rep->red) + L" " + std::to_wstring(rep->green) + L" "
                                 + std::to_wstring(rep->blue));
        },
        [&](const wchar_t* text) { return readColor(text, *rep) ? 1 : -1; });
    // Saving gives no answer even after the text is written, so that message continues to the
    // base.
    if (answer)
        return *answer;
    switch (messageId) {
    case id::get_color_rgb: {
        // The first three bytes of the caller's word; the fourth stays as the caller set it.
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && rgb != 0"))
            return -1;
        auto* bytes = static_cast<unsigned char*>(data);
        bytes[0] = rep->red;
        bytes[1] = rep->green;
        bytes[2] = rep->blue;
        return 1;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour colorClass{colorMessageProc, sizeof(ColorRep)};

} // namespace de
