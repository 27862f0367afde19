// The application's main window, engine class application_window: it holds the menu bar (on
// Linux inside the window, with every shortcut working in every window of the application), the
// splash screen until it is closed, and the workspace slot. The same class proc answers the class
// messages by which the application object starts and ends the library's process-wide services
// and opens web addresses.
#ifndef KX3DE_INTERFACE_QT_APPLICATION_WINDOW_H
#define KX3DE_INTERFACE_QT_APPLICATION_WINDOW_H

#include "de/de.h"

#include <QMainWindow>
#include <QPointer>

class QMenuBar;

namespace deqt {

class Kx3Workspace;
class MenuHandler;

class ApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    static bool registerClass();

    explicit ApplicationWindow(sDEObject* object);
    ~ApplicationWindow() override;

    int process(int messageId, void* data);
    // The engine object has gone: the window forgets it and goes once the event it may be inside
    // has returned (quitting destroys the window from its own closeEvent).
    void releaseLater();

    QMenuBar* menuBarOfApplication() const { return mMenubar; }
    MenuHandler* menuHandler() const { return mMenuHandler; }
    QWidget* splash() const { return mSplash; }

public slots:
    void closeSplashScreen();
    void slotShowFPS();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int attachSplashScreen(QWidget* splash);
    int setWindowMenu(sDEObject* menu);
    // Hands dropped data to the application for the time of the event.
    void offerDrop(QDropEvent* event, bool isMove);

    sDEObject* mObject;
    sDEObject* mOwner = nullptr;
    Kx3Workspace* mWorkspace = nullptr;
    QMenuBar* mMenubar;
    MenuHandler* mMenuHandler = nullptr;
    QWidget* mSplash = nullptr;
};

int applicationWindowMessageProc(sDEObject* object, int messageId, void* data);

} // namespace deqt

#endif
