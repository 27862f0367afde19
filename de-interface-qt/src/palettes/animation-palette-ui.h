// The form of the animation palette: Start and Stop in one place, the frozen box, the speed slider
// and its label.
#ifndef KX3DE_INTERFACE_QT_ANIMATION_PALETTE_UI_H
#define KX3DE_INTERFACE_QT_ANIMATION_PALETTE_UI_H

#include "palettes/palette-frame.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

class AnimationPaletteUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    AnimationPaletteUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    QPushButton* pushButtonStartAnimation;
    QPushButton* pushButtonStopAnimation;
    QCheckBox* checkBoxObjectAnimationFrozenState;
    QSlider* sliderObjectAnimationSpeed;
    QLabel* labelSpeedValue;

    void languageChange() override;

protected:
    QGridLayout* AnimationPaletteUILayout;
};

#endif
