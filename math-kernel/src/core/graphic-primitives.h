// The primitive types that begin records announce to the graphic device.
#pragma once

namespace mk {

// kConicPieces: one record of a space conic's pieces follows (GraphicStream::items).
enum GraphicPrimitive : int {
    kPointPrimitives = 1,
    kLinePrimitives = 2,
    kTrianglePrimitives = 3,
    kConicPieces = 10,
};

// The vertex mark of the ends of a triangle's edge.
inline constexpr int kTriangleEdgeMark = 4;

} // namespace mk
