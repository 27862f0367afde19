/*
 * Computes cell outlines, cell positions and the box size for the two palette layouts.
 * createFromDEInfo checks the engine's values and picks the class. The grid works by plain
 * division, while the hexagon's constructor lays out a table of rows that getPos and size then
 * read. Cells are placed one pixel further apart than their outline needs, which leaves room for
 * borders.
 */
#include "colors/palette-geometry.h"

#include <algorithm>

namespace deqt {

namespace {

constexpr int kRectangular = 2;
constexpr int kHexagonal = 1;
// The half width of a hexagon of height 2s is s times the cosine of 30 degrees.
constexpr double kCos30 = 0.8660254037844386;
// Palettes are made by hand: colours beyond this many get no cell, and larger hexagons or cells
// than these have no layout.
constexpr int kMaxCells = 1 << 16;
constexpr int kMaxBase = 128;
constexpr int kMaxItemSize = 256;

} // namespace

// Null, a negative count, an item size outside 1 to 256 or an unusable type gives no layout. The
// checks on base and width also protect the constructors, which do not repeat them: the grid
// divides by its columns.
std::unique_ptr<PaletteGeometry> PaletteGeometry::createFromDEInfo(const DEPaletteValue* info)
{
    if (!info || info->count < 0 || info->itemSize < 1 || info->itemSize > kMaxItemSize)
        return nullptr;
    const int count = std::min(info->count, kMaxCells);
    if (info->type == kHexagonal && info->hexaBase >= 1 && info->hexaBase <= kMaxBase)
        return std::make_unique<PaletteHexagonal>(info->hexaBase, count, info->itemSize);
    if (info->type == kRectangular && info->rectWidth >= 1)
        return std::make_unique<PaletteRectangular>(info->rectWidth, count, info->itemSize);
    return nullptr;
}

// Rows are rounded up: 40 cells in 7 columns give (40 + 6) / 7 = 6 rows, the last one partly
// filled.
PaletteRectangular::PaletteRectangular(int columns, int count, int itemSize)
    : mColumns(columns)
    , mRows((count + columns - 1) / columns)
    , mCount(count)
    , mItemSize(itemSize)
{
}

void PaletteRectangular::getPoints(QPolygon& points, int) const
{
    const int s = mItemSize;
    points = QPolygon({QPoint(0, 0), QPoint(0, s), QPoint(s, s), QPoint(s, 0)});
}

// With size 6 and 7 columns, cell 9 is in row 1, column 2, at (2 * 7 + 1, 1 * 7 + 1) = (15, 8).
QPoint PaletteRectangular::getPos(int index) const
{
    const int row = index / mColumns;
    const int column = index - row * mColumns;
    return {column * (mItemSize + 1) + 1, row * (mItemSize + 1) + 1};
}

QSize PaletteRectangular::size() const
{
    return {(mItemSize + 1) * mColumns + 1, (mItemSize + 1) * mRows + 1};
}

void PaletteRectangular::getSelectorPoints(QPolygon& points) const
{
    const int s = mItemSize;
    points = QPolygon({QPoint(-1, -1), QPoint(-1, s + 1), QPoint(s + 1, s + 1), QPoint(s + 1, -1)});
}

void PaletteRectangular::getDEInfo(DEPaletteValue* info) const
{
    info->type = kRectangular;
    info->itemSize = mItemSize;
    info->rectWidth = mColumns;
}

PaletteHexagonal::PaletteHexagonal(int base, int count, int itemSize)
    : mBase(base)
    , mCount(count)
    , mItemSize(itemSize)
    , mHalfWidth(int(itemSize * kCos30))
    , mHexagonRows(2 * base - 1)
{
    // Base 3 gives rows of 3, 4, 5, 4 and 3 cells, 19 in all. Each row records the range of cell
    // numbers it holds; an empty row gets a last one below its first, so the search in getPos
    // passes over it.
    int next = 0;
    auto addRow = [&](int cells) {
        mRows.push_back({cells, next, next + cells - 1});
        next += cells;
    };
    for (int r = 0; r < base; ++r)
        addRow(base + r);
    for (int r = base; r < mHexagonRows; ++r)
        addRow(3 * base - 2 - r);
    if (next >= count)
        return;
    // Below the hexagon: an empty row, then rows one cell shorter and full by turns, as many as
    // it takes to give every colour a cell.
    addRow(0);
    int j = 1;
    // With base 1 the shorter rows have no cells, but every second row still adds one, so the loop
    // ends.
    while (next < count)
        addRow(mHexagonRows - (j++ % 2));
}

void PaletteHexagonal::getPoints(QPolygon& points, int) const
{
    const int s = mItemSize, h = mHalfWidth, half = mItemSize / 2;
    points = QPolygon({QPoint(h, half), QPoint(0, s), QPoint(-h, half), QPoint(-h, -half), QPoint(0, -s), QPoint(h, -half)});
}

QPoint PaletteHexagonal::getPos(int index) const
{
    if (index >= mCount || index < 0)
        return {0, 0};
    const int total = int(mRows.size());
    int r = 0;
    // Finds the first row whose last cell is not before the index.
    while (r < total && mRows[r].last < index)
        ++r;
    int column = 0;
    // Centres shorter rows in whole cells; the shift below adds the half cell. With base 3 and
    // size 6 the half width is 5, and the first cells of rows 0, 1 and 2 have their centres at x =
    // 16, 11 and 5.
    if (r < total)
        column = (index - mRows[r].first) + (mHexagonRows - mRows[r].cells + 1) / 2;
    // The middle row is always the shifted one.
    const int shifted = mBase % 2 == 0 ? r % 2 : (r + 1) % 2;
    // Rows lie one and a half item sizes plus a pixel apart, so the points of one row reach
    // between those of the next.
    return {mHalfWidth * shifted + column * (2 * mHalfWidth + 1), mItemSize + r * (3 * mItemSize / 2 + 1)};
}

QSize PaletteHexagonal::size() const
{
    const int rows = int(mRows.size());
    return {mHexagonRows * (2 * mHalfWidth + 1) + 1, (rows - 1) * (3 * mItemSize / 2 + 1) + 2 * mItemSize + 1};
}

void PaletteHexagonal::getSelectorPoints(QPolygon& points) const
{
    const int s = mItemSize, h = mHalfWidth, half = mItemSize / 2;
    points = QPolygon({QPoint(h + 1, half + 1), QPoint(0, s + 1), QPoint(-h - 1, half + 1), QPoint(-h - 1, -half - 1),
                       QPoint(0, -s - 1), QPoint(h + 1, -half - 1)});
}

void PaletteHexagonal::getDEInfo(DEPaletteValue* info) const
{
    info->type = kHexagonal;
    info->itemSize = mItemSize;
    info->hexaBase = mBase;
}

} // namespace deqt
