/*
 * Hands renderers a PrintProgress without tying them to a dialog class. makePrintProgress() asks
 * the factory held in factory() and falls back to DialogProgress when that is empty.
 */
#include "printing/print-progress.h"

#include "printing/print-progress-dialog.h"

namespace deqt {

namespace {

// The progress dialog of printing, or of a picture without pages; hidden means cancelled.
class DialogProgress : public PrintProgress {
public:
    DialogProgress(QWidget* parent, bool bitmap)
        : mDialog(bitmap ? new BitmapProgressDialog(parent) : new PrintProgressDialog(parent))
    {
        // Has to be visible from the start, because cancelled() takes a hidden dialog for a
        // cancel.
        mDialog->show();
    }

    void setPage(int page, int last) override { mDialog->setPage(page, last); }
    void setProgress(int done, int total) override { mDialog->setProgress(done, total); }
    bool cancelled() const override { return !mDialog->isVisible(); }

private:
    std::unique_ptr<PrintProgressDialog> mDialog;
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
    // Moved out first, so the caller can put the old factory back later.
    PrintProgressFactory old = std::move(factory());
    factory() = std::move(replacement);
    return old;
}

} // namespace deqt
