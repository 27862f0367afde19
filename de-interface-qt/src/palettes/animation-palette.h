// The animation palette, engine class animation_palette: starts and stops the active document's
// animation, and sets the speed and the frozen state of the one selected animatable object.
#ifndef KX3DE_INTERFACE_QT_ANIMATION_PALETTE_H
#define KX3DE_INTERFACE_QT_ANIMATION_PALETTE_H

#include "palettes/animation-palette-ui.h"

#include <QSlider>

namespace deqt {

class AnimationPalette : public AnimationPaletteUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    AnimationPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags);

    void languageChange() override;
    void updateContents() override;

public slots:
    void buttonStartPressed();
    void buttonStopPressed();
    void sliderSpeedPressed();
    void sliderSpeedChanged();
    void sliderSpeedReleased();
    void checkBoxObjectFrozenPressed();

private:
    // get_selection_animation_data: 0 or less no single animatable object, 1 one without
    // animation yet (the record then is the default one), 2 its record.
    int readSelection(sDEObject* document, DEAnimationData* record) const;
    void setDocumentAnimation(int state);
    // "%.2lf cm/s" with the language's decimal separator.
    QString speedText(double speed) const;
    // The speed label shows its whole text: it is as wide as the slider's widest speed in bold
    // and as the text it shows (a speed set elsewhere may lie beyond the slider's), and as high as
    // its font, never below the form's size.
    void fitSpeedLabel();

    SliderSteps mSpeedSteps{sliderObjectAnimationSpeed};
    QSize mLeastLabelSize;
};

} // namespace deqt

#endif
