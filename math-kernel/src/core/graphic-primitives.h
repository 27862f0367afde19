// The primitive types that begin records announce to the graphic device.
#pragma once

namespace mk {

// Bézier cubics come as groups of four control points; kConicPieces is followed by one record
// of a space conic's pieces (GraphicStream::items).
enum GraphicPrimitive : int {
    kPointPrimitives = 1,
    kLinePrimitives = 2,
    kTrianglePrimitives = 3,
    kBezierCubicPrimitives = 6,
    kConicPieces = 10,
};

// The vertex mark of the ends of a triangle's edge, and of a curve's control points.
inline constexpr int kTriangleEdgeMark = 4;
inline constexpr int kControlPointMark = 4;

} // namespace mk
