// The order of pages by their numbers: a page whose number cannot be had counts as number 0, and
// pages with equal numbers keep the order they came in.
#ifndef KX3DE_INTERFACE_PAGE_ORDER_H
#define KX3DE_INTERFACE_PAGE_ORDER_H

#include "de/de.h"

#include <vector>

namespace ui {

bool cmpPageNumbers(sDEObject* a, sDEObject* b);
void sortPagesByNumber(std::vector<sDEObject*>& pages);

} // namespace ui

#endif
