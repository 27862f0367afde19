/*
 * Builds the replay form on a grid of six columns and fills in its texts. Enter and Quit lie in
 * the same cell, and so do Start and Stop, so the code that uses the form must show just one of
 * each pair. The constructor creates the widgets, then calls languageChange(), which writes
 * through their pointers, and sizes the form last. No signal is connected and no button is
 * disabled here; that is left to the derived class.
 */
#include "palettes/replay-construction-palette-ui.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSlider>

ReplayConstructionPaletteUI::ReplayConstructionPaletteUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    // The base class takes only the parent, so the flags are applied here. Empty flags, as passed
    // for a dock, keep the form a plain child widget.
    setWindowFlags(flags);
    setObjectName(name.isEmpty() ? QStringLiteral("ReplayConstructionPaletteUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    ReplayConstructionPaletteUILayout = new QGridLayout(this);
    ReplayConstructionPaletteUILayout->setObjectName(QStringLiteral("ReplayConstructionPaletteUILayout"));
    ReplayConstructionPaletteUILayout->setContentsMargins(6, 6, 6, 6);
    ReplayConstructionPaletteUILayout->setSpacing(6);
    // Holds the form at its layout's size hint: the user cannot resize it, and it follows when
    // buttons are shown or hidden.
    ReplayConstructionPaletteUILayout->setSizeConstraint(QLayout::SetFixedSize);

    // Each button takes one row and the given number of columns. Equal smallest and largest sizes
    // fix its size; different ones leave the layout a range.
    auto button = [this](const char* name, int row, int column, int columns, QSize smallest, QSize largest) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(smallest);
        b->setMaximumSize(largest);
        b->setFlat(false);
        ReplayConstructionPaletteUILayout->addWidget(b, row, column, 1, columns);
        return b;
    };
    const QSize wide(258, 25);
    const QSize step(25, 25);
    pushButtonReplayConstruction_EnterMode = button("pushButtonReplayConstruction_EnterMode", 0, 0, 6, wide, wide);
    // Same cell as Enter: with both visible, one would cover the other.
    pushButtonReplayConstruction_QuitMode = button("pushButtonReplayConstruction_QuitMode", 0, 0, 6, wide, wide);
    pushButtonReplayConstruction_First = button("pushButtonReplayConstruction_First", 1, 0, 1, step, step);
    pushButtonReplayConstruction_Previous = button("pushButtonReplayConstruction_Previous", 1, 1, 1, step, step);
    pushButtonReplayConstruction_Next = button("pushButtonReplayConstruction_Next", 1, 2, 1, step, step);
    pushButtonReplayConstruction_Last = button("pushButtonReplayConstruction_Last", 1, 3, 1, step, step);
    pushButtonReplayConstruction_Start =
        button("pushButtonReplayConstruction_Start", 1, 4, 2, QSize(75, 25), QSize(175, 25));
    pushButtonReplayConstruction_Stop =
        button("pushButtonReplayConstruction_Stop", 1, 4, 2, QSize(75, 25), QSize(175, 25));

    sliderReplayConstruction_MoveTo = new QSlider(Qt::Horizontal, this);
    sliderReplayConstruction_MoveTo->setObjectName(QStringLiteral("sliderReplayConstruction_MoveTo"));
    sliderReplayConstruction_MoveTo->setMinimumSize(180, 26);
    sliderReplayConstruction_MoveTo->setMaximumSize(275, 26);
    // Neither Tab nor a click gives the slider the keyboard focus, so using it does not take the
    // keys from another widget.
    sliderReplayConstruction_MoveTo->setFocusPolicy(Qt::NoFocus);
    sliderReplayConstruction_MoveTo->setTickPosition(QSlider::TicksBelow);
    ReplayConstructionPaletteUILayout->addWidget(sliderReplayConstruction_MoveTo, 2, 0, 1, 6);

    pushButtonReplayConstruction_Truncate = button("pushButtonReplayConstruction_Truncate", 3, 0, 6, wide, wide);

    // The spacers share cells with buttons. Hidden buttons take no room in a layout, so these keep
    // rows 0 and 1 at least 20 high and the last column at least 24 wide.
    ReplayConstructionPaletteUILayout->addItem(new QSpacerItem(24, 20), 0, 5);
    ReplayConstructionPaletteUILayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 4,
                                               1, 2);

    // Inside this constructor the call reaches this class's version even for a derived object, so
    // an override does not run yet. It must come after the last widget is created.
    languageChange();
    // Each dimension takes the larger value: a minimum hint of 200 by 130 gives 270 by 130.
    resize(QSize(270, 110).expandedTo(minimumSizeHint()));
}

void ReplayConstructionPaletteUI::languageChange()
{
    // The strings are translation keys; tr() gives back the key itself when no translation is
    // found.
    setWindowTitle(tr("view_replay_construction_palette_menu_string"));
    pushButtonReplayConstruction_EnterMode->setText(tr("replay_construction_enter_mode_button_string"));
    pushButtonReplayConstruction_QuitMode->setText(tr("replay_construction_quit_mode_button_string"));
    const struct {
        QPushButton* button;
        const char* text;
        const char* tip;
    } steps[] = {
        {pushButtonReplayConstruction_First, "replay_construction_go_to_first_button_string",
         "replay_construction_go_to_first_button_tooltip_string"},
        {pushButtonReplayConstruction_Previous, "replay_construction_go_to_previous_button_string",
         "replay_construction_go_to_previous_button_tooltip_string"},
        {pushButtonReplayConstruction_Next, "replay_construction_go_to_next_button_string",
         "replay_construction_go_to_next_button_tooltip_string"},
        {pushButtonReplayConstruction_Last, "replay_construction_go_to_last_button_string",
         "replay_construction_go_to_last_button_tooltip_string"},
        {pushButtonReplayConstruction_Start, "replay_construction_start_button_string",
         "replay_construction_start_button_tooltip_string"},
        {pushButtonReplayConstruction_Stop, "replay_construction_stop_button_string",
         "replay_construction_stop_button_tooltip_string"},
    };
    // Only texts and tooltips are written, so a language change leaves visibility, enabled state
    // and connections as they were.
    for (const auto& s : steps) {
        s.button->setText(tr(s.text));
        s.button->setToolTip(tr(s.tip));
    }
    sliderReplayConstruction_MoveTo->setToolTip(tr("replay_construction_moveto_slider_tooltip_string"));
    pushButtonReplayConstruction_Truncate->setText(tr("replay_construction_truncate_button_string"));
}
