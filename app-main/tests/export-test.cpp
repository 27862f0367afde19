/*
 * Drives the export command from its menu item down to the files on disk, with the file dialog,
 * the picture rendering and the document copy played by scripted answers. exportTo sets the path
 * and filter that the dialog will give, then activates the menu item, and the answers record each
 * request in vectors that the tests read afterwards. These vectors grow from one export to the
 * next, so a test that counts requests per export clears them first. The last test calls the page
 * filler directly, without an application.
 */
#include "application-fixture.h"
#include "encoders.h"
#include "export-page.h"

namespace app::test {
namespace {

class ExportTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        makeApplicationWindow();
        document = DECreateObject(kRecordedDocument, application, nullptr);
        DECreateObject(id::document_window, document, nullptr);
        DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"/d/figure.kx3"));
        send(id::notify_document_activated, document);
        setView(id::gview3);
        folder = home / "x";
        std::filesystem::create_directories(folder);

        // Plays a user who accepts the dialog: it notes which formats were offered, then hands
        // back the path and filter that exportTo prepared.
        answer(id::file_dialog, id::run_modal_dialog, [this](sDEObject*, void* data) {
            auto* dialog = static_cast<DEFileDialogData*>(data);
            offered.push_back({dialog->mode, dialog->allowHtml, dialog->allowPng});
            dialog->outputName->putString(dialog->outputName->data, chosen.c_str(), int(chosen.size()));
            // A request may come without a place for the filter.
            if (dialog->outputFilter)
                dialog->outputFilter->putString(dialog->outputFilter->data, filter.c_str(), int(filter.size()));
            return 1;
        });
        // The picture: 30 × 20 pixels in the bitmap the request names.
        answer(kRecordedDocument, id::print_to_bitmap, [this](sDEObject*, void* data) {
            // Copied because the tests read the request after the export has returned. The request
            // itself asks for width and height 0, so the 30 by 20 set here is the size the page
            // has to state.
            pictures.push_back(*static_cast<DEPrintToBitmap*>(data));
            DEBitmapData size{30, 20, 0, 0, nullptr};
            return DEProcessMessage(pictures.back().bitmap, de::id::allocate_bitmap_data, &size) == 1 ? 1 : 0;
        });
        // The document's objects as text, on the clipboard object the request names.
        answer(kRecordedDocument, id::copy_to_clipboard, [this](sDEObject*, void* data) {
            copies.push_back(*static_cast<DECopyToClipboard*>(data));
            copiedClass = DEGetClass(copies.back().clipboard);
            // Clearing documentText makes the copy fail, with nothing put on the clipboard object.
            if (documentText.empty())
                return 0;
            DEClipboardData text{DE_CLIPBOARD_DOCUMENT, documentText.data()};
            return DEProcessMessage(copies.back().clipboard, id::set_clipboard_data, &text);
        });
    }

    // Adds a view and makes it the active one, which the export acts on. The earlier view is not
    // destroyed, but the member then points to the new one.
    void setView(int classId)
    {
        view = DECreateObject(classId, document, nullptr);
        DESetAttribute(document, id::active_view, 1, &view);
    }

    int exportTo(const std::filesystem::path& path, const std::wstring& chosenFilter = L"")
    {
        // The name's UTF-8 bytes as the dialog would give them, whatever the locale.
        chosen.clear();
        // Decoding appends, so without the clear above a second export would get both paths run
        // together.
        utf8decode(chosen, path.string());
        filter = chosenFilter;
        DEMenuActivated activated{menuItem(L"file_export_menu"), nullptr};
        // The result is the menu command's own: 1 for a written export, 0 for a refused one in the
        // tests below.
        return send(id::notify_menu_activated, &activated);
    }

    struct Offer {
        int mode, allowHtml, allowPng;
    };
    sDEObject* document = nullptr;
    sDEObject* view = nullptr;
    std::filesystem::path folder;
    std::wstring chosen;
    std::wstring filter;
    std::vector<Offer> offered;
    std::vector<DEPrintToBitmap> pictures;
    std::vector<DECopyToClipboard> copies;
    std::string documentText = "<document/>";
    int copiedClass = 0;
};

TEST_F(ExportTest, APictureIsRenderedAtTheChosenQualityAndWritten)
{
    ASSERT_EQ(setSetting(L"app_settings/high_bitmap_quality", 300), 1);
    ASSERT_EQ(setSetting(L"app_settings/low_bitmap_quality", 72), 1);
    const std::wstring high = L"Pictures at print resolution (*.png)";
    const struct {
        std::wstring filter;
        int resolution;
    } cases[] = {{high, 300}, {L"Pictures at screen resolution (*.png)", 72}, {high + L" ", 72}};
    // The filter has to match in full: the third case only adds a trailing space to the
    // high-quality text, and the picture falls back to the low setting, 72 instead of 300.
    for (const auto& c : cases) {
        pictures.clear();
        EXPECT_EQ(exportTo(folder / "fig.png", c.filter), 1);
        ASSERT_EQ(pictures.size(), 1u);
        const DEPrintToBitmap& r = pictures[0];
        EXPECT_EQ(r.document, document);
        EXPECT_EQ(r.firstObject, nullptr);
        EXPECT_EQ(r.secondObject, view);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
        EXPECT_EQ(r.resolution, c.resolution);
        EXPECT_EQ(r.scale, 2);
        EXPECT_TRUE(r.progressive);
        // A PNG file starts with one non-ASCII byte followed by these three letters, hence the
        // offset of 1.
        EXPECT_EQ(contents(folder / "fig.png").substr(1, 3), "PNG");
    }
    // Not cleared in the loop, so the three exports leave three offers.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].mode, 3);
    EXPECT_EQ(offered[0].allowHtml, 1);
    EXPECT_EQ(offered[0].allowPng, 1);
    EXPECT_EQ(setting(L"app_settings/recent_directory"), folder.wstring());
}

TEST_F(ExportTest, APageIsWrittenWithTheDocumentAndItsPictureBesideIt)
{
    // One base name takes three forms: raw in the file names on disk, percent-encoded in the
    // page's addresses and as HTML entities in its text. "A&B" gives A&B_html.png,
    // ./A%26B_html.png and A&amp;B.
    const struct {
        std::string base;
        std::string address;
        std::string name;
    } cases[] = {{"My Fig", "./My%20Fig_html", "My Fig"},
                 {"A&B", "./A%26B_html", "A&amp;B"},
                 {"\xF0\x9F\x98\x80", "./%F0%9F%98%80_html", "&#128512;"}};
    for (const auto& c : cases) {
        pictures.clear();
        copies.clear();
        EXPECT_EQ(exportTo(folder / (c.base + ".html")), 1) << c.base;
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].type, 5);
        EXPECT_EQ(copies[0].object, view);
        EXPECT_EQ(copies[0].reserved, 0);
        EXPECT_EQ(copiedClass, id::clipboard);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].resolution, 100);
        EXPECT_EQ(contents(folder / (c.base + "_html.kx3")), "<document/>");
        EXPECT_EQ(contents(folder / (c.base + "_html.png")).substr(1, 3), "PNG");
        const std::string page = contents(folder / (c.base + ".html"));
        EXPECT_NE(page.find("data=\"" + c.address + ".kx3\" width=\"30\" height=\"20\""), std::string::npos) << page;
        EXPECT_NE(page.find("<img src=\"" + c.address + ".png\""), std::string::npos) << page;
        EXPECT_NE(page.find("alt=\"" + c.name + "\""), std::string::npos) << page;
    }
    EXPECT_EQ(setting(L"app_settings/recent_directory"), folder.wstring());
}

TEST_F(ExportTest, APageNeedsTheDocumentCopyAndAFolder)
{
    documentText.clear();
    // The document copy comes first: when it fails, no picture is requested and no file is left
    // behind.
    EXPECT_EQ(exportTo(folder / "fig.html"), 0);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // Without a folder the companions would land at the root as "/.kx3" and "/.png".
    auto* controller = Application::of(application);
    ASSERT_NE(controller, nullptr);
    // Restored so that a failing copy cannot be the reason for the refusals that follow.
    documentText = "<document/>";
    copies.clear();
    EXPECT_EQ(controller->saveasHtml(document, L"page.html"), 0);
    EXPECT_TRUE(copies.empty());
    // The folder is there this time; the name is refused for ending in .htm instead of .html.
    EXPECT_EQ(controller->saveasHtml(document, (folder / "page.htm").wstring().c_str()), 0);
}

TEST_F(ExportTest, OnlyAThreeDimensionalViewOffersAPage)
{
    setView(id::gnetview3);
    exportTo(folder / "net.png");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].allowHtml, 0);

    setView(id::tview);
    // A text view is turned down before the dialog opens, so the count of offers stays at the one
    // from the net view.
    EXPECT_EQ(exportTo(folder / "text.png"), 0);
    EXPECT_EQ(offered.size(), 1u) << "no dialog for a text view";
    EXPECT_TRUE(console.reported(L"0"));
    // A missing document gives -1, distinct from the 0 of a view that cannot be exported.
    EXPECT_EQ(Application::of(application)->exportDocument(nullptr), -1);
}

TEST(ExportPageTest, MarkersBecomeTheCompanionsAddressSizeAndName)
{
    const struct {
        std::wstring base;
        std::wstring address;
        std::wstring name;
    } cases[] = {
        {L"My Fig", L"./My%20Fig_html", L"My Fig"},
        {L"A&B", L"./A%26B_html", L"A&amp;B"},
        {L"\U0001F600", L"./%F0%9F%98%80_html", L"&#128512;"},
        {L"x\" onmouseover=\"alert(1)", L"./x%22%20onmouseover%3D%22alert(1)_html", L"x&quot; onmouseover=&quot;alert(1)"},
        {L"${1}", L"./%24%7B1%7D_html", L"${1}"},
    };
    for (const auto& c : cases) {
        // Marker 0 is the address without its extension, 1 the width, 2 the height and 3 the name.
        // Marker 0 appears twice to show that each occurrence is filled. The base "${1}" has to
        // come out unchanged as the name: if inserted text were scanned for markers again, it
        // would turn into 640.
        std::wstring page = L"${0}|${1}|${2}|${3}|${0}";
        fillExportPage(page, c.base, 640, 480);
        EXPECT_EQ(page, c.address + L"|640|480|" + c.name + L"|" + c.address);
    }
}

} // namespace
} // namespace app::test
