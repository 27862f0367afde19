#include "document/tooltip-text.h"

#include <algorithm>
#include <cwchar>

namespace ui {

namespace {

// Picked elements whose object is never new to the user: the last reference keeps "the".
constexpr int kKnownPickKinds[] = {4, 5, 13, 22};

// (n + count) remainder count, the remainder taking the dividend's sign, without forming n + count
// (n saturates at the long's bounds when the template holds a huge number).
int objectIndex(long n, int count)
{
    if (count <= 0)
        return 0;
    long r = n % count;
    if (r < 0)
        r += count;
    const bool sumNegative = n < -static_cast<long>(count);
    if (sumNegative && r != 0)
        r -= count;
    return static_cast<int>(r);
}

std::wstring liveReference(const std::wstring& name, const TooltipObjects& objects)
{
    const long n = std::wcstol(name.c_str(), nullptr, 10);
    const int index = objectIndex(n, objects.count);
    const bool known = std::find(std::begin(kKnownPickKinds), std::end(kKnownPickKinds), objects.pickKind) !=
                       std::end(kKnownPickKinds);
    std::wstring facet = index == objects.count - 1 && objects.lastIsNew && !known ? L"a_new" : L"the";
    if (auto colon = name.rfind(L':'); colon != std::wstring::npos)
        facet += L"_" + name.substr(colon + 1);
    facet += L"_type_label";
    return L"<t3object index=" + std::to_wstring(index) + L" facet=" + facet + L"></t3object>";
}

} // namespace

std::wstring composeTooltipText(std::wstring text, const std::wstring& detail, const TooltipObjects& objects,
                                bool moreAfter, bool moreBefore)
{
    // Every replacement writes no "${" before where it was found except the detail text, whose
    // numbered placeholders are resolved too; the detail goes in once only, since a detail
    // holding "${x}" would otherwise be inserted forever. Later "${x}" stay as they are.
    bool detailDone = false;
    for (std::size_t from = 0;;) {
        const std::size_t p = text.find(L"${", from);
        if (p == std::wstring::npos)
            break;
        const std::size_t e = text.find(L'}', p);
        if (e == std::wstring::npos)
            break;
        const std::wstring name = text.substr(p + 2, e - p - 2);
        if (name == L"x") {
            if (detailDone) {
                from = e + 1;
                continue;
            }
            detailDone = true;
            text.replace(p, e - p + 1, detail);
        } else {
            text.replace(p, e - p + 1, liveReference(name, objects));
        }
        from = p;
    }
    if (moreAfter)
        text += L"&hellip;";
    if (moreBefore)
        text.insert(0, L"&hellip;");
    return text;
}

} // namespace ui
