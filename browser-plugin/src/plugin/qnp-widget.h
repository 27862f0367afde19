// The widget of one embedded object. Made only inside its instance's newWindow, where it links
// itself into the record; the browser's window embedding places it in a clip widget.
#ifndef TIVRA_PLUGIN_QNP_WIDGET_H
#define TIVRA_PLUGIN_QNP_WIDGET_H

#include <QWidget>

namespace tivra::plugin {

struct _NPInstance;
class QNPInstance;

class QNPWidget : public QWidget {
    Q_OBJECT

public:
    ~QNPWidget() override;

    virtual void enterInstance();
    virtual void leaveInstance();
    QNPInstance* instance() const;
    _NPInstance* record() const { return pi; }

protected:
    QNPWidget();
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    _NPInstance* pi;
};

} // namespace tivra::plugin

#endif
