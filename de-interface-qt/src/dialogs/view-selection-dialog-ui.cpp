/*
 * Builds the form from a table: each row of kButtons becomes a square button in one of five grids
 * with its caption underneath. Captions are only registered with their text keys while the form is
 * built; languageChange() then sets all texts, at the end of construction and again on each
 * language switch. A button's object name is more than a label, since the caption key is made from
 * it and the derived dialog turns it into the view's id and the picture's key. The button pictures
 * are not set here.
 */
#include "dialogs/view-selection-dialog-ui.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <array>

namespace {

constexpr QSize kFirstSize(1315, 715);
// The side a button has at first; the derived dialog replaces it once it knows the size of the
// picture.
constexpr int kButtonSide = 70;

// The name serves as the button's object name and as the stem of its caption key. The column
// counts from 0 within the button's own grid.
struct Cell {
    const char* name;
    int column;
};

// The buttons in the order they are made; each with its grid and column.
enum class Grid { Central, Cavalier, Military, Axonometric, Drawing };
struct Placed {
    Grid grid;
    Cell cell;
};
// The order of rows matters beyond layout: it becomes the order of viewButtons, where the derived
// dialog takes the first match. Columns left out here are the ones given to addSpacers(), for
// example 2, 5 and 8 in the cavalier grid, which has buttons in 0, 1, 3, 4, 6 and 7. The array
// size has to equal the number of rows, because missing rows would be filled with null names.
constexpr std::array<Placed, 23> kButtons{{
    {Grid::Central, {"parallel_orthographic_view_menu", 4}},
    {Grid::Central, {"central_light_view_menu", 3}},
    {Grid::Central, {"central_heavy_view_menu", 1}},
    {Grid::Central, {"central_medium_view_menu", 2}},
    {Grid::Cavalier, {"parallel_cavalier_60_10_view_menu", 7}},
    {Grid::Cavalier, {"parallel_cavalier_60_05_view_menu", 6}},
    {Grid::Cavalier, {"parallel_cavalier_30_05_view_menu", 0}},
    {Grid::Cavalier, {"parallel_cavalier_45_10_view_menu", 4}},
    {Grid::Cavalier, {"parallel_cavalier_30_10_view_menu", 1}},
    {Grid::Cavalier, {"parallel_cavalier_45_05_view_menu", 3}},
    {Grid::Military, {"parallel_military_10_view_menu", 1}},
    {Grid::Military, {"parallel_military_05_view_menu", 0}},
    {Grid::Axonometric, {"parallel_dimetric_XY05B_view_menu", 3}},
    {Grid::Axonometric, {"parallel_trimetric_B_view_menu", 6}},
    {Grid::Axonometric, {"parallel_dimetric_05_view_menu", 2}},
    {Grid::Axonometric, {"parallel_isometric_30_view_menu", 0}},
    {Grid::Axonometric, {"parallel_dimetric_15_view_menu", 4}},
    {Grid::Drawing, {"parallel_left_view_menu", 1}},
    {Grid::Drawing, {"parallel_top_view_menu", 2}},
    {Grid::Drawing, {"parallel_behind_view_menu", 4}},
    {Grid::Drawing, {"parallel_right_view_menu", 5}},
    {Grid::Drawing, {"parallel_front_view_menu", 0}},
    {Grid::Drawing, {"parallel_bottom_view_menu", 6}},
}};

// Puts a stretching, 32 pixel high spacer into row 0 of each listed column. A spacer between
// buttons separates groups of them, and one in the last column takes up spare width so that the
// buttons stay to the left.
void addSpacers(QGridLayout* grid, std::initializer_list<int> columns)
{
    for (int column : columns)
        grid->addItem(new QSpacerItem(0, 32, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
}

// Gives a group box its vertical layout. The layout belongs to the group, and its contents are
// packed at the top.
QBoxLayout* groupColumn(QGroupBox* group)
{
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignTop);
    return column;
}

} // namespace

ViewSelectionDialogUI::ViewSelectionDialogUI(QWidget* parent, const QString& name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mGroupStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    setObjectName(name.isEmpty() ? QStringLiteral("ViewSelectionDialogUI") : name);
    setModal(modal);
    // The factory returns null for a style it does not know, so each use is guarded. As a child of
    // the dialog the style is deleted along with it.
    if (mGroupStyle)
        mGroupStyle->setParent(this);

    ViewSelectionDialogUILayout = new QVBoxLayout(this);
    ViewSelectionDialogUILayout->setObjectName(QStringLiteral("ViewSelectionDialogUILayout"));
    ViewSelectionDialogUILayout->setContentsMargins(11, 11, 11, 11);
    ViewSelectionDialogUILayout->setSpacing(6);
    // The dialog keeps to the layout's size hint and so adapts when the buttons later take the
    // size of their pictures.
    ViewSelectionDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    groupCentralViews = new QGroupBox(this);
    groupCentralViews->setObjectName(QStringLiteral("groupCentralViews"));
    QBoxLayout* central = groupColumn(groupCentralViews);
    auto* centralGrid = new QGridLayout;
    centralGrid->setContentsMargins(0, 0, 0, 0);
    centralGrid->setSpacing(6);
    centralGrid->setAlignment(Qt::AlignTop);
    central->addLayout(centralGrid);
    // This caption stands in column 0 of the caption row, with no button above it; the central
    // buttons begin at column 1.
    centralGrid->addWidget(addCaption(groupCentralViews, QStringLiteral("central_view_distance_string")), 1, 0);
    addSpacers(centralGrid, {5});
    ViewSelectionDialogUILayout->addWidget(groupCentralViews);

    groupParallelViews = new QGroupBox(this);
    groupParallelViews->setObjectName(QStringLiteral("groupParallelViews"));
    QBoxLayout* parallel = groupColumn(groupParallelViews);
    // Adds a centred italic heading to the parallel group. It goes through addCaption(), so it is
    // translated together with the button captions.
    auto title = [&](const char* key) {
        QLabel* label = addCaption(groupParallelViews, QString::fromLatin1(key));
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        label->setAlignment(Qt::AlignCenter);
        parallel->addWidget(label);
    };
    title("parallel_oblique_views_menu_string");
    // Sections appear from top to bottom in the order of these calls, each below the heading added
    // last.
    QGridLayout* cavalier = addSection(parallel, groupParallelViews, "parallel_cavalier_views_menu_string");
    addSpacers(cavalier, {2, 5, 8});
    QGridLayout* military = addSection(parallel, groupParallelViews, "parallel_military_views_menu_string");
    addSpacers(military, {2});
    title("parallel_ortho_views_menu_string");
    QGridLayout* axonometric = addSection(parallel, groupParallelViews, "parallel_axonometric_views_menu_string");
    addSpacers(axonometric, {1, 5, 7});
    QGridLayout* drawing = addSection(parallel, groupParallelViews, "parallel_tech_drawing_views_menu_string");
    addSpacers(drawing, {3, 7});
    ViewSelectionDialogUILayout->addWidget(groupParallelViews);

    // In the order of Grid.
    QGridLayout* const grids[] = {centralGrid, cavalier, military, axonometric, drawing};
    // The enumerator's value is the index into grids: Grid::Military is 2 and selects the third
    // entry. Reordering one without the other would put buttons into the wrong section.
    for (const Placed& placed : kButtons) {
        QGroupBox* group = placed.grid == Grid::Central ? groupCentralViews : groupParallelViews;
        addViewButton(grids[int(placed.grid)], group, placed.cell.name, placed.cell.column);
    }
    // In Qt a style set on a widget does not pass to its children, so only the two group boxes are
    // drawn with it and the buttons and labels keep theirs.
    if (mGroupStyle) {
        groupCentralViews->setStyle(mGroupStyle);
        groupParallelViews->setStyle(mGroupStyle);
    }

    layoutDialogButtons = new QHBoxLayout;
    layoutDialogButtons->setObjectName(QStringLiteral("layoutDialogButtons"));
    layoutDialogButtons->setContentsMargins(0, 0, 0, 0);
    layoutDialogButtons->setSpacing(6);
    layoutDialogButtons->addItem(new QSpacerItem(0, 21, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    // Neither button becomes the default by gaining the focus, so OK remains the default button
    // throughout.
    buttonOk->setAutoDefault(false);
    buttonOk->setDefault(true);
    layoutDialogButtons->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(false);
    layoutDialogButtons->addWidget(buttonCancel);
    ViewSelectionDialogUILayout->addLayout(layoutDialogButtons);

    // Has to come after the last addCaption() call, since the labels are empty until now. During
    // construction this class's own version runs, even if a derived class overrides it.
    languageChange();
    // Uses the larger value in each dimension, so a minimum hint of 1400 by 600 gives 1400 by 715.
    resize(kFirstSize.expandedTo(minimumSizeHint()));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ViewSelectionDialogUI::~ViewSelectionDialogUI() = default;

// Creates a label without text and records its key. A label made any other way would be missed by
// languageChange(). The caller places it in a layout.
QLabel* ViewSelectionDialogUI::addCaption(QWidget* owner, const QString& key)
{
    auto* label = new QLabel(owner);
    mCaptions.append({label, key});
    return label;
}

// Adds a caption and below it an empty grid to the column. The grid is returned so that buttons
// and spacers can be placed in it.
QGridLayout* ViewSelectionDialogUI::addSection(QBoxLayout* column, QWidget* owner, const char* captionKey)
{
    column->addWidget(addCaption(owner, QString::fromLatin1(captionKey)));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    grid->setAlignment(Qt::AlignTop);
    column->addLayout(grid);
    return grid;
}

// Places the button in row 0 and its caption in row 1 of the same column. The name
// "central_light_view_menu" gives the caption key "central_light_view_menu_string". Appending to
// viewButtons is what makes the derived dialog give the button a picture and react to clicks on
// it.
QToolButton* ViewSelectionDialogUI::addViewButton(QGridLayout* grid, QWidget* owner, const char* name, int column)
{
    auto* button = new QToolButton(owner);
    const QString key = QString::fromLatin1(name);
    button->setObjectName(key);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(kButtonSide, kButtonSide);
    grid->addWidget(button, 0, column);
    grid->addWidget(addCaption(owner, key + QStringLiteral("_string")), 1, column);
    viewButtons.append(button);
    return button;
}

void ViewSelectionDialogUI::languageChange()
{
    setWindowTitle(tr("view_selection_dialog_title_string"));
    groupCentralViews->setTitle(tr("central_views_menu_string"));
    groupParallelViews->setTitle(tr("parallel_views_menu_string"));
    // The key is converted to bytes inside the call because tr() takes a character pointer; the
    // temporary array lives until the call has returned.
    for (const Caption& caption : mCaptions)
        caption.label->setText(tr(caption.key.toLatin1().constData()));
    buttonOk->setText(tr("ok_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

// The texts are renewed first, then the event still goes to QDialog for its own handling.
void ViewSelectionDialogUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
