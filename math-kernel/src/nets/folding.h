// Folding: the spanning tree of hinges from a root face, contexts built from it, their openings,
// validation and operation, the placing of a child face about its hinge, and the gluing and
// ungluing of edges by the coincidence of their ends.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "nets/folding-context.h"
#include "nets/net.h"
#include "nets/placement.h"

namespace mk {

template <class R>
bool NetsT<R>::coincide(R const* p, R const* q, int precision)
{
    R sum = R(0);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            sum += std::fabs(p[i] * q[j] - p[j] * q[i]);
    return Traits::isZero(sum / R(6), precision / 2);
}

// Breadth first, but the children of one level are taken in turns: each pass gives every face of
// the current level at most one more child, its first free neighbour in edge order. The order of
// the visits is the order of a context's links, which texts and hinge picking depend on.
template <class R>
void NetsT<R>::Net::processEdges(const Face* root, NetEdgeProcessor& processor) const
{
    if (!root)
        return;
    // A face and the first of its edges not yet looked at: a neighbour once visited stays so.
    std::vector<std::pair<const Face*, std::size_t>> current{{root, 0}};
    std::vector<std::pair<const Face*, std::size_t>> next;
    std::vector<std::pair<const Face*, std::size_t>> kept;
    root->visited = true;
    while (!current.empty()) {
        while (!current.empty()) {
            kept.clear();
            for (auto [f, cursor] : current) {
                for (; cursor < f->edges.size(); ++cursor) {
                    Edge* e = f->edges[cursor];
                    if (e->twin && e->twin->face && !e->twin->face->visited)
                        break;
                }
                if (cursor == f->edges.size())
                    continue;
                Edge* e = f->edges[cursor];
                e->twin->face->visited = true;
                next.push_back({e->twin->face, 0});
                processor.process(e);
                kept.push_back({f, cursor + 1});
            }
            current.swap(kept);
        }
        current.swap(next);
        next.clear();
    }
    for (const auto& f : faces)
        f->visited = false;
}

template <class R>
void NetsT<R>::Net::createFoldingContext(const Face* root, FoldingContext& context, int precision) const
{
    if (!root)
        return;
    context.links.clear();
    context.mapping = root->mapping;
    CreateFoldingContextNEP creator(context, precision);
    processEdges(root, creator);
}

template <class R>
int NetsT<R>::CreateFoldingContextNEP::process(Edge* edge)
{
    LinkInfo link;
    if (link.setTo(edge, precision))
        context.links.push_back(link);
    return 1;
}

template <class R>
bool NetsT<R>::LinkInfo::setTo(const Edge* edge, int precision)
{
    if (!edge || !edge->twin || !edge->face || !edge->twin->face)
        return false;
    parentFace = edge->face->index;
    parentEdge = edge->index;
    childFace = edge->twin->face->index;
    childEdge = edge->twin->index;
    const R range = Traits::PI - edge->foldedAngle;
    opening = Traits::isZero(range, precision) ? R(0) : (edge->angle - edge->foldedAngle) / range;
    return true;
}

template <class R>
bool NetsT<R>::FoldingContext::setAllOpenings(const Net&, R const& opening)
{
    for (LinkInfo& link : links)
        link.opening = opening;
    return true;
}

template <class R>
bool NetsT<R>::FoldingContext::setEdgeOpening(const Net& net, sMKNetFoldingEdge const* record, int precision)
{
    const Face* f = net.face(record->parentFace);
    const Edge* e = f ? f->edge(record->parentEdge) : nullptr;
    if (!e)
        return false;
    const R range = Traits::PI - e->foldedAngle;
    if (Traits::isZero(range, precision))
        return false;
    for (LinkInfo& link : links)
        if (link.parentFace == record->parentFace && link.parentEdge == record->parentEdge) {
            link.opening = (record->angle - e->foldedAngle) / range;
            return true;
        }
    return false;
}

template <class R>
bool NetsT<R>::FoldingContext::canOperate(const Net& net) const
{
    if (links.empty() || links.front().parentFace != net.referenceFace ||
        links.size() + 1 != static_cast<std::size_t>(net.faceCount()))
        return false;
    const Face* root = net.face(links.front().parentFace);
    if (!root)
        return false;
    root->visited = true;
    bool complete = true;
    for (const LinkInfo& link : links) {
        const Face* parent = net.face(link.parentFace);
        const Face* child = net.face(link.childFace);
        const Edge* parentEdge = parent ? parent->edge(link.parentEdge) : nullptr;
        const Edge* childEdge = child ? child->edge(link.childEdge) : nullptr;
        if (!parentEdge || !childEdge || parentEdge->twin != childEdge || !parent->visited || child->visited) {
            complete = false;
            break;
        }
        child->visited = true;
    }
    for (const auto& f : net.faces) {
        complete = complete && f->visited;
        f->visited = false;
    }
    return complete;
}

template <class R>
bool NetsT<R>::FoldingContext::operate(Net& net, int precision) const
{
    if (links.empty())
        return true;
    Face* root = net.face(links.front().parentFace);
    if (!root)
        return true;
    Mapping placed = mapping;
    placed.scale = root->mapping.scale;
    root->mapping = placed;
    root->map();
    for (const LinkInfo& link : links)
        link.operate(net, precision);
    return true;
}

template <class R>
void NetsT<R>::LinkInfo::operate(Net& net, int precision) const
{
    Face* parent = net.face(parentFace);
    Face* child = net.face(childFace);
    Edge* E = parent ? parent->edge(parentEdge) : nullptr;
    Edge* C = child ? child->edge(childEdge) : nullptr;
    if (!E || !C)
        return;
    if (E->twin != C) {
        if (E->twin)
            E->twin->twin = nullptr;
        if (C->twin)
            C->twin->twin = nullptr;
        E->twin = C;
        C->twin = E;
    }
    const R f = E->foldedAngle;
    E->angle = C->angle = f + opening * (Traits::PI - f);
    E->operate(precision);
}

// The twin's face G takes this face's axes, turned so that its u axis runs along the hinge, then
// about the hinge by the angle, then back into G's own axes; it is scaled so that both edges get
// the same length in space and moved so that the twin's end lands on this edge's start.
template <class R>
void NetsT<R>::Edge::operate(int precision)
{
    if (!twin)
        return;
    Face& F = *face;
    Face& G = *twin->face;
    R dF[2] = {end().uv[0] - start().uv[0], end().uv[1] - start().uv[1]};
    R dG[2] = {twin->start().uv[0] - twin->end().uv[0], twin->start().uv[1] - twin->end().uv[1]};
    const R lengthF = std::hypot(dF[0], dF[1]);
    const R lengthG = std::hypot(dG[0], dG[1]);
    if (Traits::isZero(lengthF, precision) || Traits::isZero(lengthG, precision))
        return;
    for (R& x : dF)
        x /= lengthF;
    for (R& x : dG)
        x /= lengthG;

    R rows[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            rows[r][k] = F.mapping.rotation[r][k];
    const R c = -std::cos(angle);
    const R s = std::sin(angle);
    for (int k = 0; k < 3; ++k) {
        const R u = rows[0][k], v = rows[1][k];
        rows[0][k] = dF[0] * u + dF[1] * v;
        rows[1][k] = dF[0] * v - dF[1] * u;
    }
    for (int k = 0; k < 3; ++k) {
        const R v = rows[1][k], n = rows[2][k];
        rows[1][k] = c * v + s * n;
        rows[2][k] = c * n - s * v;
    }
    for (int k = 0; k < 3; ++k) {
        const R u = rows[0][k], v = rows[1][k];
        rows[0][k] = dG[0] * u - dG[1] * v;
        rows[1][k] = dG[0] * v + dG[1] * u;
    }
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            G.mapping.rotation[r][k] = rows[r][k];

    const R hinge = lengthF * F.mapping.scale;
    const R matched = lengthG * G.mapping.scale;
    if (!Traits::isZero(matched, precision))
        G.mapping.scale *= hinge / matched;

    const R* anchor = start().position;
    const R* uv = twin->end().uv;
    for (int k = 0; k < 3; ++k)
        G.mapping.translation[k] = anchor[k] - G.mapping.scale * (uv[0] * rows[0][k] + uv[1] * rows[1][k]);
    G.map();
}

template <class R>
void NetsT<R>::Net::updateEdgeConnections(bool glue, int precision)
{
    // Each pair keeps its gluing only while both ends meet crosswise; the test is symmetric, so
    // meeting the pair from either side gives the same answer.
    auto meet = [precision](const Edge& e, const Edge& f) {
        return coincide(e.start().position, f.end().position, precision) &&
            coincide(e.end().position, f.start().position, precision);
    };
    for (const auto& face : faces)
        for (const auto& e : face->edges)
            if (e->twin && !meet(*e, *e->twin)) {
                e->twin->twin = nullptr;
                e->twin = nullptr;
            }
    if (!glue)
        return;
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (const auto& e : faces[i]->edges) {
            if (e->twin)
                continue;
            for (std::size_t j = i + 1; j < faces.size() && !e->twin; ++j)
                for (const auto& f : faces[j]->edges)
                    if (!f->twin && meet(*e, *f)) {
                        e->twin = f;
                        f->twin = e;
                        e->updateAngle();
                        break;
                    }
        }
}

} // namespace mk
