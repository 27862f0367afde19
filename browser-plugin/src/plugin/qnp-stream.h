// One browser stream, from NPP_NewStream to NPP_DestroyStream: the plug-in's handle on the
// browser's record, with its okay and complete flags. Deleted by the plug-in outside a stream
// callback, it first tells the browser the stream was broken off.
#ifndef TIVRA_PLUGIN_QNP_STREAM_H
#define TIVRA_PLUGIN_QNP_STREAM_H

#include "npapi/npapi.h"

#include <QString>

namespace tivra::plugin {

class QNPInstance;

class QNPStream {
public:
    QNPStream(QNPInstance* instance, const char* type, NPStream* stream, bool seekable);
    ~QNPStream();

    const char* url() const { return stream->url; }
    std::uint32_t end() const { return stream->end; }
    std::uint32_t lastModified() const { return stream->lastmodified; }
    const char* type() const;
    bool seekable() const { return flags & 1; }
    bool okay() const { return flags & 2; }
    bool complete() const { return flags & 4; }
    void setOkay(bool on);
    void setComplete(bool on);
    void requestRead(int offset, unsigned length);
    int write(int length, void* buffer);
    QNPInstance* instance() const { return inst; }

private:
    QNPInstance* inst;
    NPStream* stream;
    QString mimeType;
    mutable QByteArray typeText;
    int flags;
};

// Non-zero while the plug-in is inside a stream callback of its own.
extern int qnps_no_call_back;

} // namespace tivra::plugin

#endif
