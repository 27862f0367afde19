// Pending work of the task steps: destructions asked for earlier, link updates, then operations. Entries are weak, so that an
// object destroyed while pending simply drops out. The dependency order of a step is kept for the
// next one and worked out again only when the links or the pending objects it starts from change:
// a drag schedules the same relation step after step over the same graph.
#ifndef KX3DE_TASK_QUEUE_H
#define KX3DE_TASK_QUEUE_H

#include "graph/object-graph.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace de {

// The pending objects a step starts from, everything their change reaches, ordered so that every
// object comes after all those it depends on, and what lies on a cycle of links or behind one.
struct TaskPlan {
    std::vector<WeakObject> roots;
    std::vector<WeakObject> order;
    std::vector<WeakObject> blocked;
    // linksGeneration() when the order was worked out; valid is false before the first.
    std::uint64_t generation = 0;
    bool valid = false;
};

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
    class Step;

    // The order for the pending objects that may still run in the step; empty when none may.
    const std::vector<WeakObject>& plan(const Step& step, TaskPlan& kept);
    // The plan's order and blocked objects worked out from nothing for its roots.
    void order(TaskPlan& plan);
    bool isLive(const WeakObject& w) const { return graph_.isLive(w.object, w.serial); }

    const ObjectGraph& graph_;
    std::vector<WeakObject> destructions_;
    std::deque<WeakObject> links_;
    std::vector<WeakObject> operations_;
    // The order of the outermost step; a step run from inside an operate keeps its own.
    TaskPlan kept_;
    std::vector<WeakObject> roots_;
    std::vector<sDEObject*> nodes_;
    const std::vector<WeakObject> none_;
    // At least the number of objects pending an operation: more only after one was freed while
    // pending, until the next plan counts them again.
    std::size_t pending_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t marks_ = 0;
    int depth_ = 0;
};

// Schedules the relations that take the object as input, then sends subject_changed to the
// observers registered in it.
void notifyObservers(sDEObject* object);

} // namespace de

#endif
