#include "curves/topology.h"

#include <utility>

namespace mk {

CurveTopology::CurveTopology(int vertexCount, std::vector<Edge> edges)
    : edgeCount(static_cast<int>(edges.size())), vertexCount(vertexCount), edges(std::move(edges))
{
}

SurfaceTopology::SurfaceTopology(std::vector<Links> faces)
    : faceCount(static_cast<int>(faces.size())), faces(std::move(faces))
{
}

// The projective line: two charts joined end to end into a loop.
LineTopology::LineTopology()
    : CurveTopology(2, {{0, 1}, {1, 0}})
{
}

// Three separate groups, one per conic parametrisation: a loop through 0 and 1 (proper
// conics), four loops meeting at vertex 2 (pairs of lines), a loop through 5 and 6 (one line).
ConicTopology::ConicTopology()
    : CurveTopology(7, {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {2, 4}, {4, 2}, {5, 6}, {6, 5}})
{
}

// Faces are the charts (1, u, v), (v, 1, u) and (u, v, 1).
PlaneTopology::PlaneTopology()
    : SurfaceTopology({{22, 19, 36, 33}, {38, 35, 4, 1}, {6, 3, 20, 17}})
{
}

// The groups used by the quadric parametrisations. Faces 0, 1, 4 and 5 link to face 2 in a way
// that is not symmetric; documents and drawing rely on these exact values.
QuadricTopology::QuadricTopology()
    : SurfaceTopology({
          {38, 35, 84, 65},     {38, 35, 68, 81},     {70, 83, 20, 17},     {-1, -1, -1, -1},
          {22, 3, 36, 33},      {6, 19, 36, 33},      {160, 129, 162, 147}, {176, 128, 178, 146},
          {113, 97, 194, 145},  {208, 131, 115, 99},  {96, 193, 98, 211},   {112, 192, 114, 210},
          {177, 161, 130, 209}, {144, 195, 179, 163}, {246, 243, 260, 257}, {262, 259, 228, 225},
          {230, 227, 244, 241}, {294, 291, 308, 305}, {310, 307, 276, 273}, {278, 275, 292, 289},
          {342, 339, 356, 353}, {358, 355, 324, 321}, {326, 323, 340, 337},
      })
{
}

} // namespace mk
