// The view palette, engine class view_palette: whether the active view shows hidden and locked
// objects, its auto-rotation speed and its background colour.
#ifndef KX3DE_INTERFACE_QT_VIEW_PALETTE_H
#define KX3DE_INTERFACE_QT_VIEW_PALETTE_H

#include "palettes/view-palette-ui.h"
#include "utils/widgets.h"

#include <QList>

namespace deqt {

class ViewPalette : public ViewPaletteUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    ViewPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags);

    int create(sDEObject* object) override;
    void languageChange() override;
    void updateContents() override;

    // The auto-rotation choices by decreasing value: slider position i stands for element i.
    const QList<ChoiceItem>& choices() const { return choiceItems; }

public slots:
    void updateLayers();
    void updateShowLocked();
    void updateBackgroundColor();
    void updateAutorotate();
    void sliderAutorotateReleased();
    void colorHovered();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The active document's active view and the page that lists it; null at any missing step.
    sDEObject* getView() const;
    sDEObject* getPage() const;
    sDEObject* documentAttribute(int attributeId) const;
    void setViewAttributes(sDEObject* receiver, const DEViewAttributes& attributes);
    void markRecoveryState(sDEObject* view);

    QList<ChoiceItem> choiceItems;
    // A hovered colour has been shown in the view since the colour button was pressed.
    bool mPreviewShown = false;
};

} // namespace deqt

#endif
