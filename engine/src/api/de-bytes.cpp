/*
 * Gives callers byte streams on local files and converts between bytes and Base64 text. Streams
 * belong to the running engine, so opening and closing need one, while the Base64 calls work
 * without it. A caller can ask DECheckBase64Data for the decoded size, provide a buffer of that
 * size and then call DEReadBase64Data.
 */
#include "de/de-barrier.h"
#include "engine.h"
#include "support/base64.h"
#include "support/utf8.h"

#include <algorithm>
#include <climits>
#include <cstddef>

DE_EXPORT sDEByteStream* DEGetByteStreamToLocalFile(const wchar_t* path)
{
    auto* engine = de::runningEngine();
    if (!engine || DE_FAILS(path != nullptr, "path != 0"))
        return nullptr;
    return de::barrier<sDEByteStream*>(nullptr, [&] { return engine->byteStreams.openLocalFile(de::toUtf8(path)); });
}

DE_EXPORT void DEDestroyByteStreamToLocalFile(sDEByteStream* stream)
{
    auto* engine = de::runningEngine();
    // DE_FAILS answers true when its condition does not hold, hence the negation: only a stream
    // this engine owns is closed. A null stream is ignored without a report.
    if (stream && engine && !DE_FAILS(engine->byteStreams.owns(stream), "stream != 0"))
        engine->byteStreams.close(stream);
}

DE_EXPORT int DECheckBase64Data(const wchar_t* text)
{
    if (!text)
        return -1;
    std::optional<std::size_t> size = de::base64DecodedSize(text);
    // A size an int cannot tell is refused like text that is no Base64.
    return size && *size <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(*size) : -1;
}

DE_EXPORT int DEReadBase64Data(int size, unsigned char* bytes, const wchar_t** cursor)
{
    // A null buffer is allowed when size is 0, since nothing can be written to it then.
    if (size < 0 || (size > 0 && !bytes) || !cursor || !*cursor)
        return -1;
    de::Base64Read read = de::readBase64(*cursor, bytes, static_cast<std::size_t>(size));
    // The caller's cursor moves only after a successful read, so after a -1 it still points at the
    // start of the text.
    if (!read.written)
        return -1;
    *cursor = read.stop;
    return static_cast<int>(*read.written);
}

DE_EXPORT void DEWriteBase64Data(const unsigned char* bytes, int length, sDEOutStream* out)
{
    if (length < 0 || (length > 0 && !bytes) || !out || !out->putString)
        return;
    de::barrier([&] {
        std::wstring text = de::base64Text(bytes, static_cast<std::size_t>(length));
        // In pieces, so that each length fits the int of putString.
        constexpr std::size_t piece = 4096;
        // A text of 10000 characters goes out as 4096, 4096 and 1808. An empty text makes no call
        // to putString.
        for (std::size_t at = 0; at < text.size(); at += piece)
            out->putString(out->data, text.data() + at, static_cast<int>(std::min(piece, text.size() - at)));
    });
}
