// The template selection dialog on a virtual display: the templates of a folder the settings
// name, their previews, and the path handed back.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include "dialogs/template-selection-dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <map>

namespace deqt::test {
namespace {

// Drives the template selection dialog through the library's object messages, over a temporary
// folder that the settings strings name. SetUp fills the folder and answers preview requests,
// counting them per file name. Each test then runs the dialog through choose, whose callback plays
// the user while the dialog is modal. The outcome is read from the message's answer, the caller's
// path buffer and globalDefaultTemplate. That last one is a global that outlives a dialog, so it
// is cleared before and after each test to keep one test's choice out of the next.
class TemplateSelectionTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        globalDefaultTemplate.clear();
        ASSERT_TRUE(folder.isValid());
        // By character code "Cube" would sort before "axes", so the expected order axes, b, Cube
        // comes only from a sort that ignores case. notes.txt must stay out of the list for its
        // extension.
        for (const char* file : {"Cube.kx3", "axes.kx3", "notes.txt"}) {
            QFile made(folder.filePath(QString::fromUtf8(file)));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        // A directory with the template extension is listed just as a file is.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("b.kx3")));
        // The text is looked up under the template's name plus "_template_string". Only Cube has
        // one, so axes and b are listed under their plain names.
        setString(L"Cube_template_string", L"A cube");
        folderPath = folder.path().toStdWString();
        strings[L"app_settings/template_directory"] = folderPath;
        strings[L"app_settings/default_template"] = L"nothing";

        // axes has a preview; the others' fail.
        answer(id::application, id::load_document_preview, [this](sDEObject*, void* data) {
            auto* request = static_cast<DELoadDocumentPreview*>(data);
            const std::wstring path = request->path;
            // The count is kept under what follows the last slash, so the tests need not know the
            // temporary folder's path.
            ++previewsAsked[path.substr(path.rfind(L'/') + 1)];
            if (path.ends_with(L"/axes.kx3")) {
                request->preview = bitmap(20, 10, {0, 0, 255, 255});
                return 1;
            }
            return 0;
        });
        // The interface module names the class, and its place in the settings after it.
        ASSERT_GT(DESetStringIndex(L"template_selection_dialog", id::template_selection_dialog), 0);
        window = creationWindow([this] { return &parent; });
        parent.resize(300, 200);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        globalDefaultTemplate.clear();
        // An error reported to the console at any point of the test fails it here, even when its
        // own checks passed.
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // Runs a dialog object as the application does; answers the message's answer.
    int choose(DETemplateSelectionData& data, const std::function<void(TemplateSelectionDialog*)>& answer,
               bool* shown = nullptr)
    {
        // Each run gets a new dialog object, so a choice can reach the next run only through the
        // settings or globalDefaultTemplate.
        sDEObject* dialog = DECreateObject(id::template_selection_dialog, application, window);
        EXPECT_NE(dialog, nullptr);
        const int status = answerModal<TemplateSelectionDialog>(
            [&] { return DEProcessMessage(dialog, id::run_modal_dialog, &data); }, answer, shown);
        DEDestroyObject(dialog);
        return status;
    }

    static QStringList listed(TemplateSelectionDialog* dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog->listTemplates->count(); ++i)
            texts << dialog->listTemplates->item(i)->text();
        return texts;
    }

    QTemporaryDir folder;
    std::wstring folderPath;
    // Reading a name never asked for inserts a zero, so a missing preview request shows up as a
    // wrong count.
    std::map<std::wstring, int> previewsAsked;
    QWidget parent;
    sDEObject* window = nullptr;
};

TEST_F(TemplateSelectionTest, TemplatesAreListedByNameIgnoringCaseUnderTheirLocalisedText)
{
    const QList<TemplateItem> templates = TemplateSelectionDialog::getAvailableTemplates(application);
    ASSERT_EQ(templates.size(), 3);
    const QString base = folder.path() + QLatin1Char('/');
    const std::array<std::array<QString, 3>, 3> expected{{
        {"axes", "axes", base + "axes.kx3"},
        {"b", "b", base + "b.kx3"},
        {"Cube", "A cube", base + "Cube.kx3"},
    }};
    for (qsizetype i = 0; i < templates.size(); ++i) {
        EXPECT_EQ(templates[i].name, expected[i][0]);
        EXPECT_EQ(templates[i].text, expected[i][1]);
        EXPECT_EQ(templates[i].path, expected[i][2]);
        EXPECT_TRUE(templates[i].preview.isNull());
    }
    // No file is opened to list them.
    EXPECT_TRUE(previewsAsked.empty());
    // A null application and a missing directory setting both give an empty list.
    EXPECT_TRUE(TemplateSelectionDialog::getAvailableTemplates(nullptr).isEmpty());
    strings.erase(L"app_settings/template_directory");
    EXPECT_TRUE(TemplateSelectionDialog::getAvailableTemplates(application).isEmpty());
}

TEST_F(TemplateSelectionTest, AChosenTemplateIsHandedBackAndPreselectedNextTime)
{
    std::array<wchar_t, 1024> path{};
    // The capacity is given in characters, not bytes, and includes the terminating null.
    DETemplateSelectionData data{nullptr, path.data(), int(path.size())};
    int status = choose(data, [&](TemplateSelectionDialog* dialog) {
        EXPECT_EQ(listed(dialog), (QStringList{"axes", "b", "A cube"}));
        // The setting names no template: the first is current, and its preview framed in black.
        EXPECT_EQ(dialog->listTemplates->currentRow(), 0);
        const QPixmap preview = dialog->pixmapLabel->pixmap();
        // The 20 by 10 picture gains one pixel on each side: 22 by 12, with the frame's last
        // corner at (21, 11) and the picture starting at (1, 1).
        ASSERT_EQ(preview.size(), QSize(22, 12));
        const QImage picture = preview.toImage();
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(picture.pixelColor(21, 11), QColor(Qt::black));
        EXPECT_EQ(picture.pixelColor(1, 1), QColor(0, 0, 255));
        // OK ends the row, after Cancel.
        EXPECT_LT(dialog->buttonCancel->x(), dialog->buttonOk->x());
        QListWidget* list = dialog->listTemplates;
        // Item rectangles are in the viewport's coordinates; mapping them from the list itself
        // would be off by its frame.
        xinput::moveTo(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()));
        // Two clicks on the same spot make a double click, which accepts the row without OK.
        for (int click = 0; click < 2; ++click) {
            xinput::press();
            xinput::release();
        }
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::wstring(path.data()), folderPath + L"/axes.kx3");
    EXPECT_EQ(globalDefaultTemplate, QStringLiteral("axes"));
    // Its place went into the settings.
    EXPECT_TRUE(settings.contains(L"app_settings/template_selection_dialog/width"));

    // The setting names another template now; the one chosen stays preselected.
    strings[L"app_settings/default_template"] = L"Cube";
    status = choose(data, [&](TemplateSelectionDialog* dialog) {
        // Cube would be row 2; row 0 shows that globalDefaultTemplate, still "axes", goes before
        // the setting.
        EXPECT_EQ(dialog->listTemplates->currentRow(), 0);
        xinput::key("Escape");
    });
    EXPECT_EQ(status, 0);
}

TEST_F(TemplateSelectionTest, TheSettingPreselectsAndTheBufferTakesWhatFits)
{
    strings[L"app_settings/default_template"] = L"Cube";
    // Ten characters hold nine of the path and the terminating null, hence the comparison with
    // substr(0, 9).
    std::array<wchar_t, 10> path{};
    DETemplateSelectionData data{L"/not/read", path.data(), int(path.size())};
    const int status = choose(data, [&](TemplateSelectionDialog* dialog) {
        EXPECT_EQ(dialog->listTemplates->currentRow(), 2);
        xinput::key("Return");
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::wstring(path.data()), (folderPath + L"/Cube.kx3").substr(0, 9));
    // The name is remembered whole although the path was cut short.
    EXPECT_EQ(globalDefaultTemplate, QStringLiteral("Cube"));
}

TEST_F(TemplateSelectionTest, CancelLeavesTheBufferAndAnEmptyFolderShowsNothing)
{
    std::array<wchar_t, 16> path{};
    // The marker shows whether a cancelled or unshown dialog wrote to the buffer.
    path[0] = L'x';
    DETemplateSelectionData data{nullptr, path.data(), int(path.size())};
    int status = choose(data, [](TemplateSelectionDialog* dialog) {
        xinput::click(dialog->buttonCancel->mapToGlobal(dialog->buttonCancel->rect().center()));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::wstring(path.data()), L"x");
    // The setting's value is taken over when the dialog runs, and Cancel does not undo that.
    EXPECT_TRUE(globalDefaultTemplate == QStringLiteral("nothing"));

    QTemporaryDir empty;
    strings[L"app_settings/template_directory"] = empty.path().toStdWString();
    bool shown = false;
    status = choose(data, [](TemplateSelectionDialog*) {}, &shown);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(std::wstring(path.data()), L"x");
}

TEST_F(TemplateSelectionTest, AFailedPreviewIsAskedAgainAndALoadedOneNever)
{
    std::array<wchar_t, 1024> path{};
    DETemplateSelectionData data{nullptr, path.data(), int(path.size())};
    choose(data, [&](TemplateSelectionDialog* dialog) {
        // From row 0 the keys visit b, axes, b, Cube, b. With the first display of axes that makes
        // two visits to axes but one request, and three requests for b, whose failure is not
        // remembered.
        for (const char* key : {"Down", "Up", "Down", "Down", "Up"})
            xinput::key(key);
        EXPECT_EQ(dialog->listTemplates->currentRow(), 1);
        // b has no preview: the label shows none.
        EXPECT_TRUE(dialog->pixmapLabel->pixmap().isNull());
        xinput::key("Escape");
    });
    EXPECT_EQ(previewsAsked[L"axes.kx3"], 1);
    EXPECT_EQ(previewsAsked[L"b.kx3"], 3);
    EXPECT_EQ(previewsAsked[L"Cube.kx3"], 1);
}

} // namespace
} // namespace deqt::test
