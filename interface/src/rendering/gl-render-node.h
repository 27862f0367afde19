// Pictures and picks of a document: the walk over its layout boxes (workspace, pages, views, size
// handles), which clips each box to the requested rectangle and maps the whole box onto its
// visible part, so that a print tile, a partial repaint and a pick window of a few pixels all see
// the same picture; and the 3D view's scene, drawn in three passes or, with a pick vector, once in
// OpenGL's selection mode.
#ifndef KX3DE_INTERFACE_GL_RENDER_NODE_H
#define KX3DE_INTERFACE_GL_RENDER_NODE_H

#include "de/de.h"

namespace de {

// Draws (or, with a pick vector, picks) the request's box, its descendants and its following
// siblings into the current context; true when every page and view answered its messages.
bool renderWorkspaceNode(DERenderDocumentWorkspace* request);

// Multiplies the current matrix so that the box (X, Y, W, H), seen through the viewport
// rectangle (x, y, w, h), fills the unit square centred on the origin; both in window pixels.
void glConcatPartialView(double x, double y, double w, double h, double X, double Y, double W, double H);

// Draws or picks a 3D view on the state the traversal prepared; true when it was drawn or picked.
bool renderGView3(sDEObject* view, DEGLRenderView* renderView);

// Outlines of a clipping box: the square of the plane, or the cube, from -1 to 1 carried through
// the inverse of the matrix (3 x 3 or 4 x 4, column order). A singular matrix draws nothing.
DE_VISIBLE void glRenderClippingBox2(const double* m);
DE_VISIBLE void glRenderClippingBox3(const double* m);

// The drawing order of a 3D view's objects: those without an id first, then by id; equal ids by
// handle, the greater address first.
struct objectGLComparatorByID {
    bool operator()(sDEObject* a, sDEObject* b) const;
};

} // namespace de

#endif
