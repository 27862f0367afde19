/*
 * Shows one document inside the instance's widget. The constructor sets up Tivra3Instance and asks
 * the browser for the address the page gives; the content comes back through setData or
 * loadStreamFile. Both drop the old document, load the new one into a window inside this widget
 * and fit the view that topView picks. Later resizes are passed on to that window, and destruction
 * takes down the document before the instance it was loaded with.
 */
#include "standard/tivra3-plugin-doc.h"

#include "app/application.h"
#include "ids.h"
#include "plugin/web-addresses.h"

#include "de/de-records.h"

#include <QApplication>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace tivra::plugin {

namespace {

int collect(void* data, sDEObject* object)
{
    static_cast<std::vector<sDEObject*>*>(data)->push_back(object);
    return 1;
}

// A page that does not answer counts as number 0 and so sorts before pages numbered from 1.
int pageNumber(sDEObject* page)
{
    DEPageInfo info{};
    return DEProcessMessage(page, id::get_page_info, &info) >= 0 ? info.number : 0;
}

// The 3D view nearest the top of the first page that has one, the leftmost of those at one
// height.
sDEObject* topView(sDEObject* document)
{
    std::vector<sDEObject*> pages;
    sDEObjectStream stream{collect, &pages};
    DEGetMembersMatchingClass(document, id::page, &stream);
    std::stable_sort(pages.begin(), pages.end(),
                     [](sDEObject* a, sDEObject* b) { return pageNumber(a) < pageNumber(b); });
    for (sDEObject* page : pages) {
        sDEObject* chosen = nullptr;
        DEViewValues best{};
        const int count = DEGetAttributeSize(page, id::views);
        for (int i = 0; i < count; ++i) {
            sDEObject* view = DELookupAttributeElement(page, id::views, i, 1, id::gview3);
            DEViewValues values{};
            if (!view || DEProcessMessage(view, id::get_view_values, &values) != 1)
                continue;
            // With views at x 5, y 2, then x 1, y 2, then x 0, y 7, the second replaces the first
            // by its smaller x, and the third loses by its y.
            if (!chosen || values.y < best.y || (values.y == best.y && values.x < best.x)) {
                chosen = view;
                best = values;
            }
        }
        if (chosen)
            return chosen;
    }
    return nullptr;
}

} // namespace

Tivra3PluginDoc::Tivra3PluginDoc()
{
    if (Tivra3Instance::createInstance()) {
        QPalette white = palette();
        white.setColor(backgroundRole(), Qt::white);
        setPalette(white);
    }
    setFocusPolicy(Qt::StrongFocus);
    // "data" is streamed by the browser itself; "src", else "url", is asked for as the page gives it.
    if (!instance()->arg("data").isNull())
        return;
    QString address = instance()->arg("src");
    // Only a null src leads on to url; an empty one does not.
    if (address.isNull())
        address = instance()->arg("url");
    if (!address.isNull())
        instance()->getURL(address.toLatin1().constData());
}

Tivra3PluginDoc::~Tivra3PluginDoc()
{
    destroyDocument();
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
    sDEObject* document = mDocument;
    // Cleared before the destroy call, so that anything reaching fitToView or destroyDocument
    // meanwhile finds no document.
    mDocument = nullptr;
    DEDestroyObject(document);
    mDocumentWidget = nullptr;
}

void Tivra3PluginDoc::setUrl(const QString& url)
{
    if (url.isEmpty())
        return;
    const std::optional<QByteArray> address = webAddress(url);
    if (!address)
        return;
    instance()->getURL(address->constData());
    // Kept as the caller wrote it, and only for an address that was accepted.
    mUrl = url;
}

void Tivra3PluginDoc::loadStreamFile(const QString& fileName)
{
    destroyDocument();
    QWidget* window = nullptr;
    mDocument = Tivra3Instance::loadDocumentFromFile(QUrl::fromLocalFile(fileName).toString(), this, &window);
    mDocumentWidget = window;
    DEProcessTasks(0.0);
    // The document is laid out at scale 1 before its size hint is read, and this widget then takes
    // that size. setData goes the other way and fits the document into the size the widget already
    // has.
    fitToView(1.0);
    if (mDocumentWidget) {
        QCoreApplication::sendPostedEvents();
        resize(mDocumentWidget->sizeHint());
    }
    fitToView(0.0);
}

void Tivra3PluginDoc::setData(const QString& text)
{
    destroyDocument();
    QWidget* window = nullptr;
    mDocument = Tivra3Instance::loadDocumentFromData(text, this, &window);
    mDocumentWidget = window;
    if (!mDocumentWidget)
        return;
    mDocumentWidget->resize(size());
    Tivra3Instance::processTasks(0);
    fitToView(0.0);
    mDocumentWidget->update();
}

void Tivra3PluginDoc::fitToView(double zoom)
{
    if (!mDocument || !mDocumentWidget)
        return;
    sDEObject* view = topView(mDocument);
    if (!view)
        return;
    // The present values are read first, so settings not changed here are written back as they
    // were.
    DEDocumentValues values{};
    DEProcessMessage(mDocument, id::get_document_values, &values);
    values.displayScale = zoom;
    values.fitPage = nullptr;
    values.fitView = view;
    values.layoutMode = zoom == 0.0 ? 7 : 4;
    DEProcessMessage(mDocument, id::set_document_values, &values);
    // The window gets its size before the layout update, which is to work with that size.
    mDocumentWidget->resize(size());
    DEWorkspaceUpdate update{true, false, 0, 0};
    DEProcessMessage(mDocument, id::update_workspace_layout, &update);
}

void Tivra3PluginDoc::paintEvent(QPaintEvent*) {}

void Tivra3PluginDoc::hideEvent(QHideEvent*) {}

void Tivra3PluginDoc::resizeEvent(QResizeEvent* event)
{
    // Resizes can come before a document has loaded or after it is gone.
    if (mDocumentWidget)
        mDocumentWidget->resize(event->size());
}

DocumentWidget* newStandardWidget()
{
    return new Tivra3PluginDoc;
}

} // namespace tivra::plugin
