// The expression object behind the Expression handle: the user's text as last given, the tree
// compiled from it and the variable table that compilation fills. Empty after creation,
// compiled, or uncompiled (text kept, no tree, no variables) after a text that does not compile.
#pragma once

#include <string>

#include "core/object.h"
#include "expressions/expression-compiler.h"
#include "expressions/expression-evaluator.h"
#include "expressions/expressions.h"

namespace mk {

template <class R>
class ExpressionsT<R>::Expression : public Object {
public:
    std::wstring text;
    std::unique_ptr<compile_result> tree;
    variable_table variables;

    // Discards the variables, the tree and the text, then stores a copy of source (none when null
    // or empty) and compiles it; true when it compiled.
    bool replaceText(const wchar_t* source)
    {
        std::wstring next = source ? source : L"";
        variables.clear();
        tree.reset();
        text = std::move(next);
        try {
            return cr_compile(substring{text.c_str(), 0, static_cast<std::ptrdiff_t>(text.size())}, tree,
                              variables, nullptr, 0) == 1;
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

    int evaluate(UReal& out) const { return cr_evaluate(tree.get(), &variables, out); }
};

} // namespace mk
