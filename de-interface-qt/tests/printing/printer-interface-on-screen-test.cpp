// Printing through the real print dialog to PDF files, read back with poppler, over a print-object
// double that paints each page in a colour of its own.
#include "printing/print-fixture.h"

#include "printing/print-progress.h"
#include "printing/printer-interface.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace deqt::test {
namespace {

// Longest wait for the PDF renderer, in milliseconds.
constexpr int kWaitMs = 20000;

// A printer interface of the application over a document of three pages, numbered out of their
// order, each printed in its own colour.
class PrinterTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(registerScripted<id::page>(de::id::object));
        answer(id::application, id::get_settings_string_value, [this](sDEObject*, void* data) {
            auto* query = static_cast<DESettingsStringData*>(data);
            // A key the test has not set answers 0 and leaves the query's value alone. A found
            // value points into the map's own string, so the entry must not change while the
            // pointer is in use.
            auto found = stringSettings.find(query->key);
            if (found == stringSettings.end())
                return 0;
            query->value = found->second.c_str();
            return 1;
        });
        answer(id::page, id::get_page_info, [this](sDEObject* page, void* data) {
            static_cast<DEPageInfo*>(data)->number = numbers[page];
            return 0;
        });
        const unsigned pageColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        // The page created first has number 2 and is green, the second has number 1 and is red,
        // the third has number 3 and is blue. Printing in creation order would therefore show in
        // the colours.
        const int order[] = {2, 1, 3};
        for (int i = 0; i < 3; ++i) {
            sDEObject* p = DECreateObject(id::page, document, nullptr);
            numbers[p] = order[i];
            colors[p] = pageColors[order[i] - 1];
            pages.push_back(p);
        }
        sDEObject* creation = creationWindow([this] { return static_cast<QWidget*>(window); });
        printerObject = DECreateObject(id::printer_interface, application, creation);
        ASSERT_NE(printerObject, nullptr);
        // The rep belongs to printerObject, so this pointer is good until TearDown destroys that
        // object.
        printer = *static_cast<PrinterInterface**>(DEGetRep(printerObject, id::printer_interface));
        ASSERT_NE(printer, nullptr);
        printer->init();
        printer->printer()->setOutputFormat(QPrinter::PdfFormat);
        printer->printer()->setPageSize(QPageSize(QPageSize::Letter));
        // Letter is 8.5 by 11 inches, so 300 dots per inch make the 2550 by 3300 page that the
        // range test counts on.
        printer->printer()->setResolution(300);
        pdf = folder.filePath("out.pdf");
        printer->printer()->setOutputFileName(pdf);
        // Progress goes to a Recording that points back to this fixture, so no progress window
        // appears. The former factory is kept for TearDown.
        old = setPrintProgressFactory([this](QWidget*, bool) {
            auto progress = std::make_unique<Recording>();
            progress->test = this;
            return std::unique_ptr<PrintProgress>(std::move(progress));
        });
    }

    void TearDown() override
    {
        // The factory just replaced captures this fixture, so it must be gone before the fixture
        // is.
        setPrintProgressFactory(old);
        DEDestroyObject(printerObject);
        PrintTest::TearDown();
    }

    struct Recording : PrintProgress {
        // Not owned; the factory sets it before it hands the object out.
        PrinterTest* test;
        void setPage(int page, int last) override { test->pagesShown.push_back(std::to_string(page) + " of " + std::to_string(last)); }
        void setProgress(int, int) override {}
        // Reads the flag at each call, so a test can switch cancelling on and off between prints.
        bool cancelled() const override { return test->cancelProgress; }
    };

    // Runs the print command while the dialog, once up, is given to answer.
    int print(std::function<void(QPrintDialog*)> answerDialog)
    {
        // The message sent below does not return until the modal dialog closes, so the answer has
        // to come from a timer that fires inside the dialog's own event loop.
        QTimer poll;
        bool seen = false;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            // Set before the callback runs, so that a further tick during it, or while the dialog
            // is still closing, does not answer twice.
            seen = true;
            answerDialog(dialog);
        });
        poll.start(50);
        // Reads pages[0], so pages must hold an entry, even if it is null.
        DEPrinterInterfaceData data{document, pages[0], view};
        const int answer = DEProcessMessage(printerObject, id::run_print_dialog, &data);
        dialogShown = seen;
        return answer;
    }

    static void printRange(QPrintDialog* dialog, int from, int to)
    {
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        // The widgets are looked up by their object names inside Qt's dialog. If one is missing,
        // the failure lists the children that are there, and the dialog is rejected because an
        // open one would keep print() from returning.
        if (!range || !first || !last) {
            QStringList names;
            for (QObject* child : dialog->findChildren<QObject*>())
                names.append(QString::fromLatin1(child->metaObject()->className()) + ":" + child->objectName());
            ADD_FAILURE() << names.join(' ').toStdString();
            dialog->reject();
            return;
        }
        range->click();
        first->setValue(from);
        last->setValue(to);
        dialog->accept();
    }

    // The PDF's pages at 20 dots per inch.
    std::vector<QImage> pdfPages() const
    {
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {"-r", "20", "-png", pdf, folder.filePath("page")});
        render.waitForFinished(kWaitMs);
        std::vector<QImage> found;
        // Sorting by name puts the images in page order, since pdftoppm ends each name with the
        // page number. A failed render shows as a wrong number of images.
        for (const QString& name : QDir(folder.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
            found.push_back(QImage(folder.filePath(name)));
        return found;
    }

    // Every pixel within the rounding of the PDF's colours, so that a seam between tiles shows.
    static ::testing::AssertionResult uniform(const QImage& image, QColor color)
    {
        // Each channel may differ by up to 3: (2, 253, 0) passes for pure green, (4, 255, 0) does
        // not.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
        };
        // The borders are compared too, so an unpainted white margin fails just as a seam does.
        // The first pixel that differs ends the search and is named.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!near(image.pixelColor(x, y), color))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") of " << image.width() << " x "
                                                         << image.height() << " is " << image.pixelColor(x, y).name().toStdString();
        return ::testing::AssertionSuccess();
    }

    std::map<std::wstring, std::wstring> stringSettings;
    std::map<sDEObject*, int> numbers;
    std::vector<sDEObject*> pages;
    sDEObject* printerObject = nullptr;
    PrinterInterface* printer = nullptr;
    // Holds the PDF and its rendered images, and is deleted with the fixture.
    QTemporaryDir folder;
    QString pdf;
    PrintProgressFactory old;
    std::vector<std::string> pagesShown;
    bool cancelProgress = false;
    bool dialogShown = false;
};

TEST_F(PrinterTest, ARangeOfPagesPrintsThosePagesInTheirColoursWithoutSeams)
{
    EXPECT_EQ(print([](QPrintDialog* dialog) { printRange(dialog, 2, 3); }), 1);
    // Progress steps through page 1 as well, though it lies outside the range and adds no page to
    // the PDF.
    EXPECT_EQ(pagesShown, (std::vector<std::string>{"1 of 3", "2 of 3", "3 of 3"}));
    const std::vector<QImage> printed = pdfPages();
    ASSERT_EQ(printed.size(), 2u);
    // Number 2 is green although that page was created first, and number 3 is blue, so pages were
    // chosen and ordered by number.
    EXPECT_TRUE(uniform(printed[0], QColor(0, 255, 0)));
    EXPECT_TRUE(uniform(printed[1], QColor(0, 0, 255)));

    // 150 dots per inch without a quality setting, on a page of 2550 × 3300 at 300.
    ASSERT_EQ(texts.size(), 2u);
    // The tiles are made at half the printer's resolution, 300 / 150 = 2, so their layout is 2550
    // / 2 = 1275 by 3300 / 2 = 1650. Layout resolutions are in dots per centimetre, hence the
    // division by 2.54.
    const PrintJob& tiles = *std::find_if(created.begin(), created.end(), [](const PrintJob& j) { return j.init.factor == 2; });
    EXPECT_EQ(tiles.layout.width, 1275);
    EXPECT_EQ(tiles.layout.height, 1650);
    EXPECT_DOUBLE_EQ(tiles.layout.xResolution, 150 / 2.54);
    EXPECT_EQ(tiles.layout.flags, 4);
    // Text is printed over the full 2550 by 3300 dots, once for each of the two printed pages.
    EXPECT_EQ(texts[0].layout.width, 2550);
    EXPECT_EQ(texts[0].layout.height, 3300);
    EXPECT_DOUBLE_EQ(texts[0].layout.yResolution, 300 / 2.54);
    EXPECT_EQ(texts[0].init.tileSize, 512);
    EXPECT_NE(texts[0].init.textDevice, nullptr);
}

TEST_F(PrinterTest, CancelsRefusalsAndEmptyDocumentsPrintNothing)
{
    EXPECT_EQ(print([](QPrintDialog* dialog) { dialog->reject(); }), 0);
    EXPECT_FALSE(QFile::exists(pdf));

    cancelProgress = true;
    // The dialog is accepted here, so the 0 comes from the progress object, which reports a
    // cancel.
    EXPECT_EQ(print([](QPrintDialog* dialog) { dialog->accept(); }), 0);
    cancelProgress = false;

    // A file that cannot be written: the painter cannot begin.
    printer->printer()->setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
    // The path goes into the dialog's own field as well, where there is one, so that printer and
    // dialog name the same file.
    EXPECT_EQ(print([](QPrintDialog* dialog) {
                  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                      name->setText(QStringLiteral("/nonexistent-folder/out.pdf"));
                  dialog->accept();
              }),
              0);

    for (sDEObject* p : pages)
        DEDestroyObject(p);
    // One null entry instead of an empty list, because print() reads pages[0].
    pages = {nullptr};
    // With no pages the command answers 1 without opening the dialog, so this callback never runs.
    EXPECT_EQ(print([](QPrintDialog* dialog) { dialog->reject(); }), 1);
    EXPECT_FALSE(dialogShown);
}

TEST_F(PrinterTest, SettingsScalesAndPreviewsFollowThePrinterAndTheQualitySetting)
{
    EXPECT_EQ(printer->getPrintingResolutionSetting(), 150);
    // The quality setting gives a name, and that name is the key of a second setting that holds
    // the number. Until app_settings/high exists the result stays at 150; then it is 600.
    stringSettings[L"app_settings/print_quality"] = L"high";
    EXPECT_EQ(printer->getPrintingResolutionSetting(), 150);
    settings[L"app_settings/high"] = 600;
    EXPECT_EQ(printer->getPrintingResolutionSetting(), 600);
    QString quality;
    printer->getQualitySettingString(&quality);
    EXPECT_EQ(quality, QStringLiteral("high"));

    // No dialog is run in this test, so the document, page and view are given directly.
    printer->setPrintData(DEPrinterInterfaceData{document, pages[0], view});
    // When the document refuses its layout, the largest scale falls back to 1.0; otherwise it is
    // the zoom that the document fills in.
    answer(id::document, id::get_document_workspace_layout, [](sDEObject*, void*) { return -1; });
    EXPECT_EQ(printer->getMaxPrintingScale(), 1.0);
    answer(id::document, id::get_document_workspace_layout, [](sDEObject*, void* data) {
        auto* layout = static_cast<DEDocumentWorkspaceLayout*>(data);
        EXPECT_EQ(layout->flags, 7);
        layout->zoom = 2.5;
        return 0;
    });
    EXPECT_EQ(printer->getMaxPrintingScale(), 2.5);

    const QImage preview = printer->makePreviewImage(300, 200, nullptr);
    EXPECT_EQ(preview.size(), QSize(300, 200));
    // pages[0] is the page numbered 2, so the middle of its preview is green.
    EXPECT_EQ(preview.pixelColor(150, 100), QColor(0, 255, 0));
    // 300 pixels across 8.5 inches are about 35.3 per inch, or 13.9 per centimetre.
    EXPECT_NEAR(created.back().layout.xResolution, 300 / 8.5 / 2.54, 1e-9);
    EXPECT_EQ(created.back().layout.page, pages[0]);
}

} // namespace
} // namespace deqt::test
