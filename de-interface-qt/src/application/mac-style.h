// The application style: Fusion, except that a dock widget's title is drawn as a utility window's
// title bar with its caption, the dock's close button as the utility window's close box (with a
// pressed and a roll-over look), and the handle between docks as a plain grey bar. Standard
// pixmaps and icons are the Windows style's.
#ifndef KX3DE_INTERFACE_QT_MAC_STYLE_H
#define KX3DE_INTERFACE_QT_MAC_STYLE_H

#include <QProxyStyle>

namespace deqt {

class Tivra3MacStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The application gets the style, which it owns from then on; the style it had is the one
    // restored.
    static void installAppStyle();
    // Gives the application back the style it had, so that it releases this one; nothing when
    // this style is not the application's.
    static void removeAppStyle();

    Tivra3MacStyle();
    ~Tivra3MacStyle() override;

    bool eventFilter(QObject* object, QEvent* event) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // What a close box shows: the active, rolled-over and pressed states.
    enum class CloseBoxState { active, rollover, pressed };

private:
    void drawDockTitle(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawCloseBox(CloseBoxState state, const QRect& rect, QPainter* painter) const;

    QStyle* mPixmapStyle;
};

} // namespace deqt

#endif
