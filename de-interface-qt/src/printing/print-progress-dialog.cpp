/*
 * Drives the progress form and pauses the rendering that reports to it. A click on Suspend arrives
 * while the renderer processes events, and slotSuspendResume() then stays in a nested event loop
 * until a second call, from Resume, reject() or the destructor, ends it.
 */
#include "printing/print-progress-dialog.h"

#include "utils/widgets.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace deqt {

PrintProgressDialog::PrintProgressDialog(QWidget* parent)
    : PrintProgressDialogUI(parent, QString(), true, modalDialogFlags())
    , suspended(false)
{
    connect(buttonSuspend, &QPushButton::clicked, this, &PrintProgressDialog::slotSuspendResume);
    connect(buttonResume, &QPushButton::clicked, this, &PrintProgressDialog::slotSuspendResume);
    buttonResume->setEnabled(false);
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
}

PrintProgressDialog::~PrintProgressDialog()
{
    if (suspended)
        slotSuspendResume();
}

void PrintProgressDialog::setPage(int page, int count)
{
    // Starts from the template each time, because the replaced text no longer holds the
    // placeholders.
    QString text = tr("print_page_status_string");
    text.replace(QStringLiteral("${0}"), QString::number(page));
    text.replace(QStringLiteral("${1}"), QString::number(count));
    textLabeltPageStatus->setText(text);
}

void PrintProgressDialog::setProgress(int done, int total)
{
    // The maximum goes first, since QProgressBar ignores a value outside its range.
    progressBar->setMaximum(total);
    progressBar->setValue(done);
}

void PrintProgressDialog::slotSuspendResume()
{
    suspended = !suspended;
    buttonResume->setEnabled(suspended);
    buttonSuspend->setEnabled(!suspended);
    if (!suspended) {
        if (mSuspendedLoop)
            mSuspendedLoop->exit();
        return;
    }
    // The caller's rendering pauses here, inside its event processing, until the loop ends; by
    // then the dialog may be gone.
    QEventLoop loop;
    // The QPointer clears itself when this local loop is destroyed, so nothing after exec() needs
    // to touch the dialog.
    mSuspendedLoop = &loop;
    loop.exec();
}

void PrintProgressDialog::reject()
{
    if (suspended)
        slotSuspendResume();
    // Hiding is the cancel signal that callers look for.
    hide();
}

BitmapProgressDialog::BitmapProgressDialog(QWidget* parent)
    : PrintProgressDialog(parent)
{
    // The base constructor ran the base version of this virtual method, so the picture texts are
    // set here.
    languageChange();
}

void BitmapProgressDialog::languageChange()
{
    PrintProgressDialog::languageChange();
    setWindowTitle(tr("copy_bitmap_dialog_title_string"));
    buttonGroup1->setTitle(QString());
    textLabeltPageStatus->clear();
}

} // namespace deqt
