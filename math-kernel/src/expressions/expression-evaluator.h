// Evaluation of a compiled expression: the operators and functions with their unit rules.
#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

#include "expressions/expressions.h"

namespace mk {

template <class R>
int ExpressionsT<R>::cr_evaluate(const compile_result* node, const variable_table* vars, UReal& out)
{
    out = UReal{};
    if (!node)
        return 0;
    switch (node->kind) {
    case kOperator: {
        UReal a, b;
        int status = cr_evaluate(node->left.get(), vars, a);
        if (status == 1)
            status = cr_evaluate(node->right.get(), vars, b);
        if (status != 1)
            return status;
        return op_evaluate(node->op, a, b, out) == 1 ? 1 : -10;
    }
    case kFunction: {
        UReal x;
        const int status = cr_evaluate(node->argument.get(), vars, x);
        if (status != 1)
            return status;
        return func_evaluate(node->function, x, out) == 1 ? 1 : -20;
    }
    case kVariable:
        return lookUp(*node, vars, out);
    case kConstant:
        out = node->constant;
        return 1;
    default:
        return -100;
    }
}

template <class R>
int ExpressionsT<R>::lookUp(const compile_result& node, const variable_table* vars, UReal& out)
{
    if (node.name.empty())
        return -30;
    if (!vars)
        return -31;
    if (vars->empty())
        return -32;
    // The position found at compilation serves the table it was compiled with; any other table
    // is looked up by name.
    const bool compiledWith = node.index < vars->size() && (*vars)[node.index].name == node.name;
    const std::ptrdiff_t index = compiledWith ? static_cast<std::ptrdiff_t>(node.index) : vars->find(node.name);
    if (index < 0)
        return -33;
    const variable_entry& entry = (*vars)[static_cast<std::size_t>(index)];
    if (!entry.defined)
        return -34;
    out = entry.value;
    return 1;
}

// Each operator builds its result apart and writes out only on success, so a failure leaves
// out cleared.
template <class R>
int ExpressionsT<R>::op_evaluate(wchar_t op, const UReal& a, const UReal& b, UReal& out)
{
    out = UReal{};
    switch (op) {
    case L'*':
        return multiply(a, b, out);
    case L'+':
    case L'-':
        return add(op, a, b, out);
    case L'/':
        return divide(a, b, out);
    case L'^':
        return power(a, b, out);
    default:
        return 0;
    }
}

// Exponents come from variable values that the caller sets, so they can be anywhere in the range
// of int; a result outside it is refused rather than wrapped.
template <class R>
bool ExpressionsT<R>::combineExponents(const UReal& a, const UReal& b, int sign, UReal& out)
{
    const long long length = static_cast<long long>(a.lengthExponent) + sign * static_cast<long long>(b.lengthExponent);
    const long long second = static_cast<long long>(a.secondExponent) + sign * static_cast<long long>(b.secondExponent);
    if (length < INT_MIN || length > INT_MAX || second < INT_MIN || second > INT_MAX)
        return false;
    out.lengthExponent = static_cast<int>(length);
    out.secondExponent = static_cast<int>(second);
    return true;
}

template <class R>
bool ExpressionsT<R>::scaleExponents(const UReal& a, R e, UReal& out)
{
    const R length = a.lengthExponent * e;
    const R second = a.secondExponent * e;
    const auto fits = [](R x) { return x >= R(INT_MIN) && x <= R(INT_MAX); };
    if (!fits(length) || !fits(second))
        return false;
    out.lengthExponent = static_cast<int>(length);
    out.secondExponent = static_cast<int>(second);
    return true;
}

template <class R>
int ExpressionsT<R>::multiply(const UReal& a, const UReal& b, UReal& out)
{
    UReal result;
    R x = a.value, y = b.value;
    if (hasDimension(a) && hasDimension(b)) {
        if (!combineExponents(a, b, 1, result))
            return kUnitOutOfRange;
    } else if (hasDimension(a) || hasDimension(b)) {
        x = inRadians(a);
        y = inRadians(b);
        const UReal& dimensioned = hasDimension(a) ? a : b;
        result.lengthExponent = dimensioned.lengthExponent;
        result.secondExponent = dimensioned.secondExponent;
    } else if (hasAngle(a) && hasAngle(b)) {
        x = inRadians(a);
        y = inRadians(b);
    } else if (hasAngle(a) || hasAngle(b)) {
        result.angleUnit = hasAngle(a) ? a.angleUnit : b.angleUnit;
    }
    result.value = x * y;
    out = result;
    return 1;
}

// Mixtures that do not match give a plain sum rather than an error.
template <class R>
int ExpressionsT<R>::add(wchar_t op, const UReal& a, const UReal& b, UReal& out)
{
    UReal result;
    R x = a.value, y = b.value;
    if (hasAngle(a) && hasAngle(b)) {
        if (a.angleUnit == b.angleUnit) {
            result.angleUnit = a.angleUnit;
        } else {
            x = inDegrees(a);
            y = inDegrees(b);
            result.angleUnit = 1;
        }
    } else if (hasDimension(a) && hasDimension(b) && a.lengthExponent == b.lengthExponent &&
               a.secondExponent == b.secondExponent) {
        result.lengthExponent = a.lengthExponent;
        result.secondExponent = a.secondExponent;
    }
    result.value = op == L'+' ? x + y : x - y;
    out = result;
    return 1;
}

// An angle divided by an angle is their plain ratio, with no conversion.
template <class R>
int ExpressionsT<R>::divide(const UReal& a, const UReal& b, UReal& out)
{
    UReal result;
    R x = a.value, y = b.value;
    if (hasDimension(a) || hasDimension(b)) {
        if (!(hasDimension(a) && hasDimension(b))) {
            x = inRadians(a);
            y = inRadians(b);
        }
        if (!combineExponents(a, b, -1, result))
            return kUnitOutOfRange;
    } else if (hasAngle(a) && !hasAngle(b)) {
        result.angleUnit = a.angleUnit;
    }
    if (y == R(0))
        return -1;
    result.value = x / y;
    out = result;
    return 1;
}

// The result never keeps an angle; a length keeps its dimension only under an integer power.
template <class R>
int ExpressionsT<R>::power(const UReal& a, const UReal& b, UReal& out)
{
    const R e = b.value;
    if (a.value == R(0) && e < R(0))
        return -3;
    if (a.value < R(0) && !isInteger(e))
        return -2;
    UReal result;
    if (isInteger(e) && hasDimension(a) && isPlain(b) && !scaleExponents(a, e, result))
        return kUnitOutOfRange;
    result.value = std::pow(a.value, e);
    out = result;
    return 1;
}

template <class R>
int ExpressionsT<R>::func_evaluate(int id, const UReal& x, UReal& out)
{
    out = UReal{};
    if (id < kUnaryPlus || id > kRand)
        return -1;
    return evaluateTable(id, x, out);
}

// The result is plain unless the case says otherwise; 0 marks an argument outside the domain.
template <class R>
int ExpressionsT<R>::evaluateTable(int id, const UReal& x, UReal& out)
{
    const R v = x.value;
    UReal result;
    // Every id has its case: the compiler names one that is missing.
    switch (static_cast<FunctionId>(id)) {
    case kUnaryPlus: result = x; break;
    case kUnaryMinus: result = x; result.value = -v; break;
    case kAbs: result = x; result.value = std::fabs(v); break;
    case kCos: result.value = std::cos(inRadians(x)); break;
    case kSin: result.value = std::sin(inRadians(x)); break;
    case kTan: {
        const R halfTurns = 2 * inRadians(x) / Traits::PI;
        if (isInteger(halfTurns) && std::fmod(halfTurns, R(2)) != R(0))
            return 0;
        result.value = std::tan(inRadians(x));
        break;
    }
    case kArcCos:
        if (v > 1 || v < -1)
            return 0;
        result.value = std::acos(v) * Traits::RAD_TO_DEG;
        result.angleUnit = 1;
        break;
    case kArcSin:
        if (v > 1 || v < -1)
            return 0;
        result.value = std::asin(v) * Traits::RAD_TO_DEG;
        result.angleUnit = 1;
        break;
    case kArcTan: result.value = std::atan(v) * Traits::RAD_TO_DEG; result.angleUnit = 1; break;
    case kCosH: result.value = std::cosh(v); break;
    case kSinH: result.value = std::sinh(v); break;
    case kTanH: result.value = std::tanh(v); break;
    case kArgCh:
        if (v < 1)
            return 0;
        result.value = std::log(v + std::sqrt(v * v - 1));
        break;
    case kArgSh: result.value = std::log(v + std::sqrt(v * v + 1)); break;
    case kArgTh:
        if (v <= -1 || v >= 1)
            return 0;
        result.value = std::log((1 + v) / (1 - v)) / 2;
        break;
    case kSqrt:
        if (v < 0)
            return 0;
        result.value = std::sqrt(v);
        if (!hasAngle(x) && x.lengthExponent % 2 == 0 && x.secondExponent % 2 == 0) {
            result.lengthExponent = x.lengthExponent / 2;
            result.secondExponent = x.secondExponent / 2;
        }
        break;
    case kSqr:
        if (multiply(x, x, result) != 1)
            return 0;
        break;
    case kExp: result.value = std::exp(v); break;
    case kLn:
        if (v <= 0)
            return 0;
        result.value = std::log(v);
        break;
    case kLog:
        if (v <= 0)
            return 0;
        result.value = std::log10(v);
        break;
    case kRound: result = x; result.value = std::floor(v + R(0.5)); break;
    case kFloor: result = x; result.value = std::floor(v); break;
    case kCeil: result = x; result.value = std::ceil(v); break;
    case kTrunc: result = x; result.value = v >= 0 ? std::floor(v) : std::ceil(v); break;
    case kSign: result.value = v < 0 ? -1 : v == 0 ? 0 : 1; break;
    case kRand: result.value = std::rand() / 2147483647.0; break;
    }
    out = result;
    return 1;
}

} // namespace mk
