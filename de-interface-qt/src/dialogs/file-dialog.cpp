/*
 * Runs the platform's open, save and export dialogs for an engine object and writes the chosen
 * path to the caller's streams. Each object has a FileDialog peer in its rep, which answers
 * run_modal_dialog itself and passes other messages to the window class's procedure, stored at
 * registration. A run works out a starting path, shows one open dialog or repeats the save dialog
 * until a name is accepted or given up, and writes the result last. A stand-by window stays up
 * throughout.
 */
#include "dialogs/file-dialog.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

#include <string>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

struct FileDialogRep {
    FileDialog* dialog;
};

enum Mode { openMode = 1, exportMode = 3 };

constexpr const wchar_t* kRecentDirectoryKey = L"app_settings/recent_directory";
constexpr const char* kDocumentExtension = ".kx3";
enum MessageBox { yesButton = 2, noButton = 4, warningKind = 2 };

void write(sDEOutStream* stream, const QString& text)
{
    std::wstring wide;
    setTo(wide, text);
    stream->putString(stream->data, wide.c_str(), int(wide.size()));
}

// Makes the whole application modal while the dialogs run, also between two of them: an
// invisible window of its own that counts as the modal one. A question asked meanwhile belongs
// to it and is centred on it, so it stands at the centre of the window the dialogs are for.
class ModalStandBy {
public:
    // The window is 1 by 1 and fully transparent, and is shown without being activated; with no
    // window to stand over it goes to (-10, -10).
    explicit ModalStandBy(const QWidget* over)
        : mWidget(new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint))
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        mWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        mWidget->setWindowModality(Qt::ApplicationModal);
        mWidget->setWindowOpacity(0.0);
        const QPoint centre = over ? over->frameGeometry().center() : QPoint(-10, -10);
        mWidget->setGeometry(centre.x(), centre.y(), 1, 1);
        mWidget->show();
    }

    ~ModalStandBy()
    {
        mWidget->hide();
        // Qt stacks override cursors, so the one pushed by the constructor has to be popped
        // exactly once.
        QApplication::restoreOverrideCursor();
        delete mWidget;
    }

    ModalStandBy(const ModalStandBy&) = delete;
    ModalStandBy& operator=(const ModalStandBy&) = delete;

private:
    QWidget* mWidget;
};

} // namespace

bool registerFileDialogClass()
{
    return FileDialog::registerDEClass();
}

bool FileDialog::registerDEClass()
{
    // Has to be set before an object exists, since process hands it the messages it does not
    // answer itself.
    baseProc = DEGetClassMessageProc(id::window);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::file_dialog, id::window, sizeof(FileDialogRep), deClassProc) > 0;
}

int FileDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<FileDialogRep*>(DEGetRep(object, id::file_dialog));
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (messageId == de::id::create_rep) {
        QWidget* parent = nullptr;
        if (!dialogParent(data, &parent, DQ_SOURCE))
            return -1;
        rep->dialog = new FileDialog(object, parent);
        // The dialog has no widget of its own for the window class to show or move.
        data = nullptr;
    }
    FileDialog* dialog = rep->dialog;
    if (DQ_FAILS(dialog != nullptr, "fileDlg != 0"))
        return -1;
    const int status = dialog->process(messageId, data);
    // The peer is deleted only after it has passed destroy_rep on, since process still reads its
    // mObject.
    if (messageId == de::id::destroy_rep) {
        rep->dialog = nullptr;
        delete dialog;
    }
    return status;
}

FileDialog::FileDialog(sDEObject* object, QWidget* parent)
    : mObject(object)
    , mParent(parent)
{
}

int FileDialog::process(int messageId, void* data)
{
    if (messageId == id::run_modal_dialog)
        return runModalDialog(static_cast<const DEFileDialogData*>(data));
    return baseProc(mObject, messageId, data);
}

QString FileDialog::text(const wchar_t* key) const
{
    return localizedString(mObject, key);
}

// A proposal of /a/b/doc.kx3 starts in /a/b, if that exists, with doc.kx3; a bare doc.kx3 starts
// in the recent directory from the top owner's settings. No proposal gives the folder with a
// trailing slash and no name.
QString FileDialog::startingPath(const wchar_t* proposed) const
{
    QString name;
    if (proposed)
        setTo(name, proposed);
    QString folder;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        folder = name.left(slash);
        name = name.mid(slash + 1);
    } else {
        DESettingsStringData recent{kRecentDirectoryKey, nullptr};
        sDEObject* top = DEGetTopOwner(mObject);
        if (top && DEProcessMessage(top, id::get_settings_string_value, &recent) == 1 && recent.value)
            setTo(folder, recent.value);
    }
    // QDir takes an empty path for the current directory, which exists, so emptiness is tested
    // separately to reach the home directory.
    if (!QDir(folder).exists() || folder.isEmpty())
        folder = QDir::homePath();
    if (QDir(folder).exists())
        name = folder + QLatin1Char('/') + name;
    return name;
}

bool FileDialog::confirmOverwrite(const QString& path)
{
    QString question = text(L"file_dialog_overwrite_string");
    question.replace(QLatin1String("${0}"), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    std::wstring wide;
    setTo(wide, question);
    DEMessageBoxData box{0, yesButton | noButton, warningKind, 0, wide.c_str()};
    const int status = DEProcessMessage(DEGetOwner(mObject), id::run_message_box_dialog, &box);
    // The Yes bit is accepted as the message's return value or in the record; any other outcome
    // refuses the overwrite.
    return status == yesButton || box.result == yesButton;
}

// Returns the name to write to, or an empty string when the user cancels. chosenFilter also
// carries the last filter into the next round, so the dialog reopens with it selected.
QString FileDialog::askSaveName(QString name, const DEFileDialogData* data, QString* chosenFilter)
{
    QString extension = QLatin1String(kDocumentExtension);
    QString filter;
    QString caption;
    if (data->mode == exportMode) {
        QStringList filters;
        if (data->allowHtml)
            filters << text(L"file_dialog_html_filter_string");
        if (data->allowPng)
            filters << text(L"file_dialog_png_low_filter_string") << text(L"file_dialog_png_high_filter_string");
        filter = filters.join(QLatin1String(";;"));
        caption = text(L"file_dialog_export_string");
    } else {
        filter = text(L"file_dialog_filter_string");
        caption = text(L"file_dialog_saveas_string");
    }
    if (filter.isEmpty())
        filter = QStringLiteral("*.*");
    for (;;) {
        // The extension comes off before the dialog shows, so that a change of filter does not
        // stack two: doc.kx3 goes in as doc and can come back as doc.html.
        if (name.endsWith(extension))
            name.chop(extension.size());
        // The overwrite question is asked below, once, in the application's own words.
        name = QFileDialog::getSaveFileName(mParent, caption, name, filter, chosenFilter,
                                            QFileDialog::DontConfirmOverwrite);
        // Takes the extension from the filter's last pattern: in HTML (*.html) the star is at 6
        // and the bracket at 12, so 5 characters from 7 give .html. A filter without a closing
        // bracket, such as the fallback *.*, keeps the former extension.
        const qsizetype star = chosenFilter->lastIndexOf(QLatin1String("*."));
        const qsizetype close = star >= 0 ? chosenFilter->indexOf(QLatin1Char(')'), star) : -1;
        if (star >= 0 && close > star)
            extension = chosenFilter->mid(star + 1, close - star - 1);
        if (!name.isEmpty() && !name.endsWith(extension))
            name += extension;
        // A cancelled dialog leaves the loop here too, since no file exists under an empty name; a
        // refused overwrite asks for a name again.
        if (!QFile::exists(name) || confirmOverwrite(name))
            return name;
    }
}

// Answers 1 with the outputs written, 0 after a cancel with both untouched, -1 for no record or no
// name stream.
int FileDialog::runModalDialog(const DEFileDialogData* data)
{
    if (DQ_FAILS(data != nullptr, "fdd!=0") || DQ_FAILS(data->outputName != nullptr, "fdd->outputName!=0"))
        return -1;
    ModalStandBy modal(mParent);
    QString name = startingPath(data->fileName);
    QString chosenFilter;
    if (data->mode == openMode) {
        name = QFileDialog::getOpenFileName(mParent, text(L"file_dialog_open_string"), name,
                                            text(L"file_dialog_filter_string"));
        if (!name.isEmpty() && !name.endsWith(QLatin1String(kDocumentExtension)))
            name += QLatin1String(kDocumentExtension);
    } else {
        name = askSaveName(name, data, &chosenFilter);
    }
    if (name.isEmpty())
        return 0;
    write(data->outputName, name);
    if (data->outputFilter)
        write(data->outputFilter, chosenFilter);
    return 1;
}

} // namespace deqt
