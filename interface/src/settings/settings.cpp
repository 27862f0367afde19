/*
 * Answers the messages of the settings class: values are read, written, removed, and loaded from
 * or saved to a file through process. A slash key is walked group by group to the SettingsGroup
 * that holds its last name, and the work is then done on that group's maps. Reads try the key
 * itself and then its default, and make no groups; writes make the missing groups on the way.
 * Saving borrows the members' left-out bits to choose what is serialized and puts them back
 * afterwards. Messages that process does not answer itself go on to the base class procedure.
 */
#include "settings/settings.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "helpers/number-text.h"
#include "helpers/tree-elements.h"
#include "helpers/version.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace ui {

namespace {

// Handed to the registration in registerSettingsClass and called at the end of process, so the
// class has to be registered before its first message.
DEMessageProc baseProc = nullptr;

constexpr std::wstring_view kDefaultPrefix = L"default_";

// The name must not be null, since a string view cannot be built from a null pointer;
// writeSettingsFile tests for that first.
bool isDefaultName(const wchar_t* name)
{
    return std::wstring_view(name).starts_with(kDefaultPrefix);
}

SettingsGroup* groupOf(sDEObject* object)
{
    auto* rep = static_cast<SettingsRep*>(DEGetRep(object, id::settings));
    return rep ? rep->group : nullptr;
}

// The member group named head under current, made when missing and asked to.
sDEObject* memberGroup(sDEObject* current, const std::wstring& head, bool create)
{
    // Without create a name that was never registered gives no id, so a mere lookup adds nothing
    // to the string table.
    int id = DEGetStringIndex(head.c_str(), create ? 1 : 0);
    if (id < 1)
        return nullptr;
    if (sDEObject* member = DEGetMemberByID(current, id))
        return member;
    if (!create)
        return nullptr;
    sDEObject* member = DECreateObject(id::settings, current, nullptr);
    if (!member)
        return nullptr;
    DEAssignSpecificID(member, id);
    // Clearing the left-out bit lets the new group be serialized with its parent; a default group
    // keeps the bits it was created with.
    if (!isDefaultName(head.c_str()))
        DESetObjectStateBits(member, DE_STATE_LEFT_OUT, 0);
    return member;
}

// Falls back to the default both when the key is missing and when its value does not read as an
// integer, for example the text "abc" or a number held as a double. The fallback overwrites id,
// which belongs to whichever group was looked up last.
bool readInt(sDEObject* settings, const wchar_t* key, int& value)
{
    int id = 0;
    if (SettingsGroup* group = findGroupAndId(settings, key, &id, false); group && group->getIntValue(id, value, true))
        return true;
    SettingsGroup* defaults = findDefaultGroupAndId(settings, key, &id);
    return defaults && defaults->getIntValue(id, value, true);
}

bool readDouble(sDEObject* settings, const wchar_t* key, double& value)
{
    int id = 0;
    if (SettingsGroup* group = findGroupAndId(settings, key, &id, false);
        group && group->getDoubleValue(id, value, true))
        return true;
    SettingsGroup* defaults = findDefaultGroupAndId(settings, key, &id);
    return defaults && defaults->getDoubleValue(id, value, true);
}

// The result points into the group's map, so it lasts only until that entry is replaced, removed
// or turned into a number. A value already held as a number is not found here, and the default's
// text is answered instead.
const std::wstring* readString(sDEObject* settings, const wchar_t* key)
{
    int id = 0;
    if (SettingsGroup* group = findGroupAndId(settings, key, &id, false))
        if (const std::wstring* text = group->getStringValue(id))
            return text;
    SettingsGroup* defaults = findDefaultGroupAndId(settings, key, &id);
    return defaults ? defaults->getStringValue(id) : nullptr;
}

// Stores through store into the key's group, made when missing: 1, or -1 without a group.
template <class Store>
int writeValue(sDEObject* settings, const wchar_t* key, Store store)
{
    int id = 0;
    SettingsGroup* group = findGroupAndId(settings, key, &id, true);
    if (!group)
        return -1;
    // Erasing from all three maps first keeps the id in one map only; otherwise a double written
    // over an integer would leave the old integer for readInt to find.
    group->remove(id);
    store(*group, id);
    return 1;
}

// Answers 0 when no tree could be made from the file, -1 when its elements were refused and 1 on
// success. The tree is released before the status is judged, so both outcomes free it.
int readSettingsFile(sDEObject* settings, const wchar_t* path)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path);
    if (!tree)
        return 0;
    int status = DEParseObjectElements(tree, settings, nullptr);
    DEDestroyTreeRep(tree);
    return status >= 0 ? 1 : -1;
}

// The direct members that are written: groups and dialog records named without "default_".
// Documents, windows and every other member stay out. Deeper members keep their bits.
int writeSettingsFile(sDEObject* settings, const wchar_t* path)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(settings, 0, &stream);
    // The bits before the change, at the same index as their member, so that the restoring loop
    // can pair them.
    std::vector<int> noted;
    noted.reserve(members.size());
    for (sDEObject* member : members)
        noted.push_back(DEGetObjectStateBits(member, DE_STATE_LEFT_OUT));
    for (sDEObject* member : members) {
        if (DEIsA(member, id::settings) > 0 || DEIsA(member, de::id::engine_class_2067) > 0) {
            if (const wchar_t* name = DEGetString(DEGetID(member)))
                DESetObjectStateBits(member, DE_STATE_LEFT_OUT, isDefaultName(name) ? DE_STATE_LEFT_OUT : 0);
        } else {
            // Anything that is neither a group nor a dialog record is marked left out for the
            // length of the serialization.
            DESetObjectStateBits(member, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        }
    }
    sDETreeRep* tree = DESerializeObject(settings);
    // Restored before the tree is tested, so a failed serialization does not leave the members
    // marked either.
    for (std::size_t i = 0; i < members.size(); ++i)
        DESetObjectStateBits(members[i], DE_STATE_LEFT_OUT, noted[i] ? DE_STATE_LEFT_OUT : 0);
    if (!tree)
        return 0;
    appendElement(tree, id::tivraml_version, app::TivraMLVersionString);
    int written = DESerializeTreeRepToLocalFile(tree, path);
    DEDestroyTreeRep(tree);
    return written > 0 ? 1 : 0;
}

// Numbers are written as text, so after loading they come back as strings and regain their type at
// the first numeric read. The first element that fails ends the work with -1, with the earlier
// ones already appended to parent.
int serializeValues(const SettingsGroup& group, sDETreeRep* parent)
{
    for (const auto& [id, value] : group.intValues)
        if (UI_FAILS(appendElement(parent, id, integerText(value).c_str()), "ve != 0"))
            return -1;
    for (const auto& [id, value] : group.doubleValues)
        if (UI_FAILS(appendElement(parent, id, scientificText(value)), "ve != 0"))
            return -1;
    for (const auto& [id, text] : group.stringValues)
        if (UI_FAILS(appendElement(parent, id, text.c_str()), "ve != 0"))
            return -1;
    return 1;
}

int process(sDEObject* object, int messageId, void* data)
{
    if (!object)
        return 0;
    auto* rep = static_cast<SettingsRep*>(DEGetRep(object, id::settings));
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Taken before the switch, so create_rep has to assign through rep rather than through this
    // copy.
    SettingsGroup* group = rep->group;
    switch (messageId) {
    case de::id::create_rep:
        rep->group = new SettingsGroup;
        rep->group->owner = object;
        break;
    case de::id::destroy_rep:
        if (group) {
            group->owner = nullptr;
            delete group;
            rep->group = nullptr;
        }
        break;
    case de::id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (UI_FAILS(element != nullptr, "element != 0"))
            return -1;
        // An element without text is no value and goes to the base procedure.
        if (!element->text)
            break;
        if (UI_FAILS(group != nullptr, "group != 0"))
            return -1;
        // A later element with the same id replaces the earlier value, whatever type that had.
        group->remove(element->id);
        group->stringValues[element->id] = element->text;
        return 1;
    }
    case de::id::query_accept_member:
        if (UI_FAILS(data != nullptr, "qam != 0"))
            return -1;
        return 1;
    case de::id::serialize_elements: {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (UI_FAILS(parent != nullptr, "value != 0") || UI_FAILS(group != nullptr, "group != 0"))
            return -1;
        return serializeValues(*group, parent);
    }
    case id::check_settings_bool_value: {
        auto* key = static_cast<const wchar_t*>(data);
        if (UI_FAILS(key != nullptr, "key != 0"))
            return -1;
        int value = 0;
        // The condition groups as (found and nonzero) ? 1 : 0, so a missing key and a stored zero
        // both answer 0.
        return readInt(object, key, value) && value != 0 ? 1 : 0;
    }
    case id::get_settings_int_value: {
        auto* intData = static_cast<DESettingsIntData*>(data);
        if (UI_FAILS(intData != nullptr, "intData != 0"))
            return -1;
        return readInt(object, intData->key, intData->value) ? 1 : 0;
    }
    case id::get_settings_double_value: {
        auto* doubleData = static_cast<DESettingsDoubleData*>(data);
        if (UI_FAILS(doubleData != nullptr, "doubleData != 0"))
            return -1;
        return readDouble(object, doubleData->key, doubleData->value) ? 1 : 0;
    }
    case id::get_settings_string_value: {
        auto* stringData = static_cast<DESettingsStringData*>(data);
        if (UI_FAILS(stringData != nullptr, "stringData != 0"))
            return -1;
        const std::wstring* text = readString(object, stringData->key);
        if (!text)
            return 0;
        // Lends the map's own characters without copying; a later write, removal or numeric read
        // of this key ends their life.
        stringData->value = text->c_str();
        return 1;
    }
    case id::io_settings: {
        auto* io = static_cast<const DEIOSettings*>(data);
        if (UI_FAILS(io != nullptr, "ioSettings!=0"))
            return -1;
        return io->write ? writeSettingsFile(object, io->path) : readSettingsFile(object, io->path);
    }
    case id::remove_settings_entry: {
        auto* key = static_cast<const wchar_t*>(data);
        if (UI_FAILS(key != nullptr, "key != 0"))
            return -1;
        int id = 0;
        SettingsGroup* found = findGroupAndId(object, key, &id, true);
        if (!found)
            return 0;
        // Only the key's own value goes; a default stays, and later reads answer with it.
        found->remove(id);
        return 1;
    }
    case id::set_settings_double_value: {
        auto* doubleData = static_cast<const DESettingsDoubleData*>(data);
        if (UI_FAILS(doubleData != nullptr, "doubleData != 0"))
            return -1;
        // The settings file could not give back a number that is not finite.
        if (UI_FAILS(std::isfinite(doubleData->value), "isfinite(doubleData->value)"))
            return -1;
        return writeValue(object, doubleData->key,
                          [&](SettingsGroup& g, int id) { g.doubleValues[id] = doubleData->value; });
    }
    case id::set_settings_int_value: {
        auto* intData = static_cast<const DESettingsIntData*>(data);
        if (UI_FAILS(intData != nullptr, "intData != 0"))
            return -1;
        return writeValue(object, intData->key, [&](SettingsGroup& g, int id) { g.intValues[id] = intData->value; });
    }
    case id::set_settings_string_value: {
        auto* stringData = static_cast<const DESettingsStringData*>(data);
        // A null value is refused here because a wide string cannot be assigned from a null
        // pointer.
        if (UI_FAILS(stringData != nullptr, "stringData != 0")
            || UI_FAILS(stringData->value != nullptr, "stringData->value != 0"))
            return -1;
        return writeValue(object, stringData->key,
                          [&](SettingsGroup& g, int id) { g.stringValues[id] = stringData->value; });
    }
    default:
        break;
    }
    return baseProc(object, messageId, data);
}

} // namespace

void SettingsGroup::remove(int id)
{
    intValues.erase(id);
    doubleValues.erase(id);
    stringValues.erase(id);
}

// An integer already held is answered directly, and a value held as a double is not converted.
// With parse, the text "12" is erased from stringValues and 12 stored in intValues, so
// getStringValue then gives null for that id. Text that does not parse stays as it is, and value
// is left untouched.
bool SettingsGroup::getIntValue(int id, int& value, bool parse)
{
    if (auto found = intValues.find(id); found != intValues.end()) {
        value = found->second;
        return true;
    }
    auto text = stringValues.find(id);
    int parsed = 0;
    if (!parse || text == stringValues.end() || DEParseInt(text->second.c_str(), nullptr, &parsed) != 1)
        return false;
    remove(id);
    intValues[id] = parsed;
    value = parsed;
    return true;
}

bool SettingsGroup::getDoubleValue(int id, double& value, bool parse)
{
    if (auto found = doubleValues.find(id); found != doubleValues.end()) {
        value = found->second;
        return true;
    }
    auto text = stringValues.find(id);
    double parsed = 0;
    if (!parse || text == stringValues.end() || DEParseDouble(text->second.c_str(), nullptr, &parsed) != 1)
        return false;
    // Erases the entry that text points to, so the iterator must not be used from here on; parsed
    // already holds the number.
    remove(id);
    doubleValues[id] = parsed;
    value = parsed;
    return true;
}

const std::wstring* SettingsGroup::getStringValue(int id) const
{
    auto found = stringValues.find(id);
    return found != stringValues.end() ? &found->second : nullptr;
}

// For "view/grid/step" the loop enters view, then grid, and step is left as the value's id. A key
// without a slash skips the loop and names a value in settings itself. When a later step fails
// under create, groups made earlier on the path remain.
SettingsGroup* findGroupAndId(sDEObject* settings, const wchar_t* key, int* id, bool create)
{
    if (!key || !id)
        return nullptr;
    sDEObject* current = settings;
    std::wstring_view rest = key;
    for (std::size_t slash; (slash = rest.find(L'/')) != std::wstring_view::npos;) {
        current = memberGroup(current, std::wstring(rest.substr(0, slash)), create);
        if (!current)
            return nullptr;
        // Drops the slash along with the name, so the next search starts at the following name.
        rest.remove_prefix(slash + 1);
    }
    *id = DEGetStringIndex(std::wstring(rest).c_str(), create ? 1 : 0);
    if (*id < 1)
        return nullptr;
    return groupOf(current);
}

SettingsGroup* findDefaultGroupAndId(sDEObject* settings, const wchar_t* key, int* id)
{
    // Tested here because joining the prefix to a null key would be undefined, before
    // findGroupAndId could refuse it.
    if (!key)
        return nullptr;
    // The prefix lands on the first name only: "view/step" becomes "default_view/step", and "step"
    // becomes the value "default_step" in settings itself. The joined string lives until the call
    // returns, long enough for the lookup.
    return findGroupAndId(settings, (std::wstring(kDefaultPrefix) + key).c_str(), id, false);
}

bool registerSettingsClass()
{
    return de::registerClassOnBase(id::settings, de::id::object, sizeof(SettingsRep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
