/*
 * Checks how a picture name is turned into a picture: from the application's bitmap members first,
 * then from files in the etc folder of its directory. The fixture gives each test a temporary
 * directory with an etc folder and points applicationDir at it. Some tests install a resolver for
 * the application and ask through the static find; others build one on the stack and call data
 * directly, which leaves the installed one out of the matter. What a resolver has served decides
 * later answers, so the order of writes and lookups within a test matters.
 */
#include "interface-qt-fixture.h"

#include "interface-qt/picture-resolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace deqt::test {
namespace {

class ResolverTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("etc")));
        setTo(applicationDir, folder.path());
    }

    // The framework calls this even after a failed ASSERT in the test body, so an installed
    // resolver does not reach the next test. Where none was installed the removal does nothing.
    void TearDown() override
    {
        PictureResolver::removeAppMimeSourceFactory(application);
        LibraryTest::TearDown();
    }

    // The format is given outright because Qt would otherwise take it from the suffix, and names
    // such as "bare" have none. A failed ASSERT leaves this helper but not the test that called
    // it.
    void writePicture(const QString& name, QColor color)
    {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("etc/") + name), "PNG"));
    }

    // Opening for writing truncates, so a second call replaces the text. The file is closed when
    // the function returns, so the bytes are on disk before a resolver reads them.
    void writeText(const QString& name, const QByteArray& text)
    {
        QFile file(folder.filePath(QStringLiteral("etc/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Anything but an image gives an invalid colour, which equals none of the colours expected, so
    // a missing picture fails the comparison instead of passing by chance.
    static QColor colorOf(const QVariant& found)
    {
        return found.typeId() == QMetaType::QImage ? QColor(found.value<QImage>().pixel(0, 0)) : QColor();
    }

    static void setTo(std::wstring& out, const QString& text) { out = text.toStdWString(); }

    // The directory is deleted with the fixture object, after TearDown has run.
    QTemporaryDir folder;
};

TEST_F(ResolverTest, ABitmapMemberComesBeforeThePngFileBeforeTheBareFile)
{
    // The sources of one name differ in colour, so the colour tells which one won: "both" is blue
    // as a bitmap and red as a file, "pair" is green as pair.png and red as the bare file.
    bitmap(2, 2, {0, 0, 255, 255}, L"both");
    writePicture(QStringLiteral("both.png"), Qt::red);
    writePicture(QStringLiteral("pair.png"), Qt::green);
    writePicture(QStringLiteral("pair"), Qt::red);
    writePicture(QStringLiteral("bare"), Qt::yellow);
    // This message to the application's class installs the resolver; find has nothing to ask
    // before it. The unload message further down takes it away again, and then even the bitmap
    // member is no longer found.
    ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);

    EXPECT_EQ(colorOf(PictureResolver::find(QStringLiteral("both"))), QColor(Qt::blue));
    EXPECT_EQ(colorOf(PictureResolver::find(QStringLiteral("pair"))), QColor(Qt::green));
    EXPECT_EQ(colorOf(PictureResolver::find(QStringLiteral("bare"))), QColor(Qt::yellow));
    EXPECT_FALSE(PictureResolver::find(QStringLiteral("missing")).isValid());
    EXPECT_FALSE(resolvePixmap(QStringLiteral("pair")).isNull());

    // Served pictures are kept: a file that changes is not read again.
    writePicture(QStringLiteral("pair.png"), Qt::black);
    EXPECT_EQ(colorOf(PictureResolver::find(QStringLiteral("pair"))), QColor(Qt::green));

    ASSERT_EQ(DEProcessClassMessage(id::application_window, id::unload_application_constants, application), 1);
    EXPECT_FALSE(PictureResolver::find(QStringLiteral("both")).isValid());
}

TEST_F(ResolverTest, NamesThatCouldLeaveTheEtcFolderAreRefused)
{
    writeText(QStringLiteral("secret"), "outside");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("etc/sub")));
    writePicture(QStringLiteral("sub/inner.png"), Qt::red);
    // Names with something real behind them show that the refusal is due to the name: a/b is a
    // bitmap member, sub/inner has its PNG file, and ../etc/secret leads back to the file written
    // above.
    bitmap(2, 2, {0, 0, 255, 255}, L"a/b");
    PictureResolver resolver(application);
    // The plain name must work first, or the refusals below would prove nothing.
    ASSERT_TRUE(resolver.data(QStringLiteral("secret")).isValid());
    for (const char* name : {"../etc/secret", "..", "sub/inner", "a/b", "/etc/passwd", "..secret", ""})
        EXPECT_FALSE(resolver.data(QString::fromLatin1(name)).isValid()) << name;
}

// Bytes that do not decode as a picture come back as a byte array. They are not kept as pictures
// are, so the second lookup sees the new text.
TEST_F(ResolverTest, AFileThatIsNoPictureIsServedAsItIsAndReadAgain)
{
    writeText(QStringLiteral("notes"), "first");
    PictureResolver resolver(application);
    EXPECT_EQ(resolver.data(QStringLiteral("notes")).toByteArray(), QByteArray("first"));
    writeText(QStringLiteral("notes"), "second");
    EXPECT_EQ(resolver.data(QStringLiteral("notes")).toByteArray(), QByteArray("second"));
}

TEST_F(ResolverTest, SetDataReplacesWhatWasServed)
{
    writePicture(QStringLiteral("logo.png"), Qt::red);
    PictureResolver resolver(application);
    // This lookup makes the resolver keep the red picture, so the green one below must displace a
    // kept entry and not just come before the file.
    EXPECT_EQ(colorOf(resolver.data(QStringLiteral("logo"))), QColor(Qt::red));
    QImage replacement(1, 1, QImage::Format_ARGB32);
    replacement.fill(Qt::green);
    resolver.setData(QStringLiteral("logo"), replacement);
    EXPECT_EQ(colorOf(resolver.data(QStringLiteral("logo"))), QColor(Qt::green));
}

TEST_F(ResolverTest, WithoutADirectoryOnlyBitmapsAreServedAndReinstallingReplaces)
{
    writePicture(QStringLiteral("file.png"), Qt::red);
    bitmap(2, 2, {0, 255, 0, 255}, L"member");
    PictureResolver::installAppMimeSourceFactory(application);
    EXPECT_TRUE(PictureResolver::find(QStringLiteral("file")).isValid());
    // The new resolver must not take over what the old one served: "file" was found a moment ago
    // and its file still exists, yet without a directory it is gone.
    applicationDir.clear();
    PictureResolver::installAppMimeSourceFactory(application);
    EXPECT_FALSE(PictureResolver::find(QStringLiteral("file")).isValid());
    EXPECT_EQ(colorOf(PictureResolver::find(QStringLiteral("member"))), QColor(Qt::green));
    PictureResolver::removeAppMimeSourceFactory(application);
    EXPECT_FALSE(PictureResolver::find(QStringLiteral("member")).isValid());
    // Removing what is not installed changes nothing.
    PictureResolver::removeAppMimeSourceFactory(application);
}

} // namespace
} // namespace deqt::test
