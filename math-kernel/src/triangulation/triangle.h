// One triangle handed out of a triangulation (dimension 2: corners are (u, v) pairs of a face's
// chart) or of a conic discretisation (dimension 4: homogeneous points).
#pragma once

namespace mk {

struct Triangle {
    int dimension;
    // Three corners of `dimension` doubles each, in the clockwise order of the face walk.
    double const* corners;
    int vertexIds[3];
    // Edge k joins corner k and corner k + 1 (mod 3).
    int edgeIds[3];
    // 1 region border, 2 cut of channel 1, 4 cut of channel 0, 3 rectangle side, 0 inner edge.
    int edgeKinds[3];
};

} // namespace mk
