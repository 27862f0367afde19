// The trace size items of the document's menus, smallest first: each item's key with the integer
// setting that holds its size.
#ifndef KX3DE_INTERFACE_TRACE_SIZE_ITEMS_H
#define KX3DE_INTERFACE_TRACE_SIZE_ITEMS_H

namespace ui {

struct TraceSizeItem {
    const wchar_t* key;
    const wchar_t* setting;
};

inline constexpr TraceSizeItem kTraceSizeItems[] = {
    {L"trace_size_smallest_menu", L"app_settings/trace_size_smallest"},
    {L"trace_size_small_menu", L"app_settings/trace_size_small"},
    {L"trace_size_normal_menu", L"app_settings/trace_size_normal"},
    {L"trace_size_big_menu", L"app_settings/trace_size_big"},
    {L"trace_size_biggest_menu", L"app_settings/trace_size_biggest"},
};

} // namespace ui

#endif
