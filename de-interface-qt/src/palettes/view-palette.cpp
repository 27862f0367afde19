/*
 * Shows the state of the active document's active view and sends the user's changes back to the
 * engine. updateContents reads the view and its page into the widgets with their signals off and
 * connects the slots last, so that showing a state does not change it. The slots that set
 * attributes start from a zeroed record, fill in the one thing that changed and send it. A
 * recorded step follows a finished change, while slider movement and colour hovering only alter
 * the view for the moment. create has to run first, since it fills the list that gives slider
 * positions their meaning.
 */
#include "palettes/view-palette.h"

#include "colors/color-picker.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "registration/registration.h"

#include "de/de-streams.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace deqt {

namespace {

// Registration and the message procedure share this: registerDEClass hands it over first, and
// deClassProc then passes it along with each message.
DEMessageProc baseProc = nullptr;

// The engine object is not used here; the palette receives it through create.
PaletteWidget* makePalette(sDEObject*, QWidget* parent, Qt::WindowFlags flags)
{
    return new ViewPalette(parent, QStringLiteral("ViewPalette"), flags);
}

const PaletteClass kClass{id::view_palette, "ViewPaletteDock", 400, "rep->viewPalette!=0", DQ_SOURCE, false,
                          makePalette};

// The number in out counts only when this answers true: a null value or any answer other than 1
// means it could not be read.
bool readDouble(sDEObject* value, double* out)
{
    return value && DEProcessMessage(value, de::id::get_double_value, out) == 1;
}

} // namespace

bool registerViewPaletteClass()
{
    return ViewPalette::registerDEClass();
}

bool ViewPalette::registerDEClass()
{
    return registerPaletteClass(kClass, deClassProc, baseProc);
}

int ViewPalette::deClassProc(sDEObject* object, int messageId, void* data)
{
    return paletteClassProc(object, messageId, data, kClass, baseProc);
}

ViewPalette::ViewPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : ViewPaletteUI(parent, name, flags)
{
    // With tracking on, valueChanged comes while the handle is still being dragged, so the view
    // follows the drag.
    sliderAutorotate->setTracking(true);
}

// Answers 0 without an engine object and 1 once the choices are read and the slider is set up. The
// slider's range depends on the choices, so they are collected first.
int ViewPalette::create(sDEObject* engineObject)
{
    object = engineObject;
    if (!object)
        return 0;
    // By decreasing value; equal values keep their menu order; unreadable values are left out.
    choiceItems.clear();
    QList<double> values;
    const QList<ChoiceItem> menu = getMenuChoiceItems(DEGetTopOwner(object), L"document_view_auto_rotate_menu", de::id::real);
    for (const ChoiceItem& choice : menu) {
        double value = 0;
        if (!readDouble(choice.mObject, &value))
            continue;
        // Inserting before the first smaller value keeps the order: 1, 3, 3, 2 go in at 0, 0, 1
        // and 2 and end as 3, 3, 2, 1, with the second 3 behind the first.
        const auto at = std::find_if(values.begin(), values.end(), [value](double v) { return v < value; });
        // The index is worked out before inserting, which can invalidate the iterator, and it
        // serves both lists so that they stay parallel.
        const auto index = at - values.begin();
        values.insert(index, value);
        choiceItems.insert(index, choice);
    }
    const int count = int(choiceItems.size());
    // Seven choices give the range 0 to 6 and the start position 3. Without choices the range is 0
    // to 0, and updateAutorotate turns position 0 down because the list is empty.
    sliderAutorotate->setRange(0, std::max(count - 1, 0));
    sliderAutorotate->setValue(count / 2);
    sliderAutorotate->setPageStep(1);
    sliderAutorotate->setSingleStep(1);
    sliderAutorotate->setTickInterval(3);
    sliderAutorotate->setTickPosition(QSlider::TicksBelow);
    prepareWidgetForPalette(this);
    languageChange();
    return 1;
}

// create ends with this call, so it also does the first refresh and, if there is a view to show,
// the first connecting of the slots.
void ViewPalette::languageChange()
{
    ViewPaletteUI::languageChange();
    captionToDock();
    updateContents();
}

// Reads element 0 of the attribute; without an active document the answer is null.
sDEObject* ViewPalette::documentAttribute(int attributeId) const
{
    sDEObject* document = getActiveDocument();
    return document ? DEGetAttributeElement(document, attributeId, 0) : nullptr;
}

sDEObject* ViewPalette::getView() const
{
    return documentAttribute(id::active_view);
}

// The view shows the layers of the page that lists it. The active page may be another one (a page
// just pasted, a page clicked beside its views), whose layers go with it or that has none.
sDEObject* ViewPalette::getPage() const
{
    sDEObject* view = getView();
    sDEObject* document = view ? DEGetOwner(view) : nullptr;
    std::vector<sDEObject*> pages;
    DEObjectStreamToVector toPages(pages);
    sDEObjectStream stream = toPages.stream();
    // Without a view there is no document to ask, so the vector stays empty and the search below
    // ends in null.
    if (document)
        DEGetMembersMatchingClass(document, id::page, &stream);
    for (sDEObject* page : pages)
        for (int i = 0, n = DEGetAttributeSize(page, id::views); i < n; ++i)
            if (DEGetAttributeElement(page, id::views, i) == view)
                return page;
    return nullptr;
}

void ViewPalette::updateContents()
{
    // The signals stay off until the widgets show the view's state. Otherwise setChecked and
    // setValue would run the slots and send that state back as if the user had changed it.
    disconnectFrom({checkBoxShowHidden, checkBoxShowLocked, buttonBackgroundColor, sliderAutorotate});
    sDEObject* view = getView();
    sDEObject* page = getPage();
    DEViewInfo info{};
    DEPageInfo pageInfo{};
    // If the view or its page is missing or cannot be read, the palette is cleared, disabled and
    // left unconnected until a later refresh finds both.
    if (!view || DEProcessMessage(view, id::get_view_info, &info) != 1 || !page ||
        DEProcessMessage(page, id::get_page_info, &pageInfo) != 1) {
        checkBoxShowHidden->setChecked(false);
        checkBoxShowLocked->setChecked(false);
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Text and net views have no layers nor locked objects to show.
    const bool flat = DEIsA(view, id::tview) > 0 || DEIsA(view, id::gnetview3) > 0;
    const DEViewAttributes& attributes = info.attributes;
    // The clamp keeps the search below inside the layers array whatever count the view reports.
    const int nLayers = std::clamp(attributes.nLayers, 0, DE_NB_MAX_VIEW_LAYERS);
    checkBoxShowHidden->setEnabled(!flat);
    // The box is checked when the page's hidden layer is among the view's layers. The null test
    // comes first, so a page without such a layer cannot match an empty entry.
    checkBoxShowHidden->setChecked(pageInfo.hiddenLayer &&
                                   std::find(attributes.layers, attributes.layers + nLayers, pageInfo.hiddenLayer) !=
                                       attributes.layers + nLayers);
    checkBoxShowLocked->setEnabled(!flat);
    checkBoxShowLocked->setChecked(info.values.showLocked);
    buttonBackgroundColor->setIcon(makePixmapFromColor(attributes.backgroundColor, buttonBackgroundColor->width(),
                                                       buttonBackgroundColor->height()));
    buttonBackgroundColor->setIconSize(buttonBackgroundColor->size());
    // For a view that can rotate, the slider moves to the choice holding the very same object. If
    // none matches, it keeps the position it had.
    if (DEProcessMessage(view, de::id::query_can_auto_rotate, nullptr) != 1) {
        sliderAutorotate->setEnabled(false);
        textAutorotate->setEnabled(false);
    } else {
        for (int i = 0; i < int(choiceItems.size()); ++i)
            if (choiceItems[i].mObject == attributes.autoRotation) {
                sliderAutorotate->setValue(i);
                break;
            }
        sliderAutorotate->setEnabled(true);
        textAutorotate->setEnabled(true);
    }
    // Made anew at each refresh; the disconnect at the top keeps them from piling up and running a
    // slot several times for one signal.
    connect(checkBoxShowHidden, &QCheckBox::toggled, this, &ViewPalette::updateLayers);
    connect(checkBoxShowLocked, &QCheckBox::toggled, this, &ViewPalette::updateShowLocked);
    connect(buttonBackgroundColor, &QToolButton::pressed, this, &ViewPalette::updateBackgroundColor);
    connect(sliderAutorotate, &QSlider::valueChanged, this, &ViewPalette::updateAutorotate);
    connect(sliderAutorotate, &QSlider::sliderReleased, this, &ViewPalette::sliderAutorotateReleased);
}

// The message gets a writable pointer, so a copy is sent and the caller's record stays as it was.
// The hover preview passes the view's direct owner as receiver, the other callers its top owner.
void ViewPalette::setViewAttributes(sDEObject* receiver, const DEViewAttributes& attributes)
{
    DEViewAttributes sent = attributes;
    send(receiver, id::set_view_attributes, &sent);
}

// Called after the change has been sent, so that the step includes it.
void ViewPalette::markRecoveryState(sDEObject* view)
{
    recordStep(DEGetOwner(view));
}

void ViewPalette::updateLayers()
{
    sDEObject* view = getView();
    sDEObject* page = getPage();
    DEPageInfo pageInfo{};
    if (!view || !page || DEProcessMessage(page, id::get_page_info, &pageInfo) != 1 || !pageInfo.defaultLayer)
        return;
    DEViewAttributes attributes{};
    // The list is built anew from the default layer, with the hidden layer after it when the box
    // is checked, so it holds one or two entries whatever the view showed before.
    attributes.layers[attributes.nLayers++] = pageInfo.defaultLayer;
    if (checkBoxShowHidden->isChecked() && pageInfo.hiddenLayer)
        attributes.layers[attributes.nLayers++] = pageInfo.hiddenLayer;
    setViewAttributes(DEGetTopOwner(view), attributes);
    markRecoveryState(view);
}

void ViewPalette::updateShowLocked()
{
    sDEObject* view = getView();
    sDEObject* top = view ? DEGetTopOwner(view) : nullptr;
    // Key 0 counts as an unknown name. As with a missing view or menu item, the slot then ends
    // with nothing sent or recorded.
    const int key = DEGetStringIndex(L"context_show_locked_menu", 0);
    sDEObject* item = top && key != 0 ? DEGetMemberByID(top, key) : nullptr;
    if (!item)
        return;
    // Each toggle turns the view's flag over; the next refresh shows what the view holds.
    DEMenuActivated activated{item, nullptr};
    send(top, id::notify_menu_activated, &activated);
    markRecoveryState(view);
}

// Runs for each position a drag passes through, so it records no step itself;
// sliderAutorotateReleased records one for the whole drag.
void ViewPalette::updateAutorotate()
{
    sDEObject* view = getView();
    const int position = sliderAutorotate->value();
    if (!view || position < 0 || position >= int(choiceItems.size()))
        return;
    DEViewAttributes attributes{};
    attributes.autoRotation = choiceItems[position].mObject;
    setViewAttributes(DEGetTopOwner(view), attributes);
}

void ViewPalette::sliderAutorotateReleased()
{
    if (sDEObject* view = getView())
        markRecoveryState(view);
}

void ViewPalette::updateBackgroundColor()
{
    // sender() is the button only while its signal runs this slot; a direct call ends at the check
    // below.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (DEFailsHere(button != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "button!=0") != 0)
        return;
    sDEObject* view = getView();
    DEViewInfo info{};
    if (!view || DEProcessMessage(view, id::get_view_info, &info) != 1)
        return;
    // The slot runs on the press, while the button is still down and holds the mouse. Both are let
    // go before the picker opens its own event loop, which needs the mouse.
    button->setDown(false);
    button->releaseMouse();
    DEViewAttributes attributes{};
    mPreviewShown = false;
    const int key = DEGetStringIndex(L"default_palette", 0);
    // Without a palette in the view no picker opens, no colour is set and the rest of the method
    // sends nothing.
    if (sDEObject* palette = key != 0 ? DEGetMemberByID(view, key) : nullptr) {
        ColorPicker picker(palette, info.attributes.backgroundColor, button);
        // While exec runs, each hovered colour goes through colorHovered, which sets mPreviewShown
        // for the clean-up below.
        connect(&picker, &ColorPicker::hovered, this, &ViewPalette::colorHovered);
        // exec answers no action for a widget item even once it was triggered.
        bool chosen = false;
        connect(&picker, &QMenu::triggered, &picker, [&chosen] { chosen = true; });
        picker.exec(button->mapToGlobal(QPoint(0, 0)));
        if (chosen)
            attributes.backgroundColor = picker.selectedColor();
    }
    // The hover previews go, whether a colour was chosen or not. Without one the document is left
    // alone: the recovery would take back whatever else has changed since the last recorded state.
    if (mPreviewShown)
        send(DEGetOwner(view), id::recover_last_document_state);
    mPreviewShown = false;
    // The chosen colour is sent only after the previews are taken back, so the recorded step does
    // not start from a hovered colour.
    if (attributes.backgroundColor) {
        setViewAttributes(DEGetTopOwner(view), attributes);
        markRecoveryState(view);
    }
}

// Shows the colour under the mouse without recording a step, which lets updateBackgroundColor take
// it back by recovering the last recorded state.
void ViewPalette::colorHovered()
{
    sDEObject* view = getView();
    if (!view)
        return;
    auto* picker = qobject_cast<ColorPicker*>(sender());
    if (DEFailsHere(picker != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, "picker!=0") != 0)
        return;
    if (DEFailsHere(qobject_cast<QToolButton*>(picker->parentWidget()) != nullptr ? 1 : 0, DQ_SOURCE, __LINE__,
                    "button!=0") != 0)
        return;
    DEViewAttributes attributes{};
    attributes.backgroundColor = picker->selectedColor();
    // With no colour under the mouse nothing is sent, and mPreviewShown keeps what earlier hovers
    // made of it.
    if (!attributes.backgroundColor)
        return;
    setViewAttributes(DEGetOwner(view), attributes);
    mPreviewShown = true;
}

// If the box is already unchecked, no toggled signal follows and the view is left alone.
void ViewPalette::hideEvent(QHideEvent* event)
{
    // While connected, this sets the view's layers back to the page's default layer.
    checkBoxShowHidden->setChecked(false);
    ViewPaletteUI::hideEvent(event);
}

} // namespace deqt
