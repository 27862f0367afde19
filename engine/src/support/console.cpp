#include "support/console.h"

#include "support/utf8.h"

#include <cstdio>
#include <string>

namespace de {

namespace {

// The default console keeps the message open since its opening mark and writes it at the end
// mark, as the console window does: warnings and errors start with their prefix.
struct DefaultConsole {
    std::wstring text;
    bool open = false;

    static void mark(void* user, int marker)
    {
        auto* self = static_cast<DefaultConsole*>(user);
        if (self->open)
            self->flush();
        if (marker == DEEnd)
            return;
        self->open = true;
        self->text = marker == DEWarning ? L"WARNING: " : marker == DEError ? L"ERROR: " : L"";
    }

    static void write(void* user, const wchar_t* text, int length)
    {
        auto* self = static_cast<DefaultConsole*>(user);
        if (text && length > 0)
            self->text.append(text, static_cast<std::size_t>(length));
    }

    void flush()
    {
        std::string bytes = toUtf8(text);
        bytes += '\n';
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        text.clear();
        open = false;
    }
};

DefaultConsole gDefault;
const sDEConsole kDefaultConsole{DefaultConsole::mark, DefaultConsole::write, &gDefault};
sDEConsole gConsole = kDefaultConsole;

} // namespace

const sDEConsole& currentConsole()
{
    return gConsole;
}

bool setConsole(const sDEConsole* console)
{
    if (console && (!console->mark || !console->write))
        return false;
    gConsole = console ? *console : kDefaultConsole;
    return true;
}

void report(int marker, std::wstring_view text)
{
    const sDEConsole console = gConsole;
    console.mark(console.user, marker);
    console.write(console.user, text.data(), static_cast<int>(text.size()));
    console.mark(console.user, DEEnd);
}

} // namespace de
