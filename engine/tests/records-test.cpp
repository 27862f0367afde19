// Included first: the records header stands on its own.
#include "de/de-records.h"

#include <type_traits>

namespace de::test {
namespace {

// Records are zeroed and copied as plain data by their senders, so each must be one.
template <class... Records>
constexpr bool allPlainData()
{
    return ((std::is_standard_layout_v<Records> && std::is_trivially_copyable_v<Records>) && ...);
}

static_assert(allPlainData<DEBoxHierarchy, DESettingsIntData, DESettingsDoubleData, DESettingsStringData, DEIOSettings,
                           DEKeyEvent, DEInputEvent, DEProcessConstructorInput, DEProcessManipulatorInput,
                           DEQueryFreeTranslate, DEFreeTranslateRoots, DEMenuActivated, DEMenuValue, DEMenuInfo,
                           DEClipboardData, DECopyToClipboard, DEDocumentSetInfo, DEDocumentValues, DEUndoRedoData,
                           DEDocumentToolbarsInfo, DEWindowTitleInfo, DEWorkspaceUpdate, DEContextMenu,
                           DEPrintToBitmap, DEDocumentWorkspaceLayout, DEElementsLayout,
                           DERenderDocumentWorkspace, DEGLRenderView, DEPageInfo, DEViewValues, DEViewAttributes,
                           DEViewAttrValues, DEViewInfo, DETextGraphicDeviceData, DEGraphicDevice, DEWindowInfo,
                           DEWindowCreationData, DEFileDialogData, DEMessageBoxData, DEFontDialogData,
                           DETKCreateBitmapDevice, DETKCreateText, DETKEditLabel, DETKEditText, DETKEndEdit,
                           DETKGetBitmap, DETKGetFacetAttribute, DETKGetLabelText, DETKGetTextBoundingRect,
                           DETKInsertHTML, DETKInsertText, DETKModifyAnchorStyle, DETKTextParse,
                           DETKPickTextElement, DETKRenderText, DETKTextSerialize, DETKSetFacetAttribute,
                           DETKSetFont, DETKSetLabelText, DESetTextField, DEGetRealField, DEAnimationData,
                           DELabelPositionInfo, DEBitmapData, DEGetTextField, DEPickVector, DEGraphicAttributes>());

// Word 22 of an input event holds the view a drag comes from, which takes a whole pointer.
static_assert(sizeof(DEInputEvent::dragSource) == sizeof(void*));

} // namespace
} // namespace de::test
