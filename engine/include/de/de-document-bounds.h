/* The bounds a document text is held to: every reader of documents, and whoever collects document
   text for one, stops there. */
#ifndef KX3DE_DE_DOCUMENT_BOUNDS_H
#define KX3DE_DE_DOCUMENT_BOUNDS_H

#include <cstddef>

namespace de {

/* The most bytes of document text a reader takes. */
constexpr std::size_t maxDocumentBytes = std::size_t{64} << 20;

} // namespace de

#endif
