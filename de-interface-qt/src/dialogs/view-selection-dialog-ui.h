// The form of the view selection dialog: a grid of picture buttons, one per kind of 3D view, in a
// group of central projections and a group of parallel ones, with a caption under each button.
#ifndef KX3DE_INTERFACE_QT_VIEW_SELECTION_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_VIEW_SELECTION_DIALOG_UI_H

#include <QDialog>
#include <QList>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStyle;
class QToolButton;

class ViewSelectionDialogUI : public QDialog {
    Q_OBJECT

public:
    ViewSelectionDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ViewSelectionDialogUI() override;

    QGroupBox* groupCentralViews;
    QGroupBox* groupParallelViews;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;
    // Every view button, in the order they were made, which is the order the dialog visits them.
    QList<QToolButton*> viewButtons;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* ViewSelectionDialogUILayout;
    QBoxLayout* layoutDialogButtons;

private:
    struct Caption {
        QLabel* label;
        QString key;
    };
    QToolButton* addViewButton(QGridLayout* grid, QWidget* owner, const char* name, int column);
    QGridLayout* addSection(QBoxLayout* column, QWidget* owner, const char* captionKey);
    QLabel* addCaption(QWidget* owner, const QString& key);

    // Owned here: a widget does not own the style it is given.
    QStyle* mGroupStyle;
    QList<Caption> mCaptions;
};

#endif
