// The style items of the document's menus, in the order their commands and previews test them:
// colour items by key, choice menus by the suffix of their items. Border items write the curve
// fields of the style record.
#ifndef KX3DE_INTERFACE_STYLE_ITEMS_H
#define KX3DE_INTERFACE_STYLE_ITEMS_H

#include "de/de-records.h"
#include "menus/menu-utils.h"

#include <optional>

namespace ui {

struct StyleItem {
    bool colour;
    const wchar_t* keyOrSuffix;
    sDEObject* DEGraphicAttributesInfo::* field;
};

inline constexpr StyleItem kStyleItems[] = {
    {true, L"style_point_color_menu", &DEGraphicAttributesInfo::pointColor},
    {false, L"_point_style", &DEGraphicAttributesInfo::pointStyle},
    {false, L"_point_size", &DEGraphicAttributesInfo::pointSize},
    {true, L"style_curve_color_menu", &DEGraphicAttributesInfo::curveColor},
    {false, L"_curve_style", &DEGraphicAttributesInfo::curveStyle},
    {false, L"_curve_radius", &DEGraphicAttributesInfo::curveRadius},
    {true, L"style_border_color_menu", &DEGraphicAttributesInfo::curveColor},
    {false, L"_border_style", &DEGraphicAttributesInfo::curveStyle},
    {false, L"_border_radius", &DEGraphicAttributesInfo::curveRadius},
    {true, L"style_surface_color_menu", &DEGraphicAttributesInfo::surfaceColor},
    {false, L"_surface_style", &DEGraphicAttributesInfo::surfaceStyle},
    {false, L"_surface_thickness", &DEGraphicAttributesInfo::surfaceThickness},
    {true, L"style_label_color_menu", &DEGraphicAttributesInfo::labelColor},
};

// The style record that the activated item picks, with only its own field set; nothing when the
// item is none of the style items.
inline std::optional<DEGraphicAttributesInfo> styleRecord(const DEMenuActivated* info)
{
    for (const StyleItem& item : kStyleItems) {
        sDEObject* picked = nullptr;
        const bool matches = item.colour ? menuResultColorMenu(info, item.keyOrSuffix, &picked)
                                         : menuResultChoiceMenu(info, item.keyOrSuffix, &picked);
        if (matches) {
            DEGraphicAttributesInfo record{};
            record.*item.field = picked;
            return record;
        }
    }
    return std::nullopt;
}

} // namespace ui

#endif
