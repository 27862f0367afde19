// The library's entry points and the life of instance records, by the test browser.
#include "plugin-fixture.h"

#include <cstring>

namespace testbrowser {
namespace {

using EntryPointsTest = PluginTest;

// The fixture has already loaded the plug-in, so these are further NP_Initialize calls on the same
// library, each with a table built here.
TEST_F(EntryPointsTest, InitializeChecksTheBrowsersTableBeforeTakingIt)
{
    EXPECT_EQ(browser->initializeAnswer(), NPERR_NO_ERROR);
    auto initialize = browser->symbol<NP_InitializeFunc>("NP_Initialize");
    struct Case {
        const char* what;
        std::uint16_t version;
        std::size_t size;
        NPError answer;
    };
    // The version holds the major number in its high byte and the minor in its low one: 0x010E is
    // 1.14 and is refused, while 14 is 0.14. Each refused case spoils one field only, so its
    // answer can come from no other.
    const Case cases[] = {
        {"major version 1", 0x010E, sizeof(NPNetscapeFuncs), NPERR_INCOMPATIBLE_VERSION_ERROR},
        {"one byte short", 14, sizeof(NPNetscapeFuncs) - 1, NPERR_INVALID_FUNCTABLE_ERROR},
        {"the whole table", 14, sizeof(NPNetscapeFuncs), NPERR_NO_ERROR},
    };
    // No table at all gets the same answer as a table that is too short.
    EXPECT_EQ(initialize(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
    for (const Case& c : cases) {
        // The table's functions all stay null, and the last case is still accepted: the answer
        // depends on size and version, not on the entries being filled.
        NPNetscapeFuncs table{};
        table.size = std::uint16_t(c.size);
        table.version = c.version;
        EXPECT_EQ(initialize(&table), c.answer) << c.what;
    }
}

TEST_F(EntryPointsTest, TheTablesTextsAndValuesAreThoseOfTheStandardEdition)
{
    const NPPluginFuncs& plugin = browser->plugin();
    EXPECT_EQ(plugin.version, 14);
    EXPECT_EQ(plugin.size, sizeof(NPPluginFuncs));
    // The functions have different types, so each is cast to a plain pointer to fit one list.
    for (const void* function : {(const void*)plugin.newp, (const void*)plugin.destroy, (const void*)plugin.setwindow,
                                 (const void*)plugin.newstream, (const void*)plugin.destroystream,
                                 (const void*)plugin.asfile, (const void*)plugin.writeready, (const void*)plugin.write,
                                 (const void*)plugin.print, (const void*)plugin.event, (const void*)plugin.urlnotify,
                                 (const void*)plugin.getvalue, (const void*)plugin.setvalue})
        EXPECT_NE(function, nullptr);
    EXPECT_EQ(plugin.javaClass, nullptr);
    // The description is type, file extension and name, parted by colons; browsers split it at
    // these.
    EXPECT_STREQ(browser->symbol<NP_GetMIMEDescriptionFunc>("NP_GetMIMEDescription")(),
                 "application/tivra3d:kx3:Tivra 3D Plug-in");
    // These values belong to the library, not to an instance, so a null instance is accepted here.
    // The plug-in writes the address of its text through the pointer.
    auto getValue = browser->symbol<NP_GetValueFunc>("NP_GetValue");
    const char* text = nullptr;
    EXPECT_EQ(getValue(nullptr, NPPVpluginNameString, &text), NPERR_NO_ERROR);
    EXPECT_STREQ(text, "Tivra 3D Plug-in");
    EXPECT_EQ(getValue(nullptr, NPPVpluginDescriptionString, &text), NPERR_NO_ERROR);
    EXPECT_STREQ(text, "Tivra 3D Web Browser Plug-in 2.1.2 (318)");
    // A variable other than the two texts gets the generic error, as does setting a value.
    EXPECT_EQ(getValue(nullptr, NPPVariable(3), &text), NPERR_GENERIC_ERROR);
    EXPECT_EQ(plugin.setvalue(nullptr, 1, nullptr), NPERR_GENERIC_ERROR);
}

TEST_F(EntryPointsTest, CallsWithoutAnInstanceAreRefused)
{
    const NPPluginFuncs& plugin = browser->plugin();
    // The entry point takes the type as a pointer to non-const characters, so a string literal
    // cannot be passed directly.
    static char type[] = "application/tivra3d";
    EXPECT_EQ(plugin.newp(type, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin.destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin.setwindow(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    // The event call answers with the error's number here, although its answer otherwise tells
    // whether the event was taken, 0 or 1.
    EXPECT_EQ(plugin.event(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin.destroystream(nullptr, nullptr, NPRES_DONE), NPERR_INVALID_INSTANCE_ERROR);
    // The instance is given but carries no record of the plug-in's. This gets the generic error,
    // not the invalid instance error of the null calls above.
    NPP_t empty{};
    NPObject* object = nullptr;
    EXPECT_EQ(plugin.getvalue(&empty, NPPVpluginScriptableNPObject, &object), NPERR_GENERIC_ERROR);
}

// A browser of version 0.13 knows no scripting: its records are the plug-in's own, freed by
// NPP_Destroy at once (the sanitizer sees any that is not).
class OlderBrowserTest : public PluginTest {
    // PluginTest::SetUp passes this to the Browser. The override takes effect because SetUp runs
    // after the fixture is fully constructed.
    int minor() const override { return 13; }
};

TEST_F(OlderBrowserTest, RecordsAreMadeDirectlyAndFreedByDestroy)
{
    Instance* instance = browser->create({});
    // With no scripting, the record is not made through the browser's object functions, so the
    // browser counts none.
    EXPECT_EQ(browser->createdObjects(), 0);
    EXPECT_EQ(browser->destroy(instance), NPERR_NO_ERROR);
    EXPECT_EQ(browser->liveObjects(), 0);
}

TEST_F(EntryPointsTest, ScriptingBrowsersKeepTheRecordWhileTheScriptHoldsIt)
{
    Instance* instance = browser->create({});
    EXPECT_EQ(browser->createdObjects(), 1);
    NPObject* first = browser->scriptable(instance);
    ASSERT_NE(first, nullptr);
    // One reference is the instance's own, the other was handed out with the answer. Each further
    // request returns the same object with one reference more, hence 3 below.
    EXPECT_EQ(Browser::referencesOf(first), 2u);
    NPObject* second = browser->scriptable(instance);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Browser::referencesOf(first), 3u);
    // This gives up only the instance's reference: 3 - 1 = 2 are left, held by first and second,
    // so the object lives until both are released.
    browser->destroy(instance);
    EXPECT_EQ(browser->liveObjects(), 1);
    // The instance is over: the script's calls reach no widget.
    EXPECT_FALSE(browser->hasMethod(first, "setUrl"));
    browser->release(first);
    browser->release(second);
    EXPECT_EQ(browser->liveObjects(), 0);
}

// The widget asks the browser for the document the page names: "src" before "url", neither when
// the page gives "data" (even without a value); names match ignoring case.
TEST_F(EntryPointsTest, TheWidgetAsksForTheDocumentThePageNames)
{
    struct Case {
        // A null value stands for an attribute written without one, as "data" in the third case.
        std::vector<std::pair<QByteArray, const char*>> arguments;
        QList<QByteArray> requested;
    };
    // The second case lists "url" ahead of "src" and still expects a.kx3, so the order on the page
    // does not decide.
    const Case cases[] = {
        {{{"URL", "http://example.org/a.kx3"}}, {"http://example.org/a.kx3"}},
        {{{"url", "b.kx3"}, {"src", "a.kx3"}}, {"a.kx3"}},
        {{{"data", nullptr}, {"src", "a.kx3"}}, {}},
        {{{"width", "400"}}, {}},
    };
    for (const Case& c : cases) {
        Instance* instance = embed(c.arguments);
        // A failure is named by the case's first attribute, so each case needs at least one
        // argument.
        EXPECT_EQ(instance->requested, c.requested) << c.arguments.front().first.constData();
        browser->destroy(instance);
    }
}

TEST_F(EntryPointsTest, InstancesOfOneWindowShareItsWindowWidgetUntilTheLastGoes)
{
    // The two areas lie side by side: the left one ends before x = 310 and the right one starts at
    // 320. Their top left corners also serve to tell the widgets apart in lookups.
    Instance* left = embed({}, {10, 10, 300, 200});
    Instance* right = embed({}, {320, 10, 300, 200});
    EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("kx3PlugWin")).size(), 1);
    // The window widget is shared, but each instance has a clip widget of its own.
    EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("kx3PlugClip")).size(), 2);
    browser->destroy(left);
    EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("kx3PlugWin")).size(), 1);
    // The engine still runs for the instance left.
    browser->stream(right, StreamChunks{emptyDocument()});
    // The lookup goes by the place in the page, so it must be the corner given to embed() for the
    // right instance.
    EXPECT_NE(documentWindow({320, 10}), nullptr);
    browser->destroy(right);
    EXPECT_TRUE(page.findChildren<QWidget*>(QStringLiteral("kx3PlugWin")).isEmpty());
}

TEST_F(EntryPointsTest, AClipWidgetShowsOnlyWhileItsClipRectangleIsNotEmpty)
{
    // The window is set by hand since embed() passes the same rectangle as area and clip.
    Instance* instance = browser->create({});
    const QRect rect(20, 20, 300, 200);
    browser->setWindow(instance, &page, rect, QRect(20, 20, 0, 0));
    // The clip widget is made even for an empty clip rectangle; it is only hidden.
    QWidget* clip = page.findChild<QWidget*>(QStringLiteral("kx3PlugClip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isVisible());
    browser->setWindow(instance, &page, rect, QRect(20, 20, 300, 100));
    EXPECT_TRUE(clip->isVisible());
    EXPECT_EQ(clip->geometry(), QRect(20, 20, 300, 100));
    // The widget is placed relative to its clip, 20 - 20 = 0 both ways, and keeps its full height
    // of 200 though only 100 rows show.
    EXPECT_EQ(pluginWidget()->geometry(), QRect(0, 0, 300, 200));
    // Scrolled up by 50: the clip starts at the page's top, the widget above it.
    browser->setWindow(instance, &page, rect.translated(0, -50), QRect(20, 0, 300, 150));
    EXPECT_EQ(clip->geometry(), QRect(20, 0, 300, 150));
    // The area's top is now at 20 - 50 = -30 in the page and the clip's at 0, so the widget sits
    // at -30 within the clip. It is taken as the clip's first descendant because pluginWidget()
    // would look for it at (20, 20).
    EXPECT_EQ(clip->findChildren<QWidget*>().value(0)->geometry(), QRect(0, -30, 300, 200));
}

} // namespace
} // namespace testbrowser
