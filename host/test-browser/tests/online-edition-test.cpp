// The online edition: its entry texts, its own document window in the plug-in's widget, and the
// document as text and compressed text for page scripts, with compressed text from a page held
// to the document bound.
#include "plugin-fixture.h"

#include "de/de.h"

#include <QImage>
#include <QRegularExpression>
#include <QToolButton>

#include <zlib.h>

namespace testbrowser {
namespace {

class OnlineTest : public PluginTest {
protected:
    QString library() const override { return QStringLiteral(TIVRA_PLUGIN_ONLINE); }

    void load()
    {
        instance = embed({});
        object = browser->scriptable(instance);
        ASSERT_NE(object, nullptr);
        // The crystal ball's centre, named and referenced by its id, is renamed in both places.
        QByteArray text = emptyDocument();
        ASSERT_EQ(text.count("#8<"), 2);
        text.replace("#8<", "Grüße✓<");
        ASSERT_TRUE(setValue("tivraml", text.constData()));
        ASSERT_FALSE(value("tivraml").isEmpty());
    }

    void TearDown() override
    {
        if (object)
            browser->release(object);
        PluginTest::TearDown();
    }

    bool setValue(const char* name, const char* text)
    {
        NPVariant result{};
        EXPECT_TRUE(browser->invoke(object, "setValue", {Browser::string(name), Browser::string(text)}, &result));
        EXPECT_EQ(result.type, NPVariantType_Bool);
        return result.value.boolValue;
    }

    QString value(const char* name)
    {
        NPVariant result{};
        EXPECT_TRUE(browser->invoke(object, "getValue", {Browser::string(name)}, &result));
        const QString text = Browser::text(result);
        if (result.type == NPVariantType_String)
            std::free(const_cast<NPUTF8*>(result.value.stringValue.UTF8Characters));
        return text;
    }

    static QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

    // A length header and a zlib stream of the data.
    static QByteArray compressed(std::uint32_t header, const QByteArray& data)
    {
        uLongf size = compressBound(uLong(data.size()));
        QByteArray out(qsizetype(size) + 4, '\0');
        compress(reinterpret_cast<Bytef*>(out.data() + 4), &size, reinterpret_cast<const Bytef*>(data.constData()),
                 uLong(data.size()));
        out.resize(qsizetype(size) + 4);
        out[0] = char(header >> 24);
        out[1] = char(header >> 16);
        out[2] = char(header >> 8);
        out[3] = char(header);
        return out;
    }

    Instance* instance = nullptr;
    NPObject* object = nullptr;
};

TEST_F(OnlineTest, TheEntryTextsAreTheOnlineEditions)
{
    EXPECT_STREQ(browser->symbol<NP_GetMIMEDescriptionFunc>("NP_GetMIMEDescription")(),
                 "application/kxonline3d::Tivra 3D Online");
    const char* text = nullptr;
    browser->symbol<NP_GetValueFunc>("NP_GetValue")(nullptr, NPPVpluginDescriptionString, &text);
    EXPECT_STREQ(text, "Tivra 3D Online 2.1.2 (318)");
}

TEST_F(OnlineTest, TheDocumentTextBeginsWithItsDeclarationAndKeepsItsCharacters)
{
    load();
    const QString text = value("tivraml");
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grüße✓")));
    EXPECT_TRUE(browser->hasMethod(object, "getValue"));
    EXPECT_FALSE(browser->hasMethod(object, "data"));
    EXPECT_EQ(value("no_such_value"), QString());
}

TEST_F(OnlineTest, CompressedTextIsTheTextAndAZeroByteAndReadsBackTheSameDocument)
{
    load();
    const QString text = value("tivraml");
    const QString packed = value("tivramlz");
    const QByteArray bytes = QByteArray::fromBase64(packed.toLatin1());
    ASSERT_GT(bytes.size(), 4);
    const QByteArray unpacked = qUncompress(bytes);
    EXPECT_EQ(unpacked, text.toUtf8() + '\0');
    QPointer<QWidget> before = descendantOf(pluginWidget(), "deqt::DocumentRenderingArea");
    EXPECT_TRUE(setValue("tivramlz", packed.toLatin1().constData()));
    Browser::processEvents(50);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(value("tivraml"), text);
}

// Compressed text that is no Base64, whose header is 0, past the bound or disagrees with the data,
// or that inflates to nothing is refused and keeps the document.
TEST_F(OnlineTest, RefusedCompressedTextKeepsTheDocument)
{
    load();
    const QString text = value("tivraml");
    const QByteArray document = text.toUtf8() + '\0';
    const QByteArray zeros(200 << 20, '\0');
    const QString cases[] = {
        base64(qCompress(document)).insert(8, QLatin1Char('!')),
        base64(compressed(0x7FFFFFFF, document)),
        base64(compressed(0, document)),
        base64(compressed(std::uint32_t(document.size() - 10), document)),
        base64(compressed(std::uint32_t(document.size() + 10), document)),
        base64(compressed(std::uint32_t(zeros.size()), zeros)),
        base64(compressed(1000, zeros)),
        base64(QByteArray("\0\0\0\x10not a zlib stream", 21)),
    };
    QPointer<QWidget> kept = descendantOf(pluginWidget(), "deqt::DocumentRenderingArea");
    for (const QString& value : cases)
        EXPECT_FALSE(setValue("tivramlz", value.toLatin1().constData())) << value.left(40).toStdString();
    EXPECT_FALSE(kept.isNull());
    EXPECT_EQ(value("tivraml"), text);
}

TEST_F(OnlineTest, OnlyWebAddressesAreAskedForAndTheDocumentStays)
{
    load();
    for (const char* refused : {"file:///etc/passwd", "/etc/passwd", "../x.kx3", "javascript:x"}) {
        EXPECT_FALSE(setValue("url", refused)) << refused;
        NPVariant result{};
        browser->invoke(object, "setUrl", {Browser::string(refused)}, &result);
    }
    EXPECT_TRUE(instance->requested.isEmpty());
    EXPECT_FALSE(value("tivraml").isEmpty());
    EXPECT_TRUE(setValue("url", "https://example.org/a.kx3"));
    EXPECT_EQ(instance->requested, QList<QByteArray>{"https://example.org/a.kx3"});
}

// The splash picture's ink, drawn in one dark grey on nothing.
bool isInk(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) < 0x40 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

// Whether the picture of the widget has a black frame and the splash picture's ink only within its
// centred 32-pixel square.
::testing::AssertionResult showsSplash(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    const int w = shot.width(), h = shot.height();
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0)})
        if (shot.pixel(corner) != qRgb(0, 0, 0))
            return ::testing::AssertionFailure() << "no black frame at " << corner.x() << "," << corner.y();
    const QRect square((w - 32) / 2, (h - 32) / 2, 32, 32);
    int inside = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (isInk(shot.pixel(x, y))) {
                if (!square.contains(x, y))
                    return ::testing::AssertionFailure() << "ink outside the centre at " << x << "," << y;
                ++inside;
            }
    if (inside < 20)
        return ::testing::AssertionFailure() << "no picture in the centre (" << inside << " pixels)";
    return ::testing::AssertionSuccess();
}

TEST_F(OnlineTest, TheSplashPictureShowsInABlackFrameUntilTheStreamedDocumentLoads)
{
    instance = embed({{"data", "document.kx3"}}, {20, 20, 300, 200});
    QWidget* widget = pluginWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(showsSplash(widget));
    StreamChunks chunks{emptyDocument(), 512};
    int checked = 0;
    chunks.afterChunk = [&](int number) {
        if (number * 512 < chunks.bytes.size()) {
            EXPECT_TRUE(showsSplash(widget)) << "after chunk " << number;
            EXPECT_EQ(descendantOf(widget, "deqt::DocumentRenderingArea"), nullptr);
            ++checked;
        }
    };
    browser->stream(instance, chunks);
    EXPECT_GT(checked, 1);
    QWidget* area = descendantOf(widget, "deqt::DocumentRenderingArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isVisible());
    EXPECT_FALSE(showsSplash(widget));
}

// The tool bar keeps its wanted width, centred, while the plug-in's area is wider, and takes the
// area's width at the left while it is narrower; the view takes the rest below it.
TEST_F(OnlineTest, TheToolBarIsCentredAboveTheViewAndNeverWiderThanTheArea)
{
    instance = embed({{"data", "document.kx3"}});
    browser->stream(instance, StreamChunks{emptyDocument()});
    // The first GL view makes Qt replace the page's native window, which a browser's window never
    // is: the browser gives the instance the new one, and the document again.
    const QRect start(20, 20, 400, 300);
    browser->setWindow(instance, &page, start, start);
    browser->stream(instance, StreamChunks{emptyDocument()});
    QWidget* widget = pluginWidget();
    QPointer<QWidget> toolbar = descendantOf(widget, "deqt::DocumentToolBar");
    QPointer<QWidget> area = descendantOf(widget, "deqt::DocumentRenderingArea");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(area, nullptr);
    const int wanted = toolbar->sizeHint().width();
    ASSERT_GT(wanted, 150);
    struct Case {
        int width;
        QRect bar;
    };
    const Case cases[] = {
        {wanted - 100, {0, 0, wanted - 100, toolbar->sizeHint().height()}},
        {wanted + 301, {150, 0, wanted, toolbar->sizeHint().height()}},
        {wanted, {0, 0, wanted, toolbar->sizeHint().height()}},
    };
    for (const Case& c : cases) {
        const QRect rect(20, 20, c.width, 400);
        browser->setWindow(instance, &page, rect, rect);
        Browser::processEvents(20);
        ASSERT_FALSE(toolbar.isNull()) << c.width;
        ASSERT_FALSE(area.isNull()) << c.width;
        EXPECT_EQ(toolbar->geometry(), c.bar) << c.width;
        EXPECT_EQ(area->geometry(), QRect(0, c.bar.height(), c.width, 400 - c.bar.height())) << c.width;
    }
}

// Arrow keys typed into the view step through the tool bar's buttons, left and right round the
// ends; the view keeps the focus.
TEST_F(OnlineTest, ArrowKeysInTheViewStepThroughTheToolBar)
{
    instance = embed({{"data", "document.kx3"}});
    browser->stream(instance, StreamChunks{emptyDocument()});
    QWidget* toolbar = descendantOf(pluginWidget(), "deqt::DocumentToolBar");
    QWidget* area = descendantOf(pluginWidget(), "deqt::DocumentRenderingArea");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(area, nullptr);
    QList<QToolButton*> buttons;
    for (QToolButton* button : toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->inherits("deqt::ToolGroup"))
            buttons.append(button);
    ASSERT_GT(buttons.size(), 2);
    auto checked = [&] {
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return int(i);
        return -1;
    };
    const QPoint centre = area->mapToGlobal(area->rect().center());
    NPEvent focus{};
    focus.what = NPEventFocusGained;
    browser->event(instance, focus);
    // A click picks the second button's tool, as a user starts. Its press and release reach the
    // plug-in together, as a hand's do: the loop run between them on a busy machine could hold the
    // press long enough to open the button's list of tools, whose menu waits in a loop of its own.
    const QPoint button = buttons[1]->mapToGlobal(buttons[1]->rect().center());
    for (std::uint16_t what : {std::uint16_t(NPEventMouseDown), std::uint16_t(NPEventMouseUp)}) {
        NPEvent click{};
        click.what = what;
        click.where = {button.x(), button.y()};
        EXPECT_EQ(browser->plugin().event(&instance->npp, &click), 1);
    }
    ASSERT_TRUE(eventsUntil("the second button's tool chosen", [&] { return checked() == 1; }));
    const int first = checked();
    // The view takes the focus back, as a click in it would.
    area->setFocus();
    auto arrow = [&](std::uint32_t keyCode) {
        NPEvent key{};
        key.what = NPEventKeyDown;
        key.message = keyCode << 8;
        key.where = {centre.x(), centre.y()};
        return browser->event(instance, key);
    };
    const int n = int(buttons.size());
    const std::pair<std::uint32_t, int> steps[] = {{124, 1}, {124, 2}, {123, 1}, {123, 0}, {123, -1}};
    for (const auto& [keyCode, at] : steps) {
        EXPECT_EQ(arrow(keyCode), 1);
        EXPECT_EQ(checked(), (first + at + n) % n) << keyCode;
        EXPECT_EQ(QApplication::focusWidget(), area);
    }
}

} // namespace
} // namespace testbrowser
