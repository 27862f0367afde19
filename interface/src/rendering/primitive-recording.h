// One object's primitive stream, copied as the graphic device reads it, so that a later stream
// can be compared with it and the same records handed to the device again. A record's arrays are
// valid only during the kernel's call: the recording keeps the numbers the device would read of
// them, which depend on the open primitive (a conic arc's completing vertex carries the whole
// arc).
#ifndef KX3DE_INTERFACE_PRIMITIVE_RECORDING_H
#define KX3DE_INTERFACE_PRIMITIVE_RECORDING_H

#include "de/de.h"

#include <vector>

namespace de {

// Vertices per primitive of a kind and their dimension (0 point, 1 curve, 2 surface).
struct PrimitiveShape {
    int vertexSlots;
    int dimension;
};

// Kinds 0 to 13 as the stream defines them; any other kind is one vertex of dimension 0.
PrimitiveShape shapeOf(int kind);

class PrimitiveRecording {
public:
    // Empties the recording for a stream that continues where the device stands: its open
    // primitive (0 for none), slots, dimension and vertices received.
    void start(int openKind, int slotCount, int openDimension, int vertexCount);
    void append(const MKGraphicDeviceData& record);

    bool empty() const { return records.empty(); }
    // Whether the stream opens a primitive before anything else, so that what it draws does not
    // depend on what was streamed before it.
    bool startsWithBegin() const { return !records.empty() && records.front().kind == 1; }

    // Hands each record, rebuilt over the kept numbers, to receive, in the order they came.
    template <class Receive>
    void replay(Receive&& receive) const
    {
        for (const Record& r : records)
            receive(MKGraphicDeviceData{r.kind, r.type, r.data, r.point < 0 ? nullptr : numbers.data() + r.point,
                                        r.texture < 0 ? nullptr : numbers.data() + r.texture});
    }

    void swap(PrimitiveRecording& other) noexcept;
    friend bool operator==(const PrimitiveRecording& a, const PrimitiveRecording& b);

private:
    struct Record {
        int kind, type, data;
        // Where the record's point and texture numbers start in numbers; -1 for a null array.
        long point, texture;
        friend bool operator==(const Record&, const Record&) = default;
    };

    long keep(const double* values, std::size_t count);

    std::vector<Record> records;
    std::vector<double> numbers;
    // The open primitive as the device counts it, to know what a vertex carries.
    int kind = 0;
    int vertexSlots = 0;
    int dimension = 0;
    int vertexCount = 0;
};

} // namespace de

#endif
