/*
 * Keeps the list of recently used files and shortens their paths for display. The list lives in
 * one settings string with entries separated by ';', which updateRecentFiles splits, rebuilds with
 * the newest path in front and stores again.
 */
#include "recent-files.h"

#include "helpers/engine-calls.h"
#include "ids/ids.h"

#include "app/application.h"

namespace app {

std::vector<std::wstring> DEParseStringList(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> list;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        std::size_t length = (end == std::wstring::npos ? text.size() : end) - start;
        // A piece shorter than two characters ends the whole list and is not just skipped:
        // "/a;;/b" yields only "/a".
        if (length < 2)
            break;
        list.push_back(text.substr(start, length));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return list;
}

std::wstring makePrettyRecentFileName(const std::wstring& path, const std::wstring& folder)
{
    std::wstring name = path;
    // The extra 1 covers the slash after the folder, and only files directly in the folder lose
    // the prefix.
    if (!folder.empty() && path.starts_with(folder) && path.find(L'/', folder.size() + 1) == std::wstring::npos)
        name.erase(0, folder.size() + 1);
    if (name.size() > 40) {
        if (std::size_t p = name.rfind(L'/'); p != std::wstring::npos) {
            // Looks for the slash that ends the kept head, at index 30 or earlier and before p.
            // The head is thus at most 31 characters, while the file name stays whole.
            std::size_t q = name.rfind(L'/', p >= 1 && p <= 31 ? p - 1 : 30);
            std::wstring head = q == std::wstring::npos || q == p ? std::wstring() : name.substr(0, q + 1);
            name = head + L"..." + name.substr(p);
        }
    }
    std::wstring doubled;
    // Doubling comes after shortening, so the added characters do not count towards the 40.
    for (wchar_t c : name) {
        doubled += c;
        if (c == L'&')
            doubled += c;
    }
    return doubled;
}

void Application::updateRecentFiles(const wchar_t* path, bool remove)
{
    const std::wstring added = path ? path : L"";
    std::wstring list = remove ? std::wstring() : added;
    std::wstring stored;
    if (settingsString(mObject, L"app_settings/recent_files", stored)) {
        int max = 4;
        settingsInt(mObject, L"app_settings/max_recent_files", max);
        // When removing, the list starts empty and its first entry takes no separator. With
        // "/a;/b;/c" stored, adding "/b" gives "/b;/a;/c" and removing it gives "/a;/c".
        bool first = remove;
        for (const std::wstring& entry : DEParseStringList(stored, L';')) {
            if (entry != added) {
                if (!first)
                    list += L';';
                list += entry;
                first = false;
                --max;
            }
            if (max <= 0)
                break;
        }
    }
    setSettingsString(mObject, L"app_settings/recent_files", list);
    if (std::size_t slash = added.rfind(L'/'); slash != std::wstring::npos)
        setSettingsString(mObject, L"app_settings/recent_directory", added.substr(0, slash));
}

} // namespace app
