#include "view-templates.h"

#include "data-text.h"
#include "data-tree.h"
#include "picture-canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace host::data {

namespace {

constexpr double kDegrees = kPi / 180;
// The holder of the view templates. The application leaves its own members out of what it
// writes; their members are written, so that a document can take a copy of a view.
constexpr const char* kViewTemplates = "view_templates";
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
    auto at = [label](int k) { return std::string("#").append(std::to_string(label + k)); };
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
    for (const Entry& e : dataEntries())
        if (e.kind == Kind::view) {
            const std::string kind = narrow(e.first);
            items += "<menu><object_id>" + kind + "_view_menu</object_id><reference><object_id>" + kind
                     + "_view</object_id><object_attributes><reference_target>../../" + kViewTemplates + "/" + kind
                     + "_view</reference_target></object_attributes></reference></menu>";
        }
    return addXml(root, items);
}

} // namespace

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
        ok = addXml(root, "<object><object_id>" + std::string(kViewTemplates) + "</object_id>" + templates + "</object>")
             && addViewButtonBackgrounds(root) && addToolButtonBackgrounds(root);
    }
    if (!ok)
        std::fprintf(stderr, "cannot add the views\n");
    return ok;
}

} // namespace host::data
