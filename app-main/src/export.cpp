/*
 * Writes a document as a PNG picture or as a web page with its companion files. exportDocument
 * asks for a file name, and the ending of the chosen path leads to saveasPng or saveasHtml, which
 * look up the active view again and draw it through renderPicture and writePng. saveasHtml also
 * takes the document's text from a clipboard object and fills the page template with
 * fillExportPage. The save methods return 1 when everything was written, else 0.
 */
#include "app/application.h"

#include "encoders.h"
#include "export-page.h"
#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <fstream>
#include <string_view>

namespace app {

namespace {

// Also the resolution exportDocument falls back to for a PNG when the quality setting is missing.
constexpr int kHtmlPictureResolution = 100;
// Passed to the print object, which oversamples the picture by it.
constexpr int kPictureScale = 2;

bool endsWith(std::wstring_view text, std::wstring_view ending)
{
    // The size test comes first: with a shorter text the subtraction would wrap around and substr
    // would throw. The comparison is exact, so "a.PNG" does not end with ".png".
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

sDEObject* activeView(sDEObject* document, int classId)
{
    return DELookupAttributeElement(document, id::active_view, 0, 1, classId);
}

bool writeFile(const std::wstring& path, std::string_view bytes)
{
    // The name's UTF-8 bytes: a wide path would go through the locale, which may not hold it.
    std::string name;
    utf8encode(name, path);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The view's picture at the resolution, in a new bitmap object (the caller's), or null.
sDEObject* renderPicture(sDEObject* document, sDEObject* view, int resolution)
{
    sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
    if (!bitmap)
        return nullptr;
    DEPrintToBitmap request{document, nullptr, view, 0, 0, resolution, kPictureScale, bitmap, true};
    // Any answer but 1 is a failure; the bitmap is destroyed here because the caller gets only
    // null and could not do it.
    if (send(document, id::print_to_bitmap, &request) != 1) {
        DEDestroyObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

bool writePng(sDEObject* bitmap, const std::wstring& path)
{
    sDEByteStream* stream = DEGetByteStreamToLocalFile(path.c_str());
    if (!stream)
        return false;
    const bool written = send(bitmap, de::id::write_bitmap_png, stream) == 1;
    DEDestroyByteStreamToLocalFile(stream);
    return written;
}

// The document's objects as document text, as a copy to the clipboard gives them.
bool documentText(sDEObject* document, sDEObject* view, std::string& text)
{
    // A clipboard object made for this call takes the copy, not the application's own clipboard
    // member.
    sDEObject* clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    if (!clipboard)
        return false;
    DECopyToClipboard copy{DE_CLIPBOARD_DOCUMENT, view, 0, clipboard};
    DEClipboardData data{DE_CLIPBOARD_DOCUMENT, nullptr};
    const bool copied = send(document, id::copy_to_clipboard, &copy) == 1
        && send(clipboard, id::get_clipboard_data, &data) == 1 && data.mData;
    // data.mData is a bare pointer, so the text is copied while the clipboard that handed it out
    // still exists.
    if (copied)
        text = data.mData;
    DEDestroyObject(clipboard);
    return copied;
}

} // namespace

void fillExportPage(std::wstring& page, const std::wstring& base, int width, int height)
{
    std::string encodedStem;
    // Percent-encoding leaves only ASCII, so widening the result one char at a time below loses
    // nothing.
    urlencode(encodedStem, base + L"_html");
    std::wstring encodedBase;
    htmlencode(encodedBase, base.c_str());
    // The base name goes last: no marker it holds is replaced.
    de::setStringArg(page, 0, L"./" + std::wstring(encodedStem.begin(), encodedStem.end()));
    de::setStringArg(page, 1, std::to_wstring(width));
    de::setStringArg(page, 2, std::to_wstring(height));
    de::setStringArg(page, 3, encodedBase);
}

int Application::exportDocument(sDEObject* document)
{
    if (!document)
        return -1;
    std::wstring defaultName;
    getDocumentFileName(document, defaultName);
    send(document, id::activate_document);
    // Class 0 leaves the class test to the lines below: a gview3 sets allowHtml for the dialog, a
    // gnetview3 leaves it at 0, and no view or another class ends the export with 0.
    sDEObject* view = activeView(document, 0);
    int allowHtml = 0;
    if (view && DEIsA(view, id::gview3) > 0)
        allowHtml = 1;
    else if (APP_FAILS(view && DEIsA(view, id::gnetview3) > 0, "0"))
        return 0;

    std::wstring path;
    std::wstring filter;
    // The dialog gets only pointers to the streams made here, so these objects must outlive
    // runDialog.
    DEOutStreamToString toPath(path);
    DEOutStreamToString toFilter(filter);
    sDEOutStream pathStream = toPath.stream();
    sDEOutStream filterStream = toFilter.stream();
    DEFileDialogData dialog{3, defaultName.c_str(), &pathStream, &filterStream, allowHtml, 1};
    const int status = runDialog(id::file_dialog, &dialog, "fileDialog != 0");
    if (status <= 0)
        return status;
    if (const std::size_t slash = path.rfind(L'/'); slash != std::wstring::npos)
        setSettingsString(mObject, L"app_settings/recent_directory", path.substr(0, slash));

    if (endsWith(path, L".png")) {
        const bool high = filter == localized(mObject, L"file_dialog_png_high_filter_string");
        const std::wstring key = std::wstring(L"app_settings/") + (high ? L"high_bitmap_quality" : L"low_bitmap_quality");
        // Set beforehand because settingsInt leaves it unchanged when the key is not set.
        int resolution = kHtmlPictureResolution;
        settingsInt(mObject, key.c_str(), resolution);
        return saveasPng(document, path.c_str(), resolution);
    }
    if (endsWith(path, L".html"))
        return saveasHtml(document, path.c_str());
    return 0;
}

int Application::saveasPng(sDEObject* document, const wchar_t* path, int resolution)
{
    sDEObject* view = activeView(document, id::view);
    if (!view || !path || !endsWith(path, L".png"))
        return 0;
    sDEObject* bitmap = renderPicture(document, view, resolution);
    if (!bitmap)
        return 0;
    const bool written = writePng(bitmap, path);
    DEDestroyObject(bitmap);
    return written ? 1 : 0;
}

int Application::saveasHtml(sDEObject* document, const wchar_t* path)
{
    sDEObject* view = activeView(document, id::view);
    if (!view || !path || !endsWith(path, L".html"))
        return 0;
    // Without a folder the companion files would be written as "/.kx3" and "/.png" at the root.
    const std::wstring page = path;
    const std::size_t slash = page.rfind(L'/');
    if (slash == std::wstring::npos)
        return 0;
    const std::wstring folder = page.substr(0, slash);
    // For "/home/a/cube.html" the slash is at 7 and the size is 17, so 17 - 7 - 1 - 5 = 4
    // characters remain: "cube". The ending holds no slash, so the count cannot fall below zero.
    const std::wstring base = page.substr(slash + 1, page.size() - slash - 1 - std::wstring_view(L".html").size());
    const std::wstring stem = base + L"_html";

    std::string text;
    if (!documentText(document, view, text) || !writeFile(folder + L"/" + stem + L".kx3", text))
        return 0;

    sDEObject* bitmap = renderPicture(document, view, kHtmlPictureResolution);
    if (!bitmap)
        return 0;
    // Filled while the bitmap still exists; the page needs the width and height after it is
    // destroyed.
    DEBitmapData size{};
    const bool pictured = writePng(bitmap, folder + L"/" + stem + L".png")
        && send(bitmap, de::id::get_bitmap_data, &size) == 1;
    DEDestroyObject(bitmap);
    if (!pictured)
        return 0;

    std::wstring html;
    if (!de::appendStringValue(mObject, L"export_to_html_template_string", html))
        return 0;
    fillExportPage(html, base, size.width, size.height);
    std::string bytes;
    utf8encode(bytes, html);
    // The page comes last, once the document and the picture it refers to have been written.
    return writeFile(page, bytes) ? 1 : 0;
}

} // namespace app
