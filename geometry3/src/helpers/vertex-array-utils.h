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

// The image of a part of a curve (a subline, a subconic): the carrying curve mapped, the part, its
// code and its end points carried over even when the curve's image is undefined. The kernel's
// answer for the curve; -1 when a step fails, after a report against source for the kernel's.
template <auto Curve, auto Part, auto Code, auto MapCurve, auto CopyPart, class Rep>
int mapCurvePart(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& from, Rep& to, const char* source)
{
    int status = (mk.*MapCurve)(transfo, from.*Curve, to.*Curve);
    if (DEFailsHere(status >= 0 ? 1 : 0, source, __LINE__, "status >= 0") != 0)
        return -1;
    if (DEFailsHere((mk.*CopyPart)(from.*Part, to.*Part) >= 0 ? 1 : 0, source, __LINE__, "status2 >= 0") != 0)
        return -1;
    to.*Code = from.*Code;
    if (!mapVertexArray(mk, transfo, to.nVertices, to.vertices, from.nVertices, from.vertices))
        return -1;
    return status;
}

} // namespace g3

#endif
