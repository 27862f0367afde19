// The form of the print preview: the page's picture on the left; what to print, the quality, the
// scale or adjusting to the paper, page setup, print and cancel on the right. Its slots only warn
// until a dialog class gives them a meaning.
#ifndef KX3DE_INTERFACE_QT_PRINT_PREVIEW_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_PRINT_PREVIEW_DIALOG_UI_H

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

class PrintPreviewDialogUI : public QDialog {
    Q_OBJECT

public:
    PrintPreviewDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~PrintPreviewDialogUI() override;

    QFrame* previewFrame;
    QLabel* PreviewArea;
    QLabel* textLabel1_3;
    QComboBox* comboBoxPrintWhat;
    QLabel* textLabel1_2_2_2;
    QComboBox* comboPrintQuality;
    QLabel* textLabel1;
    QSpinBox* scale;
    QLabel* textLabel1_2;
    QCheckBox* AdjustToPaperCheckBox;
    QPushButton* pushButtonPrintFormat;
    QPushButton* pushButtonPrint;
    QPushButton* buttonCancel;

public slots:
    void reject() override;
    virtual void pushButtonPrint_clicked();
    virtual void pushButtonPrintFormat_clicked();
    virtual void scale_valueChanged(int value);
    virtual void AdjustToPaperCheckBox_clicked();
    virtual void AdjustToPaperCheckBox_stateChanged(int state);
    virtual void comboBoxPrintWhat_activated(int index);
    virtual void comboPrintQuality_activated(int index);
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QGridLayout* PrintPreviewDialogUILayout;
};

#endif
