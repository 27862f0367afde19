// Lists of paths kept in one settings text, separated by one character, and the short form in
// which menus and messages show a path.
#ifndef TIVRA_APP_RECENT_FILES_H
#define TIVRA_APP_RECENT_FILES_H

#include <string>
#include <vector>

namespace app {

// The elements of text between separators. An element shorter than two characters ends the list
// (no path is that short), so a leading separator or an empty text gives no element.
std::vector<std::wstring> DEParseStringList(const std::wstring& text, wchar_t separator);

// path relative to folder when it lies directly in it, shortened in the middle past 40
// characters, with every '&' doubled for menu texts.
std::wstring makePrettyRecentFileName(const std::wstring& path, const std::wstring& folder);

} // namespace app

#endif
