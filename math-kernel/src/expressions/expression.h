// The expression object behind the Expression handle: the user's text as last given, the tree
// compiled from it and the variable table that compilation fills. Empty after creation,
// compiled, or uncompiled (text kept, no tree, no variables) after a text that does not compile.
// Evaluation runs the program built from the tree for the variables' units; a change of unit
// leaves it stale until the next evaluation rebuilds it, so that setting every variable of a
// large text costs one build. Evaluation may thus write the program: an expression is not
// evaluated from two threads at once.
#pragma once

#include <string>

#include "core/object.h"
#include "expressions/expression-compiler.h"
#include "expressions/expression-evaluator.h"
#include "expressions/expression-program.h"
#include "expressions/expressions.h"

namespace mk {

template <class R>
class ExpressionsT<R>::Expression : public Object {
public:
    const std::wstring& sourceText() const { return text; }
    const variable_table& variableTable() const { return variables; }

    // Discards the variables, the tree and the text, then stores a copy of source (none when null
    // or empty) and compiles it; true when it compiled.
    bool replaceText(const wchar_t* source)
    {
        std::wstring next = source ? source : L"";
        stale = true;
        variables.clear();
        tree.reset();
        text = std::move(next);
        try {
            return cr_compile(substring{text.c_str(), 0, static_cast<std::ptrdiff_t>(text.size())}, tree, variables,
                              nullptr, 0) == 1;
        } catch (...) {
            variables.clear();
            throw;
        }
    }

    // Takes source's text and then the value of every source variable whose namesake the new
    // table has; true when the two tables have the same names. Source may be this expression.
    bool copyFrom(const Expression& source)
    {
        const std::wstring sourceText = source.text;
        const variable_table sourceVariables = source.variables;
        replaceText(sourceText.c_str());
        bool matched = variables.size() == sourceVariables.size();
        for (const variable_entry& entry : sourceVariables) {
            const std::ptrdiff_t index = variables.find(entry.name);
            if (index < 0)
                matched = false;
            else
                variables[static_cast<std::size_t>(index)].value = entry.value;
        }
        return matched;
    }

    // Replaces the value and unit of the entry at index (below the table's size); its flag stays
    // as compilation set it.
    void setVariable(std::size_t index, const UReal& value)
    {
        UReal& entry = variables[index].value;
        stale = stale || entry.angleUnit != value.angleUnit || entry.lengthExponent != value.lengthExponent ||
                entry.secondExponent != value.secondExponent;
        entry = value;
    }

    // The status of evaluating the tree; units receives the result's unit (angle, length and
    // second dimension), cleared on failure, and value the result's value on success only.
    // Inlined into the exported evaluation, which runs on every change of a variable.
    [[gnu::always_inline]] int evaluate(R& value, int* units) const
    {
        if (stale) {
            program.build(tree.get(), variables);
            stale = false;
        }
        if (!program.usable())
            return walk(value, units);
        const int status = program.run(variables, value);
        const UReal& unit = status == 1 ? program.resultUnit() : UReal{};
        units[0] = unit.angleUnit;
        units[1] = unit.lengthExponent;
        units[2] = unit.secondExponent;
        return status;
    }

private:
    int walk(R& value, int* units) const
    {
        UReal result;
        const int status = cr_evaluate(tree.get(), &variables, result);
        units[0] = result.angleUnit;
        units[1] = result.lengthExponent;
        units[2] = result.secondExponent;
        if (status == 1)
            value = result.value;
        return status;
    }

    std::wstring text;
    std::unique_ptr<compile_result> tree;
    variable_table variables;
    mutable Program program;
    // The program does not answer for the text or the units of the table.
    mutable bool stale = true;
};

} // namespace mk
