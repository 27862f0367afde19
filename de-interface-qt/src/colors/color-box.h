// The grid of colour cells inside the colour picker: it draws the cells and the selection mark,
// finds the cell under the pointer (or within two pixels to either side, so that the gaps and the
// mark's rim still find one), and tells of presses, releases and hovering with the cell's colour.
#ifndef KX3DE_INTERFACE_QT_COLOR_BOX_H
#define KX3DE_INTERFACE_QT_COLOR_BOX_H

#include "colors/palette-geometry.h"

#include <QPolygon>
#include <QWidget>

#include <memory>
#include <vector>

namespace deqt {

class ColorBox : public QWidget {
    Q_OBJECT

public:
    explicit ColorBox(QWidget* parent);

    // Colours as 0x00RRGGBB; without a geometry, a grid about as wide as high with 6-pixel cells.
    void setPalette(const std::vector<unsigned>& colors, int selected, std::unique_ptr<PaletteGeometry> geometry);
    void setIndex(int index);
    int getIndex() const { return mIndex; }
    int count() const { return mCount; }
    const PaletteGeometry* geometry() const { return mGeometry.get(); }
    void updateSelection();
    // The cell under (x, y), else under (x + 2, y), else under (x - 2, y); -1 when none.
    int pick(int x, int y) const;

signals:
    void picked(unsigned int color);
    void hovered(unsigned int color);
    void pressed(unsigned int color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int cellAt(QPoint point) const;

    int mIndex = -1;
    int mCount = 0;
    std::vector<unsigned> mColors;
    // Each cell's outline in the box; empty for a cell without colour.
    std::vector<QPolygon> mCells;
    std::unique_ptr<PaletteGeometry> mGeometry;
    QPolygon mSelector;
    bool mSelectorShown = false;
};

} // namespace deqt

#endif
