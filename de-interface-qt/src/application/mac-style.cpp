/*
 * An application style on top of Fusion that paints dock titles, their close buttons and dock
 * resize handles itself and takes standard pixmaps and icons from the Windows style. Installing it
 * records the name of the style in use, and removing it creates that style again by name. Close
 * buttons are recognised by object name. Polishing gives them an event filter that repaints them
 * as the pointer moves, and the drawing methods then choose their look from the option's state.
 */
#include "application/mac-style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

namespace deqt {

namespace {

const QColor kHandleFill(200, 200, 200);
const QColor kHandleOutline(90, 90, 90);
constexpr int kCloseBoxDiameter = 11;

// The name of the style the application had before this one, given back when it goes.
QString& previousStyleName()
{
    static QString name;
    return name;
}

// The close button of a dock widget: Qt names it so, and older code named it "qt_close_button1".
bool isCloseButton(const QWidget* widget)
{
    // A null widget, which drawing calls may pass, fails the cast and gives false.
    return qobject_cast<const QAbstractButton*>(widget) && widget->parentWidget()
           && (widget->objectName() == QLatin1String("qt_dockwidget_closebutton")
               || widget->objectName() == QLatin1String("qt_close_button1"));
}

} // namespace

void Tivra3MacStyle::installAppStyle()
{
    // Installing twice must not record this style as its own predecessor, so the name is taken
    // only from a different style.
    if (!qobject_cast<Tivra3MacStyle*>(QApplication::style()))
        previousStyleName() = QApplication::style()->name();
    QApplication::setStyle(new Tivra3MacStyle);
}

void Tivra3MacStyle::removeAppStyle()
{
    // If another style has been set since, it is left in place.
    if (!qobject_cast<Tivra3MacStyle*>(QApplication::style()))
        return;
    // The application deletes the style it replaces: none of this library's code stays in use
    // once the library is unloaded.
    QStyle* previous = QStyleFactory::create(previousStyleName());
    // The factory returns null for a name it doesn't know; Fusion then steps in.
    QApplication::setStyle(previous ? previous : QStyleFactory::create(QStringLiteral("Fusion")));
}

// The proxy base takes ownership of the Fusion style. The second style has no owner, which is why
// the destructor deletes it.
Tivra3MacStyle::Tivra3MacStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , mPixmapStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

Tivra3MacStyle::~Tivra3MacStyle()
{
    delete mPixmapStyle;
}

void Tivra3MacStyle::polish(QWidget* widget)
{
    // The name is tested here, so a button has to carry it before it is polished to get the
    // filter.
    if (isCloseButton(widget)) {
        if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setAutoRaise(true);
        // The close box follows the pointer, which the button tells only while tracking it.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    QProxyStyle::polish(widget);
}

void Tivra3MacStyle::unpolish(QWidget* widget)
{
    if (isCloseButton(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool Tivra3MacStyle::eventFilter(QObject* object, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // The hover look is decided only while painting, so a move or a leave has to cause a repaint.
    // The event itself still goes on to the base class.
    if (widget && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) && isCloseButton(widget))
        widget->repaint();
    return QProxyStyle::eventFilter(object, event);
}

void Tivra3MacStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == PE_IndicatorDockWidgetResizeHandle) {
        painter->save();
        painter->fillRect(option->rect, kHandleFill);
        painter->setPen(kHandleOutline);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel past the rectangle's size.
        // Less one, a handle 6 pixels wide is outlined in columns 0 to 5 and stays inside its
        // area.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void Tivra3MacStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // The cast is also what allows drawDockTitle to use a static_cast on the widget.
    if (element == CE_DockWidgetTitle && qobject_cast<const QDockWidget*>(widget)) {
        drawDockTitle(option, painter, widget);
        return;
    }
    // The close box carries no label.
    if (element == CE_ToolButtonLabel && isCloseButton(widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void Tivra3MacStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ToolButton && isCloseButton(widget)) {
        // Qt marks a pressed button sunken and one under the pointer moused over, whether or not
        // its buttons have a frame.
        CloseBoxState state = CloseBoxState::active;
        // Tested before the hover state, because a button being pressed usually has the pointer
        // over it as well and must look pressed.
        if (option->state & State_Sunken)
            state = CloseBoxState::pressed;
        else if (option->state & State_MouseOver)
            state = CloseBoxState::rollover;
        drawCloseBox(state, option->rect, painter);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QPixmap Tivra3MacStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    // The factory may have had no Windows style to give; the proxied style then supplies the
    // picture.
    if (mPixmapStyle)
        return mPixmapStyle->standardPixmap(pixmap, option, widget);
    return QProxyStyle::standardPixmap(pixmap, option, widget);
}

QIcon Tivra3MacStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (mPixmapStyle)
        return mPixmapStyle->standardIcon(icon, option, widget);
    return QProxyStyle::standardIcon(icon, option, widget);
}

void Tivra3MacStyle::drawDockTitle(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* dock = static_cast<const QDockWidget*>(widget);
    const QRect bar = option->rect;
    // The title takes its colours from the active group only while the dock's window is the active
    // one.
    const QPalette::ColorGroup group = dock->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    painter->save();
    QLinearGradient shade(bar.topLeft(), bar.bottomLeft());
    const QColor highlight = option->palette.color(group, QPalette::Highlight);
    shade.setColorAt(0, highlight.lighter(125));
    shade.setColorAt(1, highlight);
    painter->fillRect(bar, shade);
    painter->setPen(option->palette.color(QPalette::Shadow));
    painter->drawLine(bar.left(), bar.top(), dock->width() + 5, bar.top());

    // The caption stops short of the title's buttons.
    int right = bar.right();
    // Each button to the right of the bar's start can pull the limit in. With a bar from 0 to 199,
    // a close button at 180 and a float button at 160, the limit goes from 199 to 179 and then
    // 159. Starting at 2, the caption has 157 pixels. An invalid rectangle or one at the bar's
    // left edge changes nothing.
    for (SubElement button : {SE_DockWidgetCloseButton, SE_DockWidgetFloatButton}) {
        const QRect place = proxy()->subElementRect(button, option, widget);
        if (place.isValid() && place.left() > bar.left())
            right = std::min(right, place.left() - 1);
    }
    const QFontMetrics metrics(painter->font());
    const int x = bar.left() + 2;
    // In a very narrow bar the limit can lie left of the text's start; the width is then held at 0
    // and not negative.
    const QString caption = metrics.elidedText(dock->windowTitle(), Qt::ElideRight, std::max(0, right - x));
    painter->setPen(option->palette.color(group, QPalette::HighlightedText));
    // The vertical position is the baseline, not the top of the text: with the bar at 0 and an
    // ascent of 12 it is 13.
    painter->drawText(x, bar.top() + metrics.ascent() + 1, caption);
    painter->restore();
}

void Tivra3MacStyle::drawCloseBox(CloseBoxState state, const QRect& rect, QPainter* painter) const
{
    struct Look {
        QColor fill;
        QColor outline;
        bool cross;
    };
    static const Look kLooks[] = {
        {QColor(190, 190, 190), QColor(130, 130, 130), false},
        {QColor(236, 94, 80), QColor(170, 60, 50), true},
        {QColor(180, 50, 40), QColor(110, 25, 20), true},
    };
    // The state's numeric value picks the row, so the rows must stay in the order of the
    // enumerators.
    const Look& look = kLooks[int(state)];
    // The box shrinks to fit a small button: in an area of 16 by 9 the diameter is 9, not 11.
    const int diameter = std::min({kCloseBoxDiameter, rect.width(), rect.height()});
    QRectF box(0, 0, diameter, diameter);
    // Centred in floating point, since the integer centre of a QRect rounds: in a 16-pixel square
    // the 11-pixel box runs from 2.5 to 13.5.
    box.moveCenter(QRectF(rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(look.outline);
    painter->setBrush(look.fill);
    // Half a pixel of inset on each side keeps the one-pixel outline, which straddles its path,
    // within the box.
    painter->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (look.cross) {
        // For the full box of 11 this leaves a square of 4 pixels, whose diagonals form the cross.
        const QRectF inner = box.adjusted(3.5, 3.5, -3.5, -3.5);
        painter->setPen(QPen(look.outline.darker(150), 1.5));
        painter->drawLine(inner.topLeft(), inner.bottomRight());
        painter->drawLine(inner.topRight(), inner.bottomLeft());
    }
    painter->restore();
}

} // namespace deqt
