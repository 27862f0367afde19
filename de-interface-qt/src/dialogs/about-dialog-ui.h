// The form of the about box: the banner across the top, then on a raised panel the application's
// icon beside the text, a line and the OK button.
#ifndef KX3DE_INTERFACE_QT_ABOUT_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_ABOUT_DIALOG_UI_H

#include <QDialog>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;

namespace deqt {
class AboutDialogText;
} // namespace deqt

class AboutDialogUI : public QDialog {
    Q_OBJECT

public:
    AboutDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~AboutDialogUI() override;

    QLabel* pixmapLabel2;
    QFrame* frame3;
    QLabel* pixmapLabel1;
    deqt::AboutDialogText* textLabel1;
    QFrame* line1;
    QPushButton* buttonOk;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* AboutDialogUILayout;
    QBoxLayout* frame3Layout;
    QBoxLayout* layout6;
    QBoxLayout* layout5;
    QBoxLayout* layout2;
};

#endif
