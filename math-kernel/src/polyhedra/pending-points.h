// The points still to be inserted into a hull, numbered in insertion order, each on the list of
// one face it sees (a slot: any record the hull names), or known to lie inside, or in doubt. One
// face per point is enough: the faces a point sees are found from that one by a walk over their
// neighbours, and when the face goes, its points look for another among the faces that replace
// it. Slots and lists run through arrays, as a hull makes and drops faces by the hundred thousand.
#pragma once

#include <cstddef>
#include <vector>

namespace mk::polyhedron_detail {

template <class Face, class R>
class PendingPoints {
public:
    enum class State : char {
        // On the list of a face it sees.
        kOnFace,
        // Behind every face by more than any rounding: nothing will bring it out again.
        kInside,
        // Near some face's plane but seeing none: its faces are to be found by visiting all.
        kInDoubt,
        // Inserted, or not pending at all.
        kSettled,
    };

    // The points numbered in insertion order: the i-th has the coordinates xyz[3 order[i] + 0..2].
    void assign(const std::vector<int>& order, R const* xyz)
    {
        coordinates.resize(3 * order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                coordinates[3 * i + k] = xyz[3 * static_cast<std::size_t>(order[i]) + k];
    }
    R const* point(int point) const { return coordinates.data() + 3 * static_cast<std::size_t>(point); }

    // Empty, with the points from first to count − 1 pending and in doubt.
    void reset(int count, int first)
    {
        slots.clear();
        freeSlots.clear();
        const auto n = static_cast<std::size_t>(count);
        slotOf.assign(n, kNone);
        nextOnSlot.assign(n, kNone);
        states.assign(n, State::kInDoubt);
        for (int i = 0; i < first && i < count; ++i)
            states[static_cast<std::size_t>(i)] = State::kSettled;
        round = 0;
    }
    void clear() { reset(0, 0); }

    int newSlot(Face* face)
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
        s.first = kNone;
        s.round = 0;
        return slot;
    }
    Face* face(int slot) const { return slots[static_cast<std::size_t>(slot)].face; }

    State state(int point) const { return states[static_cast<std::size_t>(point)]; }
    // The slot of a point on a face, else -1.
    int slot(int point) const
    {
        return states[static_cast<std::size_t>(point)] == State::kOnFace ? slotOf[static_cast<std::size_t>(point)] : kNone;
    }

    void put(int point, int slot)
    {
        const auto p = static_cast<std::size_t>(point);
        int& first = slots[static_cast<std::size_t>(slot)].first;
        states[p] = State::kOnFace;
        slotOf[p] = slot;
        nextOnSlot[p] = first;
        first = point;
    }
    void set(int point, State state) { states[static_cast<std::size_t>(point)] = state; }

    // The slot is gone: f(point) for each of its points still on it, which f must put elsewhere
    // or give another state. The points of a list lie anywhere in the array: the coordinates of
    // the one after next are asked for while f works on this one.
    template <class F>
    void release(int slot, F&& f)
    {
        Slot& s = slots[static_cast<std::size_t>(slot)];
        if (s.first != kNone) {
            __builtin_prefetch(point(s.first));
            if (const int second = nextOnSlot[static_cast<std::size_t>(s.first)]; second != kNone)
                __builtin_prefetch(point(second));
        }
        for (int point = s.first; point != kNone;) {
            const auto p = static_cast<std::size_t>(point);
            const int next = nextOnSlot[p];
            if (next != kNone)
                if (const int after = nextOnSlot[static_cast<std::size_t>(next)]; after != kNone)
                    __builtin_prefetch(this->point(after));
            if (states[p] == State::kOnFace && slotOf[p] == slot)
                f(point);
            point = next;
        }
        s.first = kNone;
        s.face = nullptr;
        freeSlots.push_back(slot);
    }

    // Starts a round in which firstVisit answers true once per slot.
    void startVisits() { ++round; }
    bool firstVisit(int slot)
    {
        unsigned& r = slots[static_cast<std::size_t>(slot)].round;
        if (r == round)
            return false;
        r = round;
        return true;
    }

private:
    static constexpr int kNone = -1;

    struct Slot {
        Face* face = nullptr;
        // The first of its points, chained through nextOnSlot.
        int first = kNone;
        unsigned round = 0;
    };

    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    std::vector<int> slotOf;
    std::vector<int> nextOnSlot;
    std::vector<State> states;
    std::vector<R> coordinates;
    unsigned round = 0;
};

} // namespace mk::polyhedron_detail
