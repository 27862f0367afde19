/*
 * Ties a widget to the instance record whose window is being made: the constructor takes the
 * record from next_pi, and the destructor unlinks the widget again.
 */
#include "plugin/qnp-widget.h"

#include "plugin/np-instance-record.h"

#include <QApplication>

namespace tivra::plugin {

QNPWidget::QNPWidget()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
    , pi(next_pi)
{
    if (!pi)
        qFatal("QNPWidget must only be created within call to newWindow");
    setAttribute(Qt::WA_NoSystemBackground);
    pi->widget = this;
    next_pi = nullptr;
}

QNPWidget::~QNPWidget()
{
    // The record may by now hold null or a newer widget, which must stay.
    if (pi && pi->widget == this)
        pi->widget = nullptr;
}

void QNPWidget::enterInstance() {}

void QNPWidget::leaveInstance() {}

QNPInstance* QNPWidget::instance() const
{
    return pi->instance;
}

void QNPWidget::enterEvent(QEnterEvent*)
{
    enterInstance();
}

void QNPWidget::leaveEvent(QEvent*)
{
    // A popup opening under the pointer does not count as leaving the instance.
    if (!QApplication::activePopupWidget())
        leaveInstance();
}

} // namespace tivra::plugin
