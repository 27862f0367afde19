// The animation member of an animated object (engine_class_2002): it keeps the object's
// animation record, hands it out and takes it back, and stores it in documents as one `value`
// element "animated speed unit reverse lastStepTime restart" (flags as 0 or 1), so that a saved
// figure moves again as it did. A record is read whole or not at all.
#include "classes/engine-classes.h"

#include <cmath>
#include <optional>
#include <string>

namespace de {

namespace {

// The record's text, or nothing when a number is not finite: it could not be read back.
std::optional<std::wstring> recordText(const DEAnimationData& ad)
{
    if (!std::isfinite(ad.speed) || !std::isfinite(ad.lastStepTime))
        return std::nullopt;
    auto flag = [](bool b) { return std::wstring(b ? L"1" : L"0"); };
    return flag(ad.animated) + L" " + numberText(ad.speed) + L" " + std::to_wstring(ad.animationSpeedUnit) + L" "
        + flag(ad.reverse) + L" " + numberText(ad.lastStepTime) + L" " + flag(ad.restart);
}

bool readFlag(const wchar_t*& at, bool& flag)
{
    int value = 0;
    if (DEParseInt(at, &at, &value) != 1 || (value != 0 && value != 1))
        return false;
    flag = value == 1;
    return true;
}

std::optional<DEAnimationData> readRecord(const wchar_t* text)
{
    DEAnimationData ad{};
    const wchar_t* at = text;
    if (!at || !readFlag(at, ad.animated) || DEParseDouble(at, &at, &ad.speed) != 1
        || DEParseInt(at, &at, &ad.animationSpeedUnit) != 1 || ad.animationSpeedUnit < 0
        || ad.animationSpeedUnit >= DE_ANIMATION_SPEED_UNIT_COUNT || !readFlag(at, ad.reverse)
        || DEParseDouble(at, &at, &ad.lastStepTime) != 1 || !readFlag(at, ad.restart))
        return std::nullopt;
    DESkipSpaces(at, &at);
    if (*at != L'\0')
        return std::nullopt;
    return ad;
}

int animationMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<DEAnimationData*>(DEGetRep(object, id::engine_class_2002));
    std::optional<int> answer = valueElementMessage(
        rep != nullptr, messageId, data, [&] { return recordText(*rep); },
        [&](const wchar_t* text) {
            std::optional<DEAnimationData> read = readRecord(text);
            if (read)
                *rep = *read;
            return read ? 1 : 0;
        });
    if (answer)
        return *answer;
    if (messageId != id::get_animation_data && messageId != id::engine_message_2131)
        return objectMessageProc(object, messageId, data);
    if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && ad != 0"))
        return -1;
    auto* given = static_cast<DEAnimationData*>(data);
    if (messageId == id::get_animation_data)
        *given = *rep;
    else
        *rep = *given;
    return 1;
}

} // namespace

const ClassBehaviour animationClass{animationMessageProc, sizeof(DEAnimationData)};

} // namespace de
