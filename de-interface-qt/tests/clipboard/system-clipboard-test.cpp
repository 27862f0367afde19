/*
 * Drives a clipboard object with engine messages and checks what Qt's clipboard then offers, and
 * does the same for objects made from dropped data and for drags. The tests send clear, set and
 * flush in that order and look at the formats after the flush, since that is when the gathered
 * data replaces the old content. The fixture's owner object counts the clear messages it receives,
 * which shows whether a change was taken for a foreign one. Formats are compared in order and byte
 * for byte, closing zeros included.
 */
#include "interface-qt-fixture.h"

#include "clipboard/mime-sources.h"
#include "clipboard/system-clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace deqt::test {
namespace {

// A clipboard object of the application that owns a system_clipboard member, as the application's
// data makes it; the owner records the clear_clipboard it is sent.
class SystemClipboardTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<kOwnerClass>(de::id::object));
        answer(kOwnerClass, id::clear_clipboard, [this](sDEObject*, void*) {
            ++clears;
            return 1;
        });
        owner = DECreateObject(kOwnerClass, application, nullptr);
        clipboard = DECreateObject(id::system_clipboard, owner, nullptr);
        ASSERT_NE(clipboard, nullptr);
        // The system clipboard outlives a single test, so content left by an earlier one is
        // dropped here. Pending events run before the counter is reset, so that a notice caused by
        // this clear is not counted in the test.
        QApplication::clipboard()->clear();
        QApplication::processEvents();
        clears = 0;
    }

    int set(int kind, const char* text)
    {
        DEClipboardData data{DEClipboardDataType(kind), const_cast<char*>(text)};
        return DEProcessMessage(clipboard, id::set_clipboard_data, &data);
    }

    int send(int message) { return DEProcessMessage(clipboard, message, nullptr); }

    // The record starts with a null pointer, so "(null)" in the result means that the clipboard
    // object wrote no data, which an empty string would not show.
    static std::pair<int, std::string> get(sDEObject* from, int kind)
    {
        DEClipboardData data{DEClipboardDataType(kind), nullptr};
        const int answer = DEProcessMessage(from, id::get_clipboard_data, &data);
        return {answer, data.mData ? std::string(data.mData) : std::string("(null)")};
    }

    static int has(sDEObject* from, int kind)
    {
        DEClipboardData data{DEClipboardDataType(kind), nullptr};
        return DEProcessMessage(from, id::has_clipboard_data, &data);
    }

    // An empty clipboard may have no data at all.
    static QStringList offered()
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data ? data->formats() : QStringList();
    }

    // Needs a clipboard that holds data, because the result of mimeData() is used without a check;
    // the tests compare offered() first.
    static QByteArray bytesOf(const char* format) { return QApplication::clipboard()->mimeData()->data(format); }

    // A compile-time constant because registerScripted takes the class as a template argument.
    // Another scripted class needs a different number, as the drag test's 9121 has.
    static constexpr int kOwnerClass = 9120;

    sDEObject* owner = nullptr;
    sDEObject* clipboard = nullptr;
    int clears = 0;
};

TEST_F(SystemClipboardTest, ANewClipboardIsDefinedAndMarked)
{
    // Comparing with the whole mask requires both bits, 0x200 and 0x001; a test for non-zero would
    // pass with one of them.
    EXPECT_EQ(DEGetObjectStateBits(clipboard, 0x201), 0x201);
}

TEST_F(SystemClipboardTest, FormatsComeInTheOrderOfTheSetsWithTheirBytes)
{
    EXPECT_EQ(send(id::clear_clipboard), 1);
    // The literal is split after \xA0 because the following b is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(set(DE_CLIPBOARD_TEXT, "<b>a\xC2\xA0" "b\xE2\x97\x8F</b>"), 1);
    EXPECT_EQ(set(DE_CLIPBOARD_DOCUMENT, "<doc/>"), 1);
    EXPECT_EQ(send(id::flush_clipboard), 1);

    // One text yields two formats, plain before rich, and the document set after it comes last.
    EXPECT_EQ(offered(), QStringList({"text/plain", kRichTextFormat, "application/tivra3d"}));
    // The tags are gone, the no-break space is an ordinary space and the bullet U+25CF is a
    // hyphen.
    EXPECT_EQ(bytesOf("text/plain"), QByteArray("a b-"));
    EXPECT_EQ(bytesOf(kRichTextFormat),
              QByteArray("<!--StartFragment--><b>a\xC2\xA0" "b\xE2\x97\x8F</b><!--EndFragment-->") + QByteArray(1, '\0'));
    // Length 7 is the six characters of the text plus its terminating zero, which belongs to the
    // offered bytes. The rich text above ends in a zero too, while the plain text does not.
    EXPECT_EQ(bytesOf("application/tivra3d"), QByteArray("<doc/>", 7));
}

TEST_F(SystemClipboardTest, FragmentMarkersAreAddedOnlyWhereMissing)
{
    // Each marker is looked for on its own, so a text with just one of them gets the other. Where
    // both exist, the text outside them stays where it is, as "a" and "b" show.
    const struct {
        const char* html;
        const char* rich;
    } cases[] = {
        {"x", "<!--StartFragment-->x<!--EndFragment-->"},
        {"<!--StartFragment-->x", "<!--StartFragment-->x<!--EndFragment-->"},
        {"x<!--EndFragment-->", "<!--StartFragment-->x<!--EndFragment-->"},
        {"a<!--StartFragment-->x<!--EndFragment-->b", "a<!--StartFragment-->x<!--EndFragment-->b"},
        {"", "<!--StartFragment--><!--EndFragment-->"},
    };
    for (const auto& c : cases) {
        // The caller owns the source that createTextMimeSource returns. The cast below relies on
        // it being a RichTextDrag.
        std::unique_ptr<QMimeData> source(createTextMimeSource(c.html));
        EXPECT_EQ(static_cast<RichTextDrag*>(source.get())->richText(), QString::fromUtf8(c.rich)) << c.html;
        QString decoded;
        EXPECT_TRUE(RichTextDrag::decode(source.get(), decoded, kRichTextFormat));
        EXPECT_EQ(decoded, QString::fromUtf8(c.rich));
    }
}

TEST_F(SystemClipboardTest, PlainTextTurnsSeparatorsSpacesAndBulletsIntoTheirPlainForms)
{
    RichTextDrag drag;
    // U+2028 becomes a line break, U+00A0 a space, and both U+25CF and U+25B6 a hyphen.
    drag.setPlainText(QString::fromUtf16(u"a\u2028b\u00A0c\u25CFd\u25B6e"));
    EXPECT_EQ(drag.text(), QStringLiteral("a\nb c-d-e"));
}

TEST_F(SystemClipboardTest, AnImageIsOfferedAsItsExactPngBytesAndBadBase64AsNothing)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    send(id::clear_clipboard);
    // The engine passes bitmaps as Base64 text. The clipboard must then hold the very bytes that
    // were encoded, so an image decoded and saved again would not do unless it gave the same file.
    EXPECT_EQ(set(DE_CLIPBOARD_BITMAP, png.toBase64().constData()), 1);
    send(id::flush_clipboard);
    EXPECT_EQ(offered(), QStringList({"image/png"}));
    EXPECT_EQ(bytesOf("image/png"), png);
    EXPECT_EQ(has(clipboard, DE_CLIPBOARD_BITMAP), 1);
    // A bitmap is reported as present but cannot be fetched through the object: has answers 1
    // while get answers 0.
    EXPECT_EQ(get(clipboard, DE_CLIPBOARD_BITMAP).first, 0);

    for (const char* bad : {"not*base64", ""}) {
        send(id::clear_clipboard);
        // The set answers 1 even here, so its answer does not tell whether anything was stored;
        // that shows after the flush.
        EXPECT_EQ(set(DE_CLIPBOARD_BITMAP, bad), 1) << bad;
        send(id::flush_clipboard);
        EXPECT_TRUE(offered().isEmpty()) << bad;
    }
}

TEST_F(SystemClipboardTest, KindsWithoutFormatAndNullDataStoreNothing)
{
    // A document is put on the clipboard first, so that the empty flush at the end has something
    // to remove. Without it the last checks would pass even if that flush did nothing.
    send(id::clear_clipboard);
    EXPECT_EQ(set(DE_CLIPBOARD_DOCUMENT, "<keep/>"), 1);
    send(id::flush_clipboard);

    send(id::clear_clipboard);
    // Two outcomes are kept apart: a null text or a null record is an error and answers -1, while
    // a kind that has no format is accepted with 1 and dropped.
    EXPECT_EQ(set(DE_CLIPBOARD_TEXT, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/system-clipboard", L"clipboardData->mData!=0"));
    for (int kind : {int(DE_CLIPBOARD_FILES), int(DE_CLIPBOARD_CONSTRUCTION), 7})
        EXPECT_EQ(set(kind, "x"), 1) << kind;
    EXPECT_EQ(DEProcessMessage(clipboard, id::set_clipboard_data, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(clipboard, id::get_clipboard_data, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(clipboard, id::has_clipboard_data, nullptr), -1);
    // Nothing was set since the clear: the flush empties the clipboard.
    send(id::flush_clipboard);
    EXPECT_TRUE(offered().isEmpty());
    EXPECT_EQ(get(clipboard, DE_CLIPBOARD_DOCUMENT), std::make_pair(0, std::string("(null)")));
}

TEST_F(SystemClipboardTest, TextIsFoundButNeverReadBack)
{
    send(id::clear_clipboard);
    set(DE_CLIPBOARD_TEXT, "<i>t</i>");
    send(id::flush_clipboard);
    // As with bitmaps, has and get differ for text: its presence is known, but get answers 0.
    EXPECT_EQ(has(clipboard, DE_CLIPBOARD_TEXT), 1);
    EXPECT_EQ(get(clipboard, DE_CLIPBOARD_TEXT).first, 0);
    for (int kind : {int(DE_CLIPBOARD_FILES), int(DE_CLIPBOARD_LAYOUT), int(DE_CLIPBOARD_CONSTRUCTION), int(DE_CLIPBOARD_DOCUMENT), 7})
        EXPECT_EQ(has(clipboard, kind), 0) << kind;
}

TEST_F(SystemClipboardTest, OnlyAnotherProgramsChangeTellsTheOwnerToForget)
{
    send(id::clear_clipboard);
    set(DE_CLIPBOARD_OBJECT_ID, "3");
    send(id::flush_clipboard);
    QApplication::processEvents();
    // The object's own flush also changes the system clipboard, yet the owner must not be told to
    // forget what it has just put there.
    EXPECT_EQ(clears, 0);

    // setMimeData takes ownership of the object, so the test does not delete it. Setting it
    // directly on Qt's clipboard, past the engine object, plays the part of another program.
    auto* other = new QMimeData;
    // Nine bytes: four of text, a zero and four more. Read back as a C string, the document ends
    // at the zero, giving "<d/>".
    other->setData("application/tivra3d", QByteArray("<d/>\0junk", 9));
    QApplication::clipboard()->setMimeData(other);
    QApplication::processEvents();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(get(clipboard, DE_CLIPBOARD_DOCUMENT), std::make_pair(1, std::string("<d/>")));
    EXPECT_EQ(has(clipboard, DE_CLIPBOARD_DOCUMENT), 1);
    EXPECT_EQ(has(clipboard, DE_CLIPBOARD_OBJECT_ID), 0);
}

TEST_F(SystemClipboardTest, ADropPeerReadsTheDroppedDataAndNeverWrites)
{
    QMimeData dropped;
    // Of four addresses two survive. The http one is no local file, and the name with a semicolon
    // would be split in two, because the semicolon separates the names in the answer; that name is
    // written to the console instead.
    dropped.setUrls({QUrl::fromLocalFile("/tmp/a b.kx3"), QUrl("http://example.org/x.kx3"),
                     QUrl::fromLocalFile("/tmp/semi;colon.kx3"), QUrl::fromLocalFile("/tmp/c.kx3")});
    dropped.setData("tivra3d/layout", QByteArray("L1\0L2", 5));
    sDEObject* drop = createDEClipboardObject(&dropped);
    ASSERT_NE(drop, nullptr);
    // Without an owner nothing else destroys the drop object, so the test does it itself.
    EXPECT_EQ(DEGetOwner(drop), nullptr);

    EXPECT_EQ(has(drop, DE_CLIPBOARD_FILES), 1);
    EXPECT_EQ(get(drop, DE_CLIPBOARD_FILES), std::make_pair(1, std::string("/tmp/a b.kx3;/tmp/c.kx3")));
    EXPECT_TRUE(console.wrote(L"/tmp/semi;colon.kx3"));
    EXPECT_EQ(get(drop, DE_CLIPBOARD_LAYOUT), std::make_pair(1, std::string("L1")));
    EXPECT_EQ(has(drop, DE_CLIPBOARD_DOCUMENT), 0);

    // A drop peer never touches the system clipboard.
    QApplication::clipboard()->setText("kept");
    DEClipboardData data{DE_CLIPBOARD_DOCUMENT, const_cast<char*>("<x/>")};
    // The three writing messages still answer 1, so a caller cannot tell from the answer that
    // nothing was written; the console report and the untouched text show it.
    EXPECT_EQ(DEProcessMessage(drop, id::set_clipboard_data, &data), 1);
    EXPECT_EQ(DEProcessMessage(drop, id::flush_clipboard, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(drop, id::clear_clipboard, nullptr), 1);
    EXPECT_TRUE(console.reported(L"src/system-clipboard", L"mLocal==0"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    DEDestroyObject(drop);

    EXPECT_EQ(createDEClipboardObject(nullptr), nullptr);
    QMimeData noFiles;
    noFiles.setUrls({QUrl("http://example.org/only.kx3")});
    drop = createDEClipboardObject(&noFiles);
    // An object is created even if no address is a local file; asking it for files then answers 0.
    EXPECT_EQ(get(drop, DE_CLIPBOARD_FILES).first, 0);
    DEDestroyObject(drop);
}

TEST_F(SystemClipboardTest, ADragOffersTheFormatsOfWhatTheEngineObjectHolds)
{
    constexpr int kHolderClass = 9121;
    ASSERT_TRUE(registerScripted<kHolderClass>(de::id::object));
    std::map<int, const char*> held{{DE_CLIPBOARD_OBJECT_ID, "17"}};
    // The map is captured by reference, so assigning to held below changes what the holder answers
    // to the next drag. A kind that is not in the map answers 0 and adds no format.
    answer(kHolderClass, id::get_clipboard_data, [&held](sDEObject*, void* data) {
        auto* record = static_cast<DEClipboardData*>(data);
        auto found = held.find(record->type);
        if (found == held.end())
            return 0;
        record->mData = const_cast<char*>(found->second);
        return 1;
    });
    sDEObject* holder = DECreateObject(kHolderClass, application, nullptr);
    QWidget source;
    QDrag* drag = createQDragObject(&source, holder);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList({"tivra3d/interobj"}));
    // Two digits and the terminating zero make three bytes, as on the clipboard.
    EXPECT_EQ(drag->mimeData()->data("tivra3d/interobj"), QByteArray("17", 3));
    delete drag;

    // Files and constructions have no format; text and layouts do, in the kinds' order.
    held = {{DE_CLIPBOARD_FILES, "/tmp/a"}, {DE_CLIPBOARD_CONSTRUCTION, "c"}};
    // With no format to offer there is no drag at all, so callers have to expect null.
    EXPECT_EQ(createQDragObject(&source, holder), nullptr);
    held = {{DE_CLIPBOARD_LAYOUT, "l"}, {DE_CLIPBOARD_TEXT, "t"}};
    drag = createQDragObject(&source, holder);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList({"text/plain", kRichTextFormat, "tivra3d/layout"}));
    delete drag;
}

TEST_F(SystemClipboardTest, HtmlSourcesOfferOnlyTheRichFormatInUtf8)
{
    HTMLMimeSource source;
    // U+00E9 takes two bytes in UTF-8 and U+4E2D three. Unlike the text source, this one adds
    // neither fragment markers nor a closing zero.
    source.setHtmlText(QString::fromUtf16(u"<p>\u00E9\u4E2D</p>"));
    EXPECT_EQ(source.formats(), QStringList({kRichTextFormat}));
    EXPECT_EQ(source.data(kRichTextFormat), QByteArray("<p>\xC3\xA9\xE4\xB8\xAD</p>"));
    EXPECT_TRUE(source.data("text/plain").isEmpty());
}

} // namespace
} // namespace deqt::test
