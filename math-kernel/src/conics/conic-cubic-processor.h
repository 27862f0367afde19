// Sends the control polygon of every piece it is handed to a graphic device, inside the one
// primitive of an arc. Its owner opens the primitive and closes it; a primitive left open, when
// the driver was left by an exception, is closed when the processor goes, so the device never
// sees a begin record without its end.
#pragma once

#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "conics/quadratic-systems.h"
#include "curves/bezier-cubic-curve-processor.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ConicCubicProcessor : public BezierCubicCurveProcessor {
public:
    explicit ConicCubicProcessor(MKGraphicDevice const* device)
        : device(device), stream(device)
    {
    }
    ConicCubicProcessor(const ConicCubicProcessor&) = delete;
    ConicCubicProcessor& operator=(const ConicCubicProcessor&) = delete;
    ~ConicCubicProcessor() override
    {
        if (open)
            end();
    }

    void begin()
    {
        stream.begin(kBezierCubicPrimitives);
        open = true;
    }

    void end()
    {
        stream.end();
        open = false;
    }

    // Four control points of four numbers each; the edge is not needed.
    void operator()(double const* points, int) override
    {
        static constexpr double kNoTexture[2] = {0.0, 0.0};
        for (int k = 0; k < 4; ++k)
            stream.vertex(points + 4 * k, kNoTexture, kControlPointMark);
    }

    MKGraphicDevice const* device;
    bool open = false;

private:
    GraphicStream stream;
};

} // namespace mk
