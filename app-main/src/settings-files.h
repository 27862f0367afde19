// The string files of a language: the string objects the last load added to the application,
// destroyed again when another language is loaded.
#ifndef TIVRA_APP_SETTINGS_FILES_H
#define TIVRA_APP_SETTINGS_FILES_H

#include "de/de.h"

#include <string>

namespace app {

// Reads "etc/strings_" and "etc/tool_help_strings_" of the language into the application after
// destroying the strings the previous load added; true when the language's string file was read.
bool loadStringFiles(sDEObject* application, const std::wstring& language);

// A string that leaves the application is no longer the loader's to destroy.
void forgetLanguageString(sDEObject* member);

} // namespace app

#endif
