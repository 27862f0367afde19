// The rich text of a tooltip from a prompt template: each "${n}" or "${n:role}" becomes a live
// reference to object n of the tooltip's objects (counted from the end when negative), "${x}"
// becomes the detail text, and an ellipsis may go before or after.
#ifndef KX3DE_INTERFACE_TOOLTIP_TEXT_H
#define KX3DE_INTERFACE_TOOLTIP_TEXT_H

#include <string>

namespace ui {

struct TooltipObjects {
    int count = 0;
    // The last object is a new one about to be made for a picked element of kind pickKind.
    bool lastIsNew = false;
    int pickKind = 0;
};

std::wstring composeTooltipText(std::wstring text, const std::wstring& detail, const TooltipObjects& objects,
                                bool moreAfter, bool moreBefore);

} // namespace ui

#endif
