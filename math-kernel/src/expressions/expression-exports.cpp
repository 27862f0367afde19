// The exported functions of the Expression kind.
#include "expressions/expression.h"

#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-expressions.h"
#include "text/mkwostream.h"

using mk::Expressions;

namespace {

void write(sMKOutStream* out, const std::wstring& text)
{
    MKwostream stream(out);
    stream << text;
    stream.handOver();
}

bool isIndex(const Expressions::Expression& expression, std::ptrdiff_t index)
{
    // The sign test also refuses the -1 that the table's find answers for an unknown name. With
    // three variables, 0 to 2 pass and 3 does not.
    return index >= 0 && static_cast<std::size_t>(index) < expression.variableTable().size();
}

// The defined flag stays as compilation set it.
int setVariable(Expressions::Expression& expression, std::ptrdiff_t index, const sMKReal* value, const int* units)
{
    const auto& real = mk::in(value);
    if (!units || !isIndex(expression, index))
        return -1;
    // units must point to three ints in UReal's order: angle unit, length exponent, second
    // exponent. {1, 0, 0} makes the value degrees. Changing one of them makes the next evaluation
    // rebuild its program; a new value alone does not.
    expression.setVariable(static_cast<std::size_t>(index), Expressions::UReal{real.value, units[0], units[1], units[2]});
    return 1;
}

} // namespace

MK_EXPORT sMKExpression* MKCreateExpression(void)
{
    return mk::flat::create<sMKExpression>();
}

// A null expression is nothing to destroy, not a failure.
MK_EXPORT int MKDestroyExpression(sMKExpression* expression) { return expression ? mk::flat::destroy(expression) : 0; }

MK_EXPORT int MKInitializeExpression(sMKExpression* expression, const wchar_t* text)
{
    // The old text, tree and variables go before the new text compiles, so a failure does not
    // bring them back. A null text counts as empty.
    return mk::flat::truth([&] { return mk::out(expression).replaceText(text); });
}

// Takes the whole remaining text: an expression's text form has no end mark of its own.
MK_EXPORT int MKParseExpression(sMKExpression* expression, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] {
        // Set first, so that leaving early reports nothing consumed.
        if (end)
            *end = text;
        auto& target = mk::out(expression);
        // The result is ignored: a text that does not compile is still stored and consumed, and
        // the answer is still 0.
        target.replaceText(text);
        // Points at the terminating null: for "a+1", text + 3.
        if (end && text)
            *end = text + target.sourceText().size();
        return 0;
    });
}

MK_EXPORT int MKSerializeExpression(const sMKExpression* expression, sMKOutStream* out)
{
    return mk::flat::status([&] {
        // An empty text is written too and answers 0, where MKGetExpression answers -1.
        write(out, mk::in(expression).sourceText());
        return 0;
    });
}

MK_EXPORT int MKGetExpression(const sMKExpression* expression, sMKOutStream* out)
{
    return mk::flat::status([&] {
        const auto& source = mk::in(expression);
        if (source.sourceText().empty())
            return -1;
        write(out, source.sourceText());
        return 1;
    });
}

MK_EXPORT int MKCopyExpression(const sMKExpression* source, sMKExpression* destination)
{
    return mk::flat::status([&] {
        const auto& from = mk::in(source);
        // -1 comes after the destination has already taken the text and the values of the names
        // both tables share. Source and destination may be the same object, as copyFrom works from
        // its own copies.
        return mk::out(destination).copyFrom(from) ? 0 : -1;
    });
}

// The evaluation's own failure code is not passed on. It runs whenever a variable changes, so
// its body is inlined whole: one call per evaluation. The attribute stands where both compilers
// take it for the call operator.
MK_EXPORT int MKEvaluateExpression(const sMKExpression* expression, sMKReal* value, int* units)
{
    return mk::flat::status([&]() __attribute__((always_inline)) {
        const auto& source = mk::in(expression);
        auto& real = mk::out(value);
        // evaluate writes three ints through units whether it succeeds or fails, so null must be
        // refused before the call.
        if (!units)
            return -1;
        // An operator's -10 and a function's -20 both become -1; value then keeps what it held.
        return source.evaluate(real.value, units) == 1 ? 1 : -1;
    });
}

MK_EXPORT int MKGetNumberOfVariables(const sMKExpression* expression)
{
    // Names count once, so "a+b*a" gives 2. An empty text and one that does not compile both give
    // 0.
    return mk::flat::status([&] { return static_cast<int>(mk::in(expression).variableTable().size()); });
}

MK_EXPORT int MKGetVariableName(const sMKExpression* expression, int index, sMKOutStream* out)
{
    return mk::flat::status([&] {
        const auto& source = mk::in(expression);
        if (!isIndex(source, index))
            return -1;
        const std::wstring& name = source.variableTable()[static_cast<std::size_t>(index)].name;
        if (name.empty())
            return -1;
        write(out, name);
        return 1;
    });
}

MK_EXPORT int MKGetVariableIndex(const sMKExpression* expression, const wchar_t* name)
{
    return mk::flat::status([&] {
        const auto& source = mk::in(expression);
        // The match is case-sensitive. Replacing the text rebuilds the table, so an index must be
        // looked up again afterwards.
        return name ? static_cast<int>(source.variableTable().find(name)) : -1;
    });
}

MK_EXPORT int MKSetVariableValueI(sMKExpression* expression, int index, const sMKReal* value, const int* units)
{
    return mk::flat::status([&] { return setVariable(mk::out(expression), index, value, units); });
}

MK_EXPORT int MKSetVariableValueN(sMKExpression* expression, const wchar_t* name, const sMKReal* value,
                                  const int* units)
{
    return mk::flat::status([&] {
        auto& target = mk::out(expression);
        // find takes a wstring_view, which must not be built from a null pointer.
        if (!name)
            return -1;
        return setVariable(target, target.variableTable().find(name), value, units);
    });
}

MK_EXPORT int MKAreExpressionsEqual(const sMKExpression* a, const sMKExpression* b)
{
    // Compares identity, not content: two objects holding the same text are different.
    return mk::flat::truth([&] { return &mk::in(a) == &mk::in(b); });
}
