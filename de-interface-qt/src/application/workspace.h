// A multiple-document workspace that the application window can host. Only windows added as its
// sub-windows are managed by it, so dialogs and dock windows made inside it stay ordinary windows.
// Its sub-windows' menus follow the application's language.
#ifndef KX3DE_INTERFACE_QT_WORKSPACE_H
#define KX3DE_INTERFACE_QT_WORKSPACE_H

#include <QMdiArea>

namespace deqt {

class Kx3Workspace : public QMdiArea {
    Q_OBJECT

public:
    explicit Kx3Workspace(QWidget* parent);
    ~Kx3Workspace() override;

    // Stacks the windows from top to bottom, in the order they were added, each as wide as the
    // workspace and as high as an equal share allows, but never lower than it needs.
    void tileHorizontal();

public slots:
    // The sub-windows' menus take the translations of the texts the toolkit made them with.
    void languageChange();

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace deqt

#endif
