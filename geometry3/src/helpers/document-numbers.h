// Numbers the module writes into documents in a fixed form (three decimals and the like): the C
// locale's digits whatever locale the program runs in, and never a value that no reader could
// read back.
#ifndef KX3DE_GEOMETRY3_DOCUMENT_NUMBERS_H
#define KX3DE_GEOMETRY3_DOCUMENT_NUMBERS_H

#include "de/de.h"

namespace g3 {

// What became of a value the module writes into a document.
enum class Written { yes, notFinite, noElement, kernelFailed };

// Appends to parent the element holding the value with that many decimals.
Written appendFixedElement(sDETreeRep* parent, int elementId, double value, int decimals);

} // namespace g3

#endif
