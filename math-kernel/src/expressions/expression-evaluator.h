// Evaluation of a compiled expression: the operators and functions with their unit rules.
#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

#include "expressions/expressions.h"

namespace mk {

// Walks the tree depth first. The status of a failing operand passes up unchanged, and the right
// operand isn't evaluated once the left has failed.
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
        // The detailed codes of op_evaluate, such as -1 for a zero divisor, merge into -10 here;
        // failures of functions likewise become -20.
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

// Finds a variable's entry and tells the failures apart: no name, no table, empty table, name not
// found, entry not defined. Only status 1 lets lookUp read the value.
template <class R>
int ExpressionsT<R>::locate(const compile_result& node, const variable_table* vars, std::size_t& index)
{
    if (node.name.empty())
        return -30;
    if (!vars)
        return -31;
    if (vars->empty())
        return -32;
    // The position found at compilation serves the table it was compiled with; any other table
    // is looked up by name.
    if (node.index < vars->size() && (*vars)[node.index].name == node.name) {
        index = node.index;
        return (*vars)[index].defined ? 1 : -34;
    }
    const std::ptrdiff_t found = vars->find(node.name);
    if (found < 0)
        return -33;
    index = static_cast<std::size_t>(found);
    return (*vars)[index].defined ? 1 : -34;
}

template <class R>
int ExpressionsT<R>::lookUp(const compile_result& node, const variable_table* vars, UReal& out)
{
    std::size_t index = 0;
    const int status = locate(node, vars, index);
    if (status == 1)
        out = (*vars)[index].value;
    return status;
}

// The result is built apart and written to out only on success, so a failure leaves out cleared.
template <class R>
int ExpressionsT<R>::op_evaluate(wchar_t op, const UReal& a, const UReal& b, UReal& out)
{
    // Cleared before the operands are read, so out must not be the same object as a or b.
    out = UReal{};
    // The work is split in two: the rule says how to convert each operand and which unit results,
    // then operatorValue computes on bare numbers.
    const UnitRule rule = operatorUnits(op, a, b);
    R value{};
    const int computed = operatorValue(op, convert(rule.left, a.value), convert(rule.right, b.value), value);
    // A power answers an undefined value before a unit out of range, the other operators the
    // other way round.
    const int status = op == L'^' && computed != 1 ? computed : rule.status != 1 ? rule.status : computed;
    if (status != 1)
        return status;
    // The rule's unit is a whole UReal, so it has to be copied before the value is set, or it
    // would overwrite it.
    out = rule.unit;
    out.value = value;
    return 1;
}

template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::operatorUnits(wchar_t op, const UReal& a, const UReal& b)
{
    switch (op) {
    case L'*':
        return productUnits(a, b);
    case L'+':
    case L'-':
        return sumUnits(a, b);
    case L'/':
        return quotientUnits(a, b);
    case L'^':
        return powerUnits(a, b);
    default: {
        UnitRule unknown;
        unknown.status = 0;
        return unknown;
    }
    }
}

template <class R>
int ExpressionsT<R>::operatorValue(wchar_t op, R x, R y, R& out)
{
    switch (op) {
    case L'*':
        out = x * y;
        return 1;
    case L'+':
        out = x + y;
        return 1;
    case L'-':
        out = x - y;
        return 1;
    case L'/':
        return quotientValue(x, y, out);
    case L'^':
        return powerValue(x, y, out);
    default:
        return 0;
    }
}

// Exponents come from variable values that the caller sets, so they can be anywhere in the range
// of int; a result outside it is refused rather than wrapped.
template <class R>
bool ExpressionsT<R>::combineExponents(const UReal& a, const UReal& b, int sign, UReal& out)
{
    // Widened before adding, because the sum or difference of two ints can overflow int. The sign
    // is 1 for a product and -1 for a quotient.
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
    // Tested before the casts, since converting a floating value outside the range of int is
    // undefined. NaN fails both comparisons and is refused too.
    const auto fits = [](R x) { return x >= R(INT_MIN) && x <= R(INT_MAX); };
    if (!fits(length) || !fits(second))
        return false;
    out.lengthExponent = static_cast<int>(length);
    out.secondExponent = static_cast<int>(second);
    return true;
}

template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::productUnits(const UReal& a, const UReal& b)
{
    UnitRule rule;
    // Exponents add: 3 cm times 2 cm2 gives 6 cm3.
    if (hasDimension(a) && hasDimension(b)) {
        if (!combineExponents(a, b, 1, rule.unit))
            rule.status = kUnitOutOfRange;
    } else if (hasDimension(a) || hasDimension(b)) {
        // An angle that multiplies a dimensioned value counts in radians, as for the length of an
        // arc: 2 cm times 90 deg gives about 3.14 cm. The angle unit does not survive.
        rule.left = inRadians(a);
        rule.right = inRadians(b);
        const UReal& dimensioned = hasDimension(a) ? a : b;
        rule.unit.lengthExponent = dimensioned.lengthExponent;
        rule.unit.secondExponent = dimensioned.secondExponent;
    } else if (hasAngle(a) && hasAngle(b)) {
        rule.left = inRadians(a);
        rule.right = inRadians(b);
    } else if (hasAngle(a) || hasAngle(b)) {
        // A plain factor scales the angle in its own unit, without conversion: 2 times 30 deg is
        // 60 deg.
        rule.unit.angleUnit = hasAngle(a) ? a.angleUnit : b.angleUnit;
    }
    return rule;
}

// Mixtures that do not match give a plain sum rather than an error.
template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::sumUnits(const UReal& a, const UReal& b)
{
    UnitRule rule;
    if (hasAngle(a) && hasAngle(b)) {
        if (a.angleUnit == b.angleUnit) {
            rule.unit.angleUnit = a.angleUnit;
        } else {
            // Mixed angle units meet in degrees: 1 rad + 10 deg gives about 67.3 deg.
            rule.left = inDegrees(a);
            rule.right = inDegrees(b);
            rule.unit.angleUnit = 1;
        }
    } else if (hasDimension(a) && hasDimension(b) && a.lengthExponent == b.lengthExponent &&
               a.secondExponent == b.secondExponent) {
        rule.unit.lengthExponent = a.lengthExponent;
        rule.unit.secondExponent = a.secondExponent;
    }
    return rule;
}

// An angle divided by an angle is their plain ratio, with no conversion.
template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::quotientUnits(const UReal& a, const UReal& b)
{
    UnitRule rule;
    if (hasDimension(a) || hasDimension(b)) {
        if (!(hasDimension(a) && hasDimension(b))) {
            rule.left = inRadians(a);
            rule.right = inRadians(b);
        }
        // Exponents subtract, and a plain operand counts as exponent 0: 6 cm3 / 2 cm gives 3 cm2,
        // 6 / 2 cm gives exponent -1, and 6 cm / 2 cm comes out plain.
        if (!combineExponents(a, b, -1, rule.unit))
            rule.status = kUnitOutOfRange;
    } else if (hasAngle(a) && !hasAngle(b)) {
        rule.unit.angleUnit = a.angleUnit;
    }
    return rule;
}

template <class R>
int ExpressionsT<R>::quotientValue(R x, R y, R& out)
{
    if (y == R(0))
        return -1;
    out = x / y;
    return 1;
}

// The result never keeps an angle; a length keeps its dimension only under an integer power.
template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::powerUnits(const UReal& a, const UReal& b)
{
    UnitRule rule;
    // The exponents are scaled only after the integer test, so 2cm^3 gives 8 cm3, while 4cm2^0.5
    // gives a plain 2.
    if (powerUnitNeedsExponent(a, b) && isInteger(b.value) && !scaleExponents(a, b.value, rule.unit))
        rule.status = kUnitOutOfRange;
    return rule;
}

template <class R>
int ExpressionsT<R>::powerValue(R a, R e, R& out)
{
    // Zero to a negative power would be a division by zero. 0^0 passes and std::pow gives 1.
    if (a == R(0) && e < R(0))
        return -3;
    // A negative base has no real result for a fractional exponent, where std::pow would return
    // NaN.
    if (a < R(0) && !isInteger(e))
        return -2;
    out = std::pow(a, e);
    return 1;
}

template <class R>
int ExpressionsT<R>::func_evaluate(int id, const UReal& x, UReal& out)
{
    out = UReal{};
    // The range test needs the ids to run from kUnaryPlus to kRand; an id added outside these two
    // would be refused even with its cases in place.
    if (id < kUnaryPlus || id > kRand)
        return -1;
    const UnitRule rule = functionUnits(id, x);
    R value{};
    // Unlike for a power, the unit rule is checked first, and a refused unit keeps the value from
    // being computed.
    if (rule.status != 1 || !functionValue(id, convert(rule.left, x.value), value))
        return 0;
    out = rule.unit;
    out.value = value;
    return 1;
}

// The result is plain unless the case says otherwise.
template <class R>
typename ExpressionsT<R>::UnitRule ExpressionsT<R>::functionUnits(int id, const UReal& x)
{
    UnitRule rule;
    switch (static_cast<FunctionId>(id)) {
    case kUnaryPlus:
    case kUnaryMinus:
    case kAbs:
    case kRound:
    case kFloor:
    case kCeil:
    case kTrunc:
        // Copies the whole argument, value included; func_evaluate then puts the computed value
        // over it. The function works in the argument's own unit, so abs(-3cm) is 3 cm.
        rule.unit = x;
        break;
    case kCos:
    case kSin:
    case kTan:
        rule.left = inRadians(x);
        break;
    case kArcCos:
    case kArcSin:
    case kArcTan:
        // Declares degrees, in step with the RAD_TO_DEG factor in functionValue; the two must
        // change together.
        rule.unit.angleUnit = 1;
        break;
    case kSqrt:
        // Halving needs even exponents: sqrt(4cm2) is 2 cm, but the root of a cm3 value comes out
        // plain, as does that of an angle.
        if (!hasAngle(x) && x.lengthExponent % 2 == 0 && x.secondExponent % 2 == 0) {
            rule.unit.lengthExponent = x.lengthExponent / 2;
            rule.unit.secondExponent = x.secondExponent / 2;
        }
        break;
    case kSqr:
        // Squares follow the product rule, so sqr(3cm) is 9 cm2, an angle is squared in radians,
        // and exponents too large for int are refused.
        rule = productUnits(x, x);
        break;
    case kCosH:
    case kSinH:
    case kTanH:
    case kArgCh:
    case kArgSh:
    case kArgTh:
    case kExp:
    case kLn:
    case kLog:
    case kSign:
    case kRand:
        break;
    }
    return rule;
}

// x is the argument after its unit rule's conversion; false marks an argument outside the domain.
template <class R>
inline bool ExpressionsT<R>::functionValue(int id, R x, R& out)
{
    // Every id has its case: the compiler names one that is missing.
    switch (static_cast<FunctionId>(id)) {
    case kUnaryPlus: out = x; break;
    case kUnaryMinus: out = -x; break;
    case kAbs: out = std::fabs(x); break;
    case kCos: out = std::cos(x); break;
    case kSin: out = std::sin(x); break;
    case kTan: {
        // Counts right angles: 2x/π is 1 at π/2, where the tangent has a pole, and 2 at π, where
        // it is 0. Odd counts are refused; std::fmod gives -1 for negative odd ones, hence the
        // comparison with 0.
        const R halfTurns = 2 * x / Traits::PI;
        if (isInteger(halfTurns) && std::fmod(halfTurns, R(2)) != R(0))
            return false;
        out = std::tan(x);
        break;
    }
    case kArcCos:
        if (x > 1 || x < -1)
            return false;
        out = std::acos(x) * Traits::RAD_TO_DEG;
        break;
    case kArcSin:
        if (x > 1 || x < -1)
            return false;
        out = std::asin(x) * Traits::RAD_TO_DEG;
        break;
    case kArcTan: out = std::atan(x) * Traits::RAD_TO_DEG; break;
    case kCosH: out = std::cosh(x); break;
    case kSinH: out = std::sinh(x); break;
    case kTanH: out = std::tanh(x); break;
    case kArgCh:
        // Below 1 the inverse hyperbolic cosine has no real value; at exactly 1 the formula gives
        // log(1) = 0.
        if (x < 1)
            return false;
        out = std::log(x + std::sqrt(x * x - 1));
        break;
    case kArgSh: out = std::log(x + std::sqrt(x * x + 1)); break;
    case kArgTh:
        // Both ends are excluded: -1 would take the logarithm of 0 and 1 would divide by zero.
        if (x <= -1 || x >= 1)
            return false;
        out = std::log((1 + x) / (1 - x)) / 2;
        break;
    case kSqrt:
        if (x < 0)
            return false;
        out = std::sqrt(x);
        break;
    case kSqr: out = x * x; break;
    case kExp: out = std::exp(x); break;
    case kLn:
        if (x <= 0)
            return false;
        out = std::log(x);
        break;
    case kLog:
        if (x <= 0)
            return false;
        out = std::log10(x);
        break;
    // Halves round up towards plus infinity, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    case kRound: out = std::floor(x + R(0.5)); break;
    case kFloor: out = std::floor(x); break;
    case kCeil: out = std::ceil(x); break;
    // Cuts towards zero, so -2.7 gives -2 where kFloor gives -3.
    case kTrunc: out = x >= 0 ? std::floor(x) : std::ceil(x); break;
    case kSign: out = x < 0 ? -1 : x == 0 ? 0 : 1; break;
    // Ignores x, the placeholder 0 set at compilation, and draws from the C library's shared
    // generator, so each evaluation advances that sequence for the whole process.
    case kRand: out = std::rand() / 2147483647.0; break;
    }
    return true;
}

} // namespace mk
