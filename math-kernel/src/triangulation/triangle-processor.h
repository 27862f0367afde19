// Visitor over the inside triangles of a polygonal surface subset.
#pragma once

#include <cstdint>

#include "triangulation/triangle.h"

namespace mk {

// The face index travels in the data pointer's value.
inline void* faceData(int face)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(face));
}

inline int faceOf(void* data)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

class TriangleProcessor {
public:
    virtual ~TriangleProcessor() = default;
    // data carries the index of the face the triangle lies on (faceData).
    virtual void process3(Triangle const* triangle, void* data) = 0;
};

} // namespace mk
