// Which points still to be inserted lie near which faces of a hull: a bipartite graph of points,
// numbered in insertion order, and slots, one per face (any record the hull names) with the point
// its distances are measured from. A slot lists its points; a point lists its slots with its
// distance from each face's plane. Both lists are contiguous, so that the walks the insertions
// make run through memory in order. A released slot is reused under a new generation, and a
// point's entries of older generations are skipped; a settled point is skipped on every slot's
// list. A slot also keeps its margin: every pending point off its list lies farther than that
// behind the face.
#pragma once

#include <cstddef>
#include <utility>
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
        points.clear();
        points.resize(static_cast<std::size_t>(count));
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
        return slot;
    }
    R margin(int slot) const { return slots[static_cast<std::size_t>(slot)].margin; }
    R const* origin(int slot) const { return slots[static_cast<std::size_t>(slot)].origin; }
    void setMargin(int slot, R margin) { slots[static_cast<std::size_t>(slot)].margin = margin; }

    void add(int slot, int point, R distance)
    {
        Slot& s = slots[static_cast<std::size_t>(slot)];
        s.points.push_back(point);
        std::vector<Entry>& entries = points[static_cast<std::size_t>(point)];
        // A point that waits long is listed anew on every face that replaces one of its own:
        // entries of released slots go before the list grows, so that it holds about as many
        // entries as the point has faces.
        if (entries.size() == entries.capacity())
            std::erase_if(entries, [this](const Entry& e) {
                return slots[static_cast<std::size_t>(e.slot)].generation != e.generation;
            });
        entries.push_back({slot, s.generation, distance});
    }

    // The point's entries whose slot is still the one it was listed on: f(face, distance).
    template <class F>
    void forEachOfPoint(int point, F&& f) const
    {
        for (const Entry& e : points[static_cast<std::size_t>(point)]) {
            const Slot& s = slots[static_cast<std::size_t>(e.slot)];
            if (s.generation == e.generation)
                f(s.face, e.distance);
        }
    }

    // The slot's pending points: f(point). f may add entries to other slots.
    template <class F>
    void forEachOfSlot(int slot, F&& f)
    {
        const std::size_t n = slots[static_cast<std::size_t>(slot)].points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int point = slots[static_cast<std::size_t>(slot)].points[i];
            if (!settled[static_cast<std::size_t>(point)])
                f(point);
        }
    }

    // The point is inserted and leaves every list.
    void settle(int point)
    {
        settled[static_cast<std::size_t>(point)] = 1;
        std::vector<Entry>().swap(points[static_cast<std::size_t>(point)]);
    }

    // The face is gone; the slot's list keeps its memory for the next face.
    void release(int slot)
    {
        Slot& s = slots[static_cast<std::size_t>(slot)];
        s.points.clear();
        ++s.generation;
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
    struct Entry {
        int slot;
        unsigned generation;
        R distance;
    };
    struct Slot {
        std::vector<int> points;
        unsigned generation = 0;
        R margin = R(0);
        Face* face = nullptr;
        R const* origin = nullptr;
    };

    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    std::vector<std::vector<Entry>> points;
    std::vector<char> settled;
    std::vector<unsigned> visits;
    unsigned visit = 0;
};

} // namespace mk::polyhedron_detail
