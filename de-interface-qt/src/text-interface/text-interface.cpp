/*
 * Makes the text kernel callable through class messages. textInterfaceMessageProc looks the
 * message id up in a constant table, checks the data for null and runs the row's function, which
 * unpacks the sender's record into one TKI call. The return value is that call's status, while a
 * created device or text goes back in the record itself. Apart from the base proc fetched at
 * registration, nothing is kept between messages.
 */
#include "interface-qt/text-interface.h"

#include "ids/ids.h"
#include "text-kernel/text-kernel.h"

namespace deqt {

namespace {

// Fetched at registration to make sure that the base class exists; textInterfaceMessageProc does
// not call it.
DEMessageProc baseProc = nullptr;

// One class message: the operation it calls with its record, and the precondition text reported
// when the record is missing.
struct Operation {
    int id;
    const char* assertion;
    // Runs only after textInterfaceMessageProc has found data not null, so the functions in the
    // table do not test it again.
    int (*call)(void* data);
};

// The cast is unchecked: the message id alone decides the type, so a row must name exactly the
// record its senders pass. The result is a reference, not a copy, so that a function can write its
// answer into the sender's record.
template <class Record>
Record& record(void* data)
{
    return *static_cast<Record*>(data);
}

// The lambdas capture nothing and so convert to plain function pointers, which lets the table be
// constant. The rows tk_destroy_device, tk_destroy_text and tk_invalidate_text take the device or
// handle itself as data, with no record around it.
constexpr Operation kOperations[] = {
    {de::id::tk_create_bitmap_device, "cbd != 0",
     [](void* data) {
         auto& r = record<DETKCreateBitmapDevice>(data);
         r.device = TKICreateBitmapDevice(r.width, r.height, r.background);
         // A device that could not be made answers 0, whereas tk_create_text below answers -1 for
         // a missing handle; a caller that tests only for negative values would miss this one.
         return r.device ? 1 : 0;
     }},
    {de::id::tk_create_text, "ct != 0",
     [](void* data) {
         auto& r = record<DETKCreateText>(data);
         r.handle = TKICreateText(r.owner);
         return r.handle ? 1 : -1;
     }},
    {de::id::tk_destroy_device, "device != 0", [](void* data) { return TKIDestroyDevice(static_cast<sTKRenderDevice*>(data)); }},
    {de::id::tk_destroy_text, "h != 0", [](void* data) { return TKIDestroyText(static_cast<sTKHandle*>(data)); }},
    {de::id::tk_edit_label, "el != 0",
     [](void* data) {
         auto& r = record<DETKEditLabel>(data);
         return TKIEditLabel(r.handle, r.view, r.element, r.x, r.y);
     }},
    {de::id::tk_edit_text, "et != 0",
     [](void* data) {
         auto& r = record<DETKEditText>(data);
         return TKIEditText(r.handle, r.view, r.mode, r.font, r.background);
     }},
    {de::id::tk_end_edit, "ee != 0",
     [](void* data) {
         auto& r = record<DETKEndEdit>(data);
         return TKIEndEdit(r.handle, r.accept);
     }},
    {de::id::tk_get_bitmap, "gb != 0",
     [](void* data) {
         auto& r = record<DETKGetBitmap>(data);
         return TKIGetBitmap(r.device, r.width, r.height, r.pixels, r.color);
     }},
    {de::id::tk_get_facet_attribute, "sfa != 0",
     [](void* data) {
         auto& r = record<DETKGetFacetAttribute>(data);
         return TKIGetFacetAttribute(r.handle, r.index, r.facet, r.attribute, r.out);
     }},
    {de::id::tk_get_label_text, "glt != 0",
     [](void* data) {
         auto& r = record<DETKGetLabelText>(data);
         return TKIGetLabelText(r.handle, r.out);
     }},
    {de::id::tk_get_text_bounding_rect, "gtbr != 0",
     [](void* data) {
         auto& r = record<DETKGetTextBoundingRect>(data);
         return TKIGetTextBoundingRect(r.handle, r.device, r.width, r.height);
     }},
    {de::id::tk_insert_html, "it != 0",
     [](void* data) {
         auto& r = record<DETKInsertHTML>(data);
         return TKIInsertHTML(r.handle, r.html);
     }},
    {de::id::tk_insert_text, "it != 0",
     [](void* data) {
         auto& r = record<DETKInsertText>(data);
         return TKIInsertText(r.handle, r.markup);
     }},
    {de::id::tk_invalidate_text, "h != 0", [](void* data) { return TKIInvalidateText(static_cast<sTKHandle*>(data)); }},
    {de::id::tk_modify_anchor_style, "mas != 0",
     [](void* data) {
         auto& r = record<DETKModifyAnchorStyle>(data);
         return TKIModifyAnchorStyle(r.handle, r.anchor, r.style, r.value);
     }},
    {de::id::tk_text_parse, "pt != 0",
     [](void* data) {
         auto& r = record<DETKTextParse>(data);
         return TKITextParse(r.handle, r.markup);
     }},
    {de::id::tk_pick_text_element, "pte != 0",
     [](void* data) {
         auto& r = record<DETKPickTextElement>(data);
         return TKIPickTextElement(r.handle, r.x, r.y, r.element, r.facet, r.internalId);
     }},
    {de::id::tk_render_text, "rt != 0",
     [](void* data) {
         auto& r = record<DETKRenderText>(data);
         return TKIRenderText(r.handle, r.device, r.x, r.y, r.clipX, r.clipY, r.clipWidth, r.clipHeight, r.cursor);
     }},
    {de::id::tk_text_serialize, "st != 0",
     [](void* data) {
         auto& r = record<DETKTextSerialize>(data);
         return TKITextSerialize(r.handle, r.out);
     }},
    {de::id::tk_set_facet_attribute, "sfa != 0",
     [](void* data) {
         auto& r = record<DETKSetFacetAttribute>(data);
         return TKISetFacetAttribute(r.handle, r.index, r.facet, r.attribute, r.value);
     }},
    {de::id::tk_set_font, "sf != 0",
     [](void* data) {
         auto& r = record<DETKSetFont>(data);
         return TKISetFont(r.device, r.font, r.zoom);
     }},
    {de::id::tk_set_label_text, "slt != 0",
     [](void* data) {
         auto& r = record<DETKSetLabelText>(data);
         return TKISetLabelText(r.handle, r.text);
     }},
};

// Scans the table from the top, so the first row with an id would win over a later duplicate; an
// id without a row gives null.
const Operation* operationOf(int messageId)
{
    for (const Operation& o : kOperations)
        if (o.id == messageId)
            return &o;
    return nullptr;
}

} // namespace

bool registerTextInterfaceClass()
{
    baseProc = DEGetClassMessageProc(de::id::object);
    if (DEFailsHere(baseProc != nullptr, DQ_SOURCE, __LINE__, "baseProc != 0"))
        return false;
    // The 0 is the size of the rep: the class keeps no data per object. A result above 0 from the
    // engine counts as success.
    return DERegisterClass(id::text_interface, de::id::object, 0, textInterfaceMessageProc) > 0;
}

// Class messages only; nothing goes on to the base class.
int textInterfaceMessageProc(sDEObject* object, int messageId, void* data)
{
    // A message sent to an object is handled like an unknown id and answers 0, even when the id is
    // in the table.
    const Operation* operation = object ? nullptr : operationOf(messageId);
    if (!operation)
        return 0;
    // Missing data is reported with the row's own text, for example "cbd != 0" for
    // tk_create_bitmap_device, and answers -1, which keeps it apart from the 0 of a message not
    // handled here.
    if (DEFailsHere(data != nullptr, DQ_SOURCE, __LINE__, operation->assertion))
        return -1;
    return operation->call(data);
}

} // namespace deqt
