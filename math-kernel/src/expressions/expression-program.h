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
    // What cr_evaluate(tree, &vars, out) gives, as long as vars has the units and flags the
    // program was built for.
    int run(const variable_table& vars, UReal& out) const;

private:
    // The value last computed is held apart from the slots; a left operand waits in its node's
    // slot while the right operand is computed. The binary operators come in threes, by where
    // their right operand is read: the value last computed (the left one then waiting in the
    // slot), a variable, the step's constant.
    enum Code : std::uint8_t {
        kFail,
        kLoadVariable,
        kLoadConstant,
        // A load that first saves the value last computed: where a right operand begins.
        kSaveLoadVariable,
        kSaveLoadConstant,
        kSave,
        kScaleSaved,
        kAdd,
        kAddVariable,
        kAddConstant,
        kSubtract,
        kSubtractVariable,
        kSubtractConstant,
        kMultiply,
        kMultiplyVariable,
        kMultiplyConstant,
        kDivide,
        kDivideVariable,
        kDivideConstant,
        kPower,
        kPowerVariable,
        kPowerConstant,
        // Function id applies as code kApply + id.
        kApply,
    };
    enum Source : std::uint8_t { kFromLast, kFromVariable, kFromConstant };

    struct Step {
        Code code;
        std::uint16_t slot;
        // The variable's position, the function's id or the status a failing step answers.
        std::int32_t index;
        R constant;
    };

    // A node's slot counts the right operands on its path from the root, which the nesting
    // bound keeps below this.
    static constexpr int kSlots = kMaxDepth + 1;

    bool emit(const compile_result* node, int slot, const variable_table& vars, UReal& unit);
    bool emitOperator(const compile_result& node, int slot, const variable_table& vars, UReal& unit);
    bool emitFunction(const compile_result& node, int slot, const variable_table& vars, UReal& unit);
    void push(Code code, int slot = 0, std::int32_t index = 0, R constant = R(0));
    // A conversion is a product with its factor, the operation the tree walk applies.
    static R factor(Conversion c) { return convert(c, R(1)); }
    static Code operatorCode(wchar_t op, Source source);
    static constexpr int applying(FunctionId id) { return kApply + static_cast<int>(id); }

    std::vector<Step> steps;
    UReal unit;
    bool built = false;
    // The slot the next step saves the value last computed in, or -1.
    int pendingSave = -1;
};

// A save goes with the load that follows it, which is how every right operand computed in
// steps begins.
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
    steps.push_back(Step{code, static_cast<std::uint16_t>(slot), index, constant});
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
    Source source = kFromLast;
    if (right && right->kind == kConstant) {
        source = kFromConstant;
        b = right->constant;
    } else if (right && right->kind == kVariable && locate(*right, &vars, index) == 1) {
        source = kFromVariable;
        b = vars[index].value;
    }
    if (node.op == L'^' && source != kFromConstant && powerUnitNeedsExponent(a, b))
        return false;
    UnitRule rule = operatorUnits(node.op, a, b);
    if (source == kFromVariable && rule.status == 1 && rule.right != kKeep)
        source = kFromLast;
    if (source == kFromLast) {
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
    if (source == kFromLast) {
        if (rule.left != kKeep)
            push(kScaleSaved, slot, 0, factor(rule.left));
        if (rule.right != kKeep)
            push(kMultiplyConstant, slot, 0, factor(rule.right));
    } else {
        if (rule.left != kKeep)
            push(kMultiplyConstant, slot, 0, factor(rule.left));
        if (source == kFromConstant)
            constant = convert(rule.right, b.value);
    }
    push(operatorCode(node.op, source), slot, static_cast<std::int32_t>(index), constant);
    unit = rule.unit;
    return true;
}

template <class R>
typename ExpressionsT<R>::Program::Code ExpressionsT<R>::Program::operatorCode(wchar_t op, Source source)
{
    const int first = op == L'+' ? kAdd : op == L'-' ? kSubtract : op == L'*' ? kMultiply : op == L'/' ? kDivide : kPower;
    return static_cast<Code>(first + static_cast<int>(source));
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
    push(static_cast<Code>(applying(static_cast<FunctionId>(id))), slot);
    unit = rule.unit;
    return true;
}

template <class R>
int ExpressionsT<R>::Program::run(const variable_table& vars, UReal& out) const
{
    R saved[kSlots];
    R last = R(0);
    const auto fail = [&out](int status) {
        out = UReal{};
        return status;
    };
    for (const Step& step : steps) {
        const auto variable = [&] { return vars[static_cast<std::size_t>(step.index)].value.value; };
        // Each function has its own case, so that its value rule is inlined for its id.
        const auto apply = [&](int id) { return functionValue(id, last, last); };
        switch (static_cast<int>(step.code)) {
        case kFail: return fail(step.index);
        case kSaveLoadVariable: saved[step.slot] = last; [[fallthrough]];
        case kLoadVariable: last = variable(); break;
        case kSaveLoadConstant: saved[step.slot] = last; [[fallthrough]];
        case kLoadConstant: last = step.constant; break;
        case kSave: saved[step.slot] = last; break;
        case kScaleSaved: saved[step.slot] = saved[step.slot] * step.constant; break;
        case kAdd: last = saved[step.slot] + last; break;
        case kAddVariable: last = last + variable(); break;
        case kAddConstant: last = last + step.constant; break;
        case kSubtract: last = saved[step.slot] - last; break;
        case kSubtractVariable: last = last - variable(); break;
        case kSubtractConstant: last = last - step.constant; break;
        case kMultiply: last = saved[step.slot] * last; break;
        case kMultiplyVariable: last = last * variable(); break;
        case kMultiplyConstant: last = last * step.constant; break;
        case kDivide:
            if (quotientValue(saved[step.slot], last, last) != 1)
                return fail(-10);
            break;
        case kDivideVariable:
            if (quotientValue(last, variable(), last) != 1)
                return fail(-10);
            break;
        case kDivideConstant:
            if (quotientValue(last, step.constant, last) != 1)
                return fail(-10);
            break;
        case kPower:
            if (powerValue(saved[step.slot], last, last) != 1)
                return fail(-10);
            break;
        case kPowerVariable:
            if (powerValue(last, variable(), last) != 1)
                return fail(-10);
            break;
        case kPowerConstant:
            if (powerValue(last, step.constant, last) != 1)
                return fail(-10);
            break;
        case applying(kUnaryPlus): apply(kUnaryPlus); break;
        case applying(kUnaryMinus): apply(kUnaryMinus); break;
        case applying(kAbs): apply(kAbs); break;
        case applying(kCos): apply(kCos); break;
        case applying(kSin): apply(kSin); break;
        case applying(kTan):
            if (!apply(kTan))
                return fail(-20);
            break;
        case applying(kArcCos):
            if (!apply(kArcCos))
                return fail(-20);
            break;
        case applying(kArcSin):
            if (!apply(kArcSin))
                return fail(-20);
            break;
        case applying(kArcTan): apply(kArcTan); break;
        case applying(kCosH): apply(kCosH); break;
        case applying(kSinH): apply(kSinH); break;
        case applying(kTanH): apply(kTanH); break;
        case applying(kArgCh):
            if (!apply(kArgCh))
                return fail(-20);
            break;
        case applying(kArgSh): apply(kArgSh); break;
        case applying(kArgTh):
            if (!apply(kArgTh))
                return fail(-20);
            break;
        case applying(kSqrt):
            if (!apply(kSqrt))
                return fail(-20);
            break;
        case applying(kSqr): apply(kSqr); break;
        case applying(kExp): apply(kExp); break;
        case applying(kLn):
            if (!apply(kLn))
                return fail(-20);
            break;
        case applying(kLog):
            if (!apply(kLog))
                return fail(-20);
            break;
        case applying(kRound): apply(kRound); break;
        case applying(kFloor): apply(kFloor); break;
        case applying(kCeil): apply(kCeil); break;
        case applying(kTrunc): apply(kTrunc); break;
        case applying(kSign): apply(kSign); break;
        case applying(kRand): apply(kRand); break;
        }
    }
    out = unit;
    out.value = last;
    return 1;
}

} // namespace mk
