/*
 * Decides whether an object's display list can stand for what the object streams now, and discards
 * drawings at two ages. Within a pass, drawing() stamps the entry it meets with the walk number
 * that beginWalk() advanced, and endWalk() erases the entries with another stamp. Across passes, a
 * use counter finds those left untouched for long. Erasing an entry deletes its lists in the
 * destructor, so the owning context must be current.
 */
#include "rendering/geometry-cache.h"

#include <algorithm>
#include <iterator>

namespace de {

namespace {

bool sameColour(DERGBA a, DERGBA b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The attributes the device reads to draw primitives; texts, which read the others, are never kept.
bool sameLook(const DEGraphicAttributes& a, const DEGraphicAttributes& b)
{
    return a.mask == b.mask && a.size == b.size && a.pointStyle == b.pointStyle && sameColour(a.pointColor, b.pointColor)
           && a.curveWidth == b.curveWidth && a.curveStyle == b.curveStyle && sameColour(a.curveColor, b.curveColor)
           && a.surfaceThickness == b.surfaceThickness && a.surfaceStyle == b.surfaceStyle
           && a.surfaceColorCount == b.surfaceColorCount
           && std::equal(std::begin(a.surfaceColors), std::end(a.surfaceColors), std::begin(b.surfaceColors), sameColour);
}

} // namespace

KeptDrawing::~KeptDrawing()
{
    dropLists();
}

bool KeptDrawing::draws(const PrimitiveRecording& r, const DEGraphicDevice& device) const
{
    // The recording is compared last, since its length grows with the object while the state and
    // the look have a fixed size.
    return state == device.state && sameLook(attributes, device.attributes) && recording == r;
}

void KeptDrawing::dropLists()
{
    for (const auto& run : runs)
        glDeleteLists(run.list, 1);
    runs.clear();
}

void GeometryCachePass::endWalk()
{
    std::erase_if(drawings, [this](const auto& entry) { return entry.second.walk != walk; });
}

KeptDrawing& GeometryCachePass::drawing(sDEObject* object)
{
    KeptDrawing& d = drawings[object];
    d.walk = walk;
    return d;
}

std::size_t GeometryCachePass::lists() const
{
    return static_cast<std::size_t>(
        std::count_if(drawings.begin(), drawings.end(), [](const auto& entry) { return !entry.second.runs.empty(); }));
}

GeometryCachePass& GeometryCache::pass(sDEObject* view, int renderingMode)
{
    ++uses;
    // The sweep runs before the lookup: a pass last used at count 10 survives count 266
    // (difference 256) and goes at 267, where a returning view starts with an empty pass.
    std::erase_if(passes, [this](const auto& entry) { return uses - entry.second.lastUse > kUnusedPasses; });
    UsedPass& used = passes[{view, renderingMode}];
    used.lastUse = uses;
    return used.pass;
}

std::size_t GeometryCache::size() const
{
    std::size_t lists = 0;
    for (const auto& [key, used] : passes)
        lists += used.pass.lists();
    return lists;
}

} // namespace de
