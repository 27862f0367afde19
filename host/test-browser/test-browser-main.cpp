// tivra3d-test-browser PAGE: shows the page's first plug-in object in a window of its own, as a
// browser would: the object's attributes become the embed arguments, its "data" file is streamed
// to the instance in chunks, and the addresses the plug-in asks for are served from the page's
// folder (anything outside it is not served). The edition is the one the object's type names.
#include "test-browser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <clocale>
#include <cstdio>

namespace {

// Free space on each side of the object: one of 400 by 300 gets a window of 440 by 340.
constexpr int kMargin = 20;
constexpr int kChunk = 64 * 1024;
constexpr int kPollMs = 100;

// The ampersand comes last so that nothing is unescaped twice: "&amp;lt;" ends as "&lt;", where
// replacing "&amp;" first would turn it into "<". Entities other than these four stay as written.
QString htmlUnescaped(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The file of the page's folder an address names, or nothing.
QString fileInFolder(const QUrl& page, const QByteArray& address)
{
    const QUrl resolved = page.resolved(QUrl::fromEncoded(address));
    if (!resolved.isLocalFile())
        return {};
    // Canonical paths have ".." and symbolic links resolved, so the comparison below judges where
    // the file really lies; a missing file gives an empty path. For a page in /a/b, "../c.kx3"
    // becomes /a/c.kx3 and is not served, and the slash added to the folder keeps /a/bc from
    // passing as /a/b.
    const QString path = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
    const QString folder = QFileInfo(page.toLocalFile()).canonicalPath();
    return !path.isEmpty() && path.startsWith(folder + QLatin1Char('/')) ? path : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // QApplication takes up the user's locale on Unix, so this has to come after it; with the C
    // locale, C number conversions keep the point as decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2) {
        std::fprintf(stderr, "usage: tivra3d-test-browser PAGE\n");
        return 2;
    }
    QFile pageFile(QString::fromLocal8Bit(argv[1]));
    if (!pageFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tivra3d-test-browser: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString html = QString::fromUtf8(pageFile.readAll());
    const QUrl page = QUrl::fromLocalFile(QFileInfo(pageFile).absoluteFilePath());
    const QRegularExpressionMatch object = QRegularExpression(QStringLiteral("<object\\s([^>]*)>")).match(html);
    if (!object.hasMatch()) {
        std::fprintf(stderr, "tivra3d-test-browser: the page holds no object\n");
        return 1;
    }
    // Owns the bytes the embed arguments point into further down, so it must stay unchanged until
    // create() has returned.
    std::vector<std::pair<QByteArray, QByteArray>> attributes;
    QRegularExpression attribute(QStringLiteral("([A-Za-z_-]+)\\s*=\\s*\"([^\"]*)\""));
    for (auto it = attribute.globalMatch(object.captured(1)); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        attributes.emplace_back(found.captured(1).toLatin1(), htmlUnescaped(found.captured(2)).toLatin1());
    }
    QByteArray type;
    QByteArray data;
    int width = 400;
    int height = 300;
    // A name given twice counts with its last value here, though both are passed on as embed
    // arguments.
    for (const auto& [name, value] : attributes) {
        if (name == "type")
            type = value;
        else if (name == "data")
            data = value;
        else if (name == "width")
            width = value.toInt();
        else if (name == "height")
            height = value.toInt();
    }
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
    const QString library = folder
                            + (type == "application/kxonline3d" ? QStringLiteral("/lib/libkx3de-npqel3d.so")
                                                                 : QStringLiteral("/lib/libkx3de-nptivra3d.so"));
    // Declared before the browser and so destroyed after it: the instance is taken down while the
    // window it sits in still exists.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tivra Test Browser - ") + QFileInfo(pageFile).fileName());
    window.resize(width + 2 * kMargin, height + 2 * kMargin);
    window.show();

    testbrowser::Browser browser(library, folder);
    std::vector<std::pair<QByteArray, const char*>> arguments;
    for (const auto& [name, value] : attributes)
        arguments.emplace_back(name, value.constData());
    testbrowser::Instance* instance = browser.create(arguments);
    const QRect area(kMargin, kMargin, width, height);

    auto serve = [&browser, instance, page](const QByteArray& address) {
        const QString path = fileInFolder(page, address);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tivra3d-test-browser: not served: %s\n", address.constData());
            return;
        }
        testbrowser::StreamChunks chunks{file.readAll(), kChunk};
        chunks.url = page.resolved(QUrl::fromEncoded(address)).toEncoded();
        browser.stream(instance, chunks);
    };
    // Runs once the event loop does, and gives the instance its window before its first data.
    QTimer::singleShot(0, &window, [&] {
        browser.setWindow(instance, &window, area, area);
        if (!data.isEmpty())
            serve(data);
    });
    QTimer requests;
    // The plug-in's requests are only queued when it makes them, and served from here. Each is
    // taken off the list before it is streamed, because streaming runs the event loop and this can
    // be entered while the document is still on its way.
    QObject::connect(&requests, &QTimer::timeout, [&] {
        while (!instance->requested.isEmpty())
            serve(instance->requested.takeFirst());
    });
    requests.start(kPollMs);
    return QApplication::exec();
}
