// Writes the application's data files (settings, strings, initialisation files, templates) into an
// application directory, from the tables of application-data.def, as engine objects serialised
// by the engine itself. With --check it reads every file of the directory's etc and templates
// folders back, applies them to an application as the application does, and reports each colour
// cursor without its picture, each key of looked-up-keys.def (and each key given after the
// folder) that no file gives a text unless the list gives the reason, and each key the list gives
// a reason for that a file gives a text; with --commands SOURCE, also each menu key the source
// carries out that no menu a user opens holds; with --looked-up-in FOLDER, also each text key the
// sources under the folders look up that looked-up-keys.def leaves out, and each listed key they
// look up nowhere.
#include "de/de.h"
#include "de/de-kernel-temporaries.h"
#include "de/de-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

// A key listed without a text carries the reason no user meets it missing; a key without a reason,
// an empty one included, must have a text.
struct LookedUp {
    const wchar_t* key;
    std::string_view withoutTextBecause;
};

constexpr LookedUp kLookedUp[] = {
#define TIVRA_LOOKED_UP(key) {L"" key, {}},
#define TIVRA_LOOKED_UP_WITHOUT_TEXT(key, reason) {L"" key, reason},
#include "looked-up-keys.def"
#undef TIVRA_LOOKED_UP
#undef TIVRA_LOOKED_UP_WITHOUT_TEXT
};

// The colour cursors that the window layer asks the application for, by name.
constexpr const wchar_t* kColorCursors[] = {
#define DQ_COLOR_CURSOR(type, name) L"" name,
#include "interface-qt/color-cursors.def"
#undef DQ_COLOR_CURSOR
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

bool loadModules(const std::string& library, std::initializer_list<const wchar_t*> modules)
{
    for (const wchar_t* module : modules)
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
    std::array<unsigned char, 3> colour{0x20, 0x20, 0x20};
    // Added to every dot's radius, in pixels: a wider pass drawn first gives a shape its rim.
    double grow = 0;

    void dot(double x, double y, double radius)
    {
        const double scale = double(size) / kPictureSize;
        x *= scale;
        y *= scale;
        radius = radius * scale + grow;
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
        std::copy(colour.begin(), colour.end(), pixel);
        pixel[3] = 0xFF;
    }
};

// The pictures of the tools, one for each tool of the bar, each showing what its tool makes.
// Spots are on the square of kPictureSize units, y downwards.
using Spot = std::array<double, 2>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kLineWidth = 2;
constexpr double kThinWidth = 1.2;

void path(Canvas& c, std::initializer_list<Spot> spots, bool closed = false, double width = kLineWidth)
{
    for (auto s = spots.begin(); s + 1 != spots.end(); ++s)
        c.stroke((*s)[0], (*s)[1], (*(s + 1))[0], (*(s + 1))[1], width);
    if (closed)
        c.stroke((*(spots.end() - 1))[0], (*(spots.end() - 1))[1], (*spots.begin())[0], (*spots.begin())[1], width);
}

void dots(Canvas& c, std::initializer_list<Spot> spots, double radius = 2.5)
{
    for (const Spot& s : spots)
        c.dot(s[0], s[1], radius);
}

Spot onEllipse(double x, double y, double rx, double ry, double degrees)
{
    return {x + rx * std::cos(degrees * kPi / 180), y - ry * std::sin(degrees * kPi / 180)};
}

void ellipse(Canvas& c, double x, double y, double rx, double ry, double width = kLineWidth)
{
    constexpr int kSteps = 96;
    for (int i = 0; i <= kSteps; ++i) {
        const Spot s = onEllipse(x, y, rx, ry, 360.0 * i / kSteps);
        c.dot(s[0], s[1], width / 2);
    }
}

void dashed(Canvas& c, Spot a, Spot b, double width = kThinWidth)
{
    constexpr int kDashes = 5;
    for (int i = 0; i < kDashes; ++i) {
        const double from = (2.0 * i) / (2 * kDashes - 1);
        const double to = (2.0 * i + 1) / (2 * kDashes - 1);
        c.stroke(a[0] + (b[0] - a[0]) * from, a[1] + (b[1] - a[1]) * from, a[0] + (b[0] - a[0]) * to,
                 a[1] + (b[1] - a[1]) * to, width);
    }
}

void arrowTo(Canvas& c, Spot from, Spot to, double width = kLineWidth)
{
    c.stroke(from[0], from[1], to[0], to[1], width);
    const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
    const double ux = (to[0] - from[0]) / length, uy = (to[1] - from[1]) / length;
    for (double side : {-1.0, 1.0})
        c.stroke(to[0], to[1], to[0] - 5 * ux + side * 3 * uy, to[1] - 5 * uy - side * 3 * ux, width);
}

// Translucent ink over the inside of the polygon, so that lines under it still show.
void shade(Canvas& c, const std::vector<Spot>& polygon)
{
    const double scale = double(c.size) / kPictureSize;
    for (int row = 0; row < c.size; ++row)
        for (int column = 0; column < c.size; ++column) {
            const double x = (column + 0.5) / scale, y = (row + 0.5) / scale;
            bool inside = false;
            for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                if ((polygon[i][1] > y) != (polygon[j][1] > y)
                    && x < polygon[j][0] + (y - polygon[j][1]) * (polygon[i][0] - polygon[j][0]) / (polygon[i][1] - polygon[j][1]))
                    inside = !inside;
            unsigned char* pixel = c.pixels + (std::size_t(row) * std::size_t(c.size) + std::size_t(column)) * 4;
            if (inside && pixel[3] == 0) {
                pixel[0] = pixel[1] = pixel[2] = 0x20;
                pixel[3] = 0x50;
            }
        }
}

// A plane seen aslant, as the plane tool shows it.
void ground(Canvas& c, double width = kLineWidth)
{
    path(c, {{4, 24}, {12, 8}, {28, 8}, {20, 24}}, true, width);
}

void sphere(Canvas& c, double x, double y, double r)
{
    ellipse(c, x, y, r, r);
    ellipse(c, x, y, r, r / 3, kThinWidth);
}

// The vertices of the regular polygon {p/q} about a centre, the first at the top; the vertices in
// the order its sides join them.
std::vector<Spot> regularPolygon(int p, int q, double x, double y, double rx, double ry)
{
    std::vector<Spot> spots;
    for (int k = 0; k < p; ++k)
        spots.push_back(onEllipse(x, y, rx, ry, 90 + 360.0 * k * q / p));
    return spots;
}

void closedPath(Canvas& c, const std::vector<Spot>& spots, double width = kLineWidth)
{
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const Spot& a = spots[k];
        const Spot& b = spots[(k + 1) % spots.size()];
        c.stroke(a[0], a[1], b[0], b[1], width);
    }
}

// The symbol "p" or "p/q" after the prefix of a shape's name.
bool readPolygonSymbol(std::wstring_view text, int& p, int& q)
{
    const std::size_t slash = text.find(L'/');
    const std::wstring first(text.substr(0, slash));
    const std::wstring second = slash == std::wstring_view::npos ? L"1" : std::wstring(text.substr(slash + 1));
    wchar_t* end = nullptr;
    p = int(std::wcstol(first.c_str(), &end, 10));
    q = int(std::wcstol(second.c_str(), &end, 10));
    return p >= 3 && p <= 12 && q >= 1 && 2 * q < p;
}

// The reference solid of the kernel as the pictures show it: its faces as the kernel folds them,
// turned to be seen from aside and above, and fitted into a square.
struct SolidView {
    std::vector<std::vector<std::array<double, 3>>> faces;
    bool made = false;
};

SolidView referenceSolid(std::wstring_view name)
{
    SolidView view;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    MKReferencePolyhedronSymbol symbol{};
    const std::wstring text(name);
    de::Temporary<sMKNet3, &DEMathKernel::CreateNet3, &DEMathKernel::DestroyNet3> net(mk);
    de::TemporaryPoint3 vertex(mk);
    if (!mk || !net || !vertex || mk->ParseReferencePolyhedronSymbol(&symbol, text.c_str(), nullptr) < 0
        || mk->GetReferencePolyhedron3(&symbol, net.get()) < 1)
        return view;
    constexpr double kAzimuth = 25 * kPi / 180, kElevation = 20 * kPi / 180;
    for (int f = 0; f < mk->GetNetNFaces(net.get()); ++f) {
        std::vector<std::array<double, 3>> face;
        MKRegularPolygonSymbol corners{};
        double h[4];
        if (mk->GetNetFaceSymbol(net.get(), f, &corners) < 0)
            return view;
        for (int k = 0; k < corners.p; ++k) {
            if (mk->GetNetVertex3(net.get(), f, k, vertex.get()) < 1 || mk->GetPointDoubleCoordinates3(vertex.get(), h) < 0
                || h[3] == 0)
                return view;
            // The kernel folds the solid below its first face; the pictures stand it on that face.
            const double x = h[0] / h[3], y = h[1] / h[3], z = -h[2] / h[3];
            const double x1 = x * std::cos(kAzimuth) - y * std::sin(kAzimuth);
            const double y1 = x * std::sin(kAzimuth) + y * std::cos(kAzimuth);
            // Across, up, and away from the eye.
            face.push_back({x1, z * std::cos(kElevation) - y1 * std::sin(kElevation), y1 * std::cos(kElevation) + z * std::sin(kElevation)});
        }
        view.faces.push_back(face);
    }
    view.made = !view.faces.empty();
    return view;
}

// The solid's faces that turn towards the eye, their edges drawn into the square at left, top of
// the side; the first face shaded when asked; its vertices dotted when asked.
bool drawSolid(Canvas& c, std::wstring_view name, double left, double top, double side, bool shadeFirst, bool withDots)
{
    const SolidView solid = referenceSolid(name);
    if (!solid.made)
        return false;
    std::array<double, 3> centre{};
    std::size_t count = 0;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const auto& face : solid.faces)
        for (const auto& v : face) {
            for (int k = 0; k < 3; ++k)
                centre[std::size_t(k)] += v[std::size_t(k)];
            ++count;
            for (int k = 0; k < 2; ++k) {
                low[k] = std::min(low[k], v[std::size_t(k)]);
                high[k] = std::max(high[k], v[std::size_t(k)]);
            }
        }
    for (double& value : centre)
        value /= double(count);
    const double scale = side / std::max(high[0] - low[0], high[1] - low[1]);
    auto place = [&](const std::array<double, 3>& v) {
        return Spot{left + side / 2 + (v[0] - (low[0] + high[0]) / 2) * scale, top + side / 2 - (v[1] - (low[1] + high[1]) / 2) * scale};
    };
    for (std::size_t f = 0; f < solid.faces.size(); ++f) {
        const auto& face = solid.faces[f];
        // Newell's normal, turned outwards from the solid's centre; the eye looks along +z.
        std::array<double, 3> normal{}, middle{};
        for (std::size_t i = 0; i < face.size(); ++i) {
            const auto& a = face[i];
            const auto& b = face[(i + 1) % face.size()];
            normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
            normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
            normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
            for (int k = 0; k < 3; ++k)
                middle[std::size_t(k)] += a[std::size_t(k)] / double(face.size());
        }
        const double outwards = (middle[0] - centre[0]) * normal[0] + (middle[1] - centre[1]) * normal[1] + (middle[2] - centre[2]) * normal[2];
        const double towardsEye = outwards < 0 ? normal[2] : -normal[2];
        std::vector<Spot> spots;
        for (const auto& v : face)
            spots.push_back(place(v));
        if (shadeFirst && f == 0)
            shade(c, spots);
        if (towardsEye > 0)
            closedPath(c, spots, 1.5);
        if (withDots)
            for (const Spot& s : spots)
                c.dot(s[0], s[1], 2);
    }
    return true;
}

// Pictures with a parameter after the colon: "regular:p/q" and "axis_regular:p/q", a regular polygon
// in a plane or about an axis; "solid_on_polygon:name" and "solid_on_plane:name", a reference solid.
bool drawParameterised(Canvas& c, std::wstring_view shape)
{
    const std::size_t colon = shape.find(L':');
    if (colon == std::wstring_view::npos)
        return false;
    const std::wstring_view kind = shape.substr(0, colon), parameter = shape.substr(colon + 1);
    int p = 0, q = 0;
    if (kind == L"regular" && readPolygonSymbol(parameter, p, q)) {
        const std::vector<Spot> polygon = regularPolygon(p, q, 16, 17, 13, 13);
        closedPath(c, polygon);
        dots(c, {{16, 17}}, 2);
        dots(c, {polygon[0]});
        return true;
    }
    if (kind == L"axis_regular" && readPolygonSymbol(parameter, p, q)) {
        const std::vector<Spot> polygon = regularPolygon(p, q, 16, 18, 14, 6);
        c.stroke(16, 1, 16, 31, kThinWidth);
        closedPath(c, polygon);
        dots(c, {polygon[0]});
        return true;
    }
    if (kind == L"solid_on_polygon")
        return drawSolid(c, parameter, 2, 2, 28, true, false);
    if (kind == L"solid_on_plane") {
        path(c, {{1, 30}, {7, 22}, {31, 22}, {25, 30}}, true, 1.5);
        return drawSolid(c, parameter, 6, 1, 22, false, false);
    }
    return false;
}

// The cube that several pictures show, front face at left, top of the side, its depth up and right.
void cube(Canvas& c, double left, double top, double side, double depth, double width = kLineWidth)
{
    const double right = left + side, bottom = top + side;
    path(c, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true, width);
    path(c, {{left, top}, {left + depth, top - depth}, {right + depth, top - depth}, {right, top}}, false, width);
    path(c, {{right + depth, top - depth}, {right + depth, bottom - depth}, {right, bottom}}, false, width);
}

// The tangents from a point to a circle touch it where the polar of the point crosses it.
std::array<Spot, 2> tangentPoints(Spot centre, double radius, Spot from)
{
    const double dx = from[0] - centre[0], dy = from[1] - centre[1];
    const double distance = std::hypot(dx, dy);
    const double toward = std::atan2(dy, dx), spread = std::acos(radius / distance);
    return {Spot{centre[0] + radius * std::cos(toward + spread), centre[1] + radius * std::sin(toward + spread)},
            Spot{centre[0] + radius * std::cos(toward - spread), centre[1] + radius * std::sin(toward - spread)}};
}

struct ToolPicture {
    std::wstring_view name;
    void (*paint)(Canvas&);
};

constexpr ToolPicture kToolPictures[] = {
    {L"arc", [](Canvas& c) {
         c.arc(16, 22, 13, 10, 170, kLineWidth);
         dots(c, {onEllipse(16, 22, 13, 13, 10), onEllipse(16, 22, 13, 13, 90), onEllipse(16, 22, 13, 13, 170)});
     }},
    {L"arc_angle", [](Canvas& c) {
         c.arc(6, 26, 22, 0, 70, kLineWidth);
         dashed(c, {6, 26}, {28, 26});
         dashed(c, {6, 26}, onEllipse(6, 26, 22, 22, 70));
         c.arc(6, 26, 7, 0, 70, kThinWidth);
         dots(c, {{28, 26}, onEllipse(6, 26, 22, 22, 70)});
     }},
    {L"area", [](Canvas& c) {
         shade(c, {{4, 27}, {28, 27}, {18, 6}});
         path(c, {{4, 27}, {28, 27}, {18, 6}}, true);
     }},
    {L"axis_circle", [](Canvas& c) {
         c.stroke(16, 1, 16, 31, kThinWidth);
         ellipse(c, 16, 17, 13, 5);
         dots(c, {{29, 17}});
     }},
    {L"bisector_plane", [](Canvas& c) {
         path(c, {{28, 27}, {4, 27}, {22, 5}});
         path(c, {{8, 18}, {30, 9}, {30, 20}, {8, 29}}, true, kThinWidth);
         dots(c, {{28, 27}, {4, 27}, {22, 5}});
     }},
    {L"box", [](Canvas& c) {
         cube(c, 3, 16, 14, 8);
         c.stroke(17, 16, 25, 16, kLineWidth);
         dots(c, {{3, 30}, {25, 8}});
     }},
    {L"circle", [](Canvas& c) {
         ellipse(c, 16, 16, 12, 12);
         dots(c, {onEllipse(16, 16, 12, 12, 90), onEllipse(16, 16, 12, 12, 210), onEllipse(16, 16, 12, 12, 330)});
     }},
    {L"cone", [](Canvas& c) {
         ellipse(c, 16, 25, 12, 4);
         path(c, {{4, 25}, {16, 3}, {28, 25}});
         dots(c, {{16, 3}});
     }},
    {L"conic_lines", [](Canvas& c) {
         ellipse(c, 16, 16, 10, 6, kThinWidth);
         for (double t : {20.0, 90.0, 160.0, 235.0, 305.0}) {
             const Spot s = onEllipse(16, 16, 10, 6, t);
             const double dx = -10 * std::sin(t * kPi / 180), dy = -6 * std::cos(t * kPi / 180);
             const double k = 8 / std::hypot(dx, dy);
             c.stroke(s[0] - dx * k, s[1] - dy * k, s[0] + dx * k, s[1] + dy * k, kLineWidth);
         }
     }},
    {L"conic_points", [](Canvas& c) {
         ellipse(c, 16, 16, 14, 8);
         for (double t : {30.0, 100.0, 170.0, 240.0, 310.0})
             dots(c, {onEllipse(16, 16, 14, 8, t)});
     }},
    {L"coordinates", [](Canvas& c) {
         dots(c, {{6, 9}}, 3);
         c.stroke(9, 12, 13, 16, kThinWidth);
         for (double y : {12.0, 19.0, 26.0})
             c.stroke(14, y, y == 19.0 ? 24 : 29, y, 3);
     }},
    {L"copy", [](Canvas& c) {
         cube(c, 2, 7, 10, 4, 1.5);
         dashed(c, {18, 28}, {29, 28});
         dashed(c, {29, 28}, {29, 17});
         dots(c, {{18, 28}, {29, 28}, {29, 17}});
         arrowTo(c, {10, 22}, {17, 22}, 1.5);
     }},
    {L"cross_product", [](Canvas& c) {
         arrowTo(c, {8, 25}, {28, 25}, 1.5);
         arrowTo(c, {8, 25}, {20, 16}, 1.5);
         arrowTo(c, {8, 25}, {8, 3});
         path(c, {{8, 21}, {12, 21}, {12, 25}}, false, 1);
     }},
    {L"cut", [](Canvas& c) {
         cube(c, 3, 11, 16, 8);
         shade(c, {{3, 19}, {19, 11}, {27, 3}, {27, 9}, {19, 21}, {3, 27}});
         c.stroke(1, 24, 31, 7, kLineWidth);
     }},
    {L"cylinder", [](Canvas& c) {
         ellipse(c, 16, 7, 10, 3.5);
         ellipse(c, 16, 25, 10, 3.5);
         path(c, {{6, 7}, {6, 25}});
         path(c, {{26, 7}, {26, 25}});
         dashed(c, {16, 1}, {16, 31});
     }},
    {L"dotprod", [](Canvas& c) {
         arrowTo(c, {5, 26}, {26, 26});
         arrowTo(c, {5, 26}, {17, 7});
         dots(c, {{26, 13}}, 3);
     }},
    {L"half_plane", [](Canvas& c) {
         shade(c, {{4, 27}, {14, 5}, {31, 5}, {31, 27}});
         c.stroke(4, 27, 14, 5, 3);
         dots(c, {{24, 17}});
     }},
    {L"implicit", [](Canvas& c) {
         c.arc(16, 34, 20, 25, 155, kLineWidth);
         dots(c, {onEllipse(16, 34, 20, 20, 65)}, 3.5);
     }},
    {L"intersection", [](Canvas& c) {
         path(c, {{3, 27}, {29, 7}});
         path(c, {{3, 9}, {29, 25}});
         dots(c, {{16, 17}}, 3.5);
     }},
    {L"line_plane_angle", [](Canvas& c) {
         ground(c);
         c.stroke(16, 16, 27, 2, kLineWidth);
         dashed(c, {16, 16}, {27, 16});
         c.arc(16, 16, 7, 0, 52, kThinWidth);
     }},
    {L"line_point_plane", [](Canvas& c) {
         ground(c, kThinWidth);
         path(c, {{2, 20}, {26, 11}});
         dots(c, {{19, 20}});
     }},
    {L"measure_transfer", [](Canvas& c) {
         c.stroke(3, 5, 19, 5, kLineWidth);
         for (double x : {3.0, 11.0, 19.0})
             c.stroke(x, 2, x, 8, kThinWidth);
         arrowTo(c, {19, 8}, {19, 20}, 1.5);
         path(c, {{1, 25}, {31, 25}});
         dots(c, {{3, 25}, {19, 25}});
     }},
    {L"midpoint", [](Canvas& c) {
         path(c, {{3, 24}, {29, 8}});
         dots(c, {{3, 24}, {29, 8}}, 1.8);
         dots(c, {{16, 16}}, 3.5);
     }},
    {L"net", [](Canvas& c) {
         for (const Spot& cell : {Spot{12, 1}, Spot{5, 8}, Spot{12, 8}, Spot{19, 8}, Spot{12, 15}, Spot{12, 22}})
             path(c, {cell, {cell[0] + 7, cell[1]}, {cell[0] + 7, cell[1] + 7}, {cell[0], cell[1] + 7}}, true, 1.5);
     }},
    {L"numbers_point", [](Canvas& c) {
         arrowTo(c, {6, 26}, {29, 26}, kThinWidth);
         arrowTo(c, {6, 26}, {6, 3}, kThinWidth);
         arrowTo(c, {6, 26}, {17, 17}, kThinWidth);
         dots(c, {{23, 11}}, 3);
         dashed(c, {23, 11}, {23, 26});
         dashed(c, {23, 11}, {6, 11});
     }},
    {L"parallel", [](Canvas& c) {
         path(c, {{2, 20}, {22, 4}});
         path(c, {{10, 28}, {30, 12}});
         dots(c, {{20, 20}});
     }},
    {L"perpendicular", [](Canvas& c) {
         path(c, {{2, 26}, {30, 26}});
         path(c, {{16, 26}, {16, 3}});
         path(c, {{16, 21}, {21, 21}, {21, 26}}, false, 1);
         dots(c, {{16, 9}});
     }},
    {L"perpendicular_bisector", [](Canvas& c) {
         path(c, {{12, 2}, {20, 7}, {20, 30}, {12, 25}}, true, kThinWidth);
         path(c, {{2, 17}, {30, 17}});
         dots(c, {{2, 17}, {30, 17}});
         dots(c, {{16, 17}}, 1.5);
     }},
    {L"planes_line", [](Canvas& c) {
         path(c, {{1, 25}, {9, 11}, {31, 11}, {23, 25}}, true, kThinWidth);
         path(c, {{13, 2}, {19, 7}, {19, 30}, {13, 25}}, true, kThinWidth);
         c.stroke(16, 4, 16, 28, 3);
     }},
    {L"plane_circle", [](Canvas& c) {
         ground(c, kThinWidth);
         ellipse(c, 16, 16, 8, 4);
         dots(c, {{16, 16}}, 1.8);
         dots(c, {{24, 16}}, 2);
     }},
    {L"plane_circle_radius", [](Canvas& c) {
         ground(c, kThinWidth);
         ellipse(c, 16, 16, 8, 4);
         dots(c, {{16, 16}}, 1.8);
         c.stroke(20, 3, 30, 3, kLineWidth);
         dots(c, {{20, 3}, {30, 3}}, 1.6);
     }},
    {L"plane_reflection", [](Canvas& c) {
         path(c, {{12, 2}, {20, 8}, {20, 30}, {12, 24}}, true);
         dots(c, {{5, 14}, {27, 18}}, 3);
     }},
    {L"point_reflection", [](Canvas& c) {
         dashed(c, {5, 22}, {27, 10});
         c.arc(16, 16, 2.5, 0, 360, kThinWidth);
         dots(c, {{5, 22}, {27, 10}}, 3.5);
     }},
    {L"polar", [](Canvas& c) {
         const Spot centre{11, 17}, pole{29, 17};
         ellipse(c, centre[0], centre[1], 8, 8, 1.5);
         const auto touch = tangentPoints(centre, 8, pole);
         for (const Spot& t : touch)
             c.stroke(pole[0], pole[1], t[0], t[1], kThinWidth);
         c.stroke(touch[0][0], touch[0][1] + 4, touch[1][0], touch[1][1] - 4, kLineWidth + 0.5);
         dots(c, {pole});
     }},
    {L"polygon", [](Canvas& c) {
         path(c, {{4, 22}, {10, 6}, {25, 5}, {29, 20}, {15, 28}}, true);
         dots(c, {{4, 22}, {10, 6}, {25, 5}, {29, 20}, {15, 28}}, 2);
     }},
    {L"convex_hull", [](Canvas& c) {
         path(c, {{4, 20}, {12, 4}, {27, 7}, {29, 22}, {14, 29}}, true, 1.5);
         for (const Spot& corner : {Spot{4, 20}, Spot{27, 7}, Spot{14, 29}})
             c.stroke(16, 16, corner[0], corner[1], kThinWidth);
         dots(c, {{16, 16}, {4, 20}, {12, 4}, {27, 7}, {29, 22}, {14, 29}}, 2);
     }},
    {L"prism", [](Canvas& c) {
         path(c, {{3, 28}, {19, 28}, {10, 21}}, true);
         path(c, {{13, 12}, {29, 12}, {20, 5}}, true);
         for (const auto& [a, b] : {std::pair{Spot{3, 28}, Spot{13, 12}}, {Spot{19, 28}, Spot{29, 12}}, {Spot{10, 21}, Spot{20, 5}}})
             c.stroke(a[0], a[1], b[0], b[1], kLineWidth);
     }},
    {L"pyramid", [](Canvas& c) {
         path(c, {{3, 25}, {19, 29}, {29, 22}, {13, 19}}, true);
         for (const Spot& corner : {Spot{3, 25}, Spot{19, 29}, Spot{29, 22}, Spot{13, 19}})
             c.stroke(16, 3, corner[0], corner[1], kLineWidth);
         dots(c, {{16, 3}}, 2);
     }},
    {L"ray", [](Canvas& c) {
         c.stroke(4, 26, 31, 4, kLineWidth);
         dots(c, {{4, 26}, {17, 15}});
     }},
    {L"redefinition", [](Canvas& c) {
         c.arc(6, 23, 3, 0, 360, 1.5);
         dots(c, {{26, 23}}, 3.5);
         c.arc(16, 23, 10, 20, 160, 1.5);
         arrowTo(c, onEllipse(16, 23, 10, 10, 35), onEllipse(16, 23, 10, 10, 20), 1.5);
     }},
    {L"rotation_by_points", [](Canvas& c) {
         dots(c, {{6, 26}}, 2.5);
         c.arc(6, 26, 20, 0, 90, kThinWidth);
         dashed(c, {6, 26}, {26, 26});
         dashed(c, {6, 26}, {6, 6});
         dots(c, {{26, 26}, {6, 6}, onEllipse(6, 26, 20, 20, 45)}, 3);
     }},
    {L"section", [](Canvas& c) {
         ellipse(c, 16, 16, 13, 13, 1.5);
         ellipse(c, 16, 19, 12, 4, 3);
     }},
    {L"sector", [](Canvas& c) {
         std::vector<Spot> wedge{{5, 27}};
         for (int degrees = 0; degrees <= 55; degrees += 5)
             wedge.push_back(onEllipse(5, 27, 24, 24, degrees));
         shade(c, wedge);
         path(c, {{29, 27}, {5, 27}, onEllipse(5, 27, 24, 24, 55)});
         dots(c, {{5, 27}, {22, 27}, onEllipse(5, 27, 17, 17, 55)}, 2);
     }},
    {L"segment", [](Canvas& c) {
         path(c, {{5, 25}, {27, 7}});
         dots(c, {{5, 25}, {27, 7}}, 3);
     }},
    {L"sphere", [](Canvas& c) {
         sphere(c, 16, 16, 13);
         c.stroke(16, 16, 25, 7, kThinWidth);
         dots(c, {{16, 16}}, 2);
         dots(c, {{25, 7}}, 2.5);
     }},
    {L"sphere_four_points", [](Canvas& c) {
         sphere(c, 16, 16, 13);
         dots(c, {onEllipse(16, 16, 13, 13, 60), onEllipse(16, 16, 13, 13, 160), onEllipse(16, 16, 13, 13 / 3.0, 250),
                  onEllipse(16, 16, 13, 13 / 3.0, 320)});
     }},
    {L"sphere_radius", [](Canvas& c) {
         sphere(c, 13, 19, 11);
         dots(c, {{13, 19}}, 2);
         c.stroke(21, 3, 31, 3, kLineWidth);
         dots(c, {{21, 3}, {31, 3}}, 1.6);
     }},
    {L"sphere_inversion", [](Canvas& c) {
         sphere(c, 13, 17, 10);
         dashed(c, {13, 17}, {30, 8});
         dots(c, {{18, 14.5}, {30, 8}}, 2.5);
     }},
    {L"spheres_circle", [](Canvas& c) {
         ellipse(c, 11, 16, 9, 9, kThinWidth);
         ellipse(c, 21, 16, 9, 9, kThinWidth);
         ellipse(c, 16, 16, 2.5, 7, 2.5);
     }},
    {L"swept_cylinder", [](Canvas& c) {
         ellipse(c, 10, 24, 8, 3);
         ellipse(c, 22, 8, 8, 3);
         path(c, {{2, 24}, {14, 8}});
         path(c, {{18, 24}, {30, 8}});
         arrowTo(c, {3, 10}, {10, 1}, 1.5);
     }},
    {L"tetrahedron", [](Canvas& c) { drawSolid(c, L"tetra", 3, 3, 26, false, true); }},
    {L"trace", [](Canvas& c) {
         for (int k = 0; k < 6; ++k)
             dots(c, {onEllipse(16, 30, 14, 22, 160 - 22 * k)}, 1 + 0.4 * k);
     }},
    {L"triangle", [](Canvas& c) {
         path(c, {{4, 26}, {28, 26}, {13, 5}}, true);
         dots(c, {{4, 26}, {28, 26}, {13, 5}}, 2);
     }},
    {L"two_lines_plane", [](Canvas& c) {
         ground(c, kThinWidth);
         path(c, {{5, 21}, {27, 11}});
         path(c, {{9, 11}, {23, 21}});
     }},
    {L"vector", [](Canvas& c) {
         arrowTo(c, {5, 26}, {27, 6});
         dots(c, {{5, 26}});
     }},
    {L"vector_sum", [](Canvas& c) {
         arrowTo(c, {4, 27}, {19, 27}, 1.5);
         arrowTo(c, {4, 27}, {13, 9}, 1.5);
         dashed(c, {19, 27}, {28, 9});
         dashed(c, {13, 9}, {28, 9});
         arrowTo(c, {4, 27}, {28, 9}, 2.5);
     }},
    {L"visible_cut", [](Canvas& c) {
         cube(c, 3, 11, 16, 8);
         shade(c, {{3, 19}, {19, 11}, {27, 3}, {27, 9}, {19, 21}, {3, 27}});
         c.stroke(1, 24, 31, 7, kLineWidth);
         arrowTo(c, {22, 24}, {30, 30}, 1.5);
     }},
    {L"volume", [](Canvas& c) {
         cube(c, 4, 12, 16, 8);
         shade(c, {{4, 12}, {20, 12}, {20, 28}, {4, 28}});
     }},
};

// A tool's picture under its name, or one with a parameter; false for a name it does not know.
bool drawToolPicture(Canvas& c, std::wstring_view shape)
{
    for (const ToolPicture& picture : kToolPictures)
        if (picture.name == shape) {
            picture.paint(c);
            return true;
        }
    return drawParameterised(c, shape);
}

// Arrows from a centre to its four sides, reach units long.
void drawFourArrows(Canvas& canvas, double x, double y, double reach)
{
    const double head = reach / 3;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const double tipX = x + dx * reach, tipY = y + dy * reach;
        canvas.stroke(x, y, tipX, tipY, kLineWidth);
        path(canvas, {{tipX - dx * head + dy * head, tipY - dy * head + dx * head}, {tipX, tipY},
                      {tipX - dx * head - dy * head, tipY - dy * head - dx * head}});
    }
}

bool draw(Canvas& canvas, std::wstring_view shape)
{
    if (drawToolPicture(canvas, shape))
        return true;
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
    } else if (shape == L"drag") {
        // The arrow with a cross of four arrows below it: what is under it moves.
        path(canvas, {{2, 2}, {2, 22}, {8, 17}, {12, 26}, {15, 25}, {11, 16}, {18, 16}}, true);
        drawFourArrows(canvas, 24, 24, 7);
    } else if (shape == L"crystal_ball") {
        // A ball with its equator and a meridian.
        ellipse(canvas, 16, 16, 13, 13);
        ellipse(canvas, 16, 16, 13, 4);
        ellipse(canvas, 16, 16, 4, 13);
    } else if (shape == L"pen") {
        // A pen whose tip, at the bottom left, is the hot spot.
        path(canvas, {{5, 23}, {3, 29}, {9, 27}, {28, 8}, {24, 4}}, true);
    } else if (shape == L"panning") {
        drawFourArrows(canvas, 16, 16, 13);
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

// A picture under the key, member of parent, painted on a transparent square of the side by
// paint, which answers whether it could.
template <class Paint>
bool addBitmap(sDETreeRep* parent, const std::wstring& key, int side, Paint&& paint)
{
    sDEObject* picture = parent ? DECreateObject(de::id::bitmap, nullptr, nullptr) : nullptr;
    if (!picture)
        return false;
    DEAssignSpecificID(picture, DEGetStringIndex(key.c_str(), 1));
    DEBitmapData data{side, side, 0, 0, nullptr};
    sDETreeRep* tree = nullptr;
    if (DEProcessMessage(picture, de::id::allocate_bitmap_data, &data) == 1 && paint(data.pixels, side))
        tree = DESerializeObject(picture);
    DEDestroyObject(picture);
    if (tree)
        DEInsertTreeRepChild(parent, tree);
    return tree != nullptr;
}

bool addPicture(sDETreeRep* root, const Entry& e, int size = kPictureSize)
{
    return addBitmap(elementOf(root, e.first), e.second, size, [&e](unsigned char* pixels, int side) {
        Canvas canvas{pixels, side};
        return draw(canvas, e.third);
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
        return draw(rim, e.second) && draw(ink, e.second);
    });
    if (!drawn)
        return false;
    std::string spots;
    for (const auto& [axis, value] : {std::pair{"x", e.numbers[1]}, {"y", e.numbers[2]}})
        spots += "<real><object_id>" + narrow(name) + "_hotspot_" + axis + "</object_id><value>"
                 + std::to_string(int(value)) + "</value></real>";
    const std::wstring xml = widen(spots);
    return addXml(root, Entry{Kind::xml, xml.c_str(), nullptr});
}

// The entries of the named file of the table.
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
            ok = addXml(members, *other);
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
            DEInsertTreeRepChild(holder, DECreateTreeRep(DEGetStringIndex(L"object_id", 1), other->first));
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

// pictureSize: the side of the file's own pictures.
bool added(sDETreeRep* root, const Entry& e, int pictureSize)
{
    switch (e.kind) {
    case Kind::xml:
        return addXml(root, e);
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

// The views a document can insert. Each TIVRA_VIEW entry gives a view template of the application,
// its kind's lens with the free lens that zooms it, the crystal ball that turns it, and its
// pictures for the view selection dialog; TIVRA_VIEW_ITEMS gives a document the menu items that
// insert them.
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
           // The zoom of a drag with Shift and Option, at the scale 1.
           "<free_lens><scale>1.000</scale><object_attributes><out_lens>" + kind + "_lens</out_lens>"
           "</object_attributes></free_lens>"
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
            return true;
        };
    };
    constexpr int kSide = 16;
    return addBitmap(root, L"btn_view_on_bitmap", kSide, filled(0x9C, 0xC4, 0xF0))
           && addBitmap(root, L"btn_view_off_bitmap", kSide, filled(0xF0, 0xF0, 0xF0));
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
            return true;
        };
    };
    constexpr std::array<unsigned char, 4> kClear{0, 0, 0, 0};
    return addBitmap(root, L"btn_on_bitmap", kPictureSize, framed({0x9C, 0xC4, 0xF0, 0xFF}, {0x4A, 0x7C, 0xB8, 0xFF}))
           && addBitmap(root, L"btn_off_bitmap", kPictureSize, framed(kClear, kClear))
           && addBitmap(root, L"btn_on_inactive_bitmap", kPictureSize,
                            framed({0xD4, 0xD4, 0xD4, 0xFF}, {0x9A, 0x9A, 0x9A, 0xFF}))
           && addBitmap(root, L"btn_dimmed_bitmap", kPictureSize, framed({0xFF, 0xFF, 0xFF, 0x80}, kClear));
}

// The view's pictures, members of the file's root.
bool addViewPictures(sDETreeRep* root, const Entry& e)
{
    for (const auto& [suffix, side] : kViewPictureSizes) {
        const std::wstring key = std::wstring(e.first) + L"_view_menu" + suffix + L"_bitmap";
        auto paint = [&](unsigned char* pixels, int size) {
            Canvas canvas{pixels, size};
            drawCube(canvas, e);
            return true;
        };
        if (!addBitmap(root, key, side, paint))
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

std::vector<sDEObject*> membersOf(sDEObject* owner, int classId)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(owner, classId, &stream);
    return members;
}

// The prompt of an object asked for a step with nothing picked: a construction names its own
// class, anything that takes no step leaves 0. The ray points down, so that a point in space
// would be made where it meets the ground.
int promptWithNothingPicked(sDEObject* object)
{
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
    const int answer = DEProcessMessage(object, de::id::process_constructor_input, &pci);
    // What the step made belongs to the scratch owner and goes with it.
    DEDestroyObject(scratch);
    return answer >= 1 ? pci.prompt : 0;
}

// The class keys of the tools' constructions that, asked with nothing picked, prompt with their own
// class id: the tooltip over empty space looks that key up among the application's strings.
std::vector<std::wstring> promptedClassKeys(sDEObject* application)
{
    std::set<std::wstring> keys;
    for (sDEObject* tool : membersOf(application, DEGetStringIndex(L"construction_tool", 0)))
        for (sDEObject* prototype : membersOf(tool, 0))
            if (promptWithNothingPicked(prototype) == DEGetClass(prototype))
                keys.insert(DEGetString(DEGetClass(prototype)));
    return {keys.begin(), keys.end()};
}

void ignoreConsoleMark(void*, int) {}
void ignoreConsoleText(void*, const wchar_t*, int) {}

// The registered classes that a user makes by picks: an object of the class, asked for a step
// with nothing picked, prompts with its own class. Every class id is a key bound before the names
// made from now on. Called before the toolkit's module is loaded, whose classes need the toolkit
// running; an object made without the creation data its class needs says so on the console,
// which the scan keeps quiet, as it only asks what the object prompts with.
std::vector<int> classesMadeByPicks()
{
    sDEConsole console{};
    DEGetConsole(&console);
    const sDEConsole quiet{ignoreConsoleMark, ignoreConsoleText, nullptr};
    DESetConsole(&quiet);
    const int end = DEGetStringIndex(L"generate_application_data_names_end", 1);
    std::vector<int> found;
    for (int id = 1; id < end; ++id) {
        if (!DEGetClassMessageProc(id) || DEIsClassA(id, de::id::object) <= 0)
            continue;
        sDEObject* scratch = DECreateObject(gSettingsClass, nullptr, nullptr);
        if (sDEObject* object = DECreateObject(id, scratch, nullptr); object && promptWithNothingPicked(object) == id)
            found.push_back(id);
        DEDestroyObject(scratch);
    }
    DESetConsole(&console);
    return found;
}

// The tools of the full toolbar, through its toolsets, each once.
std::vector<sDEObject*> toolbarTools(sDEObject* application)
{
    std::vector<sDEObject*> tools;
    sDEObject* toolbar = DEGetMemberByID(application, DEGetStringIndex(L"full_toolbar", 0));
    const int toolsets = DEGetStringIndex(L"toolsets", 0);
    const int toolsOf = DEGetStringIndex(L"tools", 0);
    for (int i = 0; toolbar && i < DEGetAttributeSize(toolbar, toolsets); ++i) {
        sDEObject* toolset = DEDereference(DEGetAttributeElement(toolbar, toolsets, i));
        for (int k = 0; toolset && k < DEGetAttributeSize(toolset, toolsOf); ++k)
            if (sDEObject* tool = DEDereference(DEGetAttributeElement(toolset, toolsOf, k));
                tool && std::find(tools.begin(), tools.end(), tool) == tools.end())
                tools.push_back(tool);
    }
    return tools;
}

std::string keyOf(sDEObject* object)
{
    const wchar_t* key = DEGetString(DEGetID(object));
    return key ? narrow(key) : "(a tool without an id)";
}

sDEObject* toolMember(sDEObject* tool, const wchar_t* suffix)
{
    const wchar_t* key = DEGetString(DEGetID(tool));
    const int id = key ? DEGetStringIndex((std::wstring(key) + suffix).c_str(), 0) : 0;
    return id ? DEGetMemberByID(tool, id) : nullptr;
}

// The picture's size and pixels, or nothing for an object that holds no picture.
std::vector<unsigned char> pixelsOf(sDEObject* picture)
{
    DEBitmapData data{};
    if (DEIsA(picture, de::id::bitmap) <= 0 || DEProcessMessage(picture, de::id::get_bitmap_data, &data) < 1 || !data.pixels
        || data.width <= 0 || data.height <= 0)
        return {};
    std::vector<unsigned char> bytes{static_cast<unsigned char>(data.width), static_cast<unsigned char>(data.height)};
    bytes.insert(bytes.end(), data.pixels, data.pixels + std::size_t(data.width) * std::size_t(data.height) * 4);
    return bytes;
}

// What a user reaches on the full toolbar: every class made by picks is a member of one of its
// tools, and every tool has a help text and a picture that no other tool of the bar shares.
int checkToolbar(sDEObject* application, const std::vector<int>& madeByPicks)
{
    int problems = 0;
    const std::vector<sDEObject*> tools = toolbarTools(application);
    std::set<int> onTools;
    std::map<std::vector<unsigned char>, sDEObject*> pictures;
    for (sDEObject* tool : tools) {
        for (sDEObject* member : membersOf(tool, 0))
            onTools.insert(DEGetClass(member));
        std::wstring help;
        if (!de::appendStringValue(toolMember(tool, L"_help_string"), help) || help.empty()) {
            std::printf("tool without a help text: %s\n", keyOf(tool).c_str());
            ++problems;
        }
        const std::vector<unsigned char> picture = pixelsOf(toolMember(tool, L"_bitmap"));
        if (picture.empty()) {
            std::printf("tool without a picture: %s\n", keyOf(tool).c_str());
            ++problems;
        } else if (auto [other, added] = pictures.try_emplace(picture, tool); !added) {
            std::printf("tools with one picture: %s and %s\n", keyOf(other->second).c_str(), keyOf(tool).c_str());
            ++problems;
        }
    }
    for (int id : madeByPicks)
        if (!onTools.count(id)) {
            std::printf("class on no tool of the toolbar: %s\n", narrow(DEGetString(id)).c_str());
            ++problems;
        }
    return problems;
}

// The text of a key, looked up from the application; a tool's help text is a member of the tool
// named by the key, where the tool help pane looks it up.
bool appendText(sDEObject* application, const std::wstring& key, std::wstring& text)
{
    constexpr std::wstring_view help = L"_help_string";
    if (key.size() > help.size() && key.ends_with(help))
        if (sDEObject* tool = DEGetMemberByID(application, DEGetStringIndex(key.substr(0, key.size() - help.size()).c_str(), 0)))
            return de::appendStringValue(tool, key.c_str(), text);
    return de::appendStringValue(application, key.c_str(), text);
}

// The colour cursors without a picture and a hot spot inside it among the application's members.
int countMissingCursors(sDEObject* application)
{
    auto member = [application](const std::wstring& key) {
        const int id = DEGetStringIndex(key.c_str(), 0);
        return id != 0 ? DEGetMemberByID(application, id) : nullptr;
    };
    int missing = 0;
    for (const wchar_t* name : kColorCursors) {
        const std::wstring base = name;
        sDEObject* picture = member(base + L"_bitmap");
        DEBitmapData data{};
        const bool drawn = picture && DEIsA(picture, de::id::bitmap) > 0
                           && DEProcessMessage(picture, de::id::get_bitmap_data, &data) >= 0 && data.width > 0
                           && data.height > 0;
        bool spotInside = drawn;
        for (const auto& [suffix, side] : {std::pair{L"_hotspot_x", data.width}, {L"_hotspot_y", data.height}}) {
            sDEObject* spot = member(base + suffix);
            int value = -1;
            spotInside = spotInside && spot && DEProcessMessage(spot, de::id::get_int_value, &value) >= 0 && value >= 0
                         && value < side;
        }
        if (!spotInside) {
            std::printf("cursor without a picture and a hot spot in it: %s\n", narrow(name).c_str());
            ++missing;
        }
    }
    return missing;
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
                out[i] = out[i + 1] = ' ';
                ++i;
                state = State::code;
            }
            break;
        }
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
    static const std::regex literal(R"re("([A-Za-z0-9_/]+)")re");
    SourceLiterals found;
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const fs::path& path = entry->path();
            if (!entry->is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h" && path.extension() != ".def"))
                continue;
            std::ifstream in(path);
            const std::string text = withoutComments(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            for (std::sregex_iterator match(text.begin(), text.end(), literal), last; match != last; ++match) {
                const std::string word = (*match)[1].str();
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

// looked-up-keys.def against the sources, both ways: every text key a source names (a word that
// ends in "_string") is listed, and every listed key is named by a source or composed by one with
// an ending it names. A key is listed once.
int checkLookedUpKeys(const std::vector<fs::path>& folders)
{
    int problems = 0;
    const SourceLiterals sources = literalsIn(folders, problems);
    std::set<std::string> listed;
    for (const LookedUp& entry : kLookedUp) {
        const std::string key = narrow(entry.key);
        if (!listed.insert(key).second) {
            std::printf("listed twice: %s\n", key.c_str());
            ++problems;
        }
        const bool composed = std::ranges::any_of(sources.endings, [&](const std::string& e) { return key.ends_with(e); });
        if (!sources.words.contains(key) && !composed) {
            std::printf("listed but looked up nowhere: %s\n", key.c_str());
            ++problems;
        }
    }
    for (const std::string& word : sources.words)
        if (word.ends_with("_string") && std::islower(static_cast<unsigned char>(word[0])) && !listed.contains(word)) {
            std::printf("looked up but not listed: %s\n", word.c_str());
            ++problems;
        }
    if (problems == 0)
        std::printf("%zu looked-up keys are listed, each looked up\n", listed.size());
    return problems;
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
// application completely, templates make a document; every colour cursor has its picture; then
// every key looked up has a text, the prompts of the tools' constructions among them, except the
// keys listed with a reason, which have none; and every menu command of the sources is in a menu.
int check(const fs::path& folder, std::vector<std::wstring> keys, const std::vector<int>& madeByPicks,
          const std::vector<fs::path>& commandSources, const std::vector<fs::path>& lookUpFolders)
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
    problems += countMissingCursors(application);
    std::vector<std::wstring> listed;
    for (const LookedUp& entry : kLookedUp) {
        std::wstring text;
        if (entry.withoutTextBecause.empty()) {
            listed.emplace_back(entry.key);
        } else if (appendText(application, entry.key, text) && !text.empty()) {
            std::printf("listed without a text, but it has one: %s\n", narrow(entry.key).c_str());
            ++problems;
        }
    }
    keys.insert(keys.begin(), listed.begin(), listed.end());
    const std::vector<std::wstring> prompted = promptedClassKeys(application);
    keys.insert(keys.end(), prompted.begin(), prompted.end());
    for (const std::wstring& key : keys) {
        std::wstring text;
        if (!appendText(application, key, text) || text.empty()) {
            std::printf("key without a text: %s\n", narrow(key).c_str());
            ++problems;
        }
    }
    problems += checkToolbar(application, madeByPicks);
    if (!commandSources.empty())
        problems += checkMenuCommands(application, documents, commandSources);
    if (!lookUpFolders.empty())
        problems += checkLookedUpKeys(lookUpFolders);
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
                     "usage: %s APPLICATION_DIRECTORY\n       %s --check APPLICATION_DIRECTORY [KEY | --commands SOURCE | --looked-up-in FOLDER]...\n",
                     argv[0], argv[0]);
        return 2;
    }
    // Writing needs only the engine; checking reads the files with the modules' own classes, as
    // the application does.
    const std::string library = checking ? (fs::path(argv[2]) / "lib").string() : std::string();
    std::vector<int> madeByPicks;
    const bool started = DEInitialize(L"h64", library.c_str()) >= 0
                         && (checking ? loadModules(library, {L"geometry3", L"interface"})
                                            && (madeByPicks = classesMadeByPicks(), loadModules(library, {L"interface-qt"}))
                                      : registerDataClasses());
    if (!started) {
        std::fprintf(stderr, "the engine does not start\n");
        return 1;
    }
    int result = 0;
    if (checking) {
        std::vector<std::wstring> keys;
        std::vector<fs::path> commandSources;
        std::vector<fs::path> lookUpFolders;
        for (int i = 3; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--commands" && i + 1 < argc)
                commandSources.emplace_back(argv[++i]);
            else if (std::string_view(argv[i]) == "--looked-up-in" && i + 1 < argc)
                lookUpFolders.emplace_back(argv[++i]);
            else
                keys.push_back(widen(argv[i]));
        }
        result = check(argv[2], keys, madeByPicks, commandSources, lookUpFolders);
    } else {
        result = generate(argv[1]);
    }
    DETerminate();
    return result;
}
