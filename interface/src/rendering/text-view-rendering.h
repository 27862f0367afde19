// The text view's picture: its rich text drawn by the text kernel into a bitmap the size of the
// visible part of the view, copied onto the OpenGL picture; and its pick, the live element under
// the pointer.
#ifndef KX3DE_INTERFACE_TEXT_VIEW_RENDERING_H
#define KX3DE_INTERFACE_TEXT_VIEW_RENDERING_H

#include "de/de.h"

namespace de {

// Draws, or with a pick vector picks, the view's text on the state the traversal prepared; false
// when the view has no text or the text kernel failed.
bool renderTView(sDEObject* view, DEGLRenderView* renderView);

} // namespace de

#endif
