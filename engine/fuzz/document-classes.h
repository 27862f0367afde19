// The classes the modules register, the attributes of inputs and outputs and every element name,
// from the modules' key lists (document-keys.inc, written by the build), and the classes documents
// hold.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace document_classes {

inline constexpr const wchar_t* kClasses[] = {
#define DOCUMENT_CLASS(key) key,
#define DOCUMENT_ATTRIBUTE(key)
#define DOCUMENT_KEY(key)
#include "document-keys.inc"
#undef DOCUMENT_CLASS
#undef DOCUMENT_ATTRIBUTE
#undef DOCUMENT_KEY
};
inline constexpr const wchar_t* kAttributes[] = {
#define DOCUMENT_CLASS(key)
#define DOCUMENT_ATTRIBUTE(key) key,
#define DOCUMENT_KEY(key)
#include "document-keys.inc"
#undef DOCUMENT_CLASS
#undef DOCUMENT_ATTRIBUTE
#undef DOCUMENT_KEY
};
// Every key of the engine and the modules, the names elements of documents may have.
inline constexpr const wchar_t* kKeys[] = {
#define DOCUMENT_CLASS(key)
#define DOCUMENT_ATTRIBUTE(key)
#define DOCUMENT_KEY(key) key,
#include "document-keys.inc"
#undef DOCUMENT_CLASS
#undef DOCUMENT_ATTRIBUTE
#undef DOCUMENT_KEY
};

// Classes made only with creation data, never read from a document: a print job.
inline constexpr std::wstring_view kNotInDocuments[] = {L"print"};

inline bool inDocuments(std::wstring_view name)
{
    return std::find(std::begin(kNotInDocuments), std::end(kNotInDocuments), name) == std::end(kNotInDocuments);
}

} // namespace document_classes
