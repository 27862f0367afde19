/*
 * Ties each browser stream to a QNPStream and passes the browser's stream calls on to the
 * instance. NPP_NewStream makes the wrapper, which stores itself in the stream's pdata; the later
 * calls find it there, and NPP_DestroyStream informs the instance and deletes it. Either side may
 * end a stream, and the shared counter qnps_no_call_back keeps the other side from ending it
 * again.
 */
#include "plugin/qnp-stream.h"

#include "plugin/browser-calls.h"
#include "plugin/np-instance-record.h"
#include "plugin/plugin-functions.h"
#include "plugin/qnp-instance.h"

namespace tivra::plugin {

// Above zero while a stream is being torn down. It is a counter and not a flag, so nested
// teardowns restore it correctly.
int qnps_no_call_back = 0;

QNPStream::QNPStream(QNPInstance* instance, const char* type, NPStream* browserStream, bool isSeekable)
    : inst(instance)
    , stream(browserStream)
    , mimeType(QString::fromLatin1(type ? type : ""))
    , flags((isSeekable ? 1 : 0) | 2)
{
    stream->pdata = this;
}

QNPStream::~QNPStream()
{
    // Deleted by the plug-in itself, the stream must be ended at the browser too. The raised
    // counter makes an NPP_DestroyStream arriving during that call return at once instead of
    // deleting this object a second time.
    if (!qnps_no_call_back) {
        ++qnps_no_call_back;
        NPN_DestroyStream(inst->record()->npp, stream, NPRES_USER_BREAK);
        --qnps_no_call_back;
    }
    // Write and file calls that still arrive for this stream then find no wrapper and skip the
    // instance.
    stream->pdata = nullptr;
}

// The pointer stays valid until the next call of type or the end of this object.
const char* QNPStream::type() const
{
    typeText = mimeType.toLatin1();
    return typeText.constData();
}

void QNPStream::setOkay(bool on)
{
    flags = on ? flags | 2 : flags & ~2;
}

void QNPStream::setComplete(bool on)
{
    flags = on ? flags | 4 : flags & ~4;
}

void QNPStream::requestRead(int offset, unsigned length)
{
    NPByteRange range{offset, length, nullptr};
    NPN_RequestRead(stream, &range);
}

int QNPStream::write(int length, void* buffer)
{
    return NPN_Write(inst->record()->npp, stream, length, buffer);
}

// The browser's stream calls.

NPError NPP_NewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, std::uint16_t* stype)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    _NPInstance* record = recordOf(instance);
    if (!record || !record->instance || !stream)
        return NPERR_NO_ERROR;
    auto* made = new QNPStream(record->instance, type, stream, seekable);
    // Starts from the browser's mode, or NP_NORMAL without one; newStreamCreated may change it by
    // reference, and the result is written back below.
    auto mode = QNPInstance::StreamMode(stype ? int(*stype) : int(NP_NORMAL));
    if (!record->instance->newStreamCreated(made, mode))
        return NPERR_GENERIC_ERROR;
    if (stype)
        *stype = std::uint16_t(mode);
    return NPERR_NO_ERROR;
}

std::int32_t NPP_WriteReady(NPP instance, NPStream* stream)
{
    if (!instance)
        return 0;
    _NPInstance* record = recordOf(instance);
    // With nobody to receive the data the answer is still large, so the browser keeps sending and
    // NPP_Write drops the bytes by reporting them all consumed.
    if (!record || !record->instance || !stream || !stream->pdata)
        return STREAMBUFSIZE;
    return record->instance->writeReady(static_cast<QNPStream*>(stream->pdata));
}

std::int32_t NPP_Write(NPP instance, NPStream* stream, std::int32_t offset, std::int32_t len, void* buffer)
{
    _NPInstance* record = instance ? recordOf(instance) : nullptr;
    if (!record || !record->instance || !stream || !stream->pdata)
        return len;
    return record->instance->write(static_cast<QNPStream*>(stream->pdata), offset, len, buffer);
}

NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    if (qnps_no_call_back)
        return NPERR_NO_ERROR;
    _NPInstance* record = recordOf(instance);
    auto* made = stream ? static_cast<QNPStream*>(stream->pdata) : nullptr;
    if (!record || !record->instance || !made)
        return NPERR_NO_ERROR;
    // The flags are set before streamDestroyed, so the instance can read the outcome there. A user
    // break changes neither: a stream at 2 stays at 2, okay but not complete.
    if (reason == NPRES_DONE)
        made->setComplete(true);
    else if (reason == NPRES_NETWORK_ERR)
        made->setOkay(false);
    record->instance->streamDestroyed(made);
    // The browser is already ending this stream, so the destructor must not call NPN_DestroyStream
    // for it.
    ++qnps_no_call_back;
    delete made;
    --qnps_no_call_back;
    return NPERR_NO_ERROR;
}

void NPP_StreamAsFile(NPP instance, NPStream* stream, const char* fname)
{
    _NPInstance* record = instance ? recordOf(instance) : nullptr;
    if (record && record->instance && stream && stream->pdata)
        record->instance->streamAsFile(static_cast<QNPStream*>(stream->pdata), fname);
}

void NPP_URLNotify(NPP instance, const char* url, NPReason reason, void* notifyData)
{
    _NPInstance* record = instance ? recordOf(instance) : nullptr;
    if (!record || !record->instance)
        return;
    // The reasons are translated by name because the numbers differ: NPRES_NETWORK_ERR is 1 but
    // ReasonError is 2, so a plain cast would swap errors and breaks. Any other reason stays
    // ReasonUnknown.
    QNPInstance::Reason mapped = QNPInstance::ReasonUnknown;
    switch (reason) {
    case NPRES_DONE:
        mapped = QNPInstance::ReasonDone;
        break;
    case NPRES_NETWORK_ERR:
        mapped = QNPInstance::ReasonError;
        break;
    case NPRES_USER_BREAK:
        mapped = QNPInstance::ReasonBreak;
        break;
    default:
        break;
    }
    record->instance->notifyURL(QString::fromUtf8(url ? url : ""), mapped, notifyData);
}

} // namespace tivra::plugin
