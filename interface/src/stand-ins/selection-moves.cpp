/*
 * Refuses each move: begin and step answer false, the end answers true, and none of the three
 * reads or changes its arguments.
 */
#include "stand-ins/selection-moves.h"

namespace ui {

bool beginMoveSelection(sDEObjectSet*, sDEObject*, SelectionMoveManipulatorData*, DEProcessManipulatorInput*, bool,
                        bool)
{
    return false;
}

bool moveSelection(sDEObjectSet*, SelectionMoveManipulatorData*, DEProcessManipulatorInput*)
{
    return false;
}

bool endMoveSelection(SelectionMoveManipulatorData*, DEProcessManipulatorInput*)
{
    return true;
}

} // namespace ui
