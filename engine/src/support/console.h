// The engine console: the one installed with DESetConsole, or the default one, which writes each
// message as a line on standard error.
#ifndef KX3DE_CONSOLE_H
#define KX3DE_CONSOLE_H

#include "de/de.h"

#include <string_view>

namespace de {

const sDEConsole& currentConsole();
// Installs a copy of console, or the default console for null; false for a record without
// callbacks, which leaves the console as it was.
bool setConsole(const sDEConsole* console);
// One whole message: mark, one write, end mark.
void report(int marker, std::wstring_view text);

} // namespace de

#endif
