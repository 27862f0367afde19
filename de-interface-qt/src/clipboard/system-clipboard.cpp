/*
 * Connects the engine's clipboard object to Qt's clipboard and to drag and drop. Messages to the
 * object reach a SystemClipboard peer, which either stands for the system clipboard or only reads
 * the MIME data of a drop. Data is written in two steps: setData() collects formats in a pending
 * list and flush() hands the list to Qt. Reading goes straight to the clipboard or drop source, so
 * pending data is not seen before the flush. The create functions at the end turn engine text into
 * MIME data for both the clipboard and drags.
 */
#include "clipboard/system-clipboard.h"

#include "clipboard/mime-sources.h"
#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/failure.h"
#include "utils/text.h"

#include "de/de-class-registration.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <cstring>
#include <string>

namespace deqt {

namespace {

// The base class's message procedure, to which creation, destruction and messages not handled here
// are passed on.
DEMessageProc baseProc = nullptr;

struct SystemClipboardRep {
    SystemClipboard* peer;
};

constexpr char kLayoutFormat[] = "tivra3d/layout";
constexpr char kDocumentFormat[] = "application/tivra3d";
constexpr char kObjectFormat[] = "tivra3d/interobj";
constexpr char kPngFormat[] = "image/png";
constexpr char kStartFragment[] = "<!--StartFragment-->";
constexpr char kEndFragment[] = "<!--EndFragment-->";

// The text a get answers lives here until the next get on any peer.
std::string& readBuffer()
{
    static std::string buffer;
    return buffer;
}

const char* dataFormat(int kind)
{
    // Only these kinds travel under a format of their own. Null tells the callers that the kind
    // needs separate handling or is unknown.
    switch (kind) {
    case DE_CLIPBOARD_LAYOUT:
        return kLayoutFormat;
    case DE_CLIPBOARD_DOCUMENT:
        return kDocumentFormat;
    case DE_CLIPBOARD_OBJECT_ID:
        return kObjectFormat;
    default:
        return nullptr;
    }
}

// The kind as the sender wrote it: a value outside the enumeration is a kind without format,
// not a value the enumeration may be read as.
int kindOf(const DEClipboardData* data)
{
    // The copy below reads exactly one int, so the build stops if the enumeration ever has another
    // size.
    static_assert(sizeof(data->type) == sizeof(int));
    int kind = 0;
    std::memcpy(&kind, &data->type, sizeof kind);
    return kind;
}

// The local files of a URI list joined by ";". A name holding ";" would read back as two names,
// so it is left out and said on the console.
bool localFileList(const QMimeData* source, std::string& out)
{
    if (!source->hasUrls())
        return false;
    QString joined;
    // Tells whether a name has been taken, which decides both the separator and the result. Two
    // local files with a web address between them give "first;second", without an empty place for
    // the one skipped.
    bool any = false;
    for (const QUrl& url : source->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (path.contains(QLatin1Char(';'))) {
            std::wstring text = L"A dropped file is left out: its name holds \";\": ";
            std::wstring name;
            setTo(name, path);
            writeConsoleLine(DEWarning, text + name);
            continue;
        }
        if (any)
            joined += QLatin1Char(';');
        joined += path;
        any = true;
    }
    if (!any)
        return false;
    out = joined.toUtf8().toStdString();
    return true;
}

bool providesImage(const QMimeData* source)
{
    if (source->hasImage())
        return true;
    // Besides images Qt recognises itself, a source counts when one of its formats is a type that
    // the installed image readers can decode.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : source->formats())
        if (readable.contains(format.toLatin1()))
            return true;
    return false;
}

} // namespace

bool registerSystemClipboardClass()
{
    return de::registerClassOnBase(id::system_clipboard, de::id::object, sizeof(SystemClipboardRep),
                                   clipboardMessageProc, baseProc, DQ_SOURCE, __LINE__);
}

void clipboard_initialize() {}

void clipboard_cleanup() {}

int clipboardMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<SystemClipboardRep*>(DEGetRep(object, id::system_clipboard));
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::create_rep:
        // The creation data is the MIME source of a drop, or null for a peer of the system
        // clipboard.
        rep->peer = new SystemClipboard(object, static_cast<const QMimeData*>(data));
        DESetObjectStateBits(object, 0x201, 0x201);
        return baseProc(object, messageId, data);
    case de::id::destroy_rep:
        // The peer goes before the base class destroys its part, and the pointer is cleared
        // because the other messages test it.
        delete rep->peer;
        rep->peer = nullptr;
        return baseProc(object, messageId, data);
    case id::clear_clipboard:
        if (rep->peer)
            rep->peer->clear();
        return 1;
    case id::flush_clipboard:
        if (rep->peer)
            rep->peer->flush();
        return 1;
    case id::has_clipboard_data: {
        auto* clipboardData = static_cast<DEClipboardData*>(data);
        if (DQ_FAILS(clipboardData != nullptr, "clipboardData!=0"))
            return -1;
        return rep->peer && rep->peer->hasData(kindOf(clipboardData)) != 0 ? 1 : 0;
    }
    case id::get_clipboard_data: {
        auto* clipboardData = static_cast<DEClipboardData*>(data);
        if (DQ_FAILS(clipboardData != nullptr, "clipboardData!=0"))
            return -1;
        // The pointer leads into the shared read buffer. The receiver must not free it, and has to
        // copy the text before anyone gets clipboard data again.
        clipboardData->mData = rep->peer ? const_cast<char*>(rep->peer->getData(kindOf(clipboardData))) : nullptr;
        return clipboardData->mData ? 1 : 0;
    }
    case id::set_clipboard_data: {
        auto* clipboardData = static_cast<DEClipboardData*>(data);
        if (DQ_FAILS(clipboardData != nullptr, "clipboardData!=0")
            || DQ_FAILS(clipboardData->mData != nullptr, "clipboardData->mData!=0"))
            return -1;
        if (rep->peer)
            rep->peer->setData(kindOf(clipboardData), clipboardData->mData);
        return 1;
    }
    default:
        return baseProc(object, messageId, data);
    }
}

SystemClipboard::SystemClipboard(sDEObject* object, const QMimeData* local)
    : mObject(object)
    , mLocal(local)
{
    // Only a system clipboard peer listens for changes; the source of a drop peer stays the same
    // for its whole life.
    if (!local)
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &SystemClipboard::dataChanged);
}

SystemClipboard::~SystemClipboard()
{
    // Only a list not yet flushed is still owned here. A drop's source is never deleted, since the
    // peer merely points to it.
    delete mPending;
}

bool SystemClipboard::isDropPeer() const
{
    // True, with the failure reported, when the peer reads a drop. The writing methods ask this
    // first, so that a drop cannot alter the system clipboard.
    return DQ_FAILS(mLocal == nullptr, "mLocal==0");
}

void SystemClipboard::clear()
{
    if (isDropPeer())
        return;
    // Only the formats waiting for a flush are dropped; what the system clipboard holds stays
    // until flush() is called.
    delete mPending;
    mPending = nullptr;
}

void SystemClipboard::setData(int kind, const char* text)
{
    if (isDropPeer())
        return;
    QMimeData* formats = createMimeSourceFromDE(kind, text);
    if (!formats)
        return;
    if (!mPending)
        mPending = new QMimeSourceList;
    // Calls for several kinds add up to one list, which offers them all together. If two calls
    // give the same format, the earlier one answers, so replacing data takes a clear() first.
    mPending->append(formats);
}

void SystemClipboard::flush()
{
    if (isDropPeer())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    if (mPending) {
        // Handing data over tells of the change at once, once.
        mIgnoreChanges = 1;
        // The clipboard owns the list from setMimeData() on. The member is emptied before the
        // call, so that neither the destructor nor a later clear() deletes the list a second time.
        QMimeSourceList* pending = mPending;
        mPending = nullptr;
        clipboard->setMimeData(pending);
        return;
    }
    // Emptying a clipboard this program holds tells of it twice, at once and when the server
    // confirms; one nobody holds tells nothing.
    mIgnoreChanges = clipboard->ownsClipboard() ? 2 : 0;
    clipboard->clear();
}

void SystemClipboard::dataChanged()
{
    // Counts off the notices that flush() caused itself. After a flush of pending data the count
    // is 1: the first notice lowers it to 0 and ends here, and the next one is taken as a change
    // from elsewhere and tells the owner to clear its clipboard.
    if (mIgnoreChanges > 0) {
        --mIgnoreChanges;
        return;
    }
    if (sDEObject* owner = DEGetOwner(mObject))
        DEProcessMessage(owner, id::clear_clipboard, nullptr);
}

const QMimeData* SystemClipboard::source() const
{
    return mLocal ? mLocal : QApplication::clipboard()->mimeData();
}

const char* SystemClipboard::getData(int kind)
{
    std::string& buffer = readBuffer();
    buffer.clear();
    const QMimeData* from = source();
    if (!from)
        return nullptr;
    if (kind == DE_CLIPBOARD_FILES) {
        if (!localFileList(from, buffer))
            buffer.clear();
    } else if (const char* format = dataFormat(kind)) {
        // The bytes are read up to the first NUL, which undoes the one that createDataMimeSource()
        // adds. Data longer than the limit is left out whole rather than cut, because a shortened
        // layout or document would be of no use.
        const QByteArray bytes = from->data(QLatin1String(format));
        const qsizetype nul = bytes.indexOf('\0');
        const qsizetype length = nul < 0 ? bytes.size() : nul;
        if (length <= kMaxClipboardBytes)
            buffer.assign(bytes.constData(), std::size_t(length));
    }
    // Empty data and missing data look the same to the caller: both give null.
    return buffer.empty() ? nullptr : buffer.c_str();
}

// Looks only at what the source offers, not at the contents, so getData() may still give null
// after a yes, for instance when the bytes are empty or above the size limit.
int SystemClipboard::hasData(int kind) const
{
    const QMimeData* from = source();
    if (!from)
        return 0;
    switch (kind) {
    case DE_CLIPBOARD_TEXT:
        return RichTextDrag::canDecode(from) ? 1 : 0;
    case DE_CLIPBOARD_BITMAP:
        return providesImage(from) ? 1 : 0;
    case DE_CLIPBOARD_FILES:
        return from->hasUrls() ? 1 : 0;
    default:
        if (const char* format = dataFormat(kind))
            return from->hasFormat(QLatin1String(format)) ? 1 : 0;
        return 0;
    }
}

sDEObject* createDEClipboardObject(const QMimeData* source)
{
    if (!source)
        return nullptr;
    // The object keeps only a pointer to the source and does not own it, so the source must
    // outlive the object. The const is cast away just to fit the message's data pointer.
    return DECreateObject(id::system_clipboard, nullptr, const_cast<QMimeData*>(source));
}

QDrag* createQDragObject(QWidget* dragSource, sDEObject* clipboard)
{
    QMimeSourceList* list = nullptr;
    // The loop counts through the enumeration from the text kind to the object kind, and this
    // order becomes the order of the formats in the drag.
    for (int kind = DE_CLIPBOARD_TEXT; kind <= DE_CLIPBOARD_OBJECT_ID; ++kind) {
        DEClipboardData data{DEClipboardDataType(kind), nullptr};
        if (DEProcessMessage(clipboard, id::get_clipboard_data, &data) != 1)
            continue;
        // The text is turned into MIME data at once, because the next get may reuse the buffer
        // that mData points into. The creating functions copy what they need.
        if (QMimeData* formats = createMimeSourceFromDE(kind, data.mData)) {
            if (!list)
                list = new QMimeSourceList;
            list->append(formats);
        }
    }
    if (!list)
        return nullptr;
    auto* drag = new QDrag(dragSource);
    // The drag takes over the list and deletes it together with the members. Without any data no
    // drag is made, and the caller gets null.
    drag->setMimeData(list);
    return drag;
}

QMimeData* createMimeSourceFromDE(int kind, const char* text)
{
    if (!text)
        return nullptr;
    switch (kind) {
    case DE_CLIPBOARD_TEXT:
        return createTextMimeSource(text);
    case DE_CLIPBOARD_BITMAP:
        return createImageMimeSource(text);
    default:
        if (const char* format = dataFormat(kind))
            return createDataMimeSource(format, text);
        return nullptr;
    }
}

QMimeData* createDataMimeSource(const char* format, const char* text)
{
    auto* source = new QMimeData;
    // The length includes the closing NUL, so "abc" is stored as four bytes and getData() gives
    // back the three letters.
    source->setData(QLatin1String(format), QByteArray(text, qsizetype(std::strlen(text)) + 1));
    return source;
}

QMimeData* createTextMimeSource(const char* html)
{
    QString text = QString::fromUtf8(html);
    auto* drag = new RichTextDrag;
    QTextDocument document;
    document.setHtml(text);
    // The plain form is taken from the document before the fragment markers are added, so they
    // appear in the rich form only.
    drag->setPlainText(document.toPlainText());
    // Each marker is looked for separately: text that already has the start marker but no end
    // marker gets only the end marker.
    if (!text.contains(QLatin1String(kStartFragment)))
        text.prepend(QLatin1String(kStartFragment));
    if (!text.contains(QLatin1String(kEndFragment)))
        text.append(QLatin1String(kEndFragment));
    drag->setRichText(text);
    return drag;
}

QMimeData* createImageMimeSource(const char* base64)
{
    if (!base64 || !*base64)
        return nullptr;
    // The engine's Base64 reads wide text: each byte becomes one character.
    std::wstring wide;
    for (const char* c = base64; *c; ++c)
        wide.push_back(wchar_t(static_cast<unsigned char>(*c)));
    // The decoded size is needed before the buffer can be made; a result of zero or less means
    // there is nothing to decode. Eight Base64 characters without padding, for example, stand for
    // six bytes.
    const int size = DECheckBase64Data(wide.c_str());
    if (size <= 0)
        return nullptr;
    QByteArray bytes(size, Qt::Uninitialized);
    const wchar_t* cursor = wide.c_str();
    // The buffer was not initialised, so only a read that fills it completely is accepted; after a
    // shorter one the rest would hold random bytes.
    if (DEReadBase64Data(size, reinterpret_cast<unsigned char*>(bytes.data()), &cursor) != size)
        return nullptr;
    auto* source = new QMimeData;
    source->setData(QLatin1String(kPngFormat), bytes);
    return source;
}

} // namespace deqt
