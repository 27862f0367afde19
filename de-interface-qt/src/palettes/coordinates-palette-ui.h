// The form of the coordinates palette: three coordinate edits over the Commit and New buttons,
// which share one place.
#ifndef KX3DE_INTERFACE_QT_COORDINATES_PALETTE_UI_H
#define KX3DE_INTERFACE_QT_COORDINATES_PALETTE_UI_H

#include "palettes/palette-frame.h"

class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

class CoordinatesPaletteUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    CoordinatesPaletteUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    QLineEdit* coordinatesEditX;
    QLineEdit* coordinatesEditY;
    QLineEdit* coordinatesEditZ;
    QPushButton* coordinatesButtonCommit;
    QPushButton* coordinatesButtonNew;
    QFrame* vline;

    void languageChange() override;

protected:
    QGridLayout* CoordinatesPaletteUILayout;
};

#endif
