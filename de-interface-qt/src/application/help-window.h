// The help pane, engine class help_window: the help of the active document's active tool. In a
// main window it lives in the dock "HelpDock" on the right; otherwise it is a floating tool
// window. It starts hidden, reloads its text whenever it is shown, and on refresh_window while
// it is visible.
#ifndef KX3DE_INTERFACE_QT_HELP_WINDOW_H
#define KX3DE_INTERFACE_QT_HELP_WINDOW_H

#include "application/help-window-ui.h"

#include "de/de.h"

namespace deqt {

class HelpWindow : public HelpWindowUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    HelpWindow(QWidget* parent, const QString& name, Qt::WindowFlags flags);
    ~HelpWindow() override;

    bool create(sDEObject* object);
    void updateContents();

public slots:
    void languageChange() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    sDEObject* mObject = nullptr;
};

} // namespace deqt

#endif
