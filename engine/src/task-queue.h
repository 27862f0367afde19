// Pending work of the task steps: destructions asked for earlier, link updates, then operations. Entries are weak, so that an
// object destroyed while pending simply drops out.
#ifndef KX3DE_TASK_QUEUE_H
#define KX3DE_TASK_QUEUE_H

#include "object-graph.h"

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

namespace de {

class TaskQueue {
public:
    explicit TaskQueue(const ObjectGraph& graph)
        : graph_(graph)
    {
    }

    // An object already pending is not queued again; a dying one not at all.
    void scheduleOperate(sDEObject* object);
    void scheduleLinks(sDEObject* object);
    // The object is destroyed at the start of the next step.
    void scheduleDestruction(sDEObject* object);
    // Runs pending work until none is left or budgetInMS is used up (no limit for 0 or less);
    // true while work remains. An object operates at most once per call: when it is scheduled
    // again after it ran, it waits for the next call.
    bool process(double budgetInMS);
    bool hasWork() const;

private:
    // The pending objects that may still run in this call, and everything their change reaches,
    // ordered so that every object comes after all those it depends on.
    std::vector<WeakObject> plan(const std::unordered_set<std::uint64_t>& ran);
    bool isLive(const WeakObject& w) const { return graph_.isLive(w.object, w.serial); }

    const ObjectGraph& graph_;
    std::vector<WeakObject> destructions_;
    std::deque<WeakObject> links_;
    std::vector<WeakObject> operations_;
};

// Schedules the relations that take the object as input, then sends subject_changed to the
// observers registered in it.
void notifyObservers(sDEObject* object);

} // namespace de

#endif
