// The program an expression's evaluation runs against a plain tree walk kept here: operators and
// functions with their unit rules applied at every node, as the language defines them. Both must
// give the same status, the same unit and the same value to the bit. NaNs count as one value:
// which of two NaN operands a sum or product passes on is the compiler's choice, since it may
// swap their order.
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expressions/expression.h"

namespace {

using E = mk::Expressions;
using UReal = E::UReal;
using Traits = mk::RealTraits<double>;

namespace reference {

// An angle unit takes precedence: a value that carries both an angle unit and exponents counts as
// an angle here, never as a length. The random tables do produce such values.
bool hasDimension(const UReal& u)
{
    return u.angleUnit == 0 && (u.lengthExponent != 0 || u.secondExponent != 0);
}
bool hasAngle(const UReal& u)
{
    return u.angleUnit != 0;
}
// Unit 1 is degrees and unit 2 radians. A number without an angle unit passes through unchanged,
// so a plain 30 is read as 30 radians.
double inRadians(const UReal& u)
{
    return u.angleUnit == 1 ? u.value * Traits::DEG_TO_RAD : u.value;
}
double inDegrees(const UReal& u)
{
    return u.angleUnit == 2 ? u.value * Traits::RAD_TO_DEG : u.value;
}
// Infinities count as integers, since floor returns them unchanged, while NaN does not, because it
// equals nothing. The power and tangent rules depend on both answers.
bool isInteger(double x)
{
    return std::floor(x) == x;
}

// Takes the exponents as long long so that the caller's sums cannot overflow before the range
// check: INT_MAX + 1 arrives intact and is refused. On refusal out keeps what it had.
bool combine(long long length, long long second, UReal& out)
{
    if (length < INT_MIN || length > INT_MAX || second < INT_MIN || second > INT_MAX)
        return false;
    out.lengthExponent = static_cast<int>(length);
    out.secondExponent = static_cast<int>(second);
    return true;
}

// 1, or a failure (0).
int multiply(const UReal& a, const UReal& b, UReal& out)
{
    // The result is built apart and copied at the end, so a failure leaves out untouched.
    UReal r;
    double x = a.value, y = b.value;
    if (hasDimension(a) && hasDimension(b)) {
        if (!combine(0LL + a.lengthExponent + b.lengthExponent, 0LL + a.secondExponent + b.secondExponent, r))
            return 0;
    } else if (hasDimension(a) || hasDimension(b)) {
        // A length or time times an angle keeps only the dimension, so the angle has to become a
        // pure number first: 2 cm times 30 degrees is 2 * 0.5236, about 1.047 cm.
        x = inRadians(a);
        y = inRadians(b);
        const UReal& d = hasDimension(a) ? a : b;
        r.lengthExponent = d.lengthExponent;
        r.secondExponent = d.secondExponent;
    } else if (hasAngle(a) && hasAngle(b)) {
        // The product of two angles is a plain number, computed in radians whatever unit each came
        // in.
        x = inRadians(a);
        y = inRadians(b);
    } else if (hasAngle(a) || hasAngle(b)) {
        r.angleUnit = hasAngle(a) ? a.angleUnit : b.angleUnit;
    }
    r.value = x * y;
    out = r;
    return 1;
}

// Applies one binary operator, returning 1 or 0 for a failure. Units are settled before the value,
// because the unit rules may replace x and y with converted operands. An unknown operator fails
// too, and out is written only on success.
int operate(wchar_t op, const UReal& a, const UReal& b, UReal& out)
{
    UReal r;
    double x = a.value, y = b.value;
    switch (op) {
    case L'*':
        return multiply(a, b, out);
    case L'+':
    case L'-':
        if (hasAngle(a) && hasAngle(b)) {
            if (a.angleUnit == b.angleUnit) {
                r.angleUnit = a.angleUnit;
            } else {
                // Mixed angle units meet in degrees: 30 degrees plus 1 radian is 30 + 57.2958 =
                // 87.2958 degrees.
                x = inDegrees(a);
                y = inDegrees(b);
                r.angleUnit = 1;
            }
        } else if (hasDimension(a) && hasDimension(b) && a.lengthExponent == b.lengthExponent &&
                   a.secondExponent == b.secondExponent) {
            // Only matching dimensions survive a sum. Other pairs, such as 2 cm + 3, add their
            // values as they stand and yield a plain 5 with no unit.
            r.lengthExponent = a.lengthExponent;
            r.secondExponent = a.secondExponent;
        }
        r.value = op == L'+' ? x + y : x - y;
        break;
    case L'/':
        if (hasDimension(a) || hasDimension(b)) {
            if (!(hasDimension(a) && hasDimension(b))) {
                x = inRadians(a);
                y = inRadians(b);
            }
            // Dividing subtracts exponents, so cm3 over cm gives cm2 and cm over cm gives a plain
            // number. Subtracting INT_MIN can leave the int range, which is why this can fail.
            if (!combine(0LL + a.lengthExponent - b.lengthExponent, 0LL + a.secondExponent - b.secondExponent, r))
                return 0;
        } else if (hasAngle(a) && !hasAngle(b)) {
            r.angleUnit = a.angleUnit;
        }
        // Negative zero compares equal to zero and is refused as well, while a denormal divisor is
        // accepted and may give an infinity.
        if (y == 0)
            return 0;
        r.value = x / y;
        break;
    case L'^': {
        const double e = b.value;
        // Zero to a negative power and a negative base to a fractional power are failures. A NaN
        // exponent is not an integer, so -8 to the power NaN fails here instead of returning NaN.
        if ((a.value == 0 && e < 0) || (a.value < 0 && !isInteger(e)))
            return 0;
        // A dimension survives only an integer exponent that has no unit of its own: 2 cm to the
        // power 3 is 8 cm3, whereas 4 cm2 to the power 0.5 is a plain 2. The resulting unit thus
        // depends on the exponent's value, not just on its unit.
        if (isInteger(e) && hasDimension(a) && !hasAngle(b) && !hasDimension(b)) {
            const double length = a.lengthExponent * e, second = a.secondExponent * e;
            // Written as a negated range test so that NaN fails it too. An infinite exponent
            // counts as an integer, and 0 times infinity is NaN, which must not reach the cast to
            // int.
            if (!(length >= INT_MIN && length <= INT_MAX && second >= INT_MIN && second <= INT_MAX))
                return 0;
            r.lengthExponent = static_cast<int>(length);
            r.secondExponent = static_cast<int>(second);
        }
        r.value = std::pow(a.value, e);
        break;
    }
    default:
        return 0;
    }
    out = r;
    return 1;
}

// Applies one function by its id. Branches that start with r = x keep the argument's unit; the
// others start from an empty unit and set one only where the result has it. Domain checks are
// written so that a NaN argument passes them and flows into the result.
int apply(int id, const UReal& x, UReal& out)
{
    const double v = x.value;
    UReal r;
    switch (id) {
    case 1: r = x; break;
    case 2: r = x; r.value = -v; break;
    case 3: r = x; r.value = std::fabs(v); break;
    case 4: r.value = std::cos(inRadians(x)); break;
    case 5: r.value = std::sin(inRadians(x)); break;
    case 6: {
        // The tangent has no value at odd multiples of a quarter turn. 90 degrees gives 1, which
        // is odd and refused; 180 gives 2 and 45 gives 0.5, and both go through. An infinite
        // argument is refused too, since fmod then yields NaN, which differs from 0.
        const double halfTurns = 2 * inRadians(x) / Traits::PI;
        if (isInteger(halfTurns) && std::fmod(halfTurns, 2.0) != 0)
            return 0;
        r.value = std::tan(inRadians(x));
        break;
    }
    case 7:
    case 8:
        if (v > 1 || v < -1)
            return 0;
        // Inverse functions answer in degrees, marked by unit 1, whatever unit the argument
        // carried.
        r.value = (id == 7 ? std::acos(v) : std::asin(v)) * Traits::RAD_TO_DEG;
        r.angleUnit = 1;
        break;
    case 9: r.value = std::atan(v) * Traits::RAD_TO_DEG; r.angleUnit = 1; break;
    case 10: r.value = std::cosh(v); break;
    case 11: r.value = std::sinh(v); break;
    case 12: r.value = std::tanh(v); break;
    case 13:
        if (v < 1)
            return 0;
        r.value = std::log(v + std::sqrt(v * v - 1));
        break;
    case 14: r.value = std::log(v + std::sqrt(v * v + 1)); break;
    case 15:
        if (v <= -1 || v >= 1)
            return 0;
        r.value = std::log((1 + v) / (1 - v)) / 2;
        break;
    case 16:
        if (v < 0)
            return 0;
        r.value = std::sqrt(v);
        // The root halves the exponents only when both are even: 9 cm2 becomes 3 cm, while the
        // root of a cm3 value loses its unit.
        if (!hasAngle(x) && x.lengthExponent % 2 == 0 && x.secondExponent % 2 == 0) {
            r.lengthExponent = x.lengthExponent / 2;
            r.secondExponent = x.secondExponent / 2;
        }
        break;
    case 17:
        if (multiply(x, x, r) != 1)
            return 0;
        break;
    case 18: r.value = std::exp(v); break;
    case 19:
    case 20:
        if (v <= 0)
            return 0;
        r.value = id == 19 ? std::log(v) : std::log10(v);
        break;
    // Halves round upwards, not away from zero: 2.5 becomes 3 and -2.5 becomes -2.
    case 21: r = x; r.value = std::floor(v + 0.5); break;
    case 22: r = x; r.value = std::floor(v); break;
    case 23: r = x; r.value = std::ceil(v); break;
    case 24: r = x; r.value = v >= 0 ? std::floor(v) : std::ceil(v); break;
    // Both zeros give 0. NaN fails both comparisons and so gives 1.
    case 25: r.value = v < 0 ? -1 : v == 0 ? 0 : 1; break;
    case 26: r.value = std::rand() / 2147483647.0; break;
    default: return 0;
    }
    out = r;
    return 1;
}

// Evaluates a subtree recursively and returns 1 or the status of the first failure, passed up
// unchanged. An operator that fails on good operands gives -10 and a function -20, so the status
// tells which kind of step failed. The variable failures are -32 for an empty table, -33 for a
// name not found and -34 for an undefined entry.
int walk(const E::compile_result* node, const E::variable_table& vars, UReal& out)
{
    // Cleared before anything can fail and written again only on success, so a failure at any
    // depth leaves an empty result.
    out = UReal{};
    if (!node)
        return 0;
    switch (node->kind) {
    case E::kOperator: {
        UReal a, b;
        // The left operand goes first and the right is skipped if it fails. This order decides
        // which status is reported when both would fail, and which rand call gets which draw.
        int status = walk(node->left.get(), vars, a);
        if (status == 1)
            status = walk(node->right.get(), vars, b);
        if (status != 1)
            return status;
        return operate(node->op, a, b, out) == 1 ? 1 : -10;
    }
    case E::kFunction: {
        UReal x;
        const int status = walk(node->argument.get(), vars, x);
        if (status != 1)
            return status;
        return apply(node->function, x, out) == 1 ? 1 : -20;
    }
    case E::kVariable: {
        if (vars.empty())
            return -32;
        const std::ptrdiff_t index = vars.find(node->name);
        if (index < 0)
            return -33;
        if (!vars[static_cast<std::size_t>(index)].defined)
            return -34;
        out = vars[static_cast<std::size_t>(index)].value;
        return 1;
    }
    case E::kConstant:
        out = node->constant;
        return 1;
    default:
        return -100;
    }
}

} // namespace reference

// What one evaluation produced, in a form where equality is exact. Comparing bits instead of
// doubles tells 0.0 from -0.0 and lets two NaN results match.
struct Outcome {
    int status;
    std::uint64_t bits;
    int angleUnit, lengthExponent, secondExponent;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(int status, const UReal& u)
{
    // Every NaN is mapped to a single bit pattern, so its sign and payload do not take part in the
    // comparison.
    const std::uint64_t bits = std::isnan(u.value) ? 0x7ff8000000000000u : std::bit_cast<std::uint64_t>(u.value);
    return {status, bits, u.angleUnit, u.lengthExponent, u.secondExponent};
}

// rand draws from the standard generator, so each side starts it from the same seed.
Outcome referenceOf(const E::compile_result* tree, const E::variable_table& vars)
{
    std::srand(11);
    // Starts from values no success or failure should leave behind; the walk overwrites all of
    // them.
    UReal out{-1, -1, -1, -1};
    const int status = reference::walk(tree, vars, out);
    return outcome(status, out);
}

// A failure leaves the value alone and clears the unit.
Outcome programOf(const E::Program& program, const E::variable_table& vars)
{
    std::srand(11);
    // The marker shows whether a failing run touched the value. The outcome returned for a failure
    // then uses an empty UReal, which is what the reference walk leaves.
    double value = -1;
    const int status = program.run(vars, value);
    if (status != 1) {
        EXPECT_EQ(value, -1) << "a failing program wrote its value";
        return outcome(status, UReal{});
    }
    // The unit comes from the program and not from the run, so it is fixed when the program is
    // built. The table passed here must therefore hold the same units as the one used for
    // building.
    UReal out = program.resultUnit();
    out.value = value;
    return outcome(status, out);
}

// A small generator whose draws are fixed by the seed on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    int below(int n)
    {
        // The multiplication wraps modulo 2^64, which unsigned arithmetic defines. Only the upper
        // 31 bits are used, so the result lies in 0 to n - 1; n must be positive.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

private:
    std::uint64_t state;
};

const wchar_t* const kNames[] = {L"x", L"y", L"z", L"[P1]"};

std::wstring leaf(Random& random)
{
    static const wchar_t* const numbers[] = {L"0", L"1", L"2", L"0.5", L"1,5", L"3.25", L"1e-3", L"1E2", L"90",
                                             L"180", L"45", L"1e308", L"7", L"pi", L"1.e1"};
    // Repeated empty entries weight the draw: 3 of 11 numbers get no unit. Not every joined text
    // needs to be valid, since the random test draws again when one does not compile.
    static const wchar_t* const units[] = {L"", L"", L"", L"cm", L"cm2", L"cm3", L"deg", L" deg", L"\u00B0", L"rd",
                                           L"rad"};
    if (random.below(2) == 0)
        return random.pick(kNames);
    return std::wstring(random.pick(numbers)) + random.pick(units);
}

// Builds a random expression by recursion. Each level lowers depth by one and depth 0 yields a
// leaf, so it ends; one call in five stops early to vary the shapes.
std::wstring text(Random& random, int depth)
{
    if (depth == 0 || random.below(5) == 0)
        return leaf(random);
    const auto operand = [&] {
        const std::wstring inner = text(random, depth - 1);
        // Without parentheses, one time in three, precedence may regroup the text: x+y placed
        // before *z reads as x+y*z. That does no harm, because both evaluators work from the same
        // compiled tree.
        return random.below(3) == 0 ? inner : L"(" + inner + L")";
    };
    switch (random.below(8)) {
    case 0:
    case 1:
    case 2:
    case 3: {
        static const wchar_t ops[] = {L'+', L'-', L'*', L'/', L'^'};
        // Held in its own statement so that the left operand's draws are finished before the
        // operator and the right operand take theirs.
        const std::wstring left = operand();
        return left + random.pick(ops) + operand();
    }
    case 4:
    case 5: {
        // Every spelling but the signs, which are reached only as signs, and rand, which takes
        // no argument.
        static const std::vector<const wchar_t*> names = [] {
            std::vector<const wchar_t*> spellings;
            // The function table ends at an entry whose name is null. The list is collected once,
            // on first use.
            for (const mk::SymbolFunction* f = mk::g_symb_function; f->name; ++f)
                if (f->id > mk::kUnaryMinus && f->id != mk::kRand)
                    spellings.push_back(f->name);
            return spellings;
        }();
        return std::wstring(names[static_cast<std::size_t>(random.below(static_cast<int>(names.size())))]) + L"(" +
               text(random, depth - 1) + L")";
    }
    case 6:
        return (random.below(2) ? L"-" : L"+") + operand();
    default:
        return random.below(4) == 0 ? L"rand()" : leaf(random);
    }
}

UReal value(Random& random)
{
    static const double values[] = {0,   1,    -1,     2,       -2.5,   0.5,    3,     90,    180, 1e300, -1e-300,
                                    45.5, 1e-320, -0.0, 1e308, std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
    // The extreme exponents make products, quotients and powers leave the int range, so the
    // failures decided by units are reached as well.
    static const int exponents[] = {0, 0, 0, 1, 2, 3, -1, -2, INT_MAX, INT_MIN};
    UReal u;
    u.value = random.pick(values);
    // Drawn independently of the exponents, so some values carry an angle unit and exponents at
    // once, and the rule that the angle wins gets tested.
    u.angleUnit = random.below(3);
    u.lengthExponent = random.pick(exponents);
    u.secondExponent = random.below(6) == 0 ? random.pick(exponents) : 0;
    return u;
}

} // namespace

// 2,000 random texts of operators, functions, units and variables, each compiled and evaluated
// over several random tables (units, values, undefined entries) by both.
TEST(ExpressionProgram, EvaluatesAsTheTreeWalkOverRandomExpressions)
{
    Random random(20261214);
    int compiled = 0, runs = 0, programmed = 0, failed = 0;
    while (compiled < 2000) {
        const std::wstring source = text(random, 1 + random.below(6));
        std::unique_ptr<E::compile_result> tree;
        E::variable_table vars;
        std::ptrdiff_t position = -1;
        // Compiling also fills vars with the variables the text uses. A rejected text is not
        // counted, so the loop goes on until 2,000 have compiled.
        if (E::cr_compile(E::substring{source.c_str(), 0, static_cast<std::ptrdiff_t>(source.size())}, tree, vars,
                          &position, 0) != 1)
            continue;
        ++compiled;
        for (int round = 0; round < 4; ++round) {
            for (E::variable_entry& entry : vars) {
                entry.value = value(random);
                // About one entry in twenty is undefined, to reach the -34 status.
                entry.defined = random.below(20) != 0;
            }
            SCOPED_TRACE(testing::Message() << std::string(source.begin(), source.end()) << ", round " << round);
            const Outcome expected = referenceOf(tree.get(), vars);
            std::srand(11);
            UReal walked{-1, -1, -1, -1};
            // The library's own tree evaluation is checked against the reference first. Its output
            // starts from marker values, so on failure it has to clear the result just as the
            // reference does.
            const int walkedStatus = E::cr_evaluate(tree.get(), &vars, walked);
            ASSERT_EQ(outcome(walkedStatus, walked), expected);
            E::Program program;
            // Built anew in every round, because the new values bring new units and the program's
            // steps and result unit depend on them.
            program.build(tree.get(), vars);
            ++runs;
            failed += expected.status != 1;
            // An unusable program is not an error here: a length raised to a variable power has no
            // unit that could be fixed in advance. The count below keeps such cases rare.
            if (!program.usable())
                continue;
            ++programmed;
            ASSERT_EQ(programOf(program, vars), expected);
        }
    }
    // The comparison means something only if most runs took the program and reached each end.
    EXPECT_GT(programmed, runs * 9 / 10);
    // With 2,000 texts of 4 rounds there are 8,000 runs: more than 7,200 must have used the
    // program, and the failures must lie between 400 and 6,000.
    EXPECT_GT(failed, runs / 20);
    EXPECT_LT(failed, runs * 3 / 4);
}

// Every operator and function in each place its operands can be read from: after a variable
// load (which the program fuses into the step), after a save, on a computed value, beside
// conversions of angle units; over random values and units, NaN, infinities and denormals
// among them.
TEST(ExpressionProgram, EveryFormOfEveryStepEvaluatesAsTheTreeWalk)
{
    std::vector<std::wstring> texts;
    for (const wchar_t* op : {L"+", L"-", L"*", L"/", L"^"}) {
        for (const wchar_t* shape : {L"x@y", L"x@3", L"x@2deg", L"(x*y)@z", L"(x-y)@3", L"z@(x@y)", L"z@(x@3)",
                                     L"z@(y*x)", L"(x@y)@(z@x)", L"2cm@x", L"-x@y"}) {
            std::wstring text = shape;
            // Each @ stands for the operator under test, so z@(x@y) becomes z^(x^y) for the power.
            // Five operators in eleven shapes give 55 texts.
            for (wchar_t& c : text)
                if (c == L'@')
                    c = *op;
            texts.push_back(text);
        }
    }
    for (const mk::SymbolFunction* f = mk::g_symb_function; f->name; ++f) {
        if (f->id <= mk::kUnaryMinus || f->id == mk::kRand)
            continue;
        const std::wstring name = f->name;
        for (const wchar_t* shape : {L"@(x)", L"z+@(x)", L"@(x*y)", L"z*(y-@(x))", L"@(30deg)+@(x)"}) {
            std::wstring text;
            // Function names may be longer than one character, so the text is built up piece by
            // piece rather than replaced in place: z+@(x) becomes z+sin(x).
            for (const wchar_t* c = shape; *c; ++c)
                text += *c == L'@' ? name : std::wstring(1, *c);
            texts.push_back(text);
        }
    }
    Random random(7);
    int programmed = 0, runs = 0;
    for (const std::wstring& source : texts) {
        std::unique_ptr<E::compile_result> tree;
        E::variable_table vars;
        ASSERT_EQ(E::cr_compile(E::substring{source.c_str(), 0, static_cast<std::ptrdiff_t>(source.size())}, tree,
                                vars, nullptr, 0),
                  1)
            << std::string(source.begin(), source.end());
        for (int round = 0; round < 40; ++round) {
            for (E::variable_entry& entry : vars) {
                entry.value = value(random);
                // Plain values half the time, so that most steps read variables without a conversion.
                if (random.below(2) == 0)
                    entry.value = UReal{entry.value.value};
            }
            SCOPED_TRACE(testing::Message() << std::string(source.begin(), source.end()) << ", round " << round);
            E::Program program;
            program.build(tree.get(), vars);
            ++runs;
            if (!program.usable())
                continue;
            ++programmed;
            // The two calls may run in either order, which is harmless because each seeds the
            // generator itself before evaluating.
            ASSERT_EQ(programOf(program, vars), referenceOf(tree.get(), vars));
        }
    }
    EXPECT_GT(programmed, runs * 9 / 10);
}

// Steps that can be settled when the program is built, and those left to evaluation.
TEST(ExpressionProgram, EvaluatesAsTheTreeWalkOnChosenCases)
{
    // One text with the values of its variables and whether the program must be usable for their
    // units. A text without y ignores the second value.
    struct Case {
        const wchar_t* text;
        UReal x;
        UReal y;
        bool usable;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // Conversions of either operand, and of a variable operand read in place.
        {L"x*y", {30, 1}, {2, 0, 1}, true},
        {L"y*x", {30, 1}, {2, 0, 1}, true},
        {L"x+y", {30, 1}, {1, 2}, true},
        {L"(x+1)-(y*2)", {30, 2}, {1, 1}, true},
        {L"y/x", {30, 1}, {2, 0, 1}, true},
        {L"sin(x)+tan(y)", {30, 1}, {45, 1}, true},
        {L"sqr(x)", {30, 1}, {0}, true},
        {L"2cm*x", {30, 1}, {0}, true},
        {L"x*30deg", {2, 0, 1}, {0}, true},
        // Failures that units decide, and those that values decide.
        {L"x*y", {2, 0, INT_MAX}, {2, 0, 1}, true},
        {L"sqr(x)+1/0", {2, 0, INT_MIN}, {0}, true},
        {L"1/(x-y)", {2}, {2}, true},
        {L"x^y", {0}, {-1}, true},
        {L"x^y", {-8}, {nan}, true},
        {L"tan(x)", {90, 1}, {0}, true},
        {L"rand()*0+ln(x)", {0}, {0}, true},
        // A length's power whose exponent is not a constant: its unit follows the value.
        {L"x^y", {2, 0, 1}, {3}, false},
        {L"x^y", {2, 0, 1}, {0.5}, false},
        {L"x^2", {2, 0, INT_MAX}, {0}, true},
        {L"x^(1/0)", {2}, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        std::unique_ptr<E::compile_result> tree;
        E::variable_table vars;
        const std::wstring source = c.text;
        ASSERT_EQ(E::cr_compile(E::substring{source.c_str(), 0, static_cast<std::ptrdiff_t>(source.size())}, tree,
                                vars, nullptr, 0),
                  1);
        // Values are assigned by name, since the table's order need not be x before y in a text
        // such as y*x.
        for (E::variable_entry& entry : vars)
            entry.value = entry.name == L"x" ? c.x : c.y;
        E::Program program;
        program.build(tree.get(), vars);
        // Usability is checked in both directions, so a program that claims to handle a unit it
        // cannot know in advance fails the test too. The unusable cases end with this check, as
        // there is no run to compare.
        ASSERT_EQ(program.usable(), c.usable);
        if (c.usable) {
            EXPECT_EQ(programOf(program, vars), referenceOf(tree.get(), vars));
        }
    }
}

// The object rebuilds its program when a unit changes: the values and units set through it are
// always those evaluated, a length raised to a variable power included.
TEST(ExpressionProgram, TheExpressionFollowsItsVariablesUnits)
{
    // Each setting lists one value per variable, in table order, and the settings are applied in
    // turn to the same object.
    struct Case {
        const wchar_t* text;
        std::vector<std::vector<UReal>> settings;
    };
    const Case cases[] = {
        {L"x*y", {{{2, 0, 1}, {3}}, {{30, 1}, {2}}, {{30, 1}, {2, 0, 1}}, {{2}, {3}}, {{2, 0, 1}, {3, 0, 2}}}},
        {L"x^y", {{{2, 0, 1}, {3}}, {{2, 0, 1}, {0.5}}, {{2}, {3}}, {{4, 0, 2}, {-1}}}},
        {L"sin(x)+x", {{{30, 1}}, {{30, 2}}, {{30}}, {{30, 1}}}},
    };
    for (const Case& c : cases) {
        // A single object lives through all settings of a case, so a program left over from
        // earlier units would show up. For x^y, 2 cm to the power 3 must give 8 cm3, and the next
        // setting, power 0.5, a plain 1.414.
        E::Expression expression;
        ASSERT_TRUE(expression.replaceText(c.text));
        std::unique_ptr<E::compile_result> tree;
        E::variable_table vars;
        ASSERT_EQ(E::cr_compile(E::substring{c.text, 0, static_cast<std::ptrdiff_t>(std::wcslen(c.text))}, tree, vars,
                                nullptr, 0),
                  1);
        for (const std::vector<UReal>& setting : c.settings) {
            SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " "
                                            << setting[0].value << " " << setting[0].angleUnit << " "
                                            << setting[0].lengthExponent);
            for (std::size_t i = 0; i < setting.size(); ++i) {
                // The same index is used for the object and for the separately compiled table,
                // which relies on both numbering the variables alike.
                expression.setVariable(i, setting[i]);
                vars[i].value = setting[i];
            }
            double value = -1;
            int units[3] = {-1, -1, -1};
            const int status = expression.evaluate(value, units);
            // The units arrive as angle, length and second. On failure the value is replaced by 0
            // to match the reference's cleared result, and the check below makes sure that the
            // object left the caller's value alone.
            EXPECT_EQ(outcome(status, UReal{status == 1 ? value : 0, units[0], units[1], units[2]}),
                      referenceOf(tree.get(), vars));
            if (status != 1) {
                EXPECT_EQ(value, -1);
            }
        }
    }
}
