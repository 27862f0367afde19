/*
 * Runs the engine's deferred work in steps. The schedule functions queue weak entries and set a
 * pending flag on the object for links and operations; process destroys first, then alternates
 * between draining the links and operating objects in the order plan computes. Each operation ends
 * in notifyObservers, which schedules dependent relations, so a change moves down the graph within
 * one call. The flag decides, not the entry: an entry whose flag has been cleared is skipped.
 */
#include "task-queue.h"

#include "console.h"
#include "engine.h"
#include "links.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace de {

void TaskQueue::scheduleOperate(sDEObject* object)
{
    if (object->dying || object->operatePending)
        return;
    operations_.push_back({object, object->serial});
    object->operatePending = true;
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
    // No flag guards against duplicates here; process tests isLive before each destruction
    // instead.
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

bool TaskQueue::process(double budgetInMS)
{
    const double start = DEGetTimeInMS();
    // Tested after a message has been sent, so even a tiny budget lets one pending link or
    // operation through.
    auto spent = [&] { return budgetInMS > 0 && DEGetTimeInMS() - start >= budgetInMS; };
    std::unordered_set<std::uint64_t> ran;
    // Destructions made while these run wait for the next step.
    std::vector<WeakObject> doomed;
    doomed.swap(destructions_);
    for (const WeakObject& w : doomed)
        if (isLive(w))
            runningEngine()->objects.destroy(w.object);
    // Links are drained before every plan, because operations may schedule new ones and a plan
    // should see the graph they leave.
    for (;;) {
        while (!links_.empty()) {
            WeakObject w = links_.front();
            links_.pop_front();
            if (!isLive(w) || !w.object->linksPending)
                continue;
            // Cleared before sending, so that the object can be scheduled again from within the
            // message; operatePending below is handled alike.
            w.object->linksPending = false;
            send(w.object, id::link_attributes, nullptr);
            if (spent())
                return hasWork();
        }
        std::vector<WeakObject> order = plan(ran);
        // Work can still remain here, such as objects that ran already and were scheduled again,
        // or new destructions.
        if (order.empty())
            return hasWork();
        for (const WeakObject& w : order) {
            // The plan also holds objects that were only reached. They are skipped unless an
            // operation before them in this order has made them pending by now.
            if (!isLive(w) || w.object->dying || !w.object->operatePending || ran.count(w.serial))
                continue;
            w.object->operatePending = false;
            ran.insert(w.serial);
            send(w.object, id::operate, nullptr);
            // The object may have been destroyed by its own operate.
            if (isLive(w))
                notifyObservers(w.object);
            if (spent())
                return hasWork();
        }
    }
}

// A topological sort: collect what the pending objects reach, count the incoming edges of each,
// then release objects whose count falls to 0. With x leading to y and both pending, y has count 1
// and is released only after x.
std::vector<WeakObject> TaskQueue::plan(const std::unordered_set<std::uint64_t>& ran)
{
    std::vector<WeakObject> kept;
    std::unordered_set<std::uint64_t> seen;
    std::vector<sDEObject*> nodes;
    std::unordered_map<const sDEObject*, int> indegree;
    auto reach = [&](sDEObject* object) {
        if (!object->dying && indegree.emplace(object, 0).second)
            nodes.push_back(object);
    };
    for (const WeakObject& w : operations_) {
        if (!isLive(w) || !w.object->operatePending || !seen.insert(w.serial).second)
            continue;
        kept.push_back(w);
        // Objects that ran stay queued for the next call but do not start the walk.
        if (!ran.count(w.serial))
            reach(w.object);
    }
    operations_ = std::move(kept);

    // Graphs are as deep as documents make them, so the walks keep their own lists.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        forEachSuccessor(nodes[i], reach);
    // Dying objects were left out of the walk.
    auto countIn = [&](const sDEObject* next, int delta) {
        // True only when this change brings the count to 0, which is the moment an object becomes
        // ready.
        auto found = indegree.find(next);
        return found != indegree.end() && (found->second += delta) == 0;
    };
    for (const sDEObject* node : nodes)
        forEachSuccessor(node, [&](const sDEObject* next) { countIn(next, +1); });

    std::vector<WeakObject> order;
    std::deque<sDEObject*> ready;
    for (sDEObject* node : nodes)
        if (indegree.at(node) == 0)
            ready.push_back(node);
    while (!ready.empty()) {
        sDEObject* node = ready.front();
        ready.pop_front();
        order.push_back({node, node->serial});
        forEachSuccessor(node, [&](sDEObject* next) {
            if (countIn(next, -1))
                ready.push_back(next);
        });
    }

    // What is left lies on a cycle of links or behind one: no order can serve it, and operating
    // it anyway would schedule it again for ever.
    int dropped = 0;
    // Two objects that lead to each other keep a count of 1 each and are never released. Clearing
    // the flag makes the next plan drop their entries.
    for (sDEObject* node : nodes)
        if (indegree.at(node) > 0 && node->operatePending) {
            node->operatePending = false;
            ++dropped;
        }
    if (dropped > 0)
        report(DEWarning, L"DEProcessTasks: " + std::to_wstring(dropped)
                   + L" objects on or behind a cycle of links were not operated");
    return order;
}

void notifyObservers(sDEObject* object)
{
    Engine* engine = runningEngine();
    forEachDependant(object, [&](sDEObject* relation) { engine->tasks.scheduleOperate(relation); });
    // Serials are noted before the first delivery, since any message may free the subject or an
    // observer.
    const WeakObject subject{object, object->serial};
    std::vector<WeakObject> observers;
    for (sDEObject* o : object->observers)
        observers.push_back({o, o->serial});
    for (const WeakObject& o : observers) {
        // Each delivery may unregister, destroy or create observers, or the subject itself.
        if (!engine->objects.isLive(subject.object, subject.serial))
            return;
        auto& current = object->observers;
        // The registration is looked up again in the current list, so an observer removed by an
        // earlier delivery gets nothing; one added meanwhile is not in the copy and waits for the
        // next change.
        if (engine->objects.isLive(o.object, o.serial) && !o.object->dying
            && std::find(current.begin(), current.end(), o.object) != current.end())
            send(o.object, id::subject_changed, object);
    }
}

} // namespace de
