// Collects the pieces of a cylinder's base outline that the cylinder is drawn over: a
// ConicArcProcessor that its owner tells apart by its type.
#pragma once

#include "conics/conic-arc-processor.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::CylinderRendererProcessor : public ConicArcProcessor {
public:
    using ConicArcProcessor::ConicArcProcessor;
};

} // namespace mk
