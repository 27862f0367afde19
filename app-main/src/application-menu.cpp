#include "app/application.h"

#include "helpers/engine-calls.h"
#include "ids/ids.h"
#include "recent-files.h"

namespace app {

namespace {

// The menu's submenus that are menu items.
std::vector<sDEObject*> menuItems(sDEObject* menu)
{
    std::vector<sDEObject*> items;
    for (int i = 0, n = DEGetAttributeSize(menu, id::submenus); i < n; ++i)
        if (sDEObject* item = DEGetAttributeElement(menu, id::submenus, i); DEIsA(item, id::menu) > 0)
            items.push_back(item);
    return items;
}

// Destroys the menu's items and gives it a new item per text, in order; made receives each new
// item's id with the index of its text.
template <class Made>
void fillSubmenu(sDEObject* application, sDEObject* menu, const std::vector<std::wstring>& texts, Made made)
{
    for (sDEObject* old : menuItems(menu))
        DEDestroyObject(old);
    std::vector<sDEObject*> items;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sDEObject* item = DECreateObject(id::menu, application, nullptr);
        if (!item)
            continue;
        sDEObject* text = DECreateObject(de::id::string, item, nullptr);
        send(text, de::id::set_string_value, const_cast<wchar_t*>(texts[i].c_str()));
        DESetAttribute(item, id::menu_string, 1, &text);
        DEAssignID(item);
        made(DEGetID(item), i);
        items.push_back(item);
    }
    if (items.empty())
        DEClearAttribute(menu, id::submenus);
    else
        DESetAttribute(menu, id::submenus, static_cast<int>(items.size()), items.data());
}

} // namespace

sDEObject* Application::setupApplicationMenu()
{
    sDEObject* applicationMenu = memberNamed(mObject, L"application_menu");
    for (const wchar_t* key : {L"window_menu", L"view_menu", L"document_menu"})
        if (sDEObject* menu = memberNamed(mObject, key)) {
            DEMenuValue value{menu, nullptr, 0};
            send(menu, id::set_menu_value, &value);
        }
    std::wstring folder;
    settingsString(mObject, L"app_settings/recent_directory", folder);

    mRecentFileItems.clear();
    if (sDEObject* recent = memberNamed(mObject, L"file_open_recent_menu")) {
        std::vector<std::wstring> paths;
        std::wstring list;
        if (settingsString(mObject, L"app_settings/recent_files", list)) {
            int count = 4;
            settingsInt(mObject, L"app_settings/max_recent_files", count);
            for (const std::wstring& path : DEParseStringList(list, L';'))
                if (static_cast<int>(paths.size()) < count)
                    paths.push_back(path);
        }
        std::vector<std::wstring> texts;
        for (const std::wstring& path : paths)
            texts.push_back(makePrettyRecentFileName(path, folder));
        fillSubmenu(mObject, recent, texts, [&](int itemId, std::size_t i) { mRecentFileItems[itemId] = paths[i]; });
    }

    mWindowListItems.clear();
    if (sDEObject* windows = memberNamed(mObject, L"window_list_menu")) {
        const std::vector<sDEObject*> documents(mDocuments.begin(), mDocuments.end());
        std::vector<std::wstring> texts;
        for (sDEObject* document : documents) {
            std::wstring name;
            getDocumentFileName(document, name);
            texts.push_back(makePrettyRecentFileName(name, folder));
        }
        fillSubmenu(mObject, windows, texts, [&](int itemId, std::size_t i) { mWindowListItems[itemId] = documents[i]; });
    }
    return applicationMenu;
}

int Application::getMenuValue(DEMenuValue* value)
{
    value->state = 0;
    if (send(mApplicationWindow, id::has_modal_dialog) == 1) {
        value->state = 1;
        return 1;
    }
    return forward(id::get_menu_value, value);
}

} // namespace app
