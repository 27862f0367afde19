/*
 * Reports each workspace as not drawn and frees no context data.
 */
#include "stand-ins/rendering.h"

namespace de {

bool renderWorkspaceNode(DERenderDocumentWorkspace*)
{
    return false;
}

void releaseGLContextData() {}

} // namespace de
