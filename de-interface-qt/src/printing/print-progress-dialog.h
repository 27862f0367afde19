// The progress of printing, or of drawing a document picture: the page line, a progress bar,
// and Suspend, Resume and Cancel. Callers render tile by tile, letting Qt process events between
// tiles, and stop once the dialog is hidden (Cancel). Suspend holds them inside that event
// processing, in a nested loop that Resume, Cancel or the destructor ends.
#ifndef KX3DE_INTERFACE_QT_PRINT_PROGRESS_DIALOG_H
#define KX3DE_INTERFACE_QT_PRINT_PROGRESS_DIALOG_H

#include "printing/print-progress-dialog-ui.h"

#include <QPointer>

class QEventLoop;

namespace deqt {

class PrintProgressDialog : public PrintProgressDialogUI {
    Q_OBJECT

public:
    explicit PrintProgressDialog(QWidget* parent);
    ~PrintProgressDialog() override;

    void setPage(int page, int count);
    void setProgress(int done, int total);
    bool isSuspended() const { return suspended; }

public slots:
    void slotSuspendResume();
    void reject() override;

private:
    bool suspended;
    QPointer<QEventLoop> mSuspendedLoop;
};

// The same dialog titled for a document picture, without page line.
class BitmapProgressDialog : public PrintProgressDialog {
    Q_OBJECT

public:
    explicit BitmapProgressDialog(QWidget* parent);

public slots:
    void languageChange() override;
};

} // namespace deqt

#endif
