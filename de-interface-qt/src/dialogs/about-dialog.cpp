/*
 * Fills the about form with pictures and text from the engine and handles its links.
 * showAboutDialog creates the dialog, sets the pictures and blocks until it closes. A link that
 * names an engine string replaces the text with that string's wording for a while;
 * setContentToBaseText brings the base text back, on the timer or on a press into the text.
 */
#include "dialogs/about-dialog.h"

#include "dialogs/about-dialog-text.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QLabel>
#include <QTimer>

#include <string>

namespace deqt {

namespace {

constexpr int kRestoreMs = 8000;

// The picture under the key, from the object or the nearest of its owners that has one: the
// pictures are the application's, the box's object a member of it.
sDEObject* pictureOf(sDEObject* object, const wchar_t* key)
{
    const int id = DEGetStringIndex(key, 0);
    if (id == 0)
        return nullptr;
    // A member of that name that is not a bitmap does not end the search; the next owner is tried.
    for (sDEObject* owner = object; owner; owner = DEGetOwner(owner))
        if (sDEObject* picture = DEGetMemberByID(owner, id); picture && DEIsA(picture, DE_C_BITMAP) > 0)
            return picture;
    return nullptr;
}

} // namespace

void openLinkInDefaultBrowser(const QString& link)
{
    // The message takes a writable buffer, so the link is copied into a local string that outlives
    // the call.
    std::wstring address;
    setTo(address, link);
    DEProcessClassMessage(id::application_window, id::open_url_in_default_browser, address.data());
}

void AboutDialog::showAboutDialog(sDEObject* object, QWidget* parent, const QString& text)
{
    auto* dialog = new AboutDialog(object, text, parent, QString(), modalDialogFlags());
    dialog->pixmapLabel1->setPixmap(convertDEBitmapToPixmap(pictureOf(object, L"app_icon48_bitmap")));
    dialog->pixmapLabel2->setPixmap(convertDEBitmapToPixmap(pictureOf(object, L"about_banner_bitmap")));
    // Comes after the pictures are set, because their sizes count in the dialog's size.
    dialog->adjustSize();
    dialog->setFocus();
    dialog->setCursor(Qt::ArrowCursor);
    dialog->exec();
    delete dialog;
}

AboutDialog::AboutDialog(sDEObject* object, const QString& baseText, QWidget* parent, const QString& name,
                         Qt::WindowFlags flags)
    : AboutDialogUI(parent, name, true, flags)
    , mObject(object)
    , mBaseText(baseText)
    , mTimer(new QTimer(this))
{
    // Also runs safely this early: the timer already exists, and disconnecting or stopping what
    // was never started does nothing.
    setContentToBaseText();
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
    frame3->setAutoFillBackground(true);
    QPalette background = frame3->palette();
    background.setBrush(QPalette::Window, palette().brush(QPalette::Window));
    frame3->setPalette(background);
    connect(textLabel1, &AboutDialogText::linkClicked, this, &AboutDialog::openURL);
    connect(mTimer, &QTimer::timeout, this, &AboutDialog::setContentToBaseText);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setContentToBaseText()
{
    textLabel1->setText(mBaseText);
    // The base text needs no restoring, so presses into it are ignored until the next replacement.
    disconnect(textLabel1, &AboutDialogText::clicked, this, &AboutDialog::setContentToBaseText);
    mTimer->stop();
}

void AboutDialog::openURL(const QString& link)
{
    std::wstring key;
    setTo(key, link);
    // An index above 0 means that the engine knows the link's text as a string key.
    if (!key.empty() && DEGetStringIndex(key.c_str(), 0) > 0) {
        std::wstring wording;
        de::appendStringValue(mObject, key.c_str(), wording);
        QString shown;
        setTo(shown, wording);
        textLabel1->setText(shown);
        mTimer->setSingleShot(true);
        // Starting a running timer begins the 8 seconds anew, so a second wording gets its full
        // time.
        mTimer->start(kRestoreMs);
        // A mouse click activates the link on release, after its press was told, so that click
        // does not undo the replacement. The unique connection keeps a repeated replacement from
        // connecting twice.
        connect(textLabel1, &AboutDialogText::clicked, this, &AboutDialog::setContentToBaseText, Qt::UniqueConnection);
    }
    openLinkInDefaultBrowser(link);
}

} // namespace deqt
