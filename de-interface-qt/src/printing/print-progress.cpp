#include "printing/print-progress.h"

#include <QProgressDialog>

namespace deqt {

namespace {

class PlainProgress : public PrintProgress {
public:
    explicit PlainProgress(QWidget* parent)
        : mDialog(parent)
    {
        mDialog.setWindowModality(Qt::WindowModal);
        mDialog.setMinimumDuration(0);
        mDialog.show();
    }

    void setPage(int page, int last) override
    {
        mDialog.setLabelText(QStringLiteral("%1 / %2").arg(page).arg(last));
    }

    void setProgress(int done, int total) override
    {
        mDialog.setMaximum(total);
        mDialog.setValue(done);
    }

    bool cancelled() const override { return mDialog.wasCanceled() || !mDialog.isVisible(); }

private:
    QProgressDialog mDialog;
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
    return std::make_unique<PlainProgress>(parent);
}

PrintProgressFactory setPrintProgressFactory(PrintProgressFactory replacement)
{
    PrintProgressFactory old = std::move(factory());
    factory() = std::move(replacement);
    return old;
}

} // namespace deqt
