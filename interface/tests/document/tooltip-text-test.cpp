/*
 * Checks composeTooltipText row by row: numbered placeholders turn into object references, ${x}
 * turns into the detail text, and the two flags put an ellipsis after or before the result.
 * Numbered placeholders inside the detail are replaced as well, while an unclosed one stays as
 * plain text.
 */
#include "document/tooltip-text.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

// The result is compared as a whole string, so attribute order, spacing and the missing quotes are
// part of what is checked.
std::wstring ref(int index, const std::wstring& facet)
{
    return L"<t3object index=" + std::to_wstring(index) + L" facet=" + facet + L"></t3object>";
}

TEST(TooltipTextTest, PlaceholdersBecomeLiveReferencesOrTheDetail)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* detail;
        // The first value is the object count. In these rows a_new replaces the only for the last
        // index, with the flag true and a third value of 1: {2, true, 1} gives the for index 0 and
        // a_new for index 1.
        TooltipObjects objects;
        bool moreAfter, moreBefore;
        std::wstring expected;
    };
    // Expected indexes follow a signed remainder by the count, which negative numbers have added
    // first: with two objects, 2 gives 0, -1 gives 1 and -3 gives -1. With no objects, 3 gives 0.
    const Case cases[] = {
        {L"${0} ${1:on}", L"", {2, true, 1}, false, false,
         ref(0, L"the_type_label") + L" " + ref(1, L"a_new_on_type_label")},
        {L"${0} ${1:on}", L"", {2, true, 22}, false, false, ref(0, L"the_type_label") + L" " + ref(1, L"the_on_type_label")},
        {L"${1}", L"", {2, true, 4}, false, false, ref(1, L"the_type_label")},
        {L"${1}", L"", {2, false, 1}, false, false, ref(1, L"the_type_label")},
        {L"${-1}", L"", {2, false, 1}, false, false, ref(1, L"the_type_label")},
        {L"${-3}", L"", {2, false, 1}, false, false, ref(-1, L"the_type_label")},
        {L"${2}", L"", {2, false, 1}, false, false, ref(0, L"the_type_label")},
        {L"${3}", L"", {0, true, 1}, false, false, ref(0, L"the_type_label")},
        {L"${0:a:end}", L"", {1, false, 1}, false, false, ref(0, L"the_end_type_label")},
        {L"see ${x}.", L"the detail", {2, false, 1}, false, false, L"see the detail."},
        {L"${x}", L"the detail", {0, false, 1}, false, false, L"the detail"},
        {L"${x}", L"of ${0}", {1, true, 1}, false, false, L"of " + ref(0, L"a_new_type_label")},
        {L"no placeholders", L"", {2, false, 1}, false, false, L"no placeholders"},
        {L"a ${0", L"", {2, false, 1}, false, false, L"a ${0"},
        {L"${0} a ${1", L"", {2, false, 1}, false, false, ref(0, L"the_type_label") + L" a ${1"},
        {L"tip", L"", {0, false, 1}, true, false, L"tip&hellip;"},
        {L"tip", L"", {0, false, 1}, false, true, L"&hellip;tip"},
        {L"", L"", {0, false, 1}, false, false, L""},
        // A number beyond the long's range saturates; adding the count must not overflow.
        {L"${99999999999999999999}", L"", {2, false, 1}, false, false, ref(1, L"the_type_label")},
        {L"${-99999999999999999999}", L"", {2, false, 1}, false, false, ref(0, L"the_type_label")},
        // A detail that names the detail goes in once; the ${x} it brings stays as it is.
        {L"[${x}]", L"${x}", {2, false, 1}, false, false, L"[${x}]"},
    };
    // A failed row does not stop the loop; its text is added to the message to help find it.
    for (const Case& c : cases)
        EXPECT_EQ(composeTooltipText(c.text, c.detail, c.objects, c.moreAfter, c.moreBefore), c.expected)
            << std::wstring(c.text);
}

} // namespace
} // namespace ui
