// Writes the application's data files (settings, strings, initialisation files, templates) into an
// application directory, from the tables of application-data.def, as engine objects serialised
// by the engine itself. With --check it reads every file of the directory's etc and templates
// folders back, applies them to an application as the application does, and reports each key of
// looked-up-keys.def (and each key given after the folder) that no file gives a text.
#include "de/de.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Kind { file, string, setting, xml, picture, pictures };

struct Entry {
    Kind kind;
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* third = nullptr;
};

constexpr Entry kEntries[] = {
#define TIVRA_FILE(name, root) {Kind::file, L"" name, L"" root},
#define TIVRA_STRING(key, text) {Kind::string, L"" key, L"" text},
#define TIVRA_SETTING(path, value) {Kind::setting, L"" path, L"" value},
#define TIVRA_XML(text) {Kind::xml, L"" text, nullptr},
#define TIVRA_PICTURE(owner, key, shape) {Kind::picture, L"" owner, L"" key, L"" shape},
#define TIVRA_PICTURES_LIKE(file, size) {Kind::pictures, L"" file, L"" size},
#include "application-data.def"
#undef TIVRA_FILE
#undef TIVRA_STRING
#undef TIVRA_SETTING
#undef TIVRA_XML
#undef TIVRA_PICTURE
#undef TIVRA_PICTURES_LIKE
};

constexpr const wchar_t* kLookedUp[] = {
#define TIVRA_LOOKED_UP(key) L"" key,
#include "looked-up-keys.def"
#undef TIVRA_LOOKED_UP
};

std::string narrow(std::wstring_view text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring widen(std::string_view text)
{
    return std::wstring(text.begin(), text.end());
}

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

// The classes of the data files that the engine does not have: settings groups and documents.
// Only their keys reach the files, so any free id serves.
bool registerDataClasses()
{
    gSettingsClass = DEGetStringIndex(L"settings", 1);
    return DERegisterClass(gSettingsClass, de::id::object, sizeof(Group), groupProc) > 0
        && DERegisterClass(DEGetStringIndex(L"document", 1), de::id::object, 0, DEGetClassMessageProc(de::id::object)) > 0;
}

bool loadModules(const std::string& library)
{
    for (const wchar_t* module : {L"geometry3", L"interface", L"interface-qt"})
        if (DELoadModule(module, nullptr, library.c_str()) < 0)
            return false;
    gSettingsClass = DEGetStringIndex(L"settings", 0);
    return gSettingsClass != 0;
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


// Tool and menu pictures, drawn here so that the data files need no picture files of their own.
// Shapes are drawn on a square of kPictureSize units, scaled to the picture's size in pixels.
constexpr int kPictureSize = 32;

struct Canvas {
    unsigned char* pixels;
    int size = kPictureSize;

    void dot(double x, double y, double radius)
    {
        const double scale = double(size) / kPictureSize;
        x *= scale;
        y *= scale;
        radius *= scale;
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column) {
                const double dx = column + 0.5 - x;
                const double dy = row + 0.5 - y;
                if (dx * dx + dy * dy <= radius * radius)
                    ink(column, row);
            }
    }

    void stroke(double x0, double y0, double x1, double y1, double width)
    {
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i)
            dot(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps, width / 2);
    }

    // Degrees counted anticlockwise from the x axis, with y growing downwards.
    void arc(double x, double y, double radius, double fromDegrees, double toDegrees, double width)
    {
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = (fromDegrees + (toDegrees - fromDegrees) * i / kSteps) * 3.14159265358979323846 / 180;
            dot(x + radius * std::cos(t), y - radius * std::sin(t), width / 2);
        }
    }

    void ink(int column, int row)
    {
        unsigned char* pixel = pixels + (std::size_t(row) * std::size_t(size) + std::size_t(column)) * 4;
        pixel[0] = pixel[1] = pixel[2] = 0x20;
        pixel[3] = 0xFF;
    }
};

bool draw(Canvas& canvas, std::wstring_view shape)
{
    if (shape == L"arrow") {
        canvas.stroke(9, 5, 9, 25, 3);
        canvas.stroke(9, 5, 23, 19, 3);
        canvas.stroke(9, 25, 23, 19, 3);
        canvas.stroke(15, 21, 20, 28, 3);
    } else if (shape == L"point") {
        canvas.dot(16, 16, 6);
    } else if (shape == L"line") {
        canvas.stroke(3, 27, 29, 5, 2);
        canvas.dot(9, 22, 4);
        canvas.dot(23, 10, 4);
    } else if (shape == L"solid") {
        // A cube seen from the front, above and aside: the application's own picture.
        canvas.stroke(5, 12, 21, 12, 2);
        canvas.stroke(21, 12, 21, 28, 2);
        canvas.stroke(21, 28, 5, 28, 2);
        canvas.stroke(5, 28, 5, 12, 2);
        canvas.stroke(5, 12, 12, 5, 2);
        canvas.stroke(21, 12, 28, 5, 2);
        canvas.stroke(21, 28, 28, 21, 2);
        canvas.stroke(12, 5, 28, 5, 2);
        canvas.stroke(28, 5, 28, 21, 2);
    } else if (shape == L"plane") {
        canvas.stroke(4, 24, 12, 8, 2);
        canvas.stroke(12, 8, 28, 8, 2);
        canvas.stroke(28, 8, 20, 24, 2);
        canvas.stroke(20, 24, 4, 24, 2);
    } else if (shape == L"translation") {
        // A point and its image, the arrow between them.
        canvas.dot(7, 22, 4);
        canvas.dot(25, 10, 4);
        canvas.stroke(11, 19, 20, 13, 2);
        canvas.stroke(20, 13, 15, 12, 2);
        canvas.stroke(20, 13, 18, 18, 2);
    } else if (shape == L"rotation") {
        // A quarter arc about a centre, from a point to its image.
        canvas.dot(8, 24, 3);
        canvas.arc(8, 24, 16, 0, 90, 2);
        canvas.dot(24, 24, 4);
        canvas.dot(8, 8, 4);
    } else if (shape == L"dilation") {
        // A centre, a short and a long segment on one ray.
        canvas.dot(5, 27, 3);
        canvas.stroke(5, 27, 28, 4, 1);
        canvas.stroke(12, 20, 12, 12, 2);
        canvas.stroke(24, 8, 24, 24, 2);
    } else if (shape == L"reflection") {
        // A mirror and a point on either side.
        canvas.stroke(16, 3, 16, 29, 2);
        canvas.dot(8, 12, 4);
        canvas.dot(24, 12, 4);
    } else if (shape == L"inversion") {
        // A circle, a point inside and its image outside.
        canvas.arc(16, 16, 9, 0, 360, 2);
        canvas.dot(19, 16, 3);
        canvas.dot(29, 16, 3);
    } else if (shape == L"distance") {
        // A dimension line between two ticks.
        canvas.stroke(5, 8, 5, 26, 2);
        canvas.stroke(27, 8, 27, 26, 2);
        canvas.stroke(5, 16, 27, 16, 2);
    } else if (shape == L"angle") {
        // Two arms and the arc between them.
        canvas.stroke(4, 27, 29, 27, 2);
        canvas.stroke(4, 27, 24, 7, 2);
        canvas.arc(4, 27, 14, 0, 45, 2);
    } else if (shape == L"measure") {
        // A ruler.
        canvas.stroke(3, 20, 29, 20, 2);
        for (int tick = 0; tick <= 4; ++tick)
            canvas.stroke(4 + 6 * tick, 20, 4 + 6 * tick, tick % 2 ? 15 : 11, 2);
    } else if (shape == L"expression") {
        // A letter x and an equals sign: a calculation.
        canvas.stroke(4, 9, 14, 23, 2);
        canvas.stroke(14, 9, 4, 23, 2);
        canvas.stroke(18, 13, 28, 13, 2);
        canvas.stroke(18, 19, 28, 19, 2);
    } else {
        return false;
    }
    return true;
}

// The element of the member of root with the given id, or root itself for an empty id.
sDETreeRep* elementOf(sDETreeRep* root, std::wstring_view key)
{
    if (key.empty())
        return root;
    const int objectId = DEGetStringIndex(L"object_id", 1);
    for (sDETreeRep* member = root->child; member; member = member->next)
        for (sDETreeRep* value = member->child; value; value = value->next)
            if (value->id == objectId && value->text && key == value->text)
                return member;
    return nullptr;
}

// The members written as text, appended to the file's root.
bool addXml(sDETreeRep* root, const Entry& e)
{
    const std::string text = "<object>" + narrow(e.first) + "</object>";
    sDETreeRep* parsed = DEParseTreeRepFromString(text.data(), text.size());
    if (!parsed)
        return false;
    while (sDETreeRep* member = parsed->child) {
        parsed->child = member->next;
        member->next = nullptr;
        DEInsertTreeRepChild(root, member);
    }
    DEDestroyTreeRep(parsed);
    return true;
}

bool addPicture(sDETreeRep* root, const Entry& e, int size = kPictureSize)
{
    sDETreeRep* owner = elementOf(root, e.first);
    sDEObject* picture = DECreateObject(de::id::bitmap, nullptr, nullptr);
    if (!owner || !picture)
        return false;
    DEAssignSpecificID(picture, DEGetStringIndex(e.second, 1));
    DEBitmapData data{size, size, 0, 0, nullptr};
    bool ok = DEProcessMessage(picture, de::id::allocate_bitmap_data, &data) == 1;
    Canvas canvas{data.pixels, size};
    ok = ok && draw(canvas, e.third);
    sDETreeRep* tree = ok ? DESerializeObject(picture) : nullptr;
    DEDestroyObject(picture);
    if (!tree)
        return false;
    DEInsertTreeRepChild(owner, tree);
    return true;
}

// The pictures of another file of the table, drawn at the size the entry gives.
bool addPicturesLike(sDETreeRep* root, const Entry& e)
{
    const int size = std::stoi(std::wstring(e.second));
    bool inFile = false;
    bool found = false;
    for (const Entry& other : kEntries) {
        if (other.kind == Kind::file)
            inFile = std::wstring_view(other.first) == e.first;
        else if (inFile && other.kind == Kind::picture) {
            if (!addPicture(root, other, size))
                return false;
            found = true;
        }
    }
    return found;
}

bool added(sDETreeRep* root, const Entry& e)
{
    switch (e.kind) {
    case Kind::xml:
        return addXml(root, e);
    case Kind::picture:
        return addPicture(root, e);
    default:
        return addPicturesLike(root, e);
    }
}

bool writeFile(const fs::path& folder, const Entry* file, const Entry* end)
{
    sDEObject* root = DECreateObject(DEGetStringIndex(file->second, 0), nullptr, nullptr);
    bool ok = root != nullptr;
    for (const Entry* e = file + 1; ok && e != end; ++e)
        ok = e->kind == Kind::xml || e->kind == Kind::picture || e->kind == Kind::pictures || add(root, *e);
    sDETreeRep* tree = ok ? DESerializeObject(root) : nullptr;
    // Text first, so that pictures find the members written as text.
    for (Kind kind : {Kind::xml, Kind::picture, Kind::pictures})
        for (const Entry* e = file + 1; tree && e != end; ++e)
            if (e->kind == kind && !added(tree, *e)) {
                std::fprintf(stderr, "cannot add %s to %s\n", narrow(e->kind == Kind::picture ? e->second : e->first).c_str(),
                             narrow(file->first).c_str());
                ok = false;
            }
    const fs::path path = folder / (std::wstring(file->first) + L".kx3");
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    ok = tree && DESerializeTreeRepToLocalFile(tree, path.wstring().c_str()) == 1;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    DEDestroyTreeRep(tree);
    DEDestroyObject(root);
    return ok;
}

int generate(const fs::path& folder)
{
    bool ok = true;
    for (const Entry* e = std::begin(kEntries); e != std::end(kEntries);) {
        const Entry* next = e + 1;
        while (next != std::end(kEntries) && next->kind != Kind::file)
            ++next;
        ok = writeFile(folder, e, next) && ok;
        e = next;
    }
    return ok ? 0 : 1;
}

// Members of one file defined twice under one id: the later definition silently replaces the
// earlier one when the file is read, so one of them is lost.
int countTwiceDefined(const sDETreeRep* tree, const fs::path& path)
{
    const int objectId = DEGetStringIndex(L"object_id", 1);
    std::set<std::wstring> ids;
    int twice = 0;
    for (const sDETreeRep* member = tree->child; member; member = member->next)
        for (const sDETreeRep* value = member->child; value; value = value->next)
            if (value->id == objectId && value->text && !ids.insert(value->text).second) {
                std::printf("defined twice: %s in %s\n", narrow(value->text).c_str(), path.c_str());
                ++twice;
            }
    return twice;
}

// Every data file parses and defines each member once; the initialisation files apply to an
// application completely, templates make a document; then every key looked up has a text.
int check(const fs::path& folder, std::vector<std::wstring> keys)
{
    sDEObject* application = DECreateObject(gSettingsClass, nullptr, nullptr);
    int problems = 0;
    for (const char* sub : {"etc", "templates"}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder / sub, error)) {
            if (entry.path().extension() != ".kx3")
                continue;
            sDETreeRep* tree = DEParseTreeRepFromLocalFile(entry.path().wstring().c_str());
            int status = DE_PARSE_PARTIAL;
            if (tree)
                problems += countTwiceDefined(tree, entry.path());
            if (tree && std::string_view(sub) == "templates") {
                sDEObject* document = DEParseObjectChecked(tree, application, 0, &status);
                DEDestroyObject(document);
            } else if (tree) {
                status = DEParseObjectElements(tree, application, nullptr);
            }
            DEDestroyTreeRep(tree);
            if (status != DE_PARSE_COMPLETE) {
                std::printf("not read completely: %s\n", entry.path().c_str());
                ++problems;
            }
        }
        if (error) {
            std::printf("cannot read %s: %s\n", (folder / sub).c_str(), error.message().c_str());
            ++problems;
        }
    }
    keys.insert(keys.begin(), std::begin(kLookedUp), std::end(kLookedUp));
    for (const std::wstring& key : keys) {
        std::wstring text;
        if (!de::appendStringValue(application, key.c_str(), text) || text.empty()) {
            std::printf("key without a text: %s\n", narrow(key).c_str());
            ++problems;
        }
    }
    DEDestroyObject(application);
    if (problems == 0)
        std::printf("%zu keys have a text in %s\n", keys.size(), folder.c_str());
    return problems == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool checking = argc >= 3 && std::string_view(argv[1]) == "--check";
    if (argc < 2 || (!checking && argc != 2)) {
        std::fprintf(stderr, "usage: %s APPLICATION_DIRECTORY\n       %s --check APPLICATION_DIRECTORY [KEY...]\n",
                     argv[0], argv[0]);
        return 2;
    }
    // Writing needs only the engine; checking reads the files with the modules' own classes, as
    // the application does.
    const std::string library = checking ? (fs::path(argv[2]) / "lib").string() : std::string();
    if (DEInitialize(L"h64", library.c_str()) < 0 || !(checking ? loadModules(library) : registerDataClasses())) {
        std::fprintf(stderr, "the engine does not start\n");
        return 1;
    }
    int result = 0;
    if (checking) {
        std::vector<std::wstring> keys;
        for (int i = 3; i < argc; ++i)
            keys.push_back(widen(argv[i]));
        result = check(argv[2], keys);
    } else {
        result = generate(argv[1]);
    }
    DETerminate();
    return result;
}
