// The online edition: its entry texts, its own document window in the plug-in's widget, and the
// document as text and compressed text for page scripts, with compressed text from a page held
// to the document bound.
#include "plugin-fixture.h"

#include "de/de.h"

#include <QRegularExpression>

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
        QByteArray text = emptyDocument();
        text.replace("#6", "Grüße✓");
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

} // namespace
} // namespace testbrowser
