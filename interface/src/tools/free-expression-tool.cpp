// The free-expression tool: a click in a 3D view makes an empty expression with its value and a
// label showing it, and opens the label for typing. Return or another click keep the expression;
// Escape or leaving the tool throw it away.
#include "tools/free-expression-tool.h"

#include "document/document.h"
#include "events/event-target.h"

#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

namespace ui {

namespace {

// Messages that process does not settle itself go on to this procedure; create_rep goes on too,
// once the tool's own state is set.
DEMessageProc baseProc = nullptr;

constexpr int kManipulationFlags = 0x441;

FreeExpressionToolRep* repOf(sDEObject* tool)
{
    return static_cast<FreeExpressionToolRep*>(DEGetRep(tool, id::free_expression_tool));
}

void clearSelection(sDEObject* document)
{
    DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
    DEProcessMessage(document, id::clear_document_set, &clear);
}

// Call this only after the relation's attributes are set, since linking and operating work from
// them. startExpression runs it on the evaluation first and then on the label.
void linkAndOperate(sDEObject* relation)
{
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEScheduleUpdateActivity(relation);
    DEProcessMessage(relation, de::id::operate, nullptr);
}

// Gives 0 on every path, so the result does not tell whether typing began; a non-null
// rep.textObject does. The rep is filled only once all five objects exist, so a failure leaves the
// tool idle.
int startExpression(FreeExpressionToolRep& rep, DEInputEvent& event)
{
    if (!event.pickVector || !event.viewBox || !isA(event.viewBox->object, id::gview3))
        return 0;
    sDEObject* view = event.viewBox->object;
    sDEObject* owner = DEGetOwner(view);
    sDEObject* label = DECreateObject(de::id::default_label, owner, nullptr);
    sDEObject* text = DECreateObject(de::id::text, owner, nullptr);
    sDEObject* expression = DECreateObject(de::id::expression, owner, nullptr);
    sDEObject* evaluation = DECreateObject(de::id::expression_evaluation, owner, nullptr);
    sDEObject* real = DECreateObject(de::id::real, owner, nullptr);
    sDEObject* made[] = {label, text, expression, evaluation, real};
    // It is all five or none: if one creation fails, those that succeeded are destroyed again.
    if (UI_FAILS(label && text && expression && evaluation && real, "lr != 0 && lo != 0 && expr != 0 && realr != 0 && real != 0")) {
        for (sDEObject* object : made)
            if (object)
                DEDestroyObject(object);
        return 0;
    }
    // The objects stay marked as left out while the user types. FreeExpressionTool_terminate
    // clears the bit when the expression is kept.
    for (sDEObject* object : made)
        DESetObjectStateBits(object, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    // The evaluation reads the expression and puts out the real. This makes it the real's
    // controlling relation, which is how FreeExpressionTool_terminate finds it again without a
    // field in the rep; the label is found from the text in the same way.
    DESetAttribute(evaluation, de::id::engine_attribute_2070, 1, &expression);
    DESetAttribute(evaluation, de::id::out_real, 1, &real);
    linkAndOperate(evaluation);
    DESetAttribute(label, de::id::engine_attribute_2078, 1, &expression);
    DESetAttribute(label, de::id::engine_attribute_2081, 1, &view);
    DESetAttribute(label, de::id::label_text, 1, &text);
    linkAndOperate(label);
    rep = FreeExpressionToolRep{view, text, expression, real};
    const int halfWidth = event.viewBox->width / 2;
    const int halfHeight = event.viewBox->height / 2;
    // Turns window coordinates, with y growing downwards, into view coordinates centred on the
    // view box with y growing upwards. In a box of 800 by 600 at scale 0.01, a click at (500, 200)
    // gives ((500 - 400) * 0.01, (300 - 200) * 0.01) = (1, 1).
    double position[2] = {(event.localX - halfWidth) * event.scale, (halfHeight - event.localY) * event.scale};
    DEProcessMessage(text, de::id::set_text_position, position);
    sTKHandle* handle = de::getTextHandle(text);
    // The expression element has to be in the text before TKEditLabel below can open it as element
    // 1.
    if (handle)
        TKTextParse(handle, L"<t3object index=0 facet=expr></t3object>");
    // Clearing first leaves the new text as the only selected object.
    clearSelection(owner);
    DEDocumentSetInfo select{selectionSet, 1, &rep.textObject, nullptr};
    DEProcessMessage(owner, id::insert_in_document_set, &select);
    // The expression is the text's first element; elements are numbered from 1.
    if (handle)
        TKEditLabel(handle, view, 1, 0, 0);
    return 0;
}

int processManipulatorInput(FreeExpressionToolRep& rep, DEInputEvent& event)
{
    switch (event.kind) {
    case pointerMoveEvent:
        if (event.pickVector && event.viewBox && isA(event.viewBox->object, id::gview3)) {
            event.cursor = DE_CURSOR_IBEAM;
            return 1;
        }
        return 0;
    // Every key counts as handled, but only Return and Escape act, and only while a text is open.
    case keyEvent:
        if (rep.textObject && (event.key.type == returnKey || event.key.type == escapeKey))
            FreeExpressionTool_terminate(&rep, event.key.type == returnKey);
        return 1;
    case clickEvent:
        // A click during typing only ends it. Another expression needs a further click, which then
        // finds textObject null.
        if (rep.textObject) {
            FreeExpressionTool_terminate(&rep, true);
            return 1;
        }
        return startExpression(rep, event);
    default:
        return 1;
    }
}

int process(sDEObject* tool, int messageId, void* data)
{
    FreeExpressionToolRep* rep = repOf(tool);
    switch (messageId) {
    case de::id::create_rep:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *rep = FreeExpressionToolRep{};
        DESetObjectStateBits(tool, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        return baseProc(tool, messageId, data);
    case de::id::get_manipulation_flags:
        return kManipulationFlags;
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(input != nullptr && input->event != nullptr, "pmi != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return processManipulatorInput(*rep, *input->event);
    }
    case id::notify_tool_activated:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // A null textObject is enough to mark the tool idle; the two fields left alone are
        // overwritten by the next startExpression.
        rep->view = nullptr;
        rep->textObject = nullptr;
        return 0;
    case id::notify_tool_deactivated:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // When nothing is being typed this returns at once, so leaving an idle tool changes
        // nothing.
        FreeExpressionTool_terminate(rep, false);
        return 1;
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

bool FreeExpressionTool_terminate(FreeExpressionToolRep* rep, bool accept)
{
    if (!rep || !rep->textObject)
        return false;
    sDEObject* text = rep->textObject;
    // Both relations are looked up before anything is destroyed, because they can be reached only
    // through the text and the real.
    sDEObject* label = DEGetControllingRelation(text);
    sDEObject* evaluation = DEGetControllingRelation(rep->realObject);
    sTKHandle* handle = de::getTextHandle(text);
    // Without a text handle this stays 0, and the objects are then dropped even if accept is true.
    const int ended = handle ? TKEndEdit(handle, accept) : 0;
    sDEObject* owner = DEGetOwner(rep->view);
    if (!accept || ended != 1) {
        for (sDEObject* object : {text, label, rep->realObject, rep->expressionObject, evaluation})
            if (object)
                DEDestroyObject(object);
    } else {
        for (sDEObject* object : {text, label, rep->realObject, evaluation, rep->expressionObject})
            if (object)
                DESetObjectStateBits(object, DE_STATE_LEFT_OUT, 0);
        // Ids go out in order of dependence: the expression, the evaluation that reads it, the
        // real it yields, then the label and its text.
        for (sDEObject* object : {rep->expressionObject, evaluation, rep->realObject, label, text})
            if (object)
                DEAssignID(object);
        // Marked once, after all five objects have their ids, so the recorded state holds the
        // whole expression.
        if (owner)
            DEProcessMessage(owner, id::mark_document_recovery_state, nullptr);
    }
    // startExpression selected the text, so the selection is emptied whether the objects stay or
    // go.
    if (owner)
        clearSelection(owner);
    *rep = FreeExpressionToolRep{};
    return true;
}

bool registerFreeExpressionToolClass()
{
    return de::registerClassOnBase(id::free_expression_tool, id::tool, sizeof(FreeExpressionToolRep),
                                   de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
