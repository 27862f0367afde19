/* Kernel value text of points, lines, planes, the parameter kinds and the regular polygon symbol.
   Writers hand the caller's sink the whole text in one call and answer 0, or -1 for a bad handle
   (the sink is then not called) or a sink that fails. Readers answer 0, or -1 with *end left at
   the text; a failed reading may leave the numbers read so far in the value, except in the
   polygon parameter and the symbol, which change only on success.
   Points are written divided by their weight unless they lie at infinity. Points, lines, planes
   and the line and plane parameters are scaled to unit length when read, and a zero tuple fails;
   lines and planes also rebuild their other representations. The polygon parameter's index is
   written as a number and must read back as an integer. LineParameter2, ConicParameter2 and
   ConicParameter3 share one form, (edge,t), as QuadricParameter3 has (face,u,v); a
   CircleArcParameter3 is its bare number, read as MKParseReal reads one.
   Symbols are written {p} when q is 1 and {p/q} otherwise; a symbol text reads only with p at
   least 3 and q at least 1 and not a multiple of p, q being folded into 1 .. p/2. */
#ifndef KX3MK_MK_TEXT_FORMS_H
#define KX3MK_MK_TEXT_FORMS_H

#include "mk-base.h"
#include "mk-text.h"

MK_EXPORT int MKSerializePoint1(const sMKPoint1* point, sMKOutStream* out);
MK_EXPORT int MKSerializePoint2(const sMKPoint2* point, sMKOutStream* out);
MK_EXPORT int MKSerializePoint3(const sMKPoint3* point, sMKOutStream* out);
MK_EXPORT int MKParsePoint1(sMKPoint1* point, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParsePoint2(sMKPoint2* point, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParsePoint3(sMKPoint3* point, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKSerializeLine2(const sMKLine2* line, sMKOutStream* out);
MK_EXPORT int MKSerializeLine3(const sMKLine3* line, sMKOutStream* out);
MK_EXPORT int MKParseLine2(sMKLine2* line, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseLine3(sMKLine3* line, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKSerializePlane3(const sMKPlane3* plane, sMKOutStream* out);
MK_EXPORT int MKParsePlane3(sMKPlane3* plane, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKSerializeLineParameter3(const sMKLineParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKSerializePlaneParameter3(const sMKPlaneParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKSerializePolygonParameter3(const sMKPolygonParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKParseLineParameter3(sMKLineParameter3* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParsePlaneParameter3(sMKPlaneParameter3* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParsePolygonParameter3(sMKPolygonParameter3* parameter, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKSerializeLineParameter2(const sMKLineParameter2* parameter, sMKOutStream* out);
MK_EXPORT int MKSerializeConicParameter2(const sMKConicParameter2* parameter, sMKOutStream* out);
MK_EXPORT int MKSerializeConicParameter3(const sMKConicParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKParseLineParameter2(sMKLineParameter2* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseConicParameter2(sMKConicParameter2* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseConicParameter3(sMKConicParameter3* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKSerializeQuadricParameter3(const sMKQuadricParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKParseQuadricParameter3(sMKQuadricParameter3* parameter, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKSerializeCircleArcParameter3(const sMKCircleArcParameter3* parameter, sMKOutStream* out);
MK_EXPORT int MKParseCircleArcParameter3(sMKCircleArcParameter3* parameter, const wchar_t* text, const wchar_t** end);

MK_EXPORT int MKSerializeRegularPolygonSymbol(const MKRegularPolygonSymbol* symbol, sMKOutStream* out);
MK_EXPORT int MKParseRegularPolygonSymbol(MKRegularPolygonSymbol* symbol, const wchar_t* text, const wchar_t** end);

#endif
