// The about box: the application's icon and banner and a rich text handed in by the caller. A
// link whose target is a string key shows the key's wording in place of the text until a press
// into the text or for 8 s; every link is also handed to the user's web browser, which opens only
// real addresses.
#ifndef KX3DE_INTERFACE_QT_ABOUT_DIALOG_H
#define KX3DE_INTERFACE_QT_ABOUT_DIALOG_H

#include "dialogs/about-dialog-ui.h"

#include "de/de.h"

class QTimer;

namespace deqt {

class AboutDialog : public AboutDialogUI {
    Q_OBJECT

public:
    // Runs the box modally; object (a member of the application) gives the strings and pictures.
    static void showAboutDialog(sDEObject* object, QWidget* parent, const QString& text);

    AboutDialog(sDEObject* object, const QString& baseText, QWidget* parent, const QString& name,
                Qt::WindowFlags flags);
    ~AboutDialog() override;

    QTimer* restoreTimer() const { return mTimer; }

public slots:
    void openURL(const QString& link);
    void setContentToBaseText();

private:
    sDEObject* mObject;
    QString mBaseText;
    QTimer* mTimer;
};

// Hands a link of a rich text to the user's web browser through the application window's class.
void openLinkInDefaultBrowser(const QString& link);

} // namespace deqt

#endif
