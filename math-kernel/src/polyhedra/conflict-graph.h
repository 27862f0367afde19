// Which points still to be inserted lie near which faces of a hull: a bipartite graph of points,
// numbered in insertion order, and slots, one per face (any record the hull names) with the point
// its distances are measured from. Each pair is one entry, on its slot's list and on its point's,
// with the point's distance from the face's plane. The entries live in one array and a released
// slot's entries go back to it at once, leaving the lists of their points: a hull makes and drops
// pairs by the million, and the allocator's work for each would cost more than the hull's own. A
// settled point is skipped on every slot's list. A slot also keeps its margin: every pending
// point off its list lies farther than that behind the face.
#pragma once

#include <cstddef>
#include <vector>

namespace mk::polyhedron_detail {

template <class R, class Face>
class ConflictGraph {
public:
    // Empty, with the points from first to count − 1 pending.
    void reset(int count, int first)
    {
        slots.clear();
        freeSlots.clear();
        entries.clear();
        spare = kNone;
        heads.assign(static_cast<std::size_t>(count), kNone);
        settled.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < first && i < count; ++i)
            settled[static_cast<std::size_t>(i)] = 1;
        visits.assign(static_cast<std::size_t>(count), 0);
        visit = 0;
    }
    void clear() { reset(0, 0); }

    int newSlot(Face* face, R const* origin, R margin)
    {
        int slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<int>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[static_cast<std::size_t>(slot)];
        s.face = face;
        s.origin = origin;
        s.margin = margin;
        s.first = kNone;
        return slot;
    }
    R margin(int slot) const { return slots[static_cast<std::size_t>(slot)].margin; }
    R const* origin(int slot) const { return slots[static_cast<std::size_t>(slot)].origin; }
    void setMargin(int slot, R margin) { slots[static_cast<std::size_t>(slot)].margin = margin; }

    void add(int slot, int point, R distance)
    {
        int e = spare;
        if (e != kNone) {
            spare = entries[static_cast<std::size_t>(e)].nextInSlot;
        } else {
            e = static_cast<int>(entries.size());
            entries.emplace_back();
        }
        Slot& s = slots[static_cast<std::size_t>(slot)];
        int& head = heads[static_cast<std::size_t>(point)];
        entries[static_cast<std::size_t>(e)] = {distance, point, slot, s.first, head, kNone};
        if (head != kNone)
            entries[static_cast<std::size_t>(head)].previousOfPoint = e;
        head = e;
        s.first = e;
    }

    // The point's entries: f(face, distance).
    template <class F>
    void forEachOfPoint(int point, F&& f) const
    {
        for (int e = heads[static_cast<std::size_t>(point)]; e != kNone;) {
            const Entry& entry = entries[static_cast<std::size_t>(e)];
            f(slots[static_cast<std::size_t>(entry.slot)].face, entry.distance);
            e = entry.nextOfPoint;
        }
    }

    // The slot's pending points: f(point). f may add entries to other slots.
    template <class F>
    void forEachOfSlot(int slot, F&& f)
    {
        for (int e = slots[static_cast<std::size_t>(slot)].first; e != kNone;) {
            const int point = entries[static_cast<std::size_t>(e)].point;
            const int next = entries[static_cast<std::size_t>(e)].nextInSlot;
            if (!settled[static_cast<std::size_t>(point)])
                f(point);
            e = next;
        }
    }

    // The point is inserted and leaves every list; its entries go when their slots do.
    void settle(int point)
    {
        settled[static_cast<std::size_t>(point)] = 1;
        heads[static_cast<std::size_t>(point)] = kNone;
    }

    // The face is gone: its entries leave their points' lists and wait for the next pairs.
    void release(int slot)
    {
        Slot& s = slots[static_cast<std::size_t>(slot)];
        for (int e = s.first; e != kNone;) {
            Entry& entry = entries[static_cast<std::size_t>(e)];
            const int next = entry.nextInSlot;
            if (!settled[static_cast<std::size_t>(entry.point)]) {
                if (entry.previousOfPoint != kNone)
                    entries[static_cast<std::size_t>(entry.previousOfPoint)].nextOfPoint = entry.nextOfPoint;
                else
                    heads[static_cast<std::size_t>(entry.point)] = entry.nextOfPoint;
                if (entry.nextOfPoint != kNone)
                    entries[static_cast<std::size_t>(entry.nextOfPoint)].previousOfPoint = entry.previousOfPoint;
            }
            entry.nextInSlot = spare;
            spare = e;
            e = next;
        }
        s.first = kNone;
        freeSlots.push_back(slot);
    }

    // Starts a round in which firstVisit answers true once per point.
    void startVisits() { ++visit; }
    bool firstVisit(int point)
    {
        if (visits[static_cast<std::size_t>(point)] == visit)
            return false;
        visits[static_cast<std::size_t>(point)] = visit;
        return true;
    }

private:
    static constexpr int kNone = -1;

    // Lists run through indices into entries; a free entry is chained through nextInSlot.
    struct Entry {
        R distance;
        int point;
        int slot;
        int nextInSlot;
        int nextOfPoint;
        int previousOfPoint;
    };
    struct Slot {
        int first = kNone;
        R margin = R(0);
        Face* face = nullptr;
        R const* origin = nullptr;
    };

    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    std::vector<Entry> entries;
    int spare = kNone;
    // The first entry of each point's list.
    std::vector<int> heads;
    std::vector<char> settled;
    std::vector<unsigned> visits;
    unsigned visit = 0;
};

} // namespace mk::polyhedron_detail
