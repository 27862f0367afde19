/*
 * Turns the entries of application-data.def into one constant table and hands out views of it. The
 * macros defined around the include make each line of the .def one Entry, so the table keeps the
 * order of the .def. That order carries meaning: an entry belongs to the nearest file entry above
 * it, which is how entriesOf collects a file's entries.
 */
#include "data-entries.h"

namespace host::data {

namespace {

// The empty wide literal before an argument joins with the narrow one from the .def and makes the
// whole text wide.
constexpr Entry kEntries[] = {
#define TIVRA_FILE(name, root) {Kind::file, L"" name, L"" root},
#define TIVRA_STRING(key, text) {Kind::string, L"" key, L"" text},
#define TIVRA_SETTING(path, value) {Kind::setting, L"" path, L"" value},
#define TIVRA_XML(text) {Kind::xml, L"" text, nullptr},
#define TIVRA_PICTURE(owner, key, shape) {Kind::picture, L"" owner, L"" key, L"" shape},
#define TIVRA_PICTURE_SIZE(size) {Kind::pictureSize, L"", nullptr, nullptr, {size}},
#define TIVRA_PICTURES_LIKE(file, size) {Kind::pictures, L"" file, L"" size},
#define TIVRA_OWNED_PICTURES(file) {Kind::ownedPictures, L"" file, nullptr},
#define TIVRA_CURSOR(name, shape, size, hotX, hotY) {Kind::cursor, L"" name, L"" shape, nullptr, {size, hotX, hotY}},
#define TIVRA_VIEW(kind, lens, azimuth, elevation, first, second) \
    {Kind::view, L"" kind, L"" lens, nullptr, {azimuth, elevation, first, second}},
#define TIVRA_VIEW_ITEMS() {Kind::viewItems, L"", nullptr},
#include "application-data.def"
#undef TIVRA_FILE
#undef TIVRA_STRING
#undef TIVRA_SETTING
#undef TIVRA_XML
#undef TIVRA_PICTURE
#undef TIVRA_PICTURE_SIZE
#undef TIVRA_PICTURES_LIKE
#undef TIVRA_OWNED_PICTURES
#undef TIVRA_CURSOR
#undef TIVRA_VIEW
#undef TIVRA_VIEW_ITEMS
};

} // namespace

std::span<const Entry> dataEntries()
{
    return kEntries;
}

// The pointers lead into the constant table and stay valid for the whole run. The file entry
// itself is left out, and an unknown name gives an empty vector.
std::vector<const Entry*> entriesOf(std::wstring_view file)
{
    std::vector<const Entry*> found;
    bool inFile = false;
    for (const Entry& e : kEntries) {
        if (e.kind == Kind::file)
            inFile = file == e.first;
        else if (inFile)
            found.push_back(&e);
    }
    return found;
}

} // namespace host::data
