// The one instance of the expression language, and its tables of names.
#include "expressions/expression.h"

namespace mk {

// Several spellings per function, in the order users have typed them; ids 1 and 2 are the
// leading signs.
const SymbolFunction g_symb_function[] = {
    {L"+", 1},      {L"-", 2},      {L"abs", 3},     {L"Abs", 3},     {L"cos", 4},     {L"Cos", 4},
    {L"sin", 5},    {L"Sin", 5},    {L"tan", 6},     {L"Tan", 6},     {L"acos", 7},    {L"ArcCos", 7},
    {L"arccos", 7}, {L"asin", 8},   {L"ArcSin", 8},  {L"arcsin", 8},  {L"atan", 9},    {L"ArcTan", 9},
    {L"arctan", 9}, {L"cosh", 10},  {L"CosH", 10},   {L"ch", 10},     {L"Ch", 10},     {L"sinh", 11},
    {L"SinH", 11},  {L"sh", 11},    {L"Sh", 11},     {L"tanh", 12},   {L"TanH", 12},   {L"th", 12},
    {L"Th", 12},    {L"acosh", 13}, {L"argch", 13},  {L"ArgCh", 13},  {L"asinh", 14},  {L"argsh", 14},
    {L"ArgSh", 14}, {L"atanh", 15}, {L"argth", 15},  {L"ArgTh", 15},  {L"sqrt", 16},   {L"Sqrt", 16},
    {L"sqr", 17},   {L"Sqr", 17},   {L"exp", 18},    {L"Exp", 18},    {L"ln", 19},     {L"Ln", 19},
    {L"log", 20},   {L"Log", 20},   {L"lg", 20},     {L"Lg", 20},     {L"round", 21},  {L"Round", 21},
    {L"floor", 22}, {L"Floor", 22}, {L"ceil", 23},   {L"Ceil", 23},   {L"trunc", 24},  {L"Trunc", 24},
    {L"sign", 25},  {L"Sign", 25},  {L"rand", 26},   {L"Rand", 26},   {nullptr, 0},
};

const SymbolNumber g_symb_number[] = {
    {L"pi", 3.141592653589793},
    {L"Pi", 3.141592653589793},
    {L"PI", 3.141592653589793},
    {nullptr, 0.0},
};

template struct ExpressionsT<double>;

} // namespace mk
