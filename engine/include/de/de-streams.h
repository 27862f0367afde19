/* Adaptors that collect what the engine and the kernel stream out: objects into a standard
   container or an engine set, text into a wide string or UTF-8 bytes, numbers onto the console.
   Each adaptor holds one pointer, to a target that stays the caller's; stream() gives the record
   to hand over, whose data is the adaptor itself, so the adaptor must outlive the call it is
   handed to. The code is inline: every library that includes this header keeps its own hidden
   copy, so none of these names crosses a library boundary. */
#ifndef KX3DE_DE_STREAMS_H
#define KX3DE_DE_STREAMS_H

#include "de/de.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <locale>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace de::streams {

/* An object stream whose process adds each object to Target with Add. */
template <class Target, int (*Add)(Target&, sDEObject*)>
class ObjectStreamTo {
public:
    explicit ObjectStreamTo(Target& target)
        : target_(&target)
    {
    }

    sDEObjectStream stream() { return {process, this}; }

private:
    static int process(void* data, sDEObject* object) { return Add(*static_cast<ObjectStreamTo*>(data)->target_, object); }

    Target* target_;
};

inline int append(std::vector<sDEObject*>& target, sDEObject* object)
{
    target.push_back(object);
    return 1;
}

inline int appendToList(std::list<sDEObject*>& target, sDEObject* object)
{
    target.push_back(object);
    return 1;
}

inline int insert(std::set<sDEObject*>& target, sDEObject* object)
{
    target.insert(object);
    return 1;
}

inline int insertInSet(sDEObjectSet& target, sDEObject* object)
{
    return DEInsertObjectInSet(&target, object);
}

/* A text stream of record type Stream whose putString hands each piece to Put. */
template <class Stream, class Target, void (*Put)(Target&, const wchar_t*, int)>
class TextStreamTo {
public:
    explicit TextStreamTo(Target& target)
        : target_(&target)
    {
    }

    Stream stream() { return {putString, this}; }

private:
    static void putString(void* data, const wchar_t* text, int length)
    {
        if (text && length > 0)
            Put(*static_cast<TextStreamTo*>(data)->target_, text, length);
    }

    Target* target_;
};

inline void appendText(std::wstring& target, const wchar_t* text, int length)
{
    target.append(text, static_cast<std::size_t>(length));
}

/* Each character as one write of its UTF-8 bytes. Characters beyond the 16-bit range are kept in
   their four-byte form; a code above U+10FFFF (or a negative wchar_t) is no character and writes
   nothing. Surrogate codes are written as any other three-byte code. */
inline void writeUtf8(std::ostream& target, const wchar_t* text, int length)
{
    for (int i = 0; i < length; ++i) {
        auto code = static_cast<std::uint32_t>(text[i]);
        char bytes[4];
        int count = 0;
        if (code < 0x80) {
            bytes[count++] = static_cast<char>(code);
        } else if (code < 0x800) {
            bytes[count++] = static_cast<char>(0xC0 | ((code >> 6) & 0x1F));
            bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes[count++] = static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
            bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x110000) {
            bytes[count++] = static_cast<char>(0xF0 | ((code >> 18) & 0x07));
            bytes[count++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        if (count > 0)
            target.write(bytes, count);
    }
}

/* A byte buffer over a string of the caller's, which holds what the buffer holds. */
class StringByteBuffer {
public:
    explicit StringByteBuffer(std::string& target)
        : target_(&target)
    {
    }

    sDEByteBuffer buffer() { return {resize, this}; }

private:
    static char* resize(void* data, std::size_t size)
    {
        std::string& target = *static_cast<StringByteBuffer*>(data)->target_;
        try {
            target.resize(size);
        } catch (const std::exception&) {
            return nullptr;
        }
        return target.data();
    }

    std::string* target_;
};

} // namespace de::streams

/* Objects in arrival order, duplicates kept. */
using DEObjectStreamToVector = de::streams::ObjectStreamTo<std::vector<sDEObject*>, de::streams::append>;
using DEObjectStreamToList = de::streams::ObjectStreamTo<std::list<sDEObject*>, de::streams::appendToList>;
/* Objects once each, ordered by handle value. */
using DEObjectStreamToSet = de::streams::ObjectStreamTo<std::set<sDEObject*>, de::streams::insert>;
/* process answers what DEInsertObjectInSet answers. */
using DEObjectStreamToDESet = de::streams::ObjectStreamTo<sDEObjectSet, de::streams::insertInSet>;

/* Exactly length characters appended per piece. */
using DEOutStreamToString = de::streams::TextStreamTo<sDEOutStream, std::wstring, de::streams::appendText>;
using MKOutStreamToString = de::streams::TextStreamTo<sMKOutStream, std::wstring, de::streams::appendText>;
using DEOutStreamToUTF8Stream = de::streams::TextStreamTo<sDEOutStream, std::ostream, de::streams::writeUtf8>;
using DEByteBufferToString = de::streams::StringByteBuffer;

namespace de {

namespace streams {

/* In the classic locale, so that no digit grouping creeps in whatever the program set. */
template <class T>
inline void writeFormatted(const sDEConsole& console, T value)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    const std::wstring written = text.str();
    console.write(console.user, written.data(), static_cast<int>(written.size()));
}

} // namespace streams

/* A value written onto the console in one write call, between the caller's own mark(DEDebug) and
   mark(DEEnd): an int in plain decimal, a pointer as the standard wide stream writes one. */
template <class T>
void put(const sDEConsole& console, T value) = delete;

template <>
inline void put<int>(const sDEConsole& console, int value)
{
    streams::writeFormatted(console, value);
}

template <>
inline void put<void*>(const sDEConsole& console, void* value)
{
    streams::writeFormatted(console, value);
}

} // namespace de

#endif
