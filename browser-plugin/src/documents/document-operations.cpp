// The plug-in's documents: made from text or from the browser's own file, set up with their
// window inside the plug-in's widget, written back as text, and the application's pictures.
#include "app-instance.h"
#include "app/application.h"
#include "documents/document-text-forms.h"
#include "ids.h"

#include "de/de-records.h"

#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace tivra {

// The length handed on is the UTF-8 byte count, not the character count: a text of one "é" is 1
// character but 2 bytes.
sDEObject* Tivra3Instance::loadDocumentFromData(const QString& text, QWidget* parent, QWidget** window)
{
    const QByteArray bytes = text.toUtf8();
    return loadDocumentFromData(bytes.constData(), std::size_t(bytes.size()), parent, window);
}

sDEObject* Tivra3Instance::loadDocumentFromData(const char* bytes, std::size_t length, QWidget* parent, QWidget** window)
{
    // Cleared before the first check, so a caller finds null here after a failed load and not a
    // pointer from an earlier one.
    if (window)
        *window = nullptr;
    if (!mApplication || !bytes || length == 0)
        return nullptr;
    sDETreeRep* tree = DEParseTreeRepFromString(bytes, length);
    // The tree belongs to setupDocument from here on, which destroys it whether or not a document
    // comes of it.
    return tree ? setupDocument(tree, parent, window) : nullptr;
}

sDEObject* Tivra3Instance::loadDocumentFromFile(const QString& url, QWidget* parent, QWidget** window)
{
    if (window)
        *window = nullptr;
    if (!mApplication)
        return nullptr;
    const QUrl address(url);
    if (!address.isLocalFile() || address.isRelative() || QUrl(address.toLocalFile()).isRelative())
        return nullptr;
    const std::wstring path = address.toLocalFile().toStdWString();
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
    return tree ? setupDocument(tree, parent, window) : nullptr;
}

// Takes ownership of the tree and returns either a document with its window or null. The window's
// widget is placed inside the parent before the document is shown.
sDEObject* Tivra3Instance::setupDocument(sDETreeRep* tree, QWidget* parent, QWidget** window)
{
    sDEObject* document = DEParseObject(tree, mApplication, 0);
    // Released before the result is looked at, so a failed parse leaves no tree behind.
    DEDestroyTreeRep(tree);
    if (!document)
        return nullptr;
    DEProcessMessage(document, id::set_document_toolbar, nullptr);
    sDEObject* windowObject = DECreateObject(id::document_window, document, nullptr);
    if (!windowObject) {
        // A document without a window is not handed out; it is destroyed here because the caller
        // gets only null.
        DEDestroyObject(document);
        return nullptr;
    }
    // The parent starts as null, so a window that fills nothing in yields no widget and the
    // placing below is skipped.
    DEWindowCreationData creation{0, nullptr};
    DEProcessMessage(windowObject, id::get_child_window_creation_data, &creation);
    auto* widget = static_cast<QWidget*>(creation.parent);
    if (widget && parent) {
        // Changing the parent hides a widget, so this has to come before the show_window message.
        // The focus proxy then passes focus given to the plug-in's widget on to the document's.
        widget->setParent(parent, Qt::Widget);
        widget->move(0, 0);
        parent->setFocusProxy(widget);
    }
    if (window)
        *window = widget;
    DEProcessMessage(document, id::set_window_title, nullptr);
    de::operateNewDocument(document);
    DEProcessMessage(document, id::mark_document_recovery_state, nullptr);
    DEShowWindowInfo show{0, false};
    DEProcessMessage(document, id::show_window, &show);
    DEProcessMessage(mApplication, id::notify_document_activated, document);
    return document;
}

bool Tivra3Instance::serializeDocument(sDEObject* document, QString& text)
{
    if (!document || !mApplication)
        return false;
    const std::optional<QByteArray> bytes = documents::serializeDocument(document);
    if (!bytes)
        return false;
    // The last byte is the closing zero, which must not become a character of the text.
    text = QString::fromUtf8(bytes->constData(), bytes->size() - 1);
    return true;
}

QPixmap Tivra3Instance::loadBitmap(const QString& name)
{
    if (!mApplication)
        return {};
    const std::wstring key = name.toStdWString();
    const int index = DEGetStringIndex(key.c_str(), 0);
    // A negative index means that the name has no entry; otherwise the index serves as the member
    // id within the application.
    if (index < 0)
        return {};
    return createBitmap(DEGetMemberByID(mApplication, index));
}

QPixmap Tivra3Instance::createBitmap(sDEObject* bitmap)
{
    if (!bitmap)
        return {};
    DEBitmapData data{};
    if (DEProcessMessage(bitmap, de::id::get_bitmap_data, &data) < 0 || !data.pixels || data.width <= 0
        || data.height <= 0)
        return {};
    QImage image(data.width, data.height, QImage::Format_ARGB32);
    for (int y = 0; y < data.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows are packed without padding, 4 bytes a pixel: with a width of 3, row 2 starts at
        // byte 2 * 3 * 4 = 24. The casts keep the product out of int range limits.
        const unsigned char* rgba = data.pixels + std::size_t(y) * std::size_t(data.width) * 4;
        // The source bytes run red, green, blue, alpha; qRgba packs them into the 0xAARRGGBB value
        // that Format_ARGB32 holds.
        for (int x = 0; x < data.width; ++x, rgba += 4)
            line[x] = qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    return QPixmap::fromImage(image);
}

} // namespace tivra
