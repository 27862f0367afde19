/*
 * Builds the style box's form as a grid of four columns and eleven rows: a heading and a row of
 * controls each for points, curves, surfaces and the label, then a separator and two check boxes.
 * The constructor makes most widgets through the add functions, which also place them in the grid,
 * so the grid layout has to exist before the first of them runs. Texts are set apart from
 * construction, in languageChange, so that they can be set again later. No signal is connected
 * here and the combos stay empty; both are left to the derived class.
 */
#include "dialogs/style-box-ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The line belongs to parent but is in no layout yet; the caller has to add it to one.
QFrame* horizontalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

StyleBoxUI::StyleBoxUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    setWindowFlags(flags);
    // A docked style box passes an empty name, so it gets the class's name here.
    setObjectName(name.isEmpty() ? QStringLiteral("StyleBoxUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    StyleBoxUILayout = new QGridLayout(this);
    StyleBoxUILayout->setObjectName(QStringLiteral("StyleBoxUILayout"));
    StyleBoxUILayout->setContentsMargins(5, 5, 5, 5);
    StyleBoxUILayout->setSpacing(6);
    // The widget is held at the layout's size hint: it shrinks when controls are hidden, and the
    // user can't resize it.
    StyleBoxUILayout->setSizeConstraint(QLayout::SetFixedSize);

    mGroupPoint = addHeading(0, "mGroupPoint", "line15_2_3", "mLabelPoint", "line2_2_3", &mLabelPoint);
    buttonPointColor = addColorButton("buttonPointColor", 1);
    // The size combo takes columns 1 and 2 and the style combo column 3, beside the colour button
    // in column 0; the curve and surface rows repeat this.
    comboBoxPointSize = addCombo("comboBoxPointSize", 1, 1, 2);
    comboBoxPointStyle = addCombo("comboBoxPointStyle", 1, 3, 1);

    mGroupCurve = addHeading(2, "mGroupCurve", "line15_2", "mLabelCurve", "line2_2", &mLabelCurve);
    buttonCurveColor = addColorButton("buttonCurveColor", 3);
    comboBoxCurveRadius = addCombo("comboBoxCurveRadius", 3, 1, 2);
    comboBoxCurveStyle = addCombo("comboBoxCurveStyle", 3, 3, 1);

    mGroupSurface = addHeading(4, "mGroupSurface", "line15", "mLabelSurface", "line2", &mLabelSurface);
    buttonSurfaceColor = addColorButton("buttonSurfaceColor", 5);
    comboBoxSurfaceThickness = addCombo("comboBoxSurfaceThickness", 5, 1, 2);
    comboBoxSurfaceStyle = addCombo("comboBoxSurfaceStyle", 5, 3, 1);

    // The only heading whose long line is kept in a member, because the style box enables and
    // hides that line by itself.
    mGroupOther = addHeading(6, "mGroupOther", "line15_2_2", "mLabelOther", "line2_2_2", &mLabelOther, &line2_2_2);
    buttonLabelColor = addColorButton("buttonLabelColor", 7);
    buttonLabelFont = new QToolButton(this);
    buttonLabelFont->setObjectName(QStringLiteral("buttonLabelFont"));
    buttonLabelFont->setMinimumHeight(20);
    buttonLabelFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonLabelFont->setFocusPolicy(Qt::NoFocus);
    // Spans columns 1 to 3, the width the two combos share in the rows above.
    StyleBoxUILayout->addWidget(buttonLabelFont, 7, 1, 1, 3);

    line2_2_2_2 = horizontalLine(this, "line2_2_2_2");
    StyleBoxUILayout->addWidget(line2_2_2_2, 8, 0, 1, 4);

    checkBoxGStateHiddenParts = new QCheckBox(this);
    checkBoxGStateHiddenParts->setObjectName(QStringLiteral("checkBoxGStateHiddenParts"));
    checkBoxGStateHiddenParts->setFocusPolicy(Qt::NoFocus);
    StyleBoxUILayout->addWidget(checkBoxGStateHiddenParts, 9, 0, 1, 4);

    checkBoxLock = new QCheckBox(this);
    checkBoxLock->setObjectName(QStringLiteral("checkBoxLock"));
    checkBoxLock->setFocusPolicy(Qt::NoFocus);
    StyleBoxUILayout->addWidget(checkBoxLock, 10, 0, 1, 4);
    // Keeps the grid at least this wide whatever the texts.
    StyleBoxUILayout->addItem(new QSpacerItem(260, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 10, 0, 1, 4);

    // A virtual call in a constructor stays in this class, so a derived languageChange does not
    // run yet, and only the fixed texts are set.
    languageChange();
    resize(QSize(270, 256).expandedTo(minimumSizeHint()));
}

// Returns the frame, so that a caller can enable or hide the heading as a whole. label must not be
// null, as it is written unconditionally; lastLine may be.
QFrame* StyleBoxUI::addHeading(int row, const char* frameName, const char* firstLine, const char* labelName,
                               const char* secondLine, QLabel** label, QFrame** lastLine)
{
    auto* group = new QFrame(this);
    group->setObjectName(QString::fromLatin1(frameName));
    auto* layout = new QHBoxLayout(group);
    layout->setObjectName(QString::fromLatin1(frameName) + QStringLiteral("Layout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QFrame* first = horizontalLine(group, firstLine);
    // With a fixed size policy the line would keep its tiny size hint; the minimum makes it 16
    // pixels wide.
    first->setMinimumWidth(16);
    first->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(first);
    *label = new QLabel(group);
    (*label)->setObjectName(QString::fromLatin1(labelName));
    layout->addWidget(*label);
    QFrame* second = horizontalLine(group, secondLine);
    // The stretch of 1 gives this line all the width that the short line and the label leave.
    layout->addWidget(second, 1);
    if (lastLine)
        *lastLine = second;
    StyleBoxUILayout->addWidget(group, row, 0, 1, 4);
    return group;
}

QToolButton* StyleBoxUI::addColorButton(const char* name, int row)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    // The style box draws its colour swatch at the button's width and height, so these must be
    // right before any layout has run.
    button->setFixedSize(24, 16);
    button->setFocusPolicy(Qt::NoFocus);
    StyleBoxUILayout->addWidget(button, row, 0);
    return button;
}

QComboBox* StyleBoxUI::addCombo(const char* name, int row, int column, int span)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::NoFocus);
    StyleBoxUILayout->addWidget(combo, row, column, 1, span);
    return combo;
}

// Sets the texts that don't depend on values; the combos' items are the derived class's to refill.
// The strings are lookup keys, and tr gives back the key itself when it finds no translation.
void StyleBoxUI::languageChange()
{
    setWindowTitle(tr("style_dialog_title_string"));
    mLabelPoint->setText(tr("style_point_group_string"));
    mLabelCurve->setText(tr("style_curve_group_string"));
    mLabelSurface->setText(tr("style_surface_group_string"));
    mLabelOther->setText(tr("style_label_group_string"));
    buttonPointColor->setToolTip(tr("style_point_color_menu_string"));
    comboBoxPointSize->setToolTip(tr("style_point_size_menu_string"));
    comboBoxPointStyle->setToolTip(tr("style_point_style_menu_string"));
    buttonCurveColor->setToolTip(tr("style_curve_color_menu_string"));
    comboBoxCurveRadius->setToolTip(tr("style_curve_radius_menu_string"));
    comboBoxCurveStyle->setToolTip(tr("style_curve_style_menu_string"));
    buttonSurfaceColor->setToolTip(tr("style_surface_color_menu_string"));
    comboBoxSurfaceThickness->setToolTip(tr("style_surface_thickness_menu_string"));
    comboBoxSurfaceStyle->setToolTip(tr("style_surface_style_menu_string"));
    buttonLabelColor->setToolTip(tr("style_label_color_menu_string"));
    buttonLabelFont->setToolTip(tr("style_label_font_menu_string"));
    checkBoxGStateHiddenParts->setText(tr("style_render_hidden_parts_menu_string"));
    checkBoxLock->setText(tr("style_locked_string"));
}
