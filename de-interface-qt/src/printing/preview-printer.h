// What the print-preview and progress dialogs ask of the printer interface: its current print
// settings, the choices of its menus, the paper, the largest scale that fits, preview pictures,
// page setup and printing. The printer interface of the document window implements it; tests
// put a double in its place.
#ifndef KX3DE_INTERFACE_QT_PREVIEW_PRINTER_H
#define KX3DE_INTERFACE_QT_PREVIEW_PRINTER_H

#include "utils/widgets.h"

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

namespace deqt {

// printWhat: 0 every page of the document, 1 the active page, 2 the active view.
struct PrinterSettings {
    int printWhat;
    // 1.0 is 100 percent.
    double scale;
    // Dots per inch.
    int resolution;
};

class PreviewPrinter {
public:
    virtual ~PreviewPrinter() = default;

    virtual int getCurrentSettings(PrinterSettings* out) const = 0;
    virtual int setCurrentSettings(const PrinterSettings* in) = 0;
    virtual int resetCurrentSettings() = 0;
    virtual QList<ChoiceItem> getPrintWhatItemList() const = 0;
    virtual QList<ChoiceItem> getQualityItemList() const = 0;
    // The current quality's key; out is left alone when there is none.
    virtual int getQualitySettingString(QString* out) const = 0;
    virtual int printingQualityStringToDPI(const wchar_t* quality) const = 0;
    virtual double getMaxPrintingScale() = 0;
    virtual int getCurrentPaperSizeInInch(double* width, double* height) const = 0;
    // The document as it would print, in that size; a null image when it cannot be drawn.
    virtual QImage makePreviewImage(int width, int height, QWidget* shareWidget) = 0;
    virtual int pageSetup(QWidget* parent) = 0;
    // 1 when it printed.
    virtual int printDocument(QWidget* parent) = 0;
};

} // namespace deqt

#endif
