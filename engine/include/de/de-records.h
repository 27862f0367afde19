/* Records that pass between the engine's modules, each defined once here so that no module
   includes another module's headers. Fields keep the order in which the records were laid out
   word by word; every field has its real type, so pointers and handles are pointer-sized and
   doubles 8-aligned. Code names fields and measures records with sizeof, never by offsets.
   Senders zero a record before filling it unless its message says otherwise. */
#ifndef KX3DE_DE_RECORDS_H
#define KX3DE_DE_RECORDS_H

#include "de/de.h"

#include <cstdint>

namespace de {
struct GLContextData;
} // namespace de

/* --- Layout boxes (base library) --- */

/* One box of a workspace layout: its origin in the parent box and its size in pixels, the page or
   view it shows, and its links. Made by DECreateBoxHierarchy; the maker links it into the
   parent's child or the previous box's next. */
struct DEBoxHierarchy {
    int x, y;
    int width, height;
    sDEObject* object;
    DEBoxHierarchy* next;
    DEBoxHierarchy* child;
    DEBoxHierarchy* parent;
};

/* --- Graphic attributes (engine_message_2038, engine_message_2136, engine_message_2048) --- */

/* Which fields of a DEGraphicAttributesInfo apply. */
enum DEGraphicAttributesFlags {
    DE_GA_POINT_STYLE = 0x1,
    DE_GA_POINT_SIZE = 0x2,
    DE_GA_POINT_COLOR = 0x4,
    DE_GA_CURVE_STYLE = 0x8,
    DE_GA_CURVE_RADIUS = 0x10,
    DE_GA_CURVE_COLOR = 0x20,
    DE_GA_SURFACE_STYLE = 0x80,
    DE_GA_SURFACE_THICKNESS = 0x100,
    DE_GA_SURFACE_COLOR = 0x200,
    DE_GA_DEFAULT_ENTRY = 0x1000,
    DE_GA_LABEL_FONT = 0x2000,
    DE_GA_LABEL_COLOR = 0x4000,
    DE_GA_HIDDEN_PARTS = 0x8000
};

/* An object's style as objects: value objects for styles and sizes, colour objects, its layer
   and its label font; a null object is no common value (the record of a selection). state[0]
   and state[1] carry the hidden-parts bit (value 1: hidden parts not drawn) of the first object
   and of any other, so that they differ for a mixed selection; value 2 in state[0] marks a
   change. The document fills the lock counts of its selection. */
typedef struct DEGraphicAttributesInfo {
    int flags;
    int reserved1;
    sDEObject* layer;
    sDEObject* pointStyle;
    sDEObject* pointSize;
    sDEObject* pointColor;
    sDEObject* curveStyle;
    sDEObject* curveRadius;
    sDEObject* curveColor;
    int reserved9;
    sDEObject* surfaceStyle;
    sDEObject* surfaceThickness;
    sDEObject* surfaceColor;
    int reserved13[2];
    sDEObject* labelColor;
    DEFontInfo labelFont;
    int reserved19[3];
    int state[2];
    int unlockedCount;
    int lockedCount;
} DEGraphicAttributesInfo;

/* Data of the class message engine_message_2048 to geometric_object: the objects whose records
   are merged into info. */
typedef struct DEGraphicAttributesList {
    DEGraphicAttributesInfo* info;
    int count;
    sDEObject** objects;
} DEGraphicAttributesList;

/* --- Settings (settings messages and io_settings) --- */

/* key is a path of names separated by "/". value is out for a read and in for a write. */
typedef struct DESettingsIntData {
    const wchar_t* key;
    int value;
} DESettingsIntData;

typedef struct DESettingsDoubleData {
    const wchar_t* key;
    double value;
} DESettingsDoubleData;

/* A read points value at the stored characters, valid until the entry changes; a write copies. */
typedef struct DESettingsStringData {
    const wchar_t* key;
    const wchar_t* value;
} DESettingsStringData;

/* write false reads the settings file at path, true writes it. */
typedef struct DEIOSettings {
    const wchar_t* path;
    bool write;
} DEIOSettings;

/* --- Input events (process_input_event and the construction and manipulation steps) --- */

/* The kinds of cursor an input event asks for: 0 to 16 the toolkit's standard shapes, then the
   system's own picture cursors. */
enum DECursorTypes {
    DE_CURSOR_ARROW = 0,
    DE_CURSOR_WAIT = 3,
    DE_CURSOR_IBEAM = 4,
    DE_CURSOR_SIZE_ALL = 9,
    DE_CURSOR_POINTING_HAND = 13,
    DE_CURSOR_DRAG = 17,
    DE_CURSOR_CRYSTAL_BALL = 18,
    DE_CURSOR_PEN = 19,
    DE_CURSOR_PANNING = 20
};

/* type: 0 text, 1 Return, 2 Escape, 3 Backspace, 4 Control+Space, 5 Left, 6 Right, 7 Delete,
   4097 to 4099 input-method start, compose and end, -1 any other key. unicode is the character of
   a text key; imString the input-method text. */
typedef struct DEKeyEvent {
    int type;
    int unicode;
    const wchar_t* imString;
} DEKeyEvent;

typedef struct DERenderDocumentWorkspace DERenderDocumentWorkspace;

/* kind: 0 pointer gone, 1 click, 2 double click, 3 move, 4 press held, 5 drag, 6 release after a
   drag, 9 key or input-method text, 10 drag over, 11 drop, 12 finish (made by the document from
   a Return). modifiers: 2 context click, 4 Shift, 8 Option, 16 inside the area. cursor,
   tooltipDelay, dragData and dragSource are answers; eventSerial is numbered by the document.
   dragSource holds the view a drag started from, which the area hands back unchanged. */
typedef struct DEInputEvent {
    int kind;
    int x, y;
    int localX, localY;
    double speedX, speedY;
    DEBoxHierarchy* viewBox;
    double scale;
    double zoom;
    int modifiers;
    DEKeyEvent key;
    DEPickVector* pickVector;
    int cursor;
    int tooltipDelay;
    sDEObject* dragData;
    sDEObject* dragSource;
    DERenderDocumentWorkspace* pickRequest;
    std::uint64_t eventSerial;
} DEInputEvent;

/* Data of process_constructor_input (2109): one step of a construction. The streams receive the
   objects made (the relation first), hints, relations put under redefinition and existing objects
   equal to the result; prompt, prompt2 and flags are answers. */
typedef struct DEProcessConstructorInput {
    int nInput;
    sDEObject** input;
    DEInputEvent* event;
    int pickIndex;
    sDEObject* owner;
    int hover;
    sDEObjectStream* created;
    sDEObjectStream* hints;
    sDEObjectStream* redefined;
    sDEObjectStream* existing;
    int prompt;
    int prompt2;
    int flags;
} DEProcessConstructorInput;

/* Data of process_manipulator_input (2110). state belongs to the receiver from the start of a
   drag to its end, which frees it and sets it back to null. */
typedef struct DEProcessManipulatorInput {
    DEInputEvent* event;
    sDEObject* object;
    sDEObject* owner;
    void* state;
    int hover;
    sDEObjectStream* hints;
    int tooltipKey;
    int tooltipKey2;
} DEProcessManipulatorInput;

/* Data of get_support (2115): the object on which a dragged object lies, whose relation then
   takes the drag. */
typedef struct DEGetSupport {
    DEInputEvent* event;
    sDEObject* support;
} DEGetSupport;

/* Data of open_text_editor (6148) to the text tool: the text (null: a new one) and the index of
   its field to edit (-1: the whole text) in the view, the caret at dx, dy pixels from the text's
   position. */
typedef struct DEOpenTextEditor {
    sDEObject* view;
    int field;
    sDEObject* text;
    int dx;
    int dy;
} DEOpenTextEditor;

/* Data of update_expression_window_state (6258) to the expression palette: flags tell which
   parts hold (1 text, 2 result, 4 cursor, 8 usable, 16 editing). */
typedef struct DEExpressionWindowState {
    int flags;
    int cursor;
    const wchar_t* text;
    const wchar_t* result;
    bool usable;
    bool editing;
} DEExpressionWindowState;

/* Data of process_expression_window_input (6168) from the palette: kind 0 the text changed (text
   and cursor hold), 1 only the cursor moved. */
typedef struct DEExpressionWindowInput {
    int kind;
    const wchar_t* text;
    int cursor;
} DEExpressionWindowInput;

/* Data of query_free_translate (2117) and query_translation_constraint (2118): kind 1 moves
   along the direction v[0..2], kind 2 within the plane of v[0..2] and v[3..5]. */
typedef struct DEQueryFreeTranslate {
    double v[6];
    int kind;
    sDEObject* object;
} DEQueryFreeTranslate;

/* Data of get_translation_roots (2037). */
typedef struct DEFreeTranslateRoots {
    sDEObjectStream* roots;
    sDEObjectStream* constrained;
} DEFreeTranslateRoots;

/* --- Menus (notify_menu_*, get_menu_value, set_menu_value, get_menu_info) --- */

/* value: the colour picked for a colour item, else null. */
typedef struct DEMenuActivated {
    sDEObject* menu;
    sDEObject* value;
} DEMenuActivated;

/* state: 1 grayed, 2 checked, 4 separator, 8 hidden. */
typedef struct DEMenuValue {
    sDEObject* menu;
    sDEObject* value;
    unsigned state;
} DEMenuValue;

typedef struct DEMenuInfo {
    sDEObject* text;
    sDEObject* accelerator;
    sDEObject* bitmap;
    sDEObject* value;
    unsigned state;
} DEMenuInfo;

/* --- Tool bars --- */

/* Answer of get_tool_info (6086) from a tool: its name and its picture (a bitmap object), each
   null when the tool has none. */
typedef struct DEToolInfo {
    sDEObject* text;
    sDEObject* picture;
} DEToolInfo;

/* Data of get_tool_help (6085): the stream that receives the tool's help as HTML. */
typedef struct DEToolHelp {
    sDEOutStream* out;
} DEToolHelp;

/* Data of get_toolbar_info (6087) and set_toolbar_info (6225). flags: 1 also answer the objects,
   2 ask about activeToolsetIndex rather than the active toolset. For set, a negative
   activeToolIndex leaves the toolset's active tool as it is. */
typedef struct DEToolbarInfo {
    int flags;
    int activeToolsetIndex;
    int activeToolIndex;
    sDEObject* activeToolset;
    sDEObject* activeTool;
} DEToolbarInfo;

/* Answer of get_toolset_info (6089): the toolset's text (a string) and picture (a bitmap). */
typedef struct DEToolsetInfo {
    sDEObject* text;
    sDEObject* picture;
} DEToolsetInfo;

/* --- Clipboard --- */

/* mData is the data in for set_clipboard_data and out for get_clipboard_data: a NUL-terminated
   byte string. */
typedef struct DEClipboardData {
    DEClipboardDataType type;
    char* mData;
} DEClipboardData;

/* Data of copy_to_clipboard (6029). */
typedef struct DECopyToClipboard {
    int type;
    sDEObject* object;
    int reserved;
    sDEObject* clipboard;
} DECopyToClipboard;

/* --- The document --- */

/* Data of the document-set messages: set 0 hilite, 1 selection, 2 hints, 3 layout selection,
   4 created; stream receives the members for get_document_set. */
typedef struct DEDocumentSetInfo {
    int set;
    int count;
    sDEObject** objects;
    sDEObjectStream* stream;
} DEDocumentSetInfo;

/* Data of get_document_values (6058) and set_document_values (6207). */
typedef struct DEDocumentValues {
    double displayScale;
    sDEObject* fitPage;
    sDEObject* fitView;
    int layoutMode;
    const wchar_t* versionText;
} DEDocumentValues;

/* Data of the undo and redo stack messages: which 1 undo, 2 redo. */
typedef struct DEUndoRedoData {
    int which;
    int count;
} DEUndoRedoData;

/* Data of get_toolbars_info (6088). */
typedef struct DEDocumentToolbarsInfo {
    sDEObject* defaultToolbar;
    sDEObject* embeddedToolbar;
    sDEObject* documentToolbar;
} DEDocumentToolbarsInfo;

/* Data of set_window_title (6231) to a document window. */
typedef struct DEWindowTitleInfo {
    const wchar_t* title;
    bool modified;
} DEWindowTitleInfo;

/* Data of update_workspace_layout (6260): the window lays its workspace out again, repaints it
   when repaintArea is set and, with setOffsets, scrolls to the offsets. */
typedef struct DEWorkspaceUpdate {
    bool repaintArea;
    bool setOffsets;
    int xOffset;
    int yOffset;
} DEWorkspaceUpdate;

/* Data of popup_context_menu (6161): the menu object shown at a workspace position. */
typedef struct DEContextMenu {
    int x, y;
    sDEObject* menu;
} DEContextMenu;

/* Data of print_to_bitmap (6166): the picture of the objects (a page, a view) rendered into bitmap
   at resolution dots per inch, scale times oversampled; progressive builds it tile by tile. */
typedef struct DEPrintToBitmap {
    sDEObject* document;
    sDEObject* firstObject;
    sDEObject* secondObject;
    int width, height;
    int resolution;
    int scale;
    sDEObject* bitmap;
    bool progressive;
} DEPrintToBitmap;

/* Creation data of a print object (6163), read once. The area is in final pixels (width or height
   0: the whole workspace); the tile size, in device pixels, is the offscreen context's, and each
   final pixel is factor x factor device pixels averaged. topDown delivers a tile's top row first;
   textDevice, when given, receives the texts of the text views from print_text. */
typedef struct DEPrintInit {
    sDEObject* document;
    const struct DEDocumentWorkspaceLayout* layout;
    int tileSize;
    int factor;
    bool topDown;
    unsigned char background[4];
    int x, y, width, height;
    sTKRenderDevice* textDevice;
} DEPrintInit;

/* Data of get_print_state (6074): tiles in all, the current tile (column x rows + row) and the
   state: 0 tiles remain, 1 done, -1 failed. */
typedef struct DEPrintStateData {
    int total;
    int index;
    int state;
} DEPrintStateData;

/* Data of print_next_tile (6164): the tile just rendered, pixels alpha << 24 | red << 16 |
   green << 8 | blue, and its size and place in the area in final pixels. */
typedef struct DEPrintNextData {
    const std::uint32_t* pixels;
    int width, height;
    int x, y;
} DEPrintNextData;

/* Data of print_to_bitmap (6166) to a print object: the bitmap (class bitmap) filled with the
   area; singleBlock renders one tile per message. */
typedef struct DEPrintBitmapData {
    sDEObject* bitmap;
    bool singleBlock;
} DEPrintBitmapData;

/* --- Workspace layout and rendering --- */

/* Data of get_document_workspace_layout (6059). flags: 1 fit the width, 2 fit the height, 4 show
   only view (or page), 8 pages in one row, 16 in two columns. Resolutions are pixels per unit of
   length; width and height are the space available in and the workspace's size out; xOffset,
   yOffset and boxes are answers, and whoever asked owns the box tree. */
typedef struct DEDocumentWorkspaceLayout {
    int flags;
    double xResolution, yResolution;
    int width, height;
    int xOffset, yOffset;
    double zoom;
    double margin;
    sDEObject* page;
    sDEObject* view;
    DEBoxHierarchy* boxes;
} DEDocumentWorkspaceLayout;

/* Data of run_page_setup_dialog (6193), run_print_dialog (6195) and run_preview_dialog (6194) to
   the printer interface: the document with its active page and view; all null when no document
   is active. */
typedef struct DEPrinterInterfaceData {
    sDEObject* document;
    sDEObject* page;
    sDEObject* view;
} DEPrinterInterfaceData;

/* --- Palettes and the construction history --- */

/* Answer of get_palette_value (6073): the palette's colour objects (valid until its next
   get_palette_value), their count, and the layout: type 1 hexagon, 2 rectangle; the cell size in
   pixels, the hexagon's cells per side and the rectangle's columns. */
typedef struct DEPaletteValue {
    sDEObject** colors;
    int count;
    int type;
    int itemSize;
    int hexaBase;
    int rectWidth;
} DEPaletteValue;

/* Data of get_history_values (6065) and set_history_values (6213): the history's filters, font
   and word wrap. */
typedef struct DEHistoryValues {
    int syntheticFilter;
    int hiddenFilter;
    int shortDesc;
    DEFontInfo font;
    int wordwrap;
} DEHistoryValues;

/* Data of get_document_replay_construction_info (6054): active while size > 0; index is the
   position shown, 0 to size - 1 (position 0 shows no step). */
typedef struct DEReplayConstructionInfo {
    bool active;
    int size;
    int index;
    bool cycling;
} DEReplayConstructionInfo;

/* Data of replay_construction_process_action (6185): action 0 first, 1 previous, 2 next, 3 last,
   4 go to index, 5 cycling on, 6 cycling off. */
typedef struct DEReplayConstructionActionData {
    int action;
    int index;
} DEReplayConstructionActionData;

/* Data of get_document_animation_data (6053) and set_document_animation_data (6204): 0 stopped,
   1 starting, 2 running. */
typedef struct DEDocumentAnimationData {
    int state;
} DEDocumentAnimationData;

/* Data of get_edition_coordinates (6060) and set_edition_coordinates (6210): create set means the
   coordinates are for a new free point in space. */
typedef struct DEDocumentEditionCoordinatesData {
    bool create;
    double coordinates[3];
} DEDocumentEditionCoordinatesData;

/* Data of get_elements_layout (6061): the receiver's box and the pixels per unit of length. */
typedef struct DEElementsLayout {
    DEBoxHierarchy* box;
    double xScale, yScale;
} DEElementsLayout;

/* Data of glrender_document_workspace (6095). box and its descendants are drawn, shifted by x and
   y, into the clip rectangle (window pixels, y downwards) of a drawable height pixels high; with a
   pick vector nothing is drawn and the views fill it. flags: 1 no grid, 2 frames only around
   objects with state bit 512, 4 white pages, 8 no texts in text views, 16 no page frames,
   32 and 64 and 128 views ignore some state bits of their objects. */
struct DERenderDocumentWorkspace {
    DEBoxHierarchy* box;
    double zoom;
    int x, y;
    double subpixelX, subpixelY;
    int clipX, clipY, clipWidth, clipHeight;
    int height;
    DEPickVector* pickVector;
    int flags;
};

/* Data of glrender_view (6096). */
typedef struct DEGLRenderView {
    DEBoxHierarchy* box;
    double zoom;
    DEPickVector* pickVector;
    int flags;
} DEGLRenderView;

/* Data of get_page_info (6072) and set_page_info (6218); sizes in cm, number -1 for none. */
typedef struct DEPageInfo {
    double width, height;
    int number;
    sDEObject* defaultLayer;
    sDEObject* hiddenLayer;
} DEPageInfo;

/* Data of get_view_values (6092) and set_view_values (6228): size and place on the page in cm. */
typedef struct DEViewValues {
    double width, height;
    double x, y;
    bool showLocked;
} DEViewValues;

/* Data of set_view_attributes (6227). */
typedef struct DEViewAttributes {
    sDEObject* layers[DE_NB_MAX_VIEW_LAYERS];
    int nLayers;
    sDEObject* backgroundColor;
    sDEObject* autoRotation;
} DEViewAttributes;

typedef struct DEViewAttrValues {
    int layers[DE_NB_MAX_VIEW_LAYERS];
    int nLayers;
    DERGBA color;
} DEViewAttrValues;

/* Data of get_view_info (6091); the records of derived views begin with it. */
typedef struct DEViewInfo {
    DEViewValues values;
    DEViewAttributes attributes;
    DEViewAttrValues attrValues;
} DEViewInfo;

/* Data of get_gview3_info (6064): the view info, then the objects of the 3D view's projection,
   clipping, surface_clipping and optics attributes and their matrices (4 x 4, OpenGL's column
   order): the model matrix, the two clipping matrices and the lens's projection matrix. */
typedef struct DEGView3Info {
    DEViewInfo view;
    sDEObject* projection;
    sDEObject* clipping;
    sDEObject* surfaceClipping;
    sDEObject* optics;
    double modelMatrix[16];
    double clippingMatrix[16];
    double surfaceClippingMatrix[16];
    double lensMatrix[16];
} DEGView3Info;

/* Data of get_tview_info (6090): the view info, then the text shown (null when none) and the
   view's font, whose family the view keeps. */
typedef struct DETViewInfo {
    DEViewInfo view;
    sDEObject* text;
    DEFontInfo font;
} DETViewInfo;

/* Data of get_light_value (6068) and set_light_value (6216): four floats each, x, y, z, w for the
   position and red, green, blue, alpha for the colours. */
typedef struct DELightValues {
    float position[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
} DELightValues;

/* --- Drawing (render) --- */

/* Handed to a device's textProcess: a text, its position (a homogeneous point in model space),
   offsets in eye units at unit depth, whether the position is given, and where the selection pass
   writes the picked element and reads the anchor to highlight. */
typedef struct DETextGraphicDeviceData {
    sTKHandle* text;
    double* position;
    double dx, dy;
    bool positionGiven;
    int* pickedElement;
    int* anchor;
} DETextGraphicDeviceData;

/* Handed to a device's generic process callback, which no drawing uses. */
typedef struct DEGraphicDeviceData DEGraphicDeviceData;

/* Data of render (2125): the device an object draws into. The object hands mkDevice to the
   kernel's drawing or draws texts through textProcess; state and attributes are the drawn
   object's, filled by the pipeline; curveClip and surfaceClip are the kernel transformations that
   points and curves, and surfaces, clip themselves with. */
typedef struct DEGraphicDevice {
    int (*textProcess)(void* data, DETextGraphicDeviceData* text);
    void (*process)(void* data, const DEGraphicDeviceData* record);
    void* data;
    MKGraphicDevice mkDevice;
    int state;
    DEGraphicAttributes attributes;
    sDEObject* padlockBitmap;
    int nblayers;
    const int* layers;
    const double* surfaceClipMatrix;
    const double* curveClipMatrix;
    sMKTransfo3* curveClip;
    sMKTransfo3* surfaceClip;
    double scale;
    de::GLContextData* glData;
} DEGraphicDevice;

/* --- Windows and dialogs --- */

/* Data of get_window_info (6093) and set_window_info (6229). state: 0 unset, 1 normal, 2
   maximised, 3 minimised, 4 to 7 docked left, right, top, bottom. */
typedef struct DEWindowInfo {
    int x, y;
    int width, height;
    int state;
    int hidden;
    int dockinfo;
} DEWindowInfo;

/* Answer of get_child_window_creation_data (6050) and get_screen_window (6076): the toolkit
   widget to open a child window under, or null. */
typedef struct DEWindowCreationData {
    int reserved;
    void* parent;
} DEWindowCreationData;

/* Data of run_modal_dialog to a template selection dialog: folder, which the dialog does not read
   (it lists the folder that the setting "app_settings/template_directory" names), and the
   caller's buffer of size wide characters that receives the chosen template's path, terminated. */
typedef struct DETemplateSelectionData {
    const wchar_t* folder;
    wchar_t* buffer;
    int size;
} DETemplateSelectionData;

/* Data of load_document_preview (6122) to the application: the document file in, its picture
   out (a bitmap object without owner, the caller's to destroy; null when the file has none). */
typedef struct DELoadDocumentPreview {
    const wchar_t* path;
    sDEObject* preview;
} DELoadDocumentPreview;

/* Data of show_window (6237) to a document window: mode 2 when the window is to be maximised, as
   the active document's is or when it is the first, else 1. */
typedef struct DEShowWindowInfo {
    int mode;
    bool show;
} DEShowWindowInfo;

/* Data of get_application_mode (6049), answered by the application: all zero in the normal mode of
   the desktop application. */
typedef struct DEApplicationMode {
    int mode;
    int reserved[3];
} DEApplicationMode;

/* Data of get_screen_coordinates (6075) and map_picked_coord_in_window (6125): a workspace point
   in, the point on the screen or in the window's rendering area out. */
typedef struct DEWindowPoint {
    int x, y;
} DEWindowPoint;

/* Data of get_object_layout_in_window (6071): the object in; its rectangle in the rendering area's
   pixels (0, 0, 0, 0 when it has no box), the zoom and the layout scale out. */
typedef struct DEObjectLayoutInfo {
    sDEObject* object;
    int x, y;
    int width, height;
    double zoom;
    double layoutScale;
} DEObjectLayoutInfo;

/* Data of run_modal_dialog (6192) to a file dialog. mode: 1 open, 2 save as, 3 export. */
typedef struct DEFileDialogData {
    int mode;
    const wchar_t* fileName;
    sDEOutStream* outputName;
    sDEOutStream* outputFilter;
    int allowHtml;
    int allowPng;
} DEFileDialogData;

/* Data of run_message_box_dialog (6191) and of run_modal_dialog to a message box. buttons and
   result: 1 OK, 2 Yes, 4 No, 8 Cancel. */
typedef struct DEMessageBoxData {
    int timeout;
    unsigned buttons;
    int kind;
    int result;
    const wchar_t* text;
} DEMessageBoxData;

/* Data of run_modal_dialog to a font dialog: the first three fields are those of a DEFontInfo,
   family being the caller's buffer of familySize characters. */
typedef struct DEFontDialogData {
    wchar_t* family;
    int pointSize;
    int style;
    int familySize;
} DEFontDialogData;

/* --- Text kernel: the records of the class messages 2165 to 2187 to text_interface (2162) --- */

typedef struct DETKCreateBitmapDevice {
    int width;
    int height;
    unsigned char* background;
    sTKRenderDevice* device;
} DETKCreateBitmapDevice;

typedef struct DETKCreateText {
    sTKHandle* handle;
    sDEObject* owner;
} DETKCreateText;

/* element below 0: the label's own text. */
typedef struct DETKEditLabel {
    sTKHandle* handle;
    sDEObject* view;
    int element;
    int x;
    int y;
} DETKEditLabel;

/* mode -1 edits the whole text, else the element of that id; background: red, green, blue, or null. */
typedef struct DETKEditText {
    sTKHandle* handle;
    sDEObject* view;
    int mode;
    const DEFontInfo* font;
    unsigned char* background;
} DETKEditText;

typedef struct DETKEndEdit {
    sTKHandle* handle;
    bool accept;
} DETKEndEdit;

typedef struct DETKGetBitmap {
    sTKRenderDevice* device;
    int* width;
    int* height;
    const unsigned char** pixels;
    unsigned char* color;
} DETKGetBitmap;

typedef struct DETKGetFacetAttribute {
    sTKHandle* handle;
    int index;
    const wchar_t* facet;
    const wchar_t* attribute;
    sDEOutStream* out;
} DETKGetFacetAttribute;

typedef struct DETKGetLabelText {
    sTKHandle* handle;
    sDEOutStream* out;
} DETKGetLabelText;

/* width is in and out. */
typedef struct DETKGetTextBoundingRect {
    sTKHandle* handle;
    sTKRenderDevice* device;
    int* width;
    int* height;
} DETKGetTextBoundingRect;

typedef struct DETKInsertHTML {
    sTKHandle* handle;
    const wchar_t* html;
} DETKInsertHTML;

typedef struct DETKInsertText {
    sTKHandle* handle;
    const wchar_t* markup;
} DETKInsertText;

typedef struct DETKModifyAnchorStyle {
    sTKHandle* handle;
    int anchor;
    int style;
    unsigned value;
} DETKModifyAnchorStyle;

typedef struct DETKTextParse {
    sTKHandle* handle;
    const wchar_t* markup;
} DETKTextParse;

typedef struct DETKPickTextElement {
    sTKHandle* handle;
    int x;
    int y;
    int* element;
    int* facet;
    int* internalId;
} DETKPickTextElement;

typedef struct DETKRenderText {
    sTKHandle* handle;
    sTKRenderDevice* device;
    int x;
    int y;
    int clipX;
    int clipY;
    int clipWidth;
    int clipHeight;
    bool cursor;
} DETKRenderText;

typedef struct DETKTextSerialize {
    sTKHandle* handle;
    sDEOutStream* out;
} DETKTextSerialize;

typedef struct DETKSetFacetAttribute {
    sTKHandle* handle;
    int index;
    const wchar_t* facet;
    const wchar_t* attribute;
    const wchar_t* value;
} DETKSetFacetAttribute;

typedef struct DETKSetFont {
    sTKRenderDevice* device;
    const DEFontInfo* font;
    double zoom;
} DETKSetFont;

typedef struct DETKSetLabelText {
    sTKHandle* handle;
    const wchar_t* text;
} DETKSetLabelText;

#endif
