/*
 * Builds a calculation from typed text and picked numbers and keeps its result live. The text
 * calls the inputs by letter, a being the first in mInputs; updateExpression rewrites it with $n
 * references for a private expression, evaluation and result. Clicks, window input and the opening
 * of an existing expression all change text or inputs, then run updateExpression and
 * updatePalette, which shows the outcome in the expression window. The finishing step goes to
 * complete, which gives the private objects to the document with a label or copies them into the
 * edited expression. Letters, mInputs and $n must keep the same order throughout.
 */
#include "tools/expression-tool.h"

#include "document/document.h"
#include "events/event-target.h"

#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"
#include "de/de-geometry-records.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <set>

namespace ui {

DEMessageProc ExpressionTool::mBaseProc = nullptr;

namespace {

// Pointer clicks, 0x400, 0x800 and Return.
constexpr int kConstructorFlags = 11265;
// Data dragged over or dropped.
constexpr int kManipulationFlags = 4096;
// One letter per input: index 0 is a and index 25 is z, and an index of 26 would fall outside the
// alphabet.
constexpr std::size_t kMaxInputs = 26;

struct ExpressionToolRep {
    // Null until create_rep makes the tool and again after destroy_rep; dispatch sends messages
    // that arrive outside that span to the base class.
    ExpressionTool* tool;
};

void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, std::size_t(length));
}

// An input's letter follows from its place in mInputs, so a label has to be drawn anew when its
// object joins, leaves or moves. Objects without a label text are passed over.
void invalidateLabel(sDEObject* object)
{
    if (sTKHandle* handle = de::getTextHandle(de::getFirstContainingLabel(object)))
        TKInvalidateText(handle);
}

void hand(sDEObjectStream* stream, sDEObject* object)
{
    if (stream && stream->process)
        stream->process(stream->data, object);
}

// The object a picked number stands for: a text stands for what its label shows or labels.
sDEObject* standsFor(sDEObject* object)
{
    if (!isA(object, de::id::text))
        return object;
    // A text that no relation controls stands for nothing, and processConstructorInput refuses a
    // pick whose object is null.
    sDEObject* label = DEGetControllingRelation(object);
    if (!label)
        return nullptr;
    if (sDEObject* shown = DEGetAttributeElement(label, de::id::engine_attribute_2078, 0))
        return shown;
    return DEGetAttributeElement(label, de::id::in_object, 0);
}

// Collects the result and what depends on it, then looks for the object there. It keeps an edited
// expression from taking its own result, or something computed from it, as an input, which would
// close a circle.
bool isOutputOf(sDEObject* object, sDEObject* result)
{
    if (!result || !object)
        return false;
    OwnedObjectSet outputs = newObjectSet();
    if (!outputs)
        return false;
    DEInsertObjectInSet(outputs.get(), result);
    DEExtendSetToOutputs(outputs.get());
    return DEIsObjectInSet(outputs.get(), object) != 0;
}

// Gives the text in the kernel's notation, with inputs as $0, $1 and so on. It is empty when there
// is no kernel or nothing was compiled.
std::wstring kernelText(sDEObject* expression)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKExpression* compiled = expression ? de::getMKExpression(expression) : nullptr;
    std::wstring text;
    if (mk && compiled) {
        sMKOutStream out{appendTo, &text};
        mk->GetExpression(compiled, &out);
    }
    return text;
}

} // namespace

void ExpressionTool::destroyPrivateObjects()
{
    // The tool stops observing before the result goes. The evaluation is then destroyed ahead of
    // the result and the expression it refers to.
    if (mResult)
        DEUnregisterObserverInSubject(mObject, mResult);
    for (sDEObject** object : {&mExpressionInstance, &mResult, &mExpression}) {
        if (*object)
            DEDestroyObject(*object);
        *object = nullptr;
    }
}

// Brings the tool back to an empty text without inputs. It touches the labels of the inputs, so
// those have to be alive still; destroy_rep therefore does not use it. mCursor keeps its value,
// and the next click brings it into range.
void ExpressionTool::reset()
{
    mText.clear();
    for (sDEObject* input : mInputs)
        invalidateLabel(input);
    mInputs.clear();
    destroyPrivateObjects();
    mDropPosition[0] = mDropPosition[1] = 0;
    // initEditExpression selected the edited result in its document, and leaving the edit takes
    // that selection back.
    if (mEditedResult) {
        DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
        DEProcessMessage(DEGetOwner(mEditedResult), id::clear_document_set, &clear);
        mEditedResult = nullptr;
    }
}

void ExpressionTool::updateExpression()
{
    std::wstring translated;
    const std::size_t length = mText.size();
    // One past the last letter in use: with three inputs it is d, so a, b and c are translated and
    // a lone d stays as typed.
    const wchar_t last = wchar_t(L'a' + mInputs.size());
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = mText[i];
        // Only a letter without letters beside it names an input, which leaves function names
        // whole: with two inputs 2*a+sin(b) becomes 2*$0+sin($1).
        const bool alone = std::iswalpha(c) && (i == 0 || !std::iswalpha(mText[i - 1]))
            && (i + 1 == length || !std::iswalpha(mText[i + 1]));
        // An e after a digit or a letter is an exponent, as in 2e3.
        const bool exponent = c == L'e' && i > 0 && std::iswalnum(mText[i - 1]);
        if (!alone || c < L'a' || c >= last || exponent) {
            translated += c;
            continue;
        }
        translated += L"$" + std::to_wstring(c - L'a');
        // An underscore and a letter select a coordinate, so a_x becomes $0.x. Both characters are
        // skipped, or the x would be read again as an input of its own.
        if (i + 2 < length && mText[i + 1] == L'_' && std::iswalpha(mText[i + 2])) {
            translated += L'.';
            translated += mText[i + 2];
            i += 2;
        }
    }
    // The three objects are made on first use and reused by later updates. The expression and the
    // evaluation have no owner and must be destroyed by the tool, while the result is a member of
    // the tool object.
    if (!mExpression)
        mExpression = DECreateObject(de::id::expression, nullptr, nullptr);
    if (!mExpressionInstance)
        mExpressionInstance = DECreateObject(de::id::expression_evaluation, nullptr, nullptr);
    if (!mResult)
        mResult = DECreateObject(de::id::real, mObject, nullptr);
    if (UI_FAILS(mExpression && mExpressionInstance && mResult, "mExpression != 0 && mExpressionInstance != 0 && mResult != 0"))
        return;
    DEProcessMessage(mExpression, de::id::engine_message_2135, translated.data());
    DESetAttribute(mExpressionInstance, de::id::engine_attribute_2070, 1, &mExpression);
    // Passed in the order of the letters, so that $n in the translated text meets element n.
    DESetAttribute(mExpressionInstance, de::id::in_objects, int(mInputs.size()), mInputs.data());
    DESetAttribute(mExpressionInstance, de::id::out_real, 1, &mResult);
    DEProcessMessage(mExpressionInstance, de::id::link_attributes, nullptr);
    DEScheduleUpdateActivity(mExpressionInstance);
    DEProcessMessage(mExpressionInstance, de::id::operate, nullptr);
    // A later change of the result comes back as subject_changed and refreshes the window. As
    // every update registers again, complete has to unregister after its last update.
    DERegisterObserverInSubject(mObject, mResult, 1, 1);
}

// Reverses the translation of updateExpression. The map leads from old input numbers to new ones,
// and numbers beyond its end stay as they are, so an empty map changes none. With the map 0, -1, 1
// the text $0+$2.x becomes a+b_x.
std::wstring ExpressionTool::kernelTextAsLetters(const std::vector<int>& map) const
{
    const std::wstring text = kernelText(mExpression);
    std::wstring letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'$' || i + 1 == text.size() || !std::iswdigit(text[i + 1])) {
            letters += text[i];
            continue;
        }
        std::size_t end = i + 1;
        std::size_t n = 0;
        // Reading stops once the number reaches 1000, so a long run of digits cannot overflow it.
        while (end < text.size() && std::iswdigit(text[end]) && n < 1000)
            n = n * 10 + std::size_t(text[end++] - L'0');
        const int index = n < map.size() ? map[n] : int(n);
        letters += wchar_t(L'a' + index);
        if (end < text.size() && text[end] == L'.') {
            letters += L'_';
            ++end;
        }
        // The loop's own increment then lands on the first character after the reference; a
        // coordinate letter is copied there as plain text.
        i = end - 1;
    }
    return letters;
}

// Drops the inputs that the compiled text no longer refers to and closes the gaps between the
// letters. It gives 0 and leaves the inputs alone when nothing is compiled, since it cannot tell
// then which are in use.
int ExpressionTool::compactInputs()
{
    if (!mExpression)
        return 0;
    if (UI_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || !de::getMKExpression(mExpression))
        return 0;
    const std::wstring text = kernelText(mExpression);
    std::set<std::size_t> referenced;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'$')
            continue;
        std::size_t n = 0;
        std::size_t end = i + 1;
        while (end < text.size() && std::iswdigit(text[end]) && n < 1000)
            n = n * 10 + std::size_t(text[end++] - L'0');
        // A $ without digits is no reference and must not count as input 0.
        if (end > i + 1)
            referenced.insert(n);
    }
    // Sized before anything is erased, because it is indexed by the old input numbers.
    std::vector<int> map(mInputs.size());
    bool removed = false;
    // Runs from the end so that an erased input does not shift those still to be tested. The
    // labels of kept inputs are invalidated too, as their letters may change.
    for (std::size_t i = mInputs.size(); i-- > 0;) {
        invalidateLabel(mInputs[i]);
        if (!referenced.count(i)) {
            mInputs.erase(mInputs.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return 1;
    // With inputs a, b, c and the text $0+$2, b is dropped and the map is 0, -1, 1, so the text
    // reads a+b where it read a+c. The -1 is not looked up, because no reference to that input
    // exists.
    for (std::size_t i = 0, kept = 0; i < map.size(); ++i)
        map[i] = referenced.count(i) ? int(kept++) : -1;
    mText = kernelTextAsLetters(map);
    updateExpression();
    return 1;
}

int ExpressionTool::initEditExpression(sDEObject* result)
{
    // Comes first so that an earlier edit gives up its inputs and its selection. With a null
    // result the call ends here, which is how a double click on empty space leaves the edit.
    reset();
    if (!result)
        return 0;
    sDEObject* relation = DEGetControllingRelation(result);
    sDEObject* expression = isA(relation, de::id::expression_evaluation)
        ? DEGetAttributeElement(relation, de::id::engine_attribute_2070, 0)
        : nullptr;
    if (!expression || UI_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || !de::getMKExpression(expression))
        return 0;
    // Taken in the relation's own order, which is what the $n in its expression count by.
    for (int i = 0, n = DEGetAttributeSize(relation, de::id::in_objects); i < n; ++i)
        mInputs.push_back(DEGetAttributeElement(relation, de::id::in_objects, i));
    {
        // The letters come from the edited expression's own text.
        sDEObject* own = mExpression;
        // kernelTextAsLetters reads mExpression, so the document's expression is lent to it for
        // one call. The tool's own must be back before updateExpression, which would otherwise
        // write into the document's object.
        mExpression = expression;
        mText = kernelTextAsLetters({});
        mExpression = own;
    }
    for (sDEObject* input : mInputs)
        invalidateLabel(input);
    mEditedResult = result;
    // Builds private objects beside the edited ones, so the document's expression stays as it was
    // until complete copies the changes over.
    updateExpression();
    compactInputs();
    sDEObject* document = DEGetOwner(result);
    DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
    DEProcessMessage(document, id::clear_document_set, &clear);
    DEDocumentSetInfo select{selectionSet, 1, &mEditedResult, nullptr};
    DEProcessMessage(document, id::insert_in_document_set, &select);
    return 1;
}

// Bit 2 of the mask fills in the result's text, bit 8 reports whether the result is usable and bit
// 16 whether an existing one is being edited. With a mask of 15 the last flag goes out false even
// during an edit, because 16 is not in it.
void ExpressionTool::updatePalette(int mask)
{
    // Looked up on first need and then kept: the tool's owner is asked first, the topmost owner
    // next. Without a window the update does nothing.
    if (!mWindow) {
        sDEObject* owner = DEGetOwner(mObject);
        if (!owner || DEProcessMessage(owner, id::get_expression_window, &mWindow) < 1 || !mWindow) {
            mWindow = nullptr;
            if (sDEObject* top = DEGetTopOwner(mObject))
                DEProcessMessage(top, id::get_expression_window, &mWindow);
        }
    }
    if (!mWindow)
        return;
    std::wstring result;
    const bool defined = mResult && DEGetObjectStateBits(mResult, DE_STATE_DEFINED) != 0;
    if ((mask & 2) && defined) {
        sDEOutStream out{appendTo, &result};
        DEGetTextField field{};
        field.name = L"x";
        field.precision = 10;
        field.out = &out;
        DEProcessMessage(mResult, de::id::get_text_field, &field);
        if (result.find(L"undefined_real") != std::wstring::npos) {
            result.clear();
            de::appendStringValue(mObject, L"real_state_undefined_string", result);
        }
    }
    int status = 0;
    // A result can be defined as an object while its number is not: a real status of 2 makes it
    // unusable all the same.
    const bool usable = defined && !(DEProcessMessage(mResult, de::id::get_real_status, &status) == 1 && status == 2);
    // The result's text lives in a local string, so the pointers in the state hold only while the
    // message is being processed.
    DEExpressionWindowState state{mask, mCursor, mText.c_str(), result.c_str(), (mask & 8) && usable,
                                  (mask & 16) && mEditedResult != nullptr};
    DEProcessMessage(mWindow, id::update_expression_window_state, &state);
}

// Serves both the finished label and the preview during a drag. The relation is returned and the
// text comes back through the reference; if either cannot be made, both come back null and nothing
// is left over.
sDEObject* ExpressionTool::makeResultLabel(sDEObject* owner, sDEObject* view, bool fallbackTag, sDEObject*& text) const
{
    sDEObject* label = DECreateObject(de::id::default_label, owner, nullptr);
    text = DECreateObject(de::id::text, owner, nullptr);
    if (UI_FAILS(label && text, "lr != 0 && lo != 0")) {
        if (label)
            DEDestroyObject(label);
        if (text)
            DEDestroyObject(text);
        text = nullptr;
        return nullptr;
    }
    sDEObject* result = mResult;
    DESetAttribute(label, de::id::engine_attribute_2078, 1, &result);
    DESetAttribute(label, de::id::engine_attribute_2081, 1, &view);
    DESetAttribute(label, de::id::label_text, 1, &text);
    std::wstring content;
    de::appendStringValue(owner, L"prefix_expression_label_string", content);
    const bool named = de::appendStringValue(owner, L"expression_label_string", content);
    // Replaces the content as a whole, a prefix included, when the document has no label string of
    // its own. The drag preview passes false and does without this.
    if (fallbackTag && !named)
        content = L"<t3object index=0 facet=x precision=2 approx=1></t3object>";
    if (sTKHandle* handle = de::getTextHandle(text))
        TKTextParse(handle, content.c_str());
    return label;
}

// Ends the expression on the finishing event. Until the result is defined and a view is active it
// gives 0, with text and inputs kept, so the user can go on.
int ExpressionTool::complete(DEProcessConstructorInput& pci)
{
    updateExpression();
    if (!mResult || DEGetObjectStateBits(mResult, DE_STATE_DEFINED) == 0)
        return 0;
    compactInputs();
    sDEObject* view = nullptr;
    if (DEProcessMessage(pci.owner, id::get_active_view, &view) < 1 || !view)
        return 0;
    // Has to follow compactInputs, which may update the expression and so register the observer
    // again.
    DEUnregisterObserverInSubject(mObject, mResult);
    sDEObject* editedRelation = mEditedResult ? DEGetControllingRelation(mEditedResult) : nullptr;
    sDEObject* editedExpression = editedRelation ? DEGetAttributeElement(editedRelation, de::id::engine_attribute_2070, 0) : nullptr;
    // An edit changes the existing relation and expression in place, so the result object remains
    // the same one for whatever uses it. Nothing goes to the created stream, and reset then
    // destroys the private copies.
    if (mEditedResult && mExpression && editedExpression) {
        DESetAttribute(editedRelation, de::id::in_objects, int(mInputs.size()), mInputs.data());
        DEProcessMessage(editedExpression, de::id::copy_from, mExpression);
        DEProcessMessage(editedRelation, de::id::link_attributes, nullptr);
        DEScheduleUpdateActivity(editedRelation);
        DEScheduleOperate(editedRelation);
        reset();
        updatePalette(31);
        return 2;
    }
    // The private objects themselves move into the document, the relation ahead of its result and
    // expression. They are linked and operated again below under their new owner.
    for (sDEObject* object : {mExpressionInstance, mResult, mExpression}) {
        DESetOwner(object, pci.owner);
        hand(pci.created, object);
    }
    DEProcessMessage(mExpressionInstance, de::id::link_attributes, nullptr);
    DEProcessMessage(mExpressionInstance, de::id::operate, nullptr);
    sDEObject* text = nullptr;
    sDEObject* label = makeResultLabel(pci.owner, view, true, text);
    if (!label)
        return -1;
    hand(pci.created, label);
    hand(pci.created, text);
    DEProcessMessage(label, de::id::link_attributes, nullptr);
    DEProcessMessage(label, de::id::operate, nullptr);
    // The position stored by the last drag or drop is used here, before reset sets it back to 0.
    DEProcessMessage(text, de::id::set_text_position, mDropPosition);
    // The document owns them now.
    mExpressionInstance = mResult = mExpression = nullptr;
    reset();
    updatePalette(31);
    return 2;
}

int ExpressionTool::processConstructorInput(DEProcessConstructorInput& pci)
{
    pci.prompt = 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const int kind = pci.event ? pci.event->kind : -1;
    // Without a pick two events still matter: a double click leaves the current edit, and the
    // finishing event goes on to complete.
    if (pci.pickIndex < 0) {
        if (kind == doubleClickEvent) {
            DEProcessMessage(mObject, id::set_edit_expression, nullptr);
            return 0;
        }
        if (kind != finishEvent)
            return 0;
    }
    std::wstring coordinate;
    // One kernel number receives the value of every input tested below. It is destroyed right
    // after the loop, ahead of the returns that follow.
    sMKReal* value = mk->CreateReal();
    if (!value)
        return 0;
    bool numbers = true;
    for (int i = 0; numbers && i < pci.nInput; ++i) {
        sDEObject* input = pci.input[i];
        sDEObject* object = standsFor(input);
        std::wstring field = L"x";
        // A text can show several numbers, so for the latest pick the matching pick entry tells
        // which was hit, and its string names the field, such as y. A hit beside the numbers has
        // no name and refuses the step.
        if (isA(input, de::id::text) && i == pci.nInput - 1 && kind != finishEvent) {
            const DEPickVector* pv = pci.event ? pci.event->pickVector : nullptr;
            const DEPickInfo* entry = nullptr;
            for (int p = 0; pv && pv->entries && p < pv->n && !entry; ++p)
                if (pv->entries[p].implicit[0] == input || pv->entries[p].objects[0] == input)
                    entry = &pv->entries[p];
            const wchar_t* name = entry && entry->textPickValue > 0 ? DEGetString(entry->textPickValue) : nullptr;
            numbers = name != nullptr;
            if (numbers)
                field = coordinate = name;
        } else if (!isA(input, de::id::real) && !isA(input, de::id::text)) {
            numbers = false;
        }
        DEGetRealField query{field.c_str(), value, {}, 2};
        numbers = numbers && object && DEProcessMessage(object, de::id::get_real_field, &query) == 1 && query.status == 0;
    }
    mk->DestroyReal(value);
    if (!numbers)
        return 0;
    if (kind == finishEvent)
        return complete(pci);
    if (pci.nInput == 0)
        return 0;
    sDEObject* last = pci.input[pci.nInput - 1];
    // A double click on a number that an expression computes opens that expression for editing; on
    // another number it does nothing.
    if (kind == doubleClickEvent) {
        if (isA(DEGetControllingRelation(last), de::id::expression_evaluation)) {
            DEProcessMessage(mObject, id::set_edit_expression, last);
            return 1;
        }
        return 0;
    }
    sDEObject* object = standsFor(last);
    // Refused for hovering and clicking alike, so no prompt offers an input that would make the
    // edited expression depend on itself.
    if (mEditedResult && isOutputOf(object, mEditedResult))
        return 0;
    if (kind == pointerMoveEvent) {
        pci.prompt = isA(object, geometry::point3) || isA(object, geometry::vector3)
            ? DEGetStringIndex(L"expression_insert_this_coordinate_string", 1)
            : DEGetStringIndex(L"expression_insert_x_string", 1);
        return 1;
    }
    if (kind != clickEvent)
        return 0;
    // An object picked again keeps the letter it has and does not use up another of the 26.
    auto found = std::find(mInputs.begin(), mInputs.end(), object);
    std::size_t index = std::size_t(found - mInputs.begin());
    if (found == mInputs.end()) {
        if (mInputs.size() >= kMaxInputs)
            return 0;
        mInputs.push_back(object);
        invalidateLabel(object);
    }
    // The cursor may be unset or lie beyond a text that has since become shorter, and inserting
    // there would throw.
    if (mCursor < 0 || std::size_t(mCursor) > mText.size())
        mCursor = int(mText.size());
    // For the third input picked at its y coordinate this inserts c_y, which updateExpression
    // turns into $2.y, and the cursor moves on by 3. A click answers 1 however complete the
    // formula is; 2 comes from the finishing event.
    std::wstring inserted(1, wchar_t(L'a' + index));
    if (!coordinate.empty())
        inserted += L"_" + coordinate;
    mText.insert(std::size_t(mCursor), inserted);
    mCursor += int(inserted.size());
    updateExpression();
    updatePalette(15);
    return 1;
}

// Handles the result being dragged from the window into a view. The position is noted on every
// move over the view, and a label is made as a hint until the drop.
int ExpressionTool::processManipulatorInput(DEProcessManipulatorInput& pmi)
{
    DEInputEvent& event = *pmi.event;
    if (!event.viewBox || !isA(event.viewBox->object, id::gview3) || !event.pickVector)
        return 0;
    if (event.kind != dragOverEvent && event.kind != dropEvent)
        return mBaseProc(mObject, de::id::process_manipulator_input, &pmi);
    DEClipboardData data{DE_CLIPBOARD_OBJECT_ID, nullptr};
    if (!event.dragData || DEProcessMessage(event.dragData, id::get_clipboard_data, &data) != 1 || !data.mData)
        return 0;
    const std::string_view digits(data.mData);
    int dropped = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), dropped);
    // The drag data must be a whole number from first to last character; other data is left to the
    // base class.
    if (error != std::errc() || end != digits.data() + digits.size())
        return mBaseProc(mObject, de::id::process_manipulator_input, &pmi);
    // The dragged ID has to be this tool's own. Another object's ID is answered with 1 and has no
    // effect.
    if (dropped != DEGetID(mObject))
        return 1;
    // The event is shared with the caller, so whoever handles it next finds no drag data in it.
    event.dragData = nullptr;
    // Turns window coordinates, with y downwards, into view coordinates around the centre, with y
    // upwards. In a view of 800 by 600 with scale 0.5, the point 500, 100 becomes 50, 100.
    const int halfWidth = event.viewBox->width / 2;
    const int halfHeight = event.viewBox->height / 2;
    mDropPosition[0] = (event.localX - halfWidth) * event.scale;
    mDropPosition[1] = (halfHeight - event.localY) * event.scale;
    // A drop makes no label here: it leaves its position in mDropPosition, where complete finds
    // it.
    if (event.kind == dropEvent || !pmi.hints || !mResult)
        return 1;
    sDEObject* text = nullptr;
    sDEObject* label = makeResultLabel(pmi.owner, event.viewBox->object, false, text);
    if (!label)
        return -1;
    hand(pmi.hints, label);
    hand(pmi.hints, text);
    DEProcessMessage(label, de::id::link_attributes, nullptr);
    DEProcessMessage(label, de::id::operate, nullptr);
    return DEProcessMessage(text, de::id::set_text_position, mDropPosition) == 1 ? 1 : -1;
}

int ExpressionTool::process(int messageId, void* data)
{
    switch (messageId) {
    case de::id::subject_changed:
        updatePalette(2);
        return 1;
    case de::id::query_accept_member: {
        auto* query = static_cast<DEQueryAcceptMember*>(data);
        if (UI_FAILS(query != nullptr, "qam != 0"))
            return -1;
        // Real numbers alone may become members, which lets updateExpression create mResult inside
        // the tool object.
        return query->classId == de::id::real ? 1 : 0;
    }
    case de::id::get_variable_name: {
        auto* request = static_cast<DEGetVariableName*>(data);
        if (UI_FAILS(request != nullptr, "geivn!=0") || UI_FAILS(request->inputObject != nullptr, "geivn->inputObject!=0")
            || UI_FAILS(request->result != nullptr, "geivn->result!=0"))
            return -1;
        // Answers for an object that is an input at the moment, the third being c. The letter goes
        // out with length 1 and no null after it.
        auto found = std::find(mInputs.begin(), mInputs.end(), request->inputObject);
        if (found == mInputs.end())
            return 0;
        const wchar_t letter = wchar_t(L'a' + (found - mInputs.begin()));
        request->result->putString(request->result->data, &letter, 1);
        return 1;
    }
    case de::id::process_constructor_input: {
        auto* pci = static_cast<DEProcessConstructorInput*>(data);
        if (UI_FAILS(pci != nullptr, "pci != 0"))
            return -1;
        return processConstructorInput(*pci);
    }
    case de::id::process_manipulator_input: {
        auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(pmi != nullptr, "pmi != 0") || UI_FAILS(pmi->event != nullptr, "event != 0"))
            return -1;
        return processManipulatorInput(*pmi);
    }
    case de::id::get_constructor_flags:
        return kConstructorFlags;
    case de::id::get_manipulation_flags:
        return kManipulationFlags;
    case id::notify_tool_activated:
        // Starts empty, whatever the last use left. updatePalette comes before the test of mWindow
        // because it is what finds the window.
        reset();
        updatePalette(27);
        if (mWindow)
            DEProcessMessage(mWindow, id::show_window, nullptr);
        return 0;
    case id::notify_tool_deactivated:
        reset();
        if (mWindow)
            DEProcessMessage(mWindow, id::hide_window, nullptr);
        return 0;
    case id::process_expression_window_input: {
        auto* input = static_cast<DEExpressionWindowInput*>(data);
        if (UI_FAILS(input != nullptr, "ewi != 0"))
            return -1;
        if (input->kind == 0) {
            // Inputs whose letters vanish while typing are not dropped here, so a letter deleted
            // and typed again still means the same object. compactInputs clears them out on
            // completion.
            mText = input->text ? input->text : L"";
            mCursor = input->cursor;
            updateExpression();
            updatePalette(15);
            return 1;
        }
        if (input->kind == 1) {
            // Remembered so that the next click inserts its letter where the user placed the
            // cursor.
            mCursor = input->cursor;
            return 1;
        }
        return 0;
    }
    case id::set_edit_expression:
        initEditExpression(static_cast<sDEObject*>(data));
        updatePalette(27);
        return 1;
    default:
        return mBaseProc(mObject, messageId, data);
    }
}

int ExpressionTool::dispatch(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<ExpressionToolRep*>(DEGetRep(object, id::expression_tool));
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Made before the message is passed on, so create_rep itself already runs through the new tool
    // and from there to the base class.
    if (messageId == de::id::create_rep)
        rep->tool = new ExpressionTool(object);
    if (!rep->tool)
        return mBaseProc(object, messageId, data);
    if (messageId == de::id::destroy_rep) {
        const int answer = mBaseProc(object, messageId, data);
        // The result went with the tool's other members, and the inputs may have gone with
        // their document: only the objects that nobody owns are left to destroy.
        ExpressionTool* tool = rep->tool;
        // Cleared because the base class has already destroyed it as a member of the tool object.
        tool->mResult = nullptr;
        for (sDEObject* object : {tool->mExpressionInstance, tool->mExpression})
            if (object)
                DEDestroyObject(object);
        delete tool;
        rep->tool = nullptr;
        return answer;
    }
    return rep->tool->process(messageId, data);
}

bool registerExpressionToolClass()
{
    return de::registerClassOnBase(id::expression_tool, id::tool, sizeof(ExpressionToolRep),
                                   de::messageProc<ExpressionTool::dispatch>, ExpressionTool::mBaseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
