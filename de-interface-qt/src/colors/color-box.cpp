/*
 * Paints a palette's colours as polygon cells and turns pointer positions back into cell numbers
 * and colours. setPalette fills mCells and mColors, which run in parallel by cell number, from a
 * geometry it takes over. The mouse handlers find a cell through pick, put its number in mIndex,
 * let updateSelection move the mark there and report the colour by signal. paintEvent only draws
 * the state these have left.
 */
#include "colors/color-box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace deqt {

namespace {

constexpr int kDefaultItemSize = 6;
constexpr int kPickSlack = 2;

QColor colorOf(unsigned value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

} // namespace

ColorBox::ColorBox(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills the exposed area itself, so Qt need not erase it first. Mouse tracking
    // delivers moves with no button held, which hovering depends on.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ColorBox::setPalette(const std::vector<unsigned>& colors, int selected, std::unique_ptr<PaletteGeometry> geometry)
{
    mCells.clear();
    mColors.clear();
    mSelector.clear();
    mCount = 0;
    mIndex = -1;
    const int n = int(colors.size());
    if (!geometry) {
        // One column more than the root rounded down: 40 colours give 6 + 1 = 7 columns and so 6
        // rows. The added one also keeps the column count at 1 for an empty palette, as the
        // geometry divides by it.
        const int columns = int(std::sqrt(double(n))) + 1;
        geometry = std::make_unique<PaletteRectangular>(columns, n, kDefaultItemSize);
    }
    mGeometry = std::move(geometry);
    mCount = mGeometry->count();
    setMinimumSize(mGeometry->size());
    mCells.resize(std::size_t(mCount));
    mColors.assign(std::size_t(mCount), 0);
    // Cells past the last colour keep an empty outline, which cellAt and paintEvent skip.
    for (int i = 0; i < mCount && i < n; ++i) {
        mGeometry->getPoints(mCells[std::size_t(i)], i);
        mCells[std::size_t(i)].translate(mGeometry->getPos(i));
        mColors[std::size_t(i)] = colors[std::size_t(i)];
    }
    // Must follow the new mCount and mGeometry: the index is checked against the one and the mark
    // is placed with the other.
    setIndex(selected);
    update();
}

void ColorBox::setIndex(int index)
{
    mIndex = index >= 0 && index < mCount ? index : -1;
    updateSelection();
}

void ColorBox::updateSelection()
{
    if (!mGeometry)
        return;
    mSelectorShown = mIndex >= 0;
    if (mSelectorShown) {
        mGeometry->getSelectorPoints(mSelector);
        mSelector.translate(mGeometry->getPos(mIndex));
    }
}

int ColorBox::cellAt(QPoint point) const
{
    // Later cells lie in front, as they were drawn.
    for (int i = int(mCells.size()) - 1; i >= 0; --i)
        if (!mCells[std::size_t(i)].isEmpty() && QRegion(mCells[std::size_t(i)]).contains(point))
            return i;
    return -1;
}

int ColorBox::pick(int x, int y) const
{
    // The exact point goes first, so the slack never overrides a direct hit.
    for (int dx : {0, kPickSlack, -kPickSlack})
        if (int i = cellAt(QPoint(x + dx, y)); i >= 0)
            return i;
    return -1;
}

void ColorBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (int i = pick(p.x(), p.y()); i >= 0) {
        mIndex = i;
        emit pressed(mColors[std::size_t(i)]);
    }
    updateSelection();
    update();
}

void ColorBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int i = pick(p.x(), p.y());
    if (i >= 0) {
        mIndex = i;
        updateSelection();
        update();
        emit picked(mColors[std::size_t(i)]);
        return;
    }
    updateSelection();
    update();
}

void ColorBox::mouseMoveEvent(QMouseEvent* event)
{
    const int saved = mIndex;
    const QPoint p = event->position().toPoint();
    const int i = pick(p.x(), p.y());
    if (i >= 0)
        mIndex = i;
    // The mark follows the pointer over the cells; the selection itself changes only for the
    // time of the hovered signal.
    updateSelection();
    // Paints at once rather than later, so the mark has moved before any listener of hovered runs.
    repaint();
    if (i >= 0)
        emit hovered(mColors[std::size_t(i)]);
    // The mark is not rebuilt here, so it stays on the hovered cell although mIndex is back at the
    // selected one.
    mIndex = saved;
}

void ColorBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QWidget* popup = parentWidget() ? parentWidget() : this;
    painter.fillRect(event->rect(), popup->palette().brush(popup->backgroundRole()));
    if (mSelectorShown) {
        // The mark is a filled shape one pixel larger than a cell and is drawn first; the cell
        // then covers its middle and leaves a rim.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(mSelector);
    }
    painter.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i].isEmpty())
            continue;
        painter.setBrush(colorOf(mColors[i]));
        painter.drawPolygon(mCells[i]);
    }
}

} // namespace deqt
