// The print preview: a small picture of the page as it would print, and the choices of what to
// print, the quality and the scale. Every change writes through to the printer interface's
// current settings at once, so a print started from here, or later from the same printer
// interface, uses them.
#ifndef KX3DE_INTERFACE_QT_PRINT_PREVIEW_DIALOG_H
#define KX3DE_INTERFACE_QT_PRINT_PREVIEW_DIALOG_H

#include "printing/preview-printer.h"
#include "printing/print-preview-dialog-ui.h"

#include <functional>

namespace deqt {

class PrintPreviewDialog : public PrintPreviewDialogUI {
    Q_OBJECT

public:
    // Runs the whole preview modally; parent may be null.
    static void RunPreview(PreviewPrinter* printer, QWidget* parent);

    explicit PrintPreviewDialog(QWidget* parent);
    ~PrintPreviewDialog() override;

public slots:
    void reject() override;
    void pushButtonPrint_clicked() override;
    void pushButtonPrintFormat_clicked() override;
    void scale_valueChanged(int value) override;
    void AdjustToPaperCheckBox_stateChanged(int state) override;
    void comboBoxPrintWhat_activated(int index) override;
    void comboPrintQuality_activated(int index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare(PreviewPrinter* printer);
    void update_scale();
    void update_preview();
    void changeSettings(const std::function<void(PrinterSettings&)>& change);

    PreviewPrinter* printer;
    bool adjustToPaper;
    QList<ChoiceItem> qualityItems;
};

} // namespace deqt

#endif
