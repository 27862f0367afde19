#include "graph/task-queue.h"

#include "engine.h"
#include "graph/links.h"
#include "support/console.h"

#include <algorithm>
#include <string>
#include <utility>

namespace de {

void TaskQueue::scheduleOperate(sDEObject* object)
{
    if (object->dying || object->operatePending)
        return;
    operations_.push_back({object, object->serial});
    object->operatePending = true;
    ++pending_;
}

void TaskQueue::scheduleLinks(sDEObject* object)
{
    if (object->dying || object->linksPending)
        return;
    links_.push_back({object, object->serial});
    object->linksPending = true;
}

void TaskQueue::scheduleDestruction(sDEObject* object)
{
    if (!object->dying)
        destructions_.push_back({object, object->serial});
}

bool TaskQueue::hasWork() const
{
    auto pendingLinks = [this](const WeakObject& w) { return isLive(w) && w.object->linksPending; };
    auto pendingOperation = [this](const WeakObject& w) { return isLive(w) && w.object->operatePending; };
    auto pendingDestruction = [this](const WeakObject& w) { return isLive(w) && !w.object->dying; };
    return std::any_of(destructions_.begin(), destructions_.end(), pendingDestruction)
        || std::any_of(links_.begin(), links_.end(), pendingLinks)
        || std::any_of(operations_.begin(), operations_.end(), pendingOperation);
}

// One call of process: its number marks the objects it operated. A step run from inside an
// operate marks them with its own number, so it puts back the marks of the steps around it when it
// ends: those must still see what they ran.
class TaskQueue::Step {
public:
    explicit Step(TaskQueue& queue)
        : queue_(queue)
        , number_(++queue.steps_)
        , nested_(queue.depth_++ > 0)
    {
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    ~Step()
    {
        for (auto m = earlier_.rbegin(); m != earlier_.rend(); ++m)
            if (queue_.isLive(m->object))
                m->object.object->operatedInStep = m->step;
        --queue_.depth_;
    }

    bool nested() const { return nested_; }
    bool ran(const sDEObject* object) const { return object->operatedInStep == number_; }

    void operated(sDEObject* object)
    {
        if (nested_)
            earlier_.push_back({{object, object->serial}, object->operatedInStep});
        object->operatedInStep = number_;
    }

private:
    struct Mark {
        WeakObject object;
        std::uint64_t step;
    };

    TaskQueue& queue_;
    const std::uint64_t number_;
    const bool nested_;
    std::vector<Mark> earlier_;
};

bool TaskQueue::process(double budgetInMS)
{
    const double start = DEGetTimeInMS();
    auto spent = [&] { return budgetInMS > 0 && DEGetTimeInMS() - start >= budgetInMS; };
    Step step(*this);
    // The order of the step around this one is being followed: this one works out its own.
    TaskPlan own;
    TaskPlan& kept = step.nested() ? own : kept_;
    // Destructions made while these run wait for the next step.
    std::vector<WeakObject> doomed;
    doomed.swap(destructions_);
    for (const WeakObject& w : doomed)
        if (isLive(w))
            runningEngine()->objects.destroy(w.object);
    for (;;) {
        while (!links_.empty()) {
            WeakObject w = links_.front();
            links_.pop_front();
            if (!isLive(w) || !w.object->linksPending)
                continue;
            w.object->linksPending = false;
            send(w.object, id::link_attributes, nullptr);
            if (spent())
                return hasWork();
        }
        const std::vector<WeakObject>& order = plan(step, kept);
        if (order.empty())
            return hasWork();
        // Every object of the order lives until an operate frees one.
        const std::uint64_t frees = graph_.frees();
        auto alive = [&](const WeakObject& w) { return graph_.frees() == frees || isLive(w); };
        for (const WeakObject& w : order) {
            if (!alive(w) || w.object->dying || !w.object->operatePending || step.ran(w.object))
                continue;
            w.object->operatePending = false;
            --pending_;
            step.operated(w.object);
            send(w.object, id::operate, nullptr);
            if (alive(w))
                notifyObservers(w.object);
            if (spent())
                return hasWork();
        }
    }
}

const std::vector<WeakObject>& TaskQueue::plan(const Step& step, TaskPlan& kept)
{
    // After a step has run all it scheduled, nothing is left to look through.
    if (pending_ == 0) {
        operations_.clear();
        return none_;
    }
    // Each pending object once, where it was first scheduled.
    const std::uint64_t mark = ++marks_;
    roots_.clear();
    std::size_t pending = 0;
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        const WeakObject w = operations_[i];
        if (!isLive(w) || !w.object->operatePending || w.object->planMark == mark)
            continue;
        w.object->planMark = mark;
        operations_[pending++] = w;
        if (!step.ran(w.object) && !w.object->dying)
            roots_.push_back(w);
    }
    operations_.resize(pending);
    pending_ = pending;
    if (roots_.empty())
        return none_;
    if (!kept.valid || kept.generation != linksGeneration() || kept.roots != roots_) {
        std::swap(kept.roots, roots_);
        order(kept);
    }

    // No order can serve what lies on a cycle of links or behind one, and operating it anyway
    // would schedule it again for ever.
    int dropped = 0;
    for (const WeakObject& w : kept.blocked)
        if (isLive(w) && w.object->operatePending) {
            w.object->operatePending = false;
            --pending_;
            ++dropped;
        }
    if (dropped > 0)
        report(DEWarning, L"DEProcessTasks: " + std::to_wstring(dropped)
                   + L" objects on or behind a cycle of links were not operated");
    return kept.order;
}

void TaskQueue::order(TaskPlan& plan)
{
    plan.order.clear();
    plan.blocked.clear();
    const std::uint64_t mark = ++marks_;
    auto within = [mark](const sDEObject* object) { return object->planMark == mark; };
    nodes_.clear();
    auto reach = [&](sDEObject* object) {
        if (object->dying || within(object))
            return;
        object->planMark = mark;
        object->planIndegree = 0;
        nodes_.push_back(object);
    };
    for (const WeakObject& root : plan.roots)
        reach(root.object);
    // Graphs are as deep as documents make them, so the walks keep their own lists.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        forEachSuccessor(nodes_[i], reach);
    // Dying objects were left out of the walk.
    for (const sDEObject* node : nodes_)
        forEachSuccessor(node, [&](sDEObject* next) {
            if (within(next))
                ++next->planIndegree;
        });

    // The order is the queue of what is ready, first in, first out.
    for (sDEObject* node : nodes_)
        if (node->planIndegree == 0)
            plan.order.push_back({node, node->serial});
    for (std::size_t i = 0; i < plan.order.size(); ++i)
        forEachSuccessor(plan.order[i].object, [&](sDEObject* next) {
            if (within(next) && --next->planIndegree == 0)
                plan.order.push_back({next, next->serial});
        });
    for (sDEObject* node : nodes_)
        if (node->planIndegree > 0)
            plan.blocked.push_back({node, node->serial});
    plan.generation = linksGeneration();
    plan.valid = true;
}

void notifyObservers(sDEObject* object)
{
    Engine* engine = runningEngine();
    forEachDependant(object, [&](sDEObject* relation) { engine->tasks.scheduleOperate(relation); });
    const WeakObject subject{object, object->serial};
    std::vector<WeakObject> observers;
    for (sDEObject* o : object->observers)
        observers.push_back({o, o->serial});
    for (const WeakObject& o : observers) {
        // Each delivery may unregister, destroy or create observers, or the subject itself.
        if (!engine->objects.isLive(subject.object, subject.serial))
            return;
        auto& current = object->observers;
        if (engine->objects.isLive(o.object, o.serial) && !o.object->dying
            && std::find(current.begin(), current.end(), o.object) != current.end())
            send(o.object, id::subject_changed, object);
    }
}

} // namespace de
