/*
 * Counts slots per referrer in a block sorted by serial, removing emptied entries in batches.
 */
#include "graph/referrers.h"

#include <algorithm>

namespace de {

void Referrers::count(sDEObject* from, std::uint64_t serial, int Referral::*slots, int delta)
{
    // Referrers are mostly made after what they hold, so the new one usually goes last.
    auto at = !entries_.empty() && entries_.back().serial < serial
        ? entries_.end()
        : std::lower_bound(entries_.begin(), entries_.end(), serial,
                           [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    // A cleared entry with this serial is used again, so it first leaves the cleared count.
    if (at == entries_.end() || at->serial != serial)
        at = entries_.insert(at, Entry{serial, Referral{from}});
    else if (at->referral.empty())
        --cleared_;
    at->referral.*slots += delta;
    if (!at->referral.empty())
        return;
    // With 4 entries, the second cleared one stays (4 > 4 fails) and the third closes the block (6
    // > 4).
    if (++cleared_ * 2 > entries_.size()) {
        std::erase_if(entries_, [](const Entry& e) { return e.referral.empty(); });
        cleared_ = 0;
    }
}

void Referrers::clear()
{
    entries_.clear();
    cleared_ = 0;
}

} // namespace de
