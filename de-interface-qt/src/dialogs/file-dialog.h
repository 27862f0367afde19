// The file dialog, engine class file_dialog: asks the user for a document to open or for a name
// to save or export under, with the platform's standard dialogs. It chooses where they start, the
// filters, captions and the default extension, adds the extension to the chosen name and asks
// before an existing file is overwritten. While it runs, the whole application counts as under
// a modal dialog, between the platform dialogs too.
#ifndef KX3DE_INTERFACE_QT_FILE_DIALOG_H
#define KX3DE_INTERFACE_QT_FILE_DIALOG_H

#include "de/de-records.h"

#include <QString>

class QWidget;

namespace deqt {

class FileDialog {
public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    FileDialog(sDEObject* object, QWidget* parent);
    virtual ~FileDialog() = default;

    int process(int messageId, void* data);

    // Splits a proposed name into the folder to start in and the name, as the dialog starts.
    QString startingPath(const wchar_t* proposed) const;

private:
    int runModalDialog(const DEFileDialogData* data);
    QString askSaveName(QString name, const DEFileDialogData* data, QString* chosenFilter);
    bool confirmOverwrite(const QString& path);
    QString text(const wchar_t* key) const;

    sDEObject* mObject;
    QWidget* mParent;
};

} // namespace deqt

#endif
