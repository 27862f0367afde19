// Trees as XML text. An element is written under the registered key of its id (an id without a
// key as "_" and the number) and holds its text, then its children; reading maps each name back
// to its id and binds a new id to a name not yet known. A reader takes only what a tree holds,
// elements and their text, and refuses the whole text, with nothing built and no name bound, for
// a document type declaration, any entity but the five predefined ones and character references,
// more than maxDocumentBytes, elements nested deeper than maxElementDepth or more than
// maxNewNames names not known yet. Writers refuse what the reader
// would refuse, so whatever is written reads back.
#ifndef KX3DE_XML_TEXT_H
#define KX3DE_XML_TEXT_H

#include "names/name-table.h"

#include "de/de-document-bounds.h"
#include "de/de.h"

#include <cstddef>
#include <string>

namespace de {

constexpr int maxElementDepth = 256;
constexpr std::size_t maxNewNames = 65536;

// The tree of the XML text in bytes (UTF-8, or any encoding its declaration or byte order mark
// names); null with the reason in error.
sDETreeRep* parseXml(NameTable& names, const void* bytes, std::size_t size, std::wstring& error);
// The same, reading the bytes where they lie, which saves a copy of a large text; the bytes are
// overwritten.
sDETreeRep* parseXmlInPlace(NameTable& names, void* bytes, std::size_t size, std::wstring& error);

// Where a writer puts the text: told first how long the text will be, as far as the tree tells
// (escapes may lengthen it), then handed the bytes in order. Either answers false when it cannot
// take them.
class XmlOutput {
public:
    virtual ~XmlOutput() = default;
    virtual bool expect(std::size_t size) = 0;
    virtual bool append(const char* bytes, std::size_t size) = 0;
};

// The XML text of the tree, its root and the root's descendants, in UTF-8 without a declaration;
// false with the reason in error.
bool writeXml(const NameTable& names, const sDETreeRep* tree, XmlOutput& out, std::wstring& error);
// The same text appended to text.
bool writeXml(const NameTable& names, const sDETreeRep* tree, std::string& text, std::wstring& error);

} // namespace de

#endif
