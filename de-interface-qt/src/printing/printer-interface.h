// The engine class printer_interface: the application's page setup, printing and print preview.
// The peer keeps the printer with its page setup and the current settings: what to print (all
// pages, the current page, the current view), the zoom and the resolution at which the engine
// renders the pages. Pages are rendered tile by tile offscreen at that resolution and drawn on the
// printer; their texts are drawn after them at the printer's own resolution.
#ifndef KX3DE_INTERFACE_QT_PRINTER_INTERFACE_H
#define KX3DE_INTERFACE_QT_PRINTER_INTERFACE_H

#include "de/de.h"
#include "printing/preview-printer.h"
#include "utils/widgets.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace deqt {

class PrintProgress;

class PrinterInterface : public PreviewPrinter {
public:
    enum PrintWhat { PRINT_ALL_PAGES = 0, PRINT_CURRENT_PAGE = 1, PRINT_CURRENT_VIEW = 2 };
    static constexpr int kDefaultResolution = 150;

    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    PrinterInterface(sDEObject* object, QWidget* widget);
    ~PrinterInterface() override;

    int process(int messageId, void* data);

    int init();
    QPrinter* printer() const { return mPrinter.get(); }
    int getCurrentSettings(PrinterSettings* out) const override;
    int setCurrentSettings(const PrinterSettings* in) override;
    int resetCurrentSettings() override;
    int pageSetup(QWidget* parent) override;
    int getQualitySettingString(QString* out) const override;
    int printingQualityStringToDPI(const wchar_t* quality) const override;
    int getPrintingResolutionSetting() const;
    QList<ChoiceItem> getPrintWhatItemList() const override;
    QList<ChoiceItem> getQualityItemList() const override;
    int getCurrentPaperSizeInInch(double* width, double* height) const override;
    double getMaxPrintingScale() override;
    QImage makePreviewImage(int width, int height, QWidget* shareWidget) override;
    // 1 printed or nothing to print, 0 cancelled or failed.
    int printDocument(QWidget* parent) override;
    // 0 when every tile was drawn, -1 otherwise.
    int printPage(sDEObject* document, int scale, DEDocumentWorkspaceLayout* layout, QPainter* painter,
                  PrintProgress* progress);
    int printPageText(sDEObject* document, DEDocumentWorkspaceLayout* layout, QPainter* painter);

    void setPrintData(const DEPrinterInterfaceData& data) { mPrintData = data; }

private:
    // The page and view to lay out, by what is printed.
    void chooseLayoutObjects(DEDocumentWorkspaceLayout* layout) const;
    int printOnePage(QPainter& painter, int r, int W, int H, int dpiX, int dpiY);

    QWidget* mWidget;
    sDEObject* mObject;
    PrinterSettings mCurrentSettings{};
    DEPrinterInterfaceData mPrintData{};
    std::unique_ptr<QPrinter> mPrinter;
};

bool registerPrinterInterfaceClass();

} // namespace deqt

#endif
