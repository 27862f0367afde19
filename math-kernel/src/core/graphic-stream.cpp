/*
 * Turns drawing calls into records: each call refills the one shared record, and send passes its
 * address to the device's callback, if there is one.
 */
#include "core/graphic-stream.h"

namespace mk {

GraphicStream::GraphicStream(MKGraphicDevice const* device)
    : device(device)
{
}

bool GraphicStream::wants(int group) const
{
    return device && device->process && (device->flags & group) != 0;
}

void GraphicStream::begin(int type, int data)
{
    record.kind = kBegin;
    record.type = type;
    record.data = data;
    send();
}

void GraphicStream::vertex(double const* point, double const* texture, int mark)
{
    record.kind = kVertex;
    record.type = mark;
    record.data = 0;
    record.point = point;
    record.texture = texture;
    send();
}

void GraphicStream::items(int count, double const* points, double const* texture)
{
    // Same kind as a single vertex, but type holds the count, not a mark; only the preceding begin
    // tells them apart.
    record.kind = kVertex;
    record.type = count;
    record.data = 0;
    record.point = points;
    record.texture = texture;
    send();
}

void GraphicStream::end()
{
    // The other fields keep the previous record's values, pointers included.
    record.kind = kEnd;
    send();
}

void GraphicStream::send()
{
    if (device && device->process)
        device->process(device->context, &record);
}

} // namespace mk
