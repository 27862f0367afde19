// The form of the replay-construction palette: Enter and Quit in one place, the four step
// buttons, Start and Stop in one place, the step slider and Truncate.
#ifndef KX3DE_INTERFACE_QT_REPLAY_CONSTRUCTION_PALETTE_UI_H
#define KX3DE_INTERFACE_QT_REPLAY_CONSTRUCTION_PALETTE_UI_H

#include "palettes/palette-frame.h"

class QGridLayout;
class QPushButton;
class QSlider;

class ReplayConstructionPaletteUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    ReplayConstructionPaletteUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    QPushButton* pushButtonReplayConstruction_EnterMode;
    QPushButton* pushButtonReplayConstruction_QuitMode;
    QPushButton* pushButtonReplayConstruction_First;
    QPushButton* pushButtonReplayConstruction_Previous;
    QPushButton* pushButtonReplayConstruction_Next;
    QPushButton* pushButtonReplayConstruction_Last;
    QPushButton* pushButtonReplayConstruction_Start;
    QPushButton* pushButtonReplayConstruction_Stop;
    QSlider* sliderReplayConstruction_MoveTo;
    QPushButton* pushButtonReplayConstruction_Truncate;

    void languageChange() override;

protected:
    QGridLayout* ReplayConstructionPaletteUILayout;
};

#endif
