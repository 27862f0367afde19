// The net view's picture: a polyhedral net unfolded flat, turned and centred to fit the view's
// proportions, its faces filled and its fold lines and outline drawn as flat rounded segments; and
// its pick, which takes the net as a whole.
#ifndef KX3DE_INTERFACE_NET_VIEW_RENDERING_H
#define KX3DE_INTERFACE_NET_VIEW_RENDERING_H

#include "de/de.h"

#include <list>

namespace de {

// A kernel graphic device that keeps the edges and triangles of a discretised net as affine 2D
// vertices.
struct Store2DMKDevice {
    struct VertexData {
        double x, y;
        int flag;
        int data;
    };

    Store2DMKDevice();
    static void mkProcess(void* context, const MKGraphicDeviceData* record);

    MKGraphicDevice mkDevice;
    int primitive = 0;
    double angle = 0;
    double centre[2] = {};
    std::list<VertexData> edges;
    std::list<VertexData> triangles;
};

// Draws, or with a pick vector picks, the net in the view on the state the traversal prepared;
// false when the net could not be unfolded or the view gave no values.
bool renderGNetView3(sDEObject* view, sDEObject* net, DEGLRenderView* renderView);

// A segment of total width 2 w in the plane z = 0 with semicircular ends of 2n + 1 rim vertices;
// nothing for a segment of zero length.
void glRender2DSegment(const double* p0, const double* p1, double w, int n);

} // namespace de

#endif
