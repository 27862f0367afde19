// The form of the view palette: the show-hidden and show-locked boxes, the auto-rotation slider
// and the background colour button.
#ifndef KX3DE_INTERFACE_QT_VIEW_PALETTE_UI_H
#define KX3DE_INTERFACE_QT_VIEW_PALETTE_UI_H

#include "palettes/palette-frame.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QSlider;
class QToolButton;

class ViewPaletteUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    ViewPaletteUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    QCheckBox* checkBoxShowHidden;
    QCheckBox* checkBoxShowLocked;
    QLabel* textAutorotate;
    QSlider* sliderAutorotate;
    QToolButton* buttonBackgroundColor;
    QLabel* textBackgroundColor;

    void languageChange() override;

protected:
    QGridLayout* ViewPaletteUILayout;
};

#endif
