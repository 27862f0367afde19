// The kernel's planar triangulation: a doubly connected edge list over an axis-parallel rectangle
// of a chart (u, v), refined by vertex and constrained-edge insertion, cut by lines and flooded to
// flag which triangles lie inside a region. Results are int codes (1 success, 0 refused, negative
// failures); every walk over the structure is bounded: around a vertex or a face by the number of
// edges, elsewhere by a fixed limit.
//
// The face walk runs clockwise: from an edge e of face f, the next edge is e's originNext when f
// is e's leftFace and its destinationNext when f is its rightFace, and the walk reaches e's origin,
// respectively its destination. Every record is pushed at the head of its list, so the newest
// comes first; the order of triangles and border edges handed out follows from that.
#pragma once

#include <vector>

#include "core/real-traits.h"
#include "triangulation/triangle.h"
#include "triangulation/triangulation-storage.h"

namespace mk {

class SegmentProcessor;

template <class R, class RT = RealTraits<R>>
class TriangulationT {
public:
    struct DCEL_Edge;
    struct DCEL_Face;

    // Vertex flags.
    static constexpr int kPolygonVertex = 1;
    // Edge flags: a constrained edge carries one of kEdgeConstraints and is never flipped.
    static constexpr int kRegionBorder = 1;
    static constexpr int kFormerBorder = 2;
    static constexpr int kCutChannel1 = 4;
    static constexpr int kCutChannel0 = 8;
    static constexpr int kEdgeConstraints = kRegionBorder | kFormerBorder | kCutChannel1 | kCutChannel0;
    static constexpr int kQueuedForFlip = 0x2000;
    static constexpr int kQueuedForLegalisation = 0x4000;
    // Face flags: a face is inside the region when both channel bits are set.
    static constexpr int kInsideChannel1 = 0x10;
    static constexpr int kInsideChannel0 = 0x20;
    static constexpr int kInside = kInsideChannel1 | kInsideChannel0;
    // Scratch mark of edges, vertices and faces: the cut being traced, the border-chain walk,
    // the floods' visited faces.
    static constexpr int kMark = 0x1000;

    struct DCEL_Vertex {
        DCEL_Vertex* next;
        DCEL_Edge* edge; // one edge that ends here
        R u;
        R v;
        int flags;
        int id;
        DCEL_Vertex* copy;
    };

    struct DCEL_Edge {
        DCEL_Edge* next;
        DCEL_Vertex* origin;
        DCEL_Vertex* destination;
        DCEL_Edge* originNext;      // counter-clockwise around the origin
        DCEL_Edge* destinationNext; // counter-clockwise around the destination
        DCEL_Face* leftFace;        // null outside the rectangle
        DCEL_Face* rightFace;
        int flags;
        int id;
        DCEL_Edge* copy;
    };

    struct DCEL_Face {
        DCEL_Face* next;
        DCEL_Edge* edge;
        int flags;
        DCEL_Face* copy;
    };

    // One element met along a segment: an edge crossed or a vertex passed through.
    struct overlapElementInfo {
        enum { kEdge = 2, kVertex = 3 };
        int elementKind;
        void* element;
    };

    struct insertBorderEdgeIDs {
        int firstId;
        int secondId;
        int edgeId;
    };

    struct BorderEdge {
        double start[2];
        double end[2];
        int startId;
        int endId;
        int edgeId;
    };

    // The channel a cut works in: the face bit it clears outside and the flag its line carries.
    enum HalfSpaceMethod : int { kChannel0 = 0, kChannel1 = 1 };

    struct PointLocation {
        enum Kind { kFailed = -1, kOutside = 0, kInFace = 1, kOnEdge = 2, kAtVertex = 3 };
        Kind kind;
        DCEL_Face* face;
        DCEL_Edge* edge;
        DCEL_Vertex* vertex;
    };

    // Context of genTrianglesCB, started as {0, 0, nullptr, 1}; owns the copied triangles.
    struct GeneratedTriangles {
        int count;
        int capacity;
        Triangle* triangles;
        int status;
        ~GeneratedTriangles();
    };

    struct BorderSegments {
        SegmentProcessor* processor;
        int index;
    };

    using TriangleCallback = bool (*)(Triangle const*, void*);
    using BorderEdgeCallback = bool (*)(BorderEdge const*, void*);

    class TriangulationProcessor {
    public:
        explicit TriangulationProcessor(bool delaunay);
        ~TriangulationProcessor();
        TriangulationProcessor(const TriangulationProcessor&) = delete;
        TriangulationProcessor& operator=(const TriangulationProcessor&) = delete;

        int initialize(R const& ulow, R const& vlow, R const& uhigh, R const& vhigh, int p);
        int insertVertex(R const& u, R const& v, DCEL_Vertex** out, int p);
        int insertEdge(DCEL_Vertex* a, DCEL_Vertex* b, int flags, int id, DCEL_Edge** out, int depth, int p);
        // The list is allocated with std::malloc; the caller frees it with std::free.
        int getOverlappedElements(DCEL_Vertex* a, DCEL_Vertex* b, int* count, overlapElementInfo** list, int p);
        PointLocation locatePoint(R u, R v, int p) const;
        int processTriangles(TriangleCallback callback, void* context) const;
        int processBorderEdges(BorderEdgeCallback callback, void* context) const;
        int OEBEC_process_edge(DCEL_Edge* e, int& count, BorderEdgeCallback callback, void* context);
        int processBorderEdgeChains(int& count, BorderEdgeCallback callback, void* context);
        bool copyFrom(const TriangulationProcessor& from);

        // Regions.
        int processHalfSpace(R const& pu, R const& pv, R const& qu, R const& qv, HalfSpaceMethod method,
                             insertBorderEdgeIDs* ids, int p);
        int processTwoQuads(R const& pu, R const& pv, R const& qu, R const& qv, R const& ru, R const& rv,
                            R const& su, R const& sv, HalfSpaceMethod method, insertBorderEdgeIDs* ids1,
                            insertBorderEdgeIDs* ids2, int p);
        void expandHalfSpaceZone(DCEL_Face* face, HalfSpaceMethod method);
        void expandInsideZone(DCEL_Face* face, bool inside);
        bool computeInsideZones();

        static bool isBorderEdge(const DCEL_Edge* e);

        // The rules a sound structure keeps, in the order checkSoundness checks them: it answers
        // the first one broken, or kSound. Every walk it makes is bounded, so a broken structure
        // gets an answer, never a hang. An empty processor (before initialize, or after it
        // refused) is sound.
        static constexpr int kSound = 0;
        // A vertex, edge or face list runs in a cycle.
        static constexpr int kRecordListEndless = 1;
        // A face walk is not three edges, each starting where the one before ends.
        static constexpr int kFaceNotTriangle = 2;
        // A face's signed area is not negative.
        static constexpr int kFaceNotClockwise = 3;
        // The ring around a vertex leaves it, breaks off, or disagrees on the face between two
        // of its edges.
        static constexpr int kVertexRingOpen = 4;
        // An edge has no face, or the open edges are not the one loop walked from borderEdge.
        static constexpr int kBoundaryNotOneLoop = 5;
        // V − E + F is not 1.
        static constexpr int kEulerCharacteristic = 6;
        // An edge is still queued for a flip or a legalisation.
        static constexpr int kWorkMarkLeft = 7;
        // The triangles' areas do not add up to the rectangle's.
        static constexpr int kRectangleNotTiled = 8;
        int checkSoundness(int p) const;
        // The rule's name, for reports.
        static const char* soundnessRule(int code);

        // The bound of every walk around a vertex or a face: no ring of a sound structure has
        // more edges than the structure, and a broken one still ends.
        long ringLimit() const { return edgeCount + 1; }

        DCEL_Vertex* vertexList = nullptr;
        DCEL_Edge* edgeList = nullptr;
        DCEL_Face* faceList = nullptr;
        DCEL_Edge* borderEdge = nullptr;
        bool delaunay;
        R umin = R(0);
        R umax = R(0);
        R vmin = R(0);
        R vmax = R(0);

    private:
        // The records on the edge list.
        long edgeCount = 0;

        void clear();
        DCEL_Vertex* pushVertex(DCEL_Vertex* vertex);
        DCEL_Edge* pushEdge(DCEL_Edge* edge);
        DCEL_Face* pushFace(DCEL_Face* face);
        // Fresh records (null when the allocator refuses) and the return of those that never
        // joined a list.
        DCEL_Vertex* newVertex(R const& u, R const& v);
        DCEL_Edge* newEdge(DCEL_Vertex* origin, DCEL_Vertex* destination);
        DCEL_Face* newFace(int flags);
        void discard(DCEL_Vertex* vertex) { vertexPool.release(vertex); }
        void discard(DCEL_Edge* edge) { edgePool.release(edge); }
        void discard(DCEL_Face* face) { facePool.release(face); }

        int splitFace(DCEL_Face* f, R const& u, R const& v, DCEL_Vertex** out);
        int splitEdge(DCEL_Edge* e, R const& u, R const& v, DCEL_Vertex** out);
        void legalise(DCEL_Vertex* vertex, int p);
        bool qualifiesForLegalisation(DCEL_Edge* c, int p) const;
        bool flipEdge(DCEL_Edge* c) const;
        // C, the third corner of c's left face, and D, that of its right face.
        static bool quadrilateral(const DCEL_Edge* c, DCEL_Vertex*& C, DCEL_Vertex*& D);
        // The quadrilateral A, D, B, C around the edge A–B is strictly convex.
        static bool diagonalsCross(const DCEL_Vertex* A, const DCEL_Vertex* B, const DCEL_Vertex* C,
                                   const DCEL_Vertex* D, int p);
        DCEL_Edge* findEdge(DCEL_Vertex* a, DCEL_Vertex* b) const;
        static int setEdgeFlags(DCEL_Edge* e, int flags, int id, DCEL_Edge** out);
        int flipAcross(DCEL_Vertex* a, DCEL_Vertex* b, overlapElementInfo* list, int count, int p);

        int findBorderCrossings(R const* P, R const* Q, insertBorderEdgeIDs* ids, DCEL_Vertex*& k1,
                                DCEL_Vertex*& k2, int p);
        static int sideOfLine(R const* P, R const* d, const DCEL_Vertex* x, int p);
        template <class Enter, class Cross>
        void flood(DCEL_Face* start, Enter enter, Cross cross);

        // Parts of checkSoundness, each answering kSound or the code of its rule; checkFaces
        // adds twice the area of each face to twiceArea.
        int checkFaces(R& twiceArea) const;
        int checkVertexRings(long edges) const;
        int checkBoundary() const;

        // The elements along a–b, as getOverlappedElements finds them, into overlapScratch.
        int overlappedElements(DCEL_Vertex* a, DCEL_Vertex* b, int p);

        struct FloodFrame {
            DCEL_Face* face;
            DCEL_Edge* edge; // the next edge to look across, null when the walk is done
            int steps;
        };

        triangulation_detail::RecordPool<DCEL_Vertex> vertexPool;
        triangulation_detail::RecordPool<DCEL_Edge> edgePool;
        triangulation_detail::RecordPool<DCEL_Face> facePool;
        // Work lists of single operations, kept for their room; none of these operations runs
        // inside another that uses the same list.
        triangulation_detail::WorkList<DCEL_Edge*> legalisationStack;
        triangulation_detail::WorkList<DCEL_Edge*> flipWork;
        triangulation_detail::WorkList<DCEL_Edge*> facingScratch;
        triangulation_detail::WorkList<DCEL_Edge*> settledScratch;
        triangulation_detail::WorkList<overlapElementInfo> overlapScratch;
        std::vector<FloodFrame> floodStack;
    };

    // Copies the triangle into the context's array; the corners get their own allocation.
    static bool genTrianglesCB(Triangle const* triangle, void* context);
    // Hands the border edge to the context's processor as (2, start, end, index).
    static bool genBorderSegmentsCB(BorderEdge const* edge, void* context);

    static int P2_vector(R const* a, R const* b, R* out);
    static int P2_isPointInCCT(R const* x, R const* a, R const* b, R const* c, int p);
    // out is written only when the two ends do not both lie on the line (flags other than 3).
    static int P2_lineSegmentIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags, R* out, int p);
    static int P2_segmentsIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags, R* out, int p);
    static int P2_AlgebraicLine2EndPoints(R const& a, R const& b, R const& c, R const& margin, R& ua, R& va, R& ub,
                                          R& vb, int p);

    // Links in the face walk.
    static int sideOf(const DCEL_Edge* e, const DCEL_Face* f);
    static DCEL_Edge* nextInFace(const DCEL_Edge* e, int side) { return side == 0 ? e->originNext : e->destinationNext; }
    static DCEL_Vertex* walkEnd(const DCEL_Edge* e, int side) { return side == 0 ? e->origin : e->destination; }
    static DCEL_Vertex* walkStart(const DCEL_Edge* e, int side) { return side == 0 ? e->destination : e->origin; }
    static DCEL_Edge* nextAround(const DCEL_Edge* e, const DCEL_Vertex* x)
    {
        return e->origin == x ? e->originNext : e->destinationNext;
    }
    static DCEL_Vertex* otherEnd(const DCEL_Edge* e, const DCEL_Vertex* x)
    {
        return e->origin == x ? e->destination : e->origin;
    }
    static DCEL_Face* otherFace(const DCEL_Edge* e, const DCEL_Face* f)
    {
        return e->leftFace == f ? e->rightFace : e->leftFace;
    }

    // Walks face f clockwise from `start` (f's edge when null): the number of edges, the first
    // three in walk; -1 when an edge does not have f on either side, a link is null or the walk
    // does not close within limit edges (a processor's ringLimit).
    static int walkFace(const DCEL_Face* f, DCEL_Edge* start, DCEL_Edge* (&edges)[3], int (&sides)[3], long limit);

    static constexpr int kLocationLimit = 10001;
    static constexpr int kSegmentLimit = 512;
    static constexpr int kSplitDepthLimit = 256;
    static constexpr int kGrowth = 32;
};

using Triangulation = TriangulationT<double>;

} // namespace mk
