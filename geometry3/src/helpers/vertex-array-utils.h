// The arrays of end points that object kinds keep: a count and an array of kernel points owned by
// the kind. The count and the array change together; the array is null when the count is 0.
#ifndef KX3DE_GEOMETRY3_VERTEX_ARRAY_UTILS_H
#define KX3DE_GEOMETRY3_VERTEX_ARRAY_UTILS_H

#include "de/de.h"

namespace g3 {

// Destroys every point and frees the array. False without a kernel.
bool clearVertexArray(int& count, sMKPoint3**& vertices);
// Keeps the first points, destroys those beyond n and creates the missing ones; n of 0 or less
// clears. False, with the array unchanged, when a point cannot be created.
bool resizeVertexArray(int& count, sMKPoint3**& vertices, int n);
// Resizes to the other array and copies each of its points.
bool copyVertexArray(int& count, sMKPoint3**& vertices, int otherCount, sMKPoint3* const* otherVertices);

// Resizes to the other array and writes the image of each of its points under the transformation,
// keeping in lowest, when given, the lowest of the kernel's answers (0 for no point). False when
// the array cannot be resized.
bool mapVertexArray(const DEMathKernel& mk, const sMKTransfo3* transfo, int& count, sMKPoint3**& vertices,
                    int otherCount, sMKPoint3* const* otherVertices, int* lowest = nullptr);

} // namespace g3

#endif
