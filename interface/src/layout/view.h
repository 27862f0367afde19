// A view: a rectangle on a page that shows one picture of the figure, the base of the 3D, net and
// text views. Its rep is its view values (size and place on the page in cm, whether locked objects
// show); its layers, background colour and auto-rotation are attributes. A selected view (state
// bit 4, layout selection) lays out eight size handles on its frame.
#ifndef KX3DE_INTERFACE_VIEW_H
#define KX3DE_INTERFACE_VIEW_H

#include "de/de.h"

namespace ui {

// Creation data of a size handle: its view and its place on the frame (0 to 7).
struct SizeHandleCreation {
    sDEObject* view;
    int index;
};

constexpr int kSizeHandleCount = 8;

bool registerViewClass();

} // namespace ui

#endif
