// The message box, engine class message_box_dialog: one modal question or report, made for one
// run_modal_dialog and gone with its object. The record's kind chooses an information, question,
// warning or critical box, the about box, an HTML box, or the question asked before a modified
// document is closed; the button the user ends it with comes back as its bit (1 OK, 2 Yes, 4 No,
// 8 Cancel).
#ifndef KX3DE_INTERFACE_QT_MESSAGE_BOX_DIALOG_H
#define KX3DE_INTERFACE_QT_MESSAGE_BOX_DIALOG_H

#include "de/de-records.h"

class QWidget;

namespace deqt {

class MessageBoxDialog {
public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    // Asks whether the named document's changes are saved before it closes: 2 save, 4 don't save,
    // 8 cancel. The texts are the application's strings, found from object.
    static int DarwinConfirmSaveDialog(const wchar_t* documentName, sDEObject* object, QWidget* parent);

    MessageBoxDialog(sDEObject* object, QWidget* parent);
    virtual ~MessageBoxDialog() = default;

    int process(int messageId, void* data);

private:
    int runModalDialog(DEMessageBoxData* data);

    sDEObject* mObject;
    QWidget* mParent;
};

} // namespace deqt

#endif
