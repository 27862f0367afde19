// A page of the test browser holding the standard edition: a shown host window, the browser with
// the plug-in loaded, and lookups of what the plug-in put into the window.
#ifndef TIVRA_TEST_BROWSER_PLUGIN_FIXTURE_H
#define TIVRA_TEST_BROWSER_PLUGIN_FIXTURE_H

#include "test-browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace testbrowser {

// A wait's pass of the event loop, and how many times its bound a wait lasts at most.
constexpr int kWaitPassMs = 50;
constexpr int kHardBounds = 4;

// Runs the browser's event loop until done() holds. The bound counts only the loop's idle passes
// (one that took far longer than asked was busy, as drawing on a loaded machine is), so a slow
// machine is waited for, but never past kHardBounds times the bound; a wait that fails says what it
// waited for, how long, and whether the loop was still busy.
template <typename Done>
::testing::AssertionResult eventsUntil(const char* what, Done done, int boundMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    qint64 idle = 0;
    while (!done()) {
        if (idle >= boundMs || waited.elapsed() >= qint64(kHardBounds) * boundMs)
            return ::testing::AssertionFailure() << what << " did not happen within " << waited.elapsed() << " ms, "
                                                 << (idle >= boundMs ? "the event loop idle" : "the event loop still busy");
        QElapsedTimer pass;
        pass.start();
        Browser::processEvents(kWaitPassMs);
        if (pass.elapsed() < 2 * kWaitPassMs)
            idle += pass.elapsed();
    }
    return ::testing::AssertionSuccess();
}

class PluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "test-browser";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
            std::setlocale(LC_NUMERIC, "C");
        }
    }

    void SetUp() override
    {
        page.resize(720, 520);
        page.show();
        ASSERT_TRUE(eventsUntil("the page to show", [this] { return page.isVisible(); }));
        browser = std::make_unique<Browser>(library(), QStringLiteral(TIVRA_APPLICATION_FOLDER), minor());
    }

    void TearDown() override { browser.reset(); }

    virtual int minor() const { return 14; }
    virtual QString library() const { return QStringLiteral(TIVRA_PLUGIN_STANDARD); }

    Instance* embed(const std::vector<std::pair<QByteArray, const char*>>& arguments, const QRect& rect = {20, 20, 400, 300})
    {
        Instance* instance = browser->create(arguments);
        browser->setWindow(instance, &page, rect, rect);
        return instance;
    }

    // The plug-in's widget whose top left is at the position in the page.
    QWidget* pluginWidget(const QPoint& topLeft = {20, 20})
    {
        for (QWidget* widget : page.findChildren<QWidget*>())
            if (widget->inherits("tivra::plugin::QNPWidget") && widget->mapTo(&page, QPoint(0, 0)) == topLeft)
                return widget;
        return nullptr;
    }

    static QWidget* descendantOf(QWidget* widget, const char* className)
    {
        if (!widget)
            return nullptr;
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (child->inherits(className))
                return child;
        return nullptr;
    }

    QWidget* documentWindow(const QPoint& topLeft = {20, 20})
    {
        return descendantOf(pluginWidget(topLeft), "deqt::DocumentWindow");
    }

    QWidget* renderingArea() { return descendantOf(documentWindow(), "deqt::DocumentRenderingArea"); }

    static QByteArray emptyDocument()
    {
        QFile file(QStringLiteral(TIVRA_APPLICATION_FOLDER "/templates/Empty.kx3"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Loads the template document into the instance by a stream, as the browser serves "data".
    QWidget* streamDocument(Instance* instance)
    {
        browser->stream(instance, StreamChunks{emptyDocument()});
        return documentWindow();
    }

    QWidget page;
    std::unique_ptr<Browser> browser;
};

} // namespace testbrowser

#endif
