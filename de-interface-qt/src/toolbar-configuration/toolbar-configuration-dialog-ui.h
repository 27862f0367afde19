// The form of the toolbar configuration dialog: a help line, the editing area in a view that
// scrolls what the screen cannot hold, and Reset, Restore, Cancel and OK below.
#ifndef KX3DE_INTERFACE_QT_TOOLBAR_CONFIGURATION_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_TOOLBAR_CONFIGURATION_DIALOG_UI_H

#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

class ToolbarConfigurationDialogUI : public QDialog {
    Q_OBJECT

public:
    ToolbarConfigurationDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ToolbarConfigurationDialogUI() override;

    QLabel* helpText;
    QScrollArea* drawingScroll;
    QWidget* drawingArea;
    QPushButton* buttonReset;
    QPushButton* buttonRestore;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* ToolbarConfigurationDialogUILayout;
    QBoxLayout* layout0;
    QBoxLayout* layout1;
    QBoxLayout* layoutDialogButtons;
};

#endif
