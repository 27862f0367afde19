// The form an expression's evaluation walks: its tree flattened into steps in the order the tree
// walk computes, over an array of slots, with every node's unit worked out once, when the program
// is built, for the units and flags its variables have then. Evaluation is left with arithmetic
// on values and the checks that depend on them, applied in the tree walk's order to the tree
// walk's operands, so it gives the tree walk's values bit for bit and its status codes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "expressions/expression-evaluator.h"
#include "expressions/expressions.h"

namespace mk {

template <class R>
class ExpressionsT<R>::Program {
public:
    // Builds the steps of tree for the units and flags vars has now. Where a unit depends on a
    // value (a length raised to a power that is not a constant) there are no steps: usable()
    // is false and the tree walk evaluates instead.
    void build(const compile_result* tree, const variable_table& vars);
    bool usable() const { return built; }
    // The status cr_evaluate(tree, &vars, out) gives and, on success, out.value in value (left
    // alone on failure), as long as vars has the units and flags the program was built for.
    // Inlined into the evaluation of the expression object, where it is the whole work.
    [[gnu::always_inline]] int run(const variable_table& vars, R& value) const;
    // out's unit on success, which building settled.
    const UReal& resultUnit() const { return unit; }

private:
    // The value last computed is held apart from the slots; a left operand waits in its node's
    // slot while the right operand is computed. Each binary operator has one code per form,
    // which says where its operands are read: a left operand that is a variable load is fused
    // into the operator's step, so that the commonest shapes (variable op variable, variable op
    // constant) cost one dispatch.
    enum Operation : int { kAdd, kSubtract, kMultiply, kDivide, kPower };
    static constexpr int kOperations = 5;
    enum Form : int {
        // The left operand saved in the slot, the right one the value last computed.
        kSavedLast,
        kLastVariable,
        kLastConstant,
        kVariableVariable,
        kVariableConstant,
        // As the two before, after saving the value last computed: where a right operand begins.
        kSaveVariableVariable,
        kSaveVariableConstant,
    };
    static constexpr int kForms = 7;
    // Where a function reads its argument; the same fusion as the operators'.
    enum Argument : int { kOfLast, kOfVariable, kSaveOfVariable };
    static constexpr int kArguments = 3;
    enum Code : std::uint8_t {
        kFail,
        kLoadVariable,
        kLoadConstant,
        // A load that first saves the value last computed: where a right operand begins.
        kSaveLoadVariable,
        kSaveLoadConstant,
        kSave,
        kScaleSaved,
        // Operation op in form f applies as code kOperate + op * kForms + f.
        kOperate,
        // Function id on argument a applies as code kApply + (id - 1) * kArguments + a.
        kApply = kOperate + kOperations * kForms,
    };

    struct Step {
        Code code;
        std::uint16_t slot;
        // The (left) variable's position, the function's id or the status a failing step answers.
        std::int32_t index;
        union {
            R constant;
            // The right variable's position, for the forms that read two variables.
            std::int32_t right;
        };
    };

    // A node's slot counts the right operands on its path from the root, which the nesting
    // bound keeps below this.
    static constexpr int kSlots = kMaxDepth + 1;

    bool emit(const compile_result* node, int slot, const variable_table& vars, UReal& unit);
    bool emitOperator(const compile_result& node, int slot, const variable_table& vars, UReal& unit);
    bool emitFunction(const compile_result& node, int slot, const variable_table& vars, UReal& unit);
    void push(Code code, int slot = 0, std::int32_t index = 0, R constant = R(0));
    // Folds a step that reads the value last computed into the variable load just before it, so
    // that it reads the variable; false when there is no such load.
    bool fuse(Code code, std::int32_t index, R constant);
    // A conversion is a product with its factor, the operation the tree walk applies.
    static R factor(Conversion c) { return convert(c, R(1)); }
    static Operation operationOf(wchar_t op);
    static constexpr int operating(Operation op, Form form)
    {
        return kOperate + static_cast<int>(op) * kForms + static_cast<int>(form);
    }
    static constexpr Code kMultiplyConstant = static_cast<Code>(operating(kMultiply, kLastConstant));
    static constexpr int applying(FunctionId id, Argument argument)
    {
        return kApply + (static_cast<int>(id) - 1) * kArguments + static_cast<int>(argument);
    }
    // The value rule of op; false where op is undefined for x and y.
    template <Operation op>
    [[gnu::always_inline]] static bool operate(R x, R y, R& out);

    std::vector<Step> steps;
    UReal unit;
    bool built = false;
    // The slot the next step saves the value last computed in, or -1.
    int pendingSave = -1;
};

// A save goes with the load that follows it, which is how every right operand computed in
// steps begins. A step right after a variable load reads the variable in place of the value
// last computed: the steps run in a straight line, so the value is the same.
template <class R>
void ExpressionsT<R>::Program::push(Code code, int slot, std::int32_t index, R constant)
{
    if (pendingSave >= 0) {
        const int saveSlot = std::exchange(pendingSave, -1);
        if (code == kLoadVariable || code == kLoadConstant) {
            code = code == kLoadVariable ? kSaveLoadVariable : kSaveLoadConstant;
            slot = saveSlot;
        } else if (code != kFail) {
            push(kSave, saveSlot);
        }
    }
    if (!fuse(code, index, constant))
        steps.push_back(Step{code, static_cast<std::uint16_t>(slot), index, {constant}});
}

template <class R>
bool ExpressionsT<R>::Program::fuse(Code code, std::int32_t index, R constant)
{
    if (steps.empty() || (steps.back().code != kLoadVariable && steps.back().code != kSaveLoadVariable))
        return false;
    Step& load = steps.back();
    const bool saves = load.code == kSaveLoadVariable;
    if (code >= kApply) {
        if ((code - kApply) % kArguments != kOfLast)
            return false;
        load.code = static_cast<Code>(code + static_cast<int>(saves ? kSaveOfVariable : kOfVariable));
        return true;
    }
    if (code < kOperate)
        return false;
    const auto operation = static_cast<Operation>((code - kOperate) / kForms);
    switch ((code - kOperate) % kForms) {
    case kLastVariable:
        load.code = static_cast<Code>(operating(operation, saves ? kSaveVariableVariable : kVariableVariable));
        load.right = index;
        return true;
    case kLastConstant:
        load.code = static_cast<Code>(operating(operation, saves ? kSaveVariableConstant : kVariableConstant));
        load.constant = constant;
        return true;
    default:
        return false;
    }
}

template <class R>
void ExpressionsT<R>::Program::build(const compile_result* tree, const variable_table& vars)
{
    built = false;
    steps.clear();
    pendingSave = -1;
    built = emit(tree, 0, vars, unit);
    if (!built)
        steps.clear();
}

// Leaves the node's value last computed; unit receives its unit. false when the program cannot
// be built.
template <class R>
bool ExpressionsT<R>::Program::emit(const compile_result* node, int slot, const variable_table& vars, UReal& unit)
{
    unit = UReal{};
    if (slot >= kSlots)
        return false;
    if (!node) {
        push(kFail, slot, 0);
        return true;
    }
    switch (node->kind) {
    case kOperator:
        return emitOperator(*node, slot, vars, unit);
    case kFunction:
        return emitFunction(*node, slot, vars, unit);
    case kVariable: {
        std::size_t index = 0;
        const int status = locate(*node, &vars, index);
        if (status != 1) {
            push(kFail, slot, status);
            return true;
        }
        unit = vars[index].value;
        push(kLoadVariable, slot, static_cast<std::int32_t>(index));
        return true;
    }
    case kConstant:
        unit = node->constant;
        push(kLoadConstant, slot, 0, node->constant.value);
        return true;
    default:
        push(kFail, slot, -100);
        return true;
    }
}

// A right operand that is a constant, or a variable that keeps its unit, is read where it is;
// any other is computed after the left one has been saved in the slot. Conversions come after
// both operands, as the tree walk applies them.
template <class R>
bool ExpressionsT<R>::Program::emitOperator(const compile_result& node, int slot, const variable_table& vars,
                                            UReal& unit)
{
    UReal a, b;
    if (!emit(node.left.get(), slot, vars, a))
        return false;
    const compile_result* right = node.right.get();
    std::size_t index = 0;
    Form source = kSavedLast;
    if (right && right->kind == kConstant) {
        source = kLastConstant;
        b = right->constant;
    } else if (right && right->kind == kVariable && locate(*right, &vars, index) == 1) {
        source = kLastVariable;
        b = vars[index].value;
    }
    if (node.op == L'^' && source != kLastConstant && powerUnitNeedsExponent(a, b))
        return false;
    UnitRule rule = operatorUnits(node.op, a, b);
    if (source == kLastVariable && rule.status == 1 && rule.right != kKeep)
        source = kSavedLast;
    if (source == kSavedLast) {
        pendingSave = slot;
        if (!emit(right, slot + 1, vars, b))
            return false;
        if (node.op == L'^' && powerUnitNeedsExponent(a, b))
            return false;
        rule = operatorUnits(node.op, a, b);
    }
    if (rule.status != 1) {
        push(kFail, slot, -10);
        return true;
    }
    R constant = R(0);
    if (source == kSavedLast) {
        if (rule.left != kKeep)
            push(kScaleSaved, slot, 0, factor(rule.left));
        if (rule.right != kKeep)
            push(kMultiplyConstant, slot, 0, factor(rule.right));
    } else {
        if (rule.left != kKeep)
            push(kMultiplyConstant, slot, 0, factor(rule.left));
        if (source == kLastConstant)
            constant = convert(rule.right, b.value);
    }
    push(static_cast<Code>(operating(operationOf(node.op), source)), slot, static_cast<std::int32_t>(index), constant);
    unit = rule.unit;
    return true;
}

template <class R>
typename ExpressionsT<R>::Program::Operation ExpressionsT<R>::Program::operationOf(wchar_t op)
{
    return op == L'+' ? kAdd : op == L'-' ? kSubtract : op == L'*' ? kMultiply : op == L'/' ? kDivide : kPower;
}

template <class R>
bool ExpressionsT<R>::Program::emitFunction(const compile_result& node, int slot, const variable_table& vars,
                                            UReal& unit)
{
    UReal x;
    if (!emit(node.argument.get(), slot, vars, x))
        return false;
    const int id = node.function;
    if (id < kUnaryPlus || id > kRand) {
        push(kFail, slot, -20);
        return true;
    }
    const UnitRule rule = functionUnits(id, x);
    if (rule.status != 1) {
        push(kFail, slot, -20);
        return true;
    }
    if (rule.left != kKeep)
        push(kMultiplyConstant, slot, 0, factor(rule.left));
    push(static_cast<Code>(applying(static_cast<FunctionId>(id), kOfLast)), slot);
    unit = rule.unit;
    return true;
}

template <class R>
template <typename ExpressionsT<R>::Program::Operation op>
inline bool ExpressionsT<R>::Program::operate(R x, R y, R& out)
{
    if constexpr (op == kAdd)
        out = x + y;
    else if constexpr (op == kSubtract)
        out = x - y;
    else if constexpr (op == kMultiply)
        out = x * y;
    else if constexpr (op == kDivide)
        return quotientValue(x, y, out) == 1;
    else
        return powerValue(x, y, out) == 1;
    return true;
}

// Every step is a case of one switch, which the compiler makes one jump table; the forms of an
// operator or a function are spelled once here. A function defined everywhere has its check
// folded away, as its value rule is inlined for its id.
#define MK_OPERATION_CASES(op)                                                                                      \
    case operating(op, kSavedLast):                                                                                 \
        if (!operate<op>(saved[step.slot], last, last))                                                             \
            return -10;                                                                                             \
        break;                                                                                                      \
    case operating(op, kLastVariable):                                                                              \
        if (!operate<op>(last, variable(step.index), last))                                                         \
            return -10;                                                                                             \
        break;                                                                                                      \
    case operating(op, kLastConstant):                                                                              \
        if (!operate<op>(last, step.constant, last))                                                                \
            return -10;                                                                                             \
        break;                                                                                                      \
    case operating(op, kSaveVariableVariable): saved[step.slot] = last; [[fallthrough]];                            \
    case operating(op, kVariableVariable):                                                                          \
        if (!operate<op>(variable(step.index), variable(step.right), last))                                         \
            return -10;                                                                                             \
        break;                                                                                                      \
    case operating(op, kSaveVariableConstant): saved[step.slot] = last; [[fallthrough]];                            \
    case operating(op, kVariableConstant):                                                                          \
        if (!operate<op>(variable(step.index), step.constant, last))                                                \
            return -10;                                                                                             \
        break;
#define MK_FUNCTION_CASES(id)                                                                                       \
    case applying(id, kSaveOfVariable): saved[step.slot] = last; [[fallthrough]];                                   \
    case applying(id, kOfVariable): last = variable(step.index); [[fallthrough]];                                   \
    case applying(id, kOfLast):                                                                                     \
        if (!functionValue(id, last, last))                                                                         \
            return -20;                                                                                             \
        break;

template <class R>
inline int ExpressionsT<R>::Program::run(const variable_table& vars, R& value) const
{
    R saved[kSlots];
    R last = R(0);
    const variable_entry* variables = vars.empty() ? nullptr : &vars[0];
    const auto variable = [variables](std::int32_t index) { return variables[index].value.value; };
    for (const Step& step : steps) {
        switch (static_cast<int>(step.code)) {
        case kFail: return step.index;
        case kSaveLoadVariable: saved[step.slot] = last; [[fallthrough]];
        case kLoadVariable: last = variable(step.index); break;
        case kSaveLoadConstant: saved[step.slot] = last; [[fallthrough]];
        case kLoadConstant: last = step.constant; break;
        case kSave: saved[step.slot] = last; break;
        case kScaleSaved: saved[step.slot] = saved[step.slot] * step.constant; break;
        MK_OPERATION_CASES(kAdd)
        MK_OPERATION_CASES(kSubtract)
        MK_OPERATION_CASES(kMultiply)
        MK_OPERATION_CASES(kDivide)
        MK_OPERATION_CASES(kPower)
        MK_FUNCTION_CASES(kUnaryPlus)
        MK_FUNCTION_CASES(kUnaryMinus)
        MK_FUNCTION_CASES(kAbs)
        MK_FUNCTION_CASES(kCos)
        MK_FUNCTION_CASES(kSin)
        MK_FUNCTION_CASES(kTan)
        MK_FUNCTION_CASES(kArcCos)
        MK_FUNCTION_CASES(kArcSin)
        MK_FUNCTION_CASES(kArcTan)
        MK_FUNCTION_CASES(kCosH)
        MK_FUNCTION_CASES(kSinH)
        MK_FUNCTION_CASES(kTanH)
        MK_FUNCTION_CASES(kArgCh)
        MK_FUNCTION_CASES(kArgSh)
        MK_FUNCTION_CASES(kArgTh)
        MK_FUNCTION_CASES(kSqrt)
        MK_FUNCTION_CASES(kSqr)
        MK_FUNCTION_CASES(kExp)
        MK_FUNCTION_CASES(kLn)
        MK_FUNCTION_CASES(kLog)
        MK_FUNCTION_CASES(kRound)
        MK_FUNCTION_CASES(kFloor)
        MK_FUNCTION_CASES(kCeil)
        MK_FUNCTION_CASES(kTrunc)
        MK_FUNCTION_CASES(kSign)
        MK_FUNCTION_CASES(kRand)
        // Only build writes codes, all of them above.
        default: __builtin_unreachable();
        }
    }
    value = last;
    return 1;
}

#undef MK_OPERATION_CASES
#undef MK_FUNCTION_CASES

} // namespace mk
