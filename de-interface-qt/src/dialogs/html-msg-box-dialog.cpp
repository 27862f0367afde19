/*
 * Shows a rich text with up to two buttons and returns the pressed button's code as the dialog
 * result. The constructor fills the form and stores both codes, labelButtons turns each code into
 * wording or hides its button, and a click ends the dialog with the stored code. Keeping the codes
 * lets the labels be rebuilt after a language change empties them.
 */
#include "dialogs/html-msg-box-dialog.h"

#include "dialogs/about-dialog-text.h"
#include "dialogs/about-dialog.h"
#include "utils/widgets.h"

#include <QPushButton>

namespace deqt {

namespace {

struct ButtonText {
    int code;
    const char* key;
};

constexpr ButtonText kButtonTexts[] = {
    {1, "ok_button_string"},
    {2, "cancel_button_string"},
    {3, "yes_button_string"},
    {4, "no_button_string"},
};

} // namespace

int HtmlMsgBoxDialog::showHtmlMsgBoxDialog(const QString& text, int button1Code, int button2Code, QWidget* parent)
{
    auto* box = new HtmlMsgBoxDialog(text, button1Code, button2Code, parent, QString(), modalDialogFlags());
    // The constructor has set text and labels by now, so the size comes from the real content.
    box->adjustSize();
    box->setCursor(Qt::ArrowCursor);
    const int code = box->exec();
    delete box;
    return code;
}

HtmlMsgBoxDialog::HtmlMsgBoxDialog(const QString& text, int button1Code, int button2Code, QWidget* parent,
                                   const QString& name, Qt::WindowFlags flags)
    : HtmlMsgBoxDialogUI(parent, name, true, flags)
{
    textBox->setText(text);
    connect(button1, &QPushButton::clicked, this, &HtmlMsgBoxDialog::buttonClicked);
    connect(button2, &QPushButton::clicked, this, &HtmlMsgBoxDialog::buttonClicked);
    setButtons(button1Code, button2Code);
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
    connect(textBox, &AboutDialogText::linkClicked, this, &HtmlMsgBoxDialog::openURL);
}

HtmlMsgBoxDialog::~HtmlMsgBoxDialog() = default;

void HtmlMsgBoxDialog::setButtons(int button1Code, int button2Code)
{
    mButton1Code = button1Code;
    mButton2Code = button2Code;
    labelButtons();
    button1->setFocus();
}

// Codes 1 and 0 give an OK button alone. Each button is shown first, since an earlier call may
// have hidden it.
void HtmlMsgBoxDialog::labelButtons()
{
    for (auto [button, code] : {std::pair{button1, mButton1Code}, std::pair{button2, mButton2Code}}) {
        button->show();
        // A C++17 lambda cannot capture a structured binding directly, hence the named copy.
        const auto* found = std::find_if(std::begin(kButtonTexts), std::end(kButtonTexts),
                                         [wanted = code](const ButtonText& t) { return t.code == wanted; });
        if (found == std::end(kButtonTexts))
            button->hide();
        else
            button->setText(tr(found->key));
    }
}

void HtmlMsgBoxDialog::languageChange()
{
    HtmlMsgBoxDialogUI::languageChange();
    labelButtons();
}

void HtmlMsgBoxDialog::buttonClicked()
{
    const QObject* from = sender();
    // A box closed without a button also ends in 0, QDialog::Rejected, which is the code of no
    // visible button.
    done(from == button1 ? mButton1Code : from == button2 ? mButton2Code : 0);
}

void HtmlMsgBoxDialog::openURL(const QString& link)
{
    openLinkInDefaultBrowser(link);
}

} // namespace deqt
