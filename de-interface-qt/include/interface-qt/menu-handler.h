// Builds a Qt menu bar or context menu from a tree of engine menu objects and keeps it in step
// with a target object: before a menu opens the target is asked for every item's state, and the
// highlighted and the chosen item are reported to it. Each item carries its id (negative, unique
// in the run) in QAction::data; the item map leads from that id to the item's menu object, and an
// action without an entry there is a separator.
#ifndef KX3DE_INTERFACE_QT_MENU_HANDLER_H
#define KX3DE_INTERFACE_QT_MENU_HANDLER_H

#include "de/de.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;

namespace deqt {

class ColorPicker;

class MenuHandler : public QObject {
    Q_OBJECT

public:
    // A handler of the bar, its child, with the bar filled from the menu; null when building
    // failed. Every item's shortcut works in every window of the application.
    static MenuHandler* createMenuBarHandler(sDEObject* target, sDEObject* menu, QMenuBar* bar);
    // A handler with a new popup under parent, filled from the menu; null when building failed.
    static MenuHandler* createPopupMenuHandler(sDEObject* target, sDEObject* menu, QWidget* parent);

    MenuHandler(sDEObject* target, QObject* parent, const char* name);
    ~MenuHandler() override;

    // The top popup of a popup handler; null for a menu-bar handler.
    QMenu* popup() const { return mPopup; }
    // Appends the items of the menu object to into (the bar or a popup): 1 built, 0 failed.
    int createMenu(sDEObject* menu, QWidget* into);
    static QPixmap getColorPixmap(sDEObject* color, int size);

protected slots:
    // color: the colour chosen or hovered in a colour picker, null for every other item.
    void menuActivated(int id, sDEObject* color = nullptr);
    void menuHighlighted(int id, sDEObject* color = nullptr);
    void menuAboutToShow();
    void menuAboutToHide();
    void updateTimerTimeout();

private:
    QMenu* newPopup();
    void watchMenu(QWidget* menu);
    void watchPicker(ColorPicker* picker, int id);
    void forgetHighlight();
    sDEObject* engineItem(const QAction* action) const;

    std::map<int, sDEObject*> mItems;
    std::vector<QPointer<QMenu>> mPopups;
    // Every item this handler made, so that none outlives it in the menu bar.
    std::vector<QPointer<QAction>> mActions;
    sDEObject* mTarget;
    QMenu* mPopup = nullptr;
    QMenuBar* mMenuBar = nullptr;
    QWidget* mRootWidget = nullptr;
    QTimer* mUpdateTimer;
    int mOpenCount = 0;
    DEMenuActivated mHighlighted{};
};

} // namespace deqt

#endif
