/*
 * Drives the C interface for expressions: a text is compiled, its variables are listed and given
 * values, and the result is read back as a number with three unit exponents. Small owning wrappers
 * create and destroy the C objects, and a recording stream collects the text the kernel writes.
 * Success has two codes that are easily mixed up: compiling, evaluating, naming and setting
 * variables report it with 1, while parsing, serialising, copying and destroying report it with 0.
 * A refused call or a failed evaluation gives -1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel-fixture.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-expressions.h"

namespace {

// The stream member carries this object's own address as its context, so a copied Sink would still
// write into the one it was copied from.
struct Sink {
    std::vector<std::wstring> texts;
    sMKOutStream stream{&Sink::put, this};

    // Takes exactly length characters, so it relies on no terminator, and adds one entry per call
    // even for an empty text. A test can thus tell an empty text written once from nothing written
    // at all.
    static void put(void* context, const wchar_t* text, int length)
    {
        static_cast<Sink*>(context)->texts.emplace_back(text, static_cast<std::size_t>(length));
    }
};

// Owns one expression. Copying is deleted because two owners would destroy the same handle twice;
// the conversion operator lets the wrapper be passed straight to the MK functions.
struct ExpressionHandle {
    sMKExpression* handle = MKCreateExpression();
    ExpressionHandle() = default;
    // The compile result is dropped, so a text such as x+ still yields a live handle. A test that
    // relies on compilation has to check it, for instance by the number of variables.
    explicit ExpressionHandle(const wchar_t* text) { MKInitializeExpression(handle, text); }
    ExpressionHandle(const ExpressionHandle&) = delete;
    ExpressionHandle& operator=(const ExpressionHandle&) = delete;
    ~ExpressionHandle() { MKDestroyExpression(handle); }
    operator sMKExpression*() const { return handle; }
};

// Owns one Real. A temporary passed to a setter is destroyed at the end of that statement, so a
// later evaluation that still sees the number shows that the expression keeps its own value.
struct RealHandle {
    sMKReal* handle = MKCreateReal();
    explicit RealHandle(double value = 0.0) { MKSetRealDoubleValue(value, handle); }
    RealHandle(const RealHandle&) = delete;
    RealHandle& operator=(const RealHandle&) = delete;
    ~RealHandle() { MKDestroyReal(handle); }
    operator sMKReal*() const { return handle; }
    double value() const
    {
        double v = 0.0;
        MKGetRealDoubleValue(handle, &v);
        return v;
    }
};

struct Evaluation {
    int result;
    double value;
    std::vector<int> units;
};

// The Real starts at -99 so that a failed evaluation shows that it was left alone.
Evaluation evaluate(sMKExpression* expression)
{
    RealHandle real(-99.0);
    // Unlike the Real, the units are overwritten by a failed evaluation: acos(2) leaves -99 in the
    // Real but is expected to turn these marks into 0, 0, 0.
    int units[3] = {-7, -7, -7};
    const int result = MKEvaluateExpression(expression, real, units);
    return {result, real.value(), {units[0], units[1], units[2]}};
}

// Gives the placeholder both when the call fails and when the name does not arrive in exactly one
// piece, so a split or repeated write fails the comparison too.
std::wstring variableName(sMKExpression* expression, int index)
{
    Sink sink;
    if (MKGetVariableName(expression, index, &sink.stream) != 1 || sink.texts.size() != 1)
        return L"<none>";
    return sink.texts[0];
}

using Units = std::vector<int>;

} // namespace

TEST(ExpressionInterface, CreateLeavesTheErrorStreamQuiet)
{
    // Capturing has to begin before the creation; fetching the text ends it, so only what
    // MKCreateExpression prints is examined.
    testing::internal::CaptureStderr();
    sMKExpression* expression = MKCreateExpression();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(MKGetNumberOfVariables(expression), 0);
    EXPECT_EQ(evaluate(expression).result, -1);
    EXPECT_EQ(MKDestroyExpression(expression), 0);
    // Null counts as a successful destroy, whereas a handle of the wrong kind gives -1.
    EXPECT_EQ(MKDestroyExpression(nullptr), 0);
}

TEST(ExpressionInterface, InitialiseAndEvaluate)
{
    struct Case {
        const wchar_t* text;
        int initialised;
        int evaluated;
        double value;
        Units units;
    };
    // The values pin down the grammar. The sign binds tighter than the power, so -2^2 is (-2)^2 =
    // 4; powers and quotients group from the left, so 2^3^2 is 8^2 = 64 and 8/4/2 is 2/2 = 1; a
    // comma is a decimal sign. Angles come out in degrees, 30 + 57.29… = 87.29…, and a root halves
    // the unit exponent, from cm2 to a plain length. acos(2) and 1/0 compile and fail only when
    // evaluated.
    const Case cases[] = {
        {L"2+3*4", 1, 1, 14, {0, 0, 0}},
        {L"-2^2", 1, 1, 4, {0, 0, 0}},
        {L"8/4/2", 1, 1, 1, {0, 0, 0}},
        {L"2^3^2", 1, 1, 64, {0, 0, 0}},
        {L"1,5*2", 1, 1, 3, {0, 0, 0}},
        {L"30deg+1rad", 1, 1, 87.29577951308232, {1, 0, 0}},
        {L"sqrt(4cm2)", 1, 1, 2, {0, 1, 0}},
        {L"acos(0)", 1, 1, 90, {1, 0, 0}},
        {L"acos(2)", 1, -1, -99, {0, 0, 0}},
        {L"1/0", 1, -1, -99, {0, 0, 0}},
        {L"rand(1)", 0, -1, -99, {0, 0, 0}},
        {L"2x", 0, -1, -99, {0, 0, 0}},
        {L"sin", 0, -1, -99, {0, 0, 0}},
        {L"(2", 0, -1, -99, {0, 0, 0}},
        {L"", 0, -1, -99, {0, 0, 0}},
        {nullptr, 0, -1, -99, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The null case needs its own label, since wcslen must not be given a null pointer.
        SCOPED_TRACE(testing::Message() << (c.text ? std::string(c.text, c.text + std::wcslen(c.text)) : "null"));
        ExpressionHandle expression;
        EXPECT_EQ(MKInitializeExpression(expression, c.text), c.initialised);
        const Evaluation e = evaluate(expression);
        EXPECT_EQ(e.result, c.evaluated);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.units, c.units);
    }
}

TEST(ExpressionInterface, VariablesInOrderOfFirstAppearance)
{
    ExpressionHandle expression(L"a*x+b");
    ASSERT_EQ(MKGetNumberOfVariables(expression), 3);
    EXPECT_EQ(variableName(expression, 0), L"a");
    EXPECT_EQ(variableName(expression, 1), L"x");
    EXPECT_EQ(variableName(expression, 2), L"b");
    Sink unused;
    EXPECT_EQ(MKGetVariableName(expression, 3, &unused.stream), -1);
    EXPECT_EQ(MKGetVariableName(expression, -1, &unused.stream), -1);
    EXPECT_EQ(MKGetVariableName(expression, 0, nullptr), -1);
    EXPECT_TRUE(unused.texts.empty());
    EXPECT_EQ(MKGetVariableIndex(expression, L"x"), 1);
    EXPECT_EQ(MKGetVariableIndex(expression, L"y"), -1);
    // Names are case-sensitive: X is not found although x is in the table.
    EXPECT_EQ(MKGetVariableIndex(expression, L"X"), -1);
    EXPECT_EQ(MKGetVariableIndex(expression, nullptr), -1);

    // Variables that were never set count as 0 without units, so the evaluation succeeds with
    // 0*0+0.
    EXPECT_EQ(evaluate(expression).result, 1);
    EXPECT_EQ(evaluate(expression).value, 0.0);
    EXPECT_EQ(evaluate(expression).units, (Units{0, 0, 0}));

    const int length[3] = {0, 1, 0}, plain[3] = {0, 0, 0};
    // With a = 2 as a length, x = 3 plain and b = 1 as a length, the product is a length of 6 and
    // the sum a length of 7.
    EXPECT_EQ(MKSetVariableValueN(expression, L"a", RealHandle(2), length), 1);
    EXPECT_EQ(MKSetVariableValueI(expression, 1, RealHandle(3), plain), 1);
    EXPECT_EQ(MKSetVariableValueI(expression, 2, RealHandle(1), length), 1);
    const Evaluation e = evaluate(expression);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.value, 7.0);
    EXPECT_EQ(e.units, (Units{0, 1, 0}));
}

// A sum of 65,536 distinct names: every name is found at its index and set by name, and the sum
// evaluates, each in time linear in the number of names.
TEST(ExpressionInterface, ManyDistinctNames)
{
    const int count = 65536;
    const auto name = [](int i) { return L"v" + std::to_wstring(i); };
    // Balanced, so that the tree stays within the nesting bound.
    const auto sum = [&](auto&& self, int first, int n) -> std::wstring {
        // Halves the range until one name is left; four names give ((v0)+(v1))+((v2)+(v3)). The
        // depth is 16 halvings for 65,536 names, and the names still appear from left to right,
        // which is why v followed by i must get index i. The lambda receives itself as self
        // because it cannot name itself.
        return n == 1 ? name(first) : L"(" + self(self, first, n / 2) + L")+(" + self(self, first + n / 2, n - n / 2) + L")";
    };
    const std::wstring text = sum(sum, 0, count);
    ExpressionHandle expression;
    ASSERT_EQ(MKInitializeExpression(expression, text.c_str()), 1);
    ASSERT_EQ(MKGetNumberOfVariables(expression), count);
    const int plain[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(MKGetVariableIndex(expression, name(i).c_str()), i);
        ASSERT_EQ(MKSetVariableValueN(expression, name(i).c_str(), RealHandle(i), plain), 1);
    }
    const Evaluation e = evaluate(expression);
    EXPECT_EQ(e.result, 1);
    // The 1.0 moves the product into double, as 65536 * 65535 would overflow a 32-bit int. The
    // sum, 2147450880, and its partial sums are whole numbers that a double holds exactly, so no
    // tolerance is needed.
    EXPECT_EQ(e.value, count * (count - 1.0) / 2);
}

TEST(ExpressionInterface, SettingAVariableChecksItsArguments)
{
    ExpressionHandle expression(L"x");
    RealHandle value(5);
    const int units[3] = {2, 0, 0};
    EXPECT_EQ(MKSetVariableValueI(expression, 1, value, units), -1);
    EXPECT_EQ(MKSetVariableValueI(expression, -1, value, units), -1);
    EXPECT_EQ(MKSetVariableValueI(expression, 0, nullptr, units), -1);
    EXPECT_EQ(MKSetVariableValueI(expression, 0, value, nullptr), -1);
    EXPECT_EQ(MKSetVariableValueN(expression, L"y", value, units), -1);
    EXPECT_EQ(MKSetVariableValueN(expression, nullptr, value, units), -1);
    EXPECT_EQ(MKSetVariableValueN(expression, L"x", nullptr, units), -1);
    EXPECT_EQ(MKSetVariableValueN(expression, L"x", value, nullptr), -1);
    // Still 0 after eight refused calls: a rejected setter must not store a part of its arguments.
    EXPECT_EQ(evaluate(expression).value, 0.0);

    EXPECT_EQ(MKSetVariableValueN(expression, L"x", value, units), 1);
    const Evaluation e = evaluate(expression);
    EXPECT_EQ(e.value, 5.0);
    EXPECT_EQ(e.units, (Units{2, 0, 0}));
}

TEST(ExpressionInterface, UncompiledTextStaysStored)
{
    ExpressionHandle expression(L"x+y");
    ASSERT_EQ(MKGetNumberOfVariables(expression), 2);
    // A text that does not compile replaces the earlier one and also drops its variables x and y.
    EXPECT_EQ(MKInitializeExpression(expression, L"x+"), 0);
    EXPECT_EQ(MKGetNumberOfVariables(expression), 0);
    EXPECT_EQ(evaluate(expression).result, -1);
    Sink sink;
    EXPECT_EQ(MKGetExpression(expression, &sink.stream), 1);
    EXPECT_EQ(sink.texts, std::vector<std::wstring>{L"x+"});

    // A failure deep in the text empties the table that the operands before it had filled.
    EXPECT_EQ(MKInitializeExpression(expression, L"a+b*sin"), 0);
    EXPECT_EQ(MKGetNumberOfVariables(expression), 0);

    EXPECT_EQ(MKInitializeExpression(expression, L""), 0);
    Sink empty;
    // For an empty text the two writers differ: MKGetExpression refuses and writes nothing, while
    // MKSerializeExpression succeeds and writes one empty text.
    EXPECT_EQ(MKGetExpression(expression, &empty.stream), -1);
    EXPECT_TRUE(empty.texts.empty());
    EXPECT_EQ(MKSerializeExpression(expression, &empty.stream), 0);
    EXPECT_EQ(empty.texts, std::vector<std::wstring>{L""});
}

TEST(ExpressionInterface, ParseTakesTheWholeText)
{
    struct Case {
        const wchar_t* text;
        int variables;
    };
    const Case cases[] = {{L"x+1", 1}, {L"2+", 0}, {L"a*b (", 0}, {L"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        ExpressionHandle expression;
        const wchar_t* end = nullptr;
        // The result is 0 even for 2+, which does not compile, so success here says only that the
        // text was taken. Whether it compiled shows in the variables or in an evaluation.
        EXPECT_EQ(MKParseExpression(expression, c.text, &end), 0);
        EXPECT_EQ(end, c.text + std::wcslen(c.text));
        EXPECT_EQ(MKGetNumberOfVariables(expression), c.variables);
        Sink sink;
        EXPECT_EQ(MKSerializeExpression(expression, &sink.stream), 0);
        EXPECT_EQ(sink.texts, std::vector<std::wstring>{c.text});
    }
    ExpressionHandle expression;
    EXPECT_EQ(MKParseExpression(expression, L"2", nullptr), 0);
    EXPECT_EQ(evaluate(expression).value, 2.0);
    // A null text is accepted and clears the expression: the 2 stored just before can no longer be
    // evaluated.
    EXPECT_EQ(MKParseExpression(expression, nullptr, nullptr), 0);
    EXPECT_EQ(evaluate(expression).result, -1);
}

// The text form of an expression is its text: written and read back, it compiles to the same
// value.
TEST(ExpressionInterface, WritingThenReadingGivesTheSameExpression)
{
    // The list includes a text that fails to evaluate and one that fails to compile; for these the
    // two sides must agree in their failure. The outer spaces must survive as well.
    const wchar_t* texts[] = {L"2+3*4", L"  sin( 30deg ) ", L"a*x+b", L"1/0", L"2+", L"30\u00B0*[P1]"};
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(testing::Message() << std::string(text, text + std::wcslen(text)));
        ExpressionHandle source(text), read;
        Sink sink;
        ASSERT_EQ(MKSerializeExpression(source, &sink.stream), 0);
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0], text);
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseExpression(read, sink.texts[0].c_str(), &end), 0);
        EXPECT_EQ(*end, L'\0');
        EXPECT_EQ(MKGetNumberOfVariables(read), MKGetNumberOfVariables(source));
        const Evaluation a = evaluate(source), b = evaluate(read);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.units, b.units);
    }
}

TEST(ExpressionInterface, CopyCarriesTextAndValues)
{
    // The destination starts with more variables than the source, so entries left over from a+b+c
    // would show in the count.
    ExpressionHandle source(L"x*y"), destination(L"a+b+c");
    const int length[3] = {0, 1, 0};
    ASSERT_EQ(MKSetVariableValueN(source, L"x", RealHandle(2), length), 1);
    ASSERT_EQ(MKSetVariableValueN(source, L"y", RealHandle(4), length), 1);

    EXPECT_EQ(MKCopyExpression(source, destination), 0);
    EXPECT_EQ(MKGetNumberOfVariables(destination), 2);
    EXPECT_EQ(variableName(destination, 0), L"x");
    const Evaluation e = evaluate(destination);
    EXPECT_EQ(e.value, 8.0);
    EXPECT_EQ(e.units, (Units{0, 2, 0}));
    Sink sink;
    EXPECT_EQ(MKGetExpression(destination, &sink.stream), 1);
    EXPECT_EQ(sink.texts, std::vector<std::wstring>{L"x*y"});

    // Equal text and values are not enough: a copy under another handle compares as 0, and only
    // the handle with itself gives 1 here.
    EXPECT_EQ(MKAreExpressionsEqual(source, destination), 0);
    EXPECT_EQ(MKAreExpressionsEqual(source, source), 1);

    // Copying onto itself recompiles and keeps the values.
    EXPECT_EQ(MKCopyExpression(source, source), 0);
    EXPECT_EQ(evaluate(source).value, 8.0);

    // Copying an uncompiled source still succeeds, and it takes the variable z away from the
    // target.
    ExpressionHandle uncompiled(L"x+"), target(L"z");
    EXPECT_EQ(MKCopyExpression(uncompiled, target), 0);
    EXPECT_EQ(MKGetNumberOfVariables(target), 0);
}

TEST(ExpressionInterface, NestingBeyondTheBoundDoesNotCompile)
{
    std::wstring deep;
    for (int i = 0; i < 300; ++i)
        deep += L"sin(";
    deep += L"x";
    deep.append(300, L')');
    // Begins with a compiled x, so the count of 0 shows that the refusal removed the old table
    // too.
    ExpressionHandle expression(L"x");
    EXPECT_EQ(MKInitializeExpression(expression, deep.c_str()), 0);
    EXPECT_EQ(MKGetNumberOfVariables(expression), 0);
    EXPECT_EQ(evaluate(expression).result, -1);
    // Leading signs nest without any parentheses, so they have to be limited as well.
    const std::wstring signs = std::wstring(20000, L'-') + L"1";
    EXPECT_EQ(MKInitializeExpression(expression, signs.c_str()), 0);
}

TEST(ExpressionInterface, BadHandlesAndNullArguments)
{
    RealHandle real;
    // A live handle of another kind, still owned by real. The refused destroy further down must
    // leave it intact, because real destroys it at the end of the scope.
    auto* notAnExpression = reinterpret_cast<sMKExpression*>(real.handle);
    ExpressionHandle good(L"x");
    Sink sink;
    int units[3] = {};
    const int constUnits[3] = {};
    for (sMKExpression* bad : {static_cast<sMKExpression*>(nullptr), notAnExpression}) {
        EXPECT_EQ(MKInitializeExpression(bad, L"1"), -1);
        const wchar_t* text = L"1";
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseExpression(bad, text, &end), -1);
        // On refusal the end pointer is set to the start of the text, meaning that nothing was
        // consumed.
        EXPECT_EQ(end, text);
        EXPECT_EQ(MKSerializeExpression(bad, &sink.stream), -1);
        EXPECT_EQ(MKGetExpression(bad, &sink.stream), -1);
        EXPECT_EQ(MKCopyExpression(bad, good), -1);
        EXPECT_EQ(MKCopyExpression(good, bad), -1);
        EXPECT_EQ(MKEvaluateExpression(bad, real, units), -1);
        EXPECT_EQ(MKGetNumberOfVariables(bad), -1);
        EXPECT_EQ(MKGetVariableName(bad, 0, &sink.stream), -1);
        EXPECT_EQ(MKGetVariableIndex(bad, L"x"), -1);
        EXPECT_EQ(MKSetVariableValueI(bad, 0, real, constUnits), -1);
        EXPECT_EQ(MKSetVariableValueN(bad, L"x", real, constUnits), -1);
        EXPECT_EQ(MKAreExpressionsEqual(bad, good), -1);
        EXPECT_EQ(MKAreExpressionsEqual(good, bad), -1);
    }
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(MKDestroyExpression(notAnExpression), -1);
    EXPECT_EQ(MKEvaluateExpression(good, nullptr, units), -1);
    EXPECT_EQ(MKEvaluateExpression(good, real, nullptr), -1);
    EXPECT_EQ(MKEvaluateExpression(good, reinterpret_cast<sMKReal*>(good.handle), units), -1);
    EXPECT_EQ(MKSerializeExpression(good, nullptr), -1);
    EXPECT_EQ(MKGetExpression(good, nullptr), -1);
    EXPECT_EQ(MKGetVariableName(good, 0, nullptr), -1);
    sMKOutStream noFunction{nullptr, nullptr};
    EXPECT_EQ(MKSerializeExpression(good, &noFunction), -1);
}
