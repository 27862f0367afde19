/*
 * Builds a menu whose single widget item is a ColorBox filled from an engine palette, and maps the
 * chosen cell back to its colour object. mColors holds those objects in cell order, so the box's
 * index serves for both. A release in the box comes back as colorPicked, which triggers the item
 * and closes the popups; hovering takes the same way through colorHovered. pickColor wraps all
 * this in one blocking call.
 */
#include "colors/color-picker.h"

#include "colors/color-box.h"
#include "colors/palette-geometry.h"
#include "ids/ids.h"
#include "utils/failure.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidgetAction>

namespace deqt {

namespace {

// Packs the first three bytes as 0x00RRGGBB: 255, 128, 0 becomes 0xFF8000. A null object or a
// failed message gives 0, black.
unsigned colorValue(sDEObject* color)
{
    unsigned char rgb[4] = {0, 0, 0, 0};
    if (!color || DEProcessMessage(color, de::id::get_color_rgb, rgb) < 0)
        return 0;
    return unsigned(rgb[0]) << 16 | unsigned(rgb[1]) << 8 | unsigned(rgb[2]);
}

} // namespace

ColorPicker::ColorPicker(sDEObject* palette, sDEObject* currentColor, QWidget* parent)
    : QMenu(parent)
{
    DEPaletteValue value{};
    const int status = palette ? DEProcessMessage(palette, id::get_palette_value, &value) : -1;
    // Leaving here keeps mBox and mAction null, which is why the other methods test them before
    // use.
    if (DQ_FAILS(status == 0, "get_palette_value == 0"))
        return;
    // May be null for a layout that is not supported; setPalette then makes its own grid.
    std::unique_ptr<PaletteGeometry> geometry = PaletteGeometry::createFromDEInfo(&value);
    mBox = new ColorBox(this);
    connect(mBox, &ColorBox::picked, this, &ColorPicker::colorPicked);
    connect(mBox, &ColorBox::hovered, this, &ColorPicker::colorHovered);
    mAction = new QWidgetAction(this);
    mAction->setDefaultWidget(mBox);
    addAction(mAction);

    int selected = -1;
    std::vector<unsigned> values;
    if (value.colors && value.count > 0) {
        mColors.assign(value.colors, value.colors + value.count);
        for (int i = 0; i < value.count; ++i) {
            // Compares the objects, not their RGB values: an equal colour held by another object
            // is not selected.
            if (mColors[std::size_t(i)] == currentColor && currentColor)
                selected = i;
            values.push_back(colorValue(mColors[std::size_t(i)]));
        }
    }
    mBox->setPalette(values, selected, std::move(geometry));

    mOpening = true;
    // Only whether it still runs matters: it starts at construction, not at showing.
    mOpeningTimer = new QTimer(this);
    mOpeningTimer->setSingleShot(true);
    mOpeningTimer->start(kOpeningMs);
    // The filter sees the box's mouse events before the box does, so it can withhold one.
    mBox->installEventFilter(this);
}

QAction* ColorPicker::item() const
{
    return mAction;
}

sDEObject* ColorPicker::selectedColor() const
{
    if (!mBox)
        return nullptr;
    const int index = mBox->getIndex();
    // The box may have cells without a colour object, so the index is checked against mColors too.
    return index >= 0 && index < int(mColors.size()) ? mColors[std::size_t(index)] : nullptr;
}

void ColorPicker::setSelectedColor(sDEObject* color)
{
    if (!mBox)
        return;
    int index = -1;
    for (std::size_t i = 0; i < mColors.size() && index < 0; ++i)
        if (mColors[i] == color)
            index = int(i);
    mBox->setIndex(index);
    mBox->update();
}

void ColorPicker::colorPicked(unsigned int color)
{
    // Choosing a colour is choosing the item: whoever listens to the menu hears it, and every
    // open menu closes as after any choice.
    if (mAction)
        mAction->trigger();
    close();
    // Closes the remaining popups from the top down. One that refuses to close would stay the
    // active popup, so the loop must end there.
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
    emit picked(color);
}

void ColorPicker::colorHovered(unsigned int color)
{
    if (mAction)
        mAction->hover();
    emit hovered(color);
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mBox || !mOpening)
        return QMenu::eventFilter(watched, event);
    // The first press or release ends the opening phase. A release while the timer runs is
    // swallowed; one after 100 ms, as when the user drags from the opening click to a cell,
    // reaches the box and picks.
    if (event->type() == QEvent::MouseButtonRelease) {
        mOpening = false;
        if (mOpeningTimer->isActive()) {
            // The release of the click that opened the popup.
            mOpeningTimer->stop();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        mOpening = false;
        mOpeningTimer->stop();
    }
    return QMenu::eventFilter(watched, event);
}

sDEObject* ColorPicker::pickColor(sDEObject* owner, sDEObject* currentColor, QWidget* parent, const QPoint* at)
{
    const int key = DEGetStringIndex(L"default_palette", 0);
    sDEObject* palette = key != 0 && owner ? DEGetMemberByID(owner, key) : nullptr;
    if (!palette)
        return nullptr;
    // The picker lives only for this call. exec blocks until the menu closes, and the box still
    // holds the chosen index when selectedColor reads it.
    ColorPicker picker(palette, currentColor, parent);
    // exec answers no action for a widget item even once it was triggered.
    bool chosen = false;
    connect(&picker, &QMenu::triggered, &picker, [&chosen] { chosen = true; });
    const QPoint where = at ? *at : parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    picker.exec(where);
    return chosen ? picker.selectedColor() : nullptr;
}

} // namespace deqt
