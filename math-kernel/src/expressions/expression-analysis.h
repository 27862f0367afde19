// One level of the expression grammar: trimming, the operator scan, function calls and leaves
// (numbers with units, named constants, variable names).
#pragma once

#include <algorithm>
#include <cwchar>

#include "expressions/expressions.h"

namespace mk {

namespace expression_text {

// Tests the ASCII digits alone, with no regard to the locale, so the operator scan and the number
// check agree on what a digit is.
inline bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A comma counts as a decimal separator just like a dot; readNumber turns it into a dot before
// scanning.
inline bool isSeparator(wchar_t c)
{
    return c == L'.' || c == L',';
}

inline bool isExponentMark(wchar_t c)
{
    return c == L'e' || c == L'E';
}

inline bool isOperator(wchar_t c)
{
    return c == L'+' || c == L'-' || c == L'*' || c == L'/' || c == L'^';
}

// Hands the status back so that a caller can record the position and return in one expression.
inline int fail(int status, std::ptrdiff_t position, std::ptrdiff_t& errorPosition)
{
    errorPosition = position;
    return status;
}

} // namespace expression_text

// Finds an exact, case-sensitive match in a table that ends with a null name. The answer 0 means
// "no such function", so no table entry may use 0 as its id.
template <class R>
int ExpressionsT<R>::functionId(std::wstring_view name)
{
    for (const SymbolFunction* f = g_symb_function; f->name; ++f)
        if (name == f->name)
            return f->id;
    return 0;
}

// Works on the half-open range [start, end). Text made only of blanks ends with start == end,
// which analyse takes as empty.
template <class R>
void ExpressionsT<R>::trimBlanks(substring& s)
{
    while (s.start < s.end && isBlank(s.text[s.start]))
        ++s.start;
    while (s.end > s.start && isBlank(s.text[s.end - 1]))
        --s.end;
}

// Outer parentheses drop only when the characters between them never close more than they open:
// (2)+(3) keeps its parentheses. Dropping one pair at a time and rescanning would take time
// quadratic in the nesting, so one pass counts the pairs that drop: the k-th "(" of the leading
// run of brackets and blanks goes with the k-th ")" of the trailing run, and the text between
// them stays above depth k exactly when k is below the least depth reached between the two runs
// and the whole text does not close more than it opens.
template <class R>
void ExpressionsT<R>::trim(substring& s)
{
    trimBlanks(s);
    const wchar_t* x = s.text;
    std::ptrdiff_t opens = 0, closes = 0;
    std::ptrdiff_t middle = s.start, middleEnd = s.end;
    // The leading run may mix brackets and blanks, as in "( (2". The scan below starts after it,
    // with depth already equal to the brackets counted here.
    for (; middle < s.end && (x[middle] == L'(' || isBlank(x[middle])); ++middle)
        opens += x[middle] == L'(';
    for (; middleEnd > s.start && (x[middleEnd - 1] == L')' || isBlank(x[middleEnd - 1])); --middleEnd)
        closes += x[middleEnd - 1] == L')';
    if (opens == 0 || closes == 0)
        return;
    // For (2)+(3) both runs hold one bracket, but the depth falls to 0 after the 2, so lowest is 0
    // and no pair drops. For ((2)) it stays at 2 and both pairs drop.
    std::ptrdiff_t depth = opens, lowest = opens;
    for (std::ptrdiff_t i = middle; i < middleEnd; ++i) {
        if (x[i] == L'(')
            ++depth;
        else if (x[i] == L')')
            lowest = std::min(lowest, --depth);
    }
    // Text such as (2)) closes more than it opens. It is left whole so that scanOperators meets
    // the extra bracket and reports its position.
    if (depth < closes)
        return;
    for (std::ptrdiff_t pairs = std::min({opens, closes, lowest}); pairs > 0; --pairs) {
        ++s.start;
        --s.end;
        // Blanks between nested brackets must go before the next round, which removes one
        // character at each end and relies on both being brackets.
        trimBlanks(s);
    }
}

// Trims a copy, then classifies it as operator, function, constant or variable, with the operands
// returned as ranges of the same text. Error positions therefore stay offsets into the whole
// expression, however deep the recursion.
template <class R>
int ExpressionsT<R>::analyse(const substring& s, analyse_result& r, substring& left, substring& right)
{
    r = analyse_result{};
    if (!s.text)
        return r.status = -2;
    substring t = s;
    trim(t);
    // Status -4 means an empty operand. compileChildren relies on this exact value to recognise
    // the empty parentheses of rand.
    if (t.start == t.end)
        return r.status = expression_text::fail(-4, t.start, r.errorPosition);
    return r.status = analyseTrimmed(t, r, left, right);
}

// One pass checks the bracket balance and notes the last operator of each precedence outside
// brackets. Later hits overwrite earlier ones, which is what makes operators of equal rank group
// from the left.
template <class R>
int ExpressionsT<R>::scanOperators(const substring& s, Marks& marks, std::ptrdiff_t& errorPosition)
{
    using namespace expression_text;
    const wchar_t* x = s.text;
    const std::ptrdiff_t last = s.end - 1;
    std::ptrdiff_t depth = 0, lastParen = -1;
    for (std::ptrdiff_t i = s.start; i < s.end; ++i) {
        const wchar_t c = x[i];
        if (c == L'(') {
            if (marks.firstParen < 0)
                marks.firstParen = i;
            lastParen = i;
            ++depth;
        } else if (c == L')') {
            if (--depth < 0)
                return fail(-5, i, errorPosition);
        } else if (depth != 0) {
            continue;
        } else if (c == L'+' || c == L'-') {
            // Tested before the leading-sign case, so a lone "+" is reported as an operator
            // without an operand and not taken as a sign.
            if (i == last)
                return fail(-7, i, errorPosition);
            if (i == s.start) {
                marks.leadingSign = i;
                continue;
            }
            // The sign of an exponent (1e+2) belongs to its number.
            if (i - s.start >= 2 && isExponentMark(x[i - 1]) && (isDigit(x[i - 2]) || isSeparator(x[i - 2])))
                continue;
            std::ptrdiff_t before = i - 1;
            while (before > s.start && isBlank(x[before]))
                --before;
            // A sign that follows another operator belongs to the operand. In 2*-3 the minus is
            // not marked, the text splits at *, and -3 is analysed later with a leading sign.
            if (!isOperator(x[before]))
                marks.lastAdd = i;
        } else if (c == L'*' || c == L'/') {
            if (i == s.start)
                return fail(-8, i, errorPosition);
            if (i == last)
                return fail(-9, i, errorPosition);
            marks.lastMul = i;
        } else if (c == L'^') {
            if (i == s.start)
                return fail(-10, i, errorPosition);
            if (i == last)
                return fail(-11, i, errorPosition);
            marks.lastPow = i;
        }
    }
    return depth == 0 ? 1 : fail(-12, lastParen, errorPosition);
}

template <class R>
int ExpressionsT<R>::analyseTrimmed(const substring& s, analyse_result& r, substring& left, substring& right)
{
    Marks marks;
    if (const int status = scanOperators(s, marks, r.errorPosition); status != 1)
        return status;
    // The loosest operator splits first, so it ends up nearest the root: 1+2*3 splits at +. Taking
    // the last one of its rank turns 1-2-3 into (1-2)-3, and 2^3^2 into (2^3)^2 = 64.
    const std::ptrdiff_t split = marks.lastAdd >= 0 ? marks.lastAdd : marks.lastMul >= 0 ? marks.lastMul : marks.lastPow;
    if (split >= 0) {
        r.kind = kOperator;
        r.op = s.text[split];
        left = {s.text, s.start, split};
        right = {s.text, split + 1, s.end};
        return 1;
    }
    // Reached only when no operator splits the text, so a leading sign binds tighter than ^: -2^2
    // splits into -2 and 2 and gives 4. The sign itself is looked up as a one-character function
    // name.
    if (marks.leadingSign >= 0) {
        r.function = functionId(std::wstring_view(s.text + marks.leadingSign, 1));
        if (!r.function)
            return expression_text::fail(-100, s.start, r.errorPosition);
        r.kind = kFunction;
        left = {s.text, s.start + 1, s.end};
        return 1;
    }
    if (marks.firstParen >= 0)
        return analyseCall(s, marks.firstParen, r, left);
    return analyseLeaf(s, r, left);
}

// The argument keeps its parentheses; they drop when it is analysed.
template <class R>
int ExpressionsT<R>::analyseCall(const substring& s, std::ptrdiff_t paren, analyse_result& r, substring& left)
{
    substring name{s.text, s.start, paren};
    trim(name);
    const std::wstring_view spelling(s.text + name.start, static_cast<std::size_t>(name.end - name.start));
    // An empty name comes from text like (2)(3), a blank inside it from text like 2 sin(3);
    // neither is a call.
    if (spelling.empty() || std::any_of(spelling.begin(), spelling.end(), isBlank))
        return expression_text::fail(-200, name.start, r.errorPosition);
    r.function = functionId(spelling);
    if (!r.function)
        return expression_text::fail(-201, name.start, r.errorPosition);
    r.kind = kFunction;
    left = {s.text, paren, s.end};
    return 1;
}

template <class R>
int ExpressionsT<R>::analyseLeaf(const substring& s, analyse_result& r, substring& left)
{
    using namespace expression_text;
    // Units go first because a number may be parted from its unit by blanks: "5 cm" would
    // otherwise fail the blank test below.
    if (is_unit_number(s, r.constant)) {
        r.kind = kConstant;
        return 1;
    }
    const std::wstring_view leaf(s.text + s.start, static_cast<std::size_t>(s.end - s.start));
    if (std::any_of(leaf.begin(), leaf.end(), isBlank))
        return fail(-300, s.start, r.errorPosition);
    if (functionId(leaf))
        return fail(-301, s.start, r.errorPosition);
    R value;
    switch (readNumber(s.text, s.start, s.end, value)) {
    case 1:
        r.kind = kConstant;
        r.constant = UReal{value};
        return 1;
    case -1:
        return fail(-302, s.start, r.errorPosition);
    default:
        // What is neither a number, a named constant nor a function name becomes a variable, so a
        // variable can't share its name with a constant or a function.
        r.kind = kVariable;
        left = s;
        return 1;
    }
}

template <class R>
bool ExpressionsT<R>::is_unit_number(const substring& s, UReal& out)
{
    struct Unit {
        std::wstring_view suffix;
        int angleUnit;
        int lengthExponent;
    };
    // Angle unit 1 is degrees and 2 is radians; the last figure is the power of length. No suffix
    // ends with another one, so the first match is the only one possible and the order of rows is
    // free.
    static const Unit unitskey[] = {
        {L"cm3", 0, 3}, {L"cm2", 0, 2}, {L"cm", 0, 1}, {L"deg", 1, 0}, {L"\u00B0", 1, 0}, {L"rd", 2, 0}, {L"rad", 2, 0},
    };
    if (!s.text)
        return false;
    substring t = s;
    trim(t);
    const std::wstring_view leaf(t.text + t.start, static_cast<std::size_t>(t.end - t.start));
    for (const Unit& unit : unitskey) {
        if (!leaf.ends_with(unit.suffix))
            continue;
        substring number{t.text, t.start, t.end - static_cast<std::ptrdiff_t>(unit.suffix.size())};
        trim(number);
        R value;
        // A suffix alone proves nothing: a name such as "grad" ends in "rad", but "g" is no
        // number, so the text goes back to analyseLeaf as an ordinary word unless g is a named
        // constant.
        if (readNumber(t.text, number.start, number.end, value) != 1)
            return false;
        out = UReal{value, unit.angleUnit, unit.lengthExponent, 0};
        return true;
    }
    return false;
}

// The standard wide scan decides whether the text starts like a number; the text is a number
// only when it is also well formed as a whole, so 2x3 is malformed instead of reading as 2.
template <class R>
int ExpressionsT<R>::readNumber(const wchar_t* text, std::ptrdiff_t start, std::ptrdiff_t end, R& value)
{
    const std::wstring_view raw(text + start, static_cast<std::size_t>(end - start));
    // The copy gives the scan the terminating zero that a range of the text lacks, and leaves raw
    // unchanged for the form check and the name lookup.
    std::wstring number(raw);
    if (const std::size_t comma = number.find(L','); comma != std::wstring::npos)
        number[comma] = L'.';
    double scanned = 0.0;
    if (std::swscanf(number.c_str(), L"%lf", &scanned) == 1) {
        if (!isWellFormedNumber(raw))
            return -1;
        value = scanned;
        return 1;
    }
    for (const SymbolNumber* n = g_symb_number; n->name; ++n) {
        if (raw == n->name) {
            value = n->value;
            return 1;
        }
    }
    // 0 means "not a number at all", as against -1 for a malformed one; analyseLeaf makes a
    // variable of the first and an error of the second.
    return 0;
}

// Accepts an optional sign, digits with at most one separator, and at most one exponent with its
// own sign. It also turns down forms that the scan can read, such as hexadecimal 0x10.
template <class R>
bool ExpressionsT<R>::isWellFormedNumber(std::wstring_view number)
{
    using namespace expression_text;
    if (number.empty())
        return false;
    bool separator = false, exponent = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const wchar_t c = number[i];
        if (isDigit(c))
            continue;
        if (isSeparator(c)) {
            if (separator || exponent)
                return false;
            separator = true;
        } else if (isExponentMark(c)) {
            // The exponent needs a digit before it, directly or across the separator: 1e5 and 1.e5
            // pass, .e5 doesn't.
            const bool afterDigit = i >= 1 && isDigit(number[i - 1]);
            const bool afterSeparatorAfterDigit = i >= 2 && isSeparator(number[i - 1]) && isDigit(number[i - 2]);
            if (exponent || !(afterDigit || afterSeparatorAfterDigit))
                return false;
            exponent = true;
        } else if (c == L'+' || c == L'-') {
            if (i != 0 && !isExponentMark(number[i - 1]))
                return false;
        } else {
            return false;
        }
    }
    const wchar_t lastChar = number.back();
    // Refuses a number cut off after its exponent mark or sign, such as 1e or 1e+, while 5. is
    // accepted.
    return isDigit(lastChar) || isSeparator(lastChar);
}

} // namespace mk
