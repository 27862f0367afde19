/*
 * Routes engine messages to one replaceable console, with a default that writes UTF-8 lines to
 * stderr. A message is an opening mark, its text and an end mark, and report sends all three in
 * that order. The default console gathers the text in between and writes it in one go.
 */
#include "console.h"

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
        // An opening mark also ends a message still open, so its text is written, not lost. An end
        // mark with nothing open writes nothing.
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

    static std::string toUtf8(const std::wstring& text)
    {
        // For example, 0x20AC takes the three-byte branch and becomes E2 82 AC. Values from
        // 0x110000 up become the replacement character U+FFFD.
        std::string out;
        for (wchar_t w : text) {
            auto c = static_cast<char32_t>(w);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x110000) {
                out += static_cast<char>(0xF0 | (c >> 18));
                out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += "\xEF\xBF\xBD";
            }
        }
        return out;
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
    // A console lacking either callback is refused and the current one stays. Null restores the
    // default.
    if (console && (!console->mark || !console->write))
        return false;
    // The struct is copied, so the caller need not keep it, but whatever user points to must
    // outlive its use here.
    gConsole = console ? *console : kDefaultConsole;
    return true;
}

void report(int marker, std::wstring_view text)
{
    // Working on a copy keeps all three calls on one console, even if a callback calls setConsole.
    const sDEConsole console = gConsole;
    console.mark(console.user, marker);
    console.write(console.user, text.data(), static_cast<int>(text.size()));
    console.mark(console.user, DEEnd);
}

} // namespace de
