// One embedded object's side in the plug-in: it knows its embed arguments, asks the browser for
// URLs and streams, and receives the streams' data. Made only inside the plug-in object's
// newInstance, where it links itself into the record being made.
#ifndef TIVRA_PLUGIN_QNP_INSTANCE_H
#define TIVRA_PLUGIN_QNP_INSTANCE_H

#include "npapi/npapi.h"

#include <QObject>
#include <QString>

class QPainter;

namespace tivra::plugin {

struct _NPInstance;
class QNPStream;
class QNPWidget;

class QNPInstance : public QObject {
    Q_OBJECT

public:
    enum StreamMode { Normal = NP_NORMAL, Seek = NP_SEEK, AsFile = NP_ASFILE, AsFileOnly = NP_ASFILEONLY };
    enum Reason { ReasonDone = 0, ReasonBreak = 1, ReasonError = 2, ReasonUnknown = -1 };

    ~QNPInstance() override;

    virtual QNPWidget* newWindow();
    virtual bool newStreamCreated(QNPStream* stream, StreamMode& mode);
    virtual int writeReady(QNPStream* stream);
    virtual int write(QNPStream* stream, int offset, int length, void* buffer);
    virtual void streamDestroyed(QNPStream* stream);
    virtual void streamAsFile(QNPStream* stream, const char* fileName);
    virtual void notifyURL(const QString& url, Reason reason, void* notifyData);
    virtual bool printFullPage();
    virtual void print(QPainter* painter);

    QNPWidget* widget() const;
    // The value of the first argument whose name equals name ignoring case; null when none.
    QString arg(const char* name) const;
    int argc() const;
    const char* argn(int index) const;
    const char* argv(int index) const;
    const char* userAgent() const;
    void status(const char* message);
    void getURL(const char* url, const char* window = nullptr);
    void postURL(const char* url, const char* window, unsigned length, const char* buffer, bool isFile);
    void getURLNotify(const char* url, const char* window, void* notifyData);
    QNPStream* newStream(const char* type, const char* window, bool asFile);
    void* getJavaPeer() const { return nullptr; }

    _NPInstance* record() const { return pi; }

protected:
    QNPInstance();

private:
    _NPInstance* pi;
    mutable QByteArray argText;
};

} // namespace tivra::plugin

#endif
