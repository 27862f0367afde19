// The document's active tool, its transient state, its reactions to activation, deactivation and a
// change of language, its own toolbar and the window's geometry and title. Tool activation runs in
// a circle: activate_tool goes to the window, whose toolbar answers with notify_tool_activated,
// and only that changes mActiveTool.
#include "document/document.h"

#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

namespace {

// A member of owner looked up by the id of its key; null when the key is not bound.
sDEObject* memberByKey(sDEObject* owner, const wchar_t* key)
{
    return owner ? memberNamed(owner, key) : nullptr;
}

sDEObject* toolbarOrNull(sDEObject* object)
{
    return object && DEIsA(object, id::toolbar) > 0 ? object : nullptr;
}

struct ObjectSetDeleter {
    void operator()(sDEObjectSet* set) const { DEDestroyObjectSet(set); }
};
struct CloneTableDeleter {
    void operator()(sDECloneTable* table) const { DEDestroyCloneTable(table); }
};

// Whether the document shows a toolbar it was read with (a clone is left out of the file) while its
// reference names another: a file saved after Full Toolbar holds the document's own toolbar too.
bool showsAToolbarNotNamed(sDEObject* document, sDEObject* shown)
{
    if (DEGetObjectStateBits(shown, DE_STATE_LEFT_OUT) != 0)
        return false;
    sDEObject* reference = memberByKey(document, L"document_toolbar");
    sDEObject* named = reference ? toolbarOrNull(DEDereference(reference)) : nullptr;
    return named && named != shown;
}

} // namespace

int Document::toolsAndWindowMessage(int messageId, void* data)
{
    switch (messageId) {
    case id::activate_tool:
        return activateTool(static_cast<sDEObject*>(data));
    case id::notify_tool_activated:
        notifyToolActivated(static_cast<sDEObject*>(data));
        return 0;
    case id::notify_tool_highlighted: {
        sDEObject* active = mActiveTool;
        mActiveTool = static_cast<sDEObject*>(data);
        if (mOwner)
            DEProcessMessage(mOwner, id::notify_tool_activated, data);
        mActiveTool = active;
        return 1;
    }
    case id::reset_document_state:
        resetDocumentState();
        return 0;
    case id::notify_document_activated:
        if (mAnimationState != 0)
            mAnimationState = 1;
        return mOwner ? DEProcessMessage(mOwner, id::notify_document_activated, mDocument) : 0;
    case id::notify_document_deactivated:
        DEProcessMessage(mDocument, id::reset_document_state, nullptr);
        return mDocumentWindow ? DEProcessMessage(mDocumentWindow, messageId, nullptr) : 0;
    case id::notify_language_changed:
        notifyLanguageChanged();
        return 1;
    case id::update_workspace_layout:
        if (mActiveTool && DEIsA(mActiveTool, id::text_tool) > 0)
            DEProcessMessage(mDocument, id::activate_tool, nullptr);
        if (mDocumentWindow)
            DEProcessMessage(mDocumentWindow, messageId, data);
        if (mOwner)
            DEProcessMessage(mOwner, id::notify_layout_active_changed, nullptr);
        return 0;
    case id::set_document_toolbar:
        return setDocumentToolbar();
    case id::reload_document_toolbar: {
        sDEObject* previous = mToolbar;
        mToolbar = nullptr;
        int status = DEProcessMessage(mDocument, id::set_document_toolbar, nullptr);
        if (UI_FAILS(mToolbar != nullptr, "mToolbar!=0"))
            mToolbar = previous;
        return status;
    }
    case id::get_toolbars_info:
        return getToolbarsInfo(static_cast<DEDocumentToolbarsInfo*>(data));
    case id::load_window_info: {
        sDEObject* settings = memberByKey(mDocument, L"doc_settings");
        return mDocumentWindow && settings ? DEProcessMessage(mDocumentWindow, messageId, settings) : 0;
    }
    case id::save_window_info:
        return saveWindowInfo();
    case id::set_window_title:
        return setWindowTitle();
    default:
        return 0;
    }
}

int Document::activateTool(sDEObject* tool)
{
    if (!tool) {
        // A document need not name its default tool; the application's then serves, as its
        // default toolbar does.
        sDEObject* reference = memberByKey(mDocument, L"default_document_tool");
        if (!reference && mOwner)
            reference = memberByKey(mOwner, L"default_document_tool");
        if (UI_FAILS(reference && DEIsA(reference, DE_C_REF) > 0, "DEIsA(tool,DE_C_REF)>0"))
            return -1;
        tool = DEDereference(reference);
    }
    if (mDocumentWindow)
        DEProcessMessage(mDocumentWindow, id::activate_tool, tool);
    DEDocumentSetInfo selection{selectionSet, 0, nullptr, nullptr};
    DEProcessMessage(mDocument, id::clear_document_set, &selection);
    return 0;
}

// A tool whose redefinition is left gives the redefined object back to its relation.
void Document::abandonRedefinition()
{
    if (!mActiveTool || DEIsA(mActiveTool, id::redefinition_tool) <= 0 || mConstructionInputs.empty()
        || !mConstructionInputs.front())
        return;
    if (sDEObject* relation = DEGetControllingRelation(mConstructionInputs.front()))
        DEScheduleOperate(relation);
}

void Document::notifyToolActivated(sDEObject* tool)
{
    if (!tool || DEIsA(tool, id::arrow_tool) <= 0)
        DEProcessMessage(mDocument, id::replay_construction_quit, nullptr);
    DEDocumentSetInfo layoutSelection{layoutSelectionSet, 0, nullptr, nullptr};
    DEProcessMessage(mDocument, id::clear_document_set, &layoutSelection);
    mLabelTarget = nullptr;
    abandonRedefinition();
    if (mActiveTool)
        DEProcessMessage(mActiveTool, id::notify_tool_deactivated, nullptr);
    mActiveTool = tool;
    mVerticalPlacement = false;
    clearToolState(true, true);
    if (tool)
        DEProcessMessage(tool, id::notify_tool_activated, nullptr);
    if (mOwner)
        DEProcessMessage(mOwner, id::notify_tool_activated, tool);
    clearTooltip();
}

void Document::resetDocumentState()
{
    destroyHints();
    abandonRedefinition();
    clearToolState(true, true);
    clearTooltip();
    if (!mActiveTool || DEIsA(mActiveTool, id::construction_tool) <= 0)
        DEProcessMessage(mDocument, id::activate_tool, nullptr);
    mVerticalPlacement = false;
}

void Document::notifyLanguageChanged()
{
    clearTooltip();
    if (mDocumentWindow)
        DEProcessMessage(mDocumentWindow, id::notify_language_changed, nullptr);
    DEProcessMessage(mDocument, id::activate_tool, mActiveTool);
    std::vector<sDEObject*> labels;
    DEObjectStreamToVector toLabels(labels);
    sDEObjectStream stream = toLabels.stream();
    DEGetMembersMatchingClass(mDocument, de::id::label, &stream);
    for (sDEObject* label : labels)
        DEScheduleOperate(label);
}

// The document's own toolbar is a clone of the toolbar that its reference names, or else of the
// application's default one. The clone is not written with the document. A toolbar read with the
// document is shown itself, as long as the reference names it. A reference that names nothing, as
// one read where the application's toolbar it names was not to be found and written so, gives the
// default toolbar too.
int Document::setDocumentToolbar()
{
    if (mToolbar)
        return showsAToolbarNotNamed(mDocument, mToolbar)
            ? DEProcessMessage(mDocument, id::reload_document_toolbar, nullptr)
            : 1;
    sDEObject* reference = memberByKey(mDocument, L"document_toolbar");
    if (reference)
        DESetObjectStateBits(reference, toolbarMemberBit, toolbarMemberBit);
    if (!reference || !DEDereference(reference))
        reference = memberByKey(mOwner, L"default_document_toolbar");
    if (!reference)
        return 0;
    if (UI_FAILS(DEIsA(reference, DE_C_REF) > 0, "DEIsA(r,DE_C_REF)>0"))
        return -1;
    sDEObject* toolbar = DEDereference(reference);
    if (UI_FAILS(toolbar != nullptr, "r != 0") || UI_FAILS(DEIsA(toolbar, DE_C_TOOLBAR) > 0, "DEIsA(r,DE_C_TOOLBAR)>0"))
        return -1;
    std::unique_ptr<sDEObjectSet, ObjectSetDeleter> set(DECreateObjectSet());
    if (UI_FAILS(set != nullptr, "cSet != 0") || UI_FAILS(DEInsertObjectInSet(set.get(), toolbar) >= 0, "status >= 0"))
        return -1;
    std::unique_ptr<sDECloneTable, CloneTableDeleter> table(DECreateCloneTable());
    if (UI_FAILS(table != nullptr, "cTable != 0")
        || UI_FAILS(DECloneObjects(set.get(), table.get(), mDocument, 0) >= 0, "status >= 0"))
        return -1;
    // The clone became mToolbar as it arrived as a member.
    if (UI_FAILS(mToolbar != nullptr, "mToolbar != 0"))
        return -1;
    DESetObjectStateBits(mToolbar, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    return 1;
}

int Document::getToolbarsInfo(DEDocumentToolbarsInfo* info)
{
    if (UI_FAILS(info != nullptr, "dti!=0"))
        return -1;
    *info = DEDocumentToolbarsInfo{};
    sDEObject* owner = DEGetOwner(mDocument);
    if (sDEObject* reference = memberByKey(owner, L"default_document_toolbar"))
        info->defaultToolbar = toolbarOrNull(DEDereference(reference));
    if (sDEObject* reference = memberByKey(mDocument, L"document_toolbar"))
        info->documentToolbar = toolbarOrNull(DEDereference(reference));
    info->embeddedToolbar = toolbarOrNull(memberByKey(mDocument, L"embedded_toolbar"));
    return 1;
}

int Document::saveWindowInfo()
{
    if (!mDocumentWindow)
        return 0;
    sDEObject* settings = memberByKey(mDocument, L"doc_settings");
    if (!settings) {
        settings = DECreateObject(id::settings, mDocument, nullptr);
        if (settings)
            DEAssignSpecificID(settings, DEGetStringIndex(L"doc_settings", 1));
    }
    return DEProcessMessage(mDocumentWindow, id::save_window_info, settings);
}

int Document::setWindowTitle()
{
    if (!mDocumentWindow)
        return 0;
    std::wstring title;
    DEOutStreamToString toTitle(title);
    sDEOutStream out = toTitle.stream();
    DEProcessMessage(mDocument, de::id::get_file_name, &out);
    std::wstring documentText;
    de::appendStringValue(mDocument, L"document_string", documentText);
    de::setStringArg(title, 0, documentText);
    DEWindowTitleInfo info{title.c_str(), mDirty};
    return DEProcessMessage(mDocumentWindow, id::set_window_title, &info);
}

} // namespace ui
