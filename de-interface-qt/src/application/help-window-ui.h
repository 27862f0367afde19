// The form of the help pane: one text, framed, that wraps at the pane's width.
#ifndef KX3DE_INTERFACE_QT_HELP_WINDOW_UI_H
#define KX3DE_INTERFACE_QT_HELP_WINDOW_UI_H

#include <QWidget>

class QGridLayout;

namespace deqt {
class PictureTextBrowser;
} // namespace deqt

class HelpWindowUI : public QWidget {
    Q_OBJECT

public:
    HelpWindowUI(QWidget* parent, const QString& name, Qt::WindowFlags flags);
    ~HelpWindowUI() override;

    deqt::PictureTextBrowser* textBrowser1;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QGridLayout* HelpWindowUILayout;
};

#endif
