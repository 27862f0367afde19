// A popup menu that shows the colours of an engine palette as one grid of cells. Its one item
// stands for every colour: it is hovered and triggered like any menu item, and selectedColor
// tells which colour, also while the hover is being reported. A release in the first 100 ms
// after construction is the end of the click that opened the popup and picks nothing.
#ifndef KX3DE_INTERFACE_QT_COLOR_PICKER_H
#define KX3DE_INTERFACE_QT_COLOR_PICKER_H

#include "de/de.h"

#include <QMenu>

#include <vector>

class QTimer;
class QWidgetAction;

namespace deqt {

class ColorBox;

class ColorPicker : public QMenu {
    Q_OBJECT

public:
    static constexpr int kOpeningMs = 100;

    ColorPicker(sDEObject* palette, sDEObject* currentColor, QWidget* parent);

    sDEObject* selectedColor() const;
    // Selects the first cell of the colour object, or none.
    void setSelectedColor(sDEObject* color);
    ColorBox* box() const { return mBox; }
    QAction* item() const;

    // The colour chosen from the owner's "default_palette" in a picker shown at the point (or at
    // the parent's corner, or at the screen's); null when none was chosen or there is no palette.
    static sDEObject* pickColor(sDEObject* owner, sDEObject* currentColor, QWidget* parent, const QPoint* at);

signals:
    void picked(unsigned int color);
    void hovered(unsigned int color);

public slots:
    void colorPicked(unsigned int color);
    void colorHovered(unsigned int color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorBox* mBox = nullptr;
    QWidgetAction* mAction = nullptr;
    std::vector<sDEObject*> mColors;
    bool mOpening = false;
    QTimer* mOpeningTimer = nullptr;
};

} // namespace deqt

#endif
