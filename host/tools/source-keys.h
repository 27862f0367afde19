// The keys the programs' sources name, read from their text: the menu keys whose commands the code
// carries out, and the text keys it looks up, held against looked-up-keys.def.
#ifndef TIVRA_TOOLS_SOURCE_KEYS_H
#define TIVRA_TOOLS_SOURCE_KEYS_H

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::data {

namespace fs = std::filesystem;

// A key listed without a text carries the reason no user meets it missing; a key without a reason,
// an empty one included, must have a text.
struct LookedUp {
    const wchar_t* key;
    std::string_view withoutTextBecause;
};

// The keys of looked-up-keys.def, in its order.
std::span<const LookedUp> lookedUpKeys();

// The menu keys that the sources compare with: the items whose commands and states the code
// carries out, each a wide literal ending in "_menu". A source that cannot be read is reported and
// counted in problems.
std::set<std::wstring> menuKeysIn(const std::vector<fs::path>& sources, int& problems);

// looked-up-keys.def against the sources under the folders, both ways: every text key a source
// names (a word that ends in "_string") is listed, and every listed key is named by a source or
// composed by one with an ending it names. A key is listed once. Answers the problems reported.
int checkLookedUpKeys(const std::vector<fs::path>& folders);

} // namespace host::data

#endif
