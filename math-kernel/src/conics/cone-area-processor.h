// Collects the pieces of a cone's base outline that the cone's area is summed over: a
// ConicArcProcessor that its owner tells apart by its type.
#pragma once

#include "conics/conic-arc-processor.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ConeAreaProcessor : public ConicArcProcessor {
public:
    using ConicArcProcessor::ConicArcProcessor;
};

} // namespace mk
