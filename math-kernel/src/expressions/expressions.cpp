// The one instance of the expression language, and its tables of names.
#include "expressions/expression.h"

namespace mk {

// Several spellings per function, in the order users have typed them; a line per function.
const SymbolFunction g_symb_function[] = {
    {L"+", kUnaryPlus},
    {L"-", kUnaryMinus},
    {L"abs", kAbs}, {L"Abs", kAbs},
    {L"cos", kCos}, {L"Cos", kCos},
    {L"sin", kSin}, {L"Sin", kSin},
    {L"tan", kTan}, {L"Tan", kTan},
    {L"acos", kArcCos}, {L"ArcCos", kArcCos}, {L"arccos", kArcCos},
    {L"asin", kArcSin}, {L"ArcSin", kArcSin}, {L"arcsin", kArcSin},
    {L"atan", kArcTan}, {L"ArcTan", kArcTan}, {L"arctan", kArcTan},
    {L"cosh", kCosH}, {L"CosH", kCosH}, {L"ch", kCosH}, {L"Ch", kCosH},
    {L"sinh", kSinH}, {L"SinH", kSinH}, {L"sh", kSinH}, {L"Sh", kSinH},
    {L"tanh", kTanH}, {L"TanH", kTanH}, {L"th", kTanH}, {L"Th", kTanH},
    {L"acosh", kArgCh}, {L"argch", kArgCh}, {L"ArgCh", kArgCh},
    {L"asinh", kArgSh}, {L"argsh", kArgSh}, {L"ArgSh", kArgSh},
    {L"atanh", kArgTh}, {L"argth", kArgTh}, {L"ArgTh", kArgTh},
    {L"sqrt", kSqrt}, {L"Sqrt", kSqrt},
    {L"sqr", kSqr}, {L"Sqr", kSqr},
    {L"exp", kExp}, {L"Exp", kExp},
    {L"ln", kLn}, {L"Ln", kLn},
    {L"log", kLog}, {L"Log", kLog}, {L"lg", kLog}, {L"Lg", kLog},
    {L"round", kRound}, {L"Round", kRound},
    {L"floor", kFloor}, {L"Floor", kFloor},
    {L"ceil", kCeil}, {L"Ceil", kCeil},
    {L"trunc", kTrunc}, {L"Trunc", kTrunc},
    {L"sign", kSign}, {L"Sign", kSign},
    {L"rand", kRand}, {L"Rand", kRand},
    {nullptr, 0},
};

// Only these three spellings name the constant, as lookups are case-sensitive: "pI" is not among
// them. The null name ends the table, so a new constant goes above that last entry; its 0.0 is
// just filler. The digits give the double nearest to pi.
const SymbolNumber g_symb_number[] = {
    {L"pi", 3.141592653589793},
    {L"Pi", 3.141592653589793},
    {L"PI", 3.141592653589793},
    {nullptr, 0.0},
};

// Instantiates the members for double, the type behind the Expressions alias. An explicit
// instantiation covers only members whose definitions are visible at this point, so the include of
// expression.h, which brings in the compiler, evaluator and program headers, has to stand before
// it.
template struct ExpressionsT<double>;

} // namespace mk
