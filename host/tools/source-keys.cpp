/*
 * Checks keys by reading source files as text. The list from looked-up-keys.def is built into the
 * program, while literalsIn gathers string literals from the sources, with comments blanked first,
 * and sorts them into whole words and endings. checkLookedUpKeys compares the two in both
 * directions. menuKeysIn is a separate pass over given files and reads their text as it stands.
 * Problems are printed and counted, and the work goes on, so one run reports as many as it can.
 */
#include "source-keys.h"

#include "data-text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <system_error>

namespace host::data {

namespace {

// The two macros turn the lines of the included list into entries. L"" in front of the key joins
// with it into one wide literal, so a key must be written as a plain string literal there. The
// first macro leaves the reason empty.
constexpr LookedUp kLookedUp[] = {
#define TIVRA_LOOKED_UP(key) {L"" key, {}},
#define TIVRA_LOOKED_UP_WITHOUT_TEXT(key, reason) {L"" key, reason},
#include "looked-up-keys.def"
#undef TIVRA_LOOKED_UP
#undef TIVRA_LOOKED_UP_WITHOUT_TEXT
};

// The text of a source with its comments blanked out, string and character literals kept, so that
// a key named in a comment counts as no use.
std::string withoutComments(const std::string& text)
{
    std::string out = text;
    enum class State { code, string, character, line, block } state = State::code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case State::code:
            if (c == '"')
                state = State::string;
            else if (c == '\'')
                state = State::character;
            else if (c == '/' && next == '/')
                state = State::line;
            else if (c == '/' && next == '*')
                state = State::block;
            break;
        case State::string:
        case State::character:
            if (c == '\\')
                ++i;
            else if (c == (state == State::string ? '"' : '\''))
                state = State::code;
            break;
        case State::line:
            if (c == '\n')
                state = State::code;
            break;
        case State::block:
            if (c == '*' && next == '/') {
                // Both closing characters are blanked here, because the state is code again when
                // the test after the switch runs.
                out[i] = out[i + 1] = ' ';
                ++i;
                state = State::code;
            }
            break;
        }
        // Runs after the switch, so the slash that has just opened a comment is blanked too.
        if ((state == State::line || state == State::block) && out[i] != '\n')
            out[i] = ' ';
    }
    return out;
}

// The literals of the sources under some folders that could name a text key: whole words, and
// the endings code composes keys with (a literal that starts with an underscore and ends in
// "_string", as in key + "_implicit_string").
struct SourceLiterals {
    std::set<std::string> words;
    std::set<std::string> endings;
};

SourceLiterals literalsIn(const std::vector<fs::path>& folders, int& problems)
{
    // The whole text between the quotes must be letters, digits, underscores or slashes, so a
    // literal with a space or a dot does not count. The prefix of a wide literal lies outside the
    // match, and L"x" is found like "x".
    static const std::regex literal(R"re("([A-Za-z0-9_/]+)")re");
    SourceLiterals found;
    for (const fs::path& folder : folders) {
        // A fresh error for each folder: a failure ends the walk of that folder, is reported below
        // the loop, and leaves the next folders to be read.
        std::error_code error;
        for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const fs::path& path = entry->path();
            if (!entry->is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h" && path.extension() != ".def"))
                continue;
            std::ifstream in(path);
            const std::string text = withoutComments(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            for (std::sregex_iterator match(text.begin(), text.end(), literal), last; match != last; ++match) {
                const std::string word = (*match)[1].str();
                // A leading underscore marks a possible ending. Kept apart from the words, it is
                // never demanded as a listed key.
                if (word.starts_with('_'))
                    found.endings.insert(word);
                else
                    found.words.insert(word);
            }
        }
        if (error) {
            std::printf("cannot read %s: %s\n", folder.c_str(), error.message().c_str());
            ++problems;
        }
    }
    // A bare "_string" (a member's text, as menu + "_string") would count every key as built.
    std::erase_if(found.endings,
                  [](const std::string& ending) { return !ending.ends_with("_string") || ending == "_string"; });
    return found;
}

} // namespace

// The span looks into a constant array that lives as long as the program, so callers may keep it.
std::span<const LookedUp> lookedUpKeys()
{
    return kLookedUp;
}

std::set<std::wstring> menuKeysIn(const std::vector<fs::path>& sources, int& problems)
{
    // At least one character must precede "_menu", and capitals do not match: L"view_menu" is
    // taken, L"_menu" and L"View_menu" are not.
    static const std::regex literal(R"key(L"([a-z0-9_]+_menu)")key");
    std::set<std::wstring> keys;
    for (const fs::path& source : sources) {
        std::ifstream in(source);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterators read the buffer without touching the stream's flags, so this catches a
        // file that did not open: it has failed without reaching an end. Its text is empty and
        // adds no keys.
        if (!in.good() && !in.eof()) {
            std::printf("cannot read %s\n", source.c_str());
            ++problems;
        }
        for (std::sregex_iterator match(text.begin(), text.end(), literal), end; match != end; ++match)
            keys.insert(widen((*match)[1].str()));
    }
    return keys;
}

int checkLookedUpKeys(const std::vector<fs::path>& folders)
{
    int problems = 0;
    // Folders that cannot be read are already counted in problems here, so they too keep the
    // closing message from being printed.
    const SourceLiterals sources = literalsIn(folders, problems);
    std::set<std::string> listed;
    for (const LookedUp& entry : kLookedUp) {
        const std::string key = narrow(entry.key);
        // insert answers false for a key already present. The repeated entry still goes through
        // the check below.
        if (!listed.insert(key).second) {
            std::printf("listed twice: %s\n", key.c_str());
            ++problems;
        }
        // Just the tail is compared: with the ending "_implicit_string" in the sources,
        // "cube_implicit_string" counts as composed, whatever stands before it.
        const bool composed = std::ranges::any_of(sources.endings, [&](const std::string& e) { return key.ends_with(e); });
        if (!sources.words.contains(key) && !composed) {
            std::printf("listed but looked up nowhere: %s\n", key.c_str());
            ++problems;
        }
    }
    // The other direction. Words that start with a capital, a digit or a slash are passed over.
    // The cast is needed because islower is undefined for negative values.
    for (const std::string& word : sources.words)
        if (word.ends_with("_string") && std::islower(static_cast<unsigned char>(word[0])) && !listed.contains(word)) {
            std::printf("looked up but not listed: %s\n", word.c_str());
            ++problems;
        }
    // With no problem there were no repeats, so the size of the set is also the number of entries.
    if (problems == 0)
        std::printf("%zu looked-up keys are listed, each looked up\n", listed.size());
    return problems;
}

} // namespace host::data
