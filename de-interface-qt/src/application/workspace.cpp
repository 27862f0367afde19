#include "application/workspace.h"

#include <QMdiSubWindow>

namespace deqt {

Kx3Workspace::Kx3Workspace(QWidget* parent)
    : QMdiArea(parent)
{
}

Kx3Workspace::~Kx3Workspace() = default;

void Kx3Workspace::tileHorizontal()
{
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    const QSize area = viewport()->size();
    const unsigned share = unsigned(area.height()) / unsigned(windows.size());
    int y = 0;
    for (QMdiSubWindow* frame : windows) {
        if (frame->isMinimized() || frame->isMaximized())
            frame->showNormal();
        const int minimum = frame->widget() ? frame->widget()->minimumHeight() : frame->minimumHeight();
        const int need = minimum + frame->baseSize().height();
        const int height = int(share) > need ? int(share) : need;
        frame->setGeometry(0, y, area.width(), height);
        y += height;
    }
}

} // namespace deqt
