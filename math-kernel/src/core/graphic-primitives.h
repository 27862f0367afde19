// The primitive types that begin records announce to the graphic device.
#pragma once

namespace mk {

enum GraphicPrimitive : int { kPointPrimitives = 1, kLinePrimitives = 2, kTrianglePrimitives = 3 };

// The vertex mark of the ends of a triangle's edge.
inline constexpr int kTriangleEdgeMark = 4;

} // namespace mk
