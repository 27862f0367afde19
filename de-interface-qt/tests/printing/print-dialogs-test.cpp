// The print preview and progress dialogs against a printer interface of the test's own.
#include "printing/print-preview-dialog.h"
#include "printing/print-progress-dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace deqt::test {
namespace {

// Paper, largest scale and what was asked: what a printer interface keeps and answers.
class PrinterDouble : public PreviewPrinter {
public:
    int getCurrentSettings(PrinterSettings* out) const override
    {
        *out = settings;
        return 0;
    }
    int setCurrentSettings(const PrinterSettings* in) override
    {
        // The settings are copied into the member, where a test reads what the dialog has written.
        settings = *in;
        return 0;
    }
    int resetCurrentSettings() override
    {
        settings = {0, 1.0, 150};
        return 0;
    }
    QList<ChoiceItem> getPrintWhatItemList() const override
    {
        // The entries run View, Page, All pages, while the setting counts the other way: entry 0
        // is stored as 2 and entry 2 as 0.
        return {{QStringLiteral("print_view"), QStringLiteral("View")},
                {QStringLiteral("print_page"), QStringLiteral("Page")},
                {QStringLiteral("print_all"), QStringLiteral("All pages")}};
    }
    QList<ChoiceItem> getQualityItemList() const override
    {
        return {{QStringLiteral("low_quality"), QStringLiteral("Low")}, {QStringLiteral("high_quality"), QStringLiteral("High")}};
    }
    int getQualitySettingString(QString* out) const override
    {
        *out = QStringLiteral("high_quality");
        return 0;
    }
    // Any string but low_quality counts as 300, so only the low choice can give 72.
    int printingQualityStringToDPI(const wchar_t* quality) const override { return std::wstring(quality) == L"low_quality" ? 72 : 300; }
    double getMaxPrintingScale() override { return maxScale; }
    int getCurrentPaperSizeInInch(double* width, double* height) const override
    {
        *width = paper.width();
        *height = paper.height();
        return 0;
    }
    QImage makePreviewImage(int width, int height, QWidget*) override
    {
        // Keeps the size of each picture asked for; the dialog may ask more than once.
        previewSizes.push_back({width, height});
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }
    int pageSetup(QWidget*) override { return 1; }
    int printDocument(QWidget*) override
    {
        ++prints;
        return 1;
    }

    PrinterSettings settings{};
    QSizeF paper{8.5, 11.0};
    // In percent this is 123.7, which tells cutting off (123) from rounding (124).
    double maxScale = 1.237;
    std::vector<QSize> previewSizes;
    int prints = 0;
};

class TestTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // A null string means no translation, and Qt then goes on to other translators or the
        // source text.
        return QByteArray(source) == "print_page_status_string" ? QStringLiteral("Page ${0} of ${1}") : QString();
    }
    // A QTranslator without a loaded file reports itself empty; this one translates in code, so it
    // has to say otherwise.
    bool isEmpty() const override { return false; }
};

// Runs the preview with act on it; act closes it or it is cancelled afterwards.
void preview(PrinterDouble& printer, const std::function<void(PrintPreviewDialog*)>& act)
{
    // RunPreview() returns only when the dialog is closed, so act is queued first and runs inside
    // the dialog's event loop.
    QTimer::singleShot(0, [act] {
        auto* up = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(up, nullptr);
        act(up);
        // A dialog left open would keep RunPreview() from returning and the test would hang.
        if (up->isVisible())
            up->buttonCancel->click();
    });
    PrintPreviewDialog::RunPreview(&printer, nullptr);
}

TEST(PrintPreviewTest, ThePictureKeepsThePapersProportions)
{
    PrinterDouble printer;
    preview(printer, [](PrintPreviewDialog*) {});
    printer.paper = {11.0, 8.5};
    preview(printer, [](PrintPreviewDialog*) {});
    ASSERT_GE(printer.previewSizes.size(), 2u);
    // The longer side is 300 pixels and the other is cut to a whole number: 300 * 8.5 / 11 is
    // 231.8, so 231. Turning the paper swaps the two.
    EXPECT_EQ(printer.previewSizes.front(), QSize(231, 300));
    EXPECT_EQ(printer.previewSizes.back(), QSize(300, 231));
}

TEST(PrintPreviewTest, ChoicesWriteThroughToTheSettings)
{
    PrinterDouble printer;
    int firstPrintWhat = -1;
    int firstEntry = -1;
    std::vector<int> printWhat;
    int resolution = 0;
    preview(printer, [&](PrintPreviewDialog* dialog) {
        // Read before any choice is made, to catch what the dialog writes into the settings on
        // opening.
        firstPrintWhat = printer.settings.printWhat;
        firstEntry = dialog->comboBoxPrintWhat->currentIndex();
        EXPECT_EQ(dialog->comboPrintQuality->currentIndex(), 1);
        for (int entry : {0, 1, 2}) {
            dialog->comboBoxPrintWhat->setCurrentIndex(entry);
            // setCurrentIndex() does not emit activated(), which is for choices by the user, so
            // the test emits it.
            emit dialog->comboBoxPrintWhat->activated(entry);
            printWhat.push_back(printer.settings.printWhat);
        }
        emit dialog->comboPrintQuality->activated(0);
        resolution = printer.settings.resolution;
    });
    EXPECT_EQ(firstEntry, 1);
    // Entry 1, Page, is stored as 1. The double's settings start at 0, so the 1 must have been
    // written by the dialog.
    EXPECT_EQ(firstPrintWhat, 1) << "the settings start with what the combo shows";
    EXPECT_EQ(printWhat, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(resolution, 72);
}

TEST(PrintPreviewTest, ReturnInTheScaleFieldTakesTheValueAndPrintsNothing)
{
    PrinterDouble printer;
    bool stillOpen = false;
    preview(printer, [&](PrintPreviewDialog* dialog) {
        // The scale field takes input only while the scale is not adjusted to the paper.
        dialog->AdjustToPaperCheckBox->setChecked(false);
        EXPECT_TRUE(dialog->scale->isEnabled());
        // The keys go to the line edit inside the spin box, which is where a user's typing
        // arrives.
        auto* field = dialog->scale->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // With the old text selected, the typed digits replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("250"));
        // In a dialog, Return normally presses the default button. Here it has to end the input
        // only, so the dialog stays open and nothing is printed.
        QTest::keyClick(field, Qt::Key_Return);
        stillOpen = dialog->isVisible();
    });
    // The field is in percent and the setting is a factor: 250 becomes 2.5.
    EXPECT_DOUBLE_EQ(printer.settings.scale, 2.5);
    EXPECT_EQ(printer.prints, 0);
    EXPECT_TRUE(stillOpen);
}

TEST(PrintPreviewTest, AdjustingToThePaperShowsTheLargestScaleDisabled)
{
    PrinterDouble printer;
    int shown = 0;
    bool enabled = true;
    bool enabledAgain = false;
    preview(printer, [&](PrintPreviewDialog* dialog) {
        dialog->AdjustToPaperCheckBox->setChecked(true);
        shown = dialog->scale->value();
        enabled = dialog->scale->isEnabled();
        dialog->AdjustToPaperCheckBox->setChecked(false);
        enabledAgain = dialog->scale->isEnabled();
        dialog->pushButtonPrint->click();
    });
    EXPECT_EQ(shown, 123);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(enabledAgain);
    // The setting is the whole percentage shown, 123 / 100, not the printer's 1.237. It stays
    // after the box is unchecked, since the field keeps its value.
    EXPECT_DOUBLE_EQ(printer.settings.scale, 1.23);
    EXPECT_EQ(printer.prints, 1);
}

TEST(PrintProgressTest, ThePageLineNamesThePageAndTheCount)
{
    TestTranslator translator;
    // Installed before the page is set, so that the line is built from the translated pattern,
    // with 2 for ${0} and 5 for ${1}.
    QCoreApplication::installTranslator(&translator);
    PrintProgressDialog dialog(nullptr);
    dialog.setPage(2, 5);
    EXPECT_EQ(dialog.textLabeltPageStatus->text(), QStringLiteral("Page 2 of 5"));
    QCoreApplication::removeTranslator(&translator);
    BitmapProgressDialog bitmap(nullptr);
    EXPECT_TRUE(bitmap.textLabeltPageStatus->text().isEmpty());
}

// The caller's loop: Suspend is pressed while it processes events; when did that return?
struct SuspendedRun {
    bool returned = false;
    qint64 returnedAfterMs = -1;
};

// Presses Suspend from inside an event loop and runs then after afterMs. The click returns only
// when the dialog is released, so the time measured is how long the caller was held.
SuspendedRun suspendThen(PrintProgressDialog* dialog, int afterMs, const std::function<void()>& then)
{
    SuspendedRun run;
    QElapsedTimer clock;
    clock.start();
    // Queued before the press: once the caller is held, only an event can release it.
    QTimer::singleShot(afterMs, then);
    QTimer::singleShot(0, [&] {
        dialog->buttonSuspend->click();
        run.returned = true;
        run.returnedAfterMs = clock.elapsed();
    });
    // Sleeps until there is an event instead of spinning, and ends only after the press has
    // returned.
    while (!run.returned)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return run;
}

TEST(PrintProgressTest, SuspendHoldsTheCallerUntilResumeOrCancel)
{
    PrintProgressDialog dialog(nullptr);
    dialog.show();
    const SuspendedRun resumed = suspendThen(&dialog, 150, [&] {
        EXPECT_TRUE(dialog.buttonResume->isEnabled());
        EXPECT_FALSE(dialog.buttonSuspend->isEnabled());
        dialog.buttonResume->click();
    });
    // Ten milliseconds under the 150 asked for, as slack for the timer; a press that did not wait
    // would return almost at once.
    EXPECT_GE(resumed.returnedAfterMs, 140);
    EXPECT_FALSE(dialog.isSuspended());
    EXPECT_TRUE(dialog.isVisible());

    // The same dialog is suspended a second time, which also shows that resuming leaves it ready
    // for use.
    const SuspendedRun cancelled = suspendThen(&dialog, 150, [&] { dialog.buttonCancel->click(); });
    EXPECT_GE(cancelled.returnedAfterMs, 140);
    EXPECT_FALSE(dialog.isSuspended());
    EXPECT_FALSE(dialog.isVisible()) << "the caller takes a hidden dialog as cancelled";
}

TEST(PrintProgressTest, DeletingASuspendedDialogLetsTheCallerGoOn)
{
    auto* dialog = new PrintProgressDialog(nullptr);
    dialog->show();
    // The dialog is deleted while the press on its own button is still waiting. The wait has to
    // end all the same, and the dialog must not be touched afterwards.
    const SuspendedRun run = suspendThen(dialog, 100, [&] { delete dialog; });
    EXPECT_TRUE(run.returned);
}

} // namespace
} // namespace deqt::test
