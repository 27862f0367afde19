/*
 * Prints a document, or draws its preview picture, in answer to messages sent to an object whose
 * C++ peer is PrinterInterface. process() copies the request into mPrintData and opens the preview
 * or goes on to printDocument(). Both rely on the same mPrintData, mCurrentSettings and lazily
 * made mPrinter, so init() has to run before the printer is touched. A printed page takes two
 * passes over one QPainter: printPage() paints image tiles at the chosen resolution, then
 * printPageText() adds the texts at the printer's own resolution.
 */
#include "printing/printer-interface.h"

#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "printing/offscreen-print.h"
#include "printing/print-preview-dialog.h"
#include "printing/print-progress.h"
#include "registration/peer-class.h"
#include "text-kernel/text-kernel.h"
#include "utils/failure.h"
#include "utils/text.h"

#include "de/de-streams.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <string>
#include <vector>

namespace deqt {

namespace {

// Set by registerDEClass() and called by process() for messages it does not handle, so
// registration has to come first.
DEMessageProc baseProc = nullptr;

constexpr double kCmPerInch = 2.54;
constexpr int kTextTileSize = 512;
constexpr int kPageTileScale = 2;
// Fit the width, fit the height, lay out only the page or view.
constexpr int kFitFlags = 7;
// Also contained in kFitFlags, as 7 is 1 + 2 + 4; used alone it leaves out the two fitting bits.
constexpr int kOnlyObjectFlag = 4;
constexpr const wchar_t* kQualityKey = L"app_settings/print_quality";

struct PrinterInterfaceRep {
    PrinterInterface* peer;
};

// A page that does not answer counts as 0 and so sorts before those with positive numbers.
int pageNumber(sDEObject* page)
{
    DEPageInfo info{};
    return DEProcessMessage(page, id::get_page_info, &info) >= 0 ? info.number : 0;
}

// The document's pages by ascending number; equal numbers keep their order.
std::vector<sDEObject*> sortedPages(sDEObject* document)
{
    std::vector<sDEObject*> pages;
    DEObjectStreamToVector collect(pages);
    sDEObjectStream stream = collect.stream();
    DEGetMembersMatchingClass(document, id::page, &stream);
    // The numbers are read once up front, so the sort does not send messages for its comparisons.
    std::vector<std::pair<int, sDEObject*>> numbered;
    for (sDEObject* page : pages)
        numbered.emplace_back(pageNumber(page), page);
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i] = numbered[i].second;
    return pages;
}

// Layout pixels at r dots per inch spread over device pixels at dpi.
int scaled(int pixels, int dpi, int r)
{
    // Multiplying before dividing keeps precision, and long long keeps the product from
    // overflowing int. The fraction is dropped: 4961 pixels with dpi 300 and r 600 give 2480.
    return int(static_cast<long long>(pixels) * dpi / r);
}

// Clearing the pointer lets the same layout be filled again for the text pass and makes a second
// call harmless.
void destroyBoxes(DEDocumentWorkspaceLayout& layout)
{
    if (layout.boxes)
        DEDestroyBoxHierarchy(layout.boxes);
    layout.boxes = nullptr;
}

// Shows the arrow for the length of a scope, even over a busy override cursor, and takes it off
// again on every way out, early returns included.
class ArrowCursor {
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool registerPrinterInterfaceClass()
{
    return PrinterInterface::registerDEClass();
}

bool PrinterInterface::registerDEClass()
{
    baseProc = DEGetClassMessageProc(id::window);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::printer_interface, id::window, sizeof(PrinterInterfaceRep), deClassProc) > 0;
}

// Gives peerClassProc the recipe for a peer: the creation data is the parent window, which is
// asked for the Qt widget that children belong to. Without a parent window, or if that request
// fails, no peer is made.
int PrinterInterface::deClassProc(sDEObject* object, int messageId, void* data)
{
    auto make = [object](void* creation, QWidget** widget) -> PrinterInterface* {
        auto* parentWindow = static_cast<sDEObject*>(creation);
        if (DQ_FAILS(parentWindow != nullptr, "parentWindow != 0"))
            return nullptr;
        DEWindowCreationData wcd{};
        const int status = DEProcessMessage(parentWindow, id::get_child_window_creation_data, &wcd);
        if (DQ_FAILS(status >= 0, "status >= 0"))
            return nullptr;
        auto* parent = static_cast<QWidget*>(wcd.parent);
        // The window class gets no widget: the printer interface shows none of its own.
        *widget = nullptr;
        // Dialogs get the top-level window as parent, not the child widget inside it; it may be
        // null.
        return new PrinterInterface(object, parent ? parent->window() : nullptr);
    };
    return peerClassProc<PrinterInterface>(object, id::printer_interface, messageId, data, make, "pi != 0");
}

PrinterInterface::PrinterInterface(sDEObject* object, QWidget* widget)
    : mWidget(widget)
    , mObject(object)
{
}

PrinterInterface::~PrinterInterface() = default;

// Missing print data or a missing document answers -1. The preview answers 0, while a direct print
// passes on the 1 or 0 of printDocument().
int PrinterInterface::process(int messageId, void* data)
{
    switch (messageId) {
    case id::run_preview_dialog:
    case id::run_print_dialog: {
        init();
        auto* pdd = static_cast<const DEPrinterInterfaceData*>(data);
        if (DQ_FAILS(pdd != nullptr, "pdd != 0") || DQ_FAILS(pdd->document != nullptr, "pdd->document != 0"))
            return -1;
        // The struct is copied, but its document, page and view still point to the sender's
        // objects.
        mPrintData = *pdd;
        if (messageId == id::run_preview_dialog) {
            PrintPreviewDialog::RunPreview(this, mWidget);
            return 0;
        }
        // A direct print starts from the defaults, whatever an earlier preview left in the
        // settings.
        resetCurrentSettings();
        return printDocument(mWidget);
    }
    case id::run_page_setup_dialog:
        init();
        return pageSetup(mWidget);
    default:
        return baseProc(mObject, messageId, data);
    }
}

// Makes the printer on first use and sets the default settings along with it; later calls leave
// both alone, so it can be called freely.
int PrinterInterface::init()
{
    if (!mPrinter) {
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Width and height then cover the whole sheet, margins included, which the size
        // calculations below count on.
        mPrinter->setFullPage(true);
        resetCurrentSettings();
    }
    return 1;
}

int PrinterInterface::getCurrentSettings(PrinterSettings* out) const
{
    *out = mCurrentSettings;
    return 0;
}

int PrinterInterface::setCurrentSettings(const PrinterSettings* in)
{
    mCurrentSettings = *in;
    return 0;
}

int PrinterInterface::resetCurrentSettings()
{
    mCurrentSettings.printWhat = PRINT_ALL_PAGES;
    mCurrentSettings.scale = 1.0;
    // Read afresh, so a changed quality setting takes effect at the next reset.
    mCurrentSettings.resolution = getPrintingResolutionSetting();
    return 0;
}

int PrinterInterface::pageSetup(QWidget*)
{
    init();
    ArrowCursor arrow;
    QPageSetupDialog dialog(mPrinter.get(), mWidget);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

// Leaves out untouched when the setting cannot be read, and answers 0 either way.
int PrinterInterface::getQualitySettingString(QString* out) const
{
    DESettingsStringData value{kQualityKey, nullptr};
    if (DEProcessMessage(DEGetTopOwner(mObject), id::get_settings_string_value, &value) == 1) {
        out->clear();
        setTo(*out, value.value);
    }
    return 0;
}

int PrinterInterface::printingQualityStringToDPI(const wchar_t* quality) const
{
    // The quality name is itself a settings key: a quality of "high" looks up "app_settings/high"
    // for its dots per inch. The string must outlive the message, because value points into it.
    const std::wstring key = std::wstring(L"app_settings/") + (quality ? quality : L"");
    DESettingsIntData value{key.c_str(), 0};
    if (DEProcessMessage(DEGetTopOwner(mObject), id::get_settings_int_value, &value) == 1)
        return value.value;
    return kDefaultResolution;
}

// Resolves in two steps, from the print quality setting to a quality name and from that name to a
// number; a failure in either gives kDefaultResolution.
int PrinterInterface::getPrintingResolutionSetting() const
{
    DESettingsStringData value{kQualityKey, nullptr};
    if (DEProcessMessage(DEGetTopOwner(mObject), id::get_settings_string_value, &value) != 1)
        return kDefaultResolution;
    const int dpi = printingQualityStringToDPI(value.value);
    // A resolution of none would divide by zero below.
    return dpi > 0 ? dpi : kDefaultResolution;
}

QList<ChoiceItem> PrinterInterface::getPrintWhatItemList() const
{
    return getMenuChoiceItems(DEGetTopOwner(mObject), L"print_what_menu", 0);
}

QList<ChoiceItem> PrinterInterface::getQualityItemList() const
{
    return getMenuChoiceItems(DEGetTopOwner(mObject), L"print_quality_menu", 0);
}

// Needs init() first. Pixels divided by dots per inch give inches: 5100 pixels at 600 are 8.5.
// Either pointer may be null.
int PrinterInterface::getCurrentPaperSizeInInch(double* width, double* height) const
{
    if (width)
        *width = double(mPrinter->width()) / mPrinter->logicalDpiX();
    if (height)
        *height = double(mPrinter->height()) / mPrinter->logicalDpiY();
    return 0;
}

// Sets exactly one of page and view. Printing all pages also takes the current page here, so that
// is the one the preview and the largest scale are worked out from.
void PrinterInterface::chooseLayoutObjects(DEDocumentWorkspaceLayout* layout) const
{
    if (mCurrentSettings.printWhat == PRINT_CURRENT_VIEW) {
        layout->page = nullptr;
        layout->view = mPrintData.view;
    } else {
        layout->page = mPrintData.page;
        layout->view = nullptr;
    }
}

// Asks the document to fit the page or view into the sheet and reads the resulting zoom back from
// the layout. Without a document, or if the layout fails, the answer is 1.0.
double PrinterInterface::getMaxPrintingScale()
{
    init();
    int W = mPrinter->width();
    int H = mPrinter->height();
    const int dpi = mPrinter->logicalDpiX();
    if (mCurrentSettings.printWhat == PRINT_CURRENT_VIEW) {
        // A view is printed inside the margins, so they are taken off both sides; a page uses the
        // full sheet.
        const QMargins margins = mPrinter->pageLayout().marginsPixels(dpi);
        W -= margins.left() + margins.right();
        H -= margins.top() + margins.bottom();
    }
    DEDocumentWorkspaceLayout layout{};
    chooseLayoutObjects(&layout);
    layout.flags = kFitFlags;
    layout.xResolution = layout.yResolution = dpi / kCmPerInch;
    layout.width = W;
    layout.height = H;
    layout.zoom = mCurrentSettings.scale;
    const bool laidOut = mPrintData.document
                         && DEProcessMessage(mPrintData.document, id::get_document_workspace_layout, &layout) == 0;
    destroyBoxes(layout);
    return laidOut ? layout.zoom : 1.0;
}

QImage PrinterInterface::makePreviewImage(int width, int height, QWidget* shareWidget)
{
    init();
    double paperWidth = 0.0, paperHeight = 0.0;
    getCurrentPaperSizeInInch(&paperWidth, &paperHeight);
    // Pixels per inch along the longer side: an image of 170 by 220 for paper of 8.5 by 11 inches
    // gives 220 / 11 = 20.
    const double perInch = width > height ? width / paperWidth : height / paperHeight;
    DEDocumentWorkspaceLayout layout{};
    chooseLayoutObjects(&layout);
    layout.flags = kOnlyObjectFlag;
    layout.width = width;
    layout.height = height;
    layout.zoom = mCurrentSettings.scale;
    layout.xResolution = layout.yResolution = perInch / kCmPerInch;
    QImage image;
    sDEObject* bitmap = nullptr;
    {
        DEPrintInit init{};
        init.document = mPrintData.document;
        init.layout = &layout;
        init.factor = 1;
        init.topDown = true;
        init.width = width;
        init.height = height;
        // This scope ends the print, which was given the address of layout, before the layout's
        // boxes are destroyed.
        OffscreenPrint print(init, shareWidget);
        if (print.valid()) {
            bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
            if (bitmap && print.printToBitmap(bitmap, false) == 0)
                print.renderRemainingTiles(nullptr, nullptr);
        }
    }
    destroyBoxes(layout);
    if (bitmap) {
        image = convertDEBitmapToImage(bitmap);
        DEDestroyObject(bitmap);
    }
    return image;
}

// Answers 1 when printed and 0 when the user cancels or something fails. A document without pages
// answers 1 before any dialog appears.
int PrinterInterface::printDocument(QWidget* parent)
{
    init();
    sDEObject* document = mPrintData.document;
    const std::vector<sDEObject*> pages = sortedPages(document);
    if (pages.empty())
        return 1;
    const int pageCount = int(pages.size());
    const bool allPages = mCurrentSettings.printWhat == PRINT_ALL_PAGES;
    QPrinter& printer = *mPrinter;
    // The printer object is kept between prints, so the range and copies of the last one are
    // cleared before the dialog shows them.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
    printer.setFromTo(0, 0);
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, allPages ? pageCount : 1);
        ArrowCursor arrow;
        if (dialog.exec() != QDialog::Accepted)
            return 0;
    }
    int first = 1, last = 1;
    if (allPages) {
        first = printer.fromPage();
        last = printer.toPage();
        // Zero for both means that no range was chosen, so all pages are printed.
        if (first == 0 && last == 0) {
            first = 1;
            last = pageCount;
        }
        // Keeps the range within the document and in order: with 5 pages, 3 to 9 becomes 3 to 5.
        first = std::clamp(first, 1, pageCount);
        last = std::clamp(last, first, pageCount);
    }
    printer.setFullPage(true);
    const int W = printer.width(), H = printer.height();
    const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    const int r = mCurrentSettings.resolution > 0 ? mCurrentSettings.resolution : kDefaultResolution;
    QPainter painter;
    // A printer that cannot be painted on printed nothing: that is no success.
    if (!painter.begin(&printer))
        return 0;
    // Looked up after the print dialog has closed. An open modal dialog such as the preview must
    // be the parent, or it would block input to the progress dialog.
    QWidget* modal = QApplication::activeModalWidget();
    std::unique_ptr<PrintProgress> progress = makePrintProgress(modal ? modal : mWidget, false);
    progress->setPage(1, last);
    int result = 1;
    if (allPages) {
        for (int number = first; number <= last; ++number) {
            progress->setPage(number, last);
            DEDocumentWorkspaceLayout layout{};
            // The range counts positions in the sorted list, not the pages' own numbers: for pages
            // numbered 3, 7 and 9, position 2 is page 7.
            layout.page = pages[std::size_t(number - 1)];
            layout.flags = kOnlyObjectFlag;
            // With W 4960, dpiX 600 and r 300 the layout is 2480 wide. The viewport below becomes
            // 9920 for a window of 4960, so each layout pixel covers two device pixels and the
            // sheet is filled.
            layout.width = scaled(W, r, dpiX);
            layout.height = scaled(H, r, dpiY);
            layout.zoom = mCurrentSettings.scale;
            layout.xResolution = layout.yResolution = r / kCmPerInch;
            // Layout pixels at r dots per inch fill the page; vertically by the vertical resolution.
            painter.setViewport(0, 0, scaled(W, dpiX, r), scaled(H, dpiY, r));
            const int tiles = printPage(document, kPageTileScale, &layout, &painter, progress.get());
            destroyBoxes(layout);
            if (tiles != 0) {
                printer.abort();
                result = 0;
                break;
            }
            // The text pass lays the page out again in device pixels, and the plain viewport takes
            // the enlargement back.
            layout.width = W;
            layout.height = H;
            layout.xResolution = dpiX / kCmPerInch;
            layout.yResolution = dpiY / kCmPerInch;
            painter.setViewport(0, 0, W, H);
            const int texts = printPageText(document, &layout, &painter);
            destroyBoxes(layout);
            if (texts != 0) {
                printer.abort();
                result = 0;
                break;
            }
            // Called between pages only, as one more call would add an empty sheet.
            if (number != last)
                printer.newPage();
        }
    } else {
        result = printOnePage(painter, r, W, H, dpiX, dpiY);
    }
    progress.reset();
    painter.end();
    return result;
}

// Prints the current page or view in the same two passes as the loop above. The texts are tried
// even if the tiles failed, but success needs both.
int PrinterInterface::printOnePage(QPainter& painter, int r, int W, int H, int dpiX, int dpiY)
{
    DEDocumentWorkspaceLayout layout{};
    if (mCurrentSettings.printWhat == PRINT_CURRENT_VIEW) {
        layout.view = mPrintData.view;
        const QMargins margins = mPrinter->pageLayout().marginsPixels(dpiX);
        painter.setViewport(0, 0, scaled(W, dpiX, r), scaled(H, dpiY, r));
        // The view lies inside the margins; this window holds for the texts too.
        painter.setWindow(-scaled(margins.left(), r, dpiX), -scaled(margins.top(), r, dpiY), W, H);
    } else {
        // Reported only: the current page is printed all the same.
        (void)DQ_FAILS(mCurrentSettings.printWhat == PRINT_CURRENT_PAGE,
                       "mCurrentSettings.printWhat == PRINT_CURRENT_PAGE");
        layout.page = mPrintData.page;
        painter.setViewport(0, 0, scaled(W, dpiX, r), scaled(H, dpiY, r));
    }
    layout.flags = kOnlyObjectFlag;
    layout.width = scaled(W, r, dpiX);
    layout.height = scaled(H, r, dpiY);
    layout.zoom = mCurrentSettings.scale;
    layout.xResolution = layout.yResolution = r / kCmPerInch;
    const bool tiles = printPage(mPrintData.document, kPageTileScale, &layout, &painter, nullptr) == 0;
    destroyBoxes(layout);
    layout.width = W;
    layout.height = H;
    layout.xResolution = dpiX / kCmPerInch;
    layout.yResolution = dpiY / kCmPerInch;
    if (mCurrentSettings.printWhat != PRINT_CURRENT_VIEW)
        painter.setViewport(0, 0, W, H);
    const bool texts = printPageText(mPrintData.document, &layout, &painter) == 0;
    destroyBoxes(layout);
    return tiles && texts ? 1 : 0;
}

// Renders the layout tile by tile and paints each tile as it comes. Answers 0 when all is done and
// -1 otherwise; progress may be null, and then just an aborted printer stops it.
int PrinterInterface::printPage(sDEObject* document, int scale, DEDocumentWorkspaceLayout* layout, QPainter* painter,
                                PrintProgress* progress)
{
    sTKRenderDevice* device = TKICreateQtDevice(painter);
    DEPrintInit init{};
    init.document = document;
    init.layout = layout;
    init.factor = scale;
    init.topDown = true;
    init.width = layout->width;
    init.height = layout->height;
    init.textDevice = device;
    int state = -1;
    {
        OffscreenPrint print(init, mWidget);
        if (print.valid()) {
            QPrinter* printer = mPrinter.get();
            state = print.renderRemainingTiles(
                [progress, printer](int done, int total) {
                    if (progress) {
                        progress->setProgress(done, total);
                        // Clicks on Cancel and Suspend are handled in here; while suspended, the
                        // call does not return. That is why cancelled() is asked afterwards.
                        QApplication::processEvents();
                        if (progress->cancelled()) {
                            printer->abort();
                            return false;
                        }
                    }
                    return printer->printerState() != QPrinter::Aborted;
                },
                [painter](const DEPrintNextData& tile) {
                    // The rectangle is in layout pixels; the painter's viewport stretches it to
                    // device pixels.
                    painter->drawImage(QRect(tile.x, tile.y, tile.width, tile.height), tileImage(tile));
                });
            DEPrintStateData last{};
            if (progress && print.state(&last) >= 0) {
                progress->setProgress(last.index, last.total);
                QApplication::processEvents();
            }
        }
    }
    // The device goes after the print that was given it as textDevice, and before the caller ends
    // the painter it draws on.
    if (device)
        TKIDestroyDevice(device);
    return state == 1 ? 0 : -1;
}

// Draws the texts straight through the painter's device instead of as image tiles, so they keep
// the printer's resolution. Answers -1 if the print object cannot be made or the message fails.
int PrinterInterface::printPageText(sDEObject* document, DEDocumentWorkspaceLayout* layout, QPainter* painter)
{
    sTKRenderDevice* device = TKICreateQtDevice(painter);
    DEPrintInit init{};
    init.document = document;
    init.layout = layout;
    init.tileSize = kTextTileSize;
    init.factor = 1;
    init.topDown = true;
    init.textDevice = device;
    int result = -1;
    if (sDEObject* print = DECreateObject(id::print, document, &init)) {
        const int status = DEProcessMessage(print, id::print_text, nullptr);
        result = DQ_FAILS(status >= 0, "status >= 0") ? -1 : 0;
        DEDestroyObject(print);
    }
    if (device)
        TKIDestroyDevice(device);
    return result;
}

} // namespace deqt
