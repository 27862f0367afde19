/*
 * Adds, removes or flips intervals in a set of parameters on [-1, 1] and answers which points and
 * stretches belong to it. combineSegment cuts leaves at the ends of the given interval and changes
 * the type of the leaves it covers; the queries walk the same tree from the root. Each tree owns
 * its nodes: a copy duplicates them all, and root is replaced only once its successor is complete,
 * so a failed allocation there leaves the old tree in place.
 */
#include "curves/bsp-tree1.h"

#include <utility>
#include <vector>

#include "core/real-traits.h"

namespace mk {

namespace {

using NodeInfo = BSPTree1::NodeInfo;

NodeInfo* newLeaf(int type)
{
    return new NodeInfo{type, 0.0, nullptr, nullptr};
}

void destroyNodes(NodeInfo* root)
{
    std::vector<NodeInfo*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        NodeInfo* node = pending.back();
        pending.pop_back();
        if (node->below)
            pending.push_back(node->below);
        if (node->above)
            pending.push_back(node->above);
        delete node;
    }
}

// A half-built copy is freed before the failure goes on.
NodeInfo* cloneNodes(const NodeInfo* source)
{
    NodeInfo* copy = new NodeInfo{source->nodeType, source->split, nullptr, nullptr};
    try {
        std::vector<std::pair<const NodeInfo*, NodeInfo*>> pending{{source, copy}};
        while (!pending.empty()) {
            auto [from, to] = pending.back();
            pending.pop_back();
            if (from->below) {
                // Each new node is hung into the copy at once, so destroying the copy's root on
                // failure reaches all nodes made so far.
                to->below = new NodeInfo{from->below->nodeType, from->below->split, nullptr, nullptr};
                pending.emplace_back(from->below, to->below);
            }
            if (from->above) {
                to->above = new NodeInfo{from->above->nodeType, from->above->split, nullptr, nullptr};
                pending.emplace_back(from->above, to->above);
            }
        }
    } catch (...) {
        destroyNodes(copy);
        throw;
    }
    return copy;
}

// The leaf keeps its place in the tree as a split node over two leaves of its own type.
void splitLeaf(NodeInfo* leaf, double at)
{
    // Both children exist before the leaf is altered, so a failed allocation leaves it a valid
    // leaf. They take its type, which must be read before it becomes kSplit.
    NodeInfo* below = newLeaf(leaf->nodeType);
    try {
        leaf->above = newLeaf(leaf->nodeType);
    } catch (...) {
        delete below;
        throw;
    }
    leaf->below = below;
    leaf->split = at;
    leaf->nodeType = NodeInfo::kSplit;
}

// Finds the leaf that touches a border from within the given subtree. No subtree means the border
// is -1 or 1, and the space beyond counts as outside.
int outerLeafType(const NodeInfo* node, bool rightmost)
{
    if (!node)
        return NodeInfo::kOutside;
    while (node->nodeType == NodeInfo::kSplit)
        node = rightmost ? node->above : node->below;
    return node->nodeType;
}

} // namespace

BSPTree1::BSPTree1(bool full)
    : root(newLeaf(full ? NodeInfo::kInside : NodeInfo::kOutside))
{
}

BSPTree1::BSPTree1(const BSPTree1& other)
    : root(cloneNodes(other.root))
{
}

BSPTree1& BSPTree1::operator=(const BSPTree1& other)
{
    // Cloning before destroying also makes self-assignment work.
    NodeInfo* copy = cloneNodes(other.root);
    destroyNodes(root);
    root = copy;
    return *this;
}

BSPTree1::~BSPTree1()
{
    destroyNodes(root);
}

void BSPTree1::setTo(bool full)
{
    NodeInfo* leaf = newLeaf(full ? NodeInfo::kInside : NodeInfo::kOutside);
    destroyNodes(root);
    root = leaf;
}

// Difference of [-0.5, 0.5] on a full tree: the root leaf splits at -0.5, its upper half splits at
// 0.5, and the lower leaf of that half becomes outside, leaving [-1, -0.5] and [0.5, 1].
void BSPTree1::combineSegment(double const& a, double const& b, int operation, int p)
{
    struct Step {
        NodeInfo* node;
        double lo, hi, a, b;
    };
    double from = a, to = b;
    if (from < -1.0 && !Traits::isZero(from + 1.0, p))
        from = -1.0;
    if (to > 1.0 && !Traits::isZero(to - 1.0, p))
        to = 1.0;

    std::vector<Step> pending{{root, -1.0, 1.0, from, to}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        NodeInfo* node = step.node;
        if (node->nodeType != NodeInfo::kSplit) {
            if ((node->nodeType == NodeInfo::kOutside && operation == kDifference)
                || (node->nodeType == NodeInfo::kInside && operation == kUnion))
                continue;
            // Only one end is cut per visit; the remaining piece goes back on the stack and is
            // tested for the other end.
            if (Traits::sign(step.lo - step.a, p) < 0) {
                splitLeaf(node, step.a);
                pending.push_back({node->above, step.a, step.hi, step.a, step.b});
            } else if (Traits::sign(step.b - step.hi, p) < 0) {
                splitLeaf(node, step.b);
                pending.push_back({node->below, step.lo, step.b, step.a, step.b});
            } else if (operation == kUnion) {
                node->nodeType = NodeInfo::kInside;
            } else if (operation == kDifference) {
                node->nodeType = NodeInfo::kOutside;
            } else if (operation == kSymmetricDifference) {
                node->nodeType = node->nodeType == NodeInfo::kInside ? NodeInfo::kOutside : NodeInfo::kInside;
            }
            continue;
        }
        const double s = node->split;
        if (Traits::sign(s - step.a, p) > 0) {
            // The segment is cut at the split so that each child gets only the part within its own
            // bounds.
            if (Traits::sign(step.b - s, p) > 0) {
                pending.push_back({node->below, step.lo, s, step.a, s});
                pending.push_back({node->above, s, step.hi, s, step.b});
            } else {
                pending.push_back({node->below, step.lo, s, step.a, step.b});
            }
        } else {
            pending.push_back({node->above, s, step.hi, step.a, step.b});
        }
    }
}

int BSPTree1::getPointPosition(double const& t, int p) const
{
    const NodeInfo* node = root;
    const NodeInfo* leftNeighbour = nullptr;
    const NodeInfo* rightNeighbour = nullptr;
    double lo = -1.0, hi = 1.0;
    while (node->nodeType == NodeInfo::kSplit) {
        // A parameter within tolerance of a split goes below and is then recognised by its
        // distance to hi.
        if (Traits::sign(t - node->split, p) > 0) {
            leftNeighbour = node->below;
            lo = node->split;
            node = node->above;
        } else {
            rightNeighbour = node->above;
            hi = node->split;
            node = node->below;
        }
    }
    // Leaf types and positions share their values, 0 for outside and 1 for inside, so the type can
    // be returned as the answer.
    const int type = node->nodeType;
    if (Traits::isZero(t - lo, p))
        return type == outerLeafType(leftNeighbour, true) ? type : kOnBoundary;
    if (t - lo < 0)
        return kOut;
    // A split may separate two pieces of the same type; a point on it then gets that type and is
    // not reported as boundary.
    if (t - hi == 0 || Traits::isZero(t - hi, p))
        return type == outerLeafType(rightNeighbour, false) ? type : kOnBoundary;
    return t >= hi ? kOut : type;
}

void BSPTree1::getSegments(SegmentProcessor& processor, int index) const
{
    struct Step {
        const NodeInfo* node;
        double lo, hi;
    };
    bool open = false;
    double start = -1.0;
    std::vector<Step> pending{{root, -1.0, 1.0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.node->nodeType == NodeInfo::kSplit) {
            // Above is stacked first so that below is visited first, which gives ascending order.
            pending.push_back({step.node->above, step.node->split, step.hi});
            pending.push_back({step.node->below, step.lo, step.node->split});
        } else if (step.node->nodeType == NodeInfo::kInside && !open) {
            // Further inside leaves are passed over while open is set, so [-1, 0] and [0, 1] come
            // out as one interval.
            open = true;
            start = step.lo;
        } else if (step.node->nodeType == NodeInfo::kOutside && open) {
            open = false;
            processor(1, &start, &step.lo, index);
        }
    }
    // No outside leaf follows an interval that reaches 1, so it is closed here.
    if (open) {
        const double end = 1.0;
        processor(1, &start, &end, index);
    }
}

} // namespace mk
