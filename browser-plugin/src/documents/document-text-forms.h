// The two text forms a page script reads a document in and hands one back in: "tivraml", the
// XML declaration line and the document's XML without the engine's unsaved elements; and
// "tivramlz", those bytes and a zero byte compressed (a 4-byte big-endian length, then a zlib
// stream) and written in Base64. A compressed text from a page is untrusted: its length header
// must agree with the data and stay within the document bound, and inflating never goes past it.
#ifndef TIVRA_DOCUMENTS_DOCUMENT_TEXT_FORMS_H
#define TIVRA_DOCUMENTS_DOCUMENT_TEXT_FORMS_H

#include "de/de.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tivra::documents {

// The element id of the engine's that neither form keeps.
constexpr int kUnsavedElementId = 1006;

// The document's "tivraml" bytes, followed by a zero byte; nothing when the document cannot be
// written.
std::optional<QByteArray> serializeDocument(sDEObject* document);
// The "tivramlz" text of "tivraml" bytes that end with their zero byte.
QString compressDocumentText(const QByteArray& bytesWithZero);
// The bytes a "tivramlz" text holds, or nothing when it is no strict Base64, its length header
// is 0, past the document bound or disagrees with what the data inflates to.
std::optional<QByteArray> decodeBase64(const QString& text);
std::optional<QByteArray> uncompressDocumentText(const QByteArray& compressed);

} // namespace tivra::documents

#endif
