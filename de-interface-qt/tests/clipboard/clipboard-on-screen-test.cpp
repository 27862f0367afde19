// The system clipboard and drag and drop between programs on a real X server: xclip stands for
// another application's copy and paste, a small peer program for another application's drags.
#include "document/document-fixture.h"

#include "clipboard/clipboard-fixture.h"

#include "clipboard/system-clipboard.h"
#include "interface-qt/dropped-files-event.h"

#include "x-input.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace deqt::test {
namespace {

// Clipboard contents and drags pass between this process and helper programs on the same X server,
// and the tests compare what either side received. The fixture puts a system clipboard under an
// owner that counts clear messages, and it keeps each started peer so that teardown can end it.
// Helpers are awaited with a running event loop, because they may need an answer from this process
// first. This constant bounds those waits, in milliseconds.
constexpr int kWaitMs = 10000;

// Runs a program to its end while this one answers the X server, which the program may be
// waiting on; its output, or what it printed when waitFor appeared.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    // Failures come back as text in brackets, so a comparison in the caller fails and prints the
    // reason.
    if (!process.waitForStarted(kWaitMs))
        return "(not started)";
    // Null and empty differ here: the default argument is null and leaves the input channel open,
    // while an empty but non-null array closes it and gives the program its end of file.
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kWaitMs))
        return "(still running)";
    return process.readAllStandardOutput();
}

QByteArray paste(const char* target)
{
    return run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
}

class ClipboardScreenTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(under.make(application));
        clipboard = under.clipboard;
    }

    void TearDown() override
    {
        // The peers are ended here and not in the tests, so a test that stops at a failed
        // assertion leaves none running. Each is waited for before its QProcess is deleted.
        for (QProcess* peer : peers) {
            peer->kill();
            peer->waitForFinished();
            delete peer;
        }
        DocumentTest::TearDown();
    }

    int set(int kind, const char* text) const { return under.set(kind, text); }

    // The peer program, shown at the point, once it has said it is ready.
    QProcess* startPeer(QPoint at, QStringList arguments)
    {
        auto* peer = new QProcess;
        peers.push_back(peer);
        // The y goes in first and the x then moves in front of it, so a peer at (740, 100) gets
        // "740 100 source" and then its files.
        arguments.prepend(QString::number(at.y()));
        arguments.prepend(QString::number(at.x()));
        peer->start(QStringLiteral(DQ_DRAG_PEER), arguments);
        // A peer that exits early also ends the wait, and the missing ready line then fails the
        // next check without using up the full time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer->canReadLine() || peer->state() == QProcess::NotRunning; }, kWaitMs));
        EXPECT_EQ(peer->readLine(), QByteArray("ready\n"));
        return peer;
    }

    // Drags from one screen point to another with the pointer as a hand would, in small steps.
    static void drag(QPoint from, QPoint to)
    {
        xinput::moveTo(from);
        xinput::press();
        // The steps are tenths of the way: from (0, 0) to (50, 20), the third lands on (15, 6).
        for (int step = 1; step <= 10; ++step)
            xinput::moveTo(from + (to - from) * step / 10);
        QTest::qWait(200);
        // One more pixel gives the target a fresh motion event after the pause, so it can settle
        // its answer before the button is released.
        xinput::moveTo(to + QPoint(1, 1));
        QTest::qWait(200);
        xinput::release();
    }

    ClipboardUnderTest under;
    sDEObject* clipboard = nullptr;
    std::vector<QProcess*> peers;
};

TEST_F(ClipboardScreenTest, AnotherProgramPastesOurFormatsAndOnlyItsOwnCopyClearsTheCache)
{
    DEProcessMessage(clipboard, id::clear_clipboard, nullptr);
    set(DE_CLIPBOARD_TEXT, "<b>a\xC2\xA0" "b\xE2\x97\x8F</b>");
    set(DE_CLIPBOARD_DOCUMENT, "<doc/>");
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);

    const QList<QByteArray> targets = paste("TARGETS").split('\n');
    const qsizetype plain = targets.indexOf("text/plain");
    const qsizetype rich = targets.indexOf("application/x-qrichtext");
    const qsizetype document = targets.indexOf("application/tivra3d");
    // A missing format has index -1. As the first index must be at least 0 and the others must
    // rise, this proves both presence and order.
    EXPECT_TRUE(plain >= 0 && plain < rich && rich < document) << paste("TARGETS").toStdString();
    // The plain text loses its tags, the no-break space becomes an ordinary one and the bullet a
    // hyphen.
    EXPECT_EQ(paste("text/plain"), QByteArray("a b-"));
    EXPECT_EQ(paste("application/x-qrichtext"),
              QByteArray("<!--StartFragment--><b>a\xC2\xA0" "b\xE2\x97\x8F</b><!--EndFragment-->") + QByteArray(1, '\0'));
    // The length of 7 takes in the six characters and the closing zero byte, which is part of what
    // is pasted.
    EXPECT_EQ(paste("application/tivra3d"), QByteArray("<doc/>", 7));
    // A change notice may arrive late, so the count is read after a pause. Our own copy must not
    // make the owner clear anything.
    QTest::qWait(300);
    EXPECT_EQ(under.clears, 0);

    // A flush with nothing set empties the clipboard, and is ours too.
    DEProcessMessage(clipboard, id::clear_clipboard, nullptr);
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
    QTest::qWait(300);
    EXPECT_EQ(under.clears, 0);
    EXPECT_FALSE(paste("TARGETS").contains("application/tivra3d"));

    // Another program's copy: xclip keeps the selection until someone else takes it.
    QProcess copy;
    copy.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "application/tivra3d", "-i"});
    ASSERT_TRUE(copy.waitForStarted(kWaitMs));
    // The length is given because of the zero in the middle: 4 characters, the zero and 4 more
    // make 9 bytes. The document read back below must end before the junk.
    copy.write(QByteArray("<d/>\0junk", 9));
    // xclip reads its input to the end before it takes the selection, so nothing would change
    // hands while the channel stayed open.
    copy.closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([this] { return under.clears > 0; }, kWaitMs));
    // The first wait ends at one clear, and this pause gives a second one time to show up.
    QTest::qWait(300);
    EXPECT_EQ(under.clears, 1);
    DEClipboardData read{DE_CLIPBOARD_DOCUMENT, nullptr};
    EXPECT_EQ(DEProcessMessage(clipboard, id::get_clipboard_data, &read), 1);
    EXPECT_STREQ(read.mData, "<d/>");
    copy.waitForFinished(kWaitMs);
}

TEST_F(ClipboardScreenTest, AnImageIsPastedAsItsExactPngBytes)
{
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    DEProcessMessage(clipboard, id::clear_clipboard, nullptr);
    set(DE_CLIPBOARD_BITMAP, png.toBase64().constData());
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
    // The picture is handed over as base64 text but must reach the other program as the raw bytes.
    EXPECT_EQ(paste("image/png"), png);
}

TEST_F(ClipboardScreenTest, FilesDroppedOnTheAreaGoToTheHostAsOneCommandWithoutNamesHoldingSemicolons)
{
    QTemporaryDir folder;
    // The semicolon separates the names in the command, so the third file cannot be passed on. The
    // blank in the first name is harmless.
    const QStringList files{folder.filePath("a b.kx3"), folder.filePath("c.kx3"), folder.filePath("d;e.kx3")};
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The application takes documents dropped as files; the document does not.
    std::vector<int> ownerKinds;
    answer(id::application, id::process_input_event, [&ownerKinds](sDEObject*, void* data) {
        auto* event = static_cast<DEInputEvent*>(data);
        ownerKinds.push_back(event->kind);
        event->dragData = nullptr;
        return 1;
    });
    std::vector<QString> commands;
    struct Catcher : QObject {
        std::vector<QString>* commands;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter on the application object sees the events of other objects too, hence the
            // check of the receiver. It returns false so that the event still goes on to its
            // normal handling.
            if (watched == qApp && event->type() == QEvent::Type(DroppedFilesEvent::kType))
                commands->push_back(static_cast<DroppedFilesEvent*>(event)->command());
            return false;
        }
    } catcher;
    catcher.commands = &commands;
    qApp->installEventFilter(&catcher);

    showActive();
    QProcess* peer = startPeer(window->geometry().topRight() + QPoint(40, 0), QStringList{"source"} + files);
    // The peer's corner is 40 to the right of the window's, so this point lies (60, 60) inside the
    // peer.
    const QPoint source = window->geometry().topRight() + QPoint(100, 60);
    drag(source, area->mapToGlobal(viewPoint(60, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !commands.empty(); }, kWaitMs));
    // The wait above ends at the first command. This pause would let a second one arrive, and the
    // count below must still be one.
    QTest::qWait(300);
    qApp->removeEventFilter(&catcher);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "pipo;" + files[0] + ";" + files[1]);
    EXPECT_TRUE(console.wrote(files[2].toStdWString()));
    // Files are only looked at while they are over the area: the document sees no drop.
    for (const ReceivedEvent& e : events)
        EXPECT_NE(e.kind, 11);
    // all_of is true for an empty list, so the next check would prove nothing without this one.
    EXPECT_FALSE(ownerKinds.empty());
    EXPECT_TRUE(std::all_of(ownerKinds.begin(), ownerKinds.end(), [](int kind) { return kind == 10; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer->canReadLine(); }, kWaitMs));
    EXPECT_EQ(peer->readLine(), QByteArray("drag 1\n"));
}

TEST_F(ClipboardScreenTest, ADragOutOfTheAreaCarriesWhatTheDocumentGaveToAnotherProgram)
{
    constexpr int kHolderClass = 9131;
    ASSERT_TRUE(registerScripted<kHolderClass>(de::id::object));
    answer(kHolderClass, id::get_clipboard_data, [](sDEObject*, void* data) {
        auto* record = static_cast<DEClipboardData*>(data);
        // The holder offers one kind of data and answers 0 for the others, so the drag can carry a
        // single format.
        if (record->type != DE_CLIPBOARD_OBJECT_ID)
            return 0;
        record->mData = const_cast<char*>("17");
        return 1;
    });
    std::vector<sDEObject*> holders;
    answer(id::document, id::process_input_event, [&](sDEObject*, void* data) {
        auto* event = static_cast<DEInputEvent*>(data);
        // Only the first event of kind 4 gets a data object. Later moves leave the record alone,
        // so exactly one holder exists to be checked at the end.
        if (event->kind == 4 && holders.empty()) {
            event->dragData = DECreateObject(kHolderClass, application, nullptr);
            holders.push_back(event->dragData);
        }
        return 1;
    });
    showActive();
    QProcess* peer = startPeer(window->geometry().topRight() + QPoint(40, 0), {"target"});
    const QPoint target = window->geometry().topRight() + QPoint(100, 60);
    const QPoint from = area->mapToGlobal(viewPoint(60, 60));
    xinput::moveTo(from);
    xinput::press();
    // The drag runs its own loop from inside the move that starts it: the hand moves on from
    // there.
    bool released = false;
    // The timer has to be armed before the move below, which may not return until the drop. Its
    // steps begin 40 pixels to the right, where that move leaves the pointer, so the path does not
    // jump back.
    QTimer::singleShot(300, [&] {
        for (int step = 1; step <= 10; ++step)
            xinput::moveTo(from + QPoint(40, 0) + (target - from - QPoint(40, 0)) * step / 10);
        QTest::qWait(200);
        xinput::moveTo(target + QPoint(1, 1));
        QTest::qWait(200);
        xinput::release();
        released = true;
    });
    xinput::moveTo(from + QPoint(40, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->canReadLine(); }, kWaitMs));
    QByteArray printed;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The output can arrive in pieces, so it is collected until the last word is there and
        // then compared as a whole.
        printed += peer->readAll();
        return printed.contains("dropped");
    }, kWaitMs));
    // The digits are the bytes in hexadecimal: 31 and 37 are the characters of "17", and 00 is the
    // zero that ends it.
    EXPECT_EQ(printed, QByteArray("format tivra3d/interobj 313700\ndropped\n"));
    // The data object went with the drag.
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(receivedBy(holders[0], de::id::destroy_rep).size(), 1u);
}

TEST_F(ClipboardScreenTest, FilesDroppedOnTheApplicationWindowReachTheApplicationAsADrop)
{
    sDEObject* applicationWindow = DECreateObject(id::application_window, application, application);
    ASSERT_NE(applicationWindow, nullptr);
    QWidget* strip = nullptr;
    // The created object gives no access to its widget here, so the widget is looked up by class
    // name among the top-level ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("deqt::ApplicationWindow"))
            strip = w;
    ASSERT_NE(strip, nullptr);
    DEProcessMessage(applicationWindow, de::id::set_owner, application);
    strip->setGeometry(300, 300, 300, 200);
    strip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip));

    std::vector<std::pair<int, std::string>> seen;
    answer(id::application, id::process_input_event, [&seen](sDEObject*, void* data) {
        auto* event = static_cast<DEInputEvent*>(data);
        DEClipboardData files{DE_CLIPBOARD_FILES, nullptr};
        DEProcessMessage(event->dragData, id::get_clipboard_data, &files);
        // The answer is copied while the event is being handled, and a null pointer becomes an
        // empty string because std::string cannot be built from null.
        seen.emplace_back(event->kind, files.mData ? files.mData : "");
        event->dragData = nullptr;
        return 1;
    });
    QTemporaryDir folder;
    const QString file = folder.filePath("saved.kx3");
    QProcess* peer = startPeer(QPoint(40, 40), {"source", file});
    drag(QPoint(100, 100), strip->geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->canReadLine(); }, kWaitMs));
    EXPECT_EQ(peer->readLine(), QByteArray("drag 1\n"));
    ASSERT_FALSE(seen.empty());
    // Events during the drag may come before the drop, so the last one is compared. Here the
    // application does get kind 11, unlike the files dropped on the document area.
    EXPECT_EQ(seen.back(), std::make_pair(11, file.toStdString()));
    DEDestroyObject(applicationWindow);
}

} // namespace
} // namespace deqt::test
