/*
 * Runs the print preview as a modal dialog over a PreviewPrinter, which holds the settings and
 * draws the picture. prepare resets the settings and fills the controls from the printer; after
 * that each control writes its one setting back through changeSettings. Where the change can alter
 * the picture, the scale is brought up to date first and the preview is drawn again. The printer
 * is used but not owned and has to outlive the dialog.
 */
#include "printing/print-preview-dialog.h"

#include "utils/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

#include <cmath>
#include <string>

namespace deqt {

namespace {

constexpr int kPreviewSide = 300;
// Leaves 5 pixels on each side of a picture 300 pixels long.
constexpr int kFrameSide = 310;

// Combo entries in order stand for the active view, the active page and every page.
constexpr int kPrintWhatOfEntry[] = {2, 1, 0};
// The entry the combo opens on; the settings start with what it stands for, so that a print
// started without touching the combo prints what the combo shows.
constexpr int kFirstPrintWhatEntry = 1;

} // namespace

// The printer stays null until prepare. The base constructor has already made the spin box, so its
// line edit can be found here.
PrintPreviewDialog::PrintPreviewDialog(QWidget* parent)
    : PrintPreviewDialogUI(parent, QString(), true, modalDialogFlags())
    , printer(nullptr)
    , adjustToPaper(false)
{
    // Return in the scale field takes the typed value instead of pressing a button.
    if (auto* field = scale->findChild<QLineEdit*>())
        field->installEventFilter(this);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

// exec returns only when the dialog is closed, so it can be deleted right after. The printer must
// not be null, since prepare uses it at once.
void PrintPreviewDialog::RunPreview(PreviewPrinter* printer, QWidget* parent)
{
    auto* dialog = new PrintPreviewDialog(parent);
    dialog->prepare(printer);
    if (parent)
        dialog->move(parent->pos() + QPoint(30, 30));
    dialog->exec();
    delete dialog;
}

void PrintPreviewDialog::prepare(PreviewPrinter* previewPrinter)
{
    printer = previewPrinter;
    printer->resetCurrentSettings();
    scale->setEnabled(false);
    AdjustToPaperCheckBox->setChecked(false);

    comboBoxPrintWhat->clear();
    for (const ChoiceItem& item : printer->getPrintWhatItemList())
        comboBoxPrintWhat->addItem(item.mText);
    comboBoxPrintWhat->setCurrentIndex(kFirstPrintWhatEntry);
    // Setting the index from code does not emit activated, so the matching setting is written
    // here.
    changeSettings([](PrinterSettings& s) { s.printWhat = kPrintWhatOfEntry[kFirstPrintWhatEntry]; });

    QString currentQuality;
    printer->getQualitySettingString(&currentQuality);
    comboPrintQuality->clear();
    qualityItems = printer->getQualityItemList();
    for (qsizetype i = 0; i < qualityItems.size(); ++i) {
        comboPrintQuality->addItem(qualityItems[i].mText);
        if (!currentQuality.isEmpty() && qualityItems[i].mValue == currentQuality)
            comboPrintQuality->setCurrentIndex(int(i));
    }
    // A combo box selects the first entry added to it, so with no current quality the selection
    // has to be cleared.
    if (currentQuality.isEmpty())
        comboPrintQuality->setCurrentIndex(-1);
    update_scale();
    update_preview();
}

// Reads all the settings, lets change alter its part and writes them back, so that the other
// fields keep their values.
void PrintPreviewDialog::changeSettings(const std::function<void(PrinterSettings&)>& change)
{
    PrinterSettings settings{};
    printer->getCurrentSettings(&settings);
    change(settings);
    printer->setCurrentSettings(&settings);
}

void PrintPreviewDialog::update_scale()
{
    if (adjustToPaper) {
        // Cutting off the fraction keeps the scale within the largest that fits: 0.756 becomes 75.
        // If the number differs from the one shown, setValue also runs scale_valueChanged, which
        // stores it.
        scale->setValue(int(std::fabs(printer->getMaxPrintingScale() * 100.0)));
        scale->setEnabled(false);
    } else {
        scale->setEnabled(true);
    }
}

void PrintPreviewDialog::update_preview()
{
    double w = 0.0;
    double h = 0.0;
    printer->getCurrentPaperSizeInInch(&w, &h);
    int width = kPreviewSide;
    int height = kPreviewSide;
    // The longer side gets 300 pixels and the other follows in proportion: paper of 8.5 by 11
    // gives 231 by 300. If a size is not above zero, the picture stays a square of 300.
    if (w > 0.0 && h > 0.0) {
        if (h <= w)
            height = int(h / w * kPreviewSide);
        else
            width = int(w / h * kPreviewSide);
    }
    const QImage image = printer->makePreviewImage(width, height, this);
    QPixmap frame(kFrameSide, kFrameSide);
    frame.fill(Qt::gray);
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter painter(&frame);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // The outline starts one pixel outside the picture, which is drawn from 5. Without an
        // image the white sheet stays blank.
        painter.drawRect(4, 4, width + 2, height + 2);
        if (!image.isNull())
            painter.drawImage(5, 5, image);
    }
    PreviewArea->setPixmap(frame);
}

void PrintPreviewDialog::scale_valueChanged(int value)
{
    // The base class connects this slot in its constructor, so a change of value before prepare
    // would find no printer.
    if (!printer)
        return;
    changeSettings([value](PrinterSettings& s) { s.scale = value / 100.0; });
    update_preview();
}

void PrintPreviewDialog::comboBoxPrintWhat_activated(int index)
{
    if (index >= 0 && index < int(std::size(kPrintWhatOfEntry)))
        changeSettings([index](PrinterSettings& s) { s.printWhat = kPrintWhatOfEntry[index]; });
    // What is printed can change the largest scale that fits, so the scale comes before the
    // picture.
    update_scale();
    update_preview();
}

void PrintPreviewDialog::AdjustToPaperCheckBox_stateChanged(int state)
{
    adjustToPaper = state != Qt::Unchecked;
    update_scale();
    update_preview();
}

void PrintPreviewDialog::comboPrintQuality_activated(int index)
{
    // Also turns down -1, the index of an empty selection.
    if (index < 0 || index >= qualityItems.size())
        return;
    std::wstring key;
    setTo(key, qualityItems[index].mValue);
    const int resolution = printer->printingQualityStringToDPI(key.c_str());
    changeSettings([resolution](PrinterSettings& s) { s.resolution = resolution; });
}

void PrintPreviewDialog::pushButtonPrintFormat_clicked()
{
    // The paper may differ afterwards, so scale and picture are worked out again whatever
    // pageSetup answers.
    printer->pageSetup(this);
    update_scale();
    update_preview();
}

void PrintPreviewDialog::pushButtonPrint_clicked()
{
    // The dialog closes only after a successful print; otherwise it stays open with its settings.
    // It closes through reject in both cases, so the dialog's result does not tell printing from
    // cancelling.
    if (printer->printDocument(this) == 1)
        reject();
}

void PrintPreviewDialog::reject()
{
    QDialog::reject();
}

bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<QLineEdit*>(watched) && watched->parent() == scale) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Losing the focus makes the spin box take the typed value.
                setFocus();
                scale->interpretText();
                // Answering true stops the key here, so neither the field nor the dialog sees it.
                // Other events on the field pass through unchanged.
                return true;
            }
        }
        return false;
    }
    return PrintPreviewDialogUI::eventFilter(watched, event);
}

} // namespace deqt
