// The view selection dialog, engine class view_selection_dialog: a modal chooser of the kind of 3D
// view to insert. It preselects the kind of the active view (else the last one chosen, else the
// central medium view) and answers the string id of the chosen button's name, 0 for cancelled.
#ifndef KX3DE_INTERFACE_QT_VIEW_SELECTION_DIALOG_H
#define KX3DE_INTERFACE_QT_VIEW_SELECTION_DIALOG_H

#include "dialogs/view-selection-dialog-ui.h"

#include "de/de.h"

#include <QHash>
#include <QPixmap>

namespace deqt {

class ViewSelectionDialog : public ViewSelectionDialogUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    // The ending of the picture keys for a screen of that available height.
    static QString sizeSuffix(int screenHeight);

    ViewSelectionDialog(sDEObject* object, QWidget* parent);
    ~ViewSelectionDialog() override;

    int process(int messageId, void* data);
    int getSelected() const { return selectedView; }
    void initContents(int id);
    void updateButtonState();

public slots:
    void buttonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int runModalDialog();
    int preselected() const;
    int activeLensView() const;
    QPixmap picture(const QString& key) const;

    sDEObject* engineObject;
    int selectedView;
    QPixmap onPixmap;
    QPixmap offPixmap;
    QHash<const QObject*, QPixmap> mPictures;
};

} // namespace deqt

#endif
