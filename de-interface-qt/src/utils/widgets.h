// The common look of palettes and dialogs, cleaned menu texts, the choices of a named engine
// menu, and the application's main widget and menu bar.
#ifndef KX3DE_INTERFACE_QT_WIDGETS_H
#define KX3DE_INTERFACE_QT_WIDGETS_H

#include "de/de.h"

#include <QList>
#include <QString>
#include <QSurfaceFormat>

class QDockWidget;
class QWidget;

namespace deqt {

// One choice of an engine menu: the item's key without its "_menu" ending, its localised text,
// and the member of the owner under that key when a class was asked for.
struct ChoiceItem {
    QString mValue;
    QString mText;
    sDEObject* mObject = nullptr;
};

// The text without its ampersands; "&&" keeps one.
QString cleanMenuString(QString text);
void prepareWidgetForPalette(QWidget* widget);
void setupDialogButtonsHeight(QWidget* widget);
void setupDockWindow(QDockWidget* dock);
// Puts Cancel and then OK at the end of the dialog's button row.
void setupModalDialogMenubar(QWidget* dialog);
// Title and close box only: a modal dialog is neither minimised nor maximised.
Qt::WindowFlags modalDialogFlags();
// set_window_title: the window's caption becomes the text. -1, reported against the asking
// class's source file, for no text; else 0.
int setWindowCaption(QWidget* window, const void* title, const char* sourceFile);
// The choices of the owner's member menuKey, in menu order; with a class, only those whose key
// names a member of that class.
QList<ChoiceItem> getMenuChoiceItems(sDEObject* owner, const wchar_t* menuKey, int classId);

// The widget whose close ends the application: the application window.
QWidget* mainWidget();
void setMainWidget(QWidget* widget);

// Ids of menu and tool items: negative, and never the same twice in a run, so one map can hold
// the items of every menu of a handler and every button of a tool bar.
int nextItemId();

// What the renderer needs of an OpenGL context: immediate mode, display lists and the selection
// buffer of a compatibility profile, with depth and alpha; double buffered for a window.
QSurfaceFormat compatibilityFormat(bool doubleBuffered);

} // namespace deqt

#endif
