// The HTML message box: a rich text with working links and up to two buttons, answering the
// button pressed. Links go to the user's web browser; the text stays as it is.
#ifndef KX3DE_INTERFACE_QT_HTML_MSG_BOX_DIALOG_H
#define KX3DE_INTERFACE_QT_HTML_MSG_BOX_DIALOG_H

#include "dialogs/html-msg-box-dialog-ui.h"

namespace deqt {

class HtmlMsgBoxDialog : public HtmlMsgBoxDialogUI {
    Q_OBJECT

public:
    // Button codes as the message boxes use them: 1 OK, 2 Cancel, 3 Yes, 4 No; any other hides
    // its button. Answers the code of the button pressed, 0 when the box was closed otherwise.
    static int showHtmlMsgBoxDialog(const QString& text, int button1Code, int button2Code, QWidget* parent);

    HtmlMsgBoxDialog(const QString& text, int button1Code, int button2Code, QWidget* parent, const QString& name,
                     Qt::WindowFlags flags);
    ~HtmlMsgBoxDialog() override;

    void setButtons(int button1Code, int button2Code);

public slots:
    void buttonClicked();
    void openURL(const QString& link);
    // The form empties the buttons' texts: they are given again.
    void languageChange() override;

private:
    void labelButtons();

    int mButton1Code = 0;
    int mButton2Code = 0;
};

} // namespace deqt

#endif
