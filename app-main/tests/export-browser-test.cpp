// Pages made as the HTML export makes them, opened in a browser without the plug-in (headless
// Chromium): the picture stands in for the document, whatever the page's name, and a name cannot
// add markup to the page.
#include "application-fixture.h"
#include "encoders.h"
#include "export-page.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>

namespace app::test {
namespace {

std::string run(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

std::string quoted(const std::filesystem::path& path)
{
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string browser(const std::string& arguments, const std::filesystem::path& page)
{
    return run("chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="
               + quoted(page.parent_path() / "profile") + " " + arguments + " " + quoted(page) + " 2>/dev/null");
}

// The number of pixels of the screenshot in the picture's colour.
int pixelsOfColour(const std::filesystem::path& png, std::array<unsigned char, 3> rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str()))
        return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return -1;
    int count = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        count += pixels[i] == rgb[0] && pixels[i + 1] == rgb[1] && pixels[i + 2] == rgb[2] ? 1 : 0;
    return count;
}

class ExportBrowserTest : public ApplicationTest {
protected:
    // The three files of an export of a 40 x 30 red picture under the base name.
    std::filesystem::path exportPage(const std::wstring& base)
    {
        const std::filesystem::path folder = home / "pages";
        std::filesystem::create_directories(folder);
        // Names as the file system holds them: UTF-8 bytes, whatever the locale.
        std::string name;
        utf8encode(name, base);
        const std::filesystem::path stem = folder / (name + "_html");
        sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
        DEBitmapData size{40, 30, 0, 0, nullptr};
        DEProcessMessage(bitmap, de::id::allocate_bitmap_data, &size);
        DEBitmapData pixels{};
        DEProcessMessage(bitmap, de::id::get_bitmap_data, &pixels);
        for (int i = 0; i < 40 * 30; ++i) {
            pixels.pixels[4 * i] = 255;
            pixels.pixels[4 * i + 1] = 0;
            pixels.pixels[4 * i + 2] = 0;
            pixels.pixels[4 * i + 3] = 255;
        }
        sDEByteStream* stream = DEGetByteStreamToLocalFile((std::wstring(folder.wstring()) + L"/" + base + L"_html.png").c_str());
        EXPECT_EQ(DEProcessMessage(bitmap, de::id::write_bitmap_png, stream), 1);
        DEDestroyByteStreamToLocalFile(stream);
        DEDestroyObject(bitmap);
        std::ofstream(stem.string() + ".kx3") << "<document/>";

        std::wstring page;
        EXPECT_TRUE(de::appendStringValue(application, L"export_to_html_template_string", page));
        fillExportPage(page, base, 40, 30);
        std::string bytes;
        for (wchar_t c : std::wstring_view(page)) {
            // The pages here are ASCII: every other character is an entity or percent-encoded.
            EXPECT_LT(std::uint32_t(c), 128u);
            bytes += char(c);
        }
        const std::filesystem::path file = folder / (name + ".html");
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

TEST_F(ExportBrowserTest, ThePictureShowsWhereThePlugInIsMissing)
{
    for (const std::wstring base : {L"A#B", L"50%", L"\U0001F600"}) {
        const std::filesystem::path page = exportPage(base);
        const std::filesystem::path shot = page.parent_path() / "shot.png";
        std::filesystem::remove(shot);
        browser("--window-size=200,120 --screenshot=" + quoted(shot), page);
        EXPECT_GT(pixelsOfColour(shot, {255, 0, 0}), 40 * 30 / 2) << page;
    }
}

TEST_F(ExportBrowserTest, ANameAddsNoAttributeToThePage)
{
    const std::string dom = browser("--dump-dom", exportPage(L"x\" onmouseover=\"alert(1)"));
    ASSERT_NE(dom.find("<img"), std::string::npos) << dom;
    // The serialised page quotes every attribute value: an attribute shows as name="...".
    EXPECT_FALSE(std::regex_search(dom, std::regex("<[^>]*\\sonmouseover\\s*=\\s*\"", std::regex::icase))) << dom;
    EXPECT_NE(dom.find("alt=\"x&quot; onmouseover=&quot;alert(1)\""), std::string::npos) << dom;
}

} // namespace
} // namespace app::test
