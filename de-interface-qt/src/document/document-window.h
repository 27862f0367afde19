// The window of one document, engine class document_window: a main window with the document's
// tool bar at the top and, in the middle, a framed container that holds the rendering area with
// two scroll bars and a corner widget, laid out by hand so that the area always gets the whole
// workspace size it is told. The document sends it every window request; it sends the document
// tool activations, activation notices and context-menu requests.
#ifndef KX3DE_INTERFACE_QT_DOCUMENT_WINDOW_H
#define KX3DE_INTERFACE_QT_DOCUMENT_WINDOW_H

#include "de/de-records.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

class QDockWidget;
class QFrame;
class QScrollBar;

namespace deqt {

class DocumentHistory;
class DocumentRenderingArea;
class DocumentToolBar;

class DocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    static bool registerClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    DocumentWindow(sDEObject* object, QWidget* parent);
    ~DocumentWindow() override;

    int process(int messageId, void* data);

    bool setToolbar(sDEObject* toolbar);
    void scrollToLayoutObject(sDEObject* object);
    void setWindowLayout(bool force, bool repaintArea);

    DocumentRenderingArea* renderingArea() const { return mGLWindow; }
    DocumentToolBar* toolbar() const { return mToolbar; }
    DocumentHistory* history() const { return mHistory; }
    QDockWidget* historyDock() const { return mHistoryDock; }
    QScrollBar* horizontalBar() const { return mHScrollBar; }
    QScrollBar* verticalBar() const { return mVScrollBar; }
    QWidget* corner() const { return mCorner; }
    sDEObject* document() const { return mDocument; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The caption of a title: the part after the last "/", with the modified-mark placeholder and
    // any literal placeholder in the name escaped.
    static QString captionOf(const QString& title);

public slots:
    void toolActivated(void* tool);
    void toolHighlighted(void* tool);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int setOwner(sDEObject* document);
    int popupContextMenu(const DEContextMenu* info);
    void pressOnToolbar(const QMouseEvent* event);
    int loadWindowInfo(int messageId, sDEObject* settings);
    int saveWindowInfo(int messageId, sDEObject* settings);
    int updateWorkspaceLayout(const DEWorkspaceUpdate* update);
    bool pluginLimitation() const;
    void applyAntialias();
    void layoutBar(QScrollBar* bar, int full, int visible, int offset, bool horizontal);
    int toBase(int messageId, void* data);

    sDEObject* mDEObject;
    sDEObject* mDocument = nullptr;
    DocumentToolBar* mToolbar = nullptr;
    QFrame* mContainer;
    QScrollBar* mVScrollBar;
    QScrollBar* mHScrollBar;
    QWidget* mCorner;
    QWidget* mCornerFiller;
    int mLastWidth = -1;
    int mLastHeight = -1;
    DocumentRenderingArea* mGLWindow;
    QDockWidget* mHistoryDock;
    DocumentHistory* mHistory;
};

// The picture of the document's workspace, or of the one or two objects given, at resolution dots
// per inch, each tile scale times oversampled. With a bitmap object, that object receives the
// picture and the answer is null; progressively, tiles are rendered here under a progress dialog
// that the user may cancel.
QImage renderDocumentImage(sDEObject* document, sDEObject* firstObject, sDEObject* secondObject, int width, int height,
                           int resolution, int scale, sDEObject* bitmap, bool progressive, QWidget* parent);

} // namespace deqt

#endif
