// The menu commands that add layout to a document: a view of a kind chosen from the view menu or
// its dialog, a page from a template, and a page that unfolds the target net.
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-records.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ui {

namespace {

constexpr int kTemplatePathCapacity = 1024;
// The net view fills its page but for a margin of this many cm on each side.
constexpr double kNetViewMargin = 1.5;

} // namespace

int Document::insertViewFromDialog()
{
    sDEObject* dialog = DECreateObject(id::view_selection_dialog, DEGetOwner(mDocument), mDocumentWindow);
    if (UI_FAILS(dialog != nullptr, "selectionDialog != 0"))
        return -1;
    const int result = DEProcessMessage(dialog, id::run_modal_dialog, nullptr);
    DEDestroyObject(dialog);
    if (UI_FAILS(result >= 0, "result >= 0"))
        return -1;
    if (result == 0)
        return 0;
    // The answer is the key of the document's item that inserts a view of the chosen kind.
    DEMenuActivated chosen{DEGetMemberByID(mDocument, result), nullptr};
    return chosen.menu ? menuActivated(&chosen) : 0;
}

int Document::insertView(sDEObject* viewTemplate)
{
    DEProcessMessage(mDocument, id::activate_tool, nullptr);
    sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page);
    if (UI_FAILS(page != nullptr, "page!=0"))
        return -1;
    sDEObject* clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    if (!clipboard)
        return 0;
    sDEObject* owner = DEGetOwner(viewTemplate);
    OwnedObjectSet set = newObjectSet();
    DEInsertObjectInSet(set.get(), viewTemplate);
    DEExtendSetToInputs(set.get(), 1, owner);
    const bool copied = copyLayoutObjectsToClipboard(owner, set.get(), clipboard);
    set.reset();
    const std::vector<sDEObject*> before = membersOfClass(mDocument, id::view);
    const bool pasted = copied && pasteLayoutFromClipboard(mDocument, page, clipboard, -1.0, -1.0);
    DEDestroyObject(clipboard);
    if (!pasted)
        return 0;
    adoptInsertedViews(page, viewTemplate, before);
    markRecoveryState(true);
    return 1;
}

// A view template of the application can neither name a document's layers nor keep its lens's
// name through the copy: the inserted view shows the page's default layer in place of the
// template's own, which goes, and its lens takes the template lens's name while no other member
// has it, so that the view selection dialog knows the kind of the view.
void Document::adoptInsertedViews(sDEObject* page, sDEObject* viewTemplate, const std::vector<sDEObject*>& oldViews)
{
    DEPageInfo info{};
    const bool pageLayers = page && DEProcessMessage(page, id::get_page_info, &info) == 1 && info.defaultLayer;
    sDEObject* templateLens = DEGetAttributeElement(viewTemplate, id::optics, 0);
    const int lensName = templateLens ? DEGetID(templateLens) : 0;
    for (sDEObject* view : membersOfClass(mDocument, id::view)) {
        if (std::find(oldViews.begin(), oldViews.end(), view) != oldViews.end())
            continue;
        if (pageLayers) {
            bool onPage = false;
            std::vector<sDEObject*> ownLayers;
            for (int i = 0; i < DEGetAttributeSize(view, id::layers); ++i) {
                sDEObject* layer = DEGetAttributeElement(view, id::layers, i);
                if (layer == info.defaultLayer || layer == info.hiddenLayer)
                    onPage = true;
                else if (layer && DEGetOwner(layer) == mDocument)
                    ownLayers.push_back(layer);
            }
            if (!onPage) {
                DESetAttribute(view, id::layers, 1, &info.defaultLayer);
                for (sDEObject* layer : ownLayers)
                    DEDestroyObject(layer);
            }
        }
        sDEObject* lens = DEGetAttributeElement(view, id::optics, 0);
        if (lens && lensName > 0 && DEGetID(lens) <= 0 && !DEGetMemberByID(mDocument, lensName))
            DEAssignSpecificID(lens, lensName);
    }
}

int Document::insertPageFromDialog()
{
    sDEObject* dialog = DECreateObject(id::template_selection_dialog, DEGetOwner(mDocument), mDocumentWindow);
    if (UI_FAILS(dialog != nullptr, "selectionDialog != 0"))
        return -1;
    std::wstring title;
    de::appendStringValue(mDocument, L"tsd_page_caption_string", title);
    DEProcessMessage(dialog, id::set_window_title, const_cast<wchar_t*>(title.c_str()));
    std::array<wchar_t, kTemplatePathCapacity> path{};
    DETemplateSelectionData request{nullptr, path.data(), kTemplatePathCapacity};
    const int status = DEProcessMessage(dialog, id::run_modal_dialog, &request);
    DEDestroyObject(dialog);
    if (UI_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    path.back() = L'\0';
    if (!addPageFromTemplate(path.data()))
        return 0;
    markRecoveryState(true);
    return 1;
}

int Document::insertNetPage()
{
    sDEObject* net = getTargetNet(1);
    sDEObject* active = getActivePage();
    if (!net || !active)
        return 0;
    sDEObject* netPage = DECreateObject(id::page, mDocument, nullptr);
    if (UI_FAILS(netPage != nullptr, "netPage != 0"))
        return -1;
    DEAssignID(netPage);
    sDEObject* netView = DECreateObject(id::gnetview3, mDocument, nullptr);
    if (UI_FAILS(netView != nullptr, "netView != 0")) {
        DEDestroyObject(netPage);
        return -1;
    }
    DEAssignID(netView);
    // Unlike a page left half made, which would show as an empty page in the window, what this
    // command made goes again when a step fails.
    auto failed = [&] {
        DEDestroyObject(netView);
        DEDestroyObject(netPage);
        return -1;
    };
    DEPageInfo activeInfo{};
    if (UI_FAILS(DEProcessMessage(active, id::get_page_info, &activeInfo) >= 0, "status >= 0"))
        return failed();
    DEPageInfo netInfo = activeInfo;
    netInfo.number = activeInfo.number + 1;
    netInfo.defaultLayer = nullptr;
    netInfo.hiddenLayer = nullptr;
    if (UI_FAILS(DEProcessMessage(netPage, id::set_page_info, &netInfo) >= 0, "status >= 0"))
        return failed();
    DEViewValues values{};
    if (UI_FAILS(DEProcessMessage(netView, id::get_view_values, &values) >= 0, "status >= 0"))
        return failed();
    values.width = activeInfo.width - 2 * kNetViewMargin;
    values.height = activeInfo.height - 2 * kNetViewMargin;
    values.x = kNetViewMargin;
    values.y = kNetViewMargin;
    if (UI_FAILS(DEProcessMessage(netView, id::set_view_values, &values) >= 0, "status >= 0"))
        return failed();
    // The pages after the active one move up by one; all are read before any is renumbered.
    std::vector<std::pair<sDEObject*, DEPageInfo>> later;
    for (sDEObject* page : membersOfClass(mDocument, id::page)) {
        DEPageInfo info{};
        if (page == netPage)
            continue;
        if (UI_FAILS(DEProcessMessage(page, id::get_page_info, &info) >= 0, "status >= 0"))
            return failed();
        if (info.number > activeInfo.number)
            later.emplace_back(page, info);
    }
    for (auto& [page, info] : later) {
        ++info.number;
        if (UI_FAILS(DEProcessMessage(page, id::set_page_info, &info) >= 0, "status >= 0"))
            return failed();
    }
    if (UI_FAILS(DESetAttribute(netPage, id::views, 1, &netView) >= 0, "status >= 0")
        || UI_FAILS(DESetAttribute(netView, id::target_polynet, 1, &net) >= 0, "status >= 0"))
        return failed();
    DEScheduleUpdateLinks(netPage);
    DEScheduleUpdateLinks(netView);
    DEProcessMessage(mDocument, id::queue_document_tasks, nullptr);
    sendWorkspaceUpdate(mDocument, true);
    DESetAttribute(mDocument, id::active_page, 1, &netPage);
    DESetAttribute(mDocument, id::active_view, 1, &netView);
    DEProcessMessage(mDocument, id::scroll_to_layout_object, netView);
    markRecoveryState(true);
    return 1;
}

} // namespace ui
