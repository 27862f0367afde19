/*
 * Runs the modal choice of a template file for the engine. process() receives the engine's
 * messages; run_modal_dialog fills the list from the settings' folder, shows the dialog and writes
 * the chosen path into the caller's buffer. Rows of the list widget and entries of mTemplates
 * share one index, which highlighting, refilling and the final choice all depend on. Previews are
 * loaded on the first highlight and kept in mTemplates until the next run lists the folder again,
 * while globalDefaultTemplate carries the last accepted name from one run to the next.
 */
#include "dialogs/template-selection-dialog.h"

#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <string>

namespace deqt {

QString globalDefaultTemplate;

namespace {

// Null until registerDEClass() hands it to the registration helper. process() passes on through it
// each message it does not handle itself, so the class must be registered before a dialog receives
// messages.
DEMessageProc baseProc = nullptr;

constexpr const wchar_t* kFolderKey = L"app_settings/template_directory";
constexpr const wchar_t* kDefaultKey = L"app_settings/default_template";
// The length of ".kx3", cut from a file name to get the template's name.
constexpr int kExtensionLength = 4;
constexpr int kListRoom = 40;

// The setting's text; null when the settings object does not answer with one.
QString settingsString(sDEObject* settings, const wchar_t* key)
{
    DESettingsStringData query{key, nullptr};
    QString value;
    if (settings && DEProcessMessage(settings, id::get_settings_string_value, &query) == 1 && query.value)
        setTo(value, query.value);
    return value;
}

// The preview with a one-pixel black frame.
QPixmap framed(const QPixmap& picture)
{
    QPixmap frame(picture.width() + 2, picture.height() + 2);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.drawPixmap(1, 1, picture);
    return frame;
}

} // namespace

bool registerTemplateSelectionDialogClass()
{
    return TemplateSelectionDialog::registerDEClass();
}

bool TemplateSelectionDialog::registerDEClass()
{
    // The size passed is that of one pointer to the dialog, not of the dialog itself, which
    // deClassProc() creates with new.
    return de::registerClassOnBase(id::template_selection_dialog, id::window, sizeof(TemplateSelectionDialog*),
                                   deClassProc, baseProc, DQ_SOURCE, __LINE__);
}

int TemplateSelectionDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    // Builds the dialog when the engine object is created. The result goes back both as a plain
    // widget and as the typed pointer; without a usable parent nothing is built and null is
    // returned.
    auto make = [object](void* creation, QWidget** widget) -> TemplateSelectionDialog* {
        QWidget* parent = nullptr;
        if (!dialogParent(creation, &parent, DQ_SOURCE))
            return nullptr;
        auto* dialog = new TemplateSelectionDialog(object, parent);
        *widget = dialog;
        return dialog;
    };
    return peerClassProc<TemplateSelectionDialog>(object, id::template_selection_dialog, messageId, data, make,
                                                  "aw != 0");
}

// For the folder "T" and the file "plan.kx3" the path is "T/plan.kx3" and the name "plan". The
// label is the text found under "plan_template_string", or "plan" itself when that lookup yields
// nothing. A missing folder setting gives an empty list.
QList<TemplateItem> TemplateSelectionDialog::getAvailableTemplates(sDEObject* settings)
{
    QList<TemplateItem> templates;
    const QString folder = settingsString(settings, kFolderKey);
    if (folder.isNull())
        return templates;
    const QDir directory(folder, QStringLiteral("*.kx3"), QDir::Name | QDir::IgnoreCase,
                         QDir::Dirs | QDir::Files | QDir::Drives);
    for (const QString& entry : directory.entryList()) {
        TemplateItem item;
        item.path = folder + QLatin1Char('/') + entry;
        // The name filter lets through only entries ending in ".kx3", in either case, so there are
        // at least four characters to cut.
        item.name = entry.left(entry.size() - kExtensionLength);
        std::wstring key;
        setTo(key, item.name);
        // Declared inside the loop so that each entry starts with an empty text and cannot inherit
        // the label of the one before.
        std::wstring text;
        de::appendStringValue(settings, (key + L"_template_string").c_str(), text);
        if (text.empty())
            item.text = item.name;
        else
            setTo(item.text, text);
        templates.append(item);
    }
    return templates;
}

TemplateSelectionDialog::TemplateSelectionDialog(sDEObject* object, QWidget* parent)
    : TemplateSelectionDialogUI(parent, QString(), true, modalDialogFlags())
    , mObject(object)
{
    connect(listTemplates, &QListWidget::currentRowChanged, this, &TemplateSelectionDialog::itemHighlighted);
    // Activation is a double click or Return on an item.
    connect(listTemplates, &QListWidget::itemActivated, this, &QDialog::accept);
    listTemplates->setMinimumHeight(minimumHeight() + kListRoom);
}

TemplateSelectionDialog::~TemplateSelectionDialog() = default;

// Handles the two messages special to this dialog; the rest goes to the base class procedure with
// the same object and data.
int TemplateSelectionDialog::process(int messageId, void* data)
{
    switch (messageId) {
    case id::run_modal_dialog:
        return runModalDialog(static_cast<const DETemplateSelectionData*>(data));
    case id::set_window_title:
        return setWindowCaption(this, data, DQ_SOURCE);
    default:
        return baseProc(mObject, messageId, data);
    }
}

void TemplateSelectionDialog::fillList()
{
    // The owner serves as the settings object. It is asked for the default only while no name is
    // known, so a template accepted earlier in the run takes precedence over the stored setting.
    sDEObject* owner = DEGetOwner(mObject);
    if (globalDefaultTemplate.isEmpty())
        globalDefaultTemplate = settingsString(owner, kDefaultKey);
    mTemplates = getAvailableTemplates(owner);
    // Stays 0 when no name matches, which preselects the first template. The comparison is
    // case-sensitive, unlike the sorting of the list.
    qsizetype current = 0;
    for (qsizetype i = 0; i < mTemplates.size(); ++i)
        if (mTemplates[i].name == globalDefaultTemplate) {
            current = i;
            break;
        }
    showTemplates(int(current));
}

void TemplateSelectionDialog::showTemplates(int current)
{
    // Filled quietly, so that choosing the current item below shows its preview.
    {
        const QSignalBlocker quiet(listTemplates);
        listTemplates->clear();
        for (const TemplateItem& item : mTemplates)
            listTemplates->addItem(item.text);
        // With no current row, the call below is a real change even for row 0, so
        // currentRowChanged is emitted and itemHighlighted() runs.
        listTemplates->setCurrentRow(-1);
    }
    if (!mTemplates.isEmpty())
        listTemplates->setCurrentRow(current);
}

void TemplateSelectionDialog::languageChange()
{
    // Read before the form's version clears the list, since the row would be lost afterwards. If
    // nothing was current, -1 becomes 0. Selecting the row again also brings back the preview that
    // the form has just replaced with its text.
    const int current = listTemplates->currentRow();
    TemplateSelectionDialogUI::languageChange();
    if (!mTemplates.isEmpty())
        showTemplates(std::max(current, 0));
}

// Answers 1 when a path was written to the buffer, -1 when the object or the data is missing, and
// 0 otherwise: no templates, a cancelled dialog, no valid row or a path that could not be stored.
int TemplateSelectionDialog::runModalDialog(const DETemplateSelectionData* data)
{
    if (DQ_FAILS(mObject != nullptr, "mObject!=0") || DQ_FAILS(data != nullptr, "fdd!=0"))
        return -1;
    // Filling the list also selects a row and so loads the first preview, which can take a while.
    // With no templates the method leaves without showing the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillList();
    QApplication::restoreOverrideCursor();
    if (mTemplates.isEmpty())
        return 0;

    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
    sDEObject* owner = DEGetOwner(mObject);
    DEProcessMessage(mObject, id::load_window_info, owner);
    updateGeometry();
    const bool accepted = exec() == QDialog::Accepted;
    // Sent after cancelling as well, so the window's state is saved however the dialog was closed.
    DEProcessMessage(mObject, id::save_window_info, owner);
    if (!accepted)
        return 0;
    const int row = listTemplates->currentRow();
    // The dialog can be run more than once, so a path from an earlier run must not remain as this
    // run's answer.
    mChosenPath.clear();
    if (row >= 0 && row < mTemplates.size()) {
        mChosenPath = mTemplates[row].path;
        globalDefaultTemplate = mTemplates[row].name;
    }
    if (mChosenPath.isEmpty())
        return 0;
    return setTo(data->buffer, data->size, mChosenPath) == 1 ? 1 : 0;
}

// Shows the preview of the row, loading it on first use. An index outside mTemplates, such as -1
// when the list is cleared, leaves the pixmap null and thereby empties the label.
void TemplateSelectionDialog::itemHighlighted(int index)
{
    QPixmap shown;
    if (index >= 0 && index < mTemplates.size()) {
        // A reference, so that the loaded preview is stored in the list and found there at the
        // next highlight.
        TemplateItem& item = mTemplates[index];
        if (item.preview.isNull()) {
            // The request holds only a pointer into this string, which therefore has to live until
            // the message has been answered.
            std::wstring path;
            setTo(path, item.path);
            DELoadDocumentPreview request{path.c_str(), nullptr};
            if (DEProcessMessage(DEGetOwner(mObject), id::load_document_preview, &request) > 0 && request.preview) {
                const QPixmap picture = convertDEBitmapToPixmap(request.preview);
                // A failed picture is asked for again at the next highlight.
                if (!picture.isNull())
                    item.preview = framed(picture);
            }
            // The bitmap is destroyed here in every case where one was delivered, even if the
            // answer signalled failure or the conversion gave nothing.
            if (request.preview)
                DEDestroyObject(request.preview);
        }
        shown = item.preview;
    }
    pixmapLabel->setPixmap(shown);
}

} // namespace deqt
