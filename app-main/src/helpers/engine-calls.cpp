/*
 * Wraps engine calls so that callers need no null tests or engine records of their own. The
 * settings functions and fileNameOf go through send, which turns a missing object into the answer
 * 0; the others test the object themselves. Text and member lists come back as copies or through
 * streams that fill a local container.
 */
#include "helpers/engine-calls.h"

#include "ids/ids.h"

#include "de/de-streams.h"

namespace app {

int send(sDEObject* object, int messageId, void* data)
{
    return object ? DEProcessMessage(object, messageId, data) : 0;
}

bool settingsString(sDEObject* settings, const wchar_t* key, std::wstring& value)
{
    DESettingsStringData data{key, nullptr};
    if (send(settings, id::get_settings_string_value, &data) != 1 || !data.value)
        return false;
    // Copied at once, since data.value is only a pointer handed out by the settings object.
    value = data.value;
    return true;
}

bool settingsInt(sDEObject* settings, const wchar_t* key, int& value)
{
    DESettingsIntData data{key, 0};
    // On failure value keeps what the caller put there, so callers preset it with their default.
    if (send(settings, id::get_settings_int_value, &data) != 1)
        return false;
    value = data.value;
    return true;
}

int setSettingsString(sDEObject* settings, const wchar_t* key, const std::wstring& value)
{
    DESettingsStringData data{key, value.c_str()};
    return send(settings, id::set_settings_string_value, &data);
}

std::wstring localized(sDEObject* object, const wchar_t* key)
{
    std::wstring text;
    if (object)
        de::appendStringValue(object, key, text);
    return text;
}

sDEObject* memberNamed(sDEObject* owner, const wchar_t* key)
{
    // An unknown key gives 0, which is refused below before any member is looked up.
    int id = DEGetStringIndex(key, 0);
    return owner && id != 0 ? DEGetMemberByID(owner, id) : nullptr;
}

std::vector<sDEObject*> membersOf(sDEObject* owner, int classId)
{
    std::vector<sDEObject*> found;
    DEObjectStreamToVector toFound(found);
    sDEObjectStream stream = toFound.stream();
    if (owner)
        DEGetMembersMatchingClass(owner, classId, &stream);
    return found;
}

std::wstring fileNameOf(sDEObject* object)
{
    std::wstring name;
    DEOutStreamToString toName(name);
    sDEOutStream stream = toName.stream();
    send(object, de::id::get_file_name, &stream);
    return name;
}

bool isNamed(sDEObject* object, const wchar_t* key)
{
    int id = DEGetStringIndex(key, 0);
    return object && id != 0 && DEGetID(object) == id;
}

} // namespace app
