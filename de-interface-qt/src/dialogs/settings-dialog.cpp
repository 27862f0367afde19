/*
 * Runs the settings dialog for an engine object: it fills the form from the settings object, which
 * owns the dialog object, and writes the choices back on OK. The message run_modal_dialog leads to
 * create(), then exec(), then apply() if the user accepted. In between, edits live only in the
 * combos and in mStyles, whose entries tie a list item to a style record, so Cancel has nothing to
 * undo. Combo indices serve as indices into the choice lists kept beside them, so both must be
 * filled together and in the same order. The two style lists are kept on the same kind of object,
 * each feeding its own style box.
 */
#include "dialogs/settings-dialog.h"

#include "dialogs/style-box.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/failure.h"
#include "utils/text.h"

#include "de/de-class-registration.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>

#include <string>

namespace deqt {

namespace {

// The handler that process() passes other messages to. It starts null and is handed to
// registerClassOnBase, so registration must come before any dialog gets a message.
DEMessageProc baseProc = nullptr;

constexpr const wchar_t* kLanguageFolderKey = L"app_settings/language_directory";
constexpr int kComboPopupItems = 20;
// File names are "strings_" or "bitmaps_", the choice's key and ".kx3".
constexpr qsizetype kFilePrefix = 8;
constexpr qsizetype kExtension = 4;
// A style-page element is keyed "style_" and the kind's class key.
constexpr qsizetype kStyleElementPrefix = 6;
// Added to the flags of each default style, while the mask below is removed from those of hidden
// ones. Flags read as 0x0381 become 0xf381 for a default style and 0x0001 for a hidden one.
constexpr int kDefaultStyleBits = 0xf000;
// Hidden parts have no surface style, thickness or colour, no label font and no hidden-parts state.
constexpr int kNoHiddenStyleBits = 0x80 | 0x100 | 0x200 | 0x2000 | 0x8000;
constexpr int kDimmedAlpha = 80;
// The extent of an item without a picture, and the room around its picture and text.
constexpr int kNoPictureExtent = 32;
constexpr int kItemRoom = 4;
constexpr int kIconViewSpacing = 5;
// The role under which an item stores its own address, for the delegate to find it again from a
// model index.
constexpr int kItemRole = Qt::UserRole + 1;

// Converts text for engine calls. In wide(x).c_str() the temporary lives until the end of the full
// expression, long enough for a call but not for a pointer kept beyond it.
std::wstring wide(const QString& text)
{
    std::wstring out;
    setTo(out, text);
    return out;
}

// The member of the settings object under key; null when the key was never bound.
sDEObject* memberNamed(sDEObject* settings, const QString& key)
{
    // An index of 0 means that the key is unknown, so no member can have it. apply() passes 1
    // instead, because it may be about to store a style under a new key.
    const int id = DEGetStringIndex(wide(key).c_str(), 0);
    return id != 0 ? DEGetMemberByID(settings, id) : nullptr;
}

// The items of the form's icon views draw themselves.
class IconViewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Items of this file hold their address under kItemRole. Any other item yields 0 here and
        // is painted in the standard way. The cast is valid only because the constructor stores a
        // KX3IconViewItem pointer.
        if (auto* item = reinterpret_cast<KX3IconViewItem*>(index.data(kItemRole).value<quintptr>()))
            item->paintItem(painter, option);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The item's constructor computes this size from its picture and text; an item without one
        // falls back to the standard hint.
        const QVariant size = index.data(Qt::SizeHintRole);
        return size.isValid() ? size.toSize() : QStyledItemDelegate::sizeHint(option, index);
    }
};

// A menu element's text and picture; false when it cannot answer or has no text.
bool menuInfo(sDEObject* element, DEMenuInfo& info)
{
    // The record is cleared first, so a caller's loop never sees values of the previous element.
    // DQ_FAILS is true when its condition does not hold, and the || then keeps the message from
    // going to a null element.
    info = DEMenuInfo{};
    if (DQ_FAILS(element != nullptr, "submenu!=0") || DEProcessMessage(element, id::get_menu_info, &info) < 0)
        return false;
    return !DQ_FAILS(info.text != nullptr, "mi.menuString!=0");
}

KX3IconViewItem* newItem(QListWidget* view, const DEMenuInfo& info)
{
    // The text may be null here, because setStyleMenu does not check it as menuInfo does; the item
    // then has an empty text. Giving the view to the constructor adds the item at the end and
    // makes the view its owner.
    QString text;
    if (info.text)
        setTo(text, info.text);
    return new KX3IconViewItem(view, text, convertDEBitmapToPixmap(info.bitmap));
}

// The ".kx3" files of the language folder whose names start with prefix, as {key, file name}.
QList<std::pair<QString, QString>> languageFolderFiles(sDEObject* settings, const QString& prefix, QString* folder)
{
    // The list stays empty, and folder untouched, if there is no settings object or the folder
    // setting gives no value.
    QList<std::pair<QString, QString>> files;
    DESettingsStringData query{kLanguageFolderKey, nullptr};
    if (!settings || DEProcessMessage(settings, id::get_settings_string_value, &query) != 1 || !query.value)
        return files;
    setTo(*folder, query.value);
    // Sorting by name regardless of case fixes the order of the entries, and so their order in the
    // combos.
    const QDir directory(*folder, QStringLiteral("*.kx3"), QDir::Name | QDir::IgnoreCase,
                         QDir::AllEntries | QDir::System);
    // Both prefixes are 8 characters long, so one offset serves both. For "strings_en.kx3", 14
    // characters, mid(8, 14 - 8 - 4) gives the key "en". The length test keeps that count from
    // going negative.
    for (const QString& name : directory.entryList())
        if (name.startsWith(prefix) && name.size() >= kFilePrefix + kExtension)
            files.append({name.mid(kFilePrefix, name.size() - kFilePrefix - kExtension), name});
    return files;
}

// The text of the file's "language_string": the first string element of the root, keyed so, gives
// it in its next element. Empty when the file cannot be read or has none.
QString languageName(const QString& path)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(wide(path).c_str());
    if (!tree)
        return QString();
    QString text;
    for (const sDETreeRep* element = tree->child; element; element = element->next) {
        const sDETreeRep* key = element->child;
        if (element->id != de::id::string || !key || !key->text || std::wstring(key->text) != L"language_string")
            continue;
        if (key->next && key->next->text)
            setTo(text, key->next->text);
        // Only the first matching element counts, even if it has no text.
        break;
    }
    // The text has been copied into a QString by now; pointers into the tree end with it.
    DEDestroyTreeRep(tree);
    return text;
}

// The kind a style key stands for: the key cut before "_style", then before "_hidden".
QString styleBaseName(QString key)
{
    // The order of the endings matters little to the result: "edge_style" gives "edge", and
    // "edge_hidden_style" gives first "edge_hidden", then "edge". This lets the default and hidden
    // entries of one kind be matched. A key that begins with an ending is not cut there, as
    // nothing would be left.
    for (const QString& ending : {QStringLiteral("_style"), QStringLiteral("_hidden")})
        if (const qsizetype at = key.indexOf(ending); at > 0)
            key.truncate(at);
    return key;
}

// The entry keeps its own copy of the label font's family: the record it was given points into the
// style box or the style object, which load or write other fonts there later.
void keepFamily(AttributesItem& entry)
{
    const wchar_t* family = entry.record.labelFont.family;
    if (!family) {
        entry.family.reset();
        return;
    }
    // The new string is built before the old one is released, so family may point into the entry's
    // own string. Sharing it keeps the record's pointer valid when the entry is copied, for
    // instance as the list grows.
    entry.family = std::make_shared<std::wstring>(family);
    entry.record.labelFont.family = entry.family->data();
}

} // namespace

KX3IconViewItem::KX3IconViewItem(QListWidget* view, const QString& text, const QPixmap& pixmap)
    : QListWidgetItem(text, view)
    , mPixmap(pixmap)
{
    // The base constructor has already put the item into the view. From here on the delegate can
    // find it and call paintItem.
    setData(kItemRole, QVariant::fromValue(quintptr(this)));
    setFlags(flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    if (view) {
        const QFontMetrics metrics(view->font());
        // The cell is as wide as the wider of picture and text, and as high as both together, plus
        // 4 pixels on each side. A 32 by 32 picture over a text 50 wide and 14 high gives 58 by
        // 54.
        const int pictureWidth = mPixmap.isNull() ? kNoPictureExtent : mPixmap.width();
        const int pictureHeight = mPixmap.isNull() ? kNoPictureExtent : mPixmap.height();
        setSizeHint(QSize(std::max(pictureWidth, metrics.horizontalAdvance(text)) + 2 * kItemRoom,
                          pictureHeight + metrics.height() + 2 * kItemRoom));
    }
}

// Makes the paler picture of a selected item on first use and keeps it. Differing sizes mean that
// it has not been made yet; without a picture both sizes are empty and the null image is returned.
const QImage& KX3IconViewItem::dimmedImage()
{
    if (mDimmed.size() != mPixmap.size()) {
        // This format stores colours that are not multiplied by alpha, so alpha can be lowered on
        // its own without changing the colours.
        mDimmed = mPixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < mDimmed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(mDimmed.scanLine(y));
            for (int x = 0; x < mDimmed.width(); ++x) {
                const int alpha = qAlpha(line[x]);
                // Alpha drops by 80 and stops at 0: 255 becomes 175 and 60 becomes 0. Without that
                // limit, 60 - 80 would wrap round to 236, making faint pixels nearly opaque.
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha > kDimmedAlpha ? alpha - kDimmedAlpha : 0);
            }
        }
    }
    return mDimmed;
}

// Paints the picture and the text, side by side in list mode and one above the other in icon mode.
// The delegate calls it with the cell's rectangle in option.rect.
void KX3IconViewItem::paintItem(QPainter* painter, const QStyleOptionViewItem& option)
{
    QListWidget* view = listWidget();
    if (!view)
        return;
    const QPalette& colours = view->palette();
    const bool selected = option.state & QStyle::State_Selected;
    const bool textRight = view->viewMode() == QListView::ListMode;
    painter->save();
    painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect area = option.rect;
    const int extent = mPixmap.isNull() ? kNoPictureExtent : textRight ? mPixmap.height() : mPixmap.width();
    const QPoint place = textRight ? QPoint(area.left() + kItemRoom, area.top() + (area.height() - mPixmap.height()) / 2)
                                   : QPoint(area.left() + (area.width() - mPixmap.width()) / 2, area.top() + kItemRoom);
    if (!selected) {
        // Without a picture the pixmap is null and nothing is drawn, but its room stays reserved.
        painter->drawPixmap(place, mPixmap);
    } else if (mPixmap.width() > 0) {
        const QImage& dimmed = dimmedImage();
        // The highlight goes down first, 2 pixels wider on each side and 1 higher, so that it
        // shows through the reduced alpha of the image drawn over it.
        painter->fillRect(QRect(place.x() - 2, place.y() - 1, mPixmap.width() + 4, mPixmap.height() + 2),
                          colours.brush(QPalette::Highlight));
        painter->drawImage(place, dimmed);
    }
    // In icon mode with an extent of 32, the text starts 36 pixels below the top of the cell and,
    // in a cell 54 high, gets the remaining 18.
    const QRect textArea = textRight ? area.adjusted(extent + 2 * kItemRoom, 0, 0, 0)
                                     : QRect(area.left(), area.top() + extent + kItemRoom, area.width(),
                                             area.height() - extent - kItemRoom);
    painter->save();
    if (selected) {
        painter->fillRect(textArea, colours.brush(QPalette::Highlight));
        painter->setPen(colours.color(QPalette::HighlightedText));
    }
    // A view that wraps words may break the text anywhere to fit the width. Otherwise it stays on
    // one line and is shortened with an ellipsis at its end.
    if (view->wordWrap())
        painter->drawText(textArea, Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text());
    else
        painter->drawText(textArea, Qt::AlignHCenter,
                          QFontMetrics(view->font()).elidedText(text(), Qt::ElideRight, textArea.width()));
    painter->restore();
    painter->restore();
}

// Refills a combo and selects the choice whose value equals the stored setting. The rows keep the
// order of choices, which apply() relies on when it turns the current index back into a value.
void initCombo(QComboBox* combo, sDEObject* settings, const wchar_t* key, const QList<ChoiceItem>& choices)
{
    QString current;
    DESettingsStringData query{key, nullptr};
    if (settings && DEProcessMessage(settings, id::get_settings_string_value, &query) == 1 && query.value)
        setTo(current, query.value);
    combo->clear();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // Qt selects the first row put into an empty combo. If the stored value is missing or
        // matches no choice, the first choice therefore stays selected.
        combo->insertItem(int(i), choices[i].mText);
        if (choices[i].mValue == current)
            combo->setCurrentIndex(int(i));
    }
}

// Turns an engine key into the object name of a form widget: "settings_main_page_menu" becomes
// "settingsMainPageMenu". A null object or one without a key gives an empty name.
QString convertDEObjectIdToQtName(sDEObject* object)
{
    QString name;
    if (const wchar_t* key = object ? DEGetString(DEGetID(object)) : nullptr)
        setTo(name, key);
    // Once the underscore at position at is removed, the letter after it sits at the same position
    // and is raised to a capital. An underscore at the very end is simply dropped.
    for (qsizetype at = name.indexOf(QLatin1Char('_')); at >= 0; at = name.indexOf(QLatin1Char('_'))) {
        name.remove(at, 1);
        if (at < name.size())
            name[at] = name[at].toUpper();
    }
    return name;
}

// Fills a style list from a menu of the settings object and appends one entry per item to styles.
// The entries get only their key, item and flags here; initContent loads the other values.
void setStyleMenu(sDEObject* settings, QListWidget* view, QList<AttributesItem>& styles, const QString& suffix)
{
    Q_ASSERT(!suffix.isEmpty());
    if (suffix.isEmpty() || !settings)
        return;
    const bool defaults = suffix == QStringLiteral("_default");
    // The suffix "_hidden" leads to "settings_hidden_style_page_menu", and "_default" to the
    // matching default menu.
    sDEObject* menu = memberNamed(settings, QStringLiteral("settings") + suffix + QStringLiteral("_style_page_menu"));
    if (!menu)
        return;
    const int count = DEGetAttributeSize(menu, id::submenus);
    int widest = 0;
    int tallest = 0;
    for (int i = 0; i < count; ++i) {
        sDEObject* element = DELookupAttributeElement(menu, id::submenus, i, 0, id::menu);
        DEMenuInfo info{};
        if (DQ_FAILS(element != nullptr, "submenu!=0")
            || DQ_FAILS(DEProcessMessage(element, id::get_menu_info, &info) >= 0, "status>=0"))
            continue;
        QString rest;
        if (const wchar_t* key = DEGetString(DEGetID(element)))
            setTo(rest, key);
        if (rest.size() < kStyleElementPrefix)
            continue;
        rest.remove(0, kStyleElementPrefix);
        // The class key runs up to the first underscore. Without one, indexOf gives -1 and left()
        // returns the whole string.
        const QString kind = rest.left(rest.indexOf(QLatin1Char('_')));
        const int classId = DEGetStringIndex(wide(kind).c_str(), 0);
        if (DQ_FAILS(classId != 0, "classID!=0"))
            continue;
        AttributesItem entry;
        // An element keyed "style_edge" gives "edge_style" in the default list and
        // "edge_hidden_style" in the hidden one. apply() stores the style under this key, and
        // styleBaseName relies on its endings.
        entry.key = rest + (defaults ? QString() : suffix) + QStringLiteral("_style");
        // The sample object exists only to tell which flags its class reports. It is destroyed
        // before the status is checked, so no way out of the loop leaves it behind.
        sDEObject* sample = DECreateObject(classId, nullptr, nullptr);
        if (DQ_FAILS(sample != nullptr, "obj!=0"))
            continue;
        DEGraphicAttributesInfo read{};
        const int status = DEProcessMessage(sample, de::id::engine_message_2038, &read);
        DEDestroyObject(sample);
        if (DQ_FAILS(status > 0, "status>0"))
            continue;
        entry.record.flags = defaults ? read.flags | kDefaultStyleBits : read.flags & ~kNoHiddenStyleBits;
        auto* item = newItem(view, info);
        // The signal of this call arrives before the entry is in styles, so
        // currentStyleItemChanged finds no match and does nothing. The style box gets its values
        // later, from initContent.
        if (view->count() == 1)
            view->setCurrentItem(item);
        widest = std::max(widest, item->sizeHint().width());
        tallest = std::max(tallest, item->sizeHint().height());
        entry.item = item;
        styles.append(entry);
    }
    if (count > 0) {
        // The view is made just wide enough for one column, with room for the vertical scroll bar.
        // With spacing 5, widest 58, a scroll bar of 16 and a frame of 1, that is 10 + 58 + 16 + 2
        // = 86.
        view->setFixedWidth(2 * view->spacing() + widest + view->verticalScrollBar()->sizeHint().width()
                            + 2 * view->frameWidth());
        view->setGridSize(QSize(widest, tallest + view->spacing()));
    }
}

bool registerSettingsDialogClass()
{
    return SettingsDialog::registerDEClass();
}

bool SettingsDialog::registerDEClass()
{
    // The engine object needs room for a single pointer, as the size given here shows; the dialog
    // itself is a separate Qt object.
    return de::registerClassOnBase(id::settings_dialog, id::window, sizeof(SettingsDialog*), deClassProc, baseProc,
                                   DQ_SOURCE, __LINE__);
}

int SettingsDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    // The factory handed to peerClassProc. It returns null, leaving widget untouched, when
    // dialogParent reports failure; otherwise the new dialog is given back both as the return
    // value and through widget.
    auto make = [object](void* creation, QWidget** widget) -> SettingsDialog* {
        QWidget* parent = nullptr;
        if (!dialogParent(creation, &parent, DQ_SOURCE))
            return nullptr;
        auto* dialog = new SettingsDialog(object, parent);
        *widget = dialog;
        return dialog;
    };
    return peerClassProc<SettingsDialog>(object, id::settings_dialog, messageId, data, make, "aw != 0");
}

// Offers one choice per "strings_" file, with the key from the file name as its value and the name
// found inside the file as its text.
QList<ChoiceItem> SettingsDialog::getAvailableLanguages(sDEObject* settings)
{
    QList<ChoiceItem> languages;
    QString folder;
    for (const auto& [key, name] : languageFolderFiles(settings, QStringLiteral("strings_"), &folder))
        languages.append({key, languageName(folder + QLatin1Char('/') + name), nullptr});
    return languages;
}

QList<ChoiceItem> SettingsDialog::getAvailableBitmapsSize(sDEObject* settings)
{
    QList<ChoiceItem> sizes;
    QString folder;
    // The key from the file name serves as both value and text, so these files need not be opened.
    for (const auto& [key, name] : languageFolderFiles(settings, QStringLiteral("bitmaps_"), &folder))
        sizes.append({key, key, nullptr});
    return sizes;
}

SettingsDialog::SettingsDialog(sDEObject* object, QWidget* parent)
    : SettingsDialogUI(parent, QString(), true, modalDialogFlags())
    , mObject(object)
{
    for (QListWidget* view : {iconSettings, mIconStyle, mIconHiddenStyle}) {
        // A view does not take ownership of its delegate; making the view its parent is what gets
        // it deleted. The spacing has to be set before create(), which uses it to compute the
        // sizes of the views.
        view->setItemDelegate(new IconViewDelegate(view));
        view->setSpacing(kIconViewSpacing);
    }
    setupDialogButtonsHeight(this);
    setupModalDialogMenubar(this);
}

SettingsDialog::~SettingsDialog() = default;

int SettingsDialog::process(int messageId, void* data)
{
    // Only this message is handled here; the base handler answers the others.
    if (messageId == id::run_modal_dialog)
        return runModalDialog();
    return baseProc(mObject, messageId, data);
}

int SettingsDialog::runModalDialog()
{
    // Filling the form reads files and builds many items. Override cursors are stacked, so the
    // restore comes before the early return to keep the pair balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int created = create();
    QApplication::restoreOverrideCursor();
    if (!created)
        return -1;
    sDEObject* owner = DEGetOwner(mObject);
    DEProcessMessage(mObject, id::load_window_info, owner);
    if (exec() == QDialog::Accepted)
        apply();
    // The window information is saved after Cancel too, and the result is 1 either way. Only a
    // failed create() gives -1.
    DEProcessMessage(mObject, id::save_window_info, owner);
    return 1;
}

// Connects and fills the form, and runs again each time the dialog is shown. The order counts: old
// entries are dropped, items are created, the style boxes are created, and only then are values
// loaded. It returns 0 without an owner and 1 otherwise.
int SettingsDialog::create()
{
    sDEObject* settings = DEGetOwner(mObject);
    if (DQ_FAILS(settings != nullptr, "settings!=0"))
        return 0;
    // Unique connections make the repeated run harmless; plain ones would call each slot once more
    // after every showing.
    connect(iconSettings, &QListWidget::currentItemChanged, this, &SettingsDialog::currentItemChanged,
            Qt::UniqueConnection);
    for (QListWidget* view : {mIconStyle, mIconHiddenStyle})
        connect(view, &QListWidget::currentItemChanged, this, &SettingsDialog::currentStyleItemChanged,
                Qt::UniqueConnection);
    connect(buttonDefault, &QPushButton::clicked, this, &SettingsDialog::useDefault, Qt::UniqueConnection);
    for (StyleBox* box : {mStyleBox, mHiddenStyleBox})
        connect(box, &StyleBox::valuesChanged, this, &SettingsDialog::styleValuesChanged, Qt::UniqueConnection);
    // Return on an item of any page accepts, as OK does.
    for (QListWidget* view : {iconSettings, mIconStyle, mIconHiddenStyle})
        connect(view, &QListWidget::itemActivated, this, &QDialog::accept, Qt::UniqueConnection);
    for (QComboBox* combo : {comboLanguage, comboTemplate, comboPrintQuality, comboBitmapSize, comboPagesLayout, comboAntialias})
        combo->setMaxVisibleItems(kComboPopupItems);
    // The entries go first: clearing a view reports its current item going.
    mPages.clear();
    mStyles.clear();
    for (QListWidget* view : {iconSettings, mIconStyle, mIconHiddenStyle})
        view->clear();
    createPages(settings);
    setStyleMenu(settings, mIconStyle, mStyles, QStringLiteral("_default"));
    setStyleMenu(settings, mIconHiddenStyle, mStyles, QStringLiteral("_hidden"));
    for (StyleBox* box : {mStyleBox, mHiddenStyleBox}) {
        box->create(nullptr, settings);
        box->setHiddenMode(false);
    }
    // This comes last because it passes records to the style boxes and needs the entries of both
    // lists.
    initContent(false);
    return 1;
}

void SettingsDialog::createPages(sDEObject* settings)
{
    sDEObject* menu = memberNamed(settings, QStringLiteral("settings_menu"));
    if (!menu)
        return;
    int tallest = 0;
    for (int i = 0, count = DEGetAttributeSize(menu, id::submenus); i < count; ++i) {
        sDEObject* element = DELookupAttributeElement(menu, id::submenus, i, 0, id::menu);
        DEMenuInfo info{};
        if (!menuInfo(element, info))
            continue;
        auto* item = newItem(iconSettings, info);
        // The page is found by its object name and is null when the form has none of that name;
        // the icon then shows but switches nothing. The entry is appended before setCurrentItem,
        // so that currentItemChanged can already find it.
        mPages.append({item, findChild<QWidget*>(convertDEObjectIdToQtName(element))});
        if (iconSettings->count() == 1)
            iconSettings->setCurrentItem(item);
        tallest = std::max(tallest, item->sizeHint().height());
    }
    // One row of the tallest item, with the spacing and frame at both edges: an item 54 high with
    // spacing 5 and a frame of 1 needs 54 + 10 + 2 = 66.
    iconSettings->setFixedHeight(tallest + 2 * iconSettings->spacing() + 2 * iconSettings->frameWidth());
}

// Loads the controls from the stored settings or, with useDefaults, from the default ones. It
// stores nothing, so defaults take effect only once apply() runs.
void SettingsDialog::initContent(bool useDefaults)
{
    sDEObject* settings = DEGetOwner(mObject);
    if (!settings)
        return;
    mTemplates = TemplateSelectionDialog::getAvailableTemplates(settings);
    // This list is built in the order of mTemplates, so an index in the combo is also valid there.
    QList<ChoiceItem> templates;
    for (const TemplateItem& item : mTemplates)
        templates.append({item.name, item.text, nullptr});
    initCombo(comboTemplate, settings,
              useDefaults ? L"default_app_settings/default_template" : L"app_settings/default_template", templates);

    mLanguages = getAvailableLanguages(settings);
    // The defaults leave the language as it is: the combo is neither refilled nor moved.
    if (!useDefaults)
        initCombo(comboLanguage, settings, L"app_settings/language", mLanguages);
    // The row is hidden but its combo stays filled, so apply() still writes its value back. The
    // pages layout below is treated alike.
    textLanguage->hide();
    comboLanguage->hide();

    mPrintQualities = getMenuChoiceItems(settings, L"print_quality_menu", 0);
    initCombo(comboPrintQuality, settings,
              useDefaults ? L"default_app_settings/print_quality" : L"app_settings/print_quality", mPrintQualities);

    mPagesLayouts = getMenuChoiceItems(settings, L"pages_layout_menu", 0);
    initCombo(comboPagesLayout, settings,
              useDefaults ? L"default_app_settings/pages_layout" : L"app_settings/pages_layout", mPagesLayouts);
    textPagesLayout->hide();
    comboPagesLayout->hide();

    mBitmapsSizes = getAvailableBitmapsSize(settings);
    initCombo(comboBitmapSize, settings,
              useDefaults ? L"default_app_settings/bitmaps_size" : L"app_settings/bitmaps_size", mBitmapsSizes);

    mAntialiasModes = getMenuChoiceItems(settings, L"antialias_menu", 0);
    initCombo(comboAntialias, settings, useDefaults ? L"default_app_settings/antialias" : L"app_settings/antialias",
              mAntialiasModes);

    for (AttributesItem& entry : mStyles) {
        // The user's own style comes first, then the member whose key starts with "default_". When
        // defaults are asked for, the first step is skipped.
        sDEObject* style = useDefaults ? nullptr : memberNamed(settings, entry.key);
        if (!style)
            style = memberNamed(settings, QStringLiteral("default_") + entry.key);
        if (DQ_FAILS(style != nullptr, "obj!=0"))
            continue;
        // The message fills the whole record, flags included. The flags chosen in setStyleMenu are
        // put back, or the bits added or removed there would be lost.
        const int flags = entry.record.flags;
        DEProcessMessage(style, de::id::engine_message_2038, &entry.record);
        entry.record.flags = flags;
        // One style object has no mixed hidden-parts state.
        entry.record.state[1] = entry.record.state[0];
        keepFamily(entry);
        // A style box shows only the current item, so only that entry has to be passed on; other
        // entries reach it when they are selected.
        if (entry.item && entry.item->listWidget()->currentItem() == entry.item)
            currentStyleItemChanged(entry.item);
    }
}

// Writes each choice and style to the settings object, then reports a change if one of three
// settings differs: language, bitmap size or antialiasing.
void SettingsDialog::apply()
{
    sDEObject* settings = DEGetOwner(mObject);
    if (!settings)
        return;
    auto write = [settings](const wchar_t* key, const QString& value) {
        // A named string is needed, because data holds a pointer to it that must stay valid
        // through the next statement.
        const std::wstring text = wide(value);
        DESettingsStringData data{key, text.c_str()};
        DEProcessMessage(settings, id::set_settings_string_value, &data);
    };
    // The stored value, found among the defaults too, differs from value or is missing.
    auto differs = [settings](const wchar_t* key, const QString& value) {
        DESettingsStringData query{key, nullptr};
        return DEProcessMessage(settings, id::get_settings_string_value, &query) != 1 || !query.value
            || wide(value) != query.value;
    };
    // A combo without choices leaves its setting as it was.
    auto chosen = [](const QComboBox* combo, const QList<ChoiceItem>& choices) -> const ChoiceItem* {
        const int index = combo->currentIndex();
        return index >= 0 && index < choices.size() ? &choices[index] : nullptr;
    };
    bool changed = false;
    if (const int index = comboTemplate->currentIndex(); index >= 0 && index < mTemplates.size())
        write(L"app_settings/default_template", mTemplates[index].name);
    if (const ChoiceItem* language = chosen(comboLanguage, mLanguages)) {
        // The comparison must come before the write, after which the stored value would equal the
        // new one. It also stands left of ||, so it runs even when changed is already set.
        changed = differs(L"app_settings/language", language->mValue) || changed;
        write(L"app_settings/language", language->mValue);
    }
    if (const ChoiceItem* quality = chosen(comboPrintQuality, mPrintQualities))
        write(L"app_settings/print_quality", quality->mValue);
    if (const ChoiceItem* layout = chosen(comboPagesLayout, mPagesLayouts))
        write(L"app_settings/pages_layout", layout->mValue);
    if (const ChoiceItem* size = chosen(comboBitmapSize, mBitmapsSizes)) {
        changed = differs(L"app_settings/bitmaps_size", size->mValue) || changed;
        write(L"app_settings/bitmaps_size", size->mValue);
    }
    if (const ChoiceItem* antialias = chosen(comboAntialias, mAntialiasModes)) {
        changed = differs(L"app_settings/antialias", antialias->mValue) || changed;
        write(L"app_settings/antialias", antialias->mValue);
    }
    for (AttributesItem& entry : mStyles) {
        const int id = DEGetStringIndex(wide(entry.key).c_str(), 1);
        sDEObject* style = DEGetMemberByID(settings, id);
        if (!style) {
            // A style that does not exist yet is created with settings as its owner and then given
            // the id of its key, by which initContent finds it next time.
            style = DECreateObject(de::id::engine_class_2067, settings, &entry.record.flags);
            if (style)
                DEAssignSpecificID(style, id);
        }
        Q_ASSERT(style);
        // The record goes to existing and new styles alike, whether or not the user edited it.
        if (style)
            DEProcessMessage(style, de::id::engine_message_2136, &entry.record);
    }
    // Sent once and last, so whoever reacts to it sees the new settings and styles complete.
    if (changed)
        DEProcessMessage(settings, id::notify_language_changed, nullptr);
}

void SettingsDialog::useDefault()
{
    initContent(true);
}

void SettingsDialog::currentItemChanged(QListWidgetItem* item)
{
    // A null item, as reported when the view is cleared, matches no entry and leaves the stack
    // alone.
    for (const SettingsItem& page : mPages)
        if (page.item == item && page.page)
            stackPages->setCurrentWidget(page.page);
}

StyleBox* SettingsDialog::styleBoxOf(const QListWidget* view) const
{
    if (view == mIconStyle)
        return mStyleBox;
    if (view == mIconHiddenStyle)
        return mHiddenStyleBox;
    return nullptr;
}

// Moves the other list to the same kind and loads the item's record into the style box beside its
// list. It runs on a user's selection, on the calls to setCurrentItem below and from initContent.
void SettingsDialog::currentStyleItemChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    QString key;
    for (const AttributesItem& entry : mStyles)
        if (entry.item == item) {
            key = entry.key;
            break;
        }
    // The two lists stay on the same kind: the other list's change comes back here for its item.
    if (!key.isEmpty()) {
        const QString base = styleBaseName(key);
        for (const AttributesItem& entry : mStyles) {
            if (!entry.item || styleBaseName(entry.key) != base)
                continue;
            QListWidget* view = entry.item->listWidget();
            // This test ends the recursion. Choosing "edge_style" selects "edge_hidden_style" in
            // the other list, whose signal enters here again; by then both lists stand on "edge",
            // and nothing more is set.
            if (view->currentItem() != entry.item) {
                view->setCurrentItem(entry.item);
                view->scrollToItem(entry.item);
            }
        }
    }
    // Only the box of this item's own list is loaded here. The other box was loaded by the nested
    // call if its list had to move.
    for (const AttributesItem& entry : mStyles)
        if (entry.item == item)
            if (StyleBox* box = styleBoxOf(item->listWidget()))
                box->initValues(&entry.record);
}

// Takes over an edit from a style box into the entry of the item selected beside it. The sender
// tells which box it was, so the slot works only through a signal; a direct call finds no view and
// returns.
void SettingsDialog::styleValuesChanged(const DEGraphicAttributesInfo* record)
{
    const QListWidget* view = sender() == mStyleBox ? mIconStyle : sender() == mHiddenStyleBox ? mIconHiddenStyle : nullptr;
    if (!view || !record)
        return;
    for (AttributesItem& entry : mStyles)
        if (entry.item && entry.item == view->currentItem()) {
            // The box's record replaces everything but the flags, which belong to the entry. The
            // family is then copied, since the pointer just taken over refers to memory that the
            // entry does not own.
            const int flags = entry.record.flags;
            entry.record = *record;
            entry.record.flags = flags;
            keepFamily(entry);
            return;
        }
}

} // namespace deqt
