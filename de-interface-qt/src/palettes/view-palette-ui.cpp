/*
 * Builds the widgets of a palette in a two-column grid and gives them their translated texts. The
 * constructor creates and places everything and calls languageChange near its end, because that
 * method writes to the widgets and needs them to exist. No signal is connected here; a derived
 * class works with the widgets through their public pointers.
 */
#include "palettes/view-palette-ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

ViewPaletteUI::ViewPaletteUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    setWindowFlags(flags);
    setObjectName(name.isEmpty() ? QStringLiteral("ViewPaletteUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    ViewPaletteUILayout = new QGridLayout(this);
    ViewPaletteUILayout->setObjectName(QStringLiteral("ViewPaletteUILayout"));
    ViewPaletteUILayout->setContentsMargins(5, 5, 5, 5);
    ViewPaletteUILayout->setSpacing(6);
    // The palette is held at the layout's size hint, so it cannot be resized by hand and follows
    // the length of the translated texts.
    ViewPaletteUILayout->setSizeConstraint(QLayout::SetFixedSize);

    // Each box spans both columns of its row and takes no focus, so a click leaves the keyboard
    // where it was.
    auto checkBox = [this](const char* name, int row) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFocusPolicy(Qt::NoFocus);
        ViewPaletteUILayout->addWidget(box, row, 0, 1, 2);
        return box;
    };
    checkBoxShowHidden = checkBox("checkBoxShowHidden", 0);
    checkBoxShowLocked = checkBox("checkBoxShowLocked", 1);

    textAutorotate = new QLabel(this);
    textAutorotate->setObjectName(QStringLiteral("textAutorotate"));
    ViewPaletteUILayout->addWidget(textAutorotate, 2, 0, 1, 2);

    sliderAutorotate = new QSlider(Qt::Horizontal, this);
    sliderAutorotate->setObjectName(QStringLiteral("sliderAutorotate"));
    sliderAutorotate->setTickPosition(QSlider::TicksBelow);
    sliderAutorotate->setFocusPolicy(Qt::NoFocus);
    sliderAutorotate->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    ViewPaletteUILayout->addWidget(sliderAutorotate, 3, 0, 1, 2);

    buttonBackgroundColor = new QToolButton(this);
    buttonBackgroundColor->setObjectName(QStringLiteral("buttonBackgroundColor"));
    buttonBackgroundColor->setFixedSize(24, 16);
    ViewPaletteUILayout->addWidget(buttonBackgroundColor, 4, 0);

    textBackgroundColor = new QLabel(this);
    textBackgroundColor->setObjectName(QStringLiteral("textBackgroundColor"));
    ViewPaletteUILayout->addWidget(textBackgroundColor, 4, 1);

    // Without height, this only holds the grid 260 pixels wide; with the two margins of 5 that
    // makes the 270 asked for below.
    ViewPaletteUILayout->addItem(new QSpacerItem(260, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 5, 0, 1, 2);

    // A virtual call in a constructor runs this class's version, so a derived override has to be
    // called again once the derived object exists.
    languageChange();
    resize(QSize(270, 133).expandedTo(minimumSizeHint()));
}

void ViewPaletteUI::languageChange()
{
    setWindowTitle(tr("view_view_palette_menu_string"));
    checkBoxShowHidden->setText(tr("view_show_hidden_string"));
    checkBoxShowLocked->setText(tr("view_show_locked_string"));
    textAutorotate->setText(tr("document_view_auto_rotate_menu_string"));
    sliderAutorotate->setToolTip(tr("document_view_auto_rotate_menu_string"));
    textBackgroundColor->setText(tr("document_view_background_color_menu_string"));
}
