/*
 * Shows and edits one graphic attributes record, mValues. create ties each control to a field of
 * it through a definition holding the field's address and the flag bit that enables the control;
 * initValues loads a record into the controls, and the slots write the user's choices back through
 * the same definitions. Hovering over a choice sends a changed copy to the active document as a
 * preview, which is undone before the next preview or the final change. A final change goes to the
 * owner and out as valuesChanged, so the box also works without an engine object.
 */
#include "dialogs/style-box.h"

#include "colors/color-picker.h"
#include "dialogs/font-dialog.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/registration.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <cwchar>
#include <string>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

// Docked, the dock carries the name; free, the tool window itself.
PaletteWidget* makeStyleBox(sDEObject*, QWidget* parent, Qt::WindowFlags flags)
{
    return new StyleBox(parent, parent ? QString() : QStringLiteral("Styles"), flags);
}

const PaletteClass kClass{id::style_box, "Styles", 500, "rep->styleBox!=0", DQ_SOURCE, false, makeStyleBox};

// A null owner, a null key or a string index of 0 gives null, so callers can pass on an owner they
// haven't tested.
sDEObject* memberNamed(sDEObject* owner, const wchar_t* key)
{
    const int id = owner && key ? DEGetStringIndex(key, 0) : 0;
    return id != 0 ? DEGetMemberByID(owner, id) : nullptr;
}

// The reverse of memberNamed's lookup. The result is a copy, which addComboDef can shorten; a null
// object or one without a string gives an empty key.
std::wstring keyOf(sDEObject* object)
{
    const wchar_t* key = object ? DEGetString(DEGetID(object)) : nullptr;
    return key ? std::wstring(key) : std::wstring();
}

} // namespace

bool registerStyleBoxClass()
{
    return StyleBox::registerDEClass();
}

bool StyleBox::registerDEClass()
{
    return registerPaletteClass(kClass, deClassProc, baseProc);
}

// Handles nothing itself: each message goes to the shared palette procedure with this class's
// description and base procedure.
int StyleBox::deClassProc(sDEObject* object, int messageId, void* data)
{
    return paletteClassProc(object, messageId, data, kClass, baseProc);
}

// Only the form exists after this; the controls are connected to nothing until create runs.
StyleBox::StyleBox(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : StyleBoxUI(parent, name, flags)
{
}

// Takes the owner from the engine object. A box without one needs the other overload to get an
// owner, and with it the menus that fill its combos.
int StyleBox::create(sDEObject* engineObject)
{
    return create(engineObject, engineObject ? DEGetOwner(engineObject) : nullptr);
}

// The order matters. Old connections and filters go while the definitions still name their combos,
// the new definitions exist before languageChange fills the combos from them, and initValues comes
// last because refilling a combo changes its current item.
int StyleBox::create(sDEObject* engineObject, sDEObject* owner)
{
    object = engineObject;
    mOwner = owner;
    // A second binding starts from no definitions, so no control is connected twice.
    for (QObject* control : findChildren<QWidget*>())
        QObject::disconnect(control, nullptr, this, nullptr);
    // Event filters are not connections and outlive the disconnect above; a box bound again
    // without an engine object would otherwise keep them.
    for (const ComboDef& def : mComboDefs)
        def.combo->view()->removeEventFilter(this);
    mComboDefs.clear();
    mColorDefs.clear();
    // mValues.labelFont.family may point into one of these buffers, so nothing may read it from
    // here until initValues replaces the record below.
    mFontDefs.clear();
    mCheckDefs.clear();

    // The targets are addresses inside mValues, so a load has to overwrite that record in place.
    // The first three buttons take their group heading along when enabled or hidden; the label's
    // has no companion, since its heading follows the font instead.
    addColorDef(buttonPointColor, mGroupPoint, &mValues.pointColor, DE_GA_POINT_COLOR);
    addColorDef(buttonCurveColor, mGroupCurve, &mValues.curveColor, DE_GA_CURVE_COLOR);
    addColorDef(buttonSurfaceColor, mGroupSurface, &mValues.surfaceColor, DE_GA_SURFACE_COLOR);
    addColorDef(buttonLabelColor, nullptr, &mValues.labelColor, DE_GA_LABEL_COLOR);
    addComboDef(comboBoxPointStyle, L"style_point_style_menu", &mValues.pointStyle, DE_GA_POINT_STYLE);
    addComboDef(comboBoxCurveStyle, L"style_curve_style_menu", &mValues.curveStyle, DE_GA_CURVE_STYLE);
    addComboDef(comboBoxSurfaceStyle, L"style_surface_style_menu", &mValues.surfaceStyle, DE_GA_SURFACE_STYLE);
    addComboDef(comboBoxPointSize, L"style_point_size_menu", &mValues.pointSize, DE_GA_POINT_SIZE);
    addComboDef(comboBoxCurveRadius, L"style_curve_radius_menu", &mValues.curveRadius, DE_GA_CURVE_RADIUS);
    addComboDef(comboBoxSurfaceThickness, L"style_surface_thickness_menu", &mValues.surfaceThickness,
                DE_GA_SURFACE_THICKNESS);
    addFontDef(buttonLabelFont, &mValues.labelFont, DE_GA_LABEL_FONT);
    // Inverted: the box is checked while mask 1 is clear in the state words.
    addCheckDef(checkBoxGStateHiddenParts, &mValues.state[0], &mValues.state[1], 1, DE_GA_HIDDEN_PARTS, true);
    if (object)
        prepareWidgetForPalette(this);
    // The lock box has no definition because it edits no field of mValues; its slot activates a
    // menu of the owner instead.
    connect(checkBoxLock, &QCheckBox::stateChanged, this, &StyleBox::checkBoxStateChanged);
    languageChange();
    initValues(nullptr);
    return 1;
}

// The choices come from the owner's menu. A submenu keyed "abc_menu" loses its last five
// characters, and the owner's member "abc" becomes the value.
void StyleBox::addComboDef(QComboBox* combo, const wchar_t* menuKey, sDEObject** target, int bit)
{
    combo->setFixedSize(112, 24);
    sDEObject* menu = memberNamed(mOwner, menuKey);
    // Without the menu the combo gets no definition, so it stays unconnected and later loads pass
    // over it.
    if (DQ_FAILS(menu != nullptr, "mainMenu!=0"))
        return;
    ComboDef def{{}, combo, target, bit};
    const int count = DEGetAttributeSize(menu, id::submenus);
    // A negative count converted to size_t would ask for a huge reserve.
    def.values.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        std::wstring key = keyOf(DELookupAttributeElement(menu, id::submenus, i, 0, id::menu));
        // Also skips the empty key of a missing element. The subtraction below is unsigned, so a
        // length of 3 would wrap round instead of giving -2.
        if (key.size() < 5)
            continue;
        key.resize(key.size() - 5);
        // Values that aren't found are left out here, before the combo is filled, so row i of the
        // combo is values[i] even when the menu has more entries.
        if (sDEObject* value = memberNamed(mOwner, key.c_str()))
            def.values.push_back(value);
    }
    // activated is emitted for the user's choice only, so setComboValue can move the index without
    // reporting a change.
    connect(combo, qOverload<int>(&QComboBox::activated), this, &StyleBox::comboActivated);
    if (object) {
        connect(combo, qOverload<int>(&QComboBox::highlighted), this, &StyleBox::comboHighlighted);
        // The list's closing, chosen or not, ends its last preview.
        combo->view()->installEventFilter(this);
    }
    mComboDefs.push_back(std::move(def));
}

void StyleBox::addColorDef(QToolButton* button, QWidget* companion, sDEObject** target, int bit)
{
    // pressed, not clicked: the picker opens while the mouse button is still down, which is why
    // buttonColor has to release it.
    connect(button, &QToolButton::pressed, this, &StyleBox::buttonColor);
    mColorDefs.push_back({button, companion, target, bit});
}

// initValues points the record's family at this definition's buffer. Add font definitions before
// loading values, since growing the list may move the buffers.
void StyleBox::addFontDef(QAbstractButton* button, DEFontInfo* target, int bit)
{
    connect(button, &QAbstractButton::clicked, this, &StyleBox::buttonFont);
    FontDef& def = mFontDefs.emplace_back();
    def.family[0] = L'\0';
    def.button = button;
    def.target = target;
    def.bit = bit;
}

// first and second are two state words compared under stateBit; if they differ, the box shows a
// mixed state. enableBit is tested in the record's flags, not in these words.
void StyleBox::addCheckDef(QCheckBox* box, int* first, int* second, int stateBit, int enableBit, bool inverted)
{
    connect(box, &QCheckBox::stateChanged, this, &StyleBox::checkBoxStateChanged);
    mCheckDefs.push_back({box, first, stateBit, second, enableBit, inverted});
}

// Refilling an empty combo makes its first item current whatever mValues holds, so create and
// changeEvent both call initValues afterwards.
void StyleBox::languageChange()
{
    for (ComboDef& def : mComboDefs) {
        def.combo->clear();
        for (sDEObject* value : def.values) {
            const std::wstring key = keyOf(value);
            // A value without a key still gets a blank row, otherwise the later rows would no
            // longer match their values.
            def.combo->addItem(key.empty() ? QString() : tr((QString::fromStdWString(key) + QStringLiteral("_menu_string")).toUtf8().constData()));
        }
    }
    StyleBoxUI::languageChange();
    captionToDock();
}

// Outside hidden mode visibility is left alone and a control without its flag is merely disabled.
void StyleBox::showOrHide(QWidget* widget, bool shown)
{
    if (mHiddenMode && widget)
        widget->setVisible(shown);
}

// Loads a record, or an empty one for null. A preview still active is forgotten here, not undone.
void StyleBox::initValues(const DEGraphicAttributesInfo* record)
{
    // setCheckState emits stateChanged even when called from code; with this off,
    // checkBoxStateChanged ignores it.
    mPreviewingAllowed = false;
    mPreviewActive = false;
    // The caller's record is copied, but its font family is still borrowed until the font loop
    // below copies the text.
    mValues = record ? *record : DEGraphicAttributesInfo{};
    const int flags = mValues.flags;
    for (const ColorDef& def : mColorDefs)
        setButtonColor(def.button, def.companion, *def.target, (flags & def.bit) != 0);
    for (ComboDef& def : mComboDefs)
        setComboValue(&def, *def.target, (flags & def.bit) != 0);
    bool fontsEnabled = true;
    for (FontDef& def : mFontDefs) {
        // At most one character less than the buffer holds is taken, which leaves room for the
        // terminator.
        if (def.target->family) {
            // The family may already be this buffer (a reload): copy through a temporary.
            const std::wstring family(def.target->family, wcsnlen(def.target->family, def.family.size() - 1));
            std::wmemcpy(def.family.data(), family.c_str(), family.size() + 1);
            def.target->family = def.family.data();
        }
        const bool enabled = (flags & def.bit) != 0;
        setButtonFont(def.button, def.target, enabled);
        fontsEnabled = fontsEnabled && enabled;
    }
    for (const CheckDef& def : mCheckDefs) {
        const bool enabled = (flags & def.enableBit) != 0;
        const bool bit = (*def.first & def.stateBit) != 0;
        // For an inverted box a clear bit gives false != true, so it is checked, and a set bit
        // gives true != true, so it is not. Without a record it is unchecked either way.
        const bool shown = record && (bit != def.inverted);
        if (((*def.second & def.stateBit) != 0) == bit) {
            def.box->setTristate(false);
            def.box->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        } else {
            // The two words disagree. Tristate is on only in this case, so that otherwise a click
            // just switches between checked and unchecked.
            def.box->setTristate(true);
            def.box->setCheckState(Qt::PartiallyChecked);
        }
        def.box->setEnabled(enabled);
        showOrHide(def.box, enabled);
    }
    mLabelOther->setEnabled(fontsEnabled);
    line2_2_2->setEnabled(fontsEnabled);
    showOrHide(mLabelOther, fontsEnabled);
    showOrHide(line2_2_2, fontsEnabled);
    showOrHide(mGroupOther, fontsEnabled);

    if (!object) {
        checkBoxLock->hide();
    } else {
        const int unlocked = mValues.unlockedCount;
        const int locked = mValues.lockedCount;
        checkBoxLock->setTristate(false);
        // With 0 unlocked and 3 locked the box is checked, with 3 and 0 unchecked, with 2 and 1
        // partly checked; with 0 and 0 there is nothing to lock and it is disabled.
        if (!record || unlocked + locked < 1) {
            checkBoxLock->setCheckState(Qt::Unchecked);
            checkBoxLock->setEnabled(false);
        } else if (unlocked == 0 || locked == 0) {
            checkBoxLock->setCheckState(unlocked == 0 ? Qt::Checked : Qt::Unchecked);
            checkBoxLock->setEnabled(true);
        } else {
            checkBoxLock->setTristate(true);
            checkBoxLock->setCheckState(Qt::PartiallyChecked);
            checkBoxLock->setEnabled(true);
        }
    }
    mPreviewingAllowed = true;
}

// Loading the same values again passes the controls through showOrHide under the new mode.
void StyleBox::setHiddenMode(bool hidden)
{
    mHiddenMode = hidden;
    initValues(values());
}

void StyleBox::setComboValue(ComboDef* def, sDEObject* value, bool enabled)
{
    if (DQ_FAILS(def != nullptr, "combodef!=0"))
        return;
    if (!value) {
        // An index of -1 selects nothing, and getComboValue reads it back as null.
        def->combo->setCurrentIndex(-1);
    } else {
        for (std::size_t i = 0; i < def->values.size(); ++i)
            if (def->values[i] == value) {
                def->combo->setCurrentIndex(int(i));
                break;
            }
    }
    def->combo->setEnabled(enabled);
    showOrHide(def->combo, enabled);
}

// The reverse of setComboValue. A disabled combo gives null even if it shows an item.
sDEObject* StyleBox::getComboValue(ComboDef* def) const
{
    if (DQ_FAILS(def != nullptr, "combodef!=0"))
        return nullptr;
    const int index = def->combo->currentIndex();
    if (index < 0 || index >= int(def->values.size()) || !def->combo->isEnabled())
        return nullptr;
    return def->values[std::size_t(index)];
}

void StyleBox::setButtonColor(QToolButton* button, QWidget* companion, sDEObject* color, bool enabled)
{
    const QPixmap swatch = makePixmapFromColor(color, button->width(), button->height());
    QIcon icon;
    // The same swatch serves under the mouse; for a disabled button Qt derives a greyed one from
    // it.
    icon.addPixmap(swatch, QIcon::Normal);
    icon.addPixmap(swatch, QIcon::Active);
    button->setIcon(icon);
    button->setIconSize(button->size());
    for (QWidget* widget : {companion, static_cast<QWidget*>(button)}) {
        if (!widget)
            continue;
        widget->setEnabled(enabled);
        showOrHide(widget, enabled);
    }
}

void StyleBox::setButtonFont(QAbstractButton* button, const DEFontInfo* font, bool enabled)
{
    if (DQ_FAILS(button != nullptr, "button!=0") || DQ_FAILS(font != nullptr, "fontInfo!=0"))
        return;
    if (!font->family) {
        button->setFont(this->font());
        button->setText(QString());
    } else {
        QFont shown = convertDEFont(font);
        // The button shows the face and style but keeps its own text size, so a large font can't
        // stretch it. The real size is in the text: a family F at 14 points reads "F 14".
        shown.setPointSize(button->font().pointSize());
        button->setFont(shown);
        QString family;
        setTo(family, font->family);
        button->setText(family.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(family).arg(font->point));
    }
    button->setEnabled(enabled);
    showOrHide(button, enabled);
}

// Asked afresh at each use, since another document may have become active. Null if there is no
// owner or the owner fills nothing in.
sDEObject* StyleBox::activeDocument() const
{
    if (!mOwner)
        return nullptr;
    sDEObject* document = nullptr;
    DEProcessMessage(mOwner, id::get_active_document, &document);
    return document;
}

// Callers put the hovered value into mValues just for this call. The copy is taken before the
// recovery, so a reload during it can't change what is sent, and recovering first keeps previews
// from piling up.
void StyleBox::previewApplication()
{
    if (!mPreviewingAllowed || !object)
        return;
    DEGraphicAttributesInfo copy = mValues;
    recoverApplication();
    if (sDEObject* document = activeDocument()) {
        DEProcessMessage(document, de::id::engine_message_2136, &copy);
        mPreviewActive = true;
    }
}

void StyleBox::recoverApplication()
{
    if (!mPreviewActive)
        return;
    // Cleared before the message goes out, so a call arriving during it finds nothing to undo.
    mPreviewActive = false;
    if (!object)
        return;
    if (sDEObject* document = activeDocument())
        DEProcessMessage(document, id::recover_last_document_state, nullptr);
}

void StyleBox::updateApplication()
{
    // While values load nothing is undone, applied or reported: a load is no user's change.
    if (!mPreviewingAllowed)
        return;
    DEGraphicAttributesInfo copy = mValues;
    // The preview is undone first, so the change applies to the document's real state.
    recoverApplication();
    if (object && mOwner)
        DEProcessMessage(mOwner, de::id::engine_message_2136, &copy);
    // The signal carries the address of a local copy: a receiver must copy what it keeps, and a
    // queued connection would get a dead pointer.
    emit valuesChanged(&copy);
}

void StyleBox::updateContents()
{
    if (!object)
        return;
    DEGraphicAttributesInfo record{};
    sDEObject* document = activeDocument();
    // Only an answer of 1 means the record was filled; otherwise the controls are loaded as empty.
    const bool read = document && DEProcessMessage(document, de::id::engine_message_2038, &record) == 1;
    initValues(read ? &record : nullptr);
    update();
}

// The pointer leads into mComboDefs and is good until create clears that list.
ComboDef* StyleBox::comboDefOf(const QObject* combo)
{
    for (ComboDef& def : mComboDefs)
        if (def.combo == combo)
            return &def;
    return nullptr;
}

void StyleBox::comboHighlighted(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (DQ_FAILS(combo != nullptr, "combo!=0"))
        return;
    ComboDef* def = comboDefOf(combo);
    if (!def || index < 0 || index >= int(def->values.size()))
        return;
    // The highlighted value is lent to the record for one preview; putting the old one back keeps
    // a choice not yet made out of mValues.
    sDEObject* kept = *def->target;
    *def->target = def->values[std::size_t(index)];
    previewApplication();
    *def->target = kept;
}

// The index is read from the combo instead of the argument. Choosing the current item again also
// arrives here and applies the same value once more.
void StyleBox::comboActivated(int)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (DQ_FAILS(combo != nullptr, "combo!=0"))
        return;
    if (ComboDef* def = comboDefOf(combo)) {
        *def->target = getComboValue(def);
        updateApplication();
    }
}

void StyleBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && mOwner) {
        languageChange();
        // The refilled combos show the values again.
        initValues(values());
    }
    StyleBoxUI::changeEvent(event);
}

// Closing after a choice does no harm to the change: whichever of this and updateApplication runs
// first clears mPreviewActive, and the other undoes nothing.
void StyleBox::comboClosed()
{
    recoverApplication();
}

bool StyleBox::eventFilter(QObject* watched, QEvent* event)
{
    // The closing is only observed here; the event still goes on to the base class.
    if (event->type() == QEvent::Hide)
        for (const ComboDef& def : mComboDefs)
            if (def.combo->view() == watched)
                comboClosed();
    return StyleBoxUI::eventFilter(watched, event);
}

void StyleBox::buttonColor()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (DQ_FAILS(button != nullptr, "button!=0"))
        return;
    // The button is still held down. The picker's own event loop would take the release, so the
    // button is raised and its mouse grab dropped first.
    button->setDown(false);
    button->releaseMouse();
    const ColorDef* def = nullptr;
    for (const ColorDef& d : mColorDefs)
        if (d.button == button)
            def = &d;
    sDEObject* palette = memberNamed(mOwner, L"default_palette");
    if (!def || !palette) {
        recoverApplication();
        return;
    }
    // The button is the picker's parent, which is how colorHovered finds the definition to
    // preview.
    ColorPicker picker(palette, *def->target, button);
    connect(&picker, &ColorPicker::hovered, this, &StyleBox::colorHovered);
    // exec answers no action for a widget item even once it was triggered.
    bool chosen = false;
    connect(&picker, &QMenu::triggered, &picker, [&chosen] { chosen = true; });
    picker.exec(button->mapToGlobal(QPoint(0, 0)));
    // A hovered colour is also the picker's selected colour, so only the triggered signal tells a
    // choice from a dismissed picker.
    sDEObject* color = chosen ? picker.selectedColor() : nullptr;
    if (!color) {
        recoverApplication();
        return;
    }
    // updateApplication does not reload the controls, so the swatch is renewed here.
    setButtonColor(button, def->companion, color, button->isEnabled());
    *def->target = color;
    updateApplication();
}

void StyleBox::colorHovered(unsigned int)
{
    auto* picker = qobject_cast<ColorPicker*>(sender());
    if (DQ_FAILS(picker != nullptr, "picker!=0"))
        return;
    auto* button = qobject_cast<QToolButton*>(picker->parentWidget());
    if (DQ_FAILS(button != nullptr, "button!=0"))
        return;
    sDEObject* color = picker->selectedColor();
    if (!color)
        return;
    for (const ColorDef& def : mColorDefs) {
        if (def.button != button)
            continue;
        // Lent for one preview, as in comboHighlighted.
        sDEObject* kept = *def.target;
        *def.target = color;
        previewApplication();
        *def.target = kept;
        return;
    }
}

void StyleBox::buttonFont()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (DQ_FAILS(button != nullptr, "button!=0"))
        return;
    button->setDown(false);
    button->releaseMouse();
    for (FontDef& def : mFontDefs) {
        if (def.button != button)
            continue;
        if (def.target->family != def.family.data()) {
            // No family yet, or one the record still borrows: the dialog writes into the buffer.
            const std::wstring family = def.target->family ? def.target->family : L"";
            setTo(def.family.data(), int(def.family.size()), family.c_str());
        }
        // The dialog works on the definition's own family buffer, while size and style are copies
        // that reach the record only if it answers 1. Fonts have no preview.
        DEFontDialogData data{def.family.data(), def.target->point, def.target->style, int(def.family.size())};
        if (FontDialog::getFont(&data, this) != 1)
            return;
        const DEFontInfo chosen{data.family, data.pointSize, data.style};
        setButtonFont(button, &chosen, button->isEnabled());
        *def.target = chosen;
        updateApplication();
        return;
    }
}

void StyleBox::checkBoxStateChanged(int state)
{
    // Setting the boxes while values load is no change of the user's.
    if (!mPreviewingAllowed)
        return;
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (DQ_FAILS(box != nullptr, "checkBox!=0"))
        return;
    // A mixed state is no value to apply; clicking on from it arrives here again as checked.
    if (state == Qt::PartiallyChecked)
        return;
    for (const CheckDef& def : mCheckDefs) {
        if (def.box != box)
            continue;
        // The same comparison as in initValues: checking an inverted box clears the bit,
        // unchecking sets it. Both words get the same value, so the mixed state ends.
        if ((state == Qt::Checked) != def.inverted) {
            *def.first |= def.stateBit;
            *def.second |= def.stateBit;
        } else {
            *def.first &= ~def.stateBit;
            *def.second &= ~def.stateBit;
        }
        *def.first |= 2;
        updateApplication();
        return;
    }
    if (box != checkBoxLock)
        return;
    // The new state picks the menu, and the owner is told of it as if the user had chosen that
    // menu. Only an answer of 1 counts as a change to pass on.
    sDEObject* menu = memberNamed(mOwner, state == Qt::Checked ? L"context_lock_menu" : L"context_unlock_menu");
    if (!menu)
        return;
    DEMenuActivated activated{menu, nullptr};
    if (DEProcessMessage(mOwner, id::notify_menu_activated, &activated) == 1)
        updateApplication();
}

} // namespace deqt
