/*
 * Checks the file dialog's choice of starting path and its refusal of incomplete input, with
 * nobody answering a dialog on screen. The fixture answers the application's settings request from
 * a member string, so a test sets the recent folder by assigning to it. One test calls the dialog
 * class directly; the other goes through engine objects and reads the reported conditions from the
 * console.
 */
#include "interface-qt-fixture.h"

#include "dialogs/file-dialog.h"

#include <QDir>
#include <QTemporaryDir>

namespace deqt::test {
namespace {

class FileDialogStartTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        answer(id::application, id::get_settings_string_value, [this](sDEObject*, void* data) {
            auto* value = static_cast<DESettingsStringData*>(data);
            // An empty string stands for no recent folder: the request is then answered 0 and the
            // value left alone.
            if (recent.empty() || std::wstring(value->key) != L"app_settings/recent_directory")
                return 0;
            // Points into the member, so the text holds only until recent is next assigned.
            value->value = recent.c_str();
            return 1;
        });
    }

    QTemporaryDir folder;
    std::wstring recent;
};

TEST_F(FileDialogStartTest, TheDialogStartsInTheNamesFolderElseTheRecentOneElseHome)
{
    const QString here = folder.path();
    const QString home = QDir::homePath();
    struct Case {
        QString proposed;
        QString recent;
        QString start;
    };
    // A folder counts only if it exists: "doc.kx3" with the recent folder here + "/gone" starts at
    // home + "/doc.kx3".
    const Case cases[] = {
        {here + "/doc.kx3", {}, here + "/doc.kx3"},
        {"doc.kx3", here, here + "/doc.kx3"},
        {"doc.kx3", {}, home + "/doc.kx3"},
        {"doc.kx3", here + "/gone", home + "/doc.kx3"},
        {here + "/gone/doc.kx3", {}, home + "/doc.kx3"},
        {{}, {}, home + "/"},
    };
    FileDialog dialog(application, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        recent = c.recent.toStdWString();
        const std::wstring proposed = c.proposed.toStdWString();
        // A null QString goes in as a null pointer, which is the case of no proposed name.
        EXPECT_EQ(dialog.startingPath(c.proposed.isNull() ? nullptr : proposed.c_str()), c.start);
    }
}

TEST_F(FileDialogStartTest, RecordsThatAreMissingAreRefused)
{
    EXPECT_EQ(DECreateObject(id::file_dialog, application, nullptr), nullptr);
    EXPECT_TRUE(console.reported(L"src/file-dialog", L"parentWindow != 0"));
    ASSERT_TRUE(registerScripted<kTestWindowClass>(de::id::object));
    answer(kTestWindowClass, id::get_child_window_creation_data, [](sDEObject*, void*) { return 0; });
    sDEObject* window = DECreateObject(kTestWindowClass, application, nullptr);
    sDEObject* dialog = DECreateObject(id::file_dialog, application, window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DEProcessMessage(dialog, id::run_modal_dialog, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/file-dialog", L"fdd!=0"));
    // The record itself is present here, so the refusal comes from its missing name stream.
    DEFileDialogData noStream{1, nullptr, nullptr, nullptr, 0, 0};
    EXPECT_EQ(DEProcessMessage(dialog, id::run_modal_dialog, &noStream), -1);
    EXPECT_TRUE(console.reported(L"src/file-dialog", L"fdd->outputName!=0"));
}

} // namespace
} // namespace deqt::test
