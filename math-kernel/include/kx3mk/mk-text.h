/* Kernel value text: every value is written as one wide text handed to the caller's sink, and
   rebuilt from such a text. */
#ifndef KX3MK_MK_TEXT_H
#define KX3MK_MK_TEXT_H

#include <stddef.h>

#include "mk-base.h"

/* The caller's text sink. A writer calls putString exactly once, with the whole text of the
   value (length wide characters, followed by a terminating zero), also when the text is empty. */
typedef struct sMKOutStream {
    void (*putString)(void* context, const wchar_t* text, int length);
    void* context;
} sMKOutStream;

/* Readers: end, when not null, receives the position right after the value on success and
   the text itself on failure. */
MK_EXPORT int MKSerializeReal(const sMKReal* real, sMKOutStream* out);
MK_EXPORT int MKParseReal(sMKReal* real, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKSerializeVector2(const sMKVector2* vector, sMKOutStream* out);
MK_EXPORT int MKSerializeVector3(const sMKVector3* vector, sMKOutStream* out);
MK_EXPORT int MKSerializeMatrix2(const sMKMatrix2* matrix, sMKOutStream* out);
MK_EXPORT int MKSerializeMatrix3(const sMKMatrix3* matrix, sMKOutStream* out);
MK_EXPORT int MKParseVector2(sMKVector2* vector, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseVector3(sMKVector3* vector, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseMatrix2(sMKMatrix2* matrix, const wchar_t* text, const wchar_t** end);
MK_EXPORT int MKParseMatrix3(sMKMatrix3* matrix, const wchar_t* text, const wchar_t** end);
/* Four plain numbers as a tuple "(a,b,c,d)", such as a light's position or colour. A tuple with a
   non-finite number is not written (the sink gets an empty text); the reader stores the numbers
   only when all four read. */
MK_EXPORT int MKSerializeTuple4(const double* values, sMKOutStream* out);
MK_EXPORT int MKParseTuple4(double* values, const wchar_t* text, const wchar_t** end);

#endif
