// The interface of the in-place editors: a widget attached to one text handle, whose text the
// text operations read while it is shown and commit when the edit ends. The data members are
// what the text operations read and write; an editor is deleted through this interface, which
// deletes its widget.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_TK_EDITOR_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_TK_EDITOR_H

#include "de/de.h"

#include <QString>

class QColor;
class QFont;
class QWidget;

namespace deqt {

class TKEditor {
public:
    virtual ~TKEditor() = default;
    virtual void tkSetBackground(const QColor& color) = 0;
    virtual void tkSetFont(const QFont& font, double zoom) = 0;
    virtual void tkSetText(const QString& text, int cursor) = 0;
    virtual QString tkGetText() = 0;
    virtual int tkInsertText(const QString& text) = 0;
    virtual QWidget* widget() = 0;
    // 1 when the position was written.
    virtual int tkGetCursorPosition(int* position) = 0;
    // Nonzero when there is a selection.
    virtual int tkGetSelection(int* start, int* end) = 0;
    virtual bool tkHasTextChanged() = 0;

    // The number of kxid anchors numbered so far in the editor's text.
    int anchorCounter = 0;
    // What is edited: -1 the whole text, -2 a label's own text, -3 the expression palette's line,
    // else the kxid of one element.
    int editAnchorId = -1;
    sDEObject* applicationObject = nullptr;
    sDEObject* documentObject = nullptr;
    sDEObject* viewObject = nullptr;
    sDEObject* textOwner = nullptr;
    sTKHandle* textHandle = nullptr;
};

} // namespace deqt

#endif
