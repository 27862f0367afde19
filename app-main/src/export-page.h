// The web page of an HTML export: the template's markers become the relative address of the
// document and picture beside the page, the picture's size and the page's name.
#ifndef TIVRA_APP_EXPORT_PAGE_H
#define TIVRA_APP_EXPORT_PAGE_H

#include <string>

namespace app {

// ${0} "./" and the percent-encoded base + "_html", ${1} and ${2} the picture's width and height,
// ${3} the base name with HTML entities.
void fillExportPage(std::wstring& page, const std::wstring& base, int width, int height);

} // namespace app

#endif
