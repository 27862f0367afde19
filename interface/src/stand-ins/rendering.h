// The OpenGL rendering of a document's workspace and the per-context data it keeps. They stand in
// until rendering is built (issue 21): nothing is drawn, and the answer says so.
#ifndef KX3DE_INTERFACE_RENDERING_H
#define KX3DE_INTERFACE_RENDERING_H

#include "de/de.h"

namespace de {

// Draws the request's boxes into the current context; false when nothing was drawn.
bool renderWorkspaceNode(DERenderDocumentWorkspace* request);
// Frees what the current context keeps.
void releaseGLContextData();

} // namespace de

#endif
