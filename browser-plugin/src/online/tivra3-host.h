// What the online edition's document window needs of the widget it lives in.
#ifndef TIVRA_ONLINE_TIVRA3_HOST_H
#define TIVRA_ONLINE_TIVRA3_HOST_H

#include <QString>

class QWidget;

namespace tivra {

class Tivra3Host {
public:
    virtual ~Tivra3Host() = default;
    virtual bool getUrl(const QString& url) = 0;
    virtual QWidget* widget() = 0;
    virtual void notifyValueChanged(const QString& name, const QString& value) = 0;
};

} // namespace tivra

#endif
