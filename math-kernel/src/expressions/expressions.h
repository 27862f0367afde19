// mk::Expressions: the numeric expression language with units that users type. A text is
// compiled once into a tree, its free names collected into a variable table, and the tree is
// evaluated as often as the variables change.
//
// Grammar, one level at a time (analyse): the text splits at the last operator of the weakest
// class present, "+"/"-" weakest, then "*"/"/", then "^", so every operator is left-associative;
// a leading sign binds tighter than all of them (-2^2 is (−2)^2). What is left is a function
// call, a number with an optional unit suffix, a named constant or a variable name.
//
// Status codes follow one rule: 1 success, anything else a failure; the codes of analysis and
// compilation are negative and name the fault, those of evaluation say which kind of node failed.
//
// The members are defined by family: expression-analysis.h, expression-compiler.h,
// expression-evaluator.h; the expression object is expression.h.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/real-traits.h"

namespace mk {

// The ids of the function table: one per function, whatever its spelling. The leading signs
// are functions too; rand is the last id.
enum FunctionId : int {
    kUnaryPlus = 1,
    kUnaryMinus,
    kAbs,
    kCos,
    kSin,
    kTan,
    kArcCos,
    kArcSin,
    kArcTan,
    kCosH,
    kSinH,
    kTanH,
    kArgCh,
    kArgSh,
    kArgTh,
    kSqrt,
    kSqr,
    kExp,
    kLn,
    kLog,
    kRound,
    kFloor,
    kCeil,
    kTrunc,
    kSign,
    kRand,
};

struct SymbolFunction {
    const wchar_t* name;
    int id;
};

struct SymbolNumber {
    const wchar_t* name;
    double value;
};

// Both end with a null name; lookups are exact and case-sensitive.
extern const SymbolFunction g_symb_function[];
extern const SymbolNumber g_symb_number[];

template <class R>
struct ExpressionsT {
    using Traits = RealTraits<R>;

    // angleUnit: 0 none, 1 degree, 2 radian. The exponents are powers of the length unit (the
    // centimetre) and of a second dimension that only variable values carry.
    struct UReal {
        R value{};
        int angleUnit = 0;
        int lengthExponent = 0;
        int secondExponent = 0;
    };

    // [start, end) of the one text every sub-expression is cut from.
    struct substring {
        const wchar_t* text = nullptr;
        std::ptrdiff_t start = 0;
        std::ptrdiff_t end = 0;
    };

    enum Kind : int { kOperator = 1, kFunction = 2, kVariable = 3, kConstant = 4 };

    struct analyse_result {
        int kind = 0;
        wchar_t op = 0;
        int function = 0;
        UReal constant;
        int status = 0;
        std::ptrdiff_t errorPosition = -1;
    };

    // Operators own left and right, functions their argument.
    struct compile_result {
        int kind = 0;
        wchar_t op = 0;
        int function = 0;
        std::unique_ptr<compile_result> left;
        std::unique_ptr<compile_result> right;
        std::unique_ptr<compile_result> argument;
        std::wstring name;
        // A variable's position in the table it was compiled with.
        std::size_t index = 0;
        UReal constant;
    };

    struct variable_entry {
        bool defined = false;
        std::wstring name;
        UReal value;
    };

    // The free names of a text in order of first appearance, each once, with a hash index from
    // name to position: a text of many names compiles, and its names are looked up, in time
    // linear in their number. Names are not changed in place.
    class variable_table {
    public:
        variable_table() = default;
        variable_table(std::initializer_list<variable_entry> entries)
        {
            for (const variable_entry& entry : entries)
                add(entry);
        }

        std::size_t size() const { return entries.size(); }
        bool empty() const { return entries.empty(); }
        variable_entry& operator[](std::size_t i) { return entries[i]; }
        const variable_entry& operator[](std::size_t i) const { return entries[i]; }
        auto begin() { return entries.begin(); }
        auto end() { return entries.end(); }
        auto begin() const { return entries.begin(); }
        auto end() const { return entries.end(); }

        void clear()
        {
            entries.clear();
            positions.clear();
        }

        // The position of the entry of that name, or -1.
        std::ptrdiff_t find(std::wstring_view name) const
        {
            const auto found = positions.find(name);
            return found == positions.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
        }

        // The position of the entry of that name, the entry appended when there is none.
        std::size_t add(const variable_entry& entry)
        {
            const auto [found, added] = positions.try_emplace(entry.name, entries.size());
            if (added)
                entries.push_back(entry);
            return found->second;
        }

    private:
        struct NameHash {
            using is_transparent = void;
            std::size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>{}(name); }
        };
        std::vector<variable_entry> entries;
        std::unordered_map<std::wstring, std::size_t, NameHash, std::equal_to<>> positions;
    };

    class Expression;
    class Program;

    // Compilation, evaluation and freeing recurse once per level of the tree, and the text comes
    // from users and documents: a tree deeper than this many levels (operators, function calls
    // and leading signs alike) does not compile.
    static constexpr int kMaxDepth = 256;
    static constexpr int kTooDeep = -1007;
    // An operator whose result's unit exponent would leave the range of int; evaluation gives -10.
    static constexpr int kUnitOutOfRange = -4;

    // One level of the grammar. left receives the left operand, the function's argument or the
    // leaf itself, right the right operand.
    static int analyse(const substring& s, analyse_result& r, substring& left, substring& right);

    // A number or named constant followed by one of the unit suffixes cm3, cm2, cm, deg, °, rd,
    // rad (tried in that order; the first that ends s decides).
    static bool is_unit_number(const substring& s, UReal& out);

    // Compiles s into out, appending new names to vars; the outermost call passes depth 0. On
    // failure out is empty and, at depth 0, so is vars. Allocation failure throws.
    static int cr_compile(const substring& s, std::unique_ptr<compile_result>& out, variable_table& vars,
                          std::ptrdiff_t* errorPosition, int depth);

    // out is cleared before any failure. No table is needed for a tree without variables.
    static int cr_evaluate(const compile_result* node, const variable_table* vars, UReal& out);
    static int op_evaluate(wchar_t op, const UReal& a, const UReal& b, UReal& out);
    static int func_evaluate(int id, const UReal& x, UReal& out);

    // Drops the blanks (codes below 33) at both ends, then each pair of outer parentheses whose
    // inside never closes more than it opens, with the blanks inside it; time linear in s.
    static void trim(substring& s);

    // The id of the function of that name (1 to 26), or 0.
    static int functionId(std::wstring_view name);

private:
    static bool isBlank(wchar_t c) { return c < 33; }
    static void trimBlanks(substring& s);
    // Positions found by the operator scan at parenthesis depth 0; -1 when absent.
    struct Marks {
        std::ptrdiff_t firstParen = -1;
        std::ptrdiff_t leadingSign = -1;
        std::ptrdiff_t lastAdd = -1;
        std::ptrdiff_t lastMul = -1;
        std::ptrdiff_t lastPow = -1;
    };
    static int scanOperators(const substring& s, Marks& marks, std::ptrdiff_t& errorPosition);
    static int analyseTrimmed(const substring& s, analyse_result& r, substring& left, substring& right);
    static int analyseCall(const substring& s, std::ptrdiff_t paren, analyse_result& r, substring& left);
    static int analyseLeaf(const substring& s, analyse_result& r, substring& left);
    // 1 a number or named constant, 0 neither, -1 a malformed number (it starts like one).
    static int readNumber(const wchar_t* text, std::ptrdiff_t start, std::ptrdiff_t end, R& value);
    static bool isWellFormedNumber(std::wstring_view number);

    static int compileNode(const substring& s, std::unique_ptr<compile_result>& out, variable_table& vars,
                           std::ptrdiff_t& position, int depth);
    static int compileChildren(const analyse_result& r, const substring& left, const substring& right,
                               compile_result& node, variable_table& vars, std::ptrdiff_t& position, int depth);
    static void compileVariable(const substring& name, compile_result& node, variable_table& vars);
    static void fold(compile_result& node);
    static int lookUp(const compile_result& node, const variable_table* vars, UReal& out);
    // The position in vars of a variable node's entry when it is defined, else the failure code
    // of looking it up.
    static int locate(const compile_result& node, const variable_table* vars, std::size_t& index);

    static bool hasDimension(const UReal& u)
    {
        return u.angleUnit == 0 && (u.lengthExponent != 0 || u.secondExponent != 0);
    }
    static bool hasAngle(const UReal& u) { return u.angleUnit != 0; }
    static bool isPlain(const UReal& u) { return !hasAngle(u) && !hasDimension(u); }
    static bool isInteger(R x) { return std::floor(x) == x; }
    // out's exponents := a's + sign·b's, or a's times e; false when one leaves the range of int.
    static bool combineExponents(const UReal& a, const UReal& b, int sign, UReal& out);
    static bool scaleExponents(const UReal& a, R e, UReal& out);

    // Every operator and function is a unit rule and a value rule. The unit rule reads only the
    // operands' units (and a power's exponent): it gives the result's unit and which operands
    // turn from degrees to radians or from radians to degrees first. The value rule then
    // computes on the converted values. Evaluating a tree applies both at every node; a
    // program applies the unit rules once, when it is built.
    enum Conversion : int { kKeep, kToRadians, kToDegrees };
    struct UnitRule {
        int status = 1;
        UReal unit;
        Conversion left = kKeep;
        Conversion right = kKeep;
    };
    static R convert(Conversion c, R x)
    {
        return c == kToRadians ? x * Traits::DEG_TO_RAD : c == kToDegrees ? x * Traits::RAD_TO_DEG : x;
    }
    static Conversion inRadians(const UReal& u) { return u.angleUnit == 1 ? kToRadians : kKeep; }
    static Conversion inDegrees(const UReal& u) { return u.angleUnit == 2 ? kToDegrees : kKeep; }
    // Whether the unit of a^b depends on b's value and not only on the two units.
    static bool powerUnitNeedsExponent(const UReal& a, const UReal& b) { return hasDimension(a) && isPlain(b); }
    static UnitRule operatorUnits(wchar_t op, const UReal& a, const UReal& b);
    static UnitRule productUnits(const UReal& a, const UReal& b);
    static UnitRule sumUnits(const UReal& a, const UReal& b);
    static UnitRule quotientUnits(const UReal& a, const UReal& b);
    static UnitRule powerUnits(const UReal& a, const UReal& b);
    static int operatorValue(wchar_t op, R x, R y, R& out);
    static int quotientValue(R x, R y, R& out);
    static int powerValue(R a, R e, R& out);
    // For an id of 1 to 26.
    static UnitRule functionUnits(int id, const UReal& x);
    // false where the function is undefined. Always inlined: a caller that knows the id keeps
    // only that function's case.
    [[gnu::always_inline]] static bool functionValue(int id, R x, R& out);
};

using Expressions = ExpressionsT<double>;

} // namespace mk
