// The font dialog, engine class font_dialog: the platform's font chooser, run on a font record
// whose family buffer belongs to the caller. Panes and dialogs without an engine object of their
// own call getFont directly.
#ifndef KX3DE_INTERFACE_QT_FONT_DIALOG_H
#define KX3DE_INTERFACE_QT_FONT_DIALOG_H

#include "de/de-records.h"

class QWidget;

namespace deqt {

class FontDialog {
public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    // 1 after OK, with the chosen family (cut to the buffer, always terminated), size and style
    // written into the record; 0 for a cancelled dialog, which leaves the record as it was, or
    // for no record.
    static int getFont(DEFontDialogData* data, QWidget* parent);
};

} // namespace deqt

#endif
