// The form of the HTML message box: the rich text above a row of two buttons, centred.
#ifndef KX3DE_INTERFACE_QT_HTML_MSG_BOX_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_HTML_MSG_BOX_DIALOG_UI_H

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace deqt {
class AboutDialogText;
} // namespace deqt

class HtmlMsgBoxDialogUI : public QDialog {
    Q_OBJECT

public:
    HtmlMsgBoxDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~HtmlMsgBoxDialogUI() override;

    deqt::AboutDialogText* textBox;
    QPushButton* button1;
    QPushButton* button2;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* HtmlMsgBoxDialogUILayout;
    QBoxLayout* layoutDialogButtons;
};

#endif
