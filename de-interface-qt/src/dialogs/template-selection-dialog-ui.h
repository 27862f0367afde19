// The form of the template selection dialog: the list of templates with a preview of the
// highlighted one beside it, and Cancel and OK below.
#ifndef KX3DE_INTERFACE_QT_TEMPLATE_SELECTION_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_TEMPLATE_SELECTION_DIALOG_UI_H

#include <QDialog>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TemplateSelectionDialogUI : public QDialog {
    Q_OBJECT

public:
    TemplateSelectionDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TemplateSelectionDialogUI() override;

    QLabel* textLabel1;
    QListWidget* listTemplates;
    QGroupBox* buttonGroup1;
    QLabel* pixmapLabel;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* TemplateSelectionDialogUILayout;
    QBoxLayout* layout3;
    QBoxLayout* layoutDialogButtons;
    QBoxLayout* buttonGroup1Layout;
};

#endif
