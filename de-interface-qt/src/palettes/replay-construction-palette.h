// The replay-construction palette, engine class replay_construction_palette: enters and leaves
// the active document's replay mode and steps through its construction. The replay state lives
// in the document; the palette sends commands and shows the state.
#ifndef KX3DE_INTERFACE_QT_REPLAY_CONSTRUCTION_PALETTE_H
#define KX3DE_INTERFACE_QT_REPLAY_CONSTRUCTION_PALETTE_H

#include "palettes/replay-construction-palette-ui.h"

namespace deqt {

class ReplayConstructionPalette : public ReplayConstructionPaletteUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    ReplayConstructionPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags);

    void languageChange() override;
    void updateContents() override;
    void hideStep() override;

public slots:
    void buttonEnterModePressed();
    void buttonQuitModePressed();
    void buttonTruncate();
    void buttonFirstPressed();
    void buttonPreviousPressed();
    void buttonNextPressed();
    void buttonLastPressed();
    void buttonStartPressed();
    void buttonStopPressed();
    void sliderMoveToChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Null info: no document, or it could not tell.
    void initializeCycleButtons(const DEReplayConstructionInfo* info);
    void initializeMoveToSlider(const DEReplayConstructionInfo* info);
    void sendToDocument(int messageId, void* data = nullptr);
    void sendAction(int action, int index = 0);
};

} // namespace deqt

#endif
