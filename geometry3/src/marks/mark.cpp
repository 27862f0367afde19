/*
 * Turns drawing calls into records for the device's sink, kind 1 to begin, 3 for a vertex, 2 to
 * end; they point at locals, valid only during the call, and are dropped without a sink.
 */
#include "marks/mark.h"

namespace g3::mark {

namespace {

void send(const MKGraphicDevice& device, const MKGraphicDeviceData& record)
{
    if (device.process)
        device.process(device.context, &record);
}

} // namespace

void begin(const MKGraphicDevice& device, int type)
{
    send(device, {1, type, 0, nullptr, nullptr});
}

void vertex(const MKGraphicDevice& device, const double* xyz, double parameter, int type)
{
    const double point[4] = {xyz[0], xyz[1], xyz[2], 1.0};
    send(device, {3, type, 0, point, &parameter});
}

void end(const MKGraphicDevice& device)
{
    send(device, {2, 0, 0, nullptr, nullptr});
}

} // namespace g3::mark
