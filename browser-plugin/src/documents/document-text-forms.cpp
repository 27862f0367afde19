/*
 * Writes an engine document as XML bytes and carries such bytes into and out of a compressed
 * Base64 text. Output runs from serializeDocument to compressDocumentText; input comes back
 * through decodeBase64 and then uncompressDocumentText. The zero byte that ends the XML is
 * compressed with it and counts in the length header.
 */
#include "documents/document-text-forms.h"

#include "de/de-document-bounds.h"
#include "ids.h"

#include <zlib.h>

#include <string>

namespace tivra::documents {

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void appendUtf8(void* data, const wchar_t* text, int length)
{
    static_cast<QByteArray*>(data)->append(QString::fromWCharArray(text, length).toUtf8());
}

void appendWide(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, std::size_t(length));
}

} // namespace

std::optional<QByteArray> serializeDocument(sDEObject* document)
{
    if (!document)
        return std::nullopt;
    DEProcessMessage(document, id::reset_document_state, nullptr);
    sDETreeRep* tree = DESerializeObject(document);
    if (!tree)
        return std::nullopt;
    // Walks the links rather than the nodes, so removing a child needs no pointer to the one
    // before it. With children A, U, B and U unsaved, link ends up in A's next, is set to B, and B
    // is tested in the next round. Only direct children of the root are looked at.
    for (sDETreeRep** link = &tree->child; *link;) {
        sDETreeRep* child = *link;
        if (child->id != kUnsavedElementId) {
            link = &child->next;
            continue;
        }
        *link = child->next;
        // Cut off first, so the removed child no longer points at siblings that stay in the tree.
        child->next = nullptr;
        DEDestroyTreeRep(child);
    }
    QByteArray bytes(kDeclaration);
    sDEOutStream out{appendUtf8, &bytes};
    const int written = DESerializeTreeRep(tree, &out);
    DEDestroyTreeRep(tree);
    if (written != 1)
        return std::nullopt;
    bytes.append('\0');
    return bytes;
}

QString compressDocumentText(const QByteArray& bytesWithZero)
{
    // qCompress itself puts the 4-byte length in front, which uncompressDocumentText reads back.
    const QByteArray compressed = qCompress(bytesWithZero);
    std::wstring text;
    sDEOutStream out{appendWide, &text};
    DEWriteBase64Data(reinterpret_cast<const unsigned char*>(compressed.constData()), int(compressed.size()), &out);
    return QString::fromStdWString(text);
}

std::optional<QByteArray> decodeBase64(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    const int size = DECheckBase64Data(wide.c_str());
    // The checked size sets the buffer's size, so the read below has to deliver exactly that many
    // bytes.
    if (size < 1)
        return std::nullopt;
    QByteArray bytes(size, '\0');
    const wchar_t* cursor = wide.c_str();
    if (DEReadBase64Data(size, reinterpret_cast<unsigned char*>(bytes.data()), &cursor) != size)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> uncompressDocumentText(const QByteArray& compressed)
{
    if (compressed.size() < 5)
        return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(compressed.constData());
    // The bytes 00 00 01 2C give 300. Each is widened before its shift, since a first byte of 0x80
    // or more would overflow a signed int.
    const std::uint32_t length = std::uint32_t(header[0]) << 24 | std::uint32_t(header[1]) << 16
                                 | std::uint32_t(header[2]) << 8 | std::uint32_t(header[3]);
    // The document and its zero byte.
    if (length == 0 || length > de::maxDocumentBytes + 1)
        return std::nullopt;
    QByteArray out(qsizetype(length), '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData() + 4));
    stream.avail_in = uInt(compressed.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(length);
    // One call is enough because all input and output space is given at once. With a header of
    // 300, data for 301 bytes fills the buffer before the stream ends, and data for 299 ends with
    // total_out at 299.
    int status = inflate(&stream, Z_FINISH);
    // Data that goes on past the header's length is refused like data that stops short of it.
    const bool agrees = status == Z_STREAM_END && stream.total_out == length;
    inflateEnd(&stream);
    if (!agrees)
        return std::nullopt;
    return out;
}

} // namespace tivra::documents
