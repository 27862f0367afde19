// Registered classes: each with its base, its message proc and the place of its private record
// (rep) in the block that an object of the class, or of a derived class, carries.
#ifndef KX3DE_CLASS_REGISTRY_H
#define KX3DE_CLASS_REGISTRY_H

#include "de/de.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace de {

struct ClassInfo {
    int id;
    const ClassInfo* base;
    DEMessageProc proc;
    // The rep of this class starts at repOffset in an object's block; the reps of its bases come
    // first, so a derived class's block extends its base's.
    std::size_t repOffset;
    std::size_t repBytes;
    std::size_t blockBytes;

    // This class or the base of the chain whose id is classId; null when there is none.
    const ClassInfo* inChain(int classId) const;
    bool isA(int classId) const { return inChain(classId) != nullptr; }
};

class ClassRegistry {
public:
    // The new class, or null when id is taken or not positive. base is null for the root only.
    const ClassInfo* add(int id, const ClassInfo* base, std::size_t repBytes, DEMessageProc proc);
    const ClassInfo* find(int id) const;

private:
    std::unordered_map<int, std::unique_ptr<ClassInfo>> classes_;
};

} // namespace de

#endif
