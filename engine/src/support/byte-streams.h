// Byte streams into local files, handed to whoever writes bytes (a bitmap writing itself as PNG).
// The engine keeps the streams it opened, so that a handle it did not hand out is refused, and
// closes those left open when it stops.
#ifndef KX3DE_BYTE_STREAMS_H
#define KX3DE_BYTE_STREAMS_H

#include "de/de.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

struct sDEByteStream {
    explicit sDEByteStream(std::FILE* f)
        : file(f)
    {
    }
    ~sDEByteStream() { std::fclose(file); }
    sDEByteStream(const sDEByteStream&) = delete;
    sDEByteStream& operator=(const sDEByteStream&) = delete;

    std::FILE* file;
};

namespace de {

class ByteStreams {
public:
    // A stream on a new (or emptied) file; null when it cannot be opened.
    sDEByteStream* openLocalFile(const std::string& path);
    void close(sDEByteStream* stream) { streams_.erase(stream); }
    bool owns(const sDEByteStream* stream) const { return streams_.count(stream) > 0; }

private:
    std::unordered_map<const sDEByteStream*, std::unique_ptr<sDEByteStream>> streams_;
};

// Writes the bytes and flushes them, so that a full disk shows here; false when they were not
// all written.
bool writeBytes(sDEByteStream& stream, const unsigned char* bytes, std::size_t length);

} // namespace de

#endif
