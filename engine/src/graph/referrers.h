// The objects whose attributes hold one object, oldest referrer first, each with the slots it
// holds by link kind. A recomputation walks them for every change of the object, so they are kept
// in one block rather than a node each. A referral that ends is only cleared: the block closes up
// once most of it is cleared, so that the referrers of an object that many relations read can go
// one after the other without moving the rest each time.
#ifndef KX3DE_REFERRERS_H
#define KX3DE_REFERRERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct sDEObject;

namespace de {

// How many slots of one object's attributes hold another object, by the link of the attribute.
struct Referral {
    sDEObject* from;
    int unlinked = 0;
    int inputs = 0;
    int outputs = 0;

    bool empty() const { return unlinked == 0 && inputs == 0 && outputs == 0; }
};

class Referrers {
    struct Entry {
        // The referrer's serial number, which orders the block; it stays with a cleared entry.
        std::uint64_t serial;
        Referral referral;
    };

public:
    // Walks the referrals that hold a slot, in the order of their referrers' creation.
    class const_iterator {
    public:
        const Referral& operator*() const { return at_->referral; }
        const Referral* operator->() const { return &at_->referral; }
        const_iterator& operator++()
        {
            ++at_;
            skipCleared();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class Referrers;
        const_iterator(const Entry* at, const Entry* end)
            : at_(at), end_(end)
        {
            skipCleared();
        }
        void skipCleared()
        {
            while (at_ != end_ && at_->referral.empty())
                ++at_;
        }

        const Entry* at_;
        const Entry* end_;
    };

    const_iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
    const_iterator end() const { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }

    // Adds delta to the slots of one kind that the referrer holds; a referral left without a
    // slot goes.
    void count(sDEObject* from, std::uint64_t serial, int Referral::*slots, int delta);
    void clear();

private:
    std::vector<Entry> entries_;
    std::size_t cleared_ = 0;
};

} // namespace de

#endif
