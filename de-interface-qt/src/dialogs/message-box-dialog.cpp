#include "dialogs/message-box-dialog.h"

#include "dialogs/about-dialog.h"
#include "dialogs/html-msg-box-dialog.h"
#include "ids/ids.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <map>
#include <span>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

// The toolkit's button codes, which travel between the record and the boxes.
enum QtButton { qtNone = 0, qtOk = 1, qtCancel = 2, qtYes = 3, qtNo = 4 };

enum ResultBit : unsigned { okBit = 1, yesBit = 2, noBit = 4, cancelBit = 8 };

enum Kind { information = 0, question = 1, warning = 2, critical = 3, about = 4, saveChanges = 5, html = 6 };

// A box shows at most three buttons.
using Places = std::array<int, 3>;

struct ButtonText {
    int code;
    const wchar_t* key;
    // The toolkit's own wording, shown when the application has no text under the key.
    const char* own;
};

constexpr ButtonText kMessageButtons[] = {
    {qtOk, L"ok_button_string", "OK"},
    {qtCancel, L"cancel_button_string", "Cancel"},
    {qtYes, L"yes_button_string", "&Yes"},
    {qtNo, L"no_button_string", "&No"},
};

// The save-changes question answers through Yes and No, so that one mapping serves both boxes.
constexpr ButtonText kSaveChangesButtons[] = {
    {qtYes, L"save_button_string", "&Save"},
    {qtNo, L"dont_save_button_string", "&Don't Save"},
    {qtCancel, L"cancel_button_string", "Cancel"},
};

constexpr Places kSaveChangesPlaces{qtCancel, qtNo, qtYes};

// The record's bits in their listing order, Yes, No, OK, Cancel, shown the other way round, so
// that the usual answer ends the row. Only as many as the box has places are kept: with all four,
// Yes is the one dropped.
Places buttonPlaces(unsigned buttons)
{
    constexpr std::pair<unsigned, int> kListing[] = {
        {yesBit, qtYes}, {noBit, qtNo}, {okBit, qtOk}, {cancelBit, qtCancel}};
    std::array<int, 4> listed{};
    std::size_t n = 0;
    for (const auto& [bit, code] : kListing)
        if (buttons & bit)
            listed[n++] = code;
    Places places{};
    for (std::size_t i = 0; i < places.size() && i < n; ++i)
        places[i] = listed[n - 1 - i];
    return places;
}

unsigned resultOf(int code)
{
    switch (code) {
    case qtYes:
        return yesBit;
    case qtNo:
        return noBit;
    case qtOk:
        return okBit;
    default:
        return cancelBit;
    }
}

QMessageBox::Icon iconOf(int kind)
{
    switch (kind) {
    case question:
        return QMessageBox::Question;
    case warning:
        return QMessageBox::Warning;
    case critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// No button stands for Escape or the close box: both end the box without an answer, which counts
// as cancel, also when the only button is OK.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

struct BoxContent {
    QString text;
    QMessageBox::Icon icon;
    Places places;
    std::span<const ButtonText> texts;
    int timeout;
};

// What the closed box left to do, for a short while, before the asker goes on.
void runPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the box and answers the code of the button that ended it, 0 for none.
int runBox(sDEObject* strings, QWidget* parent, const BoxContent& content)
{
    QPointer<QuestionBox> box = new QuestionBox(parent);
    box->setWindowFlags(modalDialogFlags());
    box->setWindowTitle(localizedString(strings, L"application_name"));
    box->setIcon(content.icon);
    // Messages name documents and files; a name is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(content.text);
    box->setModal(true);
    std::map<const QAbstractButton*, int> codes;
    Places places = content.places;
    // A box asked with no buttons still needs one to be answered with.
    if (places[0] == qtNone)
        places[0] = qtOk;
    for (int code : places) {
        for (const ButtonText& t : content.texts) {
            if (t.code != code)
                continue;
            // One role for every button keeps them in the order given on every platform.
            QPushButton* button = box->addButton(localizedString(strings, t.key, QString::fromUtf8(t.own)),
                                                 QMessageBox::ActionRole);
            codes[button] = code;
        }
    }
    box->setCursor(Qt::ArrowCursor);
    if (content.timeout > 0)
        QTimer::singleShot(content.timeout, box.data(), &QWidget::close);
    setupDialogButtonsHeight(box);
    box->setSizeGripEnabled(true);
    box->exec();
    int code = qtNone;
    if (box) {
        const auto found = codes.find(box->clickedButton());
        code = found != codes.end() ? found->second : qtNone;
        delete box;
    }
    return code;
}

} // namespace

bool registerMessageBoxDialogClass()
{
    return MessageBoxDialog::registerDEClass();
}

bool MessageBoxDialog::registerDEClass()
{
    return de::registerClassOnBase(id::message_box_dialog, id::window, sizeof(MessageBoxDialog*), deClassProc,
                                   baseProc, DQ_SOURCE, __LINE__);
}

int MessageBoxDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    auto make = [object](void* creation, QWidget**) -> MessageBoxDialog* {
        QWidget* top = nullptr;
        if (!dialogParent(creation, &top, DQ_SOURCE))
            return nullptr;
        // A question asked from inside a modal dialog belongs to that dialog, or it would wait
        // behind it, out of the user's reach.
        if (QWidget* modal = QApplication::activeModalWidget())
            top = modal->window();
        // The box has no widget of its own for the window class to show or move.
        return new MessageBoxDialog(object, top);
    };
    return peerClassProc<MessageBoxDialog>(object, id::message_box_dialog, messageId, data, make, "aw != 0");
}

MessageBoxDialog::MessageBoxDialog(sDEObject* object, QWidget* parent)
    : mObject(object)
    , mParent(parent)
{
}

int MessageBoxDialog::process(int messageId, void* data)
{
    if (messageId == id::run_modal_dialog)
        return runModalDialog(static_cast<DEMessageBoxData*>(data));
    return baseProc(mObject, messageId, data);
}

int MessageBoxDialog::DarwinConfirmSaveDialog(const wchar_t* documentName, sDEObject* object, QWidget* parent)
{
    QString name;
    setTo(name, documentName);
    QString text = localizedString(object, L"save_changes_question_string");
    text.replace(QLatin1String("${0}"), name);
    const int code = runBox(object, parent, {text, QMessageBox::NoIcon, kSaveChangesPlaces, kSaveChangesButtons, 0});
    runPendingEvents();
    return int(resultOf(code));
}

int MessageBoxDialog::runModalDialog(DEMessageBoxData* data)
{
    if (DQ_FAILS(data != nullptr, "mbd != 0"))
        return -1;
    switch (data->kind) {
    case saveChanges:
        data->result = DarwinConfirmSaveDialog(data->text, mObject, mParent);
        return 0;
    default:
        break;
    }
    QString text;
    setTo(text, data->text);
    const Places places = buttonPlaces(data->buttons);
    if (data->kind == about) {
        AboutDialog::showAboutDialog(mObject, mParent, text);
        data->result = int(okBit);
    } else if (data->kind == html) {
        // The HTML box has two places.
        data->result = int(resultOf(HtmlMsgBoxDialog::showHtmlMsgBoxDialog(text, places[0], places[1], mParent)));
    } else {
        const BoxContent content{text, iconOf(data->kind), places, kMessageButtons, data->timeout};
        data->result = int(resultOf(runBox(mObject, mParent, content)));
    }
    runPendingEvents();
    return 1;
}

} // namespace deqt
