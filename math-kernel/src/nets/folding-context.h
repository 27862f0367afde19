// A folding context: a spanning tree of hinges over a net, in tree order (a link's parent face is
// the root or the child of an earlier link), with each hinge's opening (1 flat, 0 closed at its
// folded angle, not clamped), and the mapping the root face gets when the context is operated.
// Faces and edges are named by index only, so a context fits any net of the same structure.
#pragma once

#include <iosfwd>
#include <vector>

#include "core/object.h"
#include "kx3mk/mk-nets.h"
#include "nets/face.h"

namespace mk {

template <class R>
struct NetsT<R>::LinkInfo {
    // The face already placed and the face hinged to it; the glued edge in each.
    int parentFace = -1;
    int childFace = -1;
    int parentEdge = -1;
    int childEdge = -1;
    R opening = R(0);

    // The link of a glued edge on the parent's side, its opening from the edge's angles; false for
    // an edge that is not glued between two faces.
    bool setTo(const Edge* edge, int precision);
    // Glues the two edges if need be, sets their angle from the opening and places the child.
    void operate(Net& net, int precision) const;
};

template <class R>
class NetsT<R>::FoldingContext : public Object {
public:
    std::vector<LinkInfo> links;
    Mapping mapping;

    // The parent face of the first link and its opening, -1 without links.
    int getFirstFixedFace() const { return links.empty() ? -1 : links.front().parentFace; }
    R getFirstOpening() const { return links.empty() ? R(-1) : links.front().opening; }

    bool setAllOpenings(const Net& net, R const& opening);
    // The first link hinged at the record's parent face and edge opens to the record's angle.
    bool setEdgeOpening(const Net& net, sMKNetFoldingEdge const* record, int precision);
    // Whether the context is a complete folding of this net: rooted at its reference face, one
    // link per further face, each following a glued pair from a placed face to an unplaced one.
    bool canOperate(const Net& net) const;
    // Places the root by the context's mapping (keeping the root's scale), then every child face.
    bool operate(Net& net, int precision) const;

    void serialize(std::wostream& out) const;
    bool parse(NetTextReader& in, int precision);
};

// A visitor of the hinges of a net's spanning tree, handed each hinge's edge on the parent's side.
template <class R>
class NetsT<R>::NetEdgeProcessor {
public:
    virtual ~NetEdgeProcessor() = default;
    // The result is not looked at by the traversal.
    virtual int process(Edge* edge) = 0;
};

template <class R>
class NetsT<R>::CreateFoldingContextNEP : public NetEdgeProcessor {
public:
    CreateFoldingContextNEP(FoldingContext& context, int precision)
        : context(context), precision(precision)
    {
    }
    int process(Edge* edge) override;

    FoldingContext& context;
    int precision;
};

} // namespace mk
