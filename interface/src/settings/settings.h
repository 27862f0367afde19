// Settings: named values of three types kept in a tree of settings objects, with a parallel tree
// of defaults in the groups whose names begin with "default_". A key is a slash path: each name
// but the last names a member group by its id, the last the value's id in that group. Every id is
// in at most one of a group's three maps; a value read from a file stays text until it is first
// read as a number, and then keeps that number type for good.
#ifndef KX3DE_INTERFACE_SETTINGS_H
#define KX3DE_INTERFACE_SETTINGS_H

#include "de/de.h"

#include <map>
#include <string>

namespace ui {

struct SettingsGroup {
    // The settings object the group belongs to; null once it is being freed.
    sDEObject* owner = nullptr;
    std::map<int, int> intValues;
    std::map<int, double> doubleValues;
    std::map<int, std::wstring> stringValues;

    // Takes the id out of all three maps.
    void remove(int id);
    // The id's integer; with parse, a text that reads as an integer becomes that integer first.
    bool getIntValue(int id, int& value, bool parse);
    // The same for a double.
    bool getDoubleValue(int id, double& value, bool parse);
    // The id's text while it is held as text; null otherwise.
    const std::wstring* getStringValue(int id) const;
};

// The rep of class settings.
struct SettingsRep {
    SettingsGroup* group;
};

// The group of the key's last name and that name's id. With create, missing names are registered
// and missing groups made (a group whose name does not begin with "default_" is made to be
// written to the settings file); without, a missing name or group gives null. Null also for a
// path through a member that is no settings object.
SettingsGroup* findGroupAndId(sDEObject* settings, const wchar_t* key, int* id, bool create);
// The group and id of the key's default, "default_" followed by the key; nothing is made.
SettingsGroup* findDefaultGroupAndId(sDEObject* settings, const wchar_t* key, int* id);

bool registerSettingsClass();

} // namespace ui

#endif
