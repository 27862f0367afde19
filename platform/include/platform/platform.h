/* What the window layer needs of the desktop it runs on, on Linux: where windows may be placed,
   which ones float above the others, the display's resolution, whether a dialog outside the
   toolkit holds the user, and the user's web browser. The toolkit reports the screens; the rest
   is this layer's own. */
#ifndef KX3_PLATFORM_PLATFORM_H
#define KX3_PLATFORM_PLATFORM_H

#include <QRect>

#include <functional>
#include <string>
#include <string_view>

class QScreen;
class QWidget;

namespace platform {

/* The area of the screen where windows may be placed: the screen less the desktop's panels and
   less the application strip. Null screen: the primary screen; no screen at all: an empty rect. */
QRect availableWindowArea(const QScreen* screen);

/* The height at the top of the primary screen that windows stay below: the desktop's panels and
   the shown application strip, which holds the menu bar. 0 without a screen. */
int GetMBarHeight();

/* The application strip is the application window, which holds the menu bar: while it is shown
   at the top of a screen, windows are placed below it. Null: no strip. */
void setApplicationStrip(const QWidget* window);

/* Whenever the widget shows as a window of its own (a tool window, a floating dock window), it
   stays above every window of the application, documents included, as a palette does; docked, it
   is left alone. */
void floatAboveApplicationWindows(QWidget* window);

/* Pixels per centimetre of the primary display, across and down. A display that reports no
   physical size counts as 96 pixels per inch. */
void displayPixelsPerCm(double* x, double* y);

/* Dialogs that hold the user outside the toolkit's own modal windows enter and leave around their
   question; the depth is how many are open. */
void enterModal();
void leaveModal();
int modalDepth();

/* Opens an http or https address in the user's browser, or a file address of a file inside the
   openable folder; any other text is refused. True when the browser was started. */
bool openUrl(std::string_view url);

/* The folder whose files openUrl opens: the application's, which holds the help pages. Empty:
   no file is opened. */
void setOpenableFolder(std::string folder);

/* The program that starts the browser, given the address; by default it runs xdg-open without
   a shell. Tests put a recorder in its place; an empty function restores the default. */
void setUrlLauncher(std::function<bool(const std::string& url)> launcher);

} // namespace platform

#endif
