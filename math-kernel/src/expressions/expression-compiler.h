// Compilation of an expression text into its tree, with constant subtrees folded bottom-up.
#pragma once

#include <memory>

#include "expressions/expression-analysis.h"
#include "expressions/expression-evaluator.h"
#include "expressions/expressions.h"

namespace mk {

// Wraps compileNode for the root and for each operand. On failure out is empty; on success the
// reported position is -1.
template <class R>
int ExpressionsT<R>::cr_compile(const substring& s, std::unique_ptr<compile_result>& out, variable_table& vars,
                                std::ptrdiff_t* errorPosition, int depth)
{
    std::ptrdiff_t position = -1;
    const int status = compileNode(s, out, vars, position, depth);
    if (errorPosition)
        *errorPosition = position;
    if (status != 1) {
        out.reset();
        // Only the root empties the table. A nested failure may be an expected one, the empty
        // argument of rand, and clearing there would lose variables already entered.
        if (depth == 0)
            vars.clear();
    }
    return status;
}

// Builds the tree from the leaves up: operands are compiled and folded before their parent, so one
// look at the direct children tells fold whether the whole subtree is constant.
template <class R>
int ExpressionsT<R>::compileNode(const substring& s, std::unique_ptr<compile_result>& out, variable_table& vars,
                                 std::ptrdiff_t& position, int depth)
{
    out.reset();
    analyse_result r;
    substring left, right;
    if (analyse(s, r, left, right) != 1) {
        position = r.errorPosition;
        return r.status;
    }
    auto node = std::make_unique<compile_result>();
    node->kind = r.kind;
    int status = 1;
    if (r.kind == kOperator || r.kind == kFunction)
        status = compileChildren(r, left, right, *node, vars, position, depth);
    else if (r.kind == kVariable)
        compileVariable(left, *node, vars);
    else
        node->constant = r.constant;
    if (status != 1)
        return status;
    fold(*node);
    out = std::move(node);
    return 1;
}

template <class R>
int ExpressionsT<R>::compileChildren(const analyse_result& r, const substring& left, const substring& right,
                                     compile_result& node, variable_table& vars, std::ptrdiff_t& position,
                                     int depth)
{
    // Bounds the recursion here and so the depth of the tree that cr_evaluate later walks. Long
    // chains count as well as brackets, since 1+1+1+1 nests one level to the left per operator.
    if (depth + 1 >= kMaxDepth) {
        position = left.start;
        return kTooDeep;
    }
    if (r.kind == kOperator) {
        node.op = r.op;
        // The left side goes first, so variables are added in reading order and, with errors on
        // both sides, the left one is reported.
        const int status = cr_compile(left, node.left, vars, &position, depth + 1);
        return status == 1 ? cr_compile(right, node.right, vars, &position, depth + 1) : status;
    }
    node.function = r.function;
    const int status = cr_compile(left, node.argument, vars, &position, depth + 1);
    if (r.function != kRand)
        return status;
    // rand takes no argument: its empty parentheses stand for the constant 0.
    if (status != -4)
        return -1003;
    // The failed compilation left the argument null, and cr_evaluate gives up on a null node, so a
    // placeholder is needed. The position of that expected failure is then wiped.
    node.argument = std::make_unique<compile_result>();
    node.argument->kind = kConstant;
    position = -1;
    return 1;
}

template <class R>
void ExpressionsT<R>::compileVariable(const substring& name, compile_result& node, variable_table& vars)
{
    node.name.assign(name.text + name.start, static_cast<std::size_t>(name.end - name.start));
    // The index is a shortcut that locate checks against the name before using it. The entry is
    // added as defined, with a default value for the caller to replace.
    node.index = vars.add(variable_entry{true, node.name, UReal{}});
}

// A step that fails stays unfolded, so its error shows when the expression is evaluated.
template <class R>
void ExpressionsT<R>::fold(compile_result& node)
{
    UReal value;
    int status = 0;
    // In 2*3+x the product becomes 6 while the sum stays a node. rand is left out below, or one
    // draw at compilation would be repeated at every evaluation.
    if (node.kind == kOperator && node.left->kind == kConstant && node.right->kind == kConstant)
        status = op_evaluate(node.op, node.left->constant, node.right->constant, value);
    else if (node.kind == kFunction && node.function != kRand && node.argument->kind == kConstant)
        status = func_evaluate(node.function, node.argument->constant, value);
    if (status != 1)
        return;
    node.kind = kConstant;
    node.constant = value;
    node.left.reset();
    node.right.reset();
    node.argument.reset();
}

} // namespace mk
