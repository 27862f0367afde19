/*
 * Answers false to view moves and layout copies or pastes, leaving the document, pages and
 * clipboard untouched.
 */
#include "clipboard/clipboard-copies.h"

namespace ui {

bool moveViewInPage(sDEObject*, sDEObject*, sDEObject*, double, double, bool)
{
    return false;
}

bool copyLayoutObjectsToClipboard(sDEObject*, sDEObjectSet*, sDEObject*)
{
    return false;
}

bool pasteLayoutFromClipboard(sDEObject*, sDEObject*, sDEObject*, double, double)
{
    return false;
}

} // namespace ui
