// Writes the application's data files (settings, strings, initialisation files, templates) into an
// application directory, from the tables of application-data.def, as engine objects serialised
// by the engine itself. With --check it reads every file of the directory's etc and templates
// folders back, applies them to an application as the application does, and reports each key of
// looked-up-keys.def (and each key given after the folder) that no file gives a text; with
// --commands SOURCE, also each menu key the source carries out that no menu a user opens holds.
#include "de/de.h"
#include "de/de-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Kind { file, string, setting, xml, picture, pictures, view, viewItems };

struct Entry {
    Kind kind;
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* third = nullptr;
    // A view's azimuth, elevation and its lens's two numbers.
    std::array<double, 4> numbers{};
};

constexpr Entry kEntries[] = {
#define TIVRA_FILE(name, root) {Kind::file, L"" name, L"" root},
#define TIVRA_STRING(key, text) {Kind::string, L"" key, L"" text},
#define TIVRA_SETTING(path, value) {Kind::setting, L"" path, L"" value},
#define TIVRA_XML(text) {Kind::xml, L"" text, nullptr},
#define TIVRA_PICTURE(owner, key, shape) {Kind::picture, L"" owner, L"" key, L"" shape},
#define TIVRA_PICTURES_LIKE(file, size) {Kind::pictures, L"" file, L"" size},
#define TIVRA_VIEW(kind, lens, azimuth, elevation, first, second) \
    {Kind::view, L"" kind, L"" lens, nullptr, {azimuth, elevation, first, second}},
#define TIVRA_VIEW_ITEMS() {Kind::viewItems, L"", nullptr},
#include "application-data.def"
#undef TIVRA_FILE
#undef TIVRA_STRING
#undef TIVRA_SETTING
#undef TIVRA_XML
#undef TIVRA_PICTURE
#undef TIVRA_PICTURES_LIKE
#undef TIVRA_VIEW
#undef TIVRA_VIEW_ITEMS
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
    if (shape == L"separator") {
        canvas.stroke(16, 4, 16, 28, 3);
    } else if (shape == L"popup_arrow") {
        // A small triangle pointing down in the lower right corner, over the tool's own picture.
        for (int row = 0; row < 5; ++row)
            canvas.stroke(23 + row, 25 + row, 31 - row, 25 + row, 1);
    } else if (shape == L"trashcan") {
        // A bin with its lid and handle.
        canvas.stroke(6, 8, 26, 8, 2);
        canvas.stroke(13, 5, 19, 5, 2);
        canvas.stroke(8, 9, 10, 28, 2);
        canvas.stroke(24, 9, 22, 28, 2);
        canvas.stroke(10, 28, 22, 28, 2);
        for (int stripe : {13, 16, 19})
            canvas.stroke(stripe, 12, stripe, 25, 1);
    } else if (shape == L"arrow") {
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

// The views a document can insert. Each TIVRA_VIEW entry gives a view template of the application,
// its kind's lens, the crystal ball that turns it, and its pictures for the view selection
// dialog; TIVRA_VIEW_ITEMS gives a document the menu items that insert them.
constexpr double kDegrees = 3.14159265358979323846 / 180;
// The holder of the view templates. The application leaves its own members out of what it
// writes; their members are written, so that a document can take a copy of a view.
constexpr const wchar_t* kViewTemplates = L"view_templates";
// The view selection dialog's pictures: the key's size suffix and the side in pixels.
constexpr std::pair<const wchar_t*, int> kViewPictureSizes[] = {{L"32", 32}, {L"48", 48}, {L"", 64}};

std::string fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

bool isPhotoLens(const Entry& e)
{
    return std::wstring_view(e.second) == L"photo_lens";
}

// The menu of a right click on the view's background, as the document template's view has it; its
// colour item shows the application's colour picker.
constexpr const char* kViewContextMenu =
    "<menu><object_id>view_context_menu</object_id><object_attributes><submenus>document_view_background_color_menu "
    "../../document_view_auto_rotate_menu context_show_hidden_menu context_show_locked_menu</submenus></object_attributes></menu>"
    "<menu><object_id>document_view_background_color_menu</object_id><object_attributes><submenus>../../color_popup_menu"
    "</submenus></object_attributes><string><object_id>document_view_background_color_menu_string</object_id>"
    "<value>&amp;Background Color</value></string></menu>"
    "<menu><object_id>context_show_hidden_menu</object_id><string><object_id>context_show_hidden_menu_string</object_id>"
    "<value>Show &amp;Hidden Objects</value></string></menu>"
    "<menu><object_id>context_show_locked_menu</object_id><string><object_id>context_show_locked_menu_string</object_id>"
    "<value>Show &amp;Locked Objects</value></string></menu>";

// The template's objects, the view first; labels from `label` on keep each view's apart.
std::string viewXml(const Entry& e, int label)
{
    const std::string kind = narrow(e.first);
    const std::string lens = narrow(e.second);
    auto at = [label](int k) { return "#" + std::to_string(label + k); };
    const std::string scale = "<value>((0.1,0,0,0),(0,0.1,0,0),(0,0,0.1,0),(0,0,0,1))</value>";
    const std::string lensNumbers = isPhotoLens(e)
                                        ? "<pcoef>" + fixed(e.numbers[2]) + "</pcoef>"
                                        : "<vanishing_angle>" + fixed(e.numbers[2]) + "</vanishing_angle><vanishing_scale>"
                                              + fixed(e.numbers[3]) + "</vanishing_scale>";
    std::string speeds;
    for (const auto& [name, speed] : {std::pair{"no", 0}, {"slow", 1}, {"normal", 2}, {"fast", 4}, {"slow_rev", -1},
                                      {"normal_rev", -2}, {"fast_rev", -4}})
        speeds += "<real><object_id>" + std::string(name) + "_auto_rotate</object_id><value>" + std::to_string(speed)
                  + "</value></real>";
    return "<gview3><object_id>" + kind + "_view</object_id><x>1.000</x><y>1.000</y><width>9.000</width>"
           "<height>6.000</height><object_attributes><projection>" + at(1) + "</projection><clipping>" + at(2)
           + "</clipping><surface_clipping>" + at(3) + "</surface_clipping><optics>" + kind + "_lens</optics><layers>"
           + at(6) + "</layers></object_attributes>" + kViewContextMenu + "</gview3>"
           // Drawn until the document puts the view on its page's layer.
           "<layer><object_id>" + at(6) + "</object_id><value>1</value></layer>"
           "<transfo3><object_id>" + at(1) + "</object_id></transfo3>"
           "<transfo3><object_id>" + at(2) + "</object_id>" + scale + "</transfo3>"
           "<transfo3><object_id>" + at(3) + "</object_id>" + scale + "</transfo3>"
           "<" + lens + "><object_id>" + kind + "_lens</object_id>" + lensNumbers + "</" + lens + ">"
           "<free_crystal_ball3><object_id>" + at(4) + "</object_id><azimuth>" + fixed(e.numbers[0]) + "</azimuth><elevation>"
           + fixed(e.numbers[1]) + "</elevation><point3><object_id>" + at(5) + "</object_id><value>(0,0,0,1)</value></point3>"
           + speeds + "<object_attributes><out_transfo>" + at(1) + "</out_transfo><in_center>" + at(5)
           + "</in_center></object_attributes></free_crystal_ball3>";
}

// A point of the unit cube as the view's crystal ball and lens show it, y upwards.
std::array<double, 2> projected(const Entry& e, double x, double y, double z)
{
    // The ball turns by -90 - azimuth about z, then by elevation - 90 about x.
    const double a = (-90 - e.numbers[0]) * kDegrees;
    const double b = (e.numbers[1] - 90) * kDegrees;
    const double x1 = x * std::cos(a) - y * std::sin(a);
    const double y1 = x * std::sin(a) + y * std::cos(a);
    const double y2 = y1 * std::cos(b) - z * std::sin(b);
    const double z2 = y1 * std::sin(b) + z * std::cos(b);
    if (isPhotoLens(e)) {
        // The lens's eye distance, for a figure of about three cube sides.
        const double w = e.numbers[2] > 0 ? 1 - z2 * e.numbers[2] * 3 : 1;
        return {x1 / w, y2 / w};
    }
    const double angle = e.numbers[2] * kDegrees;
    return {x1 - e.numbers[3] * std::cos(angle) * z2, y2 - e.numbers[3] * std::sin(angle) * z2};
}

// The cube's twelve edges fitted into the picture.
void drawCube(Canvas& canvas, const Entry& e)
{
    std::array<std::array<double, 2>, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[std::size_t(i)] = projected(e, i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    double low[2] = {corners[0][0], corners[0][1]}, high[2] = {low[0], low[1]};
    for (const auto& c : corners)
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], c[std::size_t(k)]);
            high[k] = std::max(high[k], c[std::size_t(k)]);
        }
    const double margin = kPictureSize / 8.0;
    const double scale = (kPictureSize - 2 * margin) / std::max({high[0] - low[0], high[1] - low[1], 1e-9});
    auto place = [&](const std::array<double, 2>& c) {
        return std::array<double, 2>{kPictureSize / 2.0 + (c[0] - (low[0] + high[0]) / 2) * scale,
                                     kPictureSize / 2.0 - (c[1] - (low[1] + high[1]) / 2) * scale};
    };
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) {
                const auto from = place(corners[std::size_t(i)]);
                const auto to = place(corners[std::size_t(i | bit)]);
                canvas.stroke(from[0], from[1], to[0], to[1], kPictureSize / 20.0 + 1);
            }
}

// A picture under the key, drawn by paint on a transparent square of the side.
template <class Paint>
bool addViewBitmap(sDETreeRep* root, const std::wstring& key, int side, Paint&& paint)
{
    sDEObject* picture = DECreateObject(de::id::bitmap, nullptr, nullptr);
    if (!picture)
        return false;
    DEAssignSpecificID(picture, DEGetStringIndex(key.c_str(), 1));
    DEBitmapData data{side, side, 0, 0, nullptr};
    sDETreeRep* tree = nullptr;
    if (DEProcessMessage(picture, de::id::allocate_bitmap_data, &data) == 1) {
        paint(data.pixels, side);
        tree = DESerializeObject(picture);
    }
    DEDestroyObject(picture);
    if (tree)
        DEInsertTreeRepChild(root, tree);
    return tree != nullptr;
}

// The backgrounds of the dialog's buttons, a chosen and a plain one.
bool addViewButtonBackgrounds(sDETreeRep* root)
{
    auto filled = [](unsigned char r, unsigned char g, unsigned char b) {
        return [=](unsigned char* pixels, int side) {
            for (std::size_t i = 0; i < std::size_t(side) * std::size_t(side); ++i) {
                pixels[4 * i] = r;
                pixels[4 * i + 1] = g;
                pixels[4 * i + 2] = b;
                pixels[4 * i + 3] = 0xFF;
            }
        };
    };
    constexpr int kSide = 16;
    return addViewBitmap(root, L"btn_view_on_bitmap", kSide, filled(0x9C, 0xC4, 0xF0))
           && addViewBitmap(root, L"btn_view_off_bitmap", kSide, filled(0xF0, 0xF0, 0xF0));
}

// The backgrounds of the document toolbar's buttons: the chosen tool's in an active window, the
// plain one, the chosen tool's in an inactive window (also a button held down) and the veil
// that dims the icons of an inactive window. Each is stretched over the whole button.
bool addToolButtonBackgrounds(sDETreeRep* root)
{
    auto framed = [](std::array<unsigned char, 4> fill, std::array<unsigned char, 4> frame) {
        return [=](unsigned char* pixels, int side) {
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
                    std::copy(std::begin(edge ? frame : fill), std::end(edge ? frame : fill),
                              pixels + 4 * (std::size_t(y) * std::size_t(side) + std::size_t(x)));
                }
        };
    };
    constexpr std::array<unsigned char, 4> kClear{0, 0, 0, 0};
    return addViewBitmap(root, L"btn_on_bitmap", kPictureSize, framed({0x9C, 0xC4, 0xF0, 0xFF}, {0x4A, 0x7C, 0xB8, 0xFF}))
           && addViewBitmap(root, L"btn_off_bitmap", kPictureSize, framed(kClear, kClear))
           && addViewBitmap(root, L"btn_on_inactive_bitmap", kPictureSize,
                            framed({0xD4, 0xD4, 0xD4, 0xFF}, {0x9A, 0x9A, 0x9A, 0xFF}))
           && addViewBitmap(root, L"btn_dimmed_bitmap", kPictureSize, framed({0xFF, 0xFF, 0xFF, 0x80}, kClear));
}

// The view's pictures, members of the file's root.
bool addViewPictures(sDETreeRep* root, const Entry& e)
{
    for (const auto& [suffix, side] : kViewPictureSizes) {
        const std::wstring key = std::wstring(e.first) + L"_view_menu" + suffix + L"_bitmap";
        auto paint = [&](unsigned char* pixels, int size) {
            Canvas canvas{pixels, size};
            drawCube(canvas, e);
        };
        if (!addViewBitmap(root, key, side, paint))
            return false;
    }
    return true;
}

// The document's items that insert the views, each holding its view template.
bool addViewItems(sDETreeRep* root)
{
    std::string items;
    for (const Entry& e : kEntries)
        if (e.kind == Kind::view) {
            const std::string kind = narrow(e.first);
            items += "<menu><object_id>" + kind + "_view_menu</object_id><reference><object_id>" + kind
                     + "_view</object_id><object_attributes><reference_target>../../" + narrow(kViewTemplates) + "/" + kind
                     + "_view</reference_target></object_attributes></reference></menu>";
        }
    const std::wstring xml = widen(items);
    return addXml(root, Entry{Kind::xml, xml.c_str(), nullptr});
}

// The views of one file in one holder, their pictures and the backgrounds of their buttons.
bool addViews(sDETreeRep* root, const Entry* first, const Entry* end)
{
    constexpr int kLabelsPerView = 10;
    int label = 0;
    std::string templates;
    bool ok = true;
    for (const Entry* e = first; ok && e != end; ++e) {
        if (e->kind == Kind::view) {
            templates += viewXml(*e, label += kLabelsPerView);
            ok = addViewPictures(root, *e);
        } else if (e->kind == Kind::viewItems) {
            ok = addViewItems(root);
        }
    }
    if (ok && label > 0) {
        const std::wstring xml = widen("<object><object_id>" + narrow(kViewTemplates) + "</object_id>" + templates + "</object>");
        ok = addXml(root, Entry{Kind::xml, xml.c_str(), nullptr}) && addViewButtonBackgrounds(root)
             && addToolButtonBackgrounds(root);
    }
    if (!ok)
        std::fprintf(stderr, "cannot add the views\n");
    return ok;
}

bool writeFile(const fs::path& folder, const Entry* file, const Entry* end)
{
    sDEObject* root = DECreateObject(DEGetStringIndex(file->second, 0), nullptr, nullptr);
    bool ok = root != nullptr;
    for (const Entry* e = file + 1; ok && e != end; ++e)
        ok = e->kind == Kind::xml || e->kind == Kind::picture || e->kind == Kind::pictures || e->kind == Kind::view
             || e->kind == Kind::viewItems || add(root, *e);
    sDETreeRep* tree = ok ? DESerializeObject(root) : nullptr;
    // Text first, so that pictures find the members written as text.
    for (Kind kind : {Kind::xml, Kind::picture, Kind::pictures})
        for (const Entry* e = file + 1; tree && e != end; ++e)
            if (e->kind == kind && !added(tree, *e)) {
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

// The class keys of the tools' constructions that, asked with nothing picked, prompt with their own
// class id: the tooltip over empty space looks that key up among the application's strings. The
// ray points down, so that a point in space would be made where it meets the ground.
std::vector<std::wstring> promptedClassKeys(sDEObject* application)
{
    std::vector<sDEObject*> tools;
    DEObjectStreamToVector toTools(tools);
    sDEObjectStream toolStream = toTools.stream();
    DEGetMembersMatchingClass(application, DEGetStringIndex(L"construction_tool", 0), &toolStream);
    std::set<std::wstring> keys;
    for (sDEObject* tool : tools) {
        std::vector<sDEObject*> prototypes;
        DEObjectStreamToVector toPrototypes(prototypes);
        sDEObjectStream prototypeStream = toPrototypes.stream();
        DEGetMembersMatchingClass(tool, 0, &prototypeStream);
        for (sDEObject* prototype : prototypes) {
            sDEObject* scratch = DECreateObject(gSettingsClass, nullptr, nullptr);
            DEPickVector pv{};
            pv.hasRay = true;
            pv.origin[2] = 10;
            pv.direction[2] = -1;
            DEInputEvent event{};
            event.pickVector = &pv;
            std::vector<sDEObject*> made;
            DEObjectStreamToVector toMade(made);
            sDEObjectStream madeStream = toMade.stream();
            DEProcessConstructorInput pci{};
            pci.event = &event;
            pci.owner = scratch;
            pci.hover = 1;
            pci.created = &madeStream;
            const int classId = DEGetClass(prototype);
            if (DEProcessMessage(prototype, de::id::process_constructor_input, &pci) >= 0 && pci.prompt == classId)
                keys.insert(DEGetString(classId));
            // What the step made belongs to the scratch owner and goes with it.
            DEDestroyObject(scratch);
        }
    }
    return {keys.begin(), keys.end()};
}

// The menu keys that the sources compare with: the items whose commands and states the code
// carries out, each a wide literal ending in "_menu".
std::set<std::wstring> menuKeysIn(const std::vector<fs::path>& sources, int& problems)
{
    static const std::regex literal(R"key(L"([a-z0-9_]+_menu)")key");
    std::set<std::wstring> keys;
    for (const fs::path& source : sources) {
        std::ifstream in(source);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::printf("cannot read %s\n", source.c_str());
            ++problems;
        }
        for (std::sregex_iterator match(text.begin(), text.end(), literal), end; match != end; ++match)
            keys.insert(widen((*match)[1].str()));
    }
    return keys;
}

// The menus a user can open: the application's menu bar, and every contextual menu among the
// members of a document, of its pages and views, at any depth.
std::vector<sDEObject*> shownMenus(sDEObject* application, const std::vector<sDEObject*>& documents)
{
    std::vector<sDEObject*> roots;
    if (sDEObject* bar = DEGetMemberByID(application, DEGetStringIndex(L"application_menu", 1)))
        roots.push_back(bar);
    std::vector<sDEObject*> owners(documents);
    while (!owners.empty()) {
        sDEObject* owner = owners.back();
        owners.pop_back();
        std::vector<sDEObject*> members;
        DEObjectStreamToVector toMembers(members);
        sDEObjectStream stream = toMembers.stream();
        DEGetMembersMatchingClass(owner, 0, &stream);
        for (sDEObject* member : members) {
            const wchar_t* key = DEGetID(member) > 0 ? DEGetString(DEGetID(member)) : nullptr;
            if (key && std::wstring_view(key).ends_with(L"_context_menu"))
                roots.push_back(member);
            owners.push_back(member);
        }
    }
    return roots;
}

// Every menu command the sources carry out is an item of a menu a user can open, and every item
// there that is no separator or colour picker has a text.
int checkMenuCommands(sDEObject* application, const std::vector<sDEObject*>& documents,
                      const std::vector<fs::path>& sources)
{
    int problems = 0;
    const std::set<std::wstring> commands = menuKeysIn(sources, problems);
    const int menuClass = DEGetStringIndex(L"menu", 0);
    const int paletteClass = DEGetStringIndex(L"palette", 0);
    const int getMenuInfo = DEGetStringIndex(L"get_menu_info", 0);
    const std::vector<sDEObject*> roots = shownMenus(application, documents);
    std::vector<sDEObject*> pending = roots;
    std::set<int> reached;
    std::set<sDEObject*> seen;
    while (!pending.empty()) {
        sDEObject* menu = pending.back();
        pending.pop_back();
        if (!menu || DEIsA(menu, menuClass) <= 0 || !seen.insert(menu).second)
            continue;
        reached.insert(DEGetID(menu));
        std::vector<sDEObject*> palettes;
        DEObjectStreamToVector toPalettes(palettes);
        sDEObjectStream stream = toPalettes.stream();
        DEGetMembersMatchingClass(menu, paletteClass, &stream);
        DEMenuInfo info{};
        DEProcessMessage(menu, getMenuInfo, &info);
        std::wstring text;
        const bool separator = info.state & 4;
        const bool item = std::find(roots.begin(), roots.end(), menu) == roots.end();
        if (item && DEGetID(menu) > 0 && !separator && palettes.empty()
            && (!de::appendStringValue(info.text, text) || text.empty())) {
            std::printf("menu item without a text: %s\n", narrow(DEGetString(DEGetID(menu))).c_str());
            ++problems;
        }
        for (int i = 0, n = DEGetAttributeSize(menu, DEGetStringIndex(L"submenus", 0)); i < n; ++i)
            pending.push_back(DEGetAttributeElement(menu, DEGetStringIndex(L"submenus", 0), i));
    }
    for (const std::wstring& key : commands) {
        const int keyId = DEGetStringIndex(key.c_str(), 0);
        if (keyId == 0 || !reached.contains(keyId)) {
            std::printf("in no menu: %s\n", narrow(key).c_str());
            ++problems;
        }
    }
    if (problems == 0)
        std::printf("%zu menu commands are items of the menus\n", commands.size());
    return problems;
}

// Every data file parses and defines each member once; the initialisation files apply to an
// application completely, templates make a document; then every key looked up has a text, the
// prompts of the tools' constructions among them, and every menu command of the sources is in a
// menu.
int check(const fs::path& folder, std::vector<std::wstring> keys, const std::vector<fs::path>& commandSources)
{
    sDEObject* application = DECreateObject(gSettingsClass, nullptr, nullptr);
    std::vector<sDEObject*> documents;
    int problems = 0;
    for (const char* sub : {"etc", "templates"}) {
        std::error_code error;
        // In name order, so that a file's references to members of an earlier one resolve on
        // every file system alike.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / sub, error))
            if (entry.path().extension() == ".kx3")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.wstring().c_str());
            int status = DE_PARSE_PARTIAL;
            if (tree)
                problems += countTwiceDefined(tree, path);
            if (tree && std::string_view(sub) == "templates") {
                documents.push_back(DEParseObjectChecked(tree, application, 0, &status));
            } else if (tree) {
                status = DEParseObjectElements(tree, application, nullptr);
            }
            DEDestroyTreeRep(tree);
            if (status != DE_PARSE_COMPLETE) {
                std::printf("not read completely: %s\n", path.c_str());
                ++problems;
            }
        }
        if (error) {
            std::printf("cannot read %s: %s\n", (folder / sub).c_str(), error.message().c_str());
            ++problems;
        }
    }
    keys.insert(keys.begin(), std::begin(kLookedUp), std::end(kLookedUp));
    const std::vector<std::wstring> prompted = promptedClassKeys(application);
    keys.insert(keys.end(), prompted.begin(), prompted.end());
    for (const std::wstring& key : keys) {
        std::wstring text;
        if (!de::appendStringValue(application, key.c_str(), text) || text.empty()) {
            std::printf("key without a text: %s\n", narrow(key).c_str());
            ++problems;
        }
    }
    if (!commandSources.empty())
        problems += checkMenuCommands(application, documents, commandSources);
    for (sDEObject* document : documents)
        DEDestroyObject(document);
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
        std::fprintf(stderr,
                     "usage: %s APPLICATION_DIRECTORY\n       %s --check APPLICATION_DIRECTORY [KEY | --commands SOURCE]...\n",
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
        std::vector<fs::path> commandSources;
        for (int i = 3; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--commands" && i + 1 < argc)
                commandSources.emplace_back(argv[++i]);
            else
                keys.push_back(widen(argv[i]));
        }
        result = check(argv[2], keys, commandSources);
    } else {
        result = generate(argv[1]);
    }
    DETerminate();
    return result;
}
