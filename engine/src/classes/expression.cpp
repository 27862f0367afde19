/*
 * Implements typed expressions and the relation that evaluates them. An expression object keeps
 * the text and a compiled kernel form, and both change together through setText. The evaluation
 * relation has no data of its own: on operate it takes the compiled form from its linked
 * expression, fills the variables from its input objects, evaluates into the kernel real of its
 * output and then notifies that output's observers. Variables name inputs by position, so the
 * order of in_objects matters.
 */
#include "classes/engine-classes.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

namespace de {

namespace {

// The text as typed (with "$n" variables) and its compiled form; the text is what documents keep.
struct ExpressionRep {
    // Both pointers are owned by the rep: create_rep sets them up and destroy_rep frees them.
    std::wstring* text;
    sMKExpression* compiled;
};

ExpressionRep* expressionRep(sDEObject* object)
{
    return static_cast<ExpressionRep*>(DEGetRep(object, id::expression));
}

// A text that does not compile leaves the expression without a kernel form.
void setText(ExpressionRep& rep, const wchar_t* text)
{
    rep.text->assign(text ? text : L"");
    // The old form is destroyed on each change of text, so a handle obtained earlier through
    // get_kernel_handle must not be used afterwards.
    if (rep.compiled)
        MKDestroyExpression(rep.compiled);
    rep.compiled = MKCreateExpression();
    if (rep.compiled && MKInitializeExpression(rep.compiled, rep.text->c_str()) != 1) {
        MKDestroyExpression(rep.compiled);
        rep.compiled = nullptr;
    }
}

// Typed characters that the markup of live texts would read as its own.
std::wstring escaped(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int expressionMessageProc(sDEObject* object, int messageId, void* data)
{
    ExpressionRep* rep = expressionRep(object);
    std::optional<int> answer = valueElementMessage(
        rep != nullptr, messageId, data, [&] { return std::optional(*rep->text); },
        [&](const wchar_t* text) {
            // A text that does not compile is still accepted, so a document keeps what was typed.
            // Unlike the edits below, parsing sends no notice to observers.
            setText(*rep, text);
            return 1;
        });
    if (answer)
        return *answer;
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        rep->text = new std::wstring;
        rep->compiled = nullptr;
        break;
    case id::destroy_rep:
        if (rep) {
            if (rep->compiled)
                MKDestroyExpression(rep->compiled);
            delete rep->text;
        }
        break;
    case id::get_kernel_handle:
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && data != 0"))
            return -1;
        *static_cast<sMKExpression**>(data) = rep->compiled;
        // The handle is lent, not given away. When the text did not compile the caller gets null
        // and the answer 0.
        return rep->compiled ? 1 : 0;
    case id::get_text_field: {
        // A label shows the typed text as the field "expr", an element that can be typed into,
        // which sets the text.
        auto* field = static_cast<DEGetTextField*>(data);
        if (DE_FAILS(rep != nullptr && field && field->out && field->out->putString, "field != 0"))
            return -1;
        if (!field->name || std::wcscmp(field->name, L"expr") != 0)
            break;
        // The typed text is escaped before it goes between the tags; a raw less-than sign in a
        // comparison would otherwise be read as the start of a tag.
        const std::wstring shown = L"<t3anchor index=0 facet=expr edit=1>" + escaped(*rep->text) + L"</t3anchor>";
        field->out->putString(field->out->data, shown.data(), static_cast<int>(shown.size()));
        return 1;
    }
    case id::set_text_field: {
        auto* field = static_cast<DESetTextField*>(data);
        if (DE_FAILS(rep != nullptr && field != nullptr, "field != 0"))
            return -1;
        if (!field->name || std::wcscmp(field->name, L"expr") != 0)
            break;
        setText(*rep, field->text);
        DENotifyObservers(object, 1);
        return 1;
    }
    case id::engine_message_2135:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // Null data is allowed and makes the text empty.
        setText(*rep, static_cast<const wchar_t*>(data));
        DENotifyObservers(object, 1);
        return 1;
    case id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        ExpressionRep* from = source ? expressionRep(source) : nullptr;
        if (DE_FAILS(rep != nullptr && from != nullptr, "rep != 0 && source != 0"))
            return -1;
        // Copying the text is enough, because setText compiles a separate form for this object. A
        // copy from itself skips that but still notifies.
        if (from != rep)
            setText(*rep, from->text->c_str());
        DENotifyObservers(object, 1);
        return 1;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

// A variable "$n" stands for input n, "$n.f" for its field f; the rest of the name must be empty.
bool readVariable(const std::wstring& name, std::size_t& input, std::wstring& field)
{
    // "$12.y" gives input 12 and field "y", "$3" gives input 3 and field "x", and "$3." is
    // refused.
    if (name.size() < 2 || name[0] != L'$' || !std::iswdigit(name[1]))
        return false;
    std::size_t at = 1;
    input = 0;
    while (at < name.size() && std::iswdigit(name[at])) {
        // Tested before the next digit is added, so the number can reach at most 1000 * 10 + 9 =
        // 10009 and cannot overflow. Whether such an input exists is for the caller to check.
        if (input > 1000)
            return false;
        input = input * 10 + std::size_t(name[at++] - L'0');
    }
    field = L"x";
    if (at == name.size())
        return true;
    if (name[at] != L'.' || at + 1 == name.size())
        return false;
    field = name.substr(at + 1);
    return true;
}

void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, std::size_t(length));
}

// Gives every variable its input's value; false when one names no input or no usable value.
bool setVariables(sDEObject* relation, sMKExpression* compiled)
{
    const int count = MKGetNumberOfVariables(compiled);
    const int inputs = DEGetAttributeSize(relation, id::in_objects);
    // One kernel real serves as scratch space for the variables in turn. Failures end the loop
    // through its condition instead of returning, so the real is destroyed on those paths too.
    sMKReal* value = MKCreateReal();
    if (!value)
        return false;
    bool set = true;
    for (int v = 0; set && v < count; ++v) {
        std::wstring name;
        sMKOutStream out{appendTo, &name};
        std::size_t input = 0;
        std::wstring field;
        // The name must be read before the index can be compared; a failure at this point leaves
        // object null below, which ends the loop.
        set = MKGetVariableName(compiled, v, &out) >= 0 && readVariable(name, input, field)
            && input < std::size_t(inputs);
        sDEObject* object = set ? DEGetAttributeElement(relation, id::in_objects, int(input)) : nullptr;
        DEGetRealField query{field.c_str(), value, {}, 2};
        // An input counts only if it is defined, knows the field and reports status 0.
        set = object && DEGetObjectStateBits(object, DE_STATE_DEFINED) != 0
            && DEProcessMessage(object, id::get_real_field, &query) == 1 && query.status == 0;
        int units[3] = {};
        // The values go into the expression's own compiled form, which another relation may also
        // use, so they are set again before each evaluation.
        set = set && MKSetVariableValueI(compiled, v, value, units) >= 0;
    }
    MKDestroyReal(value);
    return set;
}

// Status 0 with the value; a result the kernel cannot give stays defined with status 2 so that
// it shows as undefined; missing inputs leave it undefined.
int operateEvaluation(sDEObject* relation)
{
    sDEObject* result = DEGetAttributeElement(relation, id::out_real, 0);
    // With no real to write to there is nothing to do, and that counts as success.
    if (!result || DEIsA(result, id::real) <= 0)
        return 1;
    sDEObject* expression = DEGetAttributeElement(relation, id::engine_attribute_2070, 0);
    ExpressionRep* expressionData = expression && DEIsA(expression, id::expression) > 0 ? expressionRep(expression) : nullptr;
    sMKExpression* compiled = expressionData ? expressionData->compiled : nullptr;
    sMKReal* value = nullptr;
    DEProcessMessage(result, id::get_kernel_handle, &value);
    // Status 2 stands unless evaluation succeeds and yields a finite number.
    int status = 2;
    bool defined = false;
    if (compiled && value && setVariables(relation, compiled)) {
        defined = true;
        int units[3] = {};
        if (MKEvaluateExpression(compiled, value, units) == 1) {
            double number = 0;
            if (MKGetRealDoubleValue(value, &number) >= 0 && std::isfinite(number))
                status = 0;
        }
    } else if (compiled && value && MKGetNumberOfVariables(compiled) == 0) {
        // Without variables, setVariables fails only when it gets no scratch real. No input is
        // missing in that case, so the result stays defined, with status 2.
        defined = true;
    }
    // Status and defined bit are both set before the notice goes out, so observers find the
    // finished state. The notice is sent for an undefined result as well.
    DEProcessMessage(result, id::set_real_status, &status);
    DESetObjectStateBits(result, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    DENotifyObservers(result, 1);
    return 1;
}

int evaluationMessageProc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::link_attributes:
        DELinkInputAttribute(object, id::engine_attribute_2070);
        DELinkInputAttribute(object, id::in_objects);
        DELinkOutputAttribute(object, id::out_real);
        return 1;
    case id::operate:
        return operateEvaluation(object);
    case id::query_attribute_arity: {
        auto* query = static_cast<DEQueryAttributeArity*>(data);
        if (DE_FAILS(query != nullptr, "query != 0"))
            return -1;
        // Zero inputs are accepted too, since an expression such as 2+3 has no variables.
        if (query->attribute == id::in_objects)
            return query->count >= 0 ? 1 : 0;
        break;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour expressionClass{expressionMessageProc, sizeof(ExpressionRep)};
// No rep bytes are needed, because the relation reads what it works on through its attributes at
// each operate.
const ClassBehaviour expressionEvaluationClass{evaluationMessageProc, 0};

} // namespace de
