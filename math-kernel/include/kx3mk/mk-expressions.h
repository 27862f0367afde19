/* The expression kind: a numeric expression with units as the user typed it, compiled once and
   evaluated as its variables change. A unit is three ints: the angle unit (0 none, 1 degree,
   2 radian), then the powers of the length unit and of a second dimension. Variables are
   numbered in the order of their first appearance in the text. */
#ifndef KX3MK_MK_EXPRESSIONS_H
#define KX3MK_MK_EXPRESSIONS_H

#include "mk-base.h"
#include "mk-text.h"

MK_EXPORT sMKExpression* MKCreateExpression(void);
MK_EXPORT int MKDestroyExpression(sMKExpression* expression);
MK_EXPORT int MKInitializeExpression(sMKExpression* expression, const wchar_t* text);
MK_EXPORT int MKParseExpression(sMKExpression* expression, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKSerializeExpression(const sMKExpression* expression, sMKOutStream* out);
MK_EXPORT int MKGetExpression(const sMKExpression* expression, sMKOutStream* out);
MK_EXPORT int MKCopyExpression(const sMKExpression* source, sMKExpression* destination);
MK_EXPORT int MKEvaluateExpression(const sMKExpression* expression, sMKReal* value, int* units);
MK_EXPORT int MKGetNumberOfVariables(const sMKExpression* expression);
MK_EXPORT int MKGetVariableName(const sMKExpression* expression, int index, sMKOutStream* out);
MK_EXPORT int MKGetVariableIndex(const sMKExpression* expression, const wchar_t* name);
MK_EXPORT int MKSetVariableValueI(sMKExpression* expression, int index, const sMKReal* value, const int* units);
MK_EXPORT int MKSetVariableValueN(sMKExpression* expression, const wchar_t* name, const sMKReal* value, const int* units);
MK_EXPORT int MKAreExpressionsEqual(const sMKExpression* a, const sMKExpression* b);

#endif
