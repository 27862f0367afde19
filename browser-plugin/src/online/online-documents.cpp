// The online edition's documents: the same loading as the standard edition's, with the edition's
// own document window created in the host's widget and its tool bar filled.
#include "app-instance.h"
#include "app/application.h"
#include "documents/document-text-forms.h"
#include "ids.h"
#include "online/tivra3-document.h"

#include "de/de-records.h"

#include <QUrl>

// True when DEFailsHere answers non-zero; it gets the condition as 1 or 0. The empty literal in
// front of text lets only string literals through.
#define TIVRA_FAILS(condition, text) (DEFailsHere((condition) ? 1 : 0, "src/qel-app-instance", __LINE__, "" text) != 0)

namespace tivra {

Tivra3Document* Tivra3Instance::loadDocumentFromData(const char* bytes, std::size_t length, Tivra3Host* host)
{
    if (!bytes || length == 0 || !mApplication)
        return nullptr;
    sDETreeRep* tree = DEParseTreeRepFromString(bytes, length);
    return tree ? setupDocument(tree, host) : nullptr;
}

Tivra3Document* Tivra3Instance::loadDocumentFromData(const QByteArray& bytes, Tivra3Host* host)
{
    // Measures up to the first zero byte, so the one that ends an uncompressed document stays away
    // from the parser: 101 bytes with a closing zero are passed as 100. QByteArray keeps a
    // terminator of its own, which bounds the search in other input.
    return loadDocumentFromData(bytes.constData(), std::strlen(bytes.constData()), host);
}

Tivra3Document* Tivra3Instance::loadDocumentFromFile(const QString& url, Tivra3Host* host)
{
    if (!mApplication)
        return nullptr;
    const QUrl address(url);
    if (!address.isLocalFile() || address.isRelative() || QUrl(address.toLocalFile()).isRelative())
        return nullptr;
    const std::wstring path = address.toLocalFile().toStdWString();
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
    return tree ? setupDocument(tree, host) : nullptr;
}

// Consumes the tree and returns the window's peer, not the engine document. On failure nothing is
// left over: the tree is gone, and so is a document whose window could not be made.
Tivra3Document* Tivra3Instance::setupDocument(sDETreeRep* tree, Tivra3Host* host)
{
    sDEObject* document = DEParseObject(tree, mApplication, 0);
    DEDestroyTreeRep(tree);
    if (!document)
        return nullptr;
    DEProcessMessage(document, id::set_document_toolbar, nullptr);
    // The host travels as creation data; Tivra3Document takes it from there when its window gets
    // create_rep.
    sDEObject* window = DECreateObject(id::document_window, document, host);
    if (!window) {
        DEDestroyObject(document);
        return nullptr;
    }
    de::operateNewDocument(document);
    DEProcessMessage(document, id::mark_document_recovery_state, nullptr);
    // Comes before show_window because the peer's layout there starts from the tool bar's size
    // hint, which depends on its contents.
    DEProcessMessage(document, id::set_window_toolbar, nullptr);
    DEShowWindowInfo show{0, false};
    DEProcessMessage(document, id::show_window, &show);
    DEProcessMessage(mApplication, id::notify_document_activated, document);
    return Tivra3Document::fromDEObject(window);
}

void Tivra3Instance::destroyDocument(Tivra3Document* document)
{
    if (TIVRA_FAILS(document != nullptr, "doc!=0"))
        return;
    sDEObject* object = document->getDEDocument();
    if (TIVRA_FAILS(object != nullptr, "obj!=0"))
        return;
    DEProcessMessage(object, id::reset_document_state, nullptr);
    DEProcessMessage(object, id::notify_tool_activated, nullptr);
    // The engine's document is destroyed here, not the peer. The peer is deleted by its own class
    // procedure once its window gets destroy_rep, so it must not be used after this.
    DEDestroyObject(object);
}

bool Tivra3Instance::serializeDocument(Tivra3Document* document, QByteArray& bytes)
{
    if (!document || !mApplication)
        return false;
    const std::optional<QByteArray> text = documents::serializeDocument(document->getDEDocument());
    if (!text)
        return false;
    // This form keeps the closing zero byte, unlike the QString overload below, which drops it.
    bytes = *text;
    return true;
}

bool Tivra3Instance::serializeDocument(Tivra3Document* document, QString& text)
{
    QByteArray bytes;
    if (!serializeDocument(document, bytes))
        return false;
    text = QString::fromUtf8(bytes.constData(), bytes.size() - 1);
    return true;
}

} // namespace tivra
