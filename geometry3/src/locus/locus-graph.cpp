// The locus sub-graph: the document objects between a driver and a tracer, copied into the locus
// object so that moving the driver's copy recomputes the tracer's copy and nothing of the
// document. Objects outside the driver's influence that feed the moving part are copied too (the
// fixed objects) and refreshed from their originals on request.
#include "locus/locus1d.h"

#include "de/de-streams.h"
#include "ids/ids.h"

#include <algorithm>

namespace g3::locus {

namespace {

// Copies carry these bits: left out of the document's text, and marked as a locus copy.
constexpr int copyBits = 0x80200;
constexpr int copyMark = 0x80000;

std::vector<sDEObject*> objectsOf(sDEObjectSet* set)
{
    std::vector<sDEObject*> found;
    DEObjectStreamToVector toFound(found);
    sDEObjectStream stream = toFound.stream();
    DEGetObjectsInSet(set, &stream);
    return found;
}

struct ObjectSet {
    sDEObjectSet* set = DECreateObjectSet();
    ObjectSet() = default;
    ObjectSet(const ObjectSet&) = delete;
    ObjectSet& operator=(const ObjectSet&) = delete;
    ~ObjectSet()
    {
        if (set)
            DEDestroyObjectSet(set);
    }
};

// The inputs of o, recursively or not, within its owner, o itself left out.
std::vector<sDEObject*> inputsOf(sDEObject* o, bool recursive)
{
    ObjectSet s;
    DEInsertObjectInSet(s.set, o);
    DEExtendSetToInputs(s.set, recursive ? 1 : 0, DEGetOwner(o));
    std::vector<sDEObject*> found = objectsOf(s.set);
    std::erase(found, o);
    return found;
}

bool contains(const std::vector<sDEObject*>& objects, sDEObject* o)
{
    return std::ranges::find(objects, o) != objects.end();
}

void insert(std::vector<sDEObject*>& objects, sDEObject* o)
{
    if (!contains(objects, o))
        objects.push_back(o);
}

void recursiveAddParents(sDEObject* o, std::vector<sDEObject*>& moving, std::vector<sDEObject*>& fixed,
                         std::vector<sDEObject*>& order, sDEObjectSet* candidates)
{
    if (contains(fixed, o) || contains(moving, o))
        return;
    if (DEIsObjectInSet(candidates, o) <= 0) {
        fixed.push_back(o);
        return;
    }
    moving.push_back(o);
    for (sDEObject* input : inputsOf(o, false))
        recursiveAddParents(input, moving, fixed, order, candidates);
    order.push_back(o);
}

} // namespace

DELocusGraph::~DELocusGraph()
{
    clear();
}

bool DELocusGraph::isDriverCandidate(sDEObject* o)
{
    sDEObject* relation = o ? DEGetControllingRelation(o) : nullptr;
    return relation && DEProcessMessage(relation, id::query_can_be_locus_driver, nullptr) == 1;
}

bool DELocusGraph::isDrivenByDriver(sDEObject* o, sDEObject* driver)
{
    return o && driver && isDriverCandidate(driver) && contains(inputsOf(o, true), driver);
}

bool DELocusGraph::isTracerCandidate(sDEObject* o)
{
    return o && std::ranges::any_of(inputsOf(o, true), isDriverCandidate);
}

int DELocusGraph::init(sDEObject* locus, sDEObject* driver, sDEObject* tracer)
{
    clear();
    if (!locus || driver == tracer || !isDriverCandidate(driver))
        return -1;
    ObjectSet candidates;
    DEInsertObjectInSet(candidates.set, driver);
    DEExtendSetToInputs(candidates.set, 0, DEGetOwner(locus));
    DEExtendSetToOutputs(candidates.set);
    if (DEIsObjectInSet(candidates.set, tracer) <= 0)
        return 0;
    std::vector<sDEObject*> order;
    recursiveAddParents(tracer, movingObjects_, fixedObjects_, order, candidates.set);
    for (sDEObject* k : objectsOf(candidates.set)) {
        sDEObject* relation = DEGetControllingRelation(k);
        if (relation && (contains(fixedObjects_, relation) || contains(movingObjects_, relation)))
            insert(movingObjects_, k);
    }
    for (sDEObject* o : {driver, DEGetControllingRelation(driver)}) {
        std::erase(fixedObjects_, o);
        insert(movingObjects_, o);
    }
    // Copies keep their originals' ids in the new owner, which is how they are found again.
    ObjectSet copySet;
    for (const auto* objects : {&fixedObjects_, &movingObjects_})
        for (sDEObject* o : *objects)
            DEInsertObjectInSet(copySet.set, o);
    cloneTable_ = DECreateCloneTable();
    if (!cloneTable_ || DECloneObjects(copySet.set, cloneTable_, locus, 1) < 0) {
        clear();
        return -1;
    }
    owner_ = locus;
    for (sDEObject* original : objectsOf(copySet.set)) {
        sDEObject* copy = DEGetID(original) != 0 ? DEGetMemberByID(locus, DEGetID(original)) : nullptr;
        if (!copy) {
            clear();
            return -1;
        }
        copies_.emplace_back(original, copy);
        DESetObjectStateBits(copy, copyBits, copyBits);
        DEScheduleUpdateLinks(copy);
    }
    for (sDEObject* o : order)
        relations_.push_back(copyOf(o));
    tracer_ = copyOf(tracer);
    driver_ = copyOf(driver);
    if (!tracer_ || !driver_ || DECheckObjectStateBits(tracer_, copyMark, copyMark) <= 0
        || DECheckObjectStateBits(driver_, copyMark, copyMark) <= 0) {
        clear();
        return -1;
    }
    return 1;
}

sDEObject* DELocusGraph::copyOf(sDEObject* original) const
{
    auto found = std::ranges::find(copies_, original, &std::pair<sDEObject*, sDEObject*>::first);
    return found == copies_.end() ? nullptr : found->second;
}

int DELocusGraph::operate()
{
    for (sDEObject* relation : relations_)
        DEProcessMessage(relation, de::id::operate, nullptr);
    return 1;
}

int DELocusGraph::updateInputs()
{
    for (sDEObject* original : fixedObjects_)
        if (sDEObject* copy = copyOf(original)) {
            DEProcessMessage(copy, de::id::copy_from, original);
            DESetObjectStateBits(copy, copyBits, copyBits);
        }
    return 1;
}

// Copies that left the locus object are someone else's now.
void DELocusGraph::clear()
{
    driver_ = nullptr;
    tracer_ = nullptr;
    if (cloneTable_) {
        for (const auto& [original, copy] : copies_)
            if (DEGetOwner(copy) == owner_)
                DEDestroyObject(copy);
        DEDestroyCloneTable(cloneTable_);
        cloneTable_ = nullptr;
    }
    copies_.clear();
    owner_ = nullptr;
    fixedObjects_.clear();
    relations_.clear();
    movingObjects_.clear();
}

} // namespace g3::locus
