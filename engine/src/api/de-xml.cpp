/*
 * Writes element trees as XML to a stream, a caller's buffer or a local file, and parses them back
 * from memory, a local file or a file URL. Writing passes through written and reading through
 * parsed or parsedFile, which use the running engine's names. Errors from parsing, writing and
 * file access are reported under the exported function's name, while null arguments, a stopped
 * engine and exceptions give only the failure answer.
 */
#include "de/de-barrier.h"
#include "documents/xml-text.h"
#include "engine.h"
#include "support/console.h"
#include "support/local-files.h"
#include "support/trees.h"
#include "support/utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

sDETreeRep* failed(const wchar_t* function, const std::wstring& error)
{
    de::report(DEError, std::wstring(function) + L": " + error);
    return nullptr;
}

sDETreeRep* parsed(const wchar_t* function, std::string_view text)
{
    auto* engine = de::runningEngine();
    if (!engine)
        return nullptr;
    std::wstring error;
    sDETreeRep* tree = de::parseXml(engine->names, text.data(), text.size(), error);
    return tree ? tree : failed(function, error);
}

sDETreeRep* parsedFile(const wchar_t* function, const std::string& path)
{
    de::FileBytes text;
    std::wstring error;
    if (!de::readLocalFile(path, de::maxDocumentBytes, text, error))
        return failed(function, error);
    auto* engine = de::runningEngine();
    if (!engine)
        return nullptr;
    sDETreeRep* tree = de::parseXmlInPlace(engine->names, text.data.get(), text.size, error);
    return tree ? tree : failed(function, error);
}

// The caller's buffer, grown only when the text outruns what was expected of it.
class BufferOutput : public de::XmlOutput {
public:
    // Only a reference is kept, so the caller's buffer must outlive this object.
    explicit BufferOutput(const sDEByteBuffer& buffer)
        : buffer_(buffer)
    {
    }
    bool expect(std::size_t size) override { return resize(size); }
    bool append(const char* bytes, std::size_t size) override
    {
        // Comparing with the room left avoids a sum that could wrap. With room 100 and 90 used, 20
        // more bytes do not fit, and the buffer grows to max(200, 110) = 200; doubling keeps the
        // number of resizes low over many small appends.
        if (size > room_ - used_ && !resize(std::max(2 * room_, used_ + size)))
            return false;
        std::memcpy(at_ + used_, bytes, size);
        used_ += size;
        return true;
    }
    // The buffer left holding exactly what was written.
    bool finish() { return resize(used_); }
    void empty() { resize(0); }

private:
    bool resize(std::size_t size)
    {
        // The callback may answer a new address, so at_ is taken from every successful call. It
        // has to keep the bytes already written, because append copies only the new ones. On null
        // the fields stay as they were.
        char* at = buffer_.resize(buffer_.data, size);
        if (!at)
            return false;
        at_ = at;
        room_ = size;
        return true;
    }

    const sDEByteBuffer& buffer_;
    char* at_ = nullptr;
    std::size_t used_ = 0;
    std::size_t room_ = 0;
};

// Text is a std::string or any de::XmlOutput.
template <class Text>
bool written(const wchar_t* function, const sDETreeRep* tree, Text& text)
{
    auto* engine = de::runningEngine();
    if (!engine)
        return false;
    std::wstring error;
    if (de::writeXml(engine->names, tree, text, error))
        return true;
    failed(function, error);
    return false;
}

} // namespace

DE_EXPORT int DESerializeTreeRep(sDETreeRep* tree, sDEOutStream* stream)
{
    // An unusable stream or an exception answers -1, while a failure to write the tree answers 0.
    if (!stream || !stream->putString)
        return -1;
    return de::barrier(-1, [&] {
        std::string text;
        if (!written(L"DESerializeTreeRep", tree, text))
            return 0;
        // Valid by construction: the writer encoded it.
        std::wstring wide = de::fromUtf8(text).value_or(L"");
        // The text is complete before the first piece goes out, so a tree that cannot be written
        // sends the stream nothing. 10000 characters go out as 4096, 4096 and 1808; the pieces are
        // not null-terminated, so the receiver must use the length.
        constexpr std::size_t piece = 4096;
        for (std::size_t at = 0; at < wide.size(); at += piece) {
            std::size_t length = std::min(piece, wide.size() - at);
            stream->putString(stream->data, wide.data() + at, static_cast<int>(length));
        }
        return 1;
    });
}

DE_EXPORT int DESerializeTreeRepToUTF8(sDETreeRep* tree, sDEByteBuffer* buffer)
{
    if (!buffer || !buffer->resize)
        return -1;
    return de::barrier(-1, [&] {
        BufferOutput out(*buffer);
        // The buffer may have grown beyond the text, so success also needs finish to cut it to the
        // bytes used.
        if (written(L"DESerializeTreeRepToUTF8", tree, out) && out.finish())
            return 1;
        // Reached when either writing or the final resize failed; the buffer is asked down to size
        // zero so that no partial text remains in use.
        out.empty();
        return 0;
    });
}

DE_EXPORT int DESerializeTreeRepToLocalFile(sDETreeRep* tree, const wchar_t* path)
{
    if (!path)
        return 0;
    return de::barrier(0, [&] {
        // The declaration goes in first and the tree must be added behind it; the stream and
        // buffer forms do not put one in.
        std::string text(declaration);
        if (!written(L"DESerializeTreeRepToLocalFile", tree, text))
            return 0;
        std::wstring error;
        if (de::writeLocalFile(de::toUtf8(path), text, error))
            return 1;
        failed(L"DESerializeTreeRepToLocalFile", error);
        return 0;
    });
}

DE_EXPORT sDETreeRep* DEParseTreeRepFromString(const char* text, std::size_t length)
{
    if (!text)
        return nullptr;
    return de::barrier<sDETreeRep*>(nullptr, [&] { return parsed(L"DEParseTreeRepFromString", {text, length}); });
}

DE_EXPORT sDETreeRep* DEParseTreeRepFromLocalFile(const wchar_t* path)
{
    if (!path)
        return nullptr;
    return de::barrier<sDETreeRep*>(nullptr, [&] { return parsedFile(L"DEParseTreeRepFromLocalFile", de::toUtf8(path)); });
}

DE_EXPORT sDETreeRep* DEParseTreeRepFromURL(const char* url)
{
    if (!url)
        return nullptr;
    return de::barrier<sDETreeRep*>(nullptr, [&] {
        std::string path;
        // A URL that is not valid UTF-8 is shown as "?", so the refusal can still be reported.
        if (!de::localPathOfFileUrl(url, path))
            return failed(L"DEParseTreeRepFromURL", L"only file URLs are read: " + de::fromUtf8(url).value_or(L"?"));
        return parsedFile(L"DEParseTreeRepFromURL", path);
    });
}
