// The widget a dialog of the engine belongs to, found from the window object that asked for it.
#ifndef KX3DE_INTERFACE_QT_DIALOG_PARENT_H
#define KX3DE_INTERFACE_QT_DIALOG_PARENT_H

class QWidget;

namespace deqt {

// The top-level widget of the engine window passed as a dialog's creation data (null when that
// window has no widget). False, reported as a broken precondition of the asking dialog's source
// file, when there is no window or it does not answer for its children.
bool dialogParent(void* creationData, QWidget** parent, const char* sourceFile);

} // namespace deqt

#endif
