// Short forms of the engine requests the controller makes again and again: messages to objects
// that may be missing, settings values, localised strings, members by name and file names.
#ifndef TIVRA_APP_ENGINE_CALLS_H
#define TIVRA_APP_ENGINE_CALLS_H

#include "de/de-records.h"

#include <string>
#include <vector>

namespace app {

// The object's answer, 0 when there is no object.
int send(sDEObject* object, int messageId, void* data = nullptr);

// The settings value of the key (the application object is the settings object); false when it
// is not set.
bool settingsString(sDEObject* settings, const wchar_t* key, std::wstring& value);
bool settingsInt(sDEObject* settings, const wchar_t* key, int& value);
// The answer of set_settings_string_value.
int setSettingsString(sDEObject* settings, const wchar_t* key, const std::wstring& value);

// The localised text of the key, empty when there is none.
std::wstring localized(sDEObject* object, const wchar_t* key);

// The owner's member named by the key, or null; the key is not bound when it is unknown.
sDEObject* memberNamed(sDEObject* owner, const wchar_t* key);

// The owner's members of the class (0: every class), in the engine's order.
std::vector<sDEObject*> membersOf(sDEObject* owner, int classId);

// The engine's file name of the object.
std::wstring fileNameOf(sDEObject* object);

// True when the object's id is that of the key.
bool isNamed(sDEObject* object, const wchar_t* key);

} // namespace app

#endif
