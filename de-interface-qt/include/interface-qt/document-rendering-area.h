// The OpenGL area in the middle of a document window. It draws nothing of its own: it asks the
// document for a workspace layout and for the picture, and turns every mouse and key action into
// an input event for the document. A press is held back until it becomes a click (released
// soon and near), or a press held (600 ms, or 32 pixels away), after which moves are drags. Those
// times, and the pointer's speed, are the ones the window system stamped the events with, so a
// gesture is what the user made however late the area reads it.
// Input is ignored while an event is being delivered, so that an event delivered from inside
// another (a dialog opened by a tool) cannot reach the document out of order.
#ifndef KX3DE_INTERFACE_QT_DOCUMENT_RENDERING_AREA_H
#define KX3DE_INTERFACE_QT_DOCUMENT_RENDERING_AREA_H

#include "de/de-records.h"
#include "interface-qt/mouse-speed-data.h"

#include <QImage>
#include <QList>
#include <QOpenGLWidget>
#include <QRect>
#include <QSize>
#include <QString>

class QDropEvent;
class QInputEvent;
class QTimer;

namespace deqt {

class PressTimer;

class DocumentRenderingArea : public QOpenGLWidget {
    Q_OBJECT

public:
    static constexpr int kDragDelayMs = 600;
    static constexpr int kDragDistance = 32;

    DocumentRenderingArea(QWidget* parent, bool antialias);
    ~DocumentRenderingArea() override;

    void setDocument(sDEObject* document);
    sDEObject* document() const { return mDocument; }
    void setAntialias(bool on);
    bool antialias() const { return mAntialias; }
    void createContext();
    void releaseContext();
    // While an event is being delivered, and while the context is released.
    bool inputSuspended() const { return mDelivering || mContextReleased; }

    double getZoomFactor() const { return mLayout.zoom; }
    double getLayoutScale() const;
    QSize getFullSize() const { return {mLayout.width, mLayout.height}; }
    QPoint mapPicked(QPoint workspace) const { return workspace - QPoint(mXOffset, mYOffset); }
    QPoint workspacePoint(QPoint area) const { return area + QPoint(mXOffset, mYOffset); }
    QRect getObjectLayout(sDEObject* object) const;
    int xOffset() const { return mXOffset; }
    int yOffset() const { return mYOffset; }

    void setPickBorder(int border) { mPickBorder = border; }
    void setRenderFlags(int flags) { mRenderFlags = flags; }
    void setUseLayoutOffsets(bool use) { mUseLayoutOffsets = use; }
    void setMouseSpeedPicking(bool on) { mMouseSpeedPicking = on; }
    void setMouseSpeedRange(double low, double med) { mMouseSpeed.setRange(low, med); }

    bool resendMouseMoveEvent();
    bool calculateLayout(int width, int height, DEDocumentWorkspaceLayout* layout, bool keepBoxes);
    void setWorkspaceLayout(int width, int height);
    void clearWorkspaceLayout();
    bool hasLayout() const { return mLayout.boxes != nullptr; }
    // The visible part of the workspace drawn offscreen, on the area's background; null without
    // a document, a layout or an offscreen context.
    QImage renderOffscreen();

public slots:
    void setXOffset(int offset);
    void setYOffset(int offset);
    void dragTimerDone();
    void mouseSpeedTimerDone();
    void delayedDropFiles();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Fills the event from a pointer position in widget coordinates; with a box copy, the box
    // under the pointer is copied there and the event points at the copy.
    void setMouseEvent(QPoint position, int modifiers, DEInputEvent* event, DEBoxHierarchy* boxCopy);
    // The stored event filled from a toolkit event, with the time it was made.
    void storeMouseEvent(const QMouseEvent* event, DEBoxHierarchy* boxCopy);
    // The pending press sent as a drag's start, made at time by the window system's clock.
    void sendPress(double time);
    // Time is when a pointer event was made, in ms of the window system's clock.
    void processMouseEvent(DEInputEvent* event, double time, bool setTooltipTime);
    // When the event was made, in ms of the window system's clock; now on that clock for an event
    // made by the program, which has no stamp, or for none.
    double inputTime(const QInputEvent* event);
    // The pick pass of one pointer position over the view box: a 5 × 5 pixel selection render.
    void pickPass(DEInputEvent* event, DEBoxHierarchy* viewBox, DEPickVector* picks, DEPickInfo* buffer,
                  DERenderDocumentWorkspace* request, DEBoxHierarchy* oneBox);
    int deliver(DEInputEvent* event);
    bool acceptsMouse() const;
    void modifiersChanged(const QKeyEvent* event);
    void pointerGone();
    void releaseContextData();
    int renderFlags() const;
    void renderTooltip(sDEObject* document, const DERenderDocumentWorkspace& request);
    bool pluginLimitation() const;
    // Offers dropped data to the document, then to its owner; files taken are handed to the
    // host a little later, gathered when several drops come close together.
    void processDropEvent(QDropEvent* event, bool isMove);
    // Runs a copy drag of what the document gave to drag out of the area, which the area keeps
    // for drops back onto itself while the drag lasts.
    void dragOut(sDEObject* data, sDEObject* extra);
    // Moves the visible child widgets by the shift a new scroll offset makes.
    void scrollChildren(QPoint shift);

    QList<double> mFrameTimes;
    int mXOffset = 0;
    int mYOffset = 0;
    bool mPressPending = false;
    bool mPressSent = false;
    sDEObject* mDocument = nullptr;
    bool mToldNoPage = false;
    PressTimer* mDragTimer;
    double mPressTime = 0.0;
    DEDocumentWorkspaceLayout mLayout{};
    DEInputEvent mMouseEvent{};
    double mMouseEventTime = 0.0;
    // The newest stamp read, and the engine's time when it was: the window system's clock now.
    double mLastStamp = 0.0;
    double mLastStampReadAt = 0.0;
    DEBoxHierarchy mViewBox{};
    bool mSkipNextPress = false;
    // Input is suspended for two reasons that end apart: delivery, and a released context.
    bool mDelivering = false;
    bool mContextReleased = false;
    int mPickBorder = 5;
    int mRenderFlags = 0;
    bool mUseLayoutOffsets = true;
    double mTooltipTime = 0.0;
    QTimer* mMouseSpeedTimer;
    MouseSpeedData mMouseSpeed;
    bool mMouseSpeedPicking = false;
    bool mAntialias;
    sDEObject* mDragData = nullptr;
    sDEObject* mDragExtra = nullptr;
    bool mInDrop = false;
    QString mDelayedDropFileCmd;
    bool mDropFilesPending = false;
};

} // namespace deqt

#endif
