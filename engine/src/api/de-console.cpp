/*
 * Gets and sets the console and reports failed conditions to it. Both failure calls turn the
 * condition round, answering 1 when it does not hold, so a caller can branch on the result.
 */
#include "de/de-barrier.h"
#include "support/console.h"

#include <string>

namespace {

std::wstring widened(const char* text)
{
    std::wstring wide;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233 even where char
    // is signed. Each byte becomes one character, and null gives an empty text.
    for (const char* c = text ? text : ""; *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

} // namespace

DE_EXPORT void DEGetConsole(sDEConsole* console)
{
    if (console)
        *console = de::currentConsole();
}

DE_EXPORT int DESetConsole(const sDEConsole* console)
{
    return de::setConsole(console) ? 1 : 0;
}

DE_EXPORT int DEFailsHere(int condition, const char* sourceFile, int line, const char* expression)
{
    if (condition)
        return 0;
    // The report reads like "a.cpp:12: x > 0". Building it allocates, so it stays inside the
    // barrier, and the answer is 1 whether or not the report succeeds.
    de::barrier([&] {
        de::report(DEError, widened(sourceFile) + L":" + std::to_wstring(line) + L": " + widened(expression));
    });
    return 1;
}

DE_EXPORT int DEFails(int condition)
{
    if (condition)
        return 0;
    de::report(DEError, L"assertion failed");
    return 1;
}
