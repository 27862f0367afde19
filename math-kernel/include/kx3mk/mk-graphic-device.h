/* Drawing and picking records. The kernel draws nothing itself: a drawing operation hands a
   stream of primitive records to the caller's device, and a pick operation measures its object
   against the caller's ray. */
#ifndef KX3MK_MK_GRAPHIC_DEVICE_H
#define KX3MK_MK_GRAPHIC_DEVICE_H

#include "mk-base.h"

/* One record of the stream. A primitive is a begin record (kind 1), any number of vertex
   records (kind 3) and an end record (kind 2); primitives never nest. The emitter may reuse one
   record for the whole stream, so a receiver reads only the fields of the record's kind: type
   and data in a begin record, type (the vertex mark), point and texture in a vertex record. A
   space conic's arc is a primitive of type 10 holding one record of kind 3 for all its pieces:
   its type is their number n, point holds 9n numbers (each piece's start, control and end point,
   x, y, z each) and texture 2n (the length along the arc before and after each piece). The
   record and its arrays are valid only during the call. */
typedef struct MKGraphicDeviceData {
    int kind;
    int type;
    int data;
    const double* point;   /* x, y, z, w; a plane line passes x, y, w */
    const double* texture;
} MKGraphicDeviceData;

/* The caller's drawing sink. flags selects the groups to emit: 1 points, 2 curves and edges,
   4 surfaces and faces. The kernel reads only flags, process and context. */
typedef struct MKGraphicDevice {
    int viewportWidth;
    int viewportHeight;
    double sizeA;
    double sizeB;
    int flags;
    void (*process)(void* context, const MKGraphicDeviceData* record);
    void* context;
} MKGraphicDevice;

/* The caller's pick ray: origin + s·direction, direction of unit length. Each pick operation
   reads and writes distance and depth in its own way. */
typedef struct sMKPickingRay {
    const double* origin;
    const double* direction;
    double distance;
    double depth;
} sMKPickingRay;

#endif
