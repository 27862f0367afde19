#include "data-writer.h"

#include "data-entries.h"
#include "data-text.h"
#include "data-tree.h"
#include "named-pictures.h"
#include "picture-canvas.h"
#include "view-templates.h"

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace host::data {

namespace {

// A settings group as the data files need it: values by id, written as value elements.
struct Group {
    std::map<int, std::wstring>* values;
};

int gSettingsClass = 0;

int groupProc(sDEObject* object, int message, void* data)
{
    auto* group = static_cast<Group*>(DEGetRep(object, gSettingsClass));
    switch (message) {
    case de::id::create_rep:
        group->values = new std::map<int, std::wstring>;
        break;
    case de::id::destroy_rep:
        delete group->values;
        break;
    case de::id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (!element->text)
            break;
        (*group->values)[element->id] = element->text;
        return 1;
    }
    case de::id::serialize_elements:
        for (const auto& [id, text] : *group->values)
            DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id, text.c_str()));
        break;
    default:
        break;
    }
    return DEGetClassMessageProc(de::id::object)(object, message, data);
}

// The group of the path's names before its last "/", made when missing; the last name is the
// value's.
sDEObject* groupOf(sDEObject* root, std::wstring_view path, std::wstring_view& name)
{
    sDEObject* group = root;
    std::size_t slash;
    while ((slash = path.find(L'/')) != std::wstring_view::npos) {
        int id = DEGetStringIndex(std::wstring(path.substr(0, slash)).c_str(), 1);
        sDEObject* member = DEGetMemberByID(group, id);
        if (!member) {
            member = DECreateObject(gSettingsClass, group, nullptr);
            DEAssignSpecificID(member, id);
        }
        group = member;
        path.remove_prefix(slash + 1);
    }
    name = path;
    return DEGetRep(group, gSettingsClass) ? group : nullptr;
}

// A string or a settings value, a member of the file's root object.
bool add(sDEObject* root, const Entry& e)
{
    if (e.kind == Kind::string) {
        sDEObject* text = DECreateObject(de::id::string, root, nullptr);
        DEAssignSpecificID(text, DEGetStringIndex(e.first, 1));
        return text && DEProcessMessage(text, de::id::set_string_value, const_cast<wchar_t*>(e.second)) > 0;
    }
    std::wstring_view name;
    sDEObject* group = groupOf(root, e.first, name);
    if (!group)
        return false;
    (*static_cast<Group*>(DEGetRep(group, gSettingsClass))->values)[DEGetStringIndex(std::wstring(name).c_str(), 1)] = e.second;
    return true;
}

// The entry's picture, size pixels square, a member of the root's member the entry names.
bool addPicture(sDETreeRep* root, const Entry& e, int size)
{
    return addBitmap(elementOf(root, e.first), e.second, size, [&e](unsigned char* pixels, int side) {
        Canvas canvas{pixels, side};
        return drawPicture(canvas, e.third);
    });
}

// A cursor's picture, dark with a light rim so that it shows on any colour, under the name
// followed by "_bitmap", and its hot spot in pixels under the name followed by "_hotspot_x" and
// "_hotspot_y".
bool addCursor(sDETreeRep* root, const Entry& e)
{
    const std::wstring name = e.first;
    const bool drawn = addBitmap(root, name + L"_bitmap", int(e.numbers[0]), [&e](unsigned char* pixels, int side) {
        Canvas rim{pixels, side, {0xFF, 0xFF, 0xFF}, 1.0};
        Canvas ink{pixels, side, {0x00, 0x00, 0x00}};
        return drawPicture(rim, e.second) && drawPicture(ink, e.second);
    });
    if (!drawn)
        return false;
    std::string spots;
    for (const auto& [axis, value] : {std::pair{"x", e.numbers[1]}, {"y", e.numbers[2]}})
        spots += "<real><object_id>" + narrow(name) + "_hotspot_" + axis + "</object_id><value>"
                 + std::to_string(int(value)) + "</value></real>";
    return addXml(root, spots);
}

// The pictures that the named file gives its members, each under a member of root of the same
// class and key, drawn size pixels square: read after that file, root gives its members pictures
// of that size.
bool addOwnedPictures(sDETreeRep* root, const Entry& e, int size)
{
    const std::vector<const Entry*> entries = entriesOf(e.first);
    const std::string empty = "<object></object>";
    sDETreeRep* members = DEParseTreeRepFromString(empty.data(), empty.size());
    bool ok = members != nullptr;
    for (const Entry* other : entries)
        if (ok && other->kind == Kind::xml)
            ok = addXml(members, narrow(other->first));
    bool found = false;
    for (const Entry* other : entries) {
        if (!ok || other->kind != Kind::picture || std::wstring_view(other->first).empty())
            continue;
        const sDETreeRep* owner = elementOf(members, other->first);
        if (!owner) {
            ok = false;
            break;
        }
        if (!elementOf(root, other->first)) {
            sDETreeRep* holder = DECreateTreeRep(owner->id, nullptr);
            DEInsertTreeRepChild(holder, DECreateTreeRep(de::id::object_id, other->first));
            DEInsertTreeRepChild(root, holder);
        }
        ok = addPicture(root, *other, size);
        found = true;
    }
    DEDestroyTreeRep(members);
    return ok && found;
}

// The pictures of another file of the table, drawn at the size the entry gives.
bool addPicturesLike(sDETreeRep* root, const Entry& e)
{
    const int size = std::stoi(std::wstring(e.second));
    bool found = false;
    for (const Entry* other : entriesOf(e.first)) {
        if (other->kind == Kind::picture && !addPicture(root, *other, size))
            return false;
        if (other->kind == Kind::ownedPictures && !addOwnedPictures(root, *other, size))
            return false;
        found = found || other->kind == Kind::picture;
    }
    return found;
}

// An entry written into the serialised file; pictureSize: the side of the file's own pictures.
bool added(sDETreeRep* root, const Entry& e, int pictureSize)
{
    switch (e.kind) {
    case Kind::xml:
        return addXml(root, narrow(e.first));
    case Kind::picture:
        return addPicture(root, e, pictureSize);
    case Kind::cursor:
        return addCursor(root, e);
    case Kind::ownedPictures:
        return addOwnedPictures(root, e, pictureSize);
    default:
        return addPicturesLike(root, e);
    }
}

bool writeFile(const fs::path& folder, const Entry* file, const Entry* end)
{
    sDEObject* root = DECreateObject(DEGetStringIndex(file->second, 0), nullptr, nullptr);
    bool ok = root != nullptr;
    int pictureSize = kPictureSize;
    for (const Entry* e = file + 1; ok && e != end; ++e) {
        if (e->kind == Kind::pictureSize)
            pictureSize = int(e->numbers[0]);
        ok = e->kind == Kind::xml || e->kind == Kind::picture || e->kind == Kind::pictureSize || e->kind == Kind::pictures
             || e->kind == Kind::ownedPictures || e->kind == Kind::cursor || e->kind == Kind::view
             || e->kind == Kind::viewItems || add(root, *e);
    }
    sDETreeRep* tree = ok ? DESerializeObject(root) : nullptr;
    // Text first, so that pictures find the members written as text.
    for (Kind kind : {Kind::xml, Kind::picture, Kind::pictures, Kind::ownedPictures, Kind::cursor})
        for (const Entry* e = file + 1; tree && e != end; ++e)
            if (e->kind == kind && !added(tree, *e, pictureSize)) {
                std::fprintf(stderr, "cannot add %s to %s\n", narrow(e->kind == Kind::picture ? e->second : e->first).c_str(),
                             narrow(file->first).c_str());
                ok = false;
            }
    ok = tree && addViews(tree, file + 1, end) && ok;
    const fs::path path = folder / (std::wstring(file->first) + L".kx3");
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // A member that could not be added fails the run, though the file is still written.
    const bool written = tree && DESerializeTreeRepToLocalFile(tree, path.wstring().c_str()) == 1;
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    ok = written && ok;
    DEDestroyTreeRep(tree);
    DEDestroyObject(root);
    return ok;
}

} // namespace

// The classes of the data files that the engine does not have: settings groups and documents.
// Only their keys reach the files, so any free id serves; the interface, whose ids they have in
// the application, is not loaded to write.
bool registerDataClasses()
{
    gSettingsClass = DEGetStringIndex(L"settings", 1);
    return DERegisterClass(gSettingsClass, de::id::object, sizeof(Group), groupProc) > 0
        && DERegisterClass(DEGetStringIndex(L"document", 1), de::id::object, 0, DEGetClassMessageProc(de::id::object)) > 0;
}

int generate(const fs::path& folder)
{
    const std::span<const Entry> entries = dataEntries();
    const Entry* const last = entries.data() + entries.size();
    bool ok = true;
    for (const Entry* e = entries.data(); e != last;) {
        const Entry* next = e + 1;
        while (next != last && next->kind != Kind::file)
            ++next;
        ok = writeFile(folder, e, next) && ok;
        e = next;
    }
    return ok ? 0 : 1;
}

} // namespace host::data
