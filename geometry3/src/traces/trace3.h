// The record of a trace (trace3): a ring of snapshots of one recorded kind. Each snapshot owns
// private copies of the recorded object's kernel handles; which words a slot uses depends on the
// kind (a subline's ends in vertices, a region's type in subplaneType), and a slot whose handle is
// null is empty. Slots iStack .. count - 1 then 0 .. iStack - 1 are in age order, oldest first.
#ifndef KX3DE_GEOMETRY3_TRACE3_H
#define KX3DE_GEOMETRY3_TRACE3_H

#include "kinds/recording.h"

namespace g3::trace {

using kind::Snapshot;
using kind::VertexArray;

struct Rep {
    int objectClassID;
    int iStack;
    int count;
    int sizeStack;
    Snapshot* stack;
    int subtype;
    bool noHidden;
    // Snapshots were read from a document and nothing was pushed since.
    bool read;
};

} // namespace g3::trace

#endif
