#include "printing/print-progress.h"

#include "printing/print-progress-dialog.h"

#include <QPointer>

namespace deqt {

namespace {

// The progress dialogs: the page line for printing, none for a picture. Hidden means cancelled.
class DialogProgress : public PrintProgress {
public:
    DialogProgress(QWidget* parent, bool bitmap)
        : mDialog(bitmap ? new BitmapProgressDialog(parent) : new PrintProgressDialog(parent))
    {
        mDialog->show();
    }

    ~DialogProgress() override { delete mDialog.data(); }

    void setPage(int page, int last) override
    {
        if (mDialog)
            mDialog->setPage(page, last);
    }

    void setProgress(int done, int total) override
    {
        if (mDialog)
            mDialog->setProgress(done, total);
    }

    bool cancelled() const override { return !mDialog || !mDialog->isVisible(); }

private:
    QPointer<PrintProgressDialog> mDialog;
};

PrintProgressFactory& factory()
{
    static PrintProgressFactory current;
    return current;
}

} // namespace

std::unique_ptr<PrintProgress> makePrintProgress(QWidget* parent, bool bitmap)
{
    if (factory())
        return factory()(parent, bitmap);
    return std::make_unique<DialogProgress>(parent, bitmap);
}

PrintProgressFactory setPrintProgressFactory(PrintProgressFactory replacement)
{
    PrintProgressFactory old = std::move(factory());
    factory() = std::move(replacement);
    return old;
}

} // namespace deqt
