// The text operations that the engine's text kernel reaches through the text-interface class,
// and that the library's own code calls directly. Answers: 1 done, 0 nothing to do or find, -1 a
// bad handle, a missing argument or malformed markup. Text leaves through an out-stream in one
// call of its put-string callback.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_KERNEL_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_KERNEL_H

#include "de/de.h"

#include <QString>

class QPainter;

namespace deqt {

class TKEditor;

// Text handles.
sTKHandle* TKICreateText(sDEObject* owner);
int TKIDestroyText(sTKHandle* text);
int TKIInvalidateText(sTKHandle* text);
int TKICheckUptodate(sTKHandle* text);
int TKIAttachEditor(sTKHandle* text, TKEditor* editor);
// 1 when the text now needs rendering, 0 when it was unchanged and up to date.
int TKITextParse(sTKHandle* text, const wchar_t* markup);
int TKITextSerialize(sTKHandle* text, sDEOutStream* out);

// Labels and attributes of live-object elements.
int TKISetLabelText(sTKHandle* text, const wchar_t* label);
int TKIGetLabelText(sTKHandle* text, sDEOutStream* out);
int TKISetFacetAttribute(sTKHandle* text, int index, const wchar_t* facet, const wchar_t* attribute, const wchar_t* value);
int TKIGetFacetAttribute(sTKHandle* text, int index, const wchar_t* facet, const wchar_t* attribute, sDEOutStream* out);

// Insertion at the attached editor's cursor, or at the end of the markup, and the HTML form.
int TKIInsertText(sTKHandle* text, const wchar_t* markup);
int TKIInsertHTML(sTKHandle* text, const wchar_t* html);
int TKIGetHtmlString(sTKHandle* text, sDEOutStream* out);
// The markup the HTML form is read from, each list item one line; empty for a text without one.
QString listedMarkup(sTKHandle* text);

// Render devices.
sTKRenderDevice* TKICreateQtDevice(QPainter* painter);
sTKRenderDevice* TKICreateBitmapDevice(int width, int height, const unsigned char* background);
int TKISetFont(sTKRenderDevice* device, const DEFontInfo* font, double zoom);
int TKIGetBitmap(sTKRenderDevice* device, int* width, int* height, const unsigned char** pixels, const unsigned char* colour);
int TKIDestroyDevice(sTKRenderDevice* device);

// Measuring, drawing, picking and restyling.
int TKIGetTextBoundingRect(sTKHandle* text, sTKRenderDevice* device, int* width, int* height);
int TKIRenderText(sTKHandle* text, sTKRenderDevice* device, int x, int y, int clipX, int clipY, int clipWidth, int clipHeight,
                  bool cursor);
int TKIPickTextElement(sTKHandle* text, int x, int y, int* element, int* facet, int* internalID);
int TKIModifyAnchorStyle(sTKHandle* text, int anchorId, int style, unsigned value);

// The edit cursor: the attached editor's caret as the document draws it (1 with the rectangle, 0
// when there is none to show), and the editor's cursor position for a point of the laid-out
// text (-1 on a miss, or in strict mode outside the edited element).
int TKIGetCursorRect(sTKHandle* text, int* x, int* y, int* width, int* height);
int TKIGetEditCursor(sTKHandle* text, int x, int y, int id, bool strict);

// In-place editing and the edited text.
int TKIEditText(sTKHandle* text, sDEObject* view, int mode, const DEFontInfo* font, unsigned char* background);
int TKIEditLabel(sTKHandle* text, sDEObject* view, int element, int x, int y);
int TKIEndEdit(sTKHandle* text, bool accept);
int TKISetFromEdit(sTKHandle* text, const wchar_t* edited, int mode);
int TKISetFromRender(sTKHandle* text, const wchar_t* edited, int mode);

} // namespace deqt

#endif
