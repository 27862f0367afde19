// Where the cells of a colour palette lie: a rectangular grid, or a hexagon of cells with rows
// below it for the colours the hexagon cannot hold. Each cell is an outline around its own
// origin, placed at the origin's position in the box; the selection mark is the outline one
// pixel wider on every side.
#ifndef KX3DE_INTERFACE_QT_PALETTE_GEOMETRY_H
#define KX3DE_INTERFACE_QT_PALETTE_GEOMETRY_H

#include "de/de.h"

#include <QPoint>
#include <QPolygon>
#include <QSize>

#include <memory>
#include <vector>

namespace deqt {

class PaletteGeometry {
public:
    virtual ~PaletteGeometry() = default;
    virtual int count() const = 0;
    virtual void getPoints(QPolygon& points, int index) const = 0;
    virtual QPoint getPos(int index) const = 0;
    // The box's minimum size.
    virtual QSize size() const = 0;
    virtual void getSelectorPoints(QPolygon& points) const = 0;
    virtual void getDEInfo(DEPaletteValue* info) const = 0;

    // Type 1 a hexagon, 2 a grid, any other none. A base or width below 1 has no layout either.
    static std::unique_ptr<PaletteGeometry> createFromDEInfo(const DEPaletteValue* info);
};

class PaletteRectangular : public PaletteGeometry {
public:
    PaletteRectangular(int columns, int count, int itemSize);
    int count() const override { return mCount; }
    void getPoints(QPolygon& points, int index) const override;
    QPoint getPos(int index) const override;
    QSize size() const override;
    void getSelectorPoints(QPolygon& points) const override;
    void getDEInfo(DEPaletteValue* info) const override;

private:
    int mColumns;
    int mRows;
    int mCount;
    int mItemSize;
};

class PaletteHexagonal : public PaletteGeometry {
public:
    PaletteHexagonal(int base, int count, int itemSize);
    int count() const override { return mCount; }
    void getPoints(QPolygon& points, int index) const override;
    QPoint getPos(int index) const override;
    QSize size() const override;
    void getSelectorPoints(QPolygon& points) const override;
    void getDEInfo(DEPaletteValue* info) const override;

    struct Row {
        int cells;
        int first;
        int last;
    };
    const std::vector<Row>& rows() const { return mRows; }

private:
    int mBase;
    int mCount;
    int mItemSize;
    int mHalfWidth;
    int mHexagonRows;
    // The hexagon's rows, then the rows below it: an empty one, then as many as the colours need.
    std::vector<Row> mRows;
};

} // namespace deqt

#endif
