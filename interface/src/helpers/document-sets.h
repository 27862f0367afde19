// The document's object sets by index, and the state bits that the document and its tools give
// meaning to. Set membership is mirrored in the objects' state bits, so code that only reads or
// sends sets (copies, pastes, page and view drags) needs these numbers and not the document.
#ifndef KX3DE_INTERFACE_DOCUMENT_SETS_H
#define KX3DE_INTERFACE_DOCUMENT_SETS_H

#include "de/de.h"

namespace ui {

// The document sets, by index.
enum DocumentSet { hiliteSet = 0, selectionSet = 1, hintsSet = 2, layoutSelectionSet = 3, createdSet = 4 };
constexpr int kDocumentSetCount = 5;

// State bits that the document and its tools give meaning to.
constexpr int selectedBit = 4;
constexpr int takenInputBit = 32;
constexpr int hiddenBit = DE_STATE_HIDDEN;
constexpr int notCommittedBit = 1024;
constexpr int noActivityUpdateBit = 2048;
constexpr int toolbarMemberBit = 0x100000;

} // namespace ui

#endif
