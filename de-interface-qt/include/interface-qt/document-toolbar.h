// The document window's tool bar: one button per engine toolset, each showing the icon of one of
// its tools and opening a popup of all of them. Exactly one button is on after any selectTool:
// that of the active tool. Popup entries carry negative ids unique in the run, so one map of the
// bar leads from any entry to its engine tool.
#ifndef KX3DE_INTERFACE_QT_DOCUMENT_TOOLBAR_H
#define KX3DE_INTERFACE_QT_DOCUMENT_TOOLBAR_H

#include "de/de.h"

#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <vector>

class QMainWindow;
class QMenu;

namespace deqt {

class PressTimer;
class ToolGroup;

class DocumentToolBar : public QToolBar {
    Q_OBJECT

public:
    DocumentToolBar(QWidget* parent, QMainWindow* mainWindow);
    ~DocumentToolBar() override;

    // Rebuilds the buttons from a toolbar object: 1 built, 0 failed (the buttons built so far
    // stay).
    int populate(sDEObject* toolbar);
    // Empties the map, forgets the current tool and removes every button and separator.
    void clear();
    void* current() const { return mCurrent; }
    void setCurrent(void* tool);
    void selectTool(ToolGroup* group, int id);
    void addMapEntry(int id, void* tool);
    void highlightTool(int id);
    void highlightCurrentTool();
    // The shown popup of the first button that has one open; null when none.
    QMenu* openedMenu() const;
    void popupNext();
    void popupPrevious();
    void navigateLeft();
    void navigateRight();
    void navigateUp();
    void navigateDown();

    // The buttons in their order.
    std::vector<ToolGroup*> groups() const;

signals:
    void toolActivated(void* tool);
    void toolHighlighted(void* tool);

private:
    ToolGroup* groupOn() const;
    void popupStep(int step);
    void navigateStep(int step);

    QMap<int, void*> mToolMap;
    void* mCurrent = nullptr;
    std::vector<QPointer<ToolGroup>> mGroups;
};

class ToolGroup : public QToolButton {
    Q_OBJECT

public:
    explicit ToolGroup(DocumentToolBar* bar);
    ~ToolGroup() override;

    void addItem(const QIcon& icon, const QString& text, void* tool);
    void addSeparator();
    void select(bool on);
    void tryOpenPopup();
    void navigateUp();
    void navigateDown();

    // As large as its largest picture: it draws its background and its picture itself, over the
    // whole button, so the pictures of the chosen size show at that size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QMenu* popup() const { return mPopup; }
    int selected() const { return mSelected; }
    int highlighted() const { return mHighlighted; }

public slots:
    void buttonPressed();
    void buttonClicked();
    void activateItem(int id);

private slots:
    void highlighItem(int id);
    void delayedOpenPopup();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* entry(int id) const;
    void loadPictures();
    void navigateStep(int step);
    bool popupHasMouse(const QPoint& global) const;
    void makeSelectedActive();

    int mSelected = 0;
    int mHighlighted = 0;
    QMenu* mPopup;
    DocumentToolBar* mToolbar;
    QMap<int, QIcon> mIcons;
    // The largest of the entries' pictures; empty before the first.
    QSize mPictureSize;
    QPixmap mOnPicture;
    QPixmap mOffPicture;
    QPixmap mInactivePicture;
    QPixmap mDimmedPicture;
    // Qt has no delay per button: holding the button this long opens its popup.
    PressTimer* mPopupDelay;
};

} // namespace deqt

#endif
