// The view selection dialog on a virtual display: the pictures looked up for the screen, the kind
// preselected, and the choice answered and remembered.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include "dialogs/view-selection-dialog.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <map>

namespace deqt::test {
namespace {

// Checks the view selection dialog, from its rule for picture sizes to whole modal runs driven by
// keys and clicks. SetUp registers the buttons' keys as string indexes and answers the request for
// the active document with the fixture's document member. A test therefore steers the preselection
// through that member and the default view string named here. choose runs one dialog and returns
// the message's answer: the string index of the chosen key, or 0 after a cancel. The default view
// string is what carries a choice from one run to the next.
constexpr const wchar_t* kDefaultView = L"app_settings/default_view";

class ViewSelectionTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        answer(id::application, id::get_active_document, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = document;
            // With document left null the answer is 0, no active document, and the preselection
            // has to come from the stored choice or the default.
            return document ? 1 : 0;
        });
        // The document binds these keys to its menu entries that insert each kind of view.
        for (const char* name : kNames)
            ASSERT_GT(DEGetStringIndex(QString::fromLatin1(name).toStdWString().c_str(), 1), 0);
        ASSERT_GT(DESetStringIndex(L"view_selection_dialog", id::view_selection_dialog), 0);
        window = creationWindow([this] { return &parent; });
        parent.resize(300, 200);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // Runs a dialog object as the document's command does; answers the message's answer.
    int choose(const std::function<void(ViewSelectionDialog*)>& answer)
    {
        // The dialog object lives for one run only, so a button checked in the next run was
        // preselected from the strings or the active view, not left over.
        sDEObject* dialog = DECreateObject(id::view_selection_dialog, application, window);
        EXPECT_NE(dialog, nullptr);
        const int status = answerModal<ViewSelectionDialog>(
            [&] { return DEProcessMessage(dialog, id::run_modal_dialog, nullptr); }, answer);
        DEDestroyObject(dialog);
        return status;
    }

    // The dialog's answer is such an index, so the tests compare the status with it.
    static int keyId(const QString& name) { return DEGetStringIndex(name.toStdWString().c_str(), 0); }

    // Joins the names of all checked buttons. Two checked at once would give "a,b" and none an
    // empty text, so comparing with a single name also proves that exactly one is checked.
    static QString checked(ViewSelectionDialog* dialog)
    {
        QStringList on;
        for (const QToolButton* button : dialog->viewButtons)
            if (button->isChecked())
                on << button->objectName();
        return on.join(QLatin1Char(','));
    }

    // ADD_FAILURE does not end the test and the callers use the result at once, so the name must
    // be that of an existing button.
    static QToolButton* button(ViewSelectionDialog* dialog, const char* name)
    {
        for (QToolButton* b : dialog->viewButtons)
            if (b->objectName() == QLatin1String(name))
                return b;
        ADD_FAILURE() << name;
        return nullptr;
    }

    // Each name serves three ends: it is the string key, the button's object name and, with
    // "_bitmap" after it, the name of the button's picture.
    static constexpr const char* kNames[] = {
        "parallel_orthographic_view_menu", "central_light_view_menu", "central_heavy_view_menu",
        "central_medium_view_menu", "parallel_cavalier_60_10_view_menu", "parallel_cavalier_60_05_view_menu",
        "parallel_cavalier_30_05_view_menu", "parallel_cavalier_45_10_view_menu",
        "parallel_cavalier_30_10_view_menu", "parallel_cavalier_45_05_view_menu", "parallel_military_10_view_menu",
        "parallel_military_05_view_menu", "parallel_dimetric_XY05B_view_menu", "parallel_trimetric_B_view_menu",
        "parallel_dimetric_05_view_menu", "parallel_isometric_30_view_menu", "parallel_dimetric_15_view_menu",
        "parallel_left_view_menu", "parallel_top_view_menu", "parallel_behind_view_menu",
        "parallel_right_view_menu", "parallel_front_view_menu", "parallel_bottom_view_menu",
    };

    sDEObject* document = nullptr;
    QWidget parent;
    sDEObject* window = nullptr;
};

TEST_F(ViewSelectionTest, ThePictureSizeFollowsTheScreenHeight)
{
    // The heights lie on both sides of each limit: 799 and 800 for the change from 32 to 48, 1099
    // and 1100 for the change to no suffix.
    const std::pair<int, const char*> cases[] = {
        {600, "32"}, {799, "32"}, {800, "48"}, {900, "48"}, {1099, "48"}, {1100, ""}, {1600, ""},
    };
    for (const auto& [height, suffix] : cases)
        EXPECT_EQ(ViewSelectionDialog::sizeSuffix(height), QLatin1String(suffix)) << height;
}

TEST_F(ViewSelectionTest, AMissingPictureIsSaidAndTheSuffixDroppedForTheLaterButtons)
{
    const QString suffix = ViewSelectionDialog::sizeSuffix(QGuiApplication::primaryScreen()->availableGeometry().height());
    // With an empty suffix the sized and plain names would be the same, and there would be no
    // fallback to observe.
    ASSERT_FALSE(suffix.isEmpty()) << "the virtual screen is expected below 1100 pixels";
    // Sized pictures are 20 pixels, plain ones 30; the third button visited has neither.
    for (const char* name : kNames) {
        const QString key = QLatin1String(name);
        if (key == QLatin1String("central_heavy_view_menu"))
            continue;
        // The suffix goes between key and ending: with "48" the name is
        // central_light_view_menu48_bitmap. The differing sizes let a button's size tell which
        // picture it got.
        bitmap(20, 20, {255, 0, 0, 255}, (key + suffix + "_bitmap").toStdWString().c_str());
        bitmap(30, 30, {0, 255, 0, 255}, (key + "_bitmap").toStdWString().c_str());
    }
    const int status = choose([&](ViewSelectionDialog* dialog) {
        // A button is its picture plus 4 pixels each way: 24 for a sized picture, 34 for a plain
        // one, and 4 when there is none.
        EXPECT_EQ(button(dialog, "parallel_orthographic_view_menu")->size(), QSize(24, 24));
        EXPECT_EQ(button(dialog, "central_light_view_menu")->size(), QSize(24, 24));
        EXPECT_EQ(button(dialog, "central_heavy_view_menu")->size(), QSize(4, 4));
        // A sized picture exists for this button too. Its 34 pixels show that the suffix was given
        // up after the miss before it, not just for the button that missed.
        EXPECT_EQ(button(dialog, "central_medium_view_menu")->size(), QSize(34, 34));
        EXPECT_EQ(button(dialog, "parallel_bottom_view_menu")->size(), QSize(34, 34));
        xinput::key("Escape");
    });
    EXPECT_EQ(status, 0);
    // Other console messages are passed over. The order of those kept matters: the sized name is
    // tried first, then the plain one.
    std::vector<std::wstring> missing;
    for (const std::wstring& line : console.messages)
        if (line.find(L"Missing view selection bitmap : ") != std::wstring::npos)
            missing.push_back(line);
    const std::wstring sized = L"central_heavy_view_menu" + suffix.toStdWString() + L"_bitmap";
    EXPECT_EQ(missing, (std::vector<std::wstring>{L"<1>Missing view selection bitmap : " + sized,
                                                  L"<1>Missing view selection bitmap : central_heavy_view_menu_bitmap"}));
}

TEST_F(ViewSelectionTest, TheActiveViewsLensElseTheStoredChoiceElseTheMediumCentralViewIsPreselected)
{
    // Scripted classes let the test build the chain the dialog follows, from document to active
    // view to lens, without real views.
    ASSERT_TRUE(registerScripted<id::view>(de::id::object));
    ASSERT_TRUE(registerScripted<id::lens>(de::id::object));
    struct Case {
        // A null lens means that no document is active, a null stored choice that the setting is
        // absent.
        const wchar_t* lens;
        const wchar_t* stored;
        const char* preselected;
    };
    // A lens's name less "_lens" picks the first button in the visiting order that starts with it.
    const Case cases[] = {
        {nullptr, nullptr, "central_medium_view_menu"},
        {nullptr, L"parallel_top_view_menu", "parallel_top_view_menu"},
        {nullptr, L"never_registered_view_menu", "central_medium_view_menu"},
        {L"parallel_cavalier_lens", L"parallel_top_view_menu", "parallel_cavalier_60_10_view_menu"},
        {L"central_light_lens", nullptr, "central_light_view_menu"},
        {L"fisheye_lens", L"parallel_top_view_menu", "parallel_top_view_menu"},
    };
    // For example "parallel_cavalier_lens" becomes "parallel_cavalier", which six buttons start
    // with, and the 60_10 one is visited first. "fisheye" starts no button's name, so the stored
    // choice decides although a lens is there.
    for (const Case& c : cases) {
        // Without this a case that stores nothing would find the choice of the case before it.
        strings.clear();
        if (c.stored)
            strings[kDefaultView] = c.stored;
        document = nullptr;
        if (c.lens) {
            document = DECreateObject(kTargetClass, application, nullptr);
            sDEObject* view = DECreateObject(id::view, document, nullptr);
            sDEObject* lens = keyed(id::lens, c.lens, document);
            DESetAttribute(view, id::optics, 1, &lens);
            DESetAttribute(document, id::active_view, 1, &view);
        }
        QString on;
        const int status = choose([&](ViewSelectionDialog* dialog) {
            on = checked(dialog);
            xinput::key("Escape");
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(on, QLatin1String(c.preselected)) << (c.lens ? c.lens : L"no lens") << " " << (c.stored ? c.stored : L"");
        DEDestroyObject(document);
        // The answer for the active document reads this member, so it must not keep pointing at a
        // destroyed object.
        document = nullptr;
    }
}

TEST_F(ViewSelectionTest, OkAnswersAndStoresTheChosenKindADoubleClickChoosesAndClosesCancelStoresNothing)
{
    // Buttons take their pictures' size: these give them room for a click.
    for (const char* name : kNames)
        bitmap(40, 40, {0, 0, 255, 255}, (QString::fromLatin1(name) + "_bitmap").toStdWString().c_str());
    const int isometric = keyId(QStringLiteral("parallel_isometric_30_view_menu"));
    int status = choose([&](ViewSelectionDialog* dialog) {
        QToolButton* b = button(dialog, "parallel_isometric_30_view_menu");
        xinput::click(b->mapToGlobal(b->rect().center()));
        // The click travels through the display, so its effect is awaited before Return; otherwise
        // the dialog could close on the earlier choice.
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked(dialog) == QStringLiteral("parallel_isometric_30_view_menu"); }));
        // The untranslated captions make the dialog wider than the screen: OK is the default button.
        xinput::key("Return");
    });
    EXPECT_EQ(status, isometric);
    EXPECT_EQ(strings[kDefaultView], L"parallel_isometric_30_view_menu");

    status = choose([&](ViewSelectionDialog* dialog) {
        EXPECT_EQ(checked(dialog), QStringLiteral("parallel_isometric_30_view_menu")) << "the stored choice";
        QToolButton* b = button(dialog, "parallel_front_view_menu");
        // Nothing is awaited between the two clicks, since a pause could make them two single
        // clicks and leave the dialog open.
        xinput::click(b->mapToGlobal(b->rect().center()));
        xinput::click(b->mapToGlobal(b->rect().center()));
    });
    EXPECT_EQ(status, keyId(QStringLiteral("parallel_front_view_menu"))) << "a double click chooses and closes";
    EXPECT_EQ(strings[kDefaultView], L"parallel_front_view_menu");

    // The earlier runs may have saved the place already. Emptied here, the settings can hold it at
    // the end only if the cancelled run saved it.
    settings.clear();
    status = choose([&](ViewSelectionDialog* dialog) {
        QToolButton* b = button(dialog, "central_heavy_view_menu");
        xinput::click(b->mapToGlobal(b->rect().center()));
        // The new button has to be checked before Escape, or the test would not show that a
        // changed selection is discarded.
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked(dialog) == QStringLiteral("central_heavy_view_menu"); }));
        xinput::key("Escape");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(strings[kDefaultView], L"parallel_front_view_menu") << "Cancel stores no choice";
    bool placeSaved = false;
    for (const auto& [key, value] : settings)
        placeSaved = placeSaved || key.starts_with(L"app_settings/view_selection_dialog");
    EXPECT_TRUE(placeSaved) << "the dialog's place is saved all the same";
}

} // namespace
} // namespace deqt::test
