// The form of the print progress: the page line and a progress bar in a group, Suspend, Resume
// and Cancel beside them.
#ifndef KX3DE_INTERFACE_QT_PRINT_PROGRESS_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_PRINT_PROGRESS_DIALOG_UI_H

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class PrintProgressDialogUI : public QDialog {
    Q_OBJECT

public:
    PrintProgressDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~PrintProgressDialogUI() override;

    QGroupBox* buttonGroup1;
    QLabel* textLabeltPageStatus;
    QProgressBar* progressBar;
    QPushButton* buttonSuspend;
    QPushButton* buttonResume;
    QPushButton* buttonCancel;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;
};

#endif
