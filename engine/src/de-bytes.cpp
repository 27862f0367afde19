#include "de/de.h"

// Byte streams and Base64 come with pictures; until then every call fails and writes nothing.

DE_EXPORT sDEByteStream* DEGetByteStreamToLocalFile(const wchar_t*)
{
    return nullptr;
}

DE_EXPORT void DEDestroyByteStreamToLocalFile(sDEByteStream*) {}

DE_EXPORT int DECheckBase64Data(const wchar_t*)
{
    return 0;
}

DE_EXPORT int DEReadBase64Data(int, unsigned char*, const wchar_t**)
{
    return -1;
}

DE_EXPORT void DEWriteBase64Data(const unsigned char*, int, sDEOutStream*) {}
