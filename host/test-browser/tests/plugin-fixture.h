// A page of the test browser holding the standard edition: a shown host window, the browser with
// the plug-in loaded, and lookups of what the plug-in put into the window.
#ifndef TIVRA_TEST_BROWSER_PLUGIN_FIXTURE_H
#define TIVRA_TEST_BROWSER_PLUGIN_FIXTURE_H

#include "test-browser.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace testbrowser {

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
        for (int i = 0; i < 100 && !page.isVisible(); ++i)
            Browser::processEvents(20);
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
