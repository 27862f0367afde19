// The names, gluing tables and folding of the reference solids.
#include "polyhedra/reference-polyhedra.h"

#include <cwchar>
#include <iterator>

#include "nets/folding.h"
#include "nets/face-shapes.h"
#include "nets/net.h"

namespace mk {

// Builds nets of reference solids from fixed tables and answers their short names. The symbol's id
// picks a row of kSolids, which gives the face counts, the gluing table, the hinge angle and the
// code to return. Faces are appended kind by kind, so the face numbers in a gluing table hold only
// for that row's counts. Gluing sets twins and angles and comes before the folding. The name table
// uses the same ids, but an id without a row has a name and no net.
const wchar_t* const ReferencePolyhedraSymbols[ReferencePolyhedra::kLastId + 1] = {
    L"",
    L"tetra", L"cube", L"octa", L"dodeca", L"icosa",
    L"sm-st-dodeca", L"gr-st-dodeca", L"gr-dodeca", L"gr-icosa",
    L"tr-tetra", L"tr-cube", L"tr-octa", L"tr-dodeca", L"tr-icosa",
    L"cubocta", L"rh-cubocta", L"rh-tr-cubocta", L"icosidodeca", L"rh-icosidodeca", L"rh-tr-icosidodeca",
    L"sn-cube-a", L"sn-cube-b", L"sn-dodeca-a", L"sn-dodeca-b",
};

// Edge i of a face is the i-th edge of its regular polygon as setToRegularPolygon makes it; every
// edge of every face occurs exactly once in its table.
const GluingRecord TetraLinks[] = {
    {0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}, {1, 2, 2, 1}, {2, 2, 3, 1}, {3, 2, 1, 1}, {-1, 0, 0, 0},
};

// Faces 0, 1 and 2 close a ring about one corner through edges 3 and 0, as do faces 3, 4 and 5;
// the last six records join the halves.
const GluingRecord CubeLinks[] = {
    {0, 3, 1, 0}, {1, 3, 2, 0}, {2, 3, 0, 0}, {3, 3, 4, 0}, {4, 3, 5, 0}, {5, 3, 3, 0}, {2, 2, 3, 2},
    {0, 1, 3, 1}, {0, 2, 5, 2}, {1, 1, 5, 1}, {1, 2, 4, 2}, {2, 1, 4, 1}, {-1, 0, 0, 0},
};

const GluingRecord OctaLinks[] = {
    {0, 1, 1, 2}, {1, 1, 2, 2}, {2, 1, 3, 2}, {3, 1, 0, 2}, {4, 1, 7, 2}, {5, 1, 4, 2}, {6, 1, 5, 2},
    {7, 1, 6, 2}, {0, 0, 4, 0}, {1, 0, 5, 0}, {2, 0, 6, 0}, {3, 0, 7, 0}, {-1, 0, 0, 0},
};

// Faces 1 to 5 surround face 0 and faces 7 to 11 surround face 6; the last ten records join the
// two cups.
const GluingRecord DodecaLinks[] = {
    {0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}, {0, 3, 4, 0}, {0, 4, 5, 0}, {6, 0, 7, 0}, {6, 1, 11, 0},
    {6, 2, 10, 0}, {6, 3, 9, 0}, {6, 4, 8, 0}, {1, 4, 2, 1}, {2, 4, 3, 1}, {3, 4, 4, 1}, {4, 4, 5, 1},
    {5, 4, 1, 1}, {7, 4, 11, 1}, {11, 4, 10, 1}, {10, 4, 9, 1}, {9, 4, 8, 1}, {8, 4, 7, 1}, {1, 2, 11, 2},
    {2, 2, 7, 2}, {3, 2, 8, 2}, {4, 2, 9, 2}, {5, 2, 10, 2}, {1, 3, 7, 3}, {2, 3, 8, 3}, {3, 3, 9, 3},
    {4, 3, 10, 3}, {5, 3, 11, 3}, {-1, 0, 0, 0},
};

// Faces 0 to 4 and 15 to 19 form two caps, each with a band of five faces on its edges 0; the last
// ten records join the bands.
const GluingRecord IcosaLinks[] = {
    {0, 1, 1, 2}, {1, 1, 2, 2}, {2, 1, 3, 2}, {3, 1, 4, 2}, {4, 1, 0, 2}, {16, 1, 15, 2}, {17, 1, 16, 2},
    {18, 1, 17, 2}, {19, 1, 18, 2}, {15, 1, 19, 2}, {0, 0, 5, 0}, {1, 0, 6, 0}, {2, 0, 7, 0}, {3, 0, 8, 0},
    {4, 0, 9, 0}, {10, 0, 15, 0}, {11, 0, 16, 0}, {12, 0, 17, 0}, {13, 0, 18, 0}, {14, 0, 19, 0},
    {5, 2, 11, 2}, {6, 2, 12, 2}, {7, 2, 13, 2}, {8, 2, 14, 2}, {9, 2, 10, 2}, {5, 1, 10, 1}, {6, 1, 11, 1},
    {7, 1, 12, 1}, {8, 1, 13, 1}, {9, 1, 14, 1}, {-1, 0, 0, 0},
};

// Faces 1 to 5 are glued to each other two apart: 1 meets 3 and 4, not 2 and 5. Id 8 shares this
// table, so a change here alters both solids.
const GluingRecord SmStDodecaLinks[] = {
    {0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}, {0, 3, 4, 0}, {0, 4, 5, 0}, {6, 0, 7, 0}, {6, 1, 8, 0},
    {6, 2, 9, 0}, {6, 3, 10, 0}, {6, 4, 11, 0}, {1, 1, 7, 1}, {1, 2, 4, 3}, {1, 3, 3, 2}, {1, 4, 9, 4},
    {2, 1, 11, 1}, {2, 2, 5, 3}, {2, 3, 4, 2}, {2, 4, 8, 4}, {3, 1, 10, 1}, {3, 3, 5, 2}, {3, 4, 7, 4},
    {4, 1, 9, 1}, {4, 4, 11, 4}, {5, 1, 8, 1}, {5, 4, 10, 4}, {7, 2, 10, 3}, {7, 3, 9, 2}, {8, 2, 11, 3},
    {8, 3, 10, 2}, {9, 3, 11, 2}, {-1, 0, 0, 0},
};

const GluingRecord GrStDodecaLinks[] = {
    {0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}, {0, 3, 4, 0}, {0, 4, 5, 0}, {6, 0, 7, 0}, {6, 1, 8, 0},
    {6, 2, 9, 0}, {6, 3, 10, 0}, {6, 4, 11, 0}, {1, 2, 7, 2}, {1, 1, 5, 4}, {1, 3, 11, 3}, {1, 4, 2, 1},
    {2, 2, 11, 2}, {2, 3, 10, 3}, {2, 4, 3, 1}, {3, 2, 10, 2}, {3, 3, 9, 3}, {3, 4, 4, 1}, {4, 2, 9, 2},
    {4, 3, 8, 3}, {4, 4, 5, 1}, {5, 2, 8, 2}, {5, 3, 7, 3}, {7, 1, 11, 4}, {7, 4, 8, 1}, {8, 4, 9, 1},
    {9, 4, 10, 1}, {10, 4, 11, 1}, {-1, 0, 0, 0},
};

// The first 19 records hang faces 1 to 19, each by its edge 0, from a lower-numbered face; the
// other 11 close the remaining edges.
const GluingRecord GrIcosaLinks[] = {
    {0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}, {1, 1, 4, 0}, {2, 1, 5, 0}, {3, 1, 6, 0}, {4, 1, 7, 0},
    {5, 1, 8, 0}, {6, 1, 9, 0}, {4, 2, 10, 0}, {5, 2, 11, 0}, {6, 2, 12, 0}, {10, 1, 13, 0}, {11, 1, 14, 0},
    {12, 1, 15, 0}, {10, 2, 16, 0}, {11, 2, 17, 0}, {12, 2, 18, 0}, {13, 2, 19, 0}, {1, 2, 8, 1},
    {2, 2, 9, 1}, {3, 2, 7, 1}, {7, 2, 18, 2}, {8, 2, 16, 2}, {9, 2, 17, 2}, {13, 1, 18, 1}, {14, 1, 16, 1},
    {14, 2, 19, 2}, {15, 1, 17, 1}, {15, 2, 19, 1}, {-1, 0, 0, 0},
};

// Triangles are faces 0 to 7 and squares 8 to 13. Each record glues a square to a triangle, so 6 ×
// 4 = 8 × 3 = 24 records use up both kinds.
const GluingRecord CuboctaLinks[] = {
    {8, 0, 0, 0}, {8, 1, 1, 0}, {8, 2, 2, 0}, {8, 3, 3, 0}, {9, 0, 0, 1}, {9, 1, 3, 2}, {9, 2, 7, 2},
    {9, 3, 4, 0}, {10, 0, 1, 1}, {10, 1, 0, 2}, {10, 2, 4, 2}, {10, 3, 5, 0}, {11, 0, 2, 1}, {11, 1, 1, 2},
    {11, 2, 5, 2}, {11, 3, 6, 0}, {12, 0, 3, 1}, {12, 1, 2, 2}, {12, 2, 6, 2}, {12, 3, 7, 0}, {13, 0, 4, 1},
    {13, 1, 7, 1}, {13, 2, 6, 1}, {13, 3, 5, 1}, {-1, 0, 0, 0},
};

const GluingRecord IcosidodecaLinks[] = {
    {20, 0, 0, 0}, {20, 1, 1, 0}, {20, 2, 2, 0}, {20, 3, 3, 0}, {20, 4, 4, 0}, {21, 0, 0, 1}, {21, 1, 4, 2},
    {21, 2, 5, 0}, {21, 3, 15, 2}, {21, 4, 6, 1}, {22, 0, 1, 1}, {22, 1, 0, 2}, {22, 2, 6, 0}, {22, 3, 19, 2},
    {22, 4, 7, 1}, {23, 0, 2, 1}, {23, 1, 1, 2}, {23, 2, 7, 0}, {23, 3, 18, 2}, {23, 4, 8, 1}, {24, 0, 3, 1},
    {24, 1, 2, 2}, {24, 2, 8, 0}, {24, 3, 17, 2}, {24, 4, 9, 1}, {25, 0, 4, 1}, {25, 1, 3, 2}, {25, 2, 9, 0},
    {25, 3, 16, 2}, {25, 4, 5, 1}, {26, 0, 10, 0}, {26, 1, 11, 0}, {26, 2, 12, 0}, {26, 3, 13, 0},
    {26, 4, 14, 0}, {27, 0, 10, 1}, {27, 1, 14, 2}, {27, 2, 15, 0}, {27, 3, 5, 2}, {27, 4, 16, 1},
    {28, 0, 11, 1}, {28, 1, 10, 2}, {28, 2, 16, 0}, {28, 3, 9, 2}, {28, 4, 17, 1}, {29, 0, 12, 1},
    {29, 1, 11, 2}, {29, 2, 17, 0}, {29, 3, 8, 2}, {29, 4, 18, 1}, {30, 0, 13, 1}, {30, 1, 12, 2},
    {30, 2, 18, 0}, {30, 3, 7, 2}, {30, 4, 19, 1}, {31, 0, 14, 1}, {31, 1, 13, 2}, {31, 2, 19, 0},
    {31, 3, 6, 2}, {31, 4, 15, 1}, {-1, 0, 0, 0},
};

// The great dodecahedron's pentagons are glued as the small stellated dodecahedron's pentagrams.
const GluingRecord* const GrDodecaLinks = SmStDodecaLinks;

namespace {

// Net kind codes.
constexpr int kConvexSolid = 4;
constexpr int kStarSolid = 5;

struct ReferenceSolid {
    int id;
    // Faces in creation order: triangles {3}, squares {4}, pentagons {5}, pentagrams {5/2}.
    int counts[4];
    const GluingRecord* links;
    int kind;
    // The angle between adjacent faces of the solid, which every hinge gets.
    double dihedral;
};

// Runs parallel to ReferenceSolid::counts: entry k is the polygon, as p and q, of the faces
// counted in counts[k].
constexpr MKRegularPolygonSymbol kFaceKinds[4] = {{3, 1}, {4, 1}, {5, 1}, {5, 2}};

// Rows are found by id, not by position, so ids may be skipped. The angles are in radians: the
// cube's 1.5707963 is a right angle.
const ReferenceSolid kSolids[] = {
    {1, {4, 0, 0, 0}, TetraLinks, kConvexSolid, 1.2309594173407747},
    {2, {0, 6, 0, 0}, CubeLinks, kConvexSolid, 1.5707963267948966},
    {3, {8, 0, 0, 0}, OctaLinks, kConvexSolid, 1.9106332362490186},
    {4, {0, 0, 12, 0}, DodecaLinks, kConvexSolid, 2.0344439357957027},
    {5, {20, 0, 0, 0}, IcosaLinks, kConvexSolid, 2.411864997362827},
    {6, {0, 0, 0, 12}, SmStDodecaLinks, kStarSolid, 2.0344439357957027},
    {7, {0, 0, 0, 12}, GrStDodecaLinks, kStarSolid, 1.1071487177940904},
    {8, {0, 0, 12, 0}, GrDodecaLinks, kStarSolid, 1.1071487177940904},
    {9, {20, 0, 0, 0}, GrIcosaLinks, kStarSolid, 0.7297276562269663},
    {15, {8, 6, 0, 0}, CuboctaLinks, kConvexSolid, 2.186276035465284},
    {18, {20, 0, 12, 0}, IcosidodecaLinks, kConvexSolid, 2.489234513805425},
};

// Answers null both for a null symbol and for an id without a row, such as 10, so the caller needs
// one test.
const ReferenceSolid* solidOf(const MKReferencePolyhedronSymbol* symbol)
{
    if (!symbol)
        return nullptr;
    for (const ReferenceSolid& solid : kSolids)
        if (solid.id == symbol->id)
            return &solid;
    return nullptr;
}

} // namespace

const wchar_t* ReferencePolyhedra::name(int id)
{
    return id >= 0 && id <= kLastId ? ReferencePolyhedraSymbols[id] : nullptr;
}

int ReferencePolyhedra::find(const wchar_t* text, std::size_t& length)
{
    // Starts at 1 because 0 is the answer for no match. No name here is the start of another, so
    // at most one can match; a new name that broke this would make the order matter.
    for (int id = 1; id <= kLastId; ++id) {
        const std::size_t n = std::wcslen(ReferencePolyhedraSymbols[id]);
        // Only the first n characters count: "tetrahedron" gives id 1 and length 5, leaving the
        // rest to the caller.
        if (std::wcsncmp(text, ReferencePolyhedraSymbols[id], n) == 0) {
            length = n;
            return id;
        }
    }
    return 0;
}

// The faces are made flat about the origin, glued with every hinge at the solid's dihedral angle,
// and folded from face 0, which keeps its place.
template <class R>
int NetsT<R>::Net::setToReferencePolyhedron(MKReferencePolyhedronSymbol const* symbol, R const& edgeLength, int eps)
{
    // Cleared before the lookup, so a symbol without a net also leaves the net empty.
    clear();
    const ReferenceSolid* solid = solidOf(symbol);
    if (!solid)
        return 0;
    int total = 0;
    for (int count : solid->counts)
        total += count;
    faces.reserve(static_cast<std::size_t>(total));
    // The outer loop fixes the numbering: for id 18 the triangles become faces 0 to 19 and the
    // pentagons 20 to 31, as its gluing table expects.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < solid->counts[k]; ++i) {
            Face& f = appendFace();
            if (!f.setToRegularPolygon(kFaceKinds[k].p, kFaceKinds[k].q, edgeLength, eps)) {
                // Drops the faces already made, so a failure never leaves half a solid.
                clear();
                return 0;
            }
            f.mapping.setIdentity();
            f.map();
        }
    // The cube's first record {0, 3, 1, 0} makes edge 3 of face 0 and edge 0 of face 1 each
    // other's twin. The negative end mark must stay last, since nothing else stops the loop.
    for (const GluingRecord* g = solid->links; g->firstFace >= 0; ++g) {
        Edge* e = face(g->firstFace)->edge(g->firstEdge);
        Edge* t = face(g->secondFace)->edge(g->secondEdge);
        e->twin = t;
        t->twin = e;
        e->angle = e->foldedAngle = t->angle = t->foldedAngle = solid->dihedral;
    }
    FoldingContext context;
    createFoldingContext(face(0), context, eps);
    context.operate(*this, eps);
    updateEdgeConnections(true, eps);
    // The same face the folding started from.
    referenceFace = 0;
    return solid->kind;
}

// The body is visible only in this file, so callers elsewhere link against this instance.
template int NetsT<double>::Net::setToReferencePolyhedron(MKReferencePolyhedronSymbol const*, double const&, int);

} // namespace mk
