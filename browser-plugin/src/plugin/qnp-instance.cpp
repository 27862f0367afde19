/*
 * Links an instance object to its record and supplies the behaviour an edition gets when it
 * overrides nothing. Requests to the browser go out under the npp kept in the record, and embed
 * arguments are read from the record's lists. By default streams are accepted and their data
 * discarded: writeReady offers STREAMBUFSIZE and write reports the full length as consumed.
 */
#include "plugin/qnp-instance.h"

#include "plugin/browser-calls.h"
#include "plugin/np-instance-record.h"
#include "plugin/qnp-stream.h"

namespace tivra::plugin {

QNPInstance::QNPInstance()
    : pi(next_pi)
{
    if (!pi)
        qFatal("QNPInstance must only be created within call to newInstance");
    pi->instance = this;
    next_pi = nullptr;
}

QNPInstance::~QNPInstance() = default;

QNPWidget* QNPInstance::newWindow()
{
    // No widget is made here that could take the pending record, so the slot is emptied instead.
    next_pi = nullptr;
    return nullptr;
}

bool QNPInstance::newStreamCreated(QNPStream*, StreamMode&)
{
    return true;
}

int QNPInstance::writeReady(QNPStream*)
{
    return STREAMBUFSIZE;
}

int QNPInstance::write(QNPStream*, int, int length, void*)
{
    return length;
}

void QNPInstance::streamDestroyed(QNPStream*) {}

void QNPInstance::streamAsFile(QNPStream*, const char*) {}

void QNPInstance::notifyURL(const QString&, Reason, void*) {}

bool QNPInstance::printFullPage()
{
    return false;
}

void QNPInstance::print(QPainter*) {}

QNPWidget* QNPInstance::widget() const
{
    return pi->widget;
}

QString QNPInstance::arg(const char* name) const
{
    const QString wanted = QString::fromLatin1(name);
    // The first match wins, so of two arguments named SRC and src the earlier one counts. A null
    // value is turned into an empty string, which leaves a null result to mean that no such
    // argument exists.
    for (qsizetype i = 0; i < pi->argn.size(); ++i)
        if (pi->argn[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return pi->argv[i].isNull() ? QStringLiteral("") : pi->argv[i];
    return {};
}

int QNPInstance::argc() const
{
    return pi->argc;
}

// The text is kept in argText, which argv shares, so the pointer lasts only until the next call of
// either. An index out of range gives an empty text.
const char* QNPInstance::argn(int index) const
{
    argText = pi->argn.value(index).toLatin1();
    return argText.constData();
}

const char* QNPInstance::argv(int index) const
{
    argText = pi->argv.value(index).toLatin1();
    return argText.constData();
}

const char* QNPInstance::userAgent() const
{
    return NPN_UserAgent(pi->npp);
}

void QNPInstance::status(const char* message)
{
    NPN_Status(pi->npp, message);
}

void QNPInstance::getURL(const char* url, const char* window)
{
    NPN_GetURL(pi->npp, url, window);
}

void QNPInstance::postURL(const char* url, const char* window, unsigned length, const char* buffer, bool isFile)
{
    NPN_PostURL(pi->npp, url, window, length, buffer, isFile);
}

void QNPInstance::getURLNotify(const char*, const char*, void*) {}

QNPStream* QNPInstance::newStream(const char* type, const char* window, bool asFile)
{
    // Preset because NPN_NewStream leaves it unwritten when the browser is too old.
    NPStream* stream = nullptr;
    if (NPN_NewStream(pi->npp, const_cast<char*>(type), window, &stream) != NPERR_NO_ERROR || !stream)
        return nullptr;
    return new QNPStream(this, type, stream, asFile);
}

} // namespace tivra::plugin
