/*
 * Copies a primitive stream record by record, counting vertices as the device does to know how
 * many numbers each one carries. start sets where the counting begins; append advances it and
 * stores the numbers through keep. Replay and comparison then work on the stored copy alone.
 */
#include "rendering/primitive-recording.h"

#include <algorithm>
#include <cstring>

namespace de {

namespace {

// Indexed by kind, so the order of the entries is fixed; isConicArc relies on 10 to 12 being the
// arcs.
constexpr PrimitiveShape kShapes[14] = {{1, 0}, {1, 0}, {2, 1}, {3, 2},  {3, 1}, {4, 2}, {4, 1},
                                        {9, 2}, {10, 2}, {2, 2}, {1, 1}, {2, 2}, {3, 2}, {2, 1}};

bool isConicArc(int kind)
{
    return kind >= 10 && kind <= 12;
}

} // namespace

PrimitiveShape shapeOf(int kind)
{
    return kind >= 0 && kind < 14 ? kShapes[kind] : PrimitiveShape{1, 0};
}

void PrimitiveRecording::start(int openKind, int slotCount, int openDimension, int count)
{
    records.clear();
    numbers.clear();
    kind = openKind;
    vertexSlots = slotCount;
    dimension = openDimension;
    vertexCount = count;
}

// Returns an offset, not a pointer, because numbers may move its storage as it grows.
long PrimitiveRecording::keep(const double* values, std::size_t count)
{
    if (!values)
        return -1;
    const auto at = static_cast<long>(numbers.size());
    numbers.insert(numbers.end(), values, values + count);
    return at;
}

void PrimitiveRecording::append(const MKGraphicDeviceData& record)
{
    Record kept{record.kind, record.type, record.data, -1, -1};
    switch (record.kind) {
    case 1: {
        kind = record.type;
        const PrimitiveShape shape = shapeOf(kind);
        vertexSlots = shape.vertexSlots;
        dimension = shape.dimension;
        vertexCount = 0;
        break;
    }
    case 2:
        kind = 0;
        break;
    case 3: {
        // Without slots no primitive has been opened: the vertex is kept with null arrays, and the
        // modulo below never divides by zero.
        if (vertexSlots < 1)
            break;
        // With three slots the counts 0, 1, 2 make the third vertex the completing one; if its
        // type is 4, it carries 36 point numbers and 8 texture coordinates.
        const bool completes = vertexCount % vertexSlots + 1 == vertexSlots;
        ++vertexCount;
        std::size_t pointCount = 4;
        auto textureCount = static_cast<std::size_t>(dimension);
        // The vertex that completes an arc carries all its pieces: nine numbers and two texture
        // coordinates each.
        if (completes && isConicArc(kind) && record.type >= 1) {
            const auto pieces = static_cast<std::size_t>(record.type);
            pointCount = std::max(pointCount, 9 * pieces);
            textureCount = std::max(textureCount, 2 * pieces);
        }
        kept.point = keep(record.point, pointCount);
        kept.texture = keep(record.texture, textureCount);
        break;
    }
    default:
        break;
    }
    records.push_back(kept);
}

void PrimitiveRecording::swap(PrimitiveRecording& other) noexcept
{
    records.swap(other.records);
    numbers.swap(other.numbers);
    std::swap(kind, other.kind);
    std::swap(vertexSlots, other.vertexSlots);
    std::swap(dimension, other.dimension);
    std::swap(vertexCount, other.vertexCount);
}

// The counting state is not compared, so equality says nothing about the device state in which
// each stream started.
bool operator==(const PrimitiveRecording& a, const PrimitiveRecording& b)
{
    // Bit for bit: the same bits draw the same picture, not-a-numbers included.
    return a.records == b.records && a.numbers.size() == b.numbers.size()
           && (a.numbers.empty() || std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * sizeof(double)) == 0);
}

} // namespace de
