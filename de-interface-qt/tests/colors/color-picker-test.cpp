/*
 * Checks the palette geometries by their numbers and the picker built on them, without the X
 * server's pointer. A palette value is turned into a rectangular or hexagonal layout, which gives
 * the box its size and each colour its cell; the box maps a point back to an index and the picker
 * maps that to a colour object. The picker tests fill the palette double with makeColors before
 * they construct a picker, since the palette is read at construction.
 */
#include "colors/palette-fixture.h"

#include "colors/color-box.h"
#include "colors/color-picker.h"
#include "colors/palette-geometry.h"

#include <QSignalSpy>
#include <QTest>

namespace deqt::test {
namespace {

using ColorPickerTest = PaletteTest;

TEST(PaletteGeometryTest, HexagonsGetRowsBelowThemUntilEveryColourHasACell)
{
    // The size follows from the rows: the longest row times 11 plus 1, and the number of rows
    // times 10 plus 3. Base 3 with 19 colours gives 5 * 11 + 1 = 56 by 5 * 10 + 3 = 53. One colour
    // more adds an empty row and a row of four, so the height is 73.
    const struct {
        int base, count;
        std::vector<int> rowCells;
        QSize size;
        int index;
        QPoint position;
    } cases[] = {
        {3, 19, {3, 4, 5, 4, 3}, {56, 53}, 18, {38, 46}},
        {3, 20, {3, 4, 5, 4, 3, 0, 4}, {56, 73}, 19, {16, 66}},
        // Two rows after the empty one are not enough for three more colours: a third comes.
        {2, 10, {2, 3, 2, 0, 2, 3}, {34, 63}, 9, {5, 56}},
        {1, 1, {1}, {12, 13}, 0, {5, 6}},
    };
    for (const auto& c : cases) {
        PaletteHexagonal hexagon(c.base, c.count, 6);
        std::vector<int> cells;
        int next = 0;
        for (const auto& row : hexagon.rows()) {
            cells.push_back(row.cells);
            // The rows number the colours without gaps. An empty row has last one below first, for
            // example 19 and 18 in the second case, and leaves next unchanged.
            EXPECT_EQ(row.first, next);
            EXPECT_EQ(row.last, row.first + row.cells - 1);
            next += row.cells;
        }
        EXPECT_EQ(cells, c.rowCells) << c.base << " " << c.count;
        EXPECT_EQ(hexagon.size(), c.size) << c.base << " " << c.count;
        EXPECT_EQ(hexagon.getPos(c.index), c.position) << c.base << " " << c.count;
        // An index just past the last colour gives the origin.
        EXPECT_EQ(hexagon.getPos(c.count), QPoint(0, 0));
        // Every colour's cell lies inside the box.
        for (int i = 0; i < c.count; ++i) {
            QPolygon outline;
            // The outline is relative to its cell, so it is moved to the cell's position before it
            // is compared with the box.
            hexagon.getPoints(outline, i);
            outline.translate(hexagon.getPos(i));
            EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(outline.boundingRect())) << c.base << " " << i;
        }
    }
}

TEST(PaletteGeometryTest, GeometriesComeFromThePaletteValueAndWriteItBack)
{
    DEPaletteValue value{nullptr, 10, 2, 8, 0, 5};
    auto rectangle = PaletteGeometry::createFromDEInfo(&value);
    ASSERT_NE(rectangle, nullptr);
    // Five columns and two rows of 8-pixel cells: 5 * 9 + 1 = 46 and 2 * 9 + 1 = 19. Index 7 is
    // column 2 of row 1, at 2 * 9 + 1 = 19 and 1 * 9 + 1 = 10.
    EXPECT_EQ(rectangle->size(), QSize(46, 19));
    EXPECT_EQ(rectangle->getPos(7), QPoint(19, 10));
    DEPaletteValue back{};
    rectangle->getDEInfo(&back);
    EXPECT_EQ(back.type, 2);
    EXPECT_EQ(back.itemSize, 8);
    EXPECT_EQ(back.rectWidth, 5);

    value = DEPaletteValue{nullptr, 7, 1, 6, 2, 0};
    auto hexagon = PaletteGeometry::createFromDEInfo(&value);
    ASSERT_NE(hexagon, nullptr);
    hexagon->getDEInfo(&back);
    EXPECT_EQ(back.type, 1);
    EXPECT_EQ(back.hexaBase, 2);

    // Each value breaks one condition: an unknown type, a zero base, a zero width, a zero cell
    // size and an excessive base. All of them give null.
    for (DEPaletteValue none : {DEPaletteValue{nullptr, 7, 3, 6, 2, 2}, DEPaletteValue{nullptr, 7, 1, 6, 0, 0},
                                DEPaletteValue{nullptr, 7, 2, 6, 0, 0}, DEPaletteValue{nullptr, 7, 1, 0, 2, 0},
                                DEPaletteValue{nullptr, 7, 1, 6, 1000000, 0}})
        EXPECT_EQ(PaletteGeometry::createFromDEInfo(&none), nullptr) << none.type << " " << none.hexaBase;
}

TEST_F(ColorPickerTest, AnUntypedPaletteIsAGridOfSixPixelCellsAboutAsWideAsHigh)
{
    makeColors(10);
    ColorPicker picker(palette, nullptr, nullptr);
    ColorBox* box = picker.box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimumSize(), QSize(29, 22));
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(box->pick(11, 11), 5);
    // The gap between cells 4 and 5 finds a neighbour; beyond the last cell nothing.
    const int gap = box->pick(7, 11);
    EXPECT_TRUE(gap == 4 || gap == 5) << gap;
    // Column 2 of row 2 would be index 10, one past the last colour, although the point is inside
    // the box. The next point is below the box.
    EXPECT_EQ(box->pick(13 + 4, 18), -1);
    EXPECT_EQ(box->pick(11, 25), -1);
    EXPECT_EQ(picker.selectedColor(), nullptr);
}

TEST_F(ColorPickerTest, TheConstructorSelectsTheLastOccurrenceAndSetSelectedColorTheFirst)
{
    makeColors(6);
    // The same colour object now stands at 1 and at 4, so the index shows from which end each
    // search runs.
    colors[4] = colors[1];
    ColorPicker picker(palette, colors[1], nullptr);
    EXPECT_EQ(picker.box()->getIndex(), 4);
    picker.setSelectedColor(colors[1]);
    EXPECT_EQ(picker.box()->getIndex(), 1);
    picker.setSelectedColor(nullptr);
    EXPECT_EQ(picker.box()->getIndex(), -1);
}

TEST_F(ColorPickerTest, HoveringChangesTheSelectionOnlyWhileTheHoverIsReported)
{
    makeColors(10);
    ColorPicker picker(palette, colors[2], nullptr);
    picker.show();
    sDEObject* duringHover = nullptr;
    QSignalSpy hovered(&picker, &ColorPicker::hovered);
    // The slot runs while the signal is being emitted, the one moment at which the selection is
    // the hovered colour.
    QObject::connect(&picker, &ColorPicker::hovered, &picker, [&] { duringHover = picker.selectedColor(); });
    QTest::mouseMove(picker.box(), QPoint(11, 11));
    ASSERT_EQ(hovered.count(), 1);
    EXPECT_EQ(hovered.at(0).at(0).toUInt(), valueOf(5));
    EXPECT_EQ(duringHover, colors[5]);
    EXPECT_EQ(picker.selectedColor(), colors[2]);
}

TEST_F(ColorPickerTest, WithoutAPaletteValueThePickerIsEmpty)
{
    // No colours were made, so the palette double answers -1 and the picker has no box; box() must
    // be checked before use.
    ColorPicker picker(palette, nullptr, nullptr);
    EXPECT_EQ(picker.box(), nullptr);
    EXPECT_EQ(picker.selectedColor(), nullptr);
    EXPECT_TRUE(console.reported(L"src/color-picker", L"get_palette_value == 0"));
    EXPECT_EQ(ColorPicker::pickColor(application, nullptr, nullptr, nullptr), nullptr);
}

} // namespace
} // namespace deqt::test
