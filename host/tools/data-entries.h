// The entries of application-data.def in the order it lists them: each file, then the entries that
// belong to it. The writer and the view templates read them; the .def says what each kind means.
#ifndef TIVRA_TOOLS_DATA_ENTRIES_H
#define TIVRA_TOOLS_DATA_ENTRIES_H

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace host::data {

enum class Kind { file, string, setting, xml, picture, pictureSize, pictures, ownedPictures, cursor, view, viewItems };

struct Entry {
    Kind kind;
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* third = nullptr;
    // A view's azimuth, elevation and its lens's two numbers; a picture size; a cursor's size and
    // hot spot.
    std::array<double, 4> numbers{};
};

std::span<const Entry> dataEntries();

// The entries of the named file.
std::vector<const Entry*> entriesOf(std::wstring_view file);

} // namespace host::data

#endif
