#include "settings-files.h"

#include "app/application.h"
#include "helpers/engine-calls.h"
#include "ids/ids.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace app {

namespace {

// The strings that the last successful loadStringFiles added; the application owns them.
std::set<sDEObject*> allLanguageStrings;

std::set<sDEObject*> stringMembers(sDEObject* application)
{
    auto members = membersOf(application, de::id::string);
    return {members.begin(), members.end()};
}

int parseFile(sDEObject* application, const std::wstring& name)
{
    return send(application, id::parse_application_file, const_cast<wchar_t*>(name.c_str()));
}

// The folder's path as wide text, read in the program's multibyte encoding; false when it is not
// valid there.
bool widen(const std::string& text, std::wstring& wide)
{
    std::mbstate_t state{};
    const char* source = text.c_str();
    std::size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == static_cast<std::size_t>(-1))
        return false;
    wide.assign(length, L'\0');
    source = text.c_str();
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &source, length, &state);
    return true;
}

// Files looked for and missing are normal (a first start, a language without texts, an optional
// file), unlike files that are there but cannot be read, which the engine reports.
bool missing(const std::wstring& path)
{
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::path(path), error) && !error;
}

} // namespace

bool loadStringFiles(sDEObject* application, const std::wstring& language)
{
    // Emptied first: destroying a string takes it out of the set through member_removed.
    std::set<sDEObject*> previous;
    previous.swap(allLanguageStrings);
    for (sDEObject* string : previous)
        DEDestroyObject(string);
    const std::set<sDEObject*> before = stringMembers(application);
    if (parseFile(application, L"etc/strings_" + language) < 1)
        return false;
    parseFile(application, L"etc/tool_help_strings_" + language);
    for (sDEObject* string : stringMembers(application))
        if (!before.contains(string))
            allLanguageStrings.insert(string);
    return true;
}

void forgetLanguageString(sDEObject* member)
{
    allLanguageStrings.erase(member);
}

bool Application::ioSettings(bool write)
{
    const char* home = std::getenv("HOME");
    if (!home)
        return false;
    const std::string folder = std::string(home) + "/." + keyProduct;
    // The settings may hold the user's paths: the folder is the user's alone.
    ::mkdir(folder.c_str(), 0700);
    std::wstring path;
    if (!widen(folder, path))
        return false;
    path += L"/settings.kx3";
    if (!write && missing(path))
        return true;
    DEIOSettings record{path.c_str(), write};
    // Straight to the settings class: through the message map io_settings would mean start-up.
    if (DEFails(passOn(id::io_settings, &record) >= 0))
        return false;
    return true;
}

int Application::ioSettingsMessage()
{
    if (DEFails(setSettingsString(mObject, L"default_app_settings/template_directory", mApplicationDir + L"/templates")
                == 1)
        || DEFails(setSettingsString(mObject, L"default_app_settings/language_directory", mApplicationDir + L"/etc")
                   == 1))
        return -1;
    // A missing settings file is the normal first start.
    ioSettings(false);
    return 1;
}

int Application::parseApplicationFile(const wchar_t* name)
{
    const std::wstring path = mApplicationDir + L"/" + name + L".kx3";
    if (missing(path))
        return 0;
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
    if (!tree)
        return 0;
    const int status = DEParseObjectElements(tree, mObject, nullptr);
    DEDestroyTreeRep(tree);
    return status < 0 ? -1 : 1;
}

std::wstring storedPictureSize(sDEObject* application)
{
    std::wstring size;
    if (!settingsString(application, L"app_settings/bitmaps_size", size) || size.empty()
        || !std::all_of(size.begin(), size.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return {};
    return size;
}

int Application::languageChanged()
{
    std::wstring language;
    if (!settingsString(mObject, L"app_settings/language", language))
        language = L"en_us";
    if (!loadStringFiles(mObject, language))
        loadStringFiles(mObject, L"en_us");
    parseFile(mObject, L"etc/mac_specific");
    const std::wstring size = storedPictureSize(mObject);
    if (size.empty() || parseFile(mObject, L"etc/bitmaps_" + size) < 1)
        parseFile(mObject, L"etc/bitmaps_48");
    send(mApplicationWindow, id::notify_language_changed);
    send(mObject, id::set_window_menu);
    for (sDEObject* document : std::list<sDEObject*>(mDocuments)) {
        send(document, id::set_window_toolbar);
        send(document, id::notify_language_changed);
        send(document, id::set_window_title);
    }
    return 1;
}

} // namespace app
