/*
 * Lets the user pick a view and returns the string id of the chosen button's name. Each run
 * determines a preselection, fits pictures to the screen, shows the dialog and, once accepted,
 * stores the name as the default view. selectedView is the single source of truth: clicks change
 * it and updateButtonState() derives the checked state of all buttons from it. The event filter
 * paints the buttons and lets a double click accept at once. Names and ids are converted through
 * the engine's string table, where an id of 0 or less counts as unknown.
 */
#include "dialogs/view-selection-dialog.h"

#include "ids/ids.h"
#include "interface-qt/picture-resolver.h"
#include "interface-qt/pictures.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"
#include "de/de-records.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <string>

namespace deqt {

namespace {

// Null until registerDEClass() hands it to the registration helper; process() then relies on it
// for each message other than run_modal_dialog.
DEMessageProc baseProc = nullptr;

constexpr const wchar_t* kDefaultViewKey = L"app_settings/default_view";
constexpr const wchar_t* kFallbackView = L"central_medium_view_menu";
// A lens is named after its view kind followed by "_lens".
constexpr qsizetype kLensEnding = 5;
// The picture's frame inside its button.
constexpr int kButtonRoom = 4;

// Looks up the id registered for a name. Callers have to check for a value above 0 before using
// it.
int stringId(const QString& name)
{
    std::wstring key;
    setTo(key, name);
    return DEGetStringIndex(key.c_str(), 0);
}

QString registeredName(int id)
{
    QString name;
    setTo(name, DEGetString(id));
    return name;
}

} // namespace

bool registerViewSelectionDialogClass()
{
    return ViewSelectionDialog::registerDEClass();
}

bool ViewSelectionDialog::registerDEClass()
{
    return de::registerClassOnBase(id::view_selection_dialog, id::window, sizeof(ViewSelectionDialog*),
                                   deClassProc, baseProc, DQ_SOURCE, __LINE__);
}

int ViewSelectionDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    // Creates the dialog for a new engine object and returns it both as a widget and as the typed
    // pointer, or returns null when no parent can be determined.
    auto make = [object](void* creation, QWidget** widget) -> ViewSelectionDialog* {
        QWidget* parent = nullptr;
        if (!dialogParent(creation, &parent, DQ_SOURCE))
            return nullptr;
        auto* dialog = new ViewSelectionDialog(object, parent);
        *widget = dialog;
        return dialog;
    };
    return peerClassProc<ViewSelectionDialog>(object, id::view_selection_dialog, messageId, data, make, "aw != 0");
}

// Chooses the picture set by available height: 799 gives "32", 800 to 1099 give "48", and from
// 1100 on the suffix is empty, which means the full-size pictures.
QString ViewSelectionDialog::sizeSuffix(int screenHeight)
{
    if (screenHeight < 800)
        return QStringLiteral("32");
    if (screenHeight < 1100)
        return QStringLiteral("48");
    return QString();
}

// Only the two backgrounds are loaded here. The buttons get their pictures on each run, and -1
// means that no view is selected yet.
ViewSelectionDialog::ViewSelectionDialog(sDEObject* object, QWidget* parent)
    : ViewSelectionDialogUI(parent, QString(), true, modalDialogFlags())
    , engineObject(object)
    , selectedView(-1)
    , onPixmap(resolvePixmap(QStringLiteral("btn_view_on_bitmap")))
    , offPixmap(resolvePixmap(QStringLiteral("btn_view_off_bitmap")))
{
}

ViewSelectionDialog::~ViewSelectionDialog() = default;

int ViewSelectionDialog::process(int messageId, void* data)
{
    switch (messageId) {
    case id::run_modal_dialog:
        return runModalDialog();
    default:
        return baseProc(engineObject, messageId, data);
    }
}

// Follows the chain from the application to its active document, that document's active view and
// the view's lens, and finds the button belonging to the lens. It returns 0 as soon as a link is
// missing or of the wrong class.
int ViewSelectionDialog::activeLensView() const
{
    sDEObject* top = DEGetTopOwner(engineObject);
    sDEObject* document = nullptr;
    if (!top || DEProcessMessage(top, id::get_active_document, &document) < 0 || !document)
        return 0;
    sDEObject* view = DEGetAttributeElement(document, id::active_view, 0);
    if (!view || DEIsA(view, id::view) <= 0)
        return 0;
    sDEObject* lens = DEGetAttributeElement(view, id::optics, 0);
    if (!lens || DEIsA(lens, id::lens) <= 0 || DEGetID(lens) <= 0)
        return 0;
    // For example "central_medium_view_lens" loses its last five characters and becomes
    // "central_medium_view", which is how the button name "central_medium_view_menu" begins. An
    // empty kind is rejected because every name starts with an empty string.
    QString kind = registeredName(DEGetID(lens));
    if (kind.size() > kLensEnding)
        kind.chop(kLensEnding);
    if (kind.isEmpty())
        return 0;
    for (const QToolButton* button : viewButtons) {
        const int id = stringId(button->objectName());
        if (button->objectName().startsWith(kind) && id > 0)
            return id;
    }
    return 0;
}

// Tries three sources in turn: the lens of the active view, the view stored in the settings and
// finally the built-in fallback. A stored name that is not registered is passed over.
int ViewSelectionDialog::preselected() const
{
    if (const int id = activeLensView(); id > 0)
        return id;
    DESettingsStringData query{kDefaultViewKey, nullptr};
    if (DEProcessMessage(DEGetOwner(engineObject), id::get_settings_string_value, &query) == 1 && query.value)
        if (const int id = DEGetStringIndex(query.value, 0); id > 0)
            return id;
    return DEGetStringIndex(kFallbackView, 0);
}

// Returns the id of the chosen view, or 0 when the dialog was cancelled or no valid view is
// selected.
int ViewSelectionDialog::runModalDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    initContents(preselected());
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
    sDEObject* owner = DEGetOwner(engineObject);
    DEProcessMessage(engineObject, id::load_window_info, owner);
    // The fixed layout turns any size into its own.
    resize(100, 100);
    updateGeometry();
    // Restored before exec(), since the wait cursor would otherwise stay for as long as the dialog
    // is open.
    QApplication::restoreOverrideCursor();
    const bool accepted = exec() == QDialog::Accepted;
    DEProcessMessage(engineObject, id::save_window_info, owner);
    if (!accepted || selectedView <= 0)
        return 0;
    // The settings keep the name rather than the id, and preselected() turns it back into an id on
    // a later run.
    if (const wchar_t* name = DEGetString(selectedView)) {
        DESettingsStringData value{kDefaultViewKey, name};
        DEProcessMessage(owner, id::set_settings_string_value, &value);
    }
    return selectedView;
}

// Returns a null pixmap when the key is unregistered or no owner has such a member. The search
// moves outwards from the dialog's object, so the nearest owner holding the bitmap wins.
QPixmap ViewSelectionDialog::picture(const QString& key) const
{
    const int id = stringId(key);
    if (id <= 0)
        return QPixmap();
    // The dialog's own object has no members: its owners up to the application hold the pictures.
    for (sDEObject* owner = engineObject; owner; owner = DEGetOwner(owner))
        if (sDEObject* bitmap = DEGetMemberByID(owner, id))
            return convertDEBitmapToPixmap(bitmap);
    return QPixmap();
}

// Prepares all buttons for a run that starts with the given view. It can be repeated: the unique
// connection prevents a click from being handled twice, and installing the same event filter again
// does not duplicate it.
void ViewSelectionDialog::initContents(int id)
{
    selectedView = id;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The available height leaves out areas such as the task bar, so a 1080 pixel screen falls
    // under "48". Without any screen the full-size pictures are used.
    QString suffix = shown ? sizeSuffix(shown->availableGeometry().height()) : QString();
    const QString ending = QStringLiteral("_bitmap");
    for (QToolButton* button : viewButtons) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, &ViewSelectionDialog::buttonClicked, Qt::UniqueConnection);
        button->installEventFilter(this);
        QString key = button->objectName() + suffix + ending;
        QPixmap shownPicture = picture(key);
        if (shownPicture.isNull()) {
            std::wstring line = L"Missing view selection bitmap : ";
            std::wstring wideKey;
            setTo(wideKey, key);
            writeConsoleLine(DEDebug, line + wideKey);
            // With suffix "32" the first key is "central_light_view_menu32_bitmap"; if it is
            // missing, "central_light_view_menu_bitmap" is tried. Clearing the suffix also affects
            // the buttons that follow, which then go straight to full-size pictures, while earlier
            // buttons keep what they have.
            if (!suffix.isEmpty()) {
                suffix.clear();
                key = button->objectName() + ending;
                shownPicture = picture(key);
                if (shownPicture.isNull()) {
                    setTo(wideKey, key);
                    writeConsoleLine(DEDebug, line + wideKey);
                }
            }
        }
        mPictures[button] = shownPicture;
        button->setIcon(QIcon(shownPicture));
        button->setIconSize(shownPicture.size());
        // Equal minimum and maximum fix the button at the picture's size plus 4 pixels, replacing
        // the size set by the form.
        const QSize side = shownPicture.size() + QSize(kButtonRoom, kButtonRoom);
        button->setMinimumSize(side);
        button->setMaximumSize(side);
    }
    updateButtonState();
}

void ViewSelectionDialog::updateButtonState()
{
    for (QToolButton* button : viewButtons) {
        const int id = stringId(button->objectName());
        // Without a valid selection the first button with a registered name becomes the selected
        // one.
        if (selectedView < 1)
            selectedView = id;
        button->setChecked(id == selectedView);
    }
}

void ViewSelectionDialog::buttonClicked()
{
    // sender() identifies the button only while the slot runs in response to a signal, so this
    // slot cannot be called directly.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (DQ_FAILS(button != nullptr, "button!=0"))
        return;
    selectedView = stringId(button->objectName());
    // A button without a registered name is reported, and its id kept all the same.
    static_cast<void>(DQ_FAILS(selectedView > 0, "r>0"));
    // A checkable button toggles itself when clicked. Setting every state anew unchecks the
    // previous button and checks the current one again if it was clicked a second time.
    updateButtonState();
}

bool ViewSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    // The first click of the pair has already gone through buttonClicked(), so selectedView names
    // this button when the dialog closes.
    if (button && event->type() == QEvent::MouseButtonDblClick) {
        done(QDialog::Accepted);
        return true;
    }
    // Takes the place of the button's own painting: returning true keeps the paint event from
    // reaching it. The on or off background is stretched over the whole button, then the picture
    // is centred on it. A picture 64 wide in a button 68 wide starts at (68 - 64) / 2 = 2.
    if (button && event->type() == QEvent::Paint && mPictures.contains(button)) {
        QPainter painter(button);
        painter.drawPixmap(button->rect(), button->isChecked() ? onPixmap : offPixmap);
        const QPixmap& shown = mPictures[button];
        painter.drawPixmap((button->width() - shown.width()) / 2, (button->height() - shown.height()) / 2, shown);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace deqt
