/*
 * Keeps at most one document for the plug-in's widget, fed from an address, a downloaded file or a
 * value set by name, and paints a splash picture while there is none. Each way of loading first
 * calls destroyDocument and then hands the result, null after a failed load, to replaceDocument.
 * The widget gives itself to the loaders as the host, so the document's widgets become its
 * children.
 */
#include "online/tivra3-plugin-doc.h"

#include "app/application.h"
#include "documents/document-text-forms.h"
#include "online/tivra3-document.h"
#include "plugin/web-addresses.h"

#include "interface-qt/picture-resolver.h"
#include "interface-qt/pictures.h"

#include <QPainter>
#include <QUrl>

namespace tivra::plugin::online {

namespace {

// Widgets of the process that hold the engine, which the pictures of rich text are resolved from.
int gUsers = 0;

} // namespace

Tivra3PluginDoc::Tivra3PluginDoc()
{
    // A widget is counted only if the instance could be created. The old count is compared, so
    // just the step from 0 to 1 installs the factory, and a second widget only raises the count to
    // 2.
    if (Tivra3Instance::createInstance() && gUsers++ == 0)
        deqt::PictureResolver::installAppMimeSourceFactory(Tivra3Instance::application());
    setFocusPolicy(Qt::StrongFocus);
    const QString address = instance()->arg("url");
    if (!address.isNull())
        instance()->getURL(address.toLatin1().constData());
}

Tivra3PluginDoc::~Tivra3PluginDoc()
{
    // The document has to go while the engine instance still exists, and so does the picture
    // factory below, which is removed by its application.
    destroyDocument();
    if (Tivra3Instance::application() && --gUsers == 0) {
        deqt::PictureResolver::removeAppMimeSourceFactory(Tivra3Instance::application());
        deqt::clearResourceCache();
    }
    Tivra3Instance::deleteInstance();
}

QSize Tivra3PluginDoc::sizeHint() const
{
    return size();
}

QSize Tivra3PluginDoc::minimumSizeHint() const
{
    return {100, 100};
}

QString Tivra3PluginDoc::versionString() const
{
    return QString::fromWCharArray(app::VersionString);
}

int Tivra3PluginDoc::buildNumber() const
{
    return kBuildNumber;
}

void Tivra3PluginDoc::destroyDocument()
{
    if (!mDocument)
        return;
    Tivra3Document* document = mDocument;
    // Cleared before the destruction, so a paint or resize event in between does not reach a dying
    // document.
    mDocument = nullptr;
    Tivra3Instance::destroyDocument(document);
    update();
}

// Does not destroy the document it replaces, so callers run destroyDocument first. Null is allowed
// and brings the splash back.
void Tivra3PluginDoc::replaceDocument(Tivra3Document* document)
{
    mDocument = document;
    if (mDocument)
        mDocument->updateLayout();
    update();
}

bool Tivra3PluginDoc::getUrl(const QString& url)
{
    instance()->getURL(url.toLatin1().constData());
    return true;
}

void Tivra3PluginDoc::setUrl(const QString& url)
{
    if (url.isEmpty())
        return;
    const std::optional<QByteArray> address = webAddress(url);
    if (!address)
        return;
    instance()->getURL(address->constData());
    // Kept as it was given, not in its converted form, and only once the address has been
    // accepted.
    mUrl = url;
}

void Tivra3PluginDoc::loadStreamFile(const QString& fileName)
{
    destroyDocument();
    // The loader takes only local file URLs, so the plain file name is turned into one.
    replaceDocument(Tivra3Instance::loadDocumentFromFile(QUrl::fromLocalFile(fileName).toString(), this));
}

void Tivra3PluginDoc::setData(const QString& text)
{
    destroyDocument();
    const QByteArray bytes = text.toUtf8();
    // Passes the full byte count, unlike the QByteArray overload, which stops at the first zero
    // byte.
    replaceDocument(Tivra3Instance::loadDocumentFromData(bytes.constData(), std::size_t(bytes.size()), this));
}

void Tivra3PluginDoc::setTivraMLData(const QString& text)
{
    setData(text);
}

bool Tivra3PluginDoc::setValue(const QString& name, const QString& value)
{
    if (name == QLatin1String("url")) {
        const std::optional<QByteArray> address = webAddress(value);
        if (!address)
            return false;
        instance()->getURL(address->constData());
        return true;
    }
    if (name == QLatin1String("tivraml")) {
        setTivraMLData(value);
        return true;
    }
    if (name == QLatin1String("tivramlz")) {
        // Decoded in full before the old document is destroyed, so a text that is refused leaves
        // the current document showing.
        const std::optional<QByteArray> compressed = documents::decodeBase64(value);
        const std::optional<QByteArray> bytes = compressed ? documents::uncompressDocumentText(*compressed) : std::nullopt;
        if (!bytes)
            return false;
        destroyDocument();
        replaceDocument(Tivra3Instance::loadDocumentFromData(*bytes, this));
        return true;
    }
    return mDocument && mDocument->setValue(name, value);
}

QString Tivra3PluginDoc::getValue(const QString& name)
{
    return mDocument ? mDocument->getValue(name) : QString();
}

QString Tivra3PluginDoc::data() const
{
    return mDocument ? mDocument->getValue(QStringLiteral("tivraml")) : QString();
}

void Tivra3PluginDoc::paintEvent(QPaintEvent*)
{
    if (mDocument)
        return;
    const QPixmap splash = Tivra3Instance::loadBitmap(QStringLiteral("plugin_splash_bitmap"));
    if (splash.isNull())
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The outline is drawn one pixel beyond the given size: at a width of 100, passing 99 puts the
    // right edge on column 99, the last visible one.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // Centred: a splash 100 wide in a widget 300 wide starts at 100. A larger splash gets a
    // negative start and is cropped on both sides.
    painter.drawPixmap((width() - splash.width()) / 2, (height() - splash.height()) / 2, splash);
}

void Tivra3PluginDoc::resizeEvent(QResizeEvent*)
{
    // A resize without a document needs no work, since replaceDocument lays out a new one at the
    // size of that moment.
    if (mDocument)
        mDocument->updateLayout();
}

DocumentWidget* newOnlineWidget()
{
    return new Tivra3PluginDoc;
}

} // namespace tivra::plugin::online
