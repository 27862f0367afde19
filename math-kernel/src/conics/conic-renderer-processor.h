// Collects the pieces of a space conic's arc that its drawing sends as one primitive: a
// ConicArcProcessor that its owner tells apart by its type.
#pragma once

#include "conics/conic-arc-processor.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ConicRendererProcessor : public ConicArcProcessor {
public:
    using ConicArcProcessor::ConicArcProcessor;
};

} // namespace mk
