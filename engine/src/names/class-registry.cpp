/*
 * Keeps the registered classes by id and lays out their reps. Each class stands behind a pointer
 * of its own, so the base links between classes stay valid when the map grows.
 */
#include "names/class-registry.h"

namespace de {

namespace {

// Every rep may hold any type a module puts in it.
std::size_t alignedUp(std::size_t bytes)
{
    constexpr std::size_t alignment = alignof(std::max_align_t);
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

const ClassInfo* ClassInfo::inChain(int classId) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->id == classId)
            return c;
    return nullptr;
}

const ClassInfo* ClassRegistry::add(int id, const ClassInfo* base, std::size_t repBytes, DEMessageProc proc)
{
    if (id <= 0 || !proc || classes_.count(id))
        return nullptr;
    // With an alignment of 16, a base block of 20 bytes puts this rep at 32; 8 rep bytes then make
    // a block of 40.
    std::size_t offset = base ? alignedUp(base->blockBytes) : 0;
    auto info = std::make_unique<ClassInfo>(ClassInfo{id, base, proc, offset, repBytes, offset + repBytes});
    return classes_.emplace(id, std::move(info)).first->second.get();
}

const ClassInfo* ClassRegistry::find(int id) const
{
    auto found = classes_.find(id);
    return found == classes_.end() ? nullptr : found->second.get();
}

} // namespace de
