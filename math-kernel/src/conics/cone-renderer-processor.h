// Collects the pieces of a cone's base outline that the cone is drawn over: a ConicArcProcessor
// that its owner tells apart by its type.
#pragma once

#include "conics/conic-arc-processor.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ConeRendererProcessor : public ConicArcProcessor {
public:
    using ConicArcProcessor::ConicArcProcessor;
};

} // namespace mk
