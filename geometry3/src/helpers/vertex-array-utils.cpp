/*
 * Resizing is the base of copying and mapping: both bring the target to the other array's length,
 * keeping the points it already has, and then let the kernel overwrite them in place.
 */
#include "helpers/vertex-array-utils.h"

#include "helpers/failure.h"

#include <algorithm>
#include <memory>

namespace g3 {

namespace {

const DEMathKernel* kernel()
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return G3_FAILS(mk != nullptr, "mk != 0") ? nullptr : mk;
}

} // namespace

bool clearVertexArray(int& count, sMKPoint3**& vertices)
{
    const DEMathKernel* mk = kernel();
    if (!mk)
        return false;
    // A null array with a count above 0 is passed over, and the count still ends at 0.
    for (int i = 0; i < count && vertices; ++i)
        if (vertices[i])
            mk->DestroyPoint3(vertices[i]);
    delete[] vertices;
    vertices = nullptr;
    count = 0;
    return true;
}

bool resizeVertexArray(int& count, sMKPoint3**& vertices, int n)
{
    if (n == count)
        return true;
    if (n <= 0)
        return clearVertexArray(count, vertices);
    const DEMathKernel* mk = kernel();
    if (!mk)
        return false;
    auto resized = std::make_unique<sMKPoint3*[]>(static_cast<std::size_t>(n));
    const int kept = std::min(count, n);
    // The new points come first, so that a failure leaves the old array as it was.
    for (int i = kept; i < n; ++i)
        if (!(resized[i] = mk->CreatePoint3())) {
            // The unique_ptr frees only the array of pointers, so the new points are destroyed by
            // hand. Going from 2 to 5 with a failure at i = 4 destroys points 2 and 3; 0 and 1
            // still belong to the old array.
            for (int j = kept; j < i; ++j)
                mk->DestroyPoint3(resized[j]);
            return false;
        }
    std::copy(vertices, vertices + kept, resized.get());
    // Runs only when shrinking: from 5 to 3, points 3 and 4 go, while the first three pointers
    // have moved over.
    for (int i = n; i < count; ++i)
        mk->DestroyPoint3(vertices[i]);
    delete[] vertices;
    vertices = resized.release();
    count = n;
    return true;
}

bool copyVertexArray(int& count, sMKPoint3**& vertices, int otherCount, sMKPoint3* const* otherVertices)
{
    if (!resizeVertexArray(count, vertices, otherCount))
        return false;
    const DEMathKernel* mk = kernel();
    bool copied = mk != nullptr;
    for (int i = 0; copied && i < count; ++i)
        copied = mk->CopyPoint3(otherVertices[i], vertices[i]) >= 0;
    return copied;
}

bool mapVertexArray(const DEMathKernel& mk, const sMKTransfo3* transfo, int& count, sMKPoint3**& vertices,
                    int otherCount, sMKPoint3* const* otherVertices, int* lowest)
{
    if (!resizeVertexArray(count, vertices, otherCount))
        return false;
    // Starting at 0, answers 1 and 1 give 0, and answers 1 and -1 give -1. A negative answer does
    // not stop the loop or change the result.
    int least = 0;
    for (int i = 0; i < count; ++i)
        least = std::min(least, mk.GetPointImage3(transfo, otherVertices[i], vertices[i]));
    if (lowest)
        *lowest = least;
    return true;
}

} // namespace g3
