/*
 * Opens files for writing and stores each stream under the handle it gives out, which stays valid
 * until its entry is erased.
 */
#include "support/byte-streams.h"

namespace de {

sDEByteStream* ByteStreams::openLocalFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file)
        return nullptr;
    auto stream = std::make_unique<sDEByteStream>(file);
    // Taken before the move, which leaves stream empty.
    sDEByteStream* handle = stream.get();
    streams_.emplace(handle, std::move(stream));
    return handle;
}

bool writeBytes(sDEByteStream& stream, const unsigned char* bytes, std::size_t length)
{
    return std::fwrite(bytes, 1, length, stream.file) == length && std::fflush(stream.file) == 0;
}

} // namespace de
