// The feedback a document draws itself: the tooltip next to the pointer, the pulse of the objects
// just created (document set 4) and the free-point highlight that fills that set on request.
#include "document/document.h"
#include "document/tooltip-text.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui {

namespace {

constexpr int definedBit = 1;
constexpr int lockedBit = 64;
constexpr int keptObjectBit = 512;
// The length of the whole pulse: the sizes grow for the first 0.2 s and shrink back for the next
// 0.2 s.
constexpr double kPulseSeconds = 0.4;
constexpr int kTooltipWidth = 300;

// The rich text shown by the document's tooltip view; null when the document has none.
sDEObject* tooltipText(sDEObject* document)
{
    sDEObject* view = DEGetMemberByID(document, DEGetStringIndex(L"tooltip_view", 0));
    return view ? DEGetAttributeElement(view, id::in_text, 0) : nullptr;
}

// The text of the string whose id is the key's: the document's own first, then its owners'. The
// wording of prompts lives with the application's strings, so a document alone never holds it.
std::wstring stringMember(sDEObject* document, int id)
{
    std::wstring text;
    // An id of 0 starts the loop with no owner and gives an empty text. The walk stops at the
    // nearest owner whose string can be read.
    for (sDEObject* owner = id ? document : nullptr; owner; owner = DEGetOwner(owner))
        if (de::appendStringValue(DEGetMemberByID(owner, id), text))
            break;
    return text;
}

// The attributes through which a drawn object shows the pulse.
std::vector<int> pulseAttributes(sDEObject* object)
{
    // The order of each list matters, as hiliteCreated pairs it with consecutive reals. Text has
    // to be tested first here as it is there: three attributes starting from real 3 would run past
    // the array. Objects of other classes get an empty list and show no pulse.
    if (isA(object, de::id::text))
        return {de::id::engine_attribute_2005};
    if (isA(object, de::id::geometric_object))
        return {de::id::engine_attribute_2005, de::id::engine_attribute_2004, de::id::engine_attribute_2006};
    return {};
}

} // namespace

void Document::setTooltip(int promptId, int detailId, int count, sDEObject** objects, int x, int y, bool leftOfPoint,
                          bool abovePoint, bool lastIsNew, int pickKind, bool moreAfter, bool moreBefore)
{
    sDEObject* view = DEGetMemberByID(mDocument, DEGetStringIndex(L"tooltip_view", 0));
    sDEObject* text = tooltipText(mDocument);
    // A text is found only through the view, so past this test the view is known to exist too.
    if (!text)
        return;
    const std::wstring markup = composeTooltipText(stringMember(mDocument, promptId), stringMember(mDocument, detailId),
                                                   TooltipObjects{count, lastIsNew, pickKind}, moreAfter, moreBefore);
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(text, de::id::get_text_handle, &handle) != 1)
        return;
    // Without objects the attribute is emptied, so that those of the previous prompt do not stay
    // attached to the new wording.
    if (count >= 1 && objects)
        DESetAttribute(text, de::id::in_objects, count, objects);
    else
        DEClearAttribute(text, de::id::in_objects);
    if (UI_FAILS(TKTextParse(handle, markup.c_str()) >= 0, "status>=0"))
        return;
    // With empty markup these zeros are sent as they are, which shrinks the view to no size.
    DEViewValues values{};
    if (!markup.empty()) {
        DETViewInfo info{};
        DEProcessMessage(view, id::get_tview_info, &info);
        // This small device is never shown. It only lends the view's font to the measurement and
        // is destroyed right after.
        sTKRenderDevice* device = TKCreateBitmapDevice(32, 32, nullptr);
        if (!device)
            return;
        TKSetFont(device, &info.font, 1.0);
        int width = kTooltipWidth, height = 0;
        TKGetTextBoundingRect(handle, device, &width, &height);
        TKDestroyDevice(device);
        // The current values are read first so that only the rectangle changes and the view's
        // other settings survive.
        DEProcessMessage(view, id::get_view_values, &values);
        // With the pointer at (500, 300) and a text of 120 by 40, left and above give (380, 260),
        // so the box's far corner meets the pointer.
        values.x = leftOfPoint ? x - width : x;
        values.y = abovePoint ? y - height : y;
        values.width = width;
        values.height = height;
    }
    DEProcessMessage(view, id::set_view_values, &values);
}

void Document::clearTooltip()
{
    sDEObject* view = DEGetMemberByID(mDocument, DEGetStringIndex(L"tooltip_view", 0));
    sDEObject* text = tooltipText(mDocument);
    if (!text)
        return;
    DEClearAttribute(text, de::id::in_objects);
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(text, de::id::get_text_handle, &handle) == 1) {
        // As for an empty prompt, zeroed values leave the view without size.
        DEViewValues values{};
        DEProcessMessage(view, id::set_view_values, &values);
    }
}

// Each call draws one step of the pulse, computed from the clock, so the rate of calls affects
// smoothness and not the length. A negative start time means that no pulse is running.
void Document::hiliteCreated()
{
    auto& created = mDocumentSets[createdSet];
    if (created.empty()) {
        // Without this reset, objects created later would be measured against an old start and
        // their pulse would end at once.
        mHiliteStartTime = -1.0;
        return;
    }
    // The four reals are made on the first pulse and reused afterwards. The kept bit makes
    // deleteSelection pass over them.
    if (!mHiliteReals[0]) {
        for (sDEObject*& real : mHiliteReals) {
            real = DECreateObject(de::id::real, mDocument, nullptr);
            DESetObjectStateBits(real, keptObjectBit, keptObjectBit);
        }
    }
    const double now = DEGetTimeInMS() / 1000.0;
    double x0 = 0.0;
    bool ends = false;
    if (mHiliteStartTime < 0.0) {
        mHiliteStartTime = now;
    } else {
        const double e = now - mHiliteStartTime;
        // Written as a negation so that a clock that stood still or went back also ends the pulse,
        // which keeps the phase below from going negative.
        ends = !(e > 0.0) || e > kPulseSeconds;
        x0 = 2.0 * e;
    }
    // The objects may have gone from the set by the time the pulse ends; copy before changing them.
    const std::vector<sDEObject*> members(created.begin(), created.end());
    if (ends) {
        for (sDEObject* object : members)
            for (int attribute : pulseAttributes(object))
                DEClearAttribute(object, attribute);
        clearDocumentSet(createdSet);
        mHiliteStartTime = -1.0;
        return;
    }
    // The phase runs from 0 to 2 and is folded back at 1: 0.1 s gives 0.5, 0.2 s gives the peak of
    // 1, and 0.3 s gives 1.5, folded to 0.5.
    double x = x0 / kPulseSeconds;
    if (x > 1.0)
        x = 2.0 - x;
    static_cast<void>(UI_FAILS(x >= 0.0 && x <= 1.0, "(x>=0) && (x<=1)"));
    const double f = 1.0 + x;
    // At the peak the first three sizes double, to 0.2, 0.1 and 0.04, while the text factor only
    // reaches 1.25.
    double sizes[4] = {0.1 * f, 0.05 * f, 0.02 * f, 1.0 + 0.25 * x};
    // All pulsing objects share these reals, so setting four values resizes the whole set in step.
    for (int i = 0; i < 4; ++i) {
        DEProcessMessage(mHiliteReals[i], de::id::engine_message_2146, &sizes[i]);
        if (i < 3)
            DESetObjectStateBits(mHiliteReals[i], definedBit, definedBit);
    }
    for (sDEObject* object : members) {
        const std::vector<int> attributes = pulseAttributes(object);
        // A text grows by real 3; the other drawn objects take reals 0, 1 and 2 in order.
        const int first = isA(object, de::id::text) ? 3 : 0;
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            DEClearAttribute(object, attributes[i]);
            DESetAttribute(object, attributes[i], 1, &mHiliteReals[first + i]);
        }
    }
}

bool Document::hiliteFreePoints()
{
    if (!mDocument)
        return false;
    bool any = false;
    for (sDEObject* point : membersOfClass(mDocument, geometry::point3)) {
        sDEObject* relation = DEGetControllingRelation(point);
        if (!relation || DECheckObjectStateBits(point, lockedBit, lockedBit))
            continue;
        const int kind = DEGetClass(relation);
        // The range test relies on the ids of the free-point relations being consecutive between
        // these two; an unrelated class numbered among them would be taken for one.
        if (kind < geometry::free_point_in_space3 || kind > geometry::free_point_on_quadric3)
            continue;
        // Joining the created set is all that is needed for hiliteCreated to pulse the point.
        DEDocumentSetInfo info{createdSet, 1, &point, nullptr};
        DEProcessMessage(mDocument, id::insert_in_document_set, &info);
        any = true;
    }
    if (any)
        DEProcessMessage(mDocument, id::refresh_window, nullptr);
    return any;
}

// hilite_free_points, set_free_points_hilite_mode.
int Document::highlightMessage(int messageId, void* data)
{
    if (messageId == id::hilite_free_points) {
        // The mode switches itself off when no free point is left to show, and later requests
        // answer 0 until it is set again.
        if (mHiliteFreePoints)
            mHiliteFreePoints = hiliteFreePoints();
        return mHiliteFreePoints ? 1 : 0;
    }
    auto* mode = static_cast<int*>(data);
    if (UI_FAILS(mode != nullptr, "data != 0"))
        return -1;
    // This only stores the mode; the points are gathered at the next hilite_free_points.
    mHiliteFreePoints = *mode != 0;
    return 1;
}

} // namespace ui
