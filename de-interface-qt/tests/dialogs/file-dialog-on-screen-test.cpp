// The platform's file dialogs on a virtual display, answered with keys the X server types.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include "dialogs/file-dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace deqt::test {
namespace {

class FileDialogTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        answer(id::application, id::run_message_box_dialog, [this](sDEObject*, void* data) {
            auto* box = static_cast<DEMessageBoxData*>(data);
            if (realQuestions) {
                // As the application asks: through a box of the library, from its window.
                sDEObject* shown = DECreateObject(id::message_box_dialog, application, window);
                DEProcessMessage(shown, id::run_modal_dialog, box);
                DEDestroyObject(shown);
                questions.push_back(QString::fromWCharArray(box->text));
                return box->result;
            }
            questions.push_back(QString::fromWCharArray(box->text));
            box->result = overwriteAnswers.empty() ? 8 : overwriteAnswers.front();
            if (!overwriteAnswers.empty())
                overwriteAnswers.erase(overwriteAnswers.begin());
            return box->result;
        });
        window = creationWindow([this] { return &parent; });
        dialog = DECreateObject(id::file_dialog, application, window);
        ASSERT_NE(dialog, nullptr);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // Runs the dialog; each time the platform dialog comes up, the next answer types into it once
    // it has the keyboard focus. A dialog that cannot be answered is refused, and so is every one
    // still coming up after the deadline, so that a fault fails the test instead of holding it.
    int run(int mode, const QString& proposed, std::vector<std::function<void(QFileDialog*)>> answers)
    {
        std::wstring name = proposed.toStdWString();
        DEFileDialogData data{mode, proposed.isNull() ? nullptr : name.c_str(), &nameOut, &filterOut, 0, 0};
        std::size_t next = 0;
        // Each platform dialog is made anew on the stack, often where the one before was: only a
        // guarded pointer, cleared when its dialog goes, tells the next one from the answered one.
        QPointer<QFileDialog> answered;
        bool pastDeadline = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible() || shown == answered)
                return;
            answered = shown;
            if (pastDeadline) {
                shown->reject();
                return;
            }
            if (next >= answers.size()) {
                ADD_FAILURE() << "a file dialog came up with no answer left for it";
                shown->reject();
                return;
            }
            const ::testing::AssertionResult focused = xinput::waitForKeyboardFocus(shown);
            if (!focused) {
                ADD_FAILURE() << focused.message();
                shown->reject();
                return;
            }
            startFolders.push_back(shown->directory().absolutePath());
            answers[next++](shown);
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the file dialog was still running after " << kDeadlineMs << " ms";
            pastDeadline = true;
            if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                shown->reject();
        });
        watch.start();
        deadline.start(kDeadlineMs);
        return DEProcessMessage(dialog, id::run_modal_dialog, &data);
    }

    // Types a name over the one proposed and presses Return.
    static std::function<void(QFileDialog*)> typeName(const char* typed)
    {
        return [typed](QFileDialog* shown) {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!edit) {
                ADD_FAILURE() << "the keyboard focus is not on the name field";
                shown->reject();
                return;
            }
            edit->selectAll();
            for (const char* c = typed; *c; ++c)
                xinput::key(std::string(1, *c).c_str());
            xinput::key("Return");
        };
    }

    static std::function<void(QFileDialog*)> cancel()
    {
        return [](QFileDialog*) { xinput::key("Escape"); };
    }

    static constexpr int kDeadlineMs = 30000;

    QString path(const char* name) const { return folder.path() + QLatin1Char('/') + QLatin1String(name); }

    static void collect(void* data, const wchar_t* text, int length)
    {
        static_cast<std::wstring*>(data)->append(text, std::size_t(length));
    }

    QTemporaryDir folder;
    QWidget parent;
    sDEObject* window = nullptr;
    sDEObject* dialog = nullptr;
    std::wstring chosenName = L"untouched";
    std::wstring chosenFilter = L"untouched";
    sDEOutStream nameOut{collect, &chosenName};
    sDEOutStream filterOut{collect, &chosenFilter};
    std::vector<int> overwriteAnswers;
    // Questions go to the library's message box, shown, instead of being answered from the list.
    bool realQuestions = false;
    QStringList questions;
    QStringList startFolders;
};

TEST_F(FileDialogTest, ATypedNameGetsTheDocumentExtension)
{
    const QString proposed = path("doc.kx3");
    chosenName.clear();
    chosenFilter.clear();
    EXPECT_EQ(run(2, proposed, {typeName("x")}), 1);
    EXPECT_EQ(QString::fromStdWString(chosenName), path("x.kx3"));
    EXPECT_EQ(startFolders.value(0), QDir(folder.path()).absolutePath());
    EXPECT_FALSE(chosenFilter.empty());
    // The application counts as under a modal dialog no longer.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FileDialogTest, ACancelledDialogAnswersZeroAndWritesNothing)
{
    EXPECT_EQ(run(2, path("doc.kx3"), {cancel()}), 0);
    EXPECT_EQ(run(1, path("doc.kx3"), {cancel()}), 0);
    EXPECT_EQ(chosenName, L"untouched");
    EXPECT_EQ(chosenFilter, L"untouched");
}

TEST_F(FileDialogTest, AnExistingFileIsReplacedOnlyAfterTheUserSaysYes)
{
    sDEObject* question = keyed(de::id::string, L"file_dialog_overwrite_string");
    DEProcessMessage(question, de::id::set_string_value, const_cast<wchar_t*>(L"Replace ${0}?"));
    QFile existing(path("x.kx3"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // No, then cancel: nothing chosen, and the question was asked once, naming the file.
    overwriteAnswers = {4};
    EXPECT_EQ(run(2, path("doc.kx3"), {typeName("x"), cancel()}), 0);
    EXPECT_EQ(chosenName, L"untouched");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Replace x.kx3?"));
    // Yes: the existing file is the answer.
    overwriteAnswers = {2};
    chosenName.clear();
    EXPECT_EQ(run(2, path("doc.kx3"), {typeName("x")}), 1);
    EXPECT_EQ(QString::fromStdWString(chosenName), path("x.kx3"));
}

TEST_F(FileDialogTest, TheOverwriteQuestionComesUpOverTheWindowAndItsYesReplacesTheFile)
{
    QFile existing(path("x.kx3"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Away from the screen's corner, where a box placed by nothing would land as well.
    parent.setGeometry(500, 300, 600, 400);
    xinput::settle();
    realQuestions = true;
    chosenName.clear();
    const int status = answerModal<QMessageBox>([&] { return run(2, path("doc.kx3"), {typeName("x")}); },
                                                [&](QMessageBox* box) {
                                                    const QPoint centre = box->frameGeometry().center();
                                                    EXPECT_TRUE(parent.frameGeometry().contains(centre))
                                                        << centre.x() << "," << centre.y();
                                                    for (QAbstractButton* button : box->buttons())
                                                        if (button->text().remove(QLatin1Char('&')) == "Yes")
                                                            xinput::click(button->mapToGlobal(button->rect().center()));
                                                });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QString::fromStdWString(chosenName), path("x.kx3"));
    ASSERT_EQ(questions.size(), 1);
}

} // namespace
} // namespace deqt::test
