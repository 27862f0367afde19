// The primitive types that begin records announce to the graphic device.
#pragma once

namespace mk {

// Bézier cubics come as groups of four control points; kConicPieces is followed by one record
// of a space conic's pieces (GraphicStream::items). A sphere is one record (centre, radius) and
// one of the sphere that clips it (radius 0 for none); a cone from a conic to its apex, and a
// band from a conic to a plane, send the apex (or the band's direction) and the plane before the
// conic's pieces.
enum GraphicPrimitive : int {
    kPointPrimitives = 1,
    kLinePrimitives = 2,
    kTrianglePrimitives = 3,
    kBezierCubicPrimitives = 6,
    kSpherePrimitive = 9,
    kConicPieces = 10,
    kConePrimitive = 11,
    kBandPrimitive = 12,
};

// The vertex mark of the ends of a triangle's edge, and of a curve's control points.
inline constexpr int kTriangleEdgeMark = 4;
inline constexpr int kControlPointMark = 4;

} // namespace mk
