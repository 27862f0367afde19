// The console of the modules' tests: it keeps every message of the engine's console, so that a
// test can ask what was reported and against which source.
#ifndef KX3DE_TEST_RECORDING_CONSOLE_H
#define KX3DE_TEST_RECORDING_CONSOLE_H

#include "de/de.h"

#include <string>
#include <vector>

namespace de::testing {

// Every console message as "<marker>text".
class RecordingConsole {
public:
    void install()
    {
        sDEConsole console{mark, write, this};
        DESetConsole(&console);
    }

    std::vector<std::wstring> messages;

    // The error messages, each "source:line: text".
    std::vector<std::wstring> errors() const
    {
        std::vector<std::wstring> found;
        for (const auto& m : messages)
            if (m.rfind(L"<3>", 0) == 0)
                found.push_back(m.substr(3));
        return found;
    }

    // True when an error ends with ": text", from a source whose name starts with source.
    bool reported(const std::wstring& source, const std::wstring& text) const
    {
        for (const auto& e : errors())
            if (e.rfind(source + L":", 0) == 0 && e.size() >= text.size() + 2
                && e.compare(e.size() - text.size() - 2, std::wstring::npos, L": " + text) == 0)
                return true;
        return false;
    }

    // True when an error ends with the text, whatever its source.
    bool reported(const std::wstring& text) const
    {
        for (const auto& e : errors())
            if (e.size() >= text.size() && e.compare(e.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }

    // True when any message holds the text.
    bool wrote(const std::wstring& text) const
    {
        for (const auto& m : messages)
            if (m.find(text) != std::wstring::npos)
                return true;
        return false;
    }

private:
    static void mark(void* user, int marker)
    {
        if (marker != DEEnd)
            static_cast<RecordingConsole*>(user)->messages.push_back(L"<" + std::to_wstring(marker) + L">");
    }

    static void write(void* user, const wchar_t* text, int length)
    {
        auto* self = static_cast<RecordingConsole*>(user);
        if (!self->messages.empty())
            self->messages.back().append(text, static_cast<std::size_t>(length));
    }
};

} // namespace de::testing

#endif
