// Keeps the first three intervals a walk offers and counts them all, so that its owner learns
// both the ends of a short subset and whether it had more pieces than that.
#pragma once

#include "curves/segment-processor.h"
#include "conics/quadratic-systems.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ClipAxisSegmentProcessor : public SegmentProcessor {
public:
    struct Slot {
        int edge;
        R t0;
        R t1;
    };

    void operator()(int, double const* t0, double const* t1, int edge) override
    {
        if (count < 3)
            slots[count] = {edge, *t0, *t1};
        ++count;
    }

    int count = 0;
    Slot slots[3]{};
};

} // namespace mk
