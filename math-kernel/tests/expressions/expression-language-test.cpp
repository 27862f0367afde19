/*
 * Checks a language of formulas with units, from text to value. cr_compile turns a text into a
 * tree and a table of the variables it names, and cr_evaluate runs the tree over a table to give a
 * number with an angle unit and a length exponent. Status 1 means success in both steps; other
 * codes tell the failures apart, and a failed compilation also gives a position. The helpers
 * compile and evaluate wrap the two steps, and a few tests call the trimming, operator and
 * function routines directly.
 */
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "expressions/expression-compiler.h"

namespace {

using E = mk::Expressions;
using UReal = E::UReal;

struct Compiled {
    int status = 0;
    // Starts outside any text, so it cannot pass for a real offset; the rand(1) case expects
    // exactly this value.
    std::ptrdiff_t errorPosition = -1;
    std::unique_ptr<E::compile_result> tree;
    E::variable_table variables;
};

Compiled compile(const std::wstring& text)
{
    Compiled c;
    // The substring is half open and only points into text, which callers pass as a temporary.
    // Nothing in the returned tree or table may therefore refer back to those characters.
    c.status = E::cr_compile(E::substring{text.c_str(), 0, static_cast<std::ptrdiff_t>(text.size())}, c.tree,
                             c.variables, &c.errorPosition, 0);
    return c;
}

struct Evaluated {
    int status = 0;
    UReal value;
};

// Compiles and evaluates over the text's own table; a compilation failure gives its code.
Evaluated evaluate(const std::wstring& text)
{
    Compiled c = compile(text);
    Evaluated e;
    // Evaluation needs a tree, so it is skipped unless compilation gave 1. Variables in the text
    // take the values the compiler put in the table, which are 0.
    e.status = c.status == 1 ? E::cr_evaluate(c.tree.get(), &c.variables, e.value) : c.status;
    return e;
}

void expectNear(double actual, double expected)
{
    // The tolerance is relative above 1 and absolute below: 900 allows 9e-10, while 0.5 allows
    // 1e-12.
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

std::wstring repeat(const std::wstring& piece, int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

const double kDeg = mk::RealTraits<double>::DEG_TO_RAD;

} // namespace

TEST(ExpressionLanguage, ValuesAndUnits)
{
    struct Case {
        const wchar_t* text;
        double value;
        // In the cases below 0 is no angle, 1 is degrees and 2 is radians.
        int angleUnit;
        // The power of cm: 6cm2/2cm leaves 2 − 1 = 1, and 180deg/2cm leaves −1.
        int lengthExponent;
    };
    // A sign binds tighter than a power, so -2^2 is (−2)^2 = 4, and powers group from the left, so
    // 2^3^2 is 8^2 = 64. A sum of angles takes the left unit: 30deg+1rad is 30 + 57.2958 degrees.
    // A product turns angles into radians and drops the unit. Sums of unlike lengths, such as
    // 2cm+3 or 2cm2-1cm, add the numbers and end with exponent 0. Halves round upwards, so
    // round(-2.5) is −2. The comma in 1,5 is a decimal sign.
    const Case cases[] = {
        {L"2+3*4", 14, 0, 0},
        {L"(2+3)*4", 20, 0, 0},
        {L"2*-3", -6, 0, 0},
        {L"2--3", 5, 0, 0},
        {L"+-3", -3, 0, 0},
        {L"2^-1", 0.5, 0, 0},
        {L"-2^2", 4, 0, 0},
        {L"-2*3", -6, 0, 0},
        {L"8/4/2", 1, 0, 0},
        {L"2^3^2", 64, 0, 0},
        {L" ( 2 ) - ( 3 ) ", -1, 0, 0},
        {L"((2)+(3))", 5, 0, 0},
        {L"1,5*2", 3, 0, 0},
        {L"1e+2", 100, 0, 0},
        {L"2.5E-1*4", 1, 0, 0},
        {L"1.e1", 10, 0, 0},
        {L"pi", mk::Traits::PI, 0, 0},
        {L"PI/Pi", 1, 0, 0},
        {L"30deg", 30, 1, 0},
        {L"30 deg", 30, 1, 0},
        {L"30\u00B0", 30, 1, 0},
        {L"2rd", 2, 2, 0},
        {L"2rad", 2, 2, 0},
        {L"30deg+1rad", 87.29577951308232, 1, 0},
        {L"1rad+2rad", 3, 2, 0},
        {L"30deg*2", 60, 1, 0},
        {L"30deg/2", 15, 1, 0},
        {L"60deg/30deg", 2, 0, 0},
        {L"90deg*1rad", 90 * kDeg, 0, 0},
        {L"2cm*3cm", 6, 0, 2},
        {L"2cm*30deg", 2 * 30 * kDeg, 0, 1},
        {L"6cm2/2cm", 3, 0, 1},
        {L"6cm/2cm", 3, 0, 0},
        {L"180deg/2cm", mk::Traits::PI / 2, 0, -1},
        {L"2cm+3", 5, 0, 0},
        {L"2cm+3cm", 5, 0, 1},
        {L"2cm2-1cm", 1, 0, 0},
        {L"1cm3", 1, 0, 3},
        {L"picm", mk::Traits::PI, 0, 1},
        {L"(2cm)^3", 8, 0, 3},
        {L"(4cm2)^0.5", 2, 0, 0},
        {L"(30deg)^1", 30, 0, 0},
        {L"sqrt(4cm2)", 2, 0, 1},
        {L"sqrt(2cm)", std::sqrt(2.0), 0, 0},
        {L"sqr(3cm)", 9, 0, 2},
        {L"sqr(30deg)", 900 * kDeg * kDeg, 0, 0},
        {L"abs(-2cm)", 2, 0, 1},
        {L"sin(30deg)", 0.5, 0, 0},
        {L"sin(30)", std::sin(30.0), 0, 0},
        {L"Cos(60deg)", 0.5, 0, 0},
        {L"tan(45deg)", 1, 0, 0},
        {L"acos(0)", 90, 1, 0},
        {L"ArcSin(1)", 90, 1, 0},
        {L"arctan(1)", 45, 1, 0},
        {L"ch(0)+Sh(0)+th(0)", 1, 0, 0},
        {L"acosh(1)+argsh(0)+ArgTh(0)", 0, 0, 0},
        {L"asinh(1)", std::asinh(1.0), 0, 0},
        {L"atanh(0.5)", std::atanh(0.5), 0, 0},
        {L"exp(1)", std::exp(1.0), 0, 0},
        {L"ln(1)+log(1000)+Lg(100)", 5, 0, 0},
        {L"round(2.5cm)", 3, 0, 1},
        {L"round(-2.5)", -2, 0, 0},
        {L"floor(-2.5)+ceil(2.1)", 0, 0, 0},
        {L"trunc(-2.7)+Trunc(2.7)", 0, 0, 0},
        {L"sign(-5cm)+sign(0)*10+Sign(3)*100", 99, 0, 0},
    };
    for (const Case& c : cases) {
        // Narrowing each character to char affects only the message; the wide text itself is what
        // gets compiled.
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        const Evaluated e = evaluate(c.text);
        ASSERT_EQ(e.status, 1);
        expectNear(e.value.value, c.value);
        EXPECT_EQ(e.value.angleUnit, c.angleUnit);
        EXPECT_EQ(e.value.lengthExponent, c.lengthExponent);
        EXPECT_EQ(e.value.secondExponent, 0);
    }
}

TEST(ExpressionLanguage, EveryBinaryOperatorIsLeftAssociative)
{
    // All positive, so no division by zero and no power of a negative base can fail and hide the
    // grouping.
    const double values[] = {0.5, 2, 3, 7.25};
    const wchar_t ops[] = L"+-*/^";
    // The view drops the terminating null; looping over the array itself would try it as a sixth
    // operator.
    for (const wchar_t op : std::wstring_view(ops)) {
        for (const double a : values)
            for (const double b : values)
                for (const double c : values) {
                    // Writes fixed notation with six decimals, such as 7.250000, which is exact
                    // for these values.
                    const auto num = [](double x) { return std::to_wstring(x); };
                    const std::wstring chain = num(a) + op + num(b) + op + num(c);
                    const std::wstring grouped = L"(" + num(a) + op + num(b) + L")" + op + num(c);
                    SCOPED_TRACE(testing::Message() << std::string(chain.begin(), chain.end()));
                    const Evaluated left = evaluate(chain), right = evaluate(grouped);
                    ASSERT_EQ(left.status, 1);
                    ASSERT_EQ(right.status, 1);
                    // Exact equality is right here, because both texts ask for the same operations
                    // in the same order.
                    EXPECT_EQ(left.value.value, right.value.value);
                }
    }
}

// A variable carries its value at evaluation time; the same text with the values written in
// folds at compilation. Both must agree on value and unit.
TEST(ExpressionLanguage, FoldingAgreesWithEvaluation)
{
    struct Value {
        double value;
        const wchar_t* unit;
        int angleUnit;
        int lengthExponent;
    };
    const Value values[] = {{2, L"", 0, 0}, {-3, L"", 0, 0}, {1.5, L"cm", 0, 1}, {4, L"cm2", 0, 2}, {30, L"deg", 1, 0},
                            {0.5, L"rad", 2, 0}};
    const wchar_t* shapes[] = {L"x+y*x", L"x/y-y", L"x^2*y", L"sqrt(abs(x*y))", L"sin(x)+cos(y)", L"sqr(x)/y",
                               L"-x--y", L"round(x)+floor(y)"};
    for (const wchar_t* shape : shapes)
        for (const Value& x : values)
            for (const Value& y : values) {
                wchar_t xs[64], ys[64];
                // Seventeen significant digits bring a double back unchanged, so both sides start
                // from the same number. The parentheses keep a sign or unit with its number: 1.5
                // cm squared is written (1.5cm)^2.
                std::swprintf(xs, 64, L"(%.17g%ls)", x.value, x.unit);
                std::swprintf(ys, 64, L"(%.17g%ls)", y.value, y.unit);
                std::wstring literal;
                // Replaces every letter x and y, so a shape may not use a function whose name
                // contains one, such as exp. With x = 1.5cm and y = 2, x/y-y becomes
                // (1.5cm)/(2)-(2).
                for (const wchar_t* p = shape; *p; ++p)
                    literal += *p == L'x' ? xs : *p == L'y' ? ys : std::wstring(1, *p);
                SCOPED_TRACE(testing::Message() << std::string(literal.begin(), literal.end()));

                Compiled folded = compile(literal);
                ASSERT_EQ(folded.status, 1);
                Compiled variable = compile(shape);
                ASSERT_EQ(variable.status, 1);
                // Entries stand in the order the names first appear. Each shape uses both names
                // and x first, so entry 0 is x and entry 1 is y.
                ASSERT_EQ(variable.variables.size(), 2u);
                ASSERT_EQ(variable.variables[0].name, L"x");
                variable.variables[0].value = UReal{x.value, x.angleUnit, x.lengthExponent, 0};
                variable.variables[1].value = UReal{y.value, y.angleUnit, y.lengthExponent, 0};

                UReal a, b;
                // The literal text names no variable, so it evaluates without a table.
                const int foldedStatus = E::cr_evaluate(folded.tree.get(), nullptr, a);
                // Failures have to agree too: both ways must give the same code, and after a
                // shared failure there is no result to compare.
                ASSERT_EQ(foldedStatus, E::cr_evaluate(variable.tree.get(), &variable.variables, b));
                if (foldedStatus != 1)
                    continue;
                EXPECT_EQ(a.value, b.value);
                EXPECT_EQ(a.angleUnit, b.angleUnit);
                EXPECT_EQ(a.lengthExponent, b.lengthExponent);
            }
}

TEST(ExpressionLanguage, ConstantsFoldToOneNodeUnlessAStepFails)
{
    // The steps are 2 and −5, giving −10, and the whole tree shrinks to that constant.
    const Compiled constant = compile(L"sqrt(4)*-(2+3)");
    ASSERT_EQ(constant.status, 1);
    EXPECT_EQ(constant.tree->kind, E::kConstant);
    EXPECT_EQ(constant.tree->constant.value, -10);

    // The division cannot fold, so it stays an operator and keeps the sum above it from folding as
    // well. Compilation still succeeds; the error is left for evaluation.
    const Compiled division = compile(L"1+1/0");
    ASSERT_EQ(division.status, 1);
    EXPECT_EQ(division.tree->kind, E::kOperator);
    EXPECT_EQ(division.tree->right->kind, E::kOperator);

    const Compiled random = compile(L"rand()");
    ASSERT_EQ(random.status, 1);
    EXPECT_EQ(random.tree->kind, E::kFunction);
    // The empty brackets still give the node a constant argument, which counts as a level of the
    // tree in the nesting test.
    EXPECT_EQ(random.tree->argument->kind, E::kConstant);
}

TEST(ExpressionLanguage, SyntaxErrorsAndTheirPositions)
{
    struct Case {
        const wchar_t* text;
        int status;
        std::ptrdiff_t position;
    };
    // Positions are offsets from the start of the text, blanks included: in 2+ foo (1) the unknown
    // function is at 3. A missing operand is placed at its operator, and the code depends on the
    // operator and the side. 2*(3+(4) is placed at 5, its last opening bracket. These codes are
    // separate from those of evaluation: −10 here is a power with nothing on its left, while
    // cr_evaluate gives −10 for 1/0.
    const Case cases[] = {
        {L"", -4, 0},
        {L"   ", -4, 3},
        {L"()", -4, 1},
        {L"2+()", -4, 3},
        {L"2)", -5, 1},
        {L"(2)+3)", -5, 5},
        {L"2+", -7, 1},
        {L"-", -7, 0},
        {L"*2", -8, 0},
        {L"2/", -9, 1},
        {L"^2", -10, 0},
        {L"2^", -11, 1},
        {L"(2", -12, 0},
        {L"2*(3+(4)", -12, 5},
        {L"(1)(2)", -200, 0},
        {L"s in(1)", -200, 0},
        {L"foo(1)", -201, 0},
        {L"2+ foo (1)", -201, 3},
        {L"2 x", -300, 0},
        {L"sin x", -300, 0},
        {L"sin", -301, 0},
        {L"1+Sqrt", -301, 2},
        {L"1.5.2", -302, 0},
        {L"2x", -302, 0},
        {L"2x3", -302, 0},
        {L"1,5,2", -302, 0},
        {L"1e5.2", -302, 0},
        {L"rand(1)", -1003, -1},
        {L"rand(x)", -1003, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        const Compiled compiled = compile(c.text);
        EXPECT_EQ(compiled.status, c.status);
        EXPECT_EQ(compiled.errorPosition, c.position);
        // A failure leaves nothing half built: rand(x) names a variable, yet its table has to come
        // back empty.
        EXPECT_EQ(compiled.tree, nullptr);
        EXPECT_TRUE(compiled.variables.empty());
    }
}

TEST(ExpressionLanguage, LeavesThatAreVariables)
{
    // The second x shares the entry of the first. A unit is split off pi, as in picm, but not off
    // a name, so xcm is one variable, and cm with no number before it is another.
    const Compiled c = compile(L"x+y*x+[P1]+xcm+ cm");
    ASSERT_EQ(c.status, 1);
    const wchar_t* names[] = {L"x", L"y", L"[P1]", L"xcm", L"cm"};
    ASSERT_EQ(c.variables.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(c.variables[i].name, names[i]);
        // New entries count as defined with value 0, so a fresh tree can be evaluated at once.
        EXPECT_TRUE(c.variables[i].defined);
        EXPECT_EQ(c.variables[i].value.value, 0.0);
    }
}

TEST(ExpressionLanguage, EvaluationFailures)
{
    struct Case {
        const wchar_t* text;
        int status;
    };
    // Operators fail with −10 and functions outside their domain with −20. tan(90deg) has to be
    // refused explicitly, since the floating-point tangent of the nearest double to π/2 is a large
    // finite number. In the last case the failure lies in a constant part, and its code reaches
    // the top through the product and the sum.
    const Case cases[] = {
        {L"1/0", -10},       {L"0^-1", -10},      {L"(-8)^(1/3)", -10}, {L"acos(2)", -20},
        {L"asin(-1.5)", -20}, {L"ln(0)", -20},     {L"log(-1)", -20},    {L"sqrt(-1)", -20},
        {L"acosh(0.5)", -20}, {L"atanh(1)", -20},  {L"atanh(-1)", -20},  {L"tan(90deg)", -20},
        {L"2*(1/0)+x", -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        const Evaluated e = evaluate(c.text);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.value.value, 0.0);
        EXPECT_EQ(e.value.angleUnit, 0);
        EXPECT_EQ(e.value.lengthExponent, 0);
    }
    UReal out;
    // Direct calls with inputs that no compiled text above produces: no tree, an unknown operator,
    // and the function numbers 0 and 27, which name no function.
    EXPECT_EQ(E::cr_evaluate(nullptr, nullptr, out), 0);
    EXPECT_EQ(E::op_evaluate(L'%', UReal{1}, UReal{2}, out), 0);
    EXPECT_EQ(E::func_evaluate(0, UReal{1}, out), -1);
    EXPECT_EQ(E::func_evaluate(27, UReal{1}, out), -1);
}

TEST(ExpressionLanguage, VariableLookUpFailures)
{
    Compiled c = compile(L"x+1");
    ASSERT_EQ(c.status, 1);
    // Starts with every field set, so the zero expected after the first failure shows that
    // evaluation clears the result rather than leaving it.
    UReal out{5, 1, 1, 1};
    // The four codes separate no table, an empty table, a table without the name, and a name that
    // is there but not defined.
    EXPECT_EQ(E::cr_evaluate(c.tree.get(), nullptr, out), -31);
    EXPECT_EQ(out.value, 0.0);
    const E::variable_table empty;
    EXPECT_EQ(E::cr_evaluate(c.tree.get(), &empty, out), -32);
    const E::variable_table other{{true, L"y", UReal{}}};
    EXPECT_EQ(E::cr_evaluate(c.tree.get(), &other, out), -33);
    c.variables[0].defined = false;
    EXPECT_EQ(E::cr_evaluate(c.tree.get(), &c.variables, out), -34);
}

// A tree evaluated over a table other than its own finds its names wherever they stand.
TEST(ExpressionLanguage, AnotherTableIsLookedUpByName)
{
    const Compiled c = compile(L"x-y");
    ASSERT_EQ(c.status, 1);
    // The tree's own table has x at 0 and y at 1. Looking up by name gives 10 − 2 = 8; going by
    // position would give 2 − 7 = −5.
    const E::variable_table swapped{{true, L"y", UReal{2}}, {true, L"z", UReal{7}}, {true, L"x", UReal{10}}};
    UReal out;
    ASSERT_EQ(E::cr_evaluate(c.tree.get(), &swapped, out), 1);
    EXPECT_EQ(out.value, 8.0);
}

// rand draws from the standard generator at every evaluation and is never folded.
TEST(ExpressionLanguage, RandomDrawsFromTheStandardGenerator)
{
    const Compiled c = compile(L"Rand()");
    ASSERT_EQ(c.status, 1);
    std::srand(7);
    // Declarators are initialised from left to right, so first is the earlier draw.
    const double first = std::rand() / 2147483647.0, second = std::rand() / 2147483647.0;
    // Seeding again replays the same sequence, so the two evaluations have to take the same two
    // draws in order. A folded tree would give one number twice.
    std::srand(7);
    UReal a, b;
    ASSERT_EQ(E::cr_evaluate(c.tree.get(), nullptr, a), 1);
    ASSERT_EQ(E::cr_evaluate(c.tree.get(), nullptr, b), 1);
    EXPECT_EQ(a.value, first);
    EXPECT_EQ(b.value, second);
    EXPECT_GE(a.value, 0.0);
    EXPECT_LE(a.value, 1.0);
}

TEST(ExpressionLanguage, NestingDeeperThanTheBoundDoesNotCompile)
{
    const int levels = E::kMaxDepth;
    struct Case {
        std::wstring text;
        int status;
    };
    // Depth counts the leaf: levels − 1 signs over x make exactly the allowed depth, and one more
    // is refused. The sum x+x+... leans left and gains a level per operator. rand() under levels −
    // 1 calls is one too deep because of its constant argument.
    const Case cases[] = {
        {repeat(L"-", levels - 1) + L"x", 1},
        {repeat(L"-", levels) + L"x", E::kTooDeep},
        {repeat(L"sin(", levels - 1) + L"x" + repeat(L")", levels - 1), 1},
        {repeat(L"sin(", levels) + L"x" + repeat(L")", levels), E::kTooDeep},
        {repeat(L"sin(", levels - 1) + L"rand()" + repeat(L")", levels - 1), E::kTooDeep},
        {L"x" + repeat(L"+x", levels - 1), 1},
        {L"x" + repeat(L"+x", levels), E::kTooDeep},
        {repeat(L"x^(", 5000) + L"x" + repeat(L")", 5000), E::kTooDeep},
        {repeat(L"(", 2000) + L"x" + repeat(L")", 2000), 1},
        // Dropped parentheses are not levels of the tree, and dropping them takes one pass.
        {repeat(L"( ", 100000) + L"x" + repeat(L" )", 100000), 1},
        {repeat(L"(", 100000) + L"sin(x)" + repeat(L")", 100000), 1},
    };
    for (const Case& c : cases) {
        // Only the length goes into the trace, as the longest text has 400001 characters.
        SCOPED_TRACE(testing::Message() << c.text.size() << " characters");
        const Compiled compiled = compile(c.text);
        EXPECT_EQ(compiled.status, c.status);
        // However often x is repeated it makes one entry. The one text without x is expected to
        // fail, so it falls under the zero.
        EXPECT_EQ(compiled.variables.size(), c.status == 1 ? 1u : 0u);
        if (c.status != 1)
            continue;
        UReal out;
        EXPECT_EQ(E::cr_evaluate(compiled.tree.get(), &compiled.variables, out), 1);
    }
}

// Trimming drops, in one pass, exactly the pairs that dropping one pair at a time and checking
// the inside each time would drop: every text of up to eight brackets, blanks and letters.
TEST(ExpressionLanguage, TrimmingDropsTheSamePairsAsOneAtATime)
{
    // The slow model that trim has to match: strip blanks, drop one outer pair if it belongs
    // together, and start again.
    const auto oneAtATime = [](E::substring& s) {
        for (;;) {
            // Everything up to code 32 counts as blank, so control characters go as well as
            // spaces.
            while (s.start < s.end && s.text[s.start] < 33)
                ++s.start;
            while (s.end > s.start && s.text[s.end - 1] < 33)
                --s.end;
            if (s.end - s.start < 2 || s.text[s.start] != L'(' || s.text[s.end - 1] != L')')
                return;
            std::ptrdiff_t depth = 0;
            // Going below zero means the first bracket closes before the end, as in (a)(a), and
            // the pair stays. Brackets left open inside do not stop the drop: ((a) loses its outer
            // characters and becomes (a.
            for (std::ptrdiff_t i = s.start + 1; i < s.end - 1; ++i) {
                if (s.text[i] == L'(')
                    ++depth;
                else if (s.text[i] == L')' && --depth < 0)
                    return;
            }
            ++s.start;
            --s.end;
        }
    };
    const wchar_t alphabet[] = {L'(', L')', L' ', L'a'};
    // Lengths 0 to 8 over four characters make 87381 texts, few enough to try them all.
    for (int length = 0; length <= 8; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= 4;
        for (int code = 0; code < count; ++code) {
            std::wstring text;
            // Reads code as a number in base 4, lowest digit first: at length 2, code 6 gives
            // digits 2 and 1, a blank and a closing bracket.
            for (int i = 0, rest = code; i < length; ++i, rest /= 4)
                text += alphabet[rest % 4];
            // The copy is taken before trim moves the ends, so both ways start from the whole
            // text.
            E::substring fast{text.c_str(), 0, length}, slow = fast;
            E::trim(fast);
            oneAtATime(slow);
            ASSERT_EQ(fast.start, slow.start) << std::string(text.begin(), text.end());
            ASSERT_EQ(fast.end, slow.end) << std::string(text.begin(), text.end());
        }
    }
}

// Variable values can carry any exponent; a result whose exponent leaves the range of int fails
// instead of wrapping.
TEST(ExpressionLanguage, UnitExponentsOutsideTheRangeOfIntFail)
{
    struct Case {
        const wchar_t* text;
        int xExponent;
        int status;
        int exponent;
    };
    // INT_MAX / 2 is 1073741823, and twice that is 2147483646, which still fits. x^-1 turns
    // INT_MAX into −INT_MAX, but negating INT_MIN would pass INT_MAX by one. Operators report the
    // overflow as −10, sqr as −20.
    const Case cases[] = {
        {L"x*x", INT_MAX, -10, 0},     {L"x*x", INT_MAX / 2, 1, INT_MAX - 1}, {L"x/y", INT_MIN, -10, 0},
        {L"y/x", INT_MIN, -10, 0},     {L"x^2", INT_MAX, -10, 0},             {L"x^-1", INT_MIN, -10, 0},
        {L"x^-1", INT_MAX, 1, -INT_MAX}, {L"y^1e300", 1, -10, 0},             {L"sqr(x)", INT_MIN, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " " << c.xExponent);
        Compiled compiled = compile(c.text);
        ASSERT_EQ(compiled.status, 1);
        // Only x carries the exponent under test; y gets 1, enough to push x/y below INT_MIN.
        for (E::variable_entry& entry : compiled.variables)
            entry.value = entry.name == L"x" ? UReal{2, 0, c.xExponent, 0} : UReal{2, 0, 1, 0};
        UReal out;
        EXPECT_EQ(E::cr_evaluate(compiled.tree.get(), &compiled.variables, out), c.status);
        // After a failure the exponent has to be 0, not a wrapped number.
        EXPECT_EQ(out.lengthExponent, c.exponent);
    }
}
