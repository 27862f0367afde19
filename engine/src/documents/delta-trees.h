// Delta trees between two undo serialisations of one object (a document). A delta applied with
// DEParseObjectElements to the object in the older state gives the newer one. It is a tree of
// the same shape as a serialisation, holding only what differs: the element of an object that
// changed or holds a member that changed carries its id, and then, in this order,
//   - for each member to remove (last first), the member's element with its id and an
//     object_removed element;
//   - all its value elements, when any differ (a class reads its values whole), then, for each
//     value element that the other state holds and it lacks, that element without text holding an
//     object_removed element, which takes the value back;
//   - object_state, when the state differs;
//   - object_attributes with every attribute of either state, when any differs (an attribute
//     that is gone is written empty);
//   - the whole element of each member to create, in member order;
//   - object_order with the ids of the members in the newer order, when it differs from the order
//     that removing and creating leave;
//   - the elements of members that changed.
// Members are matched by class and id, ordinal tokens included, so ids survive; they are matched
// by hash, so that a delta takes time in proportion to the trees it compares.
#ifndef KX3DE_DELTA_TREES_H
#define KX3DE_DELTA_TREES_H

#include "engine.h"

namespace de {

struct DeltaTrees {
    // Below 0 when the trees are no serialisations of one object, 0 when they do not differ,
    // above 0 with both trees.
    int answer;
    sDETreeRep* forward;
    sDETreeRep* back;
};

DeltaTrees buildDeltaTrees(const Engine& engine, const sDETreeRep* older, const sDETreeRep* newer);

} // namespace de

#endif
