#include "data-check.h"

#include "data-text.h"
#include "de/de.h"
#include "de/de-records.h"
#include "de/de-streams.h"
#include "host-ids.h"
#include "source-keys.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace host::data {

namespace {

// The colour cursors that the window layer asks the application for, by name.
constexpr const wchar_t* kColorCursors[] = {
#define DQ_COLOR_CURSOR(type, name) L"" name,
#include "interface-qt/color-cursors.def"
#undef DQ_COLOR_CURSOR
};

bool loadModules(const std::string& library, std::initializer_list<const wchar_t*> modules)
{
    for (const wchar_t* module : modules)
        if (DELoadModule(module, nullptr, library.c_str()) < 0)
            return false;
    return true;
}

// Members of one file defined twice under one id: the later definition silently replaces the
// earlier one when the file is read, so one of them is lost.
int countTwiceDefined(const sDETreeRep* tree, const fs::path& path)
{
    std::set<std::wstring> ids;
    int twice = 0;
    for (const sDETreeRep* member = tree->child; member; member = member->next)
        for (const sDETreeRep* value = member->child; value; value = value->next)
            if (value->id == de::id::object_id && value->text && !ids.insert(value->text).second) {
                std::printf("defined twice: %s in %s\n", narrow(value->text).c_str(), path.c_str());
                ++twice;
            }
    return twice;
}

std::vector<sDEObject*> membersOf(sDEObject* owner, int classId)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(owner, classId, &stream);
    return members;
}

// The prompt of an object asked for a step with nothing picked: a construction names its own
// class, anything that takes no step leaves 0. The ray points down, so that a point in space
// would be made where it meets the ground.
int promptWithNothingPicked(sDEObject* object)
{
    sDEObject* scratch = DECreateObject(host::id::settings, nullptr, nullptr);
    DEPickVector pv{};
    pv.hasRay = true;
    pv.origin[2] = 10;
    pv.direction[2] = -1;
    DEInputEvent event{};
    event.pickVector = &pv;
    std::vector<sDEObject*> made;
    DEObjectStreamToVector toMade(made);
    sDEObjectStream madeStream = toMade.stream();
    DEProcessConstructorInput pci{};
    pci.event = &event;
    pci.owner = scratch;
    pci.hover = 1;
    pci.created = &madeStream;
    const int answer = DEProcessMessage(object, de::id::process_constructor_input, &pci);
    // What the step made belongs to the scratch owner and goes with it.
    DEDestroyObject(scratch);
    return answer >= 1 ? pci.prompt : 0;
}

// The class keys of the tools' constructions that, asked with nothing picked, prompt with their own
// class id: the tooltip over empty space looks that key up among the application's strings.
std::vector<std::wstring> promptedClassKeys(sDEObject* application)
{
    std::set<std::wstring> keys;
    for (sDEObject* tool : membersOf(application, host::id::construction_tool))
        for (sDEObject* prototype : membersOf(tool, 0))
            if (promptWithNothingPicked(prototype) == DEGetClass(prototype))
                keys.insert(DEGetString(DEGetClass(prototype)));
    return {keys.begin(), keys.end()};
}

void ignoreConsoleMark(void*, int) {}
void ignoreConsoleText(void*, const wchar_t*, int) {}

// The registered classes that a user makes by picks: an object of the class, asked for a step
// with nothing picked, prompts with its own class. Every class id is a key bound before the names
// made from now on. Called before the toolkit's module is loaded, whose classes need the toolkit
// running; an object made without the creation data its class needs says so on the console,
// which the scan keeps quiet, as it only asks what the object prompts with.
std::vector<int> classesMadeByPicks()
{
    sDEConsole console{};
    DEGetConsole(&console);
    const sDEConsole quiet{ignoreConsoleMark, ignoreConsoleText, nullptr};
    DESetConsole(&quiet);
    const int end = DEGetStringIndex(L"generate_application_data_names_end", 1);
    std::vector<int> found;
    for (int id = 1; id < end; ++id) {
        if (!DEGetClassMessageProc(id) || DEIsClassA(id, de::id::object) <= 0)
            continue;
        sDEObject* scratch = DECreateObject(host::id::settings, nullptr, nullptr);
        if (sDEObject* object = DECreateObject(id, scratch, nullptr); object && promptWithNothingPicked(object) == id)
            found.push_back(id);
        DEDestroyObject(scratch);
    }
    DESetConsole(&console);
    return found;
}

// The tools of the full toolbar, through its toolsets, each once.
std::vector<sDEObject*> toolbarTools(sDEObject* application)
{
    std::vector<sDEObject*> tools;
    sDEObject* toolbar = DEGetMemberByID(application, DEGetStringIndex(L"full_toolbar", 0));
    for (int i = 0; toolbar && i < DEGetAttributeSize(toolbar, host::id::toolsets); ++i) {
        sDEObject* toolset = DEDereference(DEGetAttributeElement(toolbar, host::id::toolsets, i));
        for (int k = 0; toolset && k < DEGetAttributeSize(toolset, host::id::tools); ++k)
            if (sDEObject* tool = DEDereference(DEGetAttributeElement(toolset, host::id::tools, k));
                tool && std::find(tools.begin(), tools.end(), tool) == tools.end())
                tools.push_back(tool);
    }
    return tools;
}

std::string keyOf(sDEObject* object)
{
    const wchar_t* key = DEGetString(DEGetID(object));
    return key ? narrow(key) : "(a tool without an id)";
}

sDEObject* toolMember(sDEObject* tool, const wchar_t* suffix)
{
    const wchar_t* key = DEGetString(DEGetID(tool));
    const int id = key ? DEGetStringIndex((std::wstring(key) + suffix).c_str(), 0) : 0;
    return id ? DEGetMemberByID(tool, id) : nullptr;
}

// The picture's size and pixels as bytes, or nothing for an object that holds no picture.
std::string pixelsOf(sDEObject* picture)
{
    DEBitmapData data{};
    if (DEIsA(picture, de::id::bitmap) <= 0 || DEProcessMessage(picture, de::id::get_bitmap_data, &data) < 1 || !data.pixels
        || data.width <= 0 || data.height <= 0)
        return {};
    std::string bytes{static_cast<char>(data.width), static_cast<char>(data.height)};
    bytes.append(reinterpret_cast<const char*>(data.pixels), std::size_t(data.width) * std::size_t(data.height) * 4);
    return bytes;
}

// What a user reaches on the full toolbar: every class made by picks is a member of one of its
// tools, and every tool has a help text and a picture that no other tool of the bar shares.
int checkToolbar(sDEObject* application, const std::vector<int>& madeByPicks)
{
    int problems = 0;
    const std::vector<sDEObject*> tools = toolbarTools(application);
    std::set<int> onTools;
    std::map<std::string, sDEObject*> pictures;
    for (sDEObject* tool : tools) {
        for (sDEObject* member : membersOf(tool, 0))
            onTools.insert(DEGetClass(member));
        std::wstring help;
        if (!de::appendStringValue(toolMember(tool, L"_help_string"), help) || help.empty()) {
            std::printf("tool without a help text: %s\n", keyOf(tool).c_str());
            ++problems;
        }
        const std::string picture = pixelsOf(toolMember(tool, L"_bitmap"));
        if (picture.empty()) {
            std::printf("tool without a picture: %s\n", keyOf(tool).c_str());
            ++problems;
        } else if (auto [other, added] = pictures.try_emplace(picture, tool); !added) {
            std::printf("tools with one picture: %s and %s\n", keyOf(other->second).c_str(), keyOf(tool).c_str());
            ++problems;
        }
    }
    for (int id : madeByPicks)
        if (!onTools.count(id)) {
            std::printf("class on no tool of the toolbar: %s\n", narrow(DEGetString(id)).c_str());
            ++problems;
        }
    return problems;
}

// The text of a key, looked up from the application; a tool's help text is a member of the tool
// named by the key, where the tool help pane looks it up.
bool appendText(sDEObject* application, const std::wstring& key, std::wstring& text)
{
    constexpr std::wstring_view help = L"_help_string";
    if (key.size() > help.size() && key.ends_with(help))
        if (sDEObject* tool = DEGetMemberByID(application, DEGetStringIndex(key.substr(0, key.size() - help.size()).c_str(), 0)))
            return de::appendStringValue(tool, key.c_str(), text);
    return de::appendStringValue(application, key.c_str(), text);
}

// The colour cursors without a picture and a hot spot inside it among the application's members.
int countMissingCursors(sDEObject* application)
{
    auto member = [application](const std::wstring& key) {
        const int id = DEGetStringIndex(key.c_str(), 0);
        return id != 0 ? DEGetMemberByID(application, id) : nullptr;
    };
    int missing = 0;
    for (const wchar_t* name : kColorCursors) {
        const std::wstring base = name;
        sDEObject* picture = member(base + L"_bitmap");
        DEBitmapData data{};
        const bool drawn = picture && DEIsA(picture, de::id::bitmap) > 0
                           && DEProcessMessage(picture, de::id::get_bitmap_data, &data) >= 0 && data.width > 0
                           && data.height > 0;
        bool spotInside = drawn;
        for (const auto& [suffix, side] : {std::pair{L"_hotspot_x", data.width}, {L"_hotspot_y", data.height}}) {
            sDEObject* spot = member(base + suffix);
            int value = -1;
            spotInside = spotInside && spot && DEProcessMessage(spot, de::id::get_int_value, &value) >= 0 && value >= 0
                         && value < side;
        }
        if (!spotInside) {
            std::printf("cursor without a picture and a hot spot in it: %s\n", narrow(name).c_str());
            ++missing;
        }
    }
    return missing;
}

// The menus a user can open: the application's menu bar, and every contextual menu among the
// members of a document, of its pages and views, at any depth.
std::vector<sDEObject*> shownMenus(sDEObject* application, const std::vector<sDEObject*>& documents)
{
    std::vector<sDEObject*> roots;
    if (sDEObject* bar = DEGetMemberByID(application, DEGetStringIndex(L"application_menu", 1)))
        roots.push_back(bar);
    std::vector<sDEObject*> owners(documents);
    while (!owners.empty()) {
        sDEObject* owner = owners.back();
        owners.pop_back();
        for (sDEObject* member : membersOf(owner, 0)) {
            const wchar_t* key = DEGetID(member) > 0 ? DEGetString(DEGetID(member)) : nullptr;
            if (key && std::wstring_view(key).ends_with(L"_context_menu"))
                roots.push_back(member);
            owners.push_back(member);
        }
    }
    return roots;
}

// The state bit of a menu item that is a separator (de-records.h lists the bits of DEMenuInfo).
constexpr unsigned kSeparatorState = 4;

// The menus a user can open and every menu their items lead to, each once.
std::vector<sDEObject*> reachedMenus(const std::vector<sDEObject*>& roots)
{
    std::vector<sDEObject*> pending = roots;
    std::vector<sDEObject*> reached;
    std::set<sDEObject*> seen;
    while (!pending.empty()) {
        sDEObject* menu = pending.back();
        pending.pop_back();
        if (!menu || DEIsA(menu, host::id::menu) <= 0 || !seen.insert(menu).second)
            continue;
        reached.push_back(menu);
        for (int i = 0, n = DEGetAttributeSize(menu, host::id::submenus); i < n; ++i)
            pending.push_back(DEGetAttributeElement(menu, host::id::submenus, i));
    }
    return reached;
}

std::wstring menuText(sDEObject* menu, unsigned* state = nullptr)
{
    DEMenuInfo info{};
    DEProcessMessage(menu, host::id::get_menu_info, &info);
    if (state)
        *state = info.state;
    std::wstring text;
    de::appendStringValue(info.text, text);
    return text;
}

std::string menuName(sDEObject* menu)
{
    const wchar_t* key = DEGetID(menu) > 0 ? DEGetString(DEGetID(menu)) : nullptr;
    return key ? narrow(key) : "(unnamed)";
}

// Every menu command the sources carry out is an item of a menu a user can open, and every item
// there that is no separator or colour picker has a text.
int checkMenuCommands(const std::vector<sDEObject*>& roots, const std::vector<fs::path>& sources)
{
    int problems = 0;
    const std::set<std::wstring> commands = menuKeysIn(sources, problems);
    std::set<int> reached;
    for (sDEObject* menu : reachedMenus(roots)) {
        reached.insert(DEGetID(menu));
        unsigned state = 0;
        const std::wstring text = menuText(menu, &state);
        const bool item = std::find(roots.begin(), roots.end(), menu) == roots.end();
        if (item && DEGetID(menu) > 0 && !(state & kSeparatorState) && membersOf(menu, host::id::palette).empty()
            && text.empty()) {
            std::printf("menu item without a text: %s\n", menuName(menu).c_str());
            ++problems;
        }
    }
    for (const std::wstring& key : commands) {
        const int keyId = DEGetStringIndex(key.c_str(), 0);
        if (keyId == 0 || !reached.contains(keyId)) {
            std::printf("in no menu: %s\n", narrow(key).c_str());
            ++problems;
        }
    }
    if (problems == 0)
        std::printf("%zu menu commands are items of the menus\n", commands.size());
    return problems;
}

// The letter that chooses an item from the keyboard: the one after a single "&" ("&&" shows an
// ampersand); 0 when the text has none.
wchar_t mnemonicOf(std::wstring_view text)
{
    for (std::size_t at = text.find(L'&'); at != std::wstring_view::npos && at + 1 < text.size();
         at = text.find(L'&', at + 2))
        if (text[at + 1] != L'&')
            return static_cast<wchar_t>(std::towlower(text[at + 1]));
    return 0;
}

// No two items of a menu share a letter: the keyboard would only go back and forth between them
// and choose neither. Items shown only for some selections count too, since a selection of
// several kinds shows them all.
int countSharedLetters(const std::vector<sDEObject*>& menus)
{
    int shared = 0;
    for (sDEObject* menu : menus) {
        std::map<wchar_t, sDEObject*> owners;
        for (int i = 0, n = DEGetAttributeSize(menu, host::id::submenus); i < n; ++i) {
            sDEObject* item = DEGetAttributeElement(menu, host::id::submenus, i);
            const wchar_t letter = item && DEIsA(item, host::id::menu) > 0 ? mnemonicOf(menuText(item)) : 0;
            if (letter == 0)
                continue;
            const auto [owner, first] = owners.try_emplace(letter, item);
            if (!first && owner->second != item) {
                std::printf("one letter for two items of %s: %s and %s share %s\n", menuName(menu).c_str(),
                            menuName(owner->second).c_str(), menuName(item).c_str(),
                            narrow(std::wstring(1, letter)).c_str());
                ++shared;
            }
        }
    }
    return shared;
}

// The data files of one folder read into the application, each template making a document.
int readDataFiles(const fs::path& folder, bool templates, sDEObject* application, std::vector<sDEObject*>& documents)
{
    int problems = 0;
    std::error_code error;
    // In name order, so that a file's references to members of an earlier one resolve on every
    // file system alike.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".kx3")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.wstring().c_str());
        int status = DE_PARSE_PARTIAL;
        if (tree)
            problems += countTwiceDefined(tree, path);
        if (tree && templates) {
            documents.push_back(DEParseObjectChecked(tree, application, 0, &status));
        } else if (tree) {
            status = DEParseObjectElements(tree, application, nullptr);
        }
        DEDestroyTreeRep(tree);
        if (status != DE_PARSE_COMPLETE) {
            std::printf("not read completely: %s\n", path.c_str());
            ++problems;
        }
    }
    if (error) {
        std::printf("cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        ++problems;
    }
    return problems;
}

// The keys whose text a user meets: those listed without a reason, the given ones, and the class
// keys the tools' constructions prompt with. A key listed with a reason that has a text after all
// is reported and counted in problems.
std::vector<std::wstring> keysToLookUp(sDEObject* application, const std::vector<std::wstring>& given, int& problems)
{
    std::vector<std::wstring> keys;
    for (const LookedUp& entry : lookedUpKeys()) {
        std::wstring text;
        if (entry.withoutTextBecause.empty()) {
            keys.emplace_back(entry.key);
        } else if (appendText(application, entry.key, text) && !text.empty()) {
            std::printf("listed without a text, but it has one: %s\n", narrow(entry.key).c_str());
            ++problems;
        }
    }
    keys.insert(keys.end(), given.begin(), given.end());
    const std::vector<std::wstring> prompted = promptedClassKeys(application);
    keys.insert(keys.end(), prompted.begin(), prompted.end());
    return keys;
}

int countKeysWithoutText(sDEObject* application, const std::vector<std::wstring>& keys)
{
    int missing = 0;
    for (const std::wstring& key : keys) {
        std::wstring text;
        if (!appendText(application, key, text) || text.empty()) {
            std::printf("key without a text: %s\n", narrow(key).c_str());
            ++missing;
        }
    }
    return missing;
}

} // namespace

bool loadModulesToCheck(const std::string& library, std::vector<int>& madeByPicks)
{
    if (!loadModules(library, {L"geometry3", L"interface"}))
        return false;
    madeByPicks = classesMadeByPicks();
    return loadModules(library, {L"interface-qt"});
}

int check(const CheckRequest& request, const std::vector<int>& madeByPicks)
{
    sDEObject* application = DECreateObject(host::id::settings, nullptr, nullptr);
    std::vector<sDEObject*> documents;
    int problems = readDataFiles(request.folder / "etc", false, application, documents);
    problems += readDataFiles(request.folder / "templates", true, application, documents);
    problems += countMissingCursors(application);
    const std::vector<std::wstring> keys = keysToLookUp(application, request.keys, problems);
    problems += countKeysWithoutText(application, keys);
    problems += checkToolbar(application, madeByPicks);
    const std::vector<sDEObject*> roots = shownMenus(application, documents);
    problems += countSharedLetters(reachedMenus(roots));
    if (!request.commandSources.empty())
        problems += checkMenuCommands(roots, request.commandSources);
    if (!request.lookUpFolders.empty())
        problems += checkLookedUpKeys(request.lookUpFolders);
    for (sDEObject* document : documents)
        DEDestroyObject(document);
    DEDestroyObject(application);
    if (problems == 0)
        std::printf("%zu keys have a text in %s\n", keys.size(), request.folder.c_str());
    return problems == 0 ? 0 : 1;
}

} // namespace host::data
