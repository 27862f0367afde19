/*
 * Builds a form of fixed size on a grid of nine columns: three edits of three columns each fill
 * the top row, and the row below holds a line of no width and the two buttons. Both buttons lie in
 * the same cell, so a user of the form has to keep at least one of them hidden. The constructor
 * makes every child before it calls languageChange, which writes to the window and the buttons.
 */
#include "palettes/coordinates-palette-ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

CoordinatesPaletteUI::CoordinatesPaletteUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    setWindowFlags(flags);
    setObjectName(name.isEmpty() ? QStringLiteral("CoordinatesPaletteUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    CoordinatesPaletteUILayout = new QGridLayout(this);
    CoordinatesPaletteUILayout->setObjectName(QStringLiteral("CoordinatesPaletteUILayout"));
    CoordinatesPaletteUILayout->setContentsMargins(5, 5, 5, 5);
    CoordinatesPaletteUILayout->setSpacing(6);
    CoordinatesPaletteUILayout->setSizeConstraint(QLayout::SetFixedSize);

    auto edit = [this](const char* name, int width, int column) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedSize(width, 25);
        CoordinatesPaletteUILayout->addWidget(e, 0, column, 1, 3);
        return e;
    };
    coordinatesEditX = edit("coordinatesEditX", 83, 0);
    coordinatesEditY = edit("coordinatesEditY", 82, 3);
    coordinatesEditZ = edit("coordinatesEditZ", 83, 6);

    // 171 is the width of the y and z edits with the gap between them, 82 + 6 + 83, so either
    // button ends flush with the edits above.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(171, 25);
        b->setFlat(false);
        CoordinatesPaletteUILayout->addWidget(b, 1, 3, 1, 6);
        return b;
    };
    coordinatesButtonCommit = button("coordinatesButtonCommit");
    coordinatesButtonNew = button("coordinatesButtonNew");

    // Its fixed height of 29 holds the lower row open when both buttons are hidden.
    vline = new QFrame(this);
    vline->setObjectName(QStringLiteral("vline"));
    vline->setFixedSize(0, 29);
    vline->setFrameShape(QFrame::VLine);
    vline->setFrameShadow(QFrame::Plain);
    CoordinatesPaletteUILayout->addWidget(vline, 1, 0);

    // A virtual call made in a constructor stays in this class, so an override in a derived class
    // has to be called again later.
    languageChange();
    resize(QSize(270, 10).expandedTo(minimumSizeHint()));
}

void CoordinatesPaletteUI::languageChange()
{
    setWindowTitle(tr("view_coordinates_palette_menu_string"));
    coordinatesButtonCommit->setText(tr("coordinates_commit_button_string"));
    coordinatesButtonCommit->setToolTip(tr("coordinates_commit_button_tooltip_string"));
    coordinatesButtonNew->setText(tr("coordinates_new_button_string"));
    coordinatesButtonNew->setToolTip(tr("coordinates_new_button_tooltip_string"));
}
