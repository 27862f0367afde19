// Documents streamed by the browser, and page scripts through the bridge; what a page hands over
// is untrusted and changes nothing it should not.
#include "plugin-fixture.h"

#include <QUrl>

namespace testbrowser {
namespace {

using StreamsTest = PluginTest;

TEST_F(StreamsTest, AStreamOfKnownLengthLoadsOnceAfterItsLastChunk)
{
    Instance* instance = embed({{"data", "document.kx3"}});
    const QByteArray document = emptyDocument();
    QList<bool> loadedAfter;
    StreamChunks chunks{document, int(document.size() / 3 + 1)};
    chunks.afterChunk = [&](int) { loadedAfter.append(documentWindow() != nullptr); };
    browser->stream(instance, chunks);
    EXPECT_EQ(loadedAfter, (QList<bool>{false, false, true}));
    QPointer<QWidget> loaded = documentWindow();
    Browser::processEvents(100);
    EXPECT_EQ(documentWindow(), loaded.data());
}

TEST_F(StreamsTest, AStreamOfUnknownLengthLoadsOnlyWhenItEndsWell)
{
    struct Case {
        NPReason reason;
        bool loads;
    };
    for (const Case c : {Case{NPRES_NETWORK_ERR, false}, Case{NPRES_USER_BREAK, false}, Case{NPRES_DONE, true}}) {
        Instance* instance = embed({{"data", "document.kx3"}});
        StreamChunks chunks{emptyDocument(), 500, false, c.reason};
        browser->stream(instance, chunks);
        EXPECT_EQ(documentWindow() != nullptr, c.loads) << "reason " << c.reason;
        browser->destroy(instance);
    }
}

TEST_F(StreamsTest, ASecondStreamStartsItsTextAfresh)
{
    Instance* instance = embed({{"data", "document.kx3"}});
    browser->stream(instance, StreamChunks{"<document><page>", 8, false, NPRES_NETWORK_ERR});
    EXPECT_EQ(documentWindow(), nullptr);
    EXPECT_NE(streamDocument(instance), nullptr);
}

// Texts the engine refuses load nothing and crash nothing; a text past the document bound is not
// even kept.
TEST_F(StreamsTest, RefusedTextsLoadNothing)
{
    QByteArray nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    const QByteArray doctype = "<?xml version=\"1.0\"?><!DOCTYPE document [<!ENTITY e \"x\">]><document>&e;</document>";
    QByteArray huge = emptyDocument();
    huge.append(QByteArray((64 << 20) - huge.size() + 1, ' '));
    for (const QByteArray& text : {nested, doctype, huge}) {
        Instance* instance = embed({{"data", "document.kx3"}});
        browser->stream(instance, StreamChunks{text, 1 << 20});
        EXPECT_EQ(documentWindow(), nullptr) << text.left(40).constData();
        browser->destroy(instance);
    }
}

class ScriptsTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        instance = embed({{"data", "document.kx3"}});
        ASSERT_NE(streamDocument(instance), nullptr);
        object = browser->scriptable(instance);
        ASSERT_NE(object, nullptr);
    }

    void TearDown() override
    {
        browser->release(object);
        PluginTest::TearDown();
    }

    Instance* instance = nullptr;
    NPObject* object = nullptr;
};

TEST_F(ScriptsTest, ScriptsSeeTheWidgetsOwnSlotsAndReadOnlyProperties)
{
    EXPECT_FALSE(browser->hasMethod(object, "show"));
    EXPECT_TRUE(browser->hasMethod(object, "setUrl"));
    EXPECT_TRUE(browser->hasMethod(object, "setData"));
    EXPECT_FALSE(browser->hasMethod(object, "fitToView"));
    NPVariant value{};
    ASSERT_TRUE(browser->getProperty(object, "versionString", &value));
    EXPECT_EQ(Browser::text(value), QStringLiteral("2.1.2 (318)"));
    EXPECT_EQ(value.value.stringValue.UTF8Length, 11u);
    browser->plugin();
    NPVariant number{};
    ASSERT_TRUE(browser->getProperty(object, "buildNumber", &number));
    EXPECT_EQ(number.type, NPVariantType_Int32);
    EXPECT_EQ(number.value.intValue, 318);
    std::free(const_cast<NPUTF8*>(value.value.stringValue.UTF8Characters));
    NPVariant written{};
    written.type = NPVariantType_Int32;
    written.value.intValue = 1;
    EXPECT_FALSE(browser->setProperty(object, "buildNumber", written));
    EXPECT_FALSE(browser->setProperty(object, "versionString", Browser::string("1.0")));
}

// Calls whose arguments do not fit the slot fail without calling it: the document stays.
TEST_F(ScriptsTest, CallsWithArgumentsThatDoNotFitAreNotMade)
{
    QPointer<QWidget> kept = documentWindow();
    NPVariant number{};
    number.type = NPVariantType_Int32;
    number.value.intValue = 3;
    NPVariant real{};
    real.type = NPVariantType_Double;
    real.value.doubleValue = 1.5;
    NPVariant null{};
    null.type = NPVariantType_Null;
    NPVariant nothing{};
    NPVariant self{};
    self.type = NPVariantType_Object;
    self.value.objectValue = object;
    const std::vector<std::vector<NPVariant>> calls = {
        {}, {Browser::string(""), Browser::string("")}, {number}, {real}, {null}, {nothing}, {self}};
    for (const auto& arguments : calls) {
        NPVariant result{};
        EXPECT_FALSE(browser->invoke(object, "setData", arguments, &result)) << arguments.size();
    }
    EXPECT_EQ(documentWindow(), kept.data());
    NPVariant result{};
    EXPECT_TRUE(browser->invoke(object, "setData", {Browser::string("")}, &result));
    Browser::processEvents(50);
    EXPECT_EQ(documentWindow(), nullptr);
}

// A script's address goes to the browser only when it is absolute http or https; anything that
// would name the user's files or run a script opens nothing and keeps the document.
TEST_F(ScriptsTest, OnlyWebAddressesGoToTheBrowser)
{
    QPointer<QWidget> kept = documentWindow();
    for (const char* refused : {"file:///etc/passwd", "/etc/passwd", "../x.kx3", "javascript:x", "ftp://example.org/a.kx3",
                                "https://", "FILE:///etc/passwd"}) {
        NPVariant result{};
        EXPECT_TRUE(browser->invoke(object, "setUrl", {Browser::string(refused)}, &result));
        EXPECT_TRUE(instance->requested.isEmpty()) << refused;
        EXPECT_EQ(documentWindow(), kept.data()) << refused;
    }
    const char* address = "https://example.org/Grüße ✓.kx3";
    NPVariant result{};
    EXPECT_TRUE(browser->invoke(object, "setUrl", {Browser::string(address)}, &result));
    ASSERT_EQ(instance->requested.size(), 1);
    EXPECT_EQ(QUrl::fromEncoded(instance->requested[0]).toString(), QString::fromUtf8(address));
    EXPECT_EQ(documentWindow(), kept.data());
}

TEST_F(ScriptsTest, ADocumentTextFromAScriptReplacesTheDocument)
{
    QPointer<QWidget> previous = documentWindow();
    const QByteArray text = emptyDocument();
    NPVariant result{};
    EXPECT_TRUE(browser->invoke(object, "setData", {Browser::string(text.constData())}, &result));
    Browser::processEvents(50);
    EXPECT_TRUE(previous.isNull());
    EXPECT_NE(documentWindow(), nullptr);
}

} // namespace
} // namespace testbrowser
