// The replay of the construction stands in until it is built: replay never starts, so every
// object is drawn.
#include "document/document.h"

#include "ids/ids.h"

namespace ui {

void Document::replayConstruction_reset()
{
    if (mReplayConstructionData.objTable)
        for (sDEObject* object : *mReplayConstructionData.objTable)
            DESetReplayID(object, 0);
    mReplayConstructionData.objTable.reset();
    mReplayConstructionData.size = 0;
    mReplayConstructionData.index = 0;
}

// get_document_replay_construction_info, replay_construction_enter,
// replay_construction_process_action, replay_construction_quit,
// replay_construction_rendering_object_filter, replay_construction_truncate_from_index.
int Document::replayMessage(int messageId, void*)
{
    return messageId == id::replay_construction_rendering_object_filter ? 1 : 0;
}

} // namespace ui
