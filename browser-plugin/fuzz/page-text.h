// The document text a page script hands the plug-in in the "tivramlz" form, as the plug-in takes
// it: strict Base64, then the length header and the zlib stream inflated under the document
// bound, then the document's bytes up to the first zero byte. And the plug-in's save of a document
// in the "tivraml" form, the bytes before the zero byte it ends with.
#pragma once

#include "documents/document-text-forms.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace page_text {

// The inflated bytes of a page's text, zero byte included; nothing when the plug-in refuses it.
inline std::optional<QByteArray> unpack(std::string_view text)
{
    const QString value = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::optional<QByteArray> compressed = tivra::documents::decodeBase64(value);
    return compressed ? tivra::documents::uncompressDocumentText(*compressed) : std::nullopt;
}

// The document text in inflated bytes: what the plug-in hands the reader.
inline std::string_view documentOf(const QByteArray& bytes)
{
    return {bytes.constData(), std::char_traits<char>::length(bytes.constData())};
}

inline bool save(sDEObject* document, std::string& text)
{
    const std::optional<QByteArray> bytes = tivra::documents::serializeDocument(document);
    if (!bytes)
        return false;
    text.assign(bytes->constData(), std::size_t(bytes->size() - 1));
    return true;
}

// The "tivramlz" text of document text, as the plug-in hands it to a page.
inline std::string pack(std::string_view document)
{
    QByteArray bytes(document.data(), qsizetype(document.size()));
    bytes.append('\0');
    return tivra::documents::compressDocumentText(bytes).toStdString();
}

} // namespace page_text
